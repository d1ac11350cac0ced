// The static text's forms for the text tools (export and import cells of a
// delimited file, as bytes or as 16-bit text) and its text-box form in a
// page's touch list.
#include <algorithm>
#include <cstring>

#include "model/text/StaticText.h"
#include "model/text/TextLayout.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PanelTextHost.h"

namespace {

// The record revision a text box is written with: fixed, so that one
// project always gives the same image.
constexpr WORD kTextBoxRevision = 0x0105;

using model::ReplaceAll;

// Text size codes between the object's numbering and the panel's.
BYTE PanelSizeCode(BYTE code) {
    // The two tables undo each other for codes 1 to 4: 2 becomes 3 here, and ObjectSizeCode takes
    // 3 back to 2. A change in one needs the matching change in the other. Code 0 and codes above
    // 4 become 1.
    static constexpr BYTE kToPanel[5] = {1, 1, 3, 4, 2};
    return code <= 4 ? kToPanel[code] : 1;
}
BYTE ObjectSizeCode(BYTE code) {
    static constexpr BYTE kToObject[5] = {1, 1, 4, 2, 3};
    return code <= 4 ? kToObject[code] : 1;
}

// The escapes of the export: CR and LF as the two characters \r and \n,
// each only when asked.
std::string EscapeBreaks(std::string text, bool cr, bool lf) {
    if (cr) text = ReplaceAll(std::move(text), "\r", "\\r");
    if (lf) text = ReplaceAll(std::move(text), "\n", "\\n");
    return text;
}

std::string UnescapeBreaks(std::string text) { return ReplaceAll(ReplaceAll(std::move(text), "\\r", "\r"), "\\n", "\n"); }

std::string SeparatorsToCrLf(const std::string& text) {
    const char separator = model::CurrentPanelTextHost().LineSeparator();
    return ReplaceAll(text, std::string(1, separator), "\r\n");
}

std::string CrLfToSeparators(const std::string& text) {
    const char separator = model::CurrentPanelTextHost().LineSeparator();
    return ReplaceAll(text, "\r\n", std::string(1, separator));
}

// Leaves the text unchanged when keyboard translation is off or there is nothing to translate.
std::string ForwardTranslation(const std::string& text) {
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    return host.KeyboardTranslationOn() && !text.empty() ? host.TranslateKbdText(1, text) : text;
}

// Copied by bytes because the record need not be aligned for a LONG. The caller must have checked
// the record's length.
LONG RecordLong(std::span<const BYTE> record, std::size_t offset) {
    LONG value = 0;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

WORD RecordWord(std::span<const BYTE> record, std::size_t offset) {
    WORD value = 0;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

}  // namespace

// Breaks inside the text are escaped before separators become CR LF, so the line ends made in the
// last step stay real ones and an import can tell the two apart.
std::string CStaticText::GetTextForExport(int language) const {
    std::string text = EscapeBreaks(GetText(language), true, true);
    return SeparatorsToCrLf(ForwardTranslation(text));
}

std::u16string CStaticText::GetTextAsUnicode(int language) const {
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    // A code is escaped only where the panel's table maps it to the control character itself;
    // elsewhere it stands for another character and must reach the conversion unchanged.
    std::string text = EscapeBreaks(GetText(language), host.PanelCharToUnicode('\r') == u'\r',
                                    host.PanelCharToUnicode('\n') == u'\n');
    return host.PanelStringToUnicode(SeparatorsToCrLf(ForwardTranslation(text)));
}

// Undoes the export from its end: line ends, then translation, then escapes. Unescaping first
// could put a real CR beside an LF and have the pair taken for a line end. Returns the text that
// was replaced.
std::string CStaticText::SetTextFromImport(int language, const std::string& text) {
    std::string previous = GetText(language);
    SetText(language, UnescapeBreaks(model::TranslateFromKeyboard(CrLfToSeparators(text))));
    return previous;
}

std::string CStaticText::SetTextFromUnicode(int language, const std::u16string& text) {
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    // Once converted to the panel's characters, the text goes through the same steps in the same
    // order as in SetTextFromImport.
    std::string narrow = model::TranslateFromKeyboard(CrLfToSeparators(host.UnicodeToPanelString(text)));
    narrow = UnescapeBreaks(std::move(narrow));
    std::string previous = GetText(language);
    SetText(language, narrow);
    return previous;
}

// Loads the object from a text-box record. Every refusal comes before the first assignment, so a
// false result leaves the object as it was.
bool CStaticText::ImportTextBoxRecord(std::span<const BYTE> record) {
    if (record.size() < STATIC_TEXT_RECORD_SIZE) return false;
    // Cells come from the record: checked in 64 bits against the grid.
    const long long column = static_cast<long long>(RecordLong(record, offsetof(sTOUCHREC, column))) - 1;
    // Records count cells from 1 and the object from 0: a stored 1 becomes 0, and a stored 0 gives
    // -1, which is refused below.
    const long long row = static_cast<long long>(RecordLong(record, offsetof(sTOUCHREC, row))) - 1;
    const long long width = RecordLong(record, offsetof(sTOUCHREC, width));
    const long long height = RecordLong(record, offsetof(sTOUCHREC, height));
    if (column < 0 || row < 0 || width <= 0 || height <= 0 || column + width > model::kWorkColumns ||
        row + height > model::kWorkRows)
        return false;

    sOBHDR& head = record_.touch.head;
    SetPositionInCells({static_cast<LONG>(column), static_cast<LONG>(row)});
    head.colour3 = static_cast<BYTE>(RecordWord(record, offsetof(sTOUCHREC, foreground)));
    head.colour2 = static_cast<BYTE>(RecordWord(record, offsetof(sTOUCHREC, background)));
    // The style byte is read as a size code only when the fixed-font flag is set; otherwise the
    // text gets code 1.
    head.gridCode = (RecordWord(record, offsetof(sTOUCHREC, verticalAlign)) & TOUCHREC_FIXED_FONT)
                        ? ObjectSizeCode(record[offsetof(sTOUCHREC, style)])
                        : 1;
    SetSizeInCells({static_cast<LONG>(width), static_cast<LONG>(height)});
    TakeText(ReadTextLines(record));
    head.alignment = static_cast<BYTE>(RecordWord(record, offsetof(sTOUCHREC, horizontalAlign)));

    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    // Without colour the defaults replace what the record gave, and no palette lookup is needed.
    if (!panel.HasColour()) {
        head.drawMode = STATIC_TEXT_TRANSPARENT;
        head.colour2 = static_cast<BYTE>(host.DefaultBackgroundColourIndex());
        head.colour1 = head.colour3 = static_cast<BYTE>(host.DefaultTextColourIndex());
        return true;
    }
    const LONG background = palette.GetPaletteColor(head.colour2, model::kPalette16Colours);
    LONG text = palette.GetPaletteColor(head.colour3, model::kPalette16Colours);
    BYTE mode = STATIC_TEXT_OPAQUE;
    // Transparent needs both a pixel-addressed panel and the default colour as background;
    // anything else stays opaque.
    if (panel.IsPixelAddressed() &&
        palette.GetPaletteColor(host.DefaultColourIndex(), model::kPalette16Colours) == background)
        mode = STATIC_TEXT_TRANSPARENT;
    // Opaque text in its own background colour could not be seen, so it takes the default text
    // colour.
    if (text == background && mode == STATIC_TEXT_OPAQUE)
        text = palette.GetPaletteColor(host.DefaultTextColourIndex(), model::kPalette16Colours);
    // The fallback keeps the index already in the object when the colour is not found in the
    // object's palette.
    auto indexOf = [&](LONG colour, BYTE fallback) {
        const int index = palette.GetPaletteIndex(colour, head.paletteKind);
        return colour == model::kNoColour || index < 0 ? fallback : static_cast<BYTE>(index);
    };
    head.colour1 = head.colour3 = indexOf(text, head.colour3);
    head.colour2 = indexOf(background, head.colour2);
    head.drawMode = mode;
    return true;
}

// Writes the text in the record form that ImportTextBoxRecord reads. A record that is too short is
// left untouched.
void CStaticText::ExportTextBoxRecord(std::span<BYTE> record) const {
    if (record.size() < STATIC_TEXT_RECORD_SIZE) return;
    auto& box = *reinterpret_cast<sTEXTBOXREC*>(record.data());
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    const sOBHDR& head = record_.touch.head;
    const model::Point cell = GetPositionInCells();
    const model::Size size = GetSizeInCells();
    // The reverse of the import: cell 0 is stored as 1.
    box.touch.column = cell.x + 1;
    box.touch.row = cell.y + 1;
    box.touch.width = size.cx;
    box.touch.height = size.cy;
    int background = host.DefaultBackgroundColourIndex();
    // A transparent text, or an opaque one whose colour has no 16-colour match, goes out with the
    // default background.
    if (!IsTransparent()) {
        const int index =
            palette.GetPaletteIndex(palette.GetPaletteColor(head.colour2, head.paletteKind), model::kPalette16Colours);
        if (index >= 0) background = index;
    }
    box.touch.colourB = static_cast<WORD>(background & 0x0F);
    box.touch.buttonColour2 = box.touch.buttonColour1 = box.touch.colourA = 15;
    box.touch.foreground = head.colour3;
    box.touch.background = box.touch.colourB;
    box.touch.text = 0;
    box.touch.head.type = STATIC_TEXT_KIND;
    // This flag makes ImportTextBoxRecord take the size from the style byte set below.
    box.touch.verticalAlign = TOUCHREC_FIXED_FONT;
    box.touch.horizontalAlign = head.alignment;
    box.touch.textBackground = head.drawMode;
    box.touch.revision = kTextBoxRevision;
    // A panel without a display font gets a default-constructed one here; ConvertToTextBoxes
    // returns before that can happen.
    const model::LogFontBytes font = host.PanelDisplayFont().value_or(model::LogFontBytes{});
    std::memcpy(box.touch.logFont, font.data(), sizeof box.touch.logFont);
    box.touch.style = PanelSizeCode(head.gridCode);
    WriteTextLines(record, text_);
}
