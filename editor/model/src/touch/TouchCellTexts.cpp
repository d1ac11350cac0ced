// A touch object's text for the text tools (export and import cells, as
// bytes or as 16-bit text), its code page, and the touch template that the
// format painter keeps.
#include <cstring>
#include <optional>

#include "model/project/MLImp.h"
#include "model/text/TextLayout.h"
#include "modelservices/PanelTextHost.h"
#include "modelservices/PavimoDocServices.h"
#include "model/touch/TouchCellData.h"
#include "win32/codepage.h"

namespace {

constexpr std::size_t kLogFontCharSetOffset = 23;
constexpr int kTemplateBytes = 289;

std::optional<std::array<BYTE, kTemplateBytes>>& TouchTemplate() {
    static std::optional<std::array<BYTE, kTemplateBytes>> common;
    return common;
}

std::string EscapeBreaks(std::string text, bool cr, bool lf) {
    if (cr) text = model::ReplaceAll(std::move(text), "\r", "\\r");
    if (lf) text = model::ReplaceAll(std::move(text), "\n", "\\n");
    return text;
}

std::string UnescapeBreaks(const std::string& text) {
    return model::ReplaceAll(model::ReplaceAll(text, "\\r", "\r"), "\\n", "\n");
}

std::u16string ToUnicode(const std::string& text, UINT codePage) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::u16string wide(static_cast<std::size_t>(needed), u'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), needed);
    return wide;
}

std::string FromUnicode(const std::u16string& text, UINT codePage) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), length, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

}  // namespace

// ---- template ---------------------------------------------------------------

void CTouchCellData::CopyFormat(const sTOUCHREC& record) {
    std::array<BYTE, kTemplateBytes> common{};
    std::memcpy(common.data(), &record, common.size());
    TouchTemplate() = common;
}

void CTouchCellData::ClearTemplate() { TouchTemplate().reset(); }

void CTouchCellData::ApplyTemplate() {
    const auto& common = TouchTemplate();
    if (!common) return;
    sTOUCHREC kept{};
    std::memcpy(&kept, common->data(), common->size());
    if (kept.revision == 0) return;
    sTOUCHREC& own = GetTouchRecord();
    own.verticalAlign = kept.verticalAlign;
    own.head.flags = kept.head.flags;
    std::memcpy(own.logFont, kept.logFont, sizeof own.logFont);
    SetUseFontTable((own.head.flags & TOUCHREC_FLAG_FONT_TABLE) != 0);
    useCodePages_ = (own.head.flags & TOUCHREC_FLAG_CODE_PAGES) != 0;
}

// ---- code pages -------------------------------------------------------------

UINT CTouchCellData::GetTextCodePage() const {
    const sTOUCHREC& own = GetTouchRecord();
    if (own.verticalAlign & TOUCHREC_FIXED_FONT) return 0;
    return model::CharsetToCodePage(own.logFont[kLogFontCharSetOffset]);
}

BYTE CTouchCellData::GetFontCharSet() const {
    const sTOUCHREC& own = GetTouchRecord();
    if ((own.verticalAlign & TOUCHREC_FIXED_FONT) || useFontTable_ || useCodePages_) return 0;
    return own.logFont[kLogFontCharSetOffset];
}

// ---- text tools -------------------------------------------------------------

std::string CTouchCellData::ExportForm(const std::string& entry) const {
    std::string text = entry;
    if (GetTouchRecord().verticalAlign & TOUCHREC_FIXED_FONT)
        text = EscapeBreaks(model::TranslateForPanel(text), true, true);
    return text;
}

std::string CTouchCellData::ImportForm(const std::string& cell) const {
    if (!(GetTouchRecord().verticalAlign & TOUCHREC_FIXED_FONT)) return cell;
    return UnescapeBreaks(model::TranslateFromKeyboard(cell));
}

std::u16string CTouchCellData::UnicodeForm(const std::string& entry, int language) const {
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    std::string text = entry;
    if (GetTouchRecord().verticalAlign & TOUCHREC_FIXED_FONT) {
        text = EscapeBreaks(text, host.PanelCharToUnicode('\r') == u'\r', host.PanelCharToUnicode('\n') == u'\n');
        return host.PanelStringToUnicode(model::TranslateForPanel(text));
    }
    UINT codePage = GetTextCodePage();
    if (useFontTable_ || useCodePages_) {
        const model::PavimoDocServices* document = model::GetCurrentDoc();
        const auto face = document ? document->GetLanguageFace(language) : std::nullopt;
        codePage = face ? model::CharsetToCodePage(face->charSet) : 0;
    }
    return ToUnicode(text, codePage);
}

std::string CTouchCellData::FromUnicodeForm(const std::u16string& cell, int language) const {
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    if (GetTouchRecord().verticalAlign & TOUCHREC_FIXED_FONT)
        return UnescapeBreaks(model::TranslateFromKeyboard(host.UnicodeToPanelString(cell)));
    UINT codePage = GetTextCodePage();
    if (useFontTable_ || useCodePages_) {
        const model::PavimoDocServices* document = model::GetCurrentDoc();
        const auto face = document ? document->GetLanguageFace(language) : std::nullopt;
        codePage = face ? model::CharsetToCodePage(face->charSet) : 0;
    }
    return FromUnicode(cell, codePage);
}

std::string CTouchCellData::GetTextForExport(int language) const { return ExportForm(GetText(language)); }

std::string CTouchCellData::SetTextFromImport(int language, const std::string& text) {
    std::string previous = GetText(language);
    SetText(language, ImportForm(text));
    return previous;
}

std::u16string CTouchCellData::GetTextAsUnicode(int language) const {
    return UnicodeForm(GetText(language), language);
}

std::string CTouchCellData::SetTextFromUnicode(int language, const std::u16string& text) {
    std::string narrow = FromUnicodeForm(text, language);
    std::string previous = GetText(language);
    SetText(language, narrow);
    return previous;
}
