// The alarm record's own operations: its pooled text, its packed forms, the
// text export and import of the text tools, the cut to a text panel and the
// drawing of its text (also into a monochrome picture for the panel).
#include <algorithm>
#include <cstring>
#include <vector>

#include "DibFunctions.h"
#include "StringFolder.h"
#include "model/alarms/AlarmOptions.h"
#include "model/pages/PageLayers.h"
#include "model/panel/PanelDisplayData.h"
#include "model/alarms/AlarmGroupData.h"
#include "model/alarms/AlarmPanel.h"
#include "model/fields/MsgString.h"
#include "model/fields/ValueTextFolder.h"
#include "modelservices/AlarmCanvas.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PanelTextHost.h"
#include "modelservices/PavimoDocServices.h"
#include "win32/codepage.h"
#include "win32/memory.h"

using namespace model::alarms;

namespace model {
namespace {
// Returns a reference to the static pointer, so getter and setter share one slot. It starts null
// and the slot never deletes what it points to.
AlarmSetView*& DocumentAlarmSetSlot() {
    static AlarmSetView* alarms = nullptr;
    return alarms;
}
AlarmCanvasFactory*& CanvasFactorySlot() {
    static AlarmCanvasFactory* factory = nullptr;
    return factory;
}
}  // namespace

AlarmSetView* DocumentAlarmSet() { return DocumentAlarmSetSlot(); }
void SetDocumentAlarmSet(AlarmSetView* alarms) { DocumentAlarmSetSlot() = alarms; }
AlarmCanvasFactory* CurrentAlarmCanvasFactory() { return CanvasFactorySlot(); }
void SetCurrentAlarmCanvasFactory(AlarmCanvasFactory* factory) { CanvasFactorySlot() = factory; }

}  // namespace model

namespace {

constexpr int kBytesPerLanguage = 512;

// A null argument stands for the document's own set. The result can still be null when none has
// been set, so callers check it again.
model::AlarmSetView* Resolve(model::AlarmSetView* alarms) { return alarms ? alarms : model::DocumentAlarmSet(); }

// Without any alarm set the text counts as panel font text.
bool UsesPanelFont(model::AlarmSetView* alarms) {
    alarms = Resolve(alarms);
    return !alarms || alarms->GetAlarmFontKind() == CHUNK_FONT_PANEL;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement is never replaced again.
    // `from` must not be empty, as an empty one would match without end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A pooled text as the record's multi-language text. The image's record
// keeps its reference; loading takes none away.
CLightMLStringBasic LoadPooledText(WORD id) {
    const int languages = model::ProjectLanguageCount();
    if (id == 0) return CLightMLStringBasic(languages);
    // Room for 512 bytes per language and a closing zero: three languages give 1537 bytes.
    std::vector<char> buffer(static_cast<std::size_t>(languages) * kBytesPerLanguage + 1, '\0');
    RemoveString(id, model::CurrentProjectImage(), buffer.data(), static_cast<int>(buffer.size()), FALSE);
    const std::string text = model::TranslateFromKeyboard(buffer.data());
    // The unique_ptr takes over the new message; the return copies it before it is deleted.
    std::unique_ptr<CLightMLStringBasic> parsed(model::NewMessage(text.c_str()));
    return *parsed;
}

// Puts the text into the project's string pool and returns its id, with 0 for no text. With one
// language the plain text is stored, otherwise the normalised form that holds all languages.
WORD StorePooledText(const CLightMLStringBasic& text) {
    if (text.IsEmpty()) return 0;
    const std::string value =
        model::ProjectLanguageCount() >= 2 ? text.GetNormalized().str() : text.GetLanguage(0).str();
    if (value.empty()) return 0;
    return CheckStringIn(model::TranslateForPanel(value).c_str(), model::CurrentProjectImage());
}

// Gives 0 without a project image, in which case LoadFromRecord16 drops every page link above 0.
int ProjectPageCount() {
    const sPROJECT* project = model::CurrentProjectImage();
    return project ? project->pageCount : 0;
}

// Turns each CR and LF into a visible two-character sequence. Export calls this before
// LineBreaksToCrLf; the other way round, the line breaks made there would be escaped too.
std::string EscapeControls(std::string text) {
    ReplaceAll(text, "\r", "\\r");
    ReplaceAll(text, "\n", "\\n");
    return text;
}

std::string LineBreaksToCrLf(std::string text) {
    ReplaceAll(text, std::string(1, model::CurrentPanelTextHost().LineSeparator()), "\r\n");
    return text;
}

std::string CrLfToLineBreaks(std::string text) {
    ReplaceAll(text, "\r\n", std::string(1, model::CurrentPanelTextHost().LineSeparator()));
    return text;
}

// Last step of an import, after CrLfToLineBreaks, so that a CR LF pair made from escapes is not
// taken for the panel's line separator.
std::string UnescapeImport(std::string text) {
    ReplaceAll(text, "\\r", "\r");
    ReplaceAll(text, "\\n", "\n");
    return text;
}

// The 60-byte logical font of the panel's display font, or a zero one.
model::LogFontBytes PanelFont() {
    return model::CurrentPanelTextHost().PanelDisplayFont().value_or(model::LogFontBytes{});
}

}  // namespace

void CAlarmRecord::Assign(const CAlarmRecord& other) {
    const int languages = model::ProjectLanguageCount();
    // The text passes through its normalised form and is then set to the project's language count,
    // which the copy constructor does not do.
    std::unique_ptr<CLightMLStringBasic> copy(model::NewMessage(other.text.GetNormalized().str().c_str()));
    text = *copy;
    text.SetDocumentNumLang(languages, languages > 1);
    second = other.second;
    value1 = other.value1;
    value2 = other.value2;
}

// The record holds its class by name in `second`, so the class is looked up anew at each call.
// Null means no class was found or there is no alarm set.
CAlarmGroupData* CAlarmRecord::GetClass(model::AlarmSetView* alarms) const {
    alarms = Resolve(alarms);
    return alarms ? alarms->GetClasses().FindByName(second.str()) : nullptr;
}

void CAlarmRecord::LoadFromRecord(const sALARMREC& record, model::AlarmSetView* alarms) {
    text = LoadPooledText(record.textId);
    alarms = Resolve(alarms);
    CAlarmGroupData* group = alarms ? alarms->GetClasses().FindByNumber(record.classNumber) : nullptr;
    // A record without a text gets no class name, even if its class number is known.
    second = (record.textId != 0 && group) ? CString(group->GetName().c_str()) : CString();
    value1 = record.linkPage;
    value2 = record.flags;
    // Link and flags both 0 mean the alarm has no values of its own and takes those of its class.
    // With a class link of 7, a record of 0 and 0 loads page 7, while one with flags 1 keeps link
    // 0. `second` must be set before this, as GetClass searches by it.
    if (record.linkPage == 0 && record.flags == 0) {
        if (CAlarmGroupData* named = GetClass(alarms)) {
            value2 = static_cast<BYTE>(named->GetImage().flags & 0xFF);
            value1 = named->GetImage().linkPage;
        }
    }
}

void CAlarmRecord::LoadFromRecord16(const sALARMREC16& record, model::AlarmSetView* alarms) {
    // An entry without a text only clears the class name and leaves the other fields as they were.
    if (record.textId == 0) {
        second = CString();
        return;
    }
    alarms = Resolve(alarms);
    CAlarmGroupData* group = alarms ? alarms->GetClasses().FindOrCreate(record) : nullptr;
    second = group ? CString(group->GetName().c_str()) : CString();
    text = LoadPooledText(record.textId);
    // Pages are numbered from 1, so the last page is a valid link; a link
    // past it names no page and the alarm shows none.
    value1 = record.linkPage <= ProjectPageCount() ? record.linkPage : 0;
    // Only the low byte belongs to the alarm; the high byte is part of the class's look, as
    // StoreToRecord16 writes it.
    value2 = static_cast<BYTE>(record.flags & 0xFF);
}

void CAlarmRecord::StoreToRecord(sALARMREC& record, model::AlarmSetView* alarms) const {
    record = {};
    record.textId = StorePooledText(text);
    record.linkPage = value1;
    record.flags = static_cast<BYTE>(value2);
    const CAlarmGroupData* group = GetClass(alarms);
    // Class number 0 stands for an alarm without a class.
    record.classNumber = group ? group->GetClassNumber() : 0;
}

// The caller supplies the pool id, so no text is added to the pool here. Without a class only
// text, link and the low flag byte are filled and the rest stays 0.
void CAlarmRecord::StoreToRecord16(sALARMREC16& record, WORD textId, model::AlarmSetView* alarms) const {
    record = {};
    record.textId = textId;
    record.linkPage = value1;
    record.flags = static_cast<WORD>(value2 & 0xFF);
    const CAlarmGroupData* group = GetClass(alarms);
    if (!group) return;
    // The class goes as its look, which is how reading finds it again.
    const sALARMCLASS& look = group->GetImage();
    record.attributes = look.attributes;
    record.classByte = look.classByte;
    // Joins the alarm's low byte with the class's high byte: 0x05 and class flags 0x0130 give
    // 0x0105.
    record.flags = static_cast<WORD>(record.flags | (look.flags & 0xFF00));
    record.word6 = look.word40;
    record.word10 = look.word44;
    const BYTE colours[] = {look.textColour, look.backColour, look.ackTextColour, look.ackBackColour};
    std::memcpy(record.colours, colours, sizeof record.colours);
}

void CAlarmRecord::DeleteLanguage(int index) {
    if (!text.IsEmpty()) text.DeleteLanguage(index);
}

void CAlarmRecord::ClearText() { text = CLightMLStringBasic(model::ProjectLanguageCount()); }

BOOL CAlarmRecord::AdaptToPanel(model::PavimoDocServices*, const sDISPLAYREC&, int) {
    // The current display record decides, not the arguments. Displays with TrueType text keep the
    // text uncut.
    if (!HasTrueTypeText(model::CurrentDisplayRecord())) LimitTextToPanel();
    return TRUE;
}

void CAlarmRecord::LimitTextToPanel() {
    const int columns = model::CurrentDisplayRecord().columns;
    // A display of 20 columns allows 40 characters, any other just its column count; a negative
    // count becomes 0. The limit is applied to bytes of the stored string.
    const std::size_t limit = columns == 20 ? 40 : static_cast<std::size_t>(std::max(0, columns));
    for (int language = 0; language < model::ProjectLanguageCount(); ++language) {
        std::string value = text.GetLanguage(language).str();
        if (value.empty()) continue;
        // CR and LF become one space each, so the length stays the same and a CR LF pair uses two
        // places of the limit.
        std::replace(value.begin(), value.end(), '\r', ' ');
        std::replace(value.begin(), value.end(), '\n', ' ');
        if (value.size() > limit) value.resize(limit);
        text.PutLanguage(language, CString(value.c_str()));
    }
}

// Each argument packs two words, x or width in the low one: origin 0x00100020 gives x 32 and y 16.
void CAlarmRecord::SetImageRect(DWORD origin, DWORD size) {
    imageX = LOWORD(origin);
    imageY = HIWORD(origin);
    imageWidth = LOWORD(size);
    imageHeight = HIWORD(size);
}

int CAlarmRecord::GetImageBitCount() const {
    const sDISPLAYREC& record = model::CurrentDisplayRecord();
    return IsColourDisplay(record) ? record.colourCode : 1;
}

// ---- export and import ---------------------------------------------------

CString CAlarmRecord::GetExportText(int language) const {
    // Escaping comes first, so the CR LF that replaces the panel's line separator below stays a
    // real line break.
    std::string value = EscapeControls(text.GetLanguage(language).str());
    if (UsesPanelFont(nullptr)) value = LineBreaksToCrLf(model::TranslateForPanel(value));
    return CString(value.c_str());
}

std::u16string CAlarmRecord::GetExportTextWide(int language) const {
    std::string value = EscapeControls(text.GetLanguage(language).str());
    if (UsesPanelFont(nullptr)) {
        value = LineBreaksToCrLf(model::TranslateForPanel(value));
        return model::CurrentPanelTextHost().PanelStringToUnicode(value);
    }
    model::AlarmSetView* alarms = Resolve(nullptr);
    // Outside the panel font the language's code page applies, or the system's ANSI code page when
    // there is no alarm set.
    const UINT codePage = alarms ? alarms->GetCodePage(language) : CP_ACP;
    // The extra element keeps the buffer from being empty, since a size of 0 would make the call
    // return only the length needed.
    std::u16string wide(value.size() + 1, u'\0');
    const int written = MultiByteToWideChar(codePage, 0, value.data(), static_cast<int>(value.size()),
                                            reinterpret_cast<LPWSTR>(wide.data()), static_cast<int>(wide.size()));
    // The source length is passed explicitly, so no terminator is counted. A failed conversion
    // returns 0 and gives an empty text.
    wide.resize(static_cast<std::size_t>(std::max(0, written)));
    return wide;
}

CString CAlarmRecord::PutImportText(int language, const CString& exported) {
    const CString previous = text.GetLanguage(language);
    std::string value = exported.str();
    // Undoes the export steps in reverse order: line breaks first, then the character translation,
    // with the escapes last.
    if (UsesPanelFont(nullptr)) value = model::TranslateFromKeyboard(CrLfToLineBreaks(value));
    text.PutLanguage(language, CString(UnescapeImport(value).c_str()));
    // Hands back the text that was replaced, so the caller can still use it.
    return previous;
}

CString CAlarmRecord::PutImportTextWide(int language, const std::u16string& exported) {
    const CString previous = text.GetLanguage(language);
    std::string value;
    if (UsesPanelFont(nullptr)) {
        value = model::CurrentPanelTextHost().UnicodeToPanelString(exported);
        value = model::TranslateFromKeyboard(CrLfToLineBreaks(value));
    } else {
        model::AlarmSetView* alarms = Resolve(nullptr);
        const UINT codePage = alarms ? alarms->GetCodePage(language) : CP_ACP;
        // Two bytes per UTF-16 unit cover single-byte and double-byte code pages; the resize below
        // cuts the buffer to what was written.
        value.assign(2 * (exported.size() + 1), '\0');
        const int written =
            WideCharToMultiByte(codePage, 0, reinterpret_cast<LPCWSTR>(exported.data()), static_cast<int>(exported.size()),
                                value.data(), static_cast<int>(value.size()), nullptr, nullptr);
        value.resize(static_cast<std::size_t>(std::max(0, written)));
    }
    text.PutLanguage(language, CString(UnescapeImport(value).c_str()));
    return previous;
}

// ---- drawing -------------------------------------------------------------

void CAlarmRecord::DrawAlarmText(model::AlarmCanvas& canvas, const model::Rect& rect, int language, bool render,
                                 model::AlarmSetView* alarms) const {
    alarms = Resolve(alarms);
    LONG textColour = kBlack;
    // The monochrome picture is drawn white on black whatever the class colours are; an alarm
    // without a class is drawn black on screen.
    if (render) {
        textColour = kWhite;
    } else if (const CAlarmGroupData* group = GetClass(alarms)) {
        const BYTE mode = TextColourMode(model::CurrentDisplayRecord());
        const sALARMCLASS& image = group->GetImage();
        textColour = model::CurrentPanelPalette().GetPaletteColor(image.textColour, mode);
    }
    // Only screen drawing is rounded to the 16-bit colours of such a panel.
    if (!render && model::CurrentPanelModel() && model::CurrentPanelModel()->highColourDisplay)
        textColour = model::RoundColorTo16Bit(textColour);
    const model::LogFontBytes font =
        (!alarms || alarms->GetAlarmFontKind() == CHUNK_FONT_PANEL) ? PanelFont() : alarms->GetTextLogFont(language);
    canvas.SelectFont(font);
    // Keeps the text 3 units off the left and right edges and 1 off the top and bottom.
    const model::Rect inner{rect.left + 3, rect.top + 1, rect.right - 3, rect.bottom - 1};
    canvas.DrawText(inner, text.GetLanguage(language).str(), textColour, model::kAlarmAlignLeft);
    canvas.RestoreFont();
}

// Draws one language into a new 1-bit DIB of the size set by SetImageRect. The caller owns the
// returned handle; 0 means that it could not be created or locked.
HGLOBAL CAlarmRecord::RenderTextImage(int language, model::AlarmSetView* alarms) const {
    HGLOBAL dib = CreateDIB(imageWidth, imageHeight, 1);
    if (!dib) return 0;
    model::AlarmCanvasFactory* factory = model::CurrentAlarmCanvasFactory();
    // Without a factory or canvas the result is still a valid picture, but all black.
    std::unique_ptr<model::MonochromeCanvas> canvas =
        factory ? factory->CreateMonochrome(imageWidth, imageHeight) : nullptr;
    auto* header = static_cast<BYTE*>(GlobalLock(dib));
    if (!header) {
        GlobalFree(dib);
        return 0;
    }
    // Black at index 0 and white at index 1; pixels black until drawn on.
    BYTE* table = FindDIBPalette(header);
    // Two palette entries of blue, green, red and a reserved byte that stays 0.
    const BYTE colours[8] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    std::memcpy(table, colours, sizeof colours);
    BYTE* bits = FindDIBBits(header);
    // DIB rows are padded to 4 bytes: a width of 40 gives 71 / 32 = 2 words, so 8 bytes per row
    // and 128 bytes for 16 rows.
    const std::size_t size = static_cast<std::size_t>((imageWidth + 31) / 32 * 4) * imageHeight;
    std::memset(bits, 0, size);
    if (canvas) {
        DrawAlarmText(*canvas, {0, 0, imageWidth, imageHeight}, language, true, alarms);
        const std::vector<BYTE> drawn = canvas->Bits();
        // Copies no more than the smaller of the two buffers holds; the remaining rows keep the
        // black set above.
        std::memcpy(bits, drawn.data(), std::min(size, drawn.size()));
    }
    GlobalUnlock(dib);
    return dib;
}
