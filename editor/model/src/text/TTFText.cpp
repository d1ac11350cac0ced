// The TrueType text: the font kinds and their line breaks, the TrueType
// image record, the export forms in the font's code page, and the
// comparisons and measure of its texts.
#include <algorithm>
#include <cstring>

#include "afx/CArchive.h"
#include "model/project/MLImp.h"
#include "model/chunks/SVGDataChunk.h"
#include "model/text/StaticText.h"
#include "model/text/TextLayout.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PanelTextHost.h"
#include "modelservices/PavimoDocServices.h"
#include "modelservices/TextDevice.h"
#include "win32/codepage.h"
#include "win32/memory.h"

IMPLEMENT_SERIAL(CTTFText, CStaticText, 1)

namespace {

std::string FaceName(const model::LogFontBytes& font) {
    const auto* face = reinterpret_cast<const char*>(font.data() + model::kLogFontFaceOffset);
    return std::string(face, strnlen(face, model::kLogFontFaceSize));
}

using model::ReplaceAll;

}  // namespace

CTTFText::CTTFText() { logFont_ = model::DefaultTrueTypeFont(); }

CTTFText::CTTFText(const char* text) : CStaticText(text) { logFont_ = model::DefaultTrueTypeFont(); }

CTTFText::CTTFText(const CTTFText& other) : CTTFText() { CopyNumbers(other); }

void CTTFText::CopyNumbers(const CDataChunk& other) {
    CStaticText::CopyNumbers(other);
    const auto* text = dynamic_cast<const CTTFText*>(&other);
    if (!text || text == this) return;
    SetFontKind(text->GetFontKind());
    logFont_ = text->logFont_;
}

void CTTFText::SetDefaults() {
    CStaticText::SetDefaults();
    SetFontKind(CHUNK_FONT_PANEL);
    logFont_ = model::DefaultTrueTypeFont();
}

void CTTFText::Serialize(CArchive& ar) {
    CStaticText::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(GetFontKind());
        ar.Write(logFont_.data(), static_cast<UINT>(logFont_.size()));
        ar << textColour_ << backgroundColour_;
        return;
    }
    WORD kind = CHUNK_FONT_PANEL;
    ar >> kind;
    ar.Read(logFont_.data(), static_cast<UINT>(logFont_.size()));
    ar >> textColour_ >> backgroundColour_;
    SetFontKind(kind == CHUNK_FONT_TRUETYPE || kind == CHUNK_FONT_LANGUAGE ? static_cast<SHORT>(kind)
                                                                          : SHORT{CHUNK_FONT_PANEL});
}

// ---- font kinds ---------------------------------------------------------------

void CTTFText::UsePanelFont(bool convert) {
    if (convert && GetFontKind() != CHUNK_FONT_PANEL) {
        const char separator = model::CurrentPanelTextHost().LineSeparator();
        for (int i = 0; i < GetLanguageCount(); ++i)
            if (const std::string text = GetText(i); !text.empty()) SetText(i, model::PanelLineBreaks(text, separator));
    }
    SetFontKind(CHUNK_FONT_PANEL);
}

void CTTFText::ToWindowsLineBreaks() {
    // The whole text is kept: a limit here would cut a long text without a
    // word to the user.
    const char separator = model::CurrentPanelTextHost().LineSeparator();
    for (int i = 0; i < GetLanguageCount(); ++i)
        if (const std::string text = GetText(i); !text.empty())
            SetText(i, model::WindowsLineBreaks(text, separator, std::string::npos));
}

void CTTFText::UseTrueTypeFont(bool convert) {
    if (convert && GetFontKind() == CHUNK_FONT_PANEL) ToWindowsLineBreaks();
    SetFontKind(CHUNK_FONT_TRUETYPE);
}

void CTTFText::UseFontTable(bool convert) {
    if (convert && GetFontKind() == CHUNK_FONT_PANEL) ToWindowsLineBreaks();
    SetFontKind(CHUNK_FONT_LANGUAGE);
}

BOOL CTTFText::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                 bool showMessage) {
    if (!(panel.IsPixelAddressed() && panel.HasTrueTypeText())) UsePanelFont(false);
    return CStaticText::AdaptToPanelModel(document, panel, showMessage);
}

// ---- image record -------------------------------------------------------------

void CTTFText::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    if (!TakesRecordKind(image)) return;
    CStaticText::LoadObjectRecord(image, project, pageNumber);
    if (!model::CurrentPanelDescription().HasTrueTypeText() || image.size() < TTF_TEXT_RECORD_SIZE ||
        image[0] != TTF_TEXT_KIND)
        return;
    const auto& record = *reinterpret_cast<const sTTFTEXTREC*>(image.data());
    model::LogFontBytes font;
    std::memcpy(font.data(), record.logFont, font.size());
    logFont_ = FaceName(font).empty() ? model::DefaultTrueTypeFont() : font;
    SetFontKind((record.text.word295 & TTF_TEXT_FLAG_FONT_TABLE) ? CHUNK_FONT_LANGUAGE : CHUNK_FONT_TRUETYPE);
    for (int j = 0; j < TTF_TEXT_LANGUAGES; ++j) {
        VADDR address = 0;
        std::memcpy(&address, image.data() + offsetof(sTTFTEXTREC, languages) + 4 * j, sizeof address);
        if (const std::string text = model::RecordText(address); !text.empty()) SetText(j, text);
    }
    SetLanguageCount(std::max(GetLanguageCount(), Text().NumLanguages()));
}

void CTTFText::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    record_.word295 &= static_cast<WORD>(~TTF_TEXT_FLAGS_CLEARED);
    if (!model::CurrentPanelDescription().HasTrueTypeText() || GetFontKind() == CHUNK_FONT_PANEL ||
        image.size() < TTF_TEXT_RECORD_SIZE) {
        StorePanelFontRecord(image, project, pageNumber);
        return;
    }
    CObDataChunk::StoreObjectRecord(image, project, pageNumber);
    auto& record = *reinterpret_cast<sTTFTEXTREC*>(image.data());
    const sOBHDR& head = record_.touch.head;
    record.text.touch.head.type = TTF_TEXT_KIND;
    if (IsTransparent()) record.text.touch.head.colour2 = head.colour5Index;
    record.text.word295 = record_.word295;
    if (GetFontKind() == CHUNK_FONT_LANGUAGE) record.text.word295 |= TTF_TEXT_FLAG_FONT_TABLE;

    // The monochrome table is the palette of kind 1; other kinds give their
    // own colour values.
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    textColour_ = palette.GetPaletteColor(head.colour3, head.paletteKind);
    backgroundColour_ = palette.GetPaletteColor(IsTransparent() ? head.colour4 : head.colour2, head.paletteKind);
    record.textColour = textColour_;
    record.backgroundColour = backgroundColour_;

    for (int i = 0; i < TTF_TEXT_LANGUAGES; ++i) {
        const std::size_t offset = offsetof(sTTFTEXTREC, languages) + 4 * static_cast<std::size_t>(i);
        VADDR old = 0;
        std::memcpy(&old, image.data() + offset, sizeof old);
        win32::heapFree(old);
        const VADDR copy = i < Text().NumLanguages() ? model::CopyRecordText(GetText(i)) : 0;
        std::memcpy(image.data() + offset, &copy, sizeof copy);
    }
    if (FaceName(logFont_).empty()) logFont_ = model::DefaultTrueTypeFont();
    std::memcpy(record.logFont, logFont_.data(), logFont_.size());
}

// ---- export and import ----------------------------------------------------

UINT CTTFText::ExportCodePage(int language) const {
    if (GetFontKind() == CHUNK_FONT_LANGUAGE) {
        model::PavimoDocServices* document = model::GetCurrentDoc();
        const auto face = document ? document->GetLanguageFace(language) : std::nullopt;
        return face ? model::CharsetToCodePage(face->charSet) : 0;
    }
    return model::CharsetToCodePage(logFont_[model::kLogFontCharSetOffset]);
}

std::string CTTFText::GetTextForExport(int language) const {
    if (GetFontKind() == CHUNK_FONT_PANEL) return CStaticText::GetTextForExport(language);
    return ReplaceAll(ReplaceAll(GetText(language), "\r", "\\r"), "\n", "\\n");
}

std::u16string CTTFText::GetTextAsUnicode(int language) const {
    if (GetFontKind() == CHUNK_FONT_PANEL) return CStaticText::GetTextAsUnicode(language);
    const std::string text = GetTextForExport(language);
    if (text.empty()) return {};
    std::u16string wide(text.size() * 2 + 1, u'\0');
    const int length = MultiByteToWideChar(ExportCodePage(language), 0, text.data(), static_cast<int>(text.size()),
                                           reinterpret_cast<LPWSTR>(wide.data()), static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(std::max(0, length)));
    return wide;
}

std::string CTTFText::SetTextFromImport(int language, const std::string& text) {
    if (GetFontKind() == CHUNK_FONT_PANEL) return CStaticText::SetTextFromImport(language, text);
    std::string previous = GetText(language);
    SetText(language, ReplaceAll(ReplaceAll(text, "\\r", "\r"), "\\n", "\n"));
    return previous;
}

std::string CTTFText::SetTextFromUnicode(int language, const std::u16string& text) {
    if (GetFontKind() == CHUNK_FONT_PANEL) return CStaticText::SetTextFromUnicode(language, text);
    std::string narrow(text.size() * 2 + 1, '\0');
    const int length = text.empty() ? 0
                                    : WideCharToMultiByte(ExportCodePage(language), 0,
                                                          reinterpret_cast<LPCWSTR>(text.data()),
                                                          static_cast<int>(text.size()), narrow.data(),
                                                          static_cast<int>(narrow.size()), nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(std::max(0, length)));
    narrow = ReplaceAll(ReplaceAll(narrow, "\\r", "\r"), "\\n", "\n");
    std::string previous = GetText(language);
    SetText(language, narrow);
    return previous;
}

// ---- comparisons and measure -----------------------------------------------

bool CTTFText::IsSameText(const CTTFText& other) const {
    if (other.GetClassSignature() != GetClassSignature() || other.GetFontKind() != GetFontKind() ||
        other.GetLanguageCount() != GetLanguageCount())
        return false;
    for (int i = 0; i < GetLanguageCount(); ++i)
        if (GetText(i) != other.GetText(i)) return false;
    if (GetFontKind() != CHUNK_FONT_TRUETYPE) return true;
    return std::equal(logFont_.begin(), logFont_.begin() + model::kLogFontFaceOffset, other.logFont_.begin()) &&
           FaceName(logFont_) == FaceName(other.logFont_);
}

bool CTTFText::IsLanguageDependent() const {
    if (GetFontKind() == CHUNK_FONT_LANGUAGE) {
        model::PavimoDocServices* document = model::GetCurrentDoc();
        if (document) {
            auto faceOf = [document](int language) {
                const auto face = document->GetLanguageFace(language);
                return face ? face->faceName : std::string();
            };
            for (int i = 1; i < GetLanguageCount(); ++i)
                if (faceOf(i) != faceOf(0)) return true;
        }
    }
    const std::string first = GetText(0);
    for (int i = 1; i < GetLanguageCount(); ++i)
        if (GetText(i) != first) return true;
    return false;
}

model::Size CTTFText::MeasureTrueTypeText() const {
    model::TextDeviceFactory* factory = model::CurrentTextDeviceFactory();
    std::unique_ptr<model::TextDevice> device = factory ? factory->CreateScreenDevice() : nullptr;
    if (!device) return {};
    model::Size largest{};
    for (int i = 0; i < GetLanguageCount(); ++i) {
        model::LogFontBytes font = logFont_;
        if (GetFontKind() == CHUNK_FONT_LANGUAGE) {
            model::PavimoDocServices* document = model::GetCurrentDoc();
            if (auto face = document ? document->GetLanguageFace(i) : std::nullopt) {
                std::fill(font.begin() + model::kLogFontFaceOffset, font.end(), 0);
                std::memcpy(font.data() + model::kLogFontFaceOffset, face->faceName.data(),
                            std::min(face->faceName.size(), model::kLogFontFaceSize - 1));
                font[model::kLogFontCharSetOffset] = face->charSet;
            }
        }
        if (!device->SelectFont(font)) continue;
        const std::vector<std::string> lines = model::SplitText(GetText(i), '\n');
        LONG width = 0, tallest = 0, counted = 0;
        for (std::size_t j = 0; j < lines.size(); ++j) {
            const model::Size extent = device->GetTextExtent(lines[j]);
            if (j + 1 == lines.size() && extent.cx == 0) break;  // a last empty line is not counted
            width = std::max(width, extent.cx);
            tallest = std::max(tallest, extent.cy);
            ++counted;
        }
        largest = {std::max(largest.cx, width), std::max(largest.cy, counted * tallest)};
    }
    const model::Rect area = model::GetPageRect();
    const model::Point at = GetPosition();
    largest.cx = std::max<LONG>(0, std::min(largest.cx, area.right - at.x));
    largest.cy = std::max<LONG>(0, std::min(largest.cy, area.bottom - at.y));
    return largest;
}
