/*
 * Provides what the touch object kinds share: default values, copying, image and archive storage,
 * state bitmaps and multi-language text. The same facts stand twice in a record, in the object
 * header and in the touch part. UpdateRecord carries them from header to touch part, and
 * CopyCommonFromRecord goes the other way for records without a sized header. The record owns its
 * text block, so copies duplicate it, and the font flags are mirrored in members that
 * PrepareForStore writes back.
 */
#include "model/touch/TouchCellData.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "CLightMLStringBasic.h"
#include "afx/CArchive.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PanelTextHost.h"
#include "model/chunks/ChunkUtils.h"
#include "modelservices/PavimoDocServices.h"
#include "model/touch/TrendObjectSupport.h"
#include "win32/heaptext.h"
#include "win32/memory.h"

IMPLEMENT_DYNAMIC(CTouchCellData, CObDataChunk)

namespace {

// In a LOGFONT the weight follows four 4-byte fields, which puts it at byte 16.
constexpr int kLogFontWeightOffset = 16;
constexpr BYTE kStyleCustomBitmap = 5;
constexpr BYTE kStyleWin95Bitmap = 7;

bool HasStateBitmaps(BYTE style) { return style == kStyleCustomBitmap || style == kStyleWin95Bitmap; }

VADDR NewHeapText(const std::string& text) {
    const VADDR copy = win32::heapCalloc(text.size() + 1);
    if (auto bytes = win32::resolve(copy, text.size() + 1); !bytes.empty())
        std::memcpy(bytes.data(), text.data(), text.size());
    return copy;
}

}  // namespace

CTouchCellData::CTouchCellData() {
    // Each state gets its bitmap object here, so GetStateBitmap returns null only for a state out
    // of range.
    for (auto& state : states_) state = std::make_unique<CBitmapData>();
    SetFontKind(CHUNK_FONT_TRUETYPE);
}

CTouchCellData::~CTouchCellData() = default;

bool CTouchCellData::IsSupportedByPanel(model::PavimoDocServices*, const model::PanelDescription& panel) const {
    return panel.HasTouchScreen();
}

// The block has the size of the actual kind and starts as zeros, so its handles begin as null.
VADDR CTouchCellData::NewRecord() const { return win32::heapCalloc(GetRecordSize()); }

int CTouchCellData::ProjectLanguageCount() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    const sPROJECT* project = document ? document->GetProject() : nullptr;
    // Never below 1: with no document, no project or a stored count of 0, texts are treated as
    // having one language.
    return project && project->languageCount > 1 ? project->languageCount : 1;
}

// Returns 0 so that the caller can free and null a handle in one assignment; a call that drops the
// result leaves a stale handle behind.
VADDR CTouchCellData::FreeText(VADDR text) {
    win32::heapFree(text);
    return 0;
}

// Null stays null, while a block with an empty text is copied as a block of its own.
VADDR CTouchCellData::DupText(VADDR text) { return text ? NewHeapText(win32::textAt(text)) : 0; }

std::string CTouchCellData::HeapText(VADDR text) { return win32::textAt(text); }
VADDR CTouchCellData::HeapCopy(const std::string& text) { return NewHeapText(text); }

void CTouchCellData::SetAttributeBit(BYTE bit, bool on) {
    BYTE& flags = GetTouchRecord().head.colourFlags;
    // With flags 0x05 and bit 0x04, switching off gives 0x01 and switching on leaves 0x05.
    flags = static_cast<BYTE>(on ? flags | bit : flags & ~bit);
}

void CTouchCellData::SetUseFontTable(bool on) {
    useFontTable_ = on;
    // Also changes the font kind, and switching off means TrueType; a caller that wants another
    // kind has to set it afterwards, as CopyFrom does.
    SetFontKind(on ? CHUNK_FONT_LANGUAGE : CHUNK_FONT_TRUETYPE);
}

void CTouchCellData::UseLanguageFonts() {
    SetUseFontTable(true);
    useCodePages_ = true;
    // The record flags are set along with the members, so the record already agrees before
    // PrepareForStore derives them again.
    GetTouchRecord().head.flags |= TOUCHREC_FLAG_FONT_TABLE | TOUCHREC_FLAG_CODE_PAGES;
}

void CTouchCellData::InitTouchColours(sTOUCHREC& record, const model::PanelDescription& panel) {
    struct Colours {
        WORD foreground, background, colourB, colourA, buttons;
        BYTE head37, head38;
    };
    // Starts with the monochrome values; a colour panel replaces the whole set with one for 256
    // colours, for 3 colour bits or for the rest.
    Colours c{0, 1, 1, 0, 1, 1, 0};  // monochrome
    if (panel.HasColour()) {
        if (panel.Has256ColourObjects() && panel.ColourBits() >= 8)
            c = {0, 182, 255, 255, 182, 255, 0};
        else if (panel.ColourBits() == 3)
            c = {0, 5, 7, 7, 5, 7, 0};
        else
            c = {0, 8, 15, 15, 8, 15, 0};
    }
    record.foreground = c.foreground;
    record.background = c.background;
    record.colourB = c.colourB;
    record.colourA = c.colourA;
    record.head.colour1 = static_cast<BYTE>(c.colourA);
    record.buttonColour1 = record.buttonColour2 = c.buttons;
    record.head.buttonColour1 = record.head.buttonColour2 = static_cast<BYTE>(c.buttons);
    record.head.colour2 = c.head37;
    record.head.colour3 = c.head38;
    // Round and square lights start dark: colour A is the panel's black.
    if (record.head.type == model::kTouchIndicatorLight && (record.style == 1 || record.style == 4)) {
        const LONG black = panel.HasColour() ? model::kPaletteRelativeBlack
                                             : model::CurrentPanelPalette().GetPaletteColor(0, model::kPaletteMonochrome);
        // A palette without a black entry gives kNoColour, which is stored as 0.
        record.colourA = static_cast<WORD>(black == model::kNoColour ? 0 : black);
    }
}

void CTouchCellData::InitTouchRecord(sTOUCHREC& record) {
    // InitObjectRecord resets the header, so the kind is carried across it; the colour setup below
    // depends on it.
    const BYTE kind = record.head.type;
    InitObjectRecord(record.head);
    record.head.type = kind;
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    std::memset(record.logFont, 0, sizeof record.logFont);
    // The objects font when the user chose one, else the plain default.
    if (const auto objectsFont = model::CurrentPanelTextHost().ObjectsFont()) {
        static_assert(sizeof record.logFont == std::tuple_size_v<model::LogFontBytes>);
        std::memcpy(record.logFont, objectsFont->data(), sizeof record.logFont);
    } else {
        // Height 16 and weight 400, the normal weight of a LOGFONT; the remaining bytes stay at
        // the zeros set above.
        const LONG height = 16, weight = 400;
        std::memcpy(record.logFont, &height, sizeof height);
        std::memcpy(record.logFont + kLogFontWeightOffset, &weight, sizeof weight);
    }
    record.style = 1;
    record.head.subKind = 1;
    InitTouchColours(record, panel);
    // The old text is freed, so the handle must be valid or null on entry. A record of raw memory
    // has to be zeroed first.
    record.text = FreeText(record.text);
    record.verticalAlign = 2;
    record.word272 = 6;
    record.revision = TOUCHREC_REVISION_NEW;
    record.column = record.row = 1;
    record.width = 4;
    record.height = 2;
    record.head.alignment = 2;
    // Draw mode 1 is given only to panels that are both pixel addressed and in colour;
    // PrepareForStore applies the same rule before saving.
    record.head.drawMode = panel.IsPixelAddressed() && panel.HasColour() ? 1 : 2;
    record.head.colour5Index = 0;
    record.head.drawingLevel = 7;
    record.head.flags &= static_cast<BYTE>(~(TOUCHREC_FLAG_FONT_TABLE | TOUCHREC_FLAG_CODE_PAGES));
    useFontTable_ = useCodePages_ = false;
}

void CTouchCellData::CopyTouchRecordCommon(const sTOUCHREC& source) {
    sTOUCHREC& own = GetTouchRecord();
    // A header without width or height is not taken over, and the own one stays for
    // CopyCommonFromRecord to fill.
    if (source.head.width != 0 && source.head.height != 0) own.head = source.head;
    // The header copy may bring another kind's code, and this object must keep its own.
    own.head.type = KindCode();
    own.byte172 = source.byte172;
    own.style = source.style;
    own.revision = source.revision;
    own.column = source.column;
    own.row = source.row;
    own.width = source.width;
    own.height = source.height;
    own.colourB = source.colourB;
    own.buttonColour2 = source.buttonColour2;
    own.buttonColour1 = source.buttonColour1;
    own.colourA = source.colourA;
    std::memcpy(own.logFont, source.logFont, sizeof own.logFont);
    own.foreground = source.foreground;
    own.background = source.background;
    own.verticalAlign = source.verticalAlign;
    own.horizontalAlign = source.horizontalAlign;
    own.word272 = source.word272;
    own.textBackground = source.textBackground;
    own.attributes = source.attributes;
    own.head.flags = source.head.flags;
    // The copy is made before the old text is freed, so the method also works when the source is
    // this object's own record.
    const VADDR text = DupText(source.text);
    own.text = FreeText(own.text);
    own.text = text;
}

void CTouchCellData::CopyCommonFromRecord(const sTOUCHREC& source) {
    CopyTouchRecordCommon(source);
    sTOUCHREC& own = GetTouchRecord();
    // In a project with one language, a text with several entries is cut down to its first one.
    if (own.text && ProjectLanguageCount() == 1) {
        CLightMLStringBasic text(CString(win32::textAt(own.text).c_str()), 1);
        if (text.NumLanguages() >= 2) {
            const std::string first(static_cast<const char*>(text.GetLanguage(0)));
            own.text = FreeText(own.text);
            own.text = NewHeapText(first);
        }
    }
    if (source.head.width == 0 || source.head.height == 0) {
        // An older record: the header follows from the touch part.
        const LONG x = own.column && own.row ? model::Rect::ClampedSum(own.column, -1) : own.column;
        const LONG y = own.column && own.row ? model::Rect::ClampedSum(own.row, -1) : own.row;
        SetPositionInCells({x, y});
        // Calls the CObDataChunk version by name, so a size override of the kind does not take
        // part.
        CObDataChunk::SetSizeInCells({own.width, own.height});
        own.head.subKind = own.style;
        own.head.colourFlags = own.attributes;
        own.head.colour2 = static_cast<BYTE>(own.colourB);
        own.head.colour1 = static_cast<BYTE>(own.colourA);
        own.head.buttonColour1 = static_cast<BYTE>(own.buttonColour1);
        own.head.buttonColour2 = static_cast<BYTE>(own.buttonColour2);
        own.head.colour3 = static_cast<BYTE>(own.foreground);
        own.head.colour4 = static_cast<BYTE>(own.background);
        own.head.alignment = static_cast<BYTE>(own.horizontalAlign);
    }
    own.revision = TOUCHREC_REVISION_LOADED;
    // Both version marks must be below 4. Then colour 1 is chosen from the style: on a colour
    // panel, styles 2, 5, 6 and 7 get 0 and the others 15; a monochrome panel gets 0.
    if (source.revision < 4 && source.head.format < 4) {
        const bool darkStyle = own.style == 2 || own.style == 5 || own.style == 6 || own.style == 7;
        own.head.colour1 = model::CurrentPanelDescription().HasColour() ? (darkStyle ? 0 : 15) : 0;
    }
    useFontTable_ = (own.head.flags & TOUCHREC_FLAG_FONT_TABLE) != 0;
    useCodePages_ = (own.head.flags & TOUCHREC_FLAG_CODE_PAGES) != 0;
    // Only the language kind is set here; without the flag the current font kind stays.
    if (useFontTable_) SetFontKind(CHUNK_FONT_LANGUAGE);
}

void CTouchCellData::CopyRecordOut(sTOUCHREC& target) const {
    // Copies the common part only, so a kind with a longer record needs its own override. The text
    // handle is then replaced by a duplicate that the target owns.
    target = GetTouchRecord();
    target.text = DupText(GetTouchRecord().text);
}

void CTouchCellData::CopyNumbers(const CDataChunk& other) {
    CObDataChunk::CopyNumbers(other);
    // The test against this keeps an object from being copied onto itself.
    if (const auto* touch = dynamic_cast<const CTouchCellData*>(&other); touch && touch != this) CopyFrom(*touch);
}

void CTouchCellData::CopyFrom(const CTouchCellData& other) {
    CObDataChunk::CopyNumbers(other);
    CopyTouchRecordCommon(other.GetTouchRecord());
    for (int state = 0; state < TOUCHREC_STATES; ++state) {
        const CBitmapData& theirs = *other.states_[static_cast<std::size_t>(state)];
        CBitmapData& mine = *states_[static_cast<std::size_t>(state)];
        // The picture is duplicated, so the two objects can be destroyed independently.
        mine.SetDibHandle(theirs.GetDibHandle() ? model::CopyDibHandle(theirs.GetDibHandle()) : 0);
        mine.SetBitmapName(theirs.GetBitmapName());
    }
    flagWord_ = 0;
    stateTransparency_ = other.stateTransparency_;
    SetUseFontTable(other.useFontTable_);
    useCodePages_ = other.useCodePages_;
    // Must be last, because SetUseFontTable has already set a font kind and knows only language
    // and TrueType.
    SetFontKind(other.GetFontKind());
}

// Header to touch part, to be run before the record is written. Cell (2, 1) becomes column 3, row
// 2.
void CTouchCellData::UpdateRecord() {
    sTOUCHREC& own = GetTouchRecord();
    const model::Point cells = GetPositionInCells();
    const model::Size size = GetSizeInCells();
    own.head.type = KindCode();
    own.column = cells.x + 1;
    own.row = cells.y + 1;
    own.width = size.cx;
    own.height = size.cy;
    own.style = own.head.subKind;
    // Keeps the low byte only: 0x0102 becomes 0x0002.
    own.textBackground &= 0x00FF;
    own.attributes = own.head.colourFlags;
    own.colourB = own.head.colour2;
    own.colourA = own.head.colour1;
    own.buttonColour1 = own.head.buttonColour1;
    own.buttonColour2 = own.head.buttonColour2;
    own.background = own.head.colour4;
    own.foreground = own.head.colour3;
    own.horizontalAlign = own.head.alignment;
}

bool CTouchCellData::UsesColourIndex(int index) const {
    const sOBHDR& head = GetTouchRecord().head;
    // These four indexes count as used whatever the record holds.
    if (index == 0 || index == 7 || index == 8 || index == 15) return true;
    for (BYTE used : {head.colour3, head.colour4, head.colour1, head.buttonColour1, head.buttonColour2})
        if (used == index) return true;
    return false;
}

void CTouchCellData::PrepareForStore() {
    CObDataChunk::PrepareForStore();
    sTOUCHREC& own = GetTouchRecord();
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    if (!(panel.IsPixelAddressed() && panel.HasColour())) own.head.drawMode = 2;
    // The members decide, so flags changed in the record alone are overwritten here.
    SetRecordFlag(TOUCHREC_FLAG_FONT_TABLE, useFontTable_);
    SetRecordFlag(TOUCHREC_FLAG_CODE_PAGES, useCodePages_);
    if (!HasStateBitmaps(own.style)) {
        if (own.head.drawMode == 1) {
            const int free = FindFreeColourIndex(1);
            // A negative result means that no index is free; the key colour then falls back to
            // colour2.
            own.head.colour5Index = static_cast<BYTE>(free >= 0 ? free : own.head.colour2);
        } else {
            own.head.colour5Index = 0;
        }
        own.head.colour5Value = 0;
        // The 256-colour bit follows the palette kind in both directions: it is cleared as well as
        // set.
        const bool is256 = own.head.paletteKind == 2;
        own.head.colourFlags = static_cast<BYTE>(is256 ? own.head.colourFlags | OBHDR_COLOUR_256
                                                       : own.head.colourFlags & ~OBHDR_COLOUR_256);
    } else if (own.head.drawMode == 2) {
        own.head.colour5Index = 0;
    }
}

void CTouchCellData::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    // An image of another kind is ignored and the object stays unchanged.
    if (!TakesRecordKind(image)) return;
    CObDataChunk::LoadObjectRecord(image, project, pageNumber);
    // An image shorter than the common touch record contributes only what the base class has read.
    if (image.size() < sizeof(sTOUCHREC)) return;
    // The kind reads its whole record: a short image record reads as zeros.
    std::vector<BYTE> source(std::max<std::size_t>(GetRecordSize(), sizeof(sTOUCHREC)), 0);
    std::memcpy(source.data(), image.data(), std::min(image.size(), source.size()));
    CopyCommonFromRecord(*reinterpret_cast<const sTOUCHREC*>(source.data()));
}

void CTouchCellData::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    CObDataChunk::StoreObjectRecord(image, project, pageNumber);
}

void CTouchCellData::StoreWholeRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber, int kind) {
    if (image.size() < model::GetTouchRecordSize(kind)) return;
    // The image may already own blocks; they are released before the new record overwrites their
    // handles.
    model::ReleaseTouchRecordBlocks(image, kind);
    CopyRecordOut(*reinterpret_cast<sTOUCHREC*>(image.data()));
    // The class name is needed: a kind's StoreObjectRecord calls this method, so a virtual call
    // here would recurse without end.
    CTouchCellData::StoreObjectRecord(image, project, pageNumber);
}

void CTouchCellData::Serialize(CArchive& ar) {
    // Brings the touch part up to date before the base class and the block below are written.
    if (ar.IsStoring()) UpdateRecord();
    CObDataChunk::Serialize(ar);
    sTOUCHREC& own = GetTouchRecord();
    if (ar.IsStoring()) {
        model::WriteTouchArchiveBlock(ar, own);
        return;
    }
    // The block is read aside so that one of another kind leaves the record as it was.
    sTOUCHREC block = own;
    model::ReadTouchArchiveBlock(ar, block);
    // Thrown before the assignment below, which is the only step that changes the own touch record
    // after the base load.
    if (block.head.type != KindCode()) AfxThrowArchiveException(CArchiveException::badClass);
    own = block;
    SetUseFontTable((own.head.flags & TOUCHREC_FLAG_FONT_TABLE) != 0);
    useCodePages_ = (own.head.flags & TOUCHREC_FLAG_CODE_PAGES) != 0;
}

CBitmapData* CTouchCellData::GetStateBitmap(int state) const {
    if (state < 0 || state >= TOUCHREC_STATES) return nullptr;
    return states_[static_cast<std::size_t>(state)].get();
}

HGLOBAL CTouchCellData::GetStateDib(int state) const {
    const CBitmapData* bitmap = GetStateBitmap(state);
    return bitmap ? bitmap->GetDibHandle() : 0;
}

int CTouchCellData::GetBitmapCount() const {
    // Styles other than 5 and 7 report no bitmaps, even if the state objects hold some.
    if (!HasStateBitmaps(GetTouchRecord().style)) return 0;
    int count = 0;
    // Counts only states that have a picture, and looks no further than the clamped state count.
    for (int state = 0; state < model::ClampStateCount(GetStateCount()); ++state)
        if (GetStateDib(state)) ++count;
    return count;
}

std::string CTouchCellData::LanguageEntry(VADDR text, int language) {
    if (!text) return {};
    CLightMLStringBasic ml(CString(win32::textAt(text).c_str()), ProjectLanguageCount());
    return static_cast<const char*>(ml.GetLanguage(language));
}

// Consumes the handle: the old block is freed and a new one returned, so the caller must store the
// result, as SetText does.
VADDR CTouchCellData::WithLanguageEntry(VADDR text, int language, const std::string& entry) {
    const int languages = ProjectLanguageCount();
    // The old text is read into the object before it is freed; a null text starts with empty
    // entries for the project's languages.
    CLightMLStringBasic ml = text ? CLightMLStringBasic(CString(win32::textAt(text).c_str()), languages)
                                  : CLightMLStringBasic(languages);
    ml.PutLanguage(language, CString(entry.c_str()));
    FreeText(text);
    return NewHeapText(static_cast<const char*>(ml.GetNormalized()));
}

std::string CTouchCellData::GetText(int language) const { return LanguageEntry(GetTouchRecord().text, language); }

void CTouchCellData::SetText(int language, const std::string& text) {
    sTOUCHREC& own = GetTouchRecord();
    own.text = WithLanguageEntry(own.text, language, text);
}

// Replaces the entries of all languages at once, whereas SetText changes one. An empty text leaves
// a null handle.
void CTouchCellData::SetPlainText(const std::string& text) {
    sTOUCHREC& own = GetTouchRecord();
    own.text = FreeText(own.text);
    if (!text.empty()) own.text = HeapCopy(text);
}

int CTouchCellData::GetTextRows() const {
    const sTOUCHREC& own = GetTouchRecord();
    // Gives 1 for a fixed-font object and 0 otherwise; text boxes give 0 although their defaults
    // set the same flag.
    return own.head.type != model::kTouchTextBox && (own.verticalAlign & TOUCHREC_FIXED_FONT) ? 1 : 0;
}

std::string CTouchCellData::RenderText(int language) const {
    // Centres within the width of the touch part, which after a resize is current only once
    // UpdateRecord has run.
    return model::CentreTextInWidth(GetText(language), GetTouchRecord().width);
}
