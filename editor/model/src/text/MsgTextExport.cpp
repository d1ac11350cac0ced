// The text tools' export and import of message texts: control characters
// written as "\r" and "\n", keyboard translation for the panel font, and the
// 16-bit form through the panel's character map or the language's code page.
// The texts are handed and taken raw: the CSV file alone quotes its fields.
#include <string>

#include "CLightMLStringBasic.h"
#include "model/fields/MsgTextField.h"
#include "modelservices/FieldKindHost.h"

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Control characters as the two-character escapes, in the 16-bit form only
// where the character map gives the control character unchanged.
void EscapeControls(std::string& text, bool wide) {
    const model::FieldKindHost& host = model::CurrentFieldKindHost();
    if (!wide || host.KeepsControlCharacter(u'\r')) ReplaceAll(text, "\r", "\\r");
    if (!wide || host.KeepsControlCharacter(u'\n')) ReplaceAll(text, "\n", "\\n");
}

}  // namespace

CLightMLStringBasic* CMsgTextField::FindMessage(int list, int message) const {
    if (list < 0 || static_cast<std::size_t>(list) >= lists_.size()) return nullptr;
    const CMLStringVector& messages = lists_[static_cast<std::size_t>(list)]->GetStringVector();
    if (message < 0 || static_cast<std::size_t>(message) >= messages.size()) return nullptr;
    return messages[static_cast<std::size_t>(message)];
}

std::string CMsgTextField::ExportOne(int list, int message, int language, bool wide) const {
    const CLightMLStringBasic* text = FindMessage(list, message);
    if (!text) return {};
    std::string result = text->GetLanguage(language).str();
    EscapeControls(result, wide);
    const model::FieldKindHost& host = model::CurrentFieldKindHost();
    if (host.KeyboardTranslationActive() && GetFontKind() == CHUNK_FONT_PANEL) host.TranslateKbdText(1, result);
    return result;
}

std::string CMsgTextField::ExportText(int list, int message, int language) const {
    return ExportOne(list, message, language, false);
}

std::u16string CMsgTextField::ExportUnicodeText(int list, int message, int language) const {
    if (!FindMessage(list, message)) return {};
    return ToUnicode(ExportOne(list, message, language, true), language);
}

std::string CMsgTextField::ImportOne(int list, int message, int language, std::string text, bool) {
    CLightMLStringBasic* target = FindMessage(list, message);
    if (!target) return {};
    const tagFIELDREC* record = GetFieldRecord();
    if (record && (!IsTrueTypeClass() || GetFontKind() == CHUNK_FONT_PANEL) && text.size() > record->width)
        text.resize(record->width);
    const model::FieldKindHost& host = model::CurrentFieldKindHost();
    if (host.KeyboardTranslationActive() && GetFontKind() == CHUNK_FONT_PANEL) host.TranslateKbdText(0, text);
    ReplaceAll(text, "\\r", "\r");
    ReplaceAll(text, "\\n", "\n");
    std::string previous = target->GetLanguage(language).str();
    target->PutLanguage(language, CString(text.c_str()));
    return previous;
}

std::string CMsgTextField::SetTextFromImport(int list, int message, int language, const std::string& text) {
    return ImportOne(list, message, language, text, false);
}

std::string CMsgTextField::SetTextFromUnicode(int list, int message, int language, const std::u16string& text) {
    if (!FindMessage(list, message)) return {};
    return ImportOne(list, message, language, FromUnicode(text, language), true);
}

std::u16string CMsgTextField::ToUnicode(const std::string& text, int) const {
    return model::CurrentFieldKindHost().PanelStringToUnicode(text);
}

std::string CMsgTextField::FromUnicode(const std::u16string& text, int) const {
    return model::CurrentFieldKindHost().UnicodeToPanelString(text);
}
