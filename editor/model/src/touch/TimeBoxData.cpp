/*
 * Keeps a date and time box: the common touch record plus item flags, a variable name and
 * TIMEBOX_TEXTS heap texts. Image records pass through CopyCommonFromRecord and CopyRecordOut,
 * which also translate the character size code, while Serialize uses a fixed block followed by
 * length-prefixed texts. Adding, removing or replacing the box keeps the internal variable list's
 * references in step with its variable name. With the panel font, the size of the box follows from
 * its text and not from the caller.
 */
#include "model/touch/TimeBoxData.h"

#include <algorithm>
#include <cstring>

#include "afx/CArchive.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/TouchHost.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/TrendObjectSupport.h"
#include "win32/heaptext.h"
#include "win32/memory.h"

IMPLEMENT_SERIAL(CTimeBoxData, CTouchCellData, 1)

namespace {

// The block has 134 bytes of fields and 400 reserved ones: 130 + 2 + 2 + 400 = 534. The
// static_assert in Serialize ties the two constants together.
constexpr std::size_t kArchiveBlockSize = 534;
constexpr std::size_t kArchiveReserved = 400;

VADDR NewHeapText(const std::string& text) {
    // One byte more than the text, taken from zeroed memory, gives the terminator: a text of 5
    // characters gets a block of 6 bytes with the last left at 0.
    const VADDR copy = win32::heapCalloc(text.size() + 1);
    if (auto bytes = win32::resolve(copy, text.size() + 1); !bytes.empty())
        std::memcpy(bytes.data(), text.data(), text.size());
    return copy;
}

// Writes the length without a terminator; an empty text is just the length 0, which ReadText turns
// back into a null handle.
void WriteText(CArchive& ar, VADDR text) {
    const std::string value = win32::textAt(text);
    ar << static_cast<LONG>(value.size());
    if (!value.empty()) ar.Write(value.data(), static_cast<UINT>(value.size()));
}

// A text of the archive: an int32 length, then the bytes; a length the
// archive cannot hold is an archive error.
VADDR ReadText(CArchive& ar) {
    LONG length = 0;
    ar >> length;
    // The check comes before the allocation, since a negative length cast to size_t would ask for
    // a huge string. Lengths up to 1048576 pass.
    if (length < 0 || length > 0x100000) AfxThrowArchiveException(CArchiveException::badIndex);
    if (length == 0) return 0;
    std::string value(static_cast<std::size_t>(length), '\0');
    if (ar.Read(value.data(), static_cast<UINT>(length)) != static_cast<UINT>(length))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    // The heap block is made only after the full read, so a short archive throws with nothing but
    // a local string to clean up.
    return NewHeapText(value);
}

// The list can be null, and the document methods below test for that before they use it.
CInternalVarList* DocumentVariables() { return model::CurrentTouchHost().GetInternalVarList(); }

}  // namespace

CTimeBoxData::CTimeBoxData() {
    record_.touch.head.type = model::kTouchTimeBox;
    InitTimeBoxRecord();
}

CTimeBoxData::~CTimeBoxData() { FreeOwnBlocks(); }

// FreeText returns 0, so the handles are null afterwards and the record can take new texts.
void CTimeBoxData::FreeOwnBlocks() {
    record_.touch.text = FreeText(record_.touch.text);
    record_.variableName = FreeText(record_.variableName);
    for (int i = 0; i < TIMEBOX_TEXTS; ++i) record_.texts[i] = FreeText(record_.texts[i]);
}

// Inverse of ImageSizeCodeFromHeader: image code 2 becomes header code 4, and header code 4
// becomes image code 2 again. Codes outside 1 to 4 become 0 both ways.
BYTE CTimeBoxData::HeaderSizeCodeFromImage(BYTE imageCode) {
    switch (imageCode) {
    case 1: return 1;
    case 2: return 4;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
    }
}

BYTE CTimeBoxData::ImageSizeCodeFromHeader(BYTE headerCode) {
    switch (headerCode) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 4;
    case 4: return 2;
    default: return 0;
    }
}

bool CTimeBoxData::IsSupportedByPanel(model::PavimoDocServices*, const model::PanelDescription& panel) const {
    return panel.HasTextObjects();
}

void CTimeBoxData::InitTimeBoxRecord() {
    InitTouchRecord(record_.touch);
    record_.touch.head.type = model::kTouchTimeBox;
    record_.touch.verticalAlign = TOUCHREC_FIXED_FONT;
    record_.touch.style = 1;
    record_.touch.background = record_.touch.colourB;
    // Replaces the low byte of the item flags and keeps the high one: 0x1280 becomes 0x123F.
    record_.items = static_cast<WORD>((record_.items & ~0xFF) | 0x3F);
    record_.values[0] = record_.values[1] = record_.values[2] = 0;
    record_.values[3] = 1;
    record_.variableName = FreeText(record_.variableName);
    for (int i = 0; i < TIMEBOX_TEXTS; ++i) record_.texts[i] = FreeText(record_.texts[i]);
    record_.values[4] = record_.values[5] = 0;
    record_.word444 = record_.word446 = 0;
    // Needed because the base constructor selects the TrueType kind; FitSizeToText and SetRect
    // derive the size only for the panel font.
    SetFontKind(CHUNK_FONT_PANEL);
}

void CTimeBoxData::SetDefaults() { InitTimeBoxRecord(); }

void CTimeBoxData::CopyCommonFromRecord(const sTOUCHREC& source) {
    const auto& box = reinterpret_cast<const sTIMEBOXREC&>(source);
    FreeOwnBlocks();
    const sOBHDR head = record_.touch.head;
    std::memcpy(&record_, &box, sizeof record_);
    record_.touch.head = head;
    // The raw copy brought in the source's handles. They are cleared before the base copy, which
    // frees the text it finds here and would otherwise free the source's block.
    record_.touch.text = record_.variableName = 0;
    std::memset(record_.texts, 0, sizeof record_.texts);
    // The size code is taken from the image's style. When the source header has a width and a
    // height, the base copy below replaces the whole header, so the derived code lasts only for a
    // record with an unsized header.
    record_.touch.head.gridCode = HeaderSizeCodeFromImage(box.touch.style);
    CTouchCellData::CopyCommonFromRecord(source);
    record_.variableName = DupText(box.variableName);
    for (int i = 0; i < TIMEBOX_TEXTS; ++i) record_.texts[i] = DupText(box.texts[i]);
    // Set after the base copy, which may have chosen the language font kind from the record flags.
    SetFontKind((record_.touch.head.flags & OBHDR_FLAG_TRUETYPE) ? CHUNK_FONT_TRUETYPE : CHUNK_FONT_PANEL);
}

void CTimeBoxData::CopyFrom(const CTouchCellData& other) {
    CTouchCellData::CopyFrom(other);
    if (const auto* box = dynamic_cast<const CTimeBoxData*>(&other)) {
        CopyCommonFromRecord(box->record_.touch);
        // In the object the header's grid code is the one that counts; the style is rewritten from
        // it only on the way out, so the code is taken over directly.
        record_.touch.head.gridCode = box->record_.touch.head.gridCode;
        CTTFData font;
        box->GetTrueTypeFont(font);
        SetTrueTypeFont(font);
        // The font kind comes last, because CopyCommonFromRecord picks only between TrueType and
        // panel font and the other box may use a third kind.
        SetFontKind(box->GetFontKind());
    }
}

void CTimeBoxData::CopyRecordOut(sTOUCHREC& target) const {
    sTIMEBOXREC& out = reinterpret_cast<sTIMEBOXREC&>(target);
    std::memcpy(&out, &record_, sizeof out);
    if (!model::CurrentPanelDescription().IsPixelAddressed()) out.touch.textBackground = TOUCHREC_TEXT_OPAQUE;
    // The outgoing style carries the image's size code and the background word carries the text
    // colour; LoadObjectRecord relies on that word.
    out.touch.style = ImageSizeCodeFromHeader(record_.touch.head.gridCode);
    out.touch.background = record_.touch.head.colour2;
    // From here on the handles copied by memcpy are replaced with duplicates, so the target owns
    // its texts and must be freed on its own.
    out.touch.text = DupText(record_.touch.text);
    out.variableName = DupText(record_.variableName);
    for (int i = 0; i < TIMEBOX_TEXTS; ++i) out.texts[i] = DupText(record_.texts[i]);
}

void CTimeBoxData::Serialize(CArchive& ar) {
    CObDataChunk::Serialize(ar);
    // The flag is read after the base call because loading fills the header there. It decides
    // whether font data stands in front of the block, so both directions must see the same value.
    const bool trueType = (record_.touch.head.flags & OBHDR_FLAG_TRUETYPE) != 0;
    if (trueType) {
        CTTFData font;
        GetTrueTypeFont(font);
        font.Serialize(ar);
        if (ar.IsLoading()) {
            SetTrueTypeFont(font);
            SetFontKind(CHUNK_FONT_TRUETYPE);
        }
    }
    // Zeroed, so that the bytes no field claims are written as zeros.
    BYTE block[kArchiveBlockSize] = {};
    if (ar.IsStoring()) {
        std::memcpy(block, &record_.word289, 10);
        block[10] = static_cast<BYTE>(record_.placement);
        std::memcpy(block + 11, &record_.items, 2);
        std::memcpy(block + 13, &record_.reference, sizeof record_.reference);
        // The six values are stored as single bytes at 124 to 129: 0 to 255 survive a round trip,
        // while 300 would come back as 44.
        for (int i = 0; i < 6; ++i) block[124 + i] = static_cast<BYTE>(record_.values[i]);
        std::memcpy(block + 130, &record_.word444, 2);
        std::memcpy(block + 132, &record_.word446, 2);
        ar.Write(block, sizeof block);
        ar << LONG{0} << LONG{0};
        WriteText(ar, record_.variableName);
        for (int i = 0; i < TIMEBOX_TEXTS; ++i) WriteText(ar, record_.texts[i]);
        return;
    }
    // A short block throws before the fields below are changed.
    if (ar.Read(block, sizeof block) != sizeof block) AfxThrowArchiveException(CArchiveException::endOfFile);
    static_assert(130 + 2 + 2 + kArchiveReserved == kArchiveBlockSize);
    std::memcpy(&record_.word289, block, 10);
    record_.placement = block[10];
    std::memcpy(&record_.items, block + 11, 2);
    std::memcpy(&record_.reference, block + 13, sizeof record_.reference);
    // The reference's own blocks are not part of the archive.
    record_.reference.messageList = 0;
    // The raw copy carries handle values from the session that saved the box; they do not point to
    // blocks of this one, so they are cleared together with their counts.
    record_.reference.extraRecords = 0;
    record_.reference.variableName = 0;
    record_.reference.extraCount = 0;
    record_.reference.messageCount = 0;
    for (int i = 0; i < 6; ++i) record_.values[i] = block[124 + i];
    std::memcpy(&record_.word444, block + 130, 2);
    std::memcpy(&record_.word446, block + 132, 2);
    LONG reserved[2];
    ar >> reserved[0] >> reserved[1];
    // The handle is freed and nulled before the read. If ReadText throws, the destructor then
    // finds null and not a block that is already gone.
    record_.variableName = FreeText(record_.variableName);
    record_.variableName = ReadText(ar);
    for (int i = 0; i < TIMEBOX_TEXTS; ++i) {
        record_.texts[i] = FreeText(record_.texts[i]);
        record_.texts[i] = ReadText(ar);
    }
}

void CTimeBoxData::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    // Also covers the direct write into the image below, as StoreWholeRecord returns without
    // telling whether it stored.
    if (image.size() < sizeof(sTIMEBOXREC)) return;
    StoreWholeRecord(image, project, pageNumber, model::kTouchTimeBox);
    // Must follow the store, which writes the header. With text colour 15 and key colour 3, the
    // image gets 3 in the header byte and 15 in the background word; loading sees 3 equal to the
    // key and takes 15 back.
    if (record_.touch.head.drawMode == 1)
        image[offsetof(sOBHDR, colour2)] = record_.touch.head.colour5Index;
}

void CTimeBoxData::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    CTouchCellData::LoadObjectRecord(image, project, pageNumber);
    // The store leaves the key colour in a transparent box's text colour
    // byte; the text colour itself went into the word at 266 beside it.
    sOBHDR& head = record_.touch.head;
    if (head.drawMode == 1 && head.colour5Index != 0 && head.colour2 == head.colour5Index)
        head.colour2 = static_cast<BYTE>(record_.touch.background);
}

BOOL CTimeBoxData::AddToDocument(model::PavimoDocServices* document) {
    // The variable gains a reference only when the base class has accepted the box.
    if (CTouchCellData::AddToDocument(document))
        if (CInternalVarList* variables = DocumentVariables()) variables->AddReference(GetVariableName());
    return TRUE;
}

BOOL CTimeBoxData::RemoveFromDocument(model::PavimoDocServices* document) {
    if (document)
        if (CInternalVarList* variables = DocumentVariables()) variables->ReleaseReference(GetVariableName());
    return TRUE;
}

BOOL CTimeBoxData::ReplaceInDocument(model::PavimoDocServices*, const CTimeBoxData& replaced) {
    if (CInternalVarList* variables = DocumentVariables())
        variables->ReplaceReference(replaced.GetVariableName(), GetVariableName());
    return TRUE;
}

std::string CTimeBoxData::GetVariableName() const { return win32::textAt(record_.variableName); }

void CTimeBoxData::SetVariableName(const std::string& name) {
    record_.variableName = FreeText(record_.variableName);
    // An empty name leaves the null handle, not a block with an empty text.
    if (!name.empty()) record_.variableName = NewHeapText(name);
}

model::Size CTimeBoxData::GetTextSize() const { return model::GetTimeBoxTextSize(record_.items, record_.placement); }

// The text size times the character factor gives the size in cells: 8 by 1 with a factor of 2 by 2
// becomes 16 by 2. Neither side falls below 1, and boxes with another font kind keep their size.
void CTimeBoxData::FitSizeToText() {
    if (GetFontKind() != CHUNK_FONT_PANEL) return;
    const model::Size text = GetTextSize();
    const model::Size factor = GetCharCellSize(record_.touch.head.gridCode);
    SetSizeInCells({std::max<LONG>(1, text.cx * factor.cx), std::max<LONG>(1, text.cy * factor.cy)});
}

void CTimeBoxData::SetRect(const model::Rect& r) {
    model::Rect sized = r;
    // With the panel font only the left and top of the given rectangle count. A text of 8 by 1
    // cells of 8 by 16 pixels, at factor 2 by 2, is 128 by 32 pixels, so a left of 10 gives a
    // right of 138.
    if (GetFontKind() == CHUNK_FONT_PANEL) {
        const model::Size text = GetTextSize();
        const model::Point pixels = model::CellPointToPixels({text.cx, text.cy});
        const model::Size factor = GetCharCellSize(record_.touch.head.gridCode);
        sized.right = r.left + std::max<LONG>(1, pixels.x * factor.cx);
        sized.bottom = r.top + std::max<LONG>(1, pixels.y * factor.cy);
    }
    CTouchCellData::SetRect(sized);
}
