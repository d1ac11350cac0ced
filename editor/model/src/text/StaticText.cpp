// The static text: construction, its record and per-language text, the
// lines of its image record, load and store, the fit to a panel model and
// the language edits.
#include "model/text/StaticText.h"

#include <algorithm>
#include <cstring>

#include "afx/CArchive.h"
#include "model/project/ModelStrings.h"
#include "model/chunks/SVGDataChunk.h"
#include "model/pages/ShapeData.h"
#include "model/text/TextLayout.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PanelTextHost.h"
#include "modelservices/PavimoDocServices.h"
#include "model/resource.h"
#include "win32/memory.h"

// The class name and the schema number 1 identify the object in an MFC archive, so changing either
// affects the reading of archives already written.
IMPLEMENT_SERIAL(CStaticText, CObDataChunk, 1)

namespace {

// Byte positions within the image record. The 60 bytes match the size of an ANSI LOGFONT: five
// LONGs, eight single bytes and a 32-character face name.
constexpr std::size_t kLogFontOffset = 200;
constexpr std::size_t kLogFontSize = 60;
constexpr std::size_t kLinesOffset = offsetof(sTEXTBOXREC, lines);
// An odd offset, so the WORD there is unaligned and has to be copied bytewise.
constexpr std::size_t kTrueTypeNumberOffset = 281;

// The application's format template: the head of the last copied text.
std::optional<sOBHDR>& FormatTemplate() {
    // Shared by all static texts and empty until the first CopyFormat. It holds a copy of the
    // head, so the template outlives the text it came from.
    static std::optional<sOBHDR> head;
    return head;
}

// Goes through a C string, so a text with an embedded zero character ends there.
CString ToCString(const std::string& text) { return CString(text.c_str()); }
std::string ToString(const CString& text) { return static_cast<const char*>(text); }

// Every language of a text passed through a per-language conversion.
template <typename Convert>
CLightMLStringBasic ConvertLanguages(const CLightMLStringBasic& text, Convert convert) {
    CLightMLStringBasic out(text);
    for (int i = 0; i < text.NumLanguages(); ++i) out.PutLanguage(i, ToCString(convert(ToString(text.GetLanguage(i)))));
    return out;
}

// An address that does not lie wholly inside the record reads as 0, which callers treat as no
// text.
VADDR ReadAddress(std::span<const BYTE> record, std::size_t offset) {
    VADDR address = 0;
    if (offset + sizeof address <= record.size()) std::memcpy(&address, record.data() + offset, sizeof address);
    return address;
}

void WriteAddress(std::span<BYTE> record, std::size_t offset, VADDR address) {
    if (offset + sizeof address <= record.size()) std::memcpy(record.data() + offset, &address, sizeof address);
}

}  // namespace

namespace model {

LogFontBytes DefaultTrueTypeFont() {
    LogFontBytes font{};
    const LONG height = 16, weight = 400;
    // The offsets are those of LOGFONT: height at 0, weight at 16, quality at 26. The face name is
    // copied without its terminator, which the zero-initialised array supplies.
    std::memcpy(font.data(), &height, sizeof height);
    std::memcpy(font.data() + 16, &weight, sizeof weight);
    font[26] = 4;  // antialiased quality
    std::memcpy(font.data() + kLogFontFaceOffset, "Arial", 5);
    return font;
}

// The size of the span alone decides which addresses are freed, so pass exactly one record and not
// the rest of a larger buffer. Each address is set to 0 after its release, which makes a second
// call harmless.
void ReleaseTextRecord(std::span<BYTE> record) {
    if (record.size() < STATIC_TEXT_RECORD_SIZE) return;
    for (int i = 0; i < TEXTBOX_LINES; ++i) {
        const std::size_t offset = kLinesOffset + 4 * static_cast<std::size_t>(i);
        win32::heapFree(ReadAddress(record, offset));
        WriteAddress(record, offset, 0);
    }
    if (record.size() < TTF_TEXT_RECORD_SIZE) return;
    for (int i = 0; i < TTF_TEXT_LANGUAGES; ++i) {
        const std::size_t offset = offsetof(sTTFTEXTREC, languages) + 4 * static_cast<std::size_t>(i);
        win32::heapFree(ReadAddress(record, offset));
        WriteAddress(record, offset, 0);
    }
}

}  // namespace model

// ---- construction -----------------------------------------------------------

CStaticText::CStaticText() {
    InitTextRecord();
    createdFromCells_ = 0;
}

CStaticText::CStaticText(const char* text) : CStaticText() { SetTextFromString(text); }

// Default construction runs first, so whatever CopyNumbers does not take over has its initial
// value.
CStaticText::CStaticText(const CStaticText& other) : CStaticText() { CopyNumbers(other); }

// Yields 1 without a document or project, so callers can size a text with the result unchecked.
int CStaticText::ProjectLanguageCount() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    const sPROJECT* project = document ? document->GetProject() : nullptr;
    return project && project->languageCount > 1 ? project->languageCount : 1;
}

void CStaticText::InitTextRecord() {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    record_ = {};
    sOBHDR& head = record_.touch.head;
    InitObjectRecord(head);
    head.type = GetKindCode();
    // The mask keeps the code between 1 and 4: a text size of 2 gives 3, and 5 gives 2.
    head.gridCode = static_cast<BYTE>(1 + (host.CurrentTextSize() & 3));
    const model::LogFontBytes font = host.ObjectsFont().value_or(model::DefaultTrueTypeFont());
    std::memcpy(record_.touch.logFont, font.data(), kLogFontSize);

    BYTE others = 1;  // bytes 37, 39, 40 and 41
    BYTE background = 0;
    if (panel.HasColour()) {
        // The palette kind must be settled before the default colours are asked for, because both
        // lookups below take it as their argument.
        if (panel.ColourBits() == 3) head.paletteKind = model::kPalette8Colours;
        // A new text is written as the page's own texts are.
        const model::PanelPalette& palette = model::CurrentPanelPalette();
        others = static_cast<BYTE>(palette.DefaultForegroundIn(head.paletteKind));
        background = static_cast<BYTE>(palette.DefaultBackgroundIn(head.paletteKind));
    }
    head.colour1 = head.colour3 = background;
    head.colour2 = head.colour4 = head.buttonColour1 = head.buttonColour2 = others;
    record_.touch.text = 0;
    record_.touch.verticalAlign = 2;
    record_.touch.word272 = 6;
    record_.touch.revision = 4;
    head.alignment = panel.AlignsTextsRight() ? 3 : 1;
    head.drawMode = panel.HasColour() ? STATIC_TEXT_TRANSPARENT : STATIC_TEXT_OPAQUE;
    head.subKind = 0;
    head.drawingLevel = 9;
    languageCount_ = ProjectLanguageCount();
    text_.SetNumLangs(languageCount_);
}

void CStaticText::SetDefaults() {
    // The base class goes first, because InitTextRecord then rebuilds the whole record with the
    // text's own values.
    CObDataChunk::SetDefaults();
    InitTextRecord();
}

void CStaticText::CopyNumbers(const CDataChunk& other) {
    CObDataChunk::CopyNumbers(other);
    const auto* text = dynamic_cast<const CStaticText*>(&other);
    // A chunk of another class passes on only what the base class copied.
    if (!text || text == this) return;
    record_.touch.head = text->record_.touch.head;
    languageCount_ = text->languageCount_;
    text_ = text->text_;
    text_.SetNumLangs(text->text_.NumLanguages());
    createdFromCells_ = text->createdFromCells_;
}

// The short form has no room for text lines. StorePanelFontRecord asks the same KeepsNoTextLines
// and stops before it writes font and lines, so the two must stay in agreement.
UINT CStaticText::GetRecordSize() const {
    return model::CurrentPanelDescription().KeepsNoTextLines() ? STATIC_TEXT_SHORT_RECORD_SIZE
                                                               : STATIC_TEXT_RECORD_SIZE;
}


// At least one character has to fit: with characters of 8 by 16, a rectangle 7 wide is refused
// whatever its height.
bool CStaticText::IsSizeValid(const model::Rect& r) const {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    return r.Width() >= panel.CharWidth() && r.Height() >= panel.CharHeight();
}

// ---- texts -------------------------------------------------------------------

std::string CStaticText::GetText(int language) const { return ToString(text_.GetLanguage(language)); }

void CStaticText::SetText(int language, const std::string& text) { text_.PutLanguage(language, ToCString(text)); }

std::string CStaticText::GetNormalizedText() const { return ToString(text_.GetNormalized()); }

void CStaticText::SetNormalizedText(const std::string& text) {
    TakeText(CLightMLStringBasic(ToCString(text), ProjectLanguageCount()));
}

// Replaces the text and sets languageCount_ from it in one step. Code that swaps the whole text
// goes through here so that the two do not drift apart.
void CStaticText::TakeText(const CLightMLStringBasic& text) {
    text_ = text;
    text_.SetNumLangs(text.NumLanguages());
    languageCount_ = text_.NumLanguages();
}

void CStaticText::SetTextFromString(const char* text) {
    SetNormalizedText(text ? text : "");
    const std::string first = GetText(0);
    const char separator = model::CurrentPanelTextHost().LineSeparator();
    // Only the first language sets the size, and the width is its full length with separators
    // included. "AB", a separator and "C" give 4 columns by 2 lines; a null or empty text gives 0
    // columns by 1 line.
    const auto lines = static_cast<LONG>(std::count(first.begin(), first.end(), separator)) + 1;
    SetSizeInCells({static_cast<LONG>(first.size()), lines});
}

bool CStaticText::CanEditText(int language, const std::string& text) const {
    return text_.CanEditText(language, ToCString(text)) != FALSE;
}

bool CStaticText::IsShownInLanguage(int language) const {
    // The mask has a bit for the first eight languages only.
    const BYTE empty = record_.touch.head.emptyLanguages;
    // A set bit hides the text in that language: a mask of 5 hides languages 0 and 2 and shows 1.
    // Languages from 8 upwards have no bit and count as shown.
    return empty == 0 || language < 0 || language >= 8 || (empty & (1u << language)) == 0;
}

model::Size CStaticText::MeasureText() const {
    const model::Size chars = GetSizeInGridSteps();
    const char separator = model::CurrentPanelTextHost().LineSeparator();
    model::Size largest{};
    for (int i = 0; i < text_.NumLanguages(); ++i) {
        const model::Size size = model::MeasureWrappedText(GetText(i), chars.cx, chars.cy, separator);
        // Width and height are maximised separately, so 10 by 1 in one language and 4 by 3 in
        // another give 10 by 3, a size that holds both.
        largest = {std::max(largest.cx, size.cx), std::max(largest.cy, size.cy)};
    }
    return largest;
}

void CStaticText::SetTrueTypeTextNumber(WORD number) {
    std::memcpy(reinterpret_cast<BYTE*>(&record_) + kTrueTypeNumberOffset, &number, sizeof number);
}

void CStaticText::TranslateTextForPanel() {
    if (!model::CurrentPanelTextHost().KeyboardTranslationOn()) return;
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    // The translated text replaces the original, which is not kept. Loading, archiving and
    // AdaptToPanelModel go the other way with TranslateFromKeyboard.
    TakeText(ConvertLanguages(text_, [&host](const std::string& t) { return host.TranslateKbdText(1, t); }));
}

// ---- record mirrors -------------------------------------------------------

void CStaticText::UpdateRecord() {
    sTOUCHREC& touch = record_.touch;
    const model::Point cell = GetPositionInCells();
    const model::Size size = GetSizeInCells();
    touch.column = cell.x;
    touch.row = cell.y;
    // Despite their names these two fields receive the end column and end row: a text at column 3
    // that is 5 cells wide stores 8.
    touch.width = cell.x + size.cx;
    touch.height = cell.y + size.cy;
    touch.style = touch.head.subKind;
    touch.head.type = GetKindCode();
    touch.textBackground = touch.head.drawMode;
    touch.attributes = touch.head.colourFlags;
    touch.colourB = touch.head.colour2;
    touch.colourA = touch.head.colour1;
    const LONG colour = model::CurrentPanelPalette().GetPaletteColor(touch.head.colour2, touch.head.paletteKind);
    // The background takes the low 16 bits of the palette colour itself, whereas the foreground
    // below takes a palette index.
    touch.background = static_cast<WORD>(colour & 0xFFFF);
    touch.foreground = touch.head.colour3;
    touch.horizontalAlign = touch.head.alignment;
}

void CStaticText::PrepareForStore() {
    CObDataChunk::PrepareForStore();
    // The panel draws a transparent text on the colour behind it; this model
    // resolves no field reference for it, so that is the text's background.
    sOBHDR& head = record_.touch.head;
    // StorePanelFontRecord writes this value into the stored colour2 of a transparent text, so
    // PrepareForStore has to run before the record is stored.
    head.colour5Index = IsTransparent() ? head.colour2 : 0;
}

// ---- lines of an image record ---------------------------------------------

CLightMLStringBasic CStaticText::ReadTextLines(std::span<const BYTE> record) const {
    // Each line address in the record leads to one line in all languages, in normalised form. The
    // loops turn this around into one text per language with its lines joined by the separator.
    const int projectLanguages = ProjectLanguageCount();
    if (record.size() < STATIC_TEXT_RECORD_SIZE) return CLightMLStringBasic(projectLanguages);
    std::vector<std::optional<CLightMLStringBasic>> lines(TEXTBOX_LINES);
    for (int j = 0; j < TEXTBOX_LINES; ++j) {
        const VADDR address = ReadAddress(record, kLinesOffset + 4 * static_cast<std::size_t>(j));
        if (address) lines[j].emplace(ToCString(model::RecordText(address)), projectLanguages);
    }
    // The first line also tells the number of languages, so without it the result is empty even if
    // later lines exist.
    if (!lines[0]) return CLightMLStringBasic(projectLanguages);

    const int languages = std::max(1, lines[0]->NumLanguages());
    const char separator = model::CurrentPanelTextHost().LineSeparator();
    CLightMLStringBasic text(languages);
    for (int i = 0; i < languages; ++i) {
        // Looks for the last line with content in this language; empty lines before it are kept.
        // From "A", an empty line, "B" and further empty lines, last becomes 2, and the joined
        // text is "A", two separators and "B" once the trailing separator is trimmed.
        int last = TEXTBOX_LINES - 1;
        while (last >= 0 && (!lines[last] || lines[last]->GetLanguage(i).GetLength() == 0)) --last;
        std::string joined;
        for (int j = 0; j <= last; ++j) {
            if (lines[j]) joined += ToString(lines[j]->GetLanguage(i));
            joined.push_back(separator);
        }
        text.PutLanguage(i, ToCString(model::TrimTrailing(joined, separator)));
    }
    return text;
}

void CStaticText::WriteTextLines(std::span<BYTE> record, const CLightMLStringBasic& text) const {
    if (record.size() < STATIC_TEXT_RECORD_SIZE) return;
    const model::Size chars = GetSizeInGridSteps();
    // The record has room for TEXTBOX_LINES addresses, so a taller object must not write past
    // them, and a negative height writes none.
    const int height = std::clamp<int>(chars.cy, 0, TEXTBOX_LINES);
    const int projectLanguages = ProjectLanguageCount();
    const int languages = std::min(text.NumLanguages(), projectLanguages);
    const char separator = model::CurrentPanelTextHost().LineSeparator();
    for (int i = 0; i < languages; ++i) {
        const std::vector<std::string> lines =
            model::WrapLines(ToString(text.GetLanguage(i)), chars.cx, height, '\0', true, separator);
        for (std::size_t j = 0; j < lines.size() && j < static_cast<std::size_t>(height); ++j) {
            const std::size_t offset = kLinesOffset + 4 * j;
            // A line block holds all languages, so each pass reads back what earlier passes wrote,
            // adds its own language and replaces the block. The addresses in the record must
            // therefore be 0 or blocks that the record owns, as they are freed here.
            const VADDR old = ReadAddress(record, offset);
            CLightMLStringBasic line = old ? CLightMLStringBasic(ToCString(model::RecordText(old)), projectLanguages)
                                           : CLightMLStringBasic(projectLanguages);
            line.PutLanguage(i, ToCString(model::TranslateForPanel(lines[j])));
            const std::string normalized = ToString(line.GetNormalized());
            // The extra byte is the terminator, already zero from heapCalloc, so only the
            // characters are copied.
            const VADDR block = win32::heapCalloc(normalized.size() + 1);
            if (auto bytes = win32::resolve(block, normalized.size() + 1); !bytes.empty()) {
                std::memcpy(bytes.data(), normalized.data(), normalized.size());
                // The old block is released only once the new one is usable; when memory runs out
                // the record keeps its previous line.
                win32::heapFree(old);
                WriteAddress(record, offset, block);
            }
        }
    }
}

// ---- load and store ---------------------------------------------------------

void CStaticText::KeepOnPage() {
    // Worked in 64 bits: a record's position and size are outside input and
    // their sums may not fit; every result lies inside the page area.
    const model::Rect area = model::GetPageRect();
    const sOBHDR& head = record_.touch.head;
    long long left = head.x, top = head.y;
    long long right = left + head.width, bottom = top + head.height;
    const long long oldLeft = left, oldTop = top, oldRight = right, oldBottom = bottom;
    if (left < area.left) {
        // Wholly left of the page, the text is moved in at full width: with a page starting at 0,
        // x -50 and width 30 become 0 to 30. One that only overlaps the edge is cut: x -10 and
        // width 30 become 0 to 20. The shift needs the old left, so it precedes the assignment.
        if (right < area.left) right = right + area.left - left;
        left = area.left;
    }
    if (area.right < right) {
        // Wholly right of the page, a strip of 8 remains: with the edge at 320, a text at 330 ends
        // up from 312 to 320. The vertical case below does the same with 16.
        if (area.right < left) left = area.right - 8;
        right = area.right;
    }
    if (top < area.top) {
        if (bottom < area.top) bottom = bottom + area.top - top;
        top = area.top;
    }
    if (area.bottom < bottom) {
        if (area.bottom < top) top = area.bottom - 16;
        bottom = area.bottom;
    }
    // A text already inside the page leaves without calling SetPosition and SetSize.
    if (left == oldLeft && top == oldTop && right == oldRight && bottom == oldBottom) return;
    // A damaged record's negative size becomes empty rather than wrapping.
    right = std::max(right, left);
    bottom = std::max(bottom, top);
    SetPosition({static_cast<LONG>(left), static_cast<LONG>(top)});
    SetSize({static_cast<LONG>(right - left), static_cast<LONG>(bottom - top)});
}

void CStaticText::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    // A record that is too short or of another kind leaves the object as it was.
    if (image.size() < sizeof(sOBHDR) || !TakesRecordKind(image)) return;
    CObDataChunk::LoadObjectRecord(image, project, pageNumber);
    // A record without room for the font leaves the current one in place.
    if (image.size() >= kLogFontOffset + kLogFontSize)
        std::memcpy(record_.touch.logFont, image.data() + kLogFontOffset, kLogFontSize);
    const CLightMLStringBasic lines = ReadTextLines(image);
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    const CLightMLStringBasic text =
        host.KeyboardTranslationOn()
            ? ConvertLanguages(lines, [](const std::string& t) { return model::TranslateFromKeyboard(t); })
            : lines;
    // Needs the position and size that the base class has just loaded into the head.
    KeepOnPage();
    TakeText(text);
}

void CStaticText::StorePanelFontRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    if (image.size() < sizeof(sOBHDR)) return;
    CObDataChunk::StoreObjectRecord(image, project, pageNumber);
    auto* stored = reinterpret_cast<sOBHDR*>(image.data());
    stored->type = STATIC_TEXT_KIND;
    // Changes only the stored record; the object keeps its own colour2, so storing does not alter
    // the text being edited.
    if (IsTransparent()) stored->colour2 = record_.touch.head.colour5Index;
    if (model::CurrentPanelDescription().KeepsNoTextLines()) return;
    if (image.size() >= kLogFontOffset + kLogFontSize)
        std::memcpy(image.data() + kLogFontOffset, record_.touch.logFont, kLogFontSize);
    WriteTextLines(image, text_);
}

void CStaticText::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    StorePanelFontRecord(image, project, pageNumber);
}

// ---- archive ------------------------------------------------------------------

void CStaticText::Serialize(CArchive& ar) {
    // The base part comes first in both directions. After it follow the language count and the
    // normalised text, and reading has to take them in the order they were written.
    CObDataChunk::Serialize(ar);
    if (ar.IsStoring()) {
        const model::PanelTextHost& host = model::CurrentPanelTextHost();
        const CLightMLStringBasic text =
            host.KeyboardTranslationOn()
                ? ConvertLanguages(text_, [](const std::string& t) { return model::TranslateFromKeyboard(t); })
                : text_;
        // The text is archived with the keyboard translation undone, and reading does not apply it
        // again.
        ar << static_cast<LONG>(languageCount_);
        ar << text.GetNormalized();
        return;
    }
    LONG count = 1;
    CString normalized;
    ar >> count >> normalized;
    // The count comes from the archive: at most the languages a project has.
    TakeText(CLightMLStringBasic(normalized, std::clamp<LONG>(count, 1, 255)));
    // With an empty mask IsShownInLanguage answers true for every language, so a mask left over
    // from the base part cannot hide a text.
    record_.touch.head.emptyLanguages = 0;
}

// ---- panel model and languages -------------------------------------------

BOOL CStaticText::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                     bool showMessage) {
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    CLightMLStringBasic text =
        host.KeyboardTranslationOn()
            ? ConvertLanguages(text_, [](const std::string& t) { return model::TranslateFromKeyboard(t); })
            : text_;
    const std::optional<char> previous = host.PreviousLineSeparator();
    const char separator = host.LineSeparator();
    // Has to happen before MeasureText, which splits lines at the new separator and would take the
    // old one for an ordinary character.
    if (previous && *previous != separator) {
        text = ConvertLanguages(text, [&](std::string t) {
            std::replace(t.begin(), t.end(), *previous, separator);
            return t;
        });
    }
    TakeText(text);

    if (!CObDataChunk::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    if (GetFontKind() == CHUNK_FONT_PANEL) {
        const model::Size chars = MeasureText();
        const model::Size step = GetCharCellSize(record_.touch.head.gridCode);
        // Characters times character size times the cell step: 10 by 2 characters of 8 by 16 with
        // a step of 2 by 2 need 160 by 64. The rectangle only grows, and its top left corner
        // stays.
        const model::Size needed{chars.cx * panel.CharWidth() * step.cx, chars.cy * panel.CharHeight() * step.cy};
        model::Rect r = GetRect();
        const model::Rect before = r;
        r.right = std::max(r.right, r.left + needed.cx);
        r.bottom = std::max(r.bottom, r.top + needed.cy);
        if (r != before) SetRect(r);
    }
    ApplyPaletteMode(panel);
    return TRUE;
}

void CStaticText::ApplyPaletteMode(const model::PanelDescription& panel) {
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    sOBHDR& head = record_.touch.head;
    // Must be read before the new mode is stored, because the existing colour indexes have a
    // meaning only in the old palette.
    const BYTE oldMode = head.paletteKind;
    const BYTE newMode = model::ShapePaletteMode(panel);
    head.paletteKind = newMode;
    if (newMode == oldMode) return;
    // Three cases: towards monochrome the colours are replaced by the host's defaults, from
    // monochrome only the draw mode changes, and between two colour palettes the indexes are
    // converted.
    if (newMode == model::kPaletteMonochrome) {
        head.colour2 = static_cast<BYTE>(host.DefaultBackgroundColourIndex());
        head.colour1 = head.colour3 = static_cast<BYTE>(host.DefaultMonochromeTextColourIndex());
    } else if (oldMode == model::kPaletteMonochrome) {
        head.drawMode = STATIC_TEXT_TRANSPARENT;
    } else {
        auto convert = [&](BYTE index) {
            // Goes by way of the actual colour, since the same index may mean different colours in
            // two palettes. Without a match the old index is kept.
            const int converted = palette.GetPaletteIndex(palette.GetPaletteColor(index, oldMode), newMode);
            return converted < 0 ? index : static_cast<BYTE>(converted);
        };
        head.colour3 = convert(head.colour3);
        head.colour2 = convert(head.colour2);
    }
}

void CStaticText::SetLanguageCount(int count) {
    // A text keeps at least one language, so 0 or a negative count becomes 1.
    text_.SetNumLangs(std::max(1, count));
    languageCount_ = text_.NumLanguages();
}

BOOL CStaticText::InsertLanguage(int position, int source) {
    text_.InsertLanguage(position, source);
    // Read back from the text rather than counted up, so the number agrees with what the text
    // really holds.
    languageCount_ = text_.NumLanguages();
    return TRUE;
}

void CStaticText::DeleteLanguage(int position) {
    text_.DeleteLanguage(position);
    languageCount_ = text_.NumLanguages();
}

// Moving changes only the order, so languageCount_ needs no update.
void CStaticText::MoveLanguage(int from, int to, int after) { text_.MoveLang(from, to, after != 0); }

// ---- format template and clipboard -----------------------------------------

void CStaticText::CopyFormat() const { FormatTemplate() = record_.touch.head; }

void CStaticText::PasteFormat() {
    const std::optional<sOBHDR>& source = FormatTemplate();
    // Does nothing before a first CopyFormat, or when the copied head has format 0.
    if (!source || source->format == 0) return;
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    sOBHDR& head = record_.touch.head;
    auto convert = [&](BYTE index) {
        const int converted =
            palette.GetPaletteIndex(palette.GetPaletteColor(index, source->paletteKind), head.paletteKind);
        return converted < 0 ? index : static_cast<BYTE>(converted);
    };
    head.colour3 = convert(source->colour3);
    head.colour2 = convert(source->colour2);
    head.drawMode = source->drawMode;
}

void CStaticText::AddTextToDataSource(model::ClipboardDataSource& source) const {
    const char separator = model::CurrentPanelTextHost().LineSeparator();
    // Only the first language goes to the clipboard, with the panel's separator turned into
    // Windows line breaks. Plain clipboard text has to be zero-terminated, so the terminator is
    // added to the data itself.
    std::string text = model::WindowsLineBreaks(GetText(0), separator);
    text.push_back('\0');
    source.CacheData(model::kClipboardPlainText, text);
}

BOOL CStaticText::SetObjectText(int language, const std::string& text) {
    SetTextFromImport(language, text);
    return TRUE;
}
