/*
 * Holds a picture placed on a panel page, the lists that group such pictures, and the conversion
 * to and from a project's bitmap table. An object owns one DIB handle and carries one placement;
 * nearly every change of picture goes through SetDibHandle, which also renews the palette kind
 * from the depth. Loading copies a table entry and one of its uses into an object, while StoreAll
 * does the reverse and writes the table index into the record's link, which LoadObjectRecord later
 * follows back. In a list built with Merge, the vector holds one head per distinct picture, and
 * further objects with identical bits hang from it through nextSamePicture. Table blocks are
 * reached by address and resolved again whenever they are needed.
 */
#include "model/pages/BitmapData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/chunks/ChunkUtils.h"
#include "model/pages/DibLayout.h"
#include "model/project/ModelStrings.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "modelservices/EditorState.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PavimoDocServices.h"
#include "model/pages/PictureServices.h"
#include "model/text/StaticText.h"
#include "model/resource.h"
#include "DibFunctions.h"
#include "win32/memory.h"

// MFC creates the object through its default constructor when reading an archive, and schema 0
// goes with the byte layout that Serialize writes.
IMPLEMENT_SERIAL(CBitmapData, CObDataChunk, 0)

namespace {

// One byte less than the field, so that a stored name keeps a terminating zero.
constexpr std::size_t kLongestName = BITMAP_NAME_SIZE - 1;

// The length search stops at kLongestName, so a field without a terminating zero still gives a
// bounded string.
std::string NameOf(const CHAR (&field)[BITMAP_NAME_SIZE]) { return std::string(field, strnlen(field, kLongestName)); }

// Clears the whole field first, so no rest of a longer old name stays behind a shorter new one. A
// name that is too long is cut at kLongestName.
void PutName(CHAR (&field)[BITMAP_NAME_SIZE], const std::string& name) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, name.data(), std::min(name.size(), kLongestName));
}

// Gives no layout for a null handle, a block that cannot be locked or a header that cannot be
// read; callers treat all three as having no picture. The block is locked only while the header is
// read.
std::optional<model::DibLayout> LayoutOf(HGLOBAL dib) {
    if (!dib) return std::nullopt;
    auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
    if (!bytes) return std::nullopt;
    auto layout = model::ReadDibLayout({bytes, GlobalSize(dib)});
    GlobalUnlock(dib);
    return layout;
}

// The palette kind of a picture of a depth on the current panel.
BYTE PaletteKindForDepth(int bits) {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    if (!panel.HasColour()) return 1;
    // Depths are tested from special to general. A 4-bit picture on a 16-bit panel, for instance,
    // passes the tests for 8, 1 and 3 bits and gets 0 from the test for less than 16 bits.
    if (bits == 8) return panel.ColourBits() >= 8 ? 2 : 0;
    if (bits == 1) return 1;
    // The depth 3 comes from GetBitCount, which reports it for a 4-bit DIB with eight used
    // colours.
    if (bits == 3 || (bits == 4 && panel.ColourBits() == 3)) return 4;
    if (bits < 16 || panel.ColourBits() < 16) return 0;
    return 2;
}

// A page number from a use: its page index for a page, its screen for a
// special screen, 0 otherwise.
int PageNumberOfUse(const sBMPUSE& use) {
    // Page indexes count from 0 and page numbers from 1, so index 4 is page 5.
    if (use.pageCode == BMPUSE_PAGE_CODE_PAGE) return use.pageIndex + 1;
    if (use.pageCode > 0 && use.pageCode < BMPUSE_PAGE_CODE_PAGE) return model::CommandFromSpecialPageCode(use.pageCode);
    return 0;
}

// Views the memory at a table address as an array, cut to the whole elements that the resolved
// bytes can hold. A count of 10 over 100 bytes of 24-byte elements gives a span of 4. Callers must
// therefore use the span's size and not the count stored in the table.
template <typename T>
std::span<T> ArrayAt(VADDR address, std::size_t count) {
    if (count == 0) return {};
    auto bytes = win32::resolve(address);
    const std::size_t fits = std::min(count, bytes.size() / sizeof(T));
    return {reinterpret_cast<T*>(bytes.data()), fits};
}

}  // namespace

// ---- object -----------------------------------------------------------------

CBitmapData::CBitmapData() {
    InitObjectRecord(record_);
    record_.type = OBTYPE_BITMAP;
    record_.drawingLevel = BITMAP_DRAWING_LEVEL;
    record_.paletteKind = GetPaletteKindForModel(model::CurrentPanelDescription());
    record_.colour5Index = 0;
    record_.colour5Value = -1;
    // One object stands for exactly one placement; LoadFromEntry and StoreToEntry set the same
    // count.
    block_.placements = 1;
    placement_.pageCode = BMPUSE_PAGE_CODE_PAGE;
}

// The default constructor has to run first, because CopyNumbers frees whatever handle it finds in
// dib_.
CBitmapData::CBitmapData(const CBitmapData& other) : CBitmapData() { CopyNumbers(other); }

CBitmapData::~CBitmapData() { FreeDib(); }

void CBitmapData::CopyNumbers(const CDataChunk& other) {
    CObDataChunk::CopyNumbers(other);
    auto* bitmap = dynamic_cast<const CBitmapData*>(&other);
    // A chunk of another type supplies only the base values, and this object keeps its picture.
    // The self test matters because FreeDib below would release the handle before it is copied.
    if (!bitmap || bitmap == this) return;
    record_ = bitmap->record_;
    block_ = bitmap->block_;
    placement_ = bitmap->placement_;
    pageNumber_ = bitmap->pageNumber_;
    text_ = bitmap->text_;
    FreeDib();
    // Each object frees its own handle in the destructor, so the other object's handle must not
    // simply be assigned here.
    dib_ = model::CopyDibHandle(bitmap->dib_);
}

// Resetting the handle makes a repeated call harmless and lets the destructor run after any
// earlier release.
void CBitmapData::FreeDib() {
    if (dib_) GlobalFree(dib_);
    dib_ = 0;
}

// Takes ownership of the handle and frees the previous one. Passing the handle already held keeps
// the block and only recomputes the palette kind; passing null drops the picture and leaves the
// palette kind as it was.
void CBitmapData::SetDibHandle(HGLOBAL dib) {
    if (dib != dib_) FreeDib();
    dib_ = dib;
    if (dib_) record_.paletteKind = PaletteKindForDepth(GetBitCount());
}

// Returns 0 without a readable picture. A 4-bit DIB with eight used colours counts as 3 bits, so
// this is the colour depth and not always the bits stored per pixel.
int CBitmapData::GetBitCount() const {
    const auto layout = LayoutOf(dib_);
    if (!layout) return 0;
    if (layout->bitCount == 4 && layout->usedColours == 8) return 3;
    return layout->bitCount;
}

bool CBitmapData::IsRgb565() const {
    const auto layout = LayoutOf(dib_);
    if (!layout || layout->bitCount != 16 || layout->compression != DIB_BITFIELDS) return false;
    // The red, green and blue masks are three 4-byte values directly after the header. They are
    // copied out with memcpy, so their address needs no alignment.
    const auto masks = win32::resolve(dib_ + layout->headerSize, 12);
    if (masks.empty()) return false;
    DWORD red = 0, green = 0, blue = 0;
    std::memcpy(&red, masks.data(), 4);
    std::memcpy(&green, masks.data() + 4, 4);
    std::memcpy(&blue, masks.data() + 8, 4);
    // Five bits of red on top, six of green and five of blue. Other 16-bit mask sets, such as
    // 5-5-5, give false.
    return red == 0xF800 && green == 0x07E0 && blue == 0x001F;
}

model::Size CBitmapData::GetDibSize() const {
    const auto layout = LayoutOf(dib_);
    return layout ? model::Size{layout->width, layout->height} : model::Size{};
}

void CBitmapData::SetAttributeFlag(WORD mask, bool on) {
    placement_.attribute = static_cast<WORD>(on ? placement_.attribute | mask : placement_.attribute & ~mask);
}

std::string CBitmapData::GetBitmapName() const { return NameOf(block_.name); }
void CBitmapData::SetBitmapName(const std::string& name) { PutName(block_.name, name); }

// Settles the name in steps: an empty one becomes the default, a free one stays, one already in
// use gives way. If the database holds the same picture, its name is taken over so that equal
// pictures share one name; otherwise a numbered name is made. Without a database only the default
// step happens.
void CBitmapData::EnsureName(CBitmapDB* database) {
    std::string name = GetBitmapName();
    if (name.empty()) {
        name = model::LoadModelString(IDS_BITMAP_DEFAULT_NAME);
        SetBitmapName(name);
    }
    // Passing this object keeps its own entry in the database from counting as a conflict.
    if (!database || database->IsNameFree(name, this)) return;
    if (const CBitmapData* same = database->FindSameDib(*this))
        name = same->GetBitmapName();
    else
        name = database->MakeUniqueName(name, {}, this);
    SetBitmapName(name);
}

// Numbers from FIRST_SPECIAL_PAGE_NUMBER up are turned into a page code and leave pageIndex alone.
// Lower ones are ordinary pages: 5 gives index 4, and 0 or less gives index 0, while pageNumber_
// keeps the number as passed.
void CBitmapData::SetPageNumber(int number) {
    pageNumber_ = number;
    if (number > FIRST_SPECIAL_PAGE_NUMBER - 1) {
        placement_.pageCode = static_cast<WORD>(model::SpecialPageCodeFromCommand(number));
    } else {
        placement_.pageCode = BMPUSE_PAGE_CODE_PAGE;
        placement_.pageIndex = static_cast<WORD>(std::max(0, number - 1));
    }
}

BOOL CBitmapData::AddToDocument(model::PavimoDocServices* document) {
    // The page is assigned only after the base class has accepted the object, so a refused object
    // keeps its old page number.
    if (!CObDataChunk::AddToDocument(document)) return FALSE;
    SetPageNumber(model::CurrentEditorState().CurrentPageNumber());
    return TRUE;
}

void CBitmapData::PrepareForStore() {
    CObDataChunk::PrepareForStore();
    const model::Point cells = GetPositionInCells();
    // Column and row are unsigned, so a negative cell is raised to 0; a plain cast would turn -1
    // into 4294967295.
    placement_.column = static_cast<DWORD>(std::max<LONG>(0, cells.x));
    placement_.row = static_cast<DWORD>(std::max<LONG>(0, cells.y));
    // The 256-colour flag is derived from the palette kind and is set or cleared here, so it
    // cannot lag behind a picture exchanged since the last store.
    if (record_.paletteKind == 2)
        record_.colourFlags |= OBHDR_COLOUR_256;
    else
        record_.colourFlags &= static_cast<BYTE>(~OBHDR_COLOUR_256);
}

// A picture contributes itself; Rebuild calls this for the objects in a page's lists to gather
// their pictures.
void CBitmapData::CollectBitmaps(CBitmapDataVector& list) { list.push_back(this); }

// Only the leftmost column of the picture counts. A picture over columns 3 to 10 does not meet a
// rectangle that starts at column 5, even though the two overlap on the page.
bool CBitmapData::IntersectsRect(const model::Rect& cells) const {
    const model::Rect own = GetRectInCells();
    return model::Rect{own.left, own.top, own.left + 1, own.bottom}.Intersects(cells);
}


bool CBitmapData::IsSupportedByPanel(model::PavimoDocServices*, const model::PanelDescription& panel) const {
    constexpr WORD kGraphicsDisplayFlag = 0x0080;
    return (panel.DisplayFlags() & kGraphicsDisplayFlag) != 0;
}

void CBitmapData::LoadFromEntry(const sBITMAPENTRY& entry, const sBMPPLACEMENT& placement, const sBMPUSE& use) {
    block_ = entry;
    block_.placements = 1;
    // The entry's handle belongs to the table. The object keeps its picture in dib_, and clearing
    // this field avoids a second reference to a block it does not own.
    block_.dib = 0;
    FreeDib();
    dib_ = model::CopyDibHandle(entry.dib);
    placement_ = use;
    const model::Size cells = model::PlacementSizeInCells(placement);
    block_.width = static_cast<WORD>(cells.cx);
    block_.height = static_cast<WORD>(cells.cy);
    if (dib_) record_.paletteKind = PaletteKindForDepth(GetBitCount());
    pageNumber_ = PageNumberOfUse(use);
    // Only a record still at the origin takes its position and size from the table; one that
    // already has a position keeps both.
    if (record_.x == 0 && record_.y == 0) {
        SetPositionInCells({static_cast<LONG>(use.column), static_cast<LONG>(use.row)});
        SetSizeInCells(cells);
    }
}

// Fills a table entry, its placement and its single use from the object. A false result means the
// DIB could not be copied, and it comes before the placement or the use is touched.
bool CBitmapData::StoreToEntry(sBITMAPENTRY& entry, sBMPPLACEMENT& placement, VADDR uses) const {
    entry = block_;
    // Width and height go out in pixels and replace what came with block_, where LoadFromEntry
    // keeps them in cells.
    const model::Size pixels = GetSize();
    entry.width = static_cast<WORD>(pixels.cx);
    entry.height = static_cast<WORD>(pixels.cy);
    entry.placements = 1;
    entry.zero23 = 0;
    entry.dib = model::CopyDibHandle(dib_);
    if (dib_ && !entry.dib) return false;
    std::memset(&placement, 0, sizeof placement);
    PutName(placement.text, text_);
    placement.width = static_cast<WORD>(pixels.cx);
    placement.height = static_cast<WORD>(pixels.cy);
    const model::Size cells = GetSizeInCells();
    // A picture smaller than a cell still takes up one cell in each direction.
    placement.cellWidth = static_cast<WORD>(std::max<LONG>(1, cells.cx));
    placement.cellHeight = static_cast<WORD>(std::max<LONG>(1, cells.cy));
    placement.useCount = 1;
    placement.uses = uses;
    if (auto* use = win32::resolveAs<sBMPUSE>(uses)) *use = placement_;
    return true;
}

void CBitmapData::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    // A record of a kind this class does not take leaves the object unchanged.
    if (!TakesRecordKind(image)) return;
    CObDataChunk::LoadObjectRecord(image, project, pageNumber);
    if (!project) return;
    const sBITMAPTABLE& table = project->bitmapTable;
    const DWORD index = record_.link;
    const auto entries = ArrayAt<sBITMAPENTRY>(table.bitmaps, table.bitmapCount);
    const auto placements = ArrayAt<sBMPPLACEMENT>(table.placements, table.placementCount);
    // The link is the index that StoreAll assigned and is valid only if both arrays reach it.
    // Otherwise the base values are loaded and the picture part is left as it was.
    if (index >= entries.size() || index >= placements.size()) return;
    block_ = entries[index];
    block_.dib = 0;
    FreeDib();
    dib_ = model::CopyDibHandle(entries[index].dib);
    const auto uses = ArrayAt<sBMPUSE>(placements[index].uses, placements[index].useCount);
    placement_.pageCode = BMPUSE_PAGE_CODE_PAGE;
    placement_.pageIndex = static_cast<WORD>(std::max(0, pageNumber - 1));
    // Page and position come from the record and the caller; only the attribute is taken from the
    // table, from the first use. StoreAll compares that same first use when it matches an entry.
    placement_.attribute = uses.empty() ? 0 : uses[0].attribute;
    const model::Point cells = GetPositionInCells();
    placement_.column = static_cast<DWORD>(cells.x);
    placement_.row = static_cast<DWORD>(cells.y);
    pageNumber_ = pageNumber;
    if (dib_)
        record_.paletteKind = PaletteKindForDepth(GetBitCount());
    else
        SetSize({0, 0});
}

BOOL CBitmapData::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                     bool showMessage) {
    if (!CObDataChunk::AdaptToPanelModel(document, panel, showMessage) || !dib_) return FALSE;
    // Conversion comes before the test below because SetDibHandle renews the palette kind, so the
    // monochrome colours depend on the converted picture.
    const BOOL converted = ConvertColourDepth(document, panel, showMessage);
    if (record_.paletteKind == model::kPaletteMonochrome) {
        const model::PanelPalette& palette = model::CurrentPanelPalette();
        SetColour1(palette.MonochromeBackground());
        SetColour2(palette.MonochromeForeground());
    }
    return converted;
}

// Replaces the picture with one reduced to the given depth. If the reduction yields nothing, dib_
// and the palette kind are left alone.
void CBitmapData::ConvertBits(int bits, bool dither) {
    if (!dib_) return;
    const model::PictureServices& pictures = model::CurrentPictureServices();
    const HGLOBAL converted =
        pictures.ReduceDibColors(dib_, pictures.GetPaletteTable(bits, 1), bits, dither ? 1 : 0, true);
    if (!converted) return;
    // The reduction took the old block over: it is freed or is the result.
    dib_ = 0;
    // With dib_ already cleared, SetDibHandle has no old block to free, so a block that was
    // released or handed back as the result is not freed here.
    SetDibHandle(converted);
}

namespace {

// The panel's own 16-bit form: 5-6-5 bit fields.
void ConvertToRgb565(CBitmapData& bitmap) {
    const HGLOBAL converted = TransformTrueColorTo16Bpp(bitmap.GetDibHandle(), 16, DIB_BITFIELDS);
    // Unlike in ConvertBits, dib_ still holds the source here, and SetDibHandle releases it when
    // the result is a different handle.
    if (converted) bitmap.SetDibHandle(converted);
}

constexpr int kTrueColourPanelBits = 16;
// Up to this depth a picture that is no deeper than the panel is converted to exactly the panel's
// depth.
constexpr int kDeepestPaletteBits = 4;

}  // namespace

// Brings the picture to a depth the panel can show, then settles its name. The depth comparison
// decides whether a picture already fits or has to be reduced, and interactive reduction leaves
// the choice to the picture services. FALSE means there was no picture or no reduced one was
// chosen.
BOOL CBitmapData::ConvertColourDepth(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                     bool interactive) {
    if (!dib_) return FALSE;
    const model::PictureServices& pictures = model::CurrentPictureServices();
    // A panel without colour counts as 1 bit deep.
    const int target = panel.HasColour() ? panel.ColourBits() : 1;
    const int current = GetBitCount();
    const bool dither = HasAttributeFlag(BMPUSE_ATTR_DITHER);
    const bool hasPalette = current <= 8;

    // This test has to come first: equal depths would otherwise fall into the next branch, which
    // may convert the picture again.
    if (target == kTrueColourPanelBits && current == kTrueColourPanelBits && IsRgb565()) {
        // Already the panel's own form.
    } else if (target >= current) {
        if (!pictures.DibUsesPanelPalette(dib_)) {
            if (target == kTrueColourPanelBits && hasPalette)
                ConvertToRgb565(*this);
            else if (target == kTrueColourPanelBits || target > kDeepestPaletteBits)
                ConvertBits(8, dither);
            else
                ConvertBits(target, dither);
        }
    } else if (interactive) {
        const HGLOBAL chosen = pictures.ChooseReducedDib(dib_, target, panel);
        // Returning here leaves the picture and its name exactly as they were.
        if (!chosen) return FALSE;
        SetDibHandle(chosen);
        if (panel.ColourBits() == kTrueColourPanelBits && GetBitCount() > 15) ConvertToRgb565(*this);
    } else if (target == kTrueColourPanelBits) {
        ConvertToRgb565(*this);
    } else {
        ConvertBits(target, dither);
    }

    // The value in current is the depth from before any conversion. A 4-bit picture already using
    // the palette of an 8-bit panel is skipped above and is raised to 8 bits here if the document
    // wants that.
    if (document && document->WantsEightBitBitmaps() && current < target && target == 8) ConvertBits(8, dither);
    // Naming comes last because the search for an equal picture compares DIB bytes, which the
    // conversion may just have changed.
    EnsureName(document ? document->GetBitmapDB() : nullptr);
    return TRUE;
}

void CBitmapData::Resize(model::Size size) {
    // An unchanged size skips scaling, so the pixels are not resampled for nothing.
    if (dib_ && !(GetDibSize() == size)) {
        const model::PictureServices& pictures = model::CurrentPictureServices();
        const HGLOBAL scaled = HasAttributeFlag(BMPUSE_ATTR_DITHER) ? pictures.ResizeDib(dib_, size, false)
                                                                     : pictures.StretchDibToPanel(dib_, size, false);
        // A picture that cannot be scaled stays as it was rather than being lost.
        if (scaled) SetDibHandle(scaled);
    }
    // The record takes the new size even if there is no picture or scaling failed.
    SetSize(size);
}

void CBitmapData::RenderClipboard(model::ClipboardDataSource& source) const {
    const DWORD size = model::DibBlockSize(dib_);
    const auto bytes = win32::resolve(dib_, size);
    // Nothing is offered to the clipboard if there is no DIB or its block is shorter than its
    // computed size.
    if (size == 0 || bytes.size() < size) return;
    source.CacheData(model::kClipboardDib, std::string(reinterpret_cast<const char*>(bytes.data()), size));
}

// Reads one record: name at 0, row at 92, column at 96, width at 100, height at 104, attribute at
// 108, DIB length at 112 and the DIB from 116. Returns the bytes consumed, so a DIB of 500 bytes
// gives 616; 0 means the record is too short.
std::size_t CBitmapData::LoadFromCatalogueRecord(std::span<const BYTE> record) {
    constexpr std::size_t kDibOffset = 116;
    if (record.size() < kDibOffset) return 0;
    auto value = [&](std::size_t offset) {
        DWORD v = 0;
        std::memcpy(&v, record.data() + offset, sizeof v);
        return v;
    };
    const DWORD count = value(112);
    // Subtracting on the right side avoids an overflow that adding the offset to a huge count
    // could cause. A record of 200 bytes allows at most 84 bytes of DIB.
    if (count > record.size() - kDibOffset) return 0;
    SetBitmapName(std::string(reinterpret_cast<const char*>(record.data()),
                              strnlen(reinterpret_cast<const char*>(record.data()), kLongestName)));
    SetPositionInCells({static_cast<LONG>(value(96)), static_cast<LONG>(value(92))});
    SetSizeInCells({static_cast<LONG>(value(100)), static_cast<LONG>(value(104))});
    WORD attribute = 0;
    std::memcpy(&attribute, record.data() + 108, sizeof attribute);
    placement_.attribute = attribute;
    HGLOBAL dib = 0;
    if (count) {
        dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, count);
        if (dib) {
            std::memcpy(GlobalLock(dib), record.data() + kDibOffset, count);
            GlobalUnlock(dib);
        }
    }
    SetDibHandle(dib);
    return kDibOffset + count;
}

// Base data, block, placement and DIB are written and read in this same order; a change on one
// side needs the same change on the other.
void CBitmapData::Serialize(CArchive& ar) {
    CObDataChunk::Serialize(ar);
    if (ar.IsStoring()) {
        ar.Write(&block_, sizeof block_);
        ar.Write(&placement_, sizeof placement_);
        model::SerializeDibArray(&dib_, 1, ar);
        return;
    }
    // A short read throws before the current picture is released.
    if (ar.Read(&block_, sizeof block_) != sizeof block_ || ar.Read(&placement_, sizeof placement_) != sizeof placement_)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    FreeDib();
    HGLOBAL dib = 0;
    model::SerializeDibArray(&dib, 1, ar);
    // Reading into a local handle and setting it here lets the palette kind follow the loaded
    // picture's depth.
    SetDibHandle(dib);
}

// Compares two DIBs byte by byte, after checking that header, palette and image have equal sizes.
// A null or unreadable DIB equals nothing, not even another null, so objects without a picture are
// never grouped together.
bool DibsEqual(HGLOBAL a, HGLOBAL b) {
    if (!a || !b) return false;
    const auto layoutA = LayoutOf(a), layoutB = LayoutOf(b);
    if (!layoutA || !layoutB) return false;
    if (layoutA->headerSize != layoutB->headerSize || layoutA->paletteSize != layoutB->paletteSize ||
        layoutA->imageSize != layoutB->imageSize)
        return false;
    const std::size_t size = layoutA->TotalSize();
    const auto bytesA = win32::resolve(a, size), bytesB = win32::resolve(b, size);
    if (bytesA.empty() || bytesB.empty()) return false;
    return std::memcmp(bytesA.data(), bytesB.data(), size) == 0;
}

// ---- lists ------------------------------------------------------------------

void CBitmapDataVector::Merge(CBitmapData* object) {
    if (!object) return;
    for (CBitmapData* head : *this) {
        // Comparing with the head is enough, because the objects linked behind it were found to
        // have the same bits.
        if (head && head != object && DibsEqual(head->GetDibHandle(), object->GetDibHandle())) {
            CBitmapData* last = head;
            bool numberTaken = false;
            for (CBitmapData* link = head; link; link = link->nextSamePicture) {
                numberTaken |= link->GetNumber() == object->GetNumber();
                last = link;
            }
            // Numbers must differ within a chain, since RemoveByNumber finds objects by them. The
            // object is renumbered before it is linked.
            if (numberTaken) object->SetNumber(FirstFreeNumber(FIRST_PROVISIONAL_BITMAP_NUMBER));
            last->nextSamePicture = object;
            // The object becomes the end of the chain, so a link left from an earlier list must
            // not survive.
            object->nextSamePicture = nullptr;
            return;
        }
    }
    object->nextSamePicture = nullptr;
    push_back(object);
}

// Takes the first object with this number out of the list without deleting it. A false result
// means no head or linked object has the number.
bool CBitmapDataVector::RemoveByNumber(DWORD number) {
    for (auto it = begin(); it != end(); ++it) {
        CBitmapData* head = *it;
        if (!head) continue;
        if (head->GetNumber() == number) {
            CBitmapData* next = head->nextSamePicture;
            head->nextSamePicture = nullptr;
            erase(it);
            // The next object of the chain becomes a head and moves to the end of the list. Since
            // push_back can invalidate the iterator, the erase comes first and the method returns
            // at once.
            if (next) push_back(next);
            return true;
        }
        for (CBitmapData* link = head; link->nextSamePicture; link = link->nextSamePicture) {
            if (link->nextSamePicture->GetNumber() == number) {
                CBitmapData* removed = link->nextSamePicture;
                link->nextSamePicture = removed->nextSamePicture;
                removed->nextSamePicture = nullptr;
                return true;
            }
        }
    }
    return false;
}

CBitmapData* CBitmapDataVector::FindSameDib(const CBitmapData& object) const {
    for (CBitmapData* head : *this)
        if (head && head != &object && DibsEqual(head->GetDibHandle(), object.GetDibHandle())) return head;
    return nullptr;
}

CBitmapData* CBitmapDataVector::FindSameSize(const std::vector<CBitmapData*>& list, const CBitmapData& object) {
    const model::Size size = object.GetDibSize();
    for (CBitmapData* other : list) {
        if (!other || other == &object) continue;
        const model::Size otherSize = other->GetDibSize();
        // Sizes are in pixels and taken from the DIBs, not from the records.
        if (otherSize.cx == size.cx && otherSize.cy == size.cy) return other;
    }
    return nullptr;
}

// The name is written only on success; otherwise the caller's string keeps its value.
bool CBitmapDataVector::FindNameOfDib(HGLOBAL dib, std::string& name) const {
    for (CBitmapData* head : *this) {
        if (head && DibsEqual(head->GetDibHandle(), dib)) {
            name = head->GetBitmapName();
            return true;
        }
    }
    return false;
}

// Objects are matched by number and not by pointer, so what leaves the list is the first object
// carrying the same number.
void CBitmapDataVector::RemoveAll(const std::vector<CBitmapData*>& objects) {
    for (CBitmapData* object : objects)
        if (object) RemoveByNumber(object->GetNumber());
}

void CBitmapDataVector::EnsureNames(CBitmapDB* database) {
    for (CBitmapData* object : *this)
        if (object) object->EnsureName(database);
}

// Merges the pictures of all pages into what the list already holds; nothing is cleared first. The
// list takes pointers to the page's own objects, so a new number given by Merge shows on the page
// as well.
void CBitmapDataVector::Rebuild(CPageVector& pages) {
    for (CPageData* page : pages) {
        if (!page) continue;
        CBitmapDataVector found;
        for (model::PageList list : {model::PageList::Bitmaps, model::PageList::TouchCells, model::PageList::Fields})
            for (CObDataChunk* object : page->GetList(list))
                if (object) object->CollectBitmaps(found);
        for (CBitmapData* bitmap : found) Merge(bitmap);
        found.clear();
    }
}

CBitmapData* CBitmapDataVector::FindByName(const std::string& name) const {
    for (CBitmapData* head : *this)
        if (head && head->GetBitmapName() == name) return head;
    return nullptr;
}

bool CBitmapDataVector::IsNameFree(const std::string& name, const CBitmapData* ignore) const {
    for (CBitmapData* head : *this) {
        bool ignored = false;
        // The whole chain containing the ignored object is passed over, because objects with the
        // same picture may share a name. In other chains every link is checked.
        for (const CBitmapData* link = head; link; link = link->nextSamePicture) ignored |= link == ignore;
        if (ignored) continue;
        for (const CBitmapData* link = head; link; link = link->nextSamePicture)
            if (link->GetBitmapName() == name) return false;
    }
    return true;
}

// Returns the name itself if it is usable, otherwise its first five characters plus a three-digit
// number: "Picture" becomes "Pictu001", then "Pictu002". A name is unusable if it is in the avoid
// list or carried by another chain. After 999 failed tries the original name comes back, so the
// result is not guaranteed to be unique.
std::string CBitmapDataVector::MakeUniqueName(const std::string& name, const std::vector<std::string>& avoid,
                                              const CBitmapData* object) const {
    const std::string base = name.size() > 4 ? name.substr(0, 5) : name;
    auto usable = [&](const std::string& candidate) {
        return std::find(avoid.begin(), avoid.end(), candidate) == avoid.end() && IsNameFree(candidate, object);
    };
    if (usable(name)) return name;
    for (int n = 1; n < 1000; ++n) {
        char candidate[16];
        std::snprintf(candidate, sizeof candidate, "%s%03d", base.c_str(), n);
        if (usable(candidate)) return candidate;
    }
    return name;
}

// Begins no lower than FIRST_PROVISIONAL_BITMAP_NUMBER and scans the whole list again after each
// step up, since numbers are in no particular order. If the first two candidates are taken, the
// third is returned. A wrap to 0 ends the search, and 0 is returned.
DWORD CBitmapDataVector::FirstFreeNumber(DWORD start) const {
    DWORD number = std::max(start, FIRST_PROVISIONAL_BITMAP_NUMBER);
    for (bool taken = true; taken && number != 0; ) {
        taken = false;
        for (const CBitmapData* head : *this)
            for (const CBitmapData* link = head; link && !taken; link = link->nextSamePicture)
                taken = link->GetNumber() == number;
        if (taken) ++number;
    }
    return number;
}

void CBitmapDataVector::SetPageNumbers(int number) {
    for (CBitmapData* object : *this)
        if (object) object->SetPageNumber(number);
}

// Orders by top, then left, then wider first, taller first and draw class. Each object is inserted
// before the first one it precedes, so equal ones keep their order. The elements must not be null,
// and chains behind the heads are not touched.
void CBitmapDataVector::SortByPosition() {
    auto precedes = [](const CBitmapData* a, const CBitmapData* b) {
        const model::Rect ra = a->GetRect(), rb = b->GetRect();
        if (ra.top != rb.top) return ra.top < rb.top;
        if (ra.left != rb.left) return ra.left < rb.left;
        if (ra.Width() != rb.Width()) return ra.Width() > rb.Width();
        if (ra.Height() != rb.Height()) return ra.Height() > rb.Height();
        return a->GetDrawClass() < b->GetDrawClass();
    };
    std::vector<CBitmapData*> sorted;
    for (CBitmapData* object : *this) {
        auto at = std::find_if(sorted.begin(), sorted.end(), [&](CBitmapData* other) { return precedes(object, other); });
        sorted.insert(at, object);
    }
    std::copy(sorted.begin(), sorted.end(), begin());
}

// Creates one new object for each use on the given page, so a picture used twice there gives two
// objects. Entry i belongs to placement i. The objects are appended without Merge, so equal
// pictures stay separate elements here.
int CBitmapDataVector::LoadPageBitmaps(const sBITMAPTABLE& table, int pageNumber) {
    const auto entries = ArrayAt<const sBITMAPENTRY>(table.bitmaps, table.bitmapCount);
    const auto placements = ArrayAt<const sBMPPLACEMENT>(table.placements, table.placementCount);
    int loaded = 0;
    for (std::size_t i = 0; i < std::min(entries.size(), placements.size()); ++i) {
        const sBMPPLACEMENT& placement = placements[i];
        if (placement.text[0] == '#') continue;
        for (const sBMPUSE& use : ArrayAt<const sBMPUSE>(placement.uses, placement.useCount)) {
            // Uses with any bit set in the attribute's high byte and uses marked as unplaced
            // produce no object.
            if ((use.attribute & 0xFF00) || use.pageCode == BMPUSE_PAGE_CODE_UNPLACED) continue;
            if (PageNumberOfUse(use) != pageNumber) continue;
            auto* object = new CBitmapData();
            object->LoadFromEntry(entries[i], placement, use);
            push_back(object);
            ++loaded;
        }
    }
    return loaded;
}

// Adds each object to the table, either as a further use of a matching entry or as a new entry at
// the end. On false the objects before the failing one are already stored.
bool CBitmapDataVector::StoreAll(sBITMAPTABLE& table) {
    for (CBitmapData* object : *this) {
        if (!object) continue;
        // The arrays are resolved anew for each object, because the previous round may have
        // replaced both blocks.
        auto entries = ArrayAt<sBITMAPENTRY>(table.bitmaps, table.bitmapCount);
        auto placements = ArrayAt<sBMPPLACEMENT>(table.placements, table.placementCount);
        const std::size_t count = std::min(entries.size(), placements.size());
        const model::Size pixels = object->GetSize();
        // The value count stands for no match and also ends the search loop.
        std::size_t found = count;
        for (std::size_t i = 0; i < count && found == count; ++i) {
            const auto uses = ArrayAt<sBMPUSE>(placements[i].uses, placements[i].useCount);
            if (NameOf(entries[i].name) == object->GetBitmapName() && placements[i].width == pixels.cx &&
                placements[i].height == pixels.cy && !uses.empty() && uses[0].attribute == object->GetAttributeWord() &&
                DibsEqual(entries[i].dib, object->GetDibHandle()))
                found = i;
        }
        if (found < count) {
            object->GetRecord()->link = static_cast<DWORD>(found);
            // A shared picture only needs the link to the entry; no use is added for it.
            if (object->HasAttributeFlag(BMPUSE_ATTR_SHARE)) continue;
            sBMPPLACEMENT& placement = placements[found];
            const std::size_t uses = placement.useCount;
            // The use array grows by one through a new block: with 2 uses, a block for 3 is made,
            // the old ones are copied and the new one goes to index 2. The old block is freed only
            // after the copy.
            const VADDR grown = win32::heapCalloc((uses + 1) * sizeof(sBMPUSE));
            if (!grown) return false;
            const auto old = ArrayAt<sBMPUSE>(placement.uses, uses);
            std::copy(old.begin(), old.end(), reinterpret_cast<sBMPUSE*>(win32::resolve(grown).data()));
            *win32::resolveAs<sBMPUSE>(grown + static_cast<VADDR>(uses * sizeof(sBMPUSE))) = object->GetPlacement();
            win32::heapFree(placement.uses);
            placement.uses = grown;
            placement.useCount = static_cast<WORD>(uses + 1);
            continue;
        }
        const VADDR newEntries = win32::heapCalloc((count + 1) * sizeof(sBITMAPENTRY));
        const VADDR newPlacements = win32::heapCalloc((count + 1) * sizeof(sBMPPLACEMENT));
        const VADDR use = win32::heapCalloc(sizeof(sBMPUSE));
        // All three blocks are obtained before the table is touched, so a failure leaves it as it
        // was.
        if (!newEntries || !newPlacements || !use) {
            for (VADDR block : {newEntries, newPlacements, use}) win32::heapFree(block);
            return false;
        }
        auto* entryArray = reinterpret_cast<sBITMAPENTRY*>(win32::resolve(newEntries).data());
        auto* placementArray = reinterpret_cast<sBMPPLACEMENT*>(win32::resolve(newPlacements).data());
        // The copy carries over the DIB handles and use addresses, so afterwards only the two old
        // arrays are freed and not what their elements refer to.
        std::copy_n(entries.begin(), count, entryArray);
        std::copy_n(placements.begin(), count, placementArray);
        if (!object->StoreToEntry(entryArray[count], placementArray[count], use)) {
            for (VADDR block : {newEntries, newPlacements, use}) win32::heapFree(block);
            return false;
        }
        win32::heapFree(table.bitmaps);
        win32::heapFree(table.placements);
        table.bitmaps = newEntries;
        table.placements = newPlacements;
        // Both counts are kept equal. With 4 entries the new one sits at index 4, the link is 4
        // and the counts become 5.
        table.bitmapCount = table.placementCount = static_cast<WORD>(count + 1);
        object->GetRecord()->link = static_cast<DWORD>(count);
    }
    return true;
}

namespace model {

// Here each entry owns as many consecutive placements as its own count says, unlike the pairing by
// index used in LoadPageBitmaps. If two entries own 2 and 3 placements, a match at placement 3
// returns 3 and sets bitmapIndex to 1. The placement's text is compared, not the entry's name;
// without a match both results are -1.
int FindNameInGroupedTable(const sBITMAPTABLE& table, const std::string& name, int& bitmapIndex) {
    bitmapIndex = -1;
    const auto entries = ArrayAt<const sBITMAPENTRY>(table.bitmaps, table.bitmapCount);
    const auto placements = ArrayAt<const sBMPPLACEMENT>(table.placements, table.placementCount);
    std::size_t placement = 0;
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
        for (WORD k = 0; k < entries[entry].placements && placement < placements.size(); ++k, ++placement) {
            if (NameOf(placements[placement].text) == name) {
                bitmapIndex = static_cast<int>(entry);
                return static_cast<int>(placement);
            }
        }
    }
    return -1;
}

// The first entry with the name wins; -1 means there is none.
int FindEntryName(const sBITMAPTABLE& table, const std::string& name) {
    const auto entries = ArrayAt<const sBITMAPENTRY>(table.bitmaps, table.bitmapCount);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (NameOf(entries[i].name) == name) return static_cast<int>(i);
    return -1;
}

int FindKeyIndex(const std::vector<DWORD>& keys, DWORD key) {
    const auto found = std::find(keys.begin(), keys.end(), key);
    return found == keys.end() ? -1 : static_cast<int>(found - keys.begin());
}

// Each direction is decided separately: a stored cell count wins, a zero falls back to the pixel
// size converted to cells, and the result is at least 1.
Size PlacementSizeInCells(const sBMPPLACEMENT& placement) {
    const Size fromPixels = PixelsToCells({placement.width, placement.height});
    return {std::max<LONG>(1, placement.cellWidth ? placement.cellWidth : fromPixels.cx),
            std::max<LONG>(1, placement.cellHeight ? placement.cellHeight : fromPixels.cy)};
}

// DIB handles and use blocks are freed first because they can only be reached through the arrays.
// The table is reset at the end, so no freed address stays in it and a second call finds nothing
// to free.
void FreeBitmapTable(sBITMAPTABLE& table) {
    for (const sBITMAPENTRY& entry : ArrayAt<sBITMAPENTRY>(table.bitmaps, table.bitmapCount))
        if (entry.dib) GlobalFree(entry.dib);
    for (const sBMPPLACEMENT& placement : ArrayAt<sBMPPLACEMENT>(table.placements, table.placementCount))
        win32::heapFree(placement.uses);
    win32::heapFree(table.bitmaps);
    win32::heapFree(table.placements);
    table = {};
}

}  // namespace model
