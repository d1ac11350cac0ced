// The picture and touch descriptor lists of the pages. Every table is read
// through the bounds-checked view, and every record a descriptor keeps is
// its own copy, so the image is never written.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ProjectRecordOffsets.h"
#include "TouchRecordReaderForm.h"
#include "sOBHDR.h"
#include "sTEXTBOXREC.h"
#include "rpproject/CProject.h"

using rpproject::BlockView;
using namespace projectrecord;

namespace {

constexpr std::size_t kPictureRecordSize = 31, kVariantRecordSize = 31, kUseRecordSize = 14;
constexpr std::size_t kTouchVersion = 6, kTrendSupport = 8, kSpecialEntries = 16;
constexpr std::size_t kPageEntryCount = 56, kPageEntries = 58, kCommonEntry = 62, kPageEntrySize = 10;
constexpr std::size_t kOldCellSize = 28, kPageObjectSize = 167;
// Has bit 0x8000 set, so touchPageEntry takes it for a special page and finds the common entry by
// its low part, 0x6E00.
constexpr WORD kCommonPage = 0xEE00;

// Bytes a descriptor copies of a touch record, by kind; 0 for kinds not listed.
std::size_t touchRecordSize(BYTE kind) {
    // The kind is the index: kind 6 has 358 bytes, kind 11 has 342, and kind 12 falls past the end
    // and gives 0.
    static constexpr std::size_t sizes[] = {205, 205, 316, 463, 691, 358, 358, 909, 703, 742, 369, 342};
    return kind < std::size(sizes) ? sizes[kind] : 0;
}

// How pageObjectOf builds a version 4 object: which descriptor class to create and which drawing
// code to store in its record.
struct PageObjectClass {
    int klass;  // 0 none, 1 graphic, 2 text based, 3 area based, 4 shape
    BYTE code;
    bool fromHeader;
};

// Kinds without a case, 7 and 12 among them, give class 0 and no descriptor. Records of kind 7 are
// gathered by ProcessPageTrendBufferList instead.
PageObjectClass pageObjectClass(BYTE kind) {
    if (kind <= 6 || kind == 8 || kind == 9) return {1, 7, false};
    switch (kind) {
        case 10:
        case 11: return {2, 7, true};
        case 13: return {3, 5, true};
        case 23:
        case 24:
        case 29:
        case 30: return {2, 10, true};
        case 25:
        case 27:
        case 31: return {3, 10, true};
        case 26: return {3, 2, true};
        case 28: return {3, 1, true};
        case 33: return {4, 5, true};
        default: return {0, 0, false};
    }
}

// A wrapper that names a picture's bitmap block for the page drawing; the
// block stays the image's (the descriptor detaches it before deleting).
CBitmap* pictureWrapper(DWORD handle) {
    if (handle == 0) return nullptr;
    auto* wrapper = new CBitmap;
    wrapper->Attach(reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(handle)));
    return wrapper;
}

void copyRecord(CTouchDesc& desc, const BlockView& record, std::size_t size) {
    // Passes the bytes that exist and the length that is wanted, so a block shorter than its
    // kind's record is not read past its end.
    desc.SetRecord(record.data(), std::min(size, record.size()), size);
}

// The project editor and its file codec keep each touch record in a block of
// its own, of the editor's form: the kind part follows the whole object
// header (172 bytes). The drawers read the kind part right after the first
// 50 bytes of that header, as the reader's form lays it out. A record whose
// block has the editor's length for its kind is cut to the reader's form, so
// the texts, colours and cells of an editor-saved project are read where they
// are; any other record is taken as it is.
constexpr std::size_t kSharedHead = sizeof(sOBHDR) - touchreader::kEditorFormShift;
static_assert(kSharedHead == 50);
static_assert(touchreader::kEditorRecordLengths[10] == sizeof(sTEXTBOXREC));

void copyTouchRecord(CTouchDesc& desc, const BlockView& record, std::size_t size) {
    const BYTE kind = record.byte(0);
    // The length must match the editor's exactly, and the block must also hold the longer form of
    // what will be copied; for kind 6 that is at least 358 + 122 = 480 bytes. The last test keeps
    // size - kSharedHead above zero.
    const bool editorForm = kind < std::size(touchreader::kEditorRecordLengths) &&
                            record.size() == touchreader::kEditorRecordLengths[kind] &&
                            record.size() >= size + touchreader::kEditorFormShift && size > kSharedHead;
    if (!editorForm) {
        copyRecord(desc, record, size);
        return;
    }
    // For kind 6 the result is bytes 0 to 49 followed by bytes 172 to 479: 50 + 308 = 358, the
    // length the table gives.
    std::vector<BYTE> readerForm(record.data(), record.data() + kSharedHead);
    readerForm.insert(readerForm.end(), record.data() + sizeof(sOBHDR),
                      record.data() + sizeof(sOBHDR) + (size - kSharedHead));
    desc.SetRecord(readerForm.data(), readerForm.size(), size);
}

}  // namespace

// ---- pictures

int CProject::GetNumOfPicturesInProject() const { return loaded_ ? image_.word(kPictureUseCount) : 0; }

// A page of 0xFFFF takes the uses on every page and a useKind of 0xFFFF those of every kind.
// firstOnly counts only together with page 0xFFFF. The result is the number of descriptors, which
// the list owns until it is rebuilt or freed.
int CProject::PreparePagePicturesList(int page, int useKind, bool firstOnly, bool variantName) {
    bitmaps_.clear();
    bitmapCursor_ = 0;
    if (!loaded_) return 0;
    const BlockView pictures = image_.follow(kPictures);
    const BlockView variants = image_.follow(kPictureUses);
    // The variants of all pictures lie in one table, picture after picture, so this index runs on:
    // if picture 0 has two variants, those of picture 1 start at index 2.
    std::size_t variantIndex = 0;
    for (std::size_t i = 0; i < image_.word(kPictureCount); ++i) {
        const BlockView picture = pictures.record(i, kPictureRecordSize);
        if (picture.empty()) break;
        const WORD variantCount = picture.word(21);
        for (WORD v = 0; v < variantCount; ++v, ++variantIndex) {
            const BlockView variant = variants.record(variantIndex, kVariantRecordSize);
            // Later variants lie further on in the same table, so nothing after this one can be
            // read either.
            if (variant.empty()) return static_cast<int>(bitmaps_.size());
            const BlockView uses = variant.follow(23);
            for (WORD u = 0; u < variant.word(21); ++u) {
                const BlockView use = uses.record(u, kUseRecordSize);
                if (use.empty()) break;
                if (useKind != 0xFFFF && use.word(2) != useKind) continue;
                const WORD pageKind = use.word(0);
                bool named = variantName;
                // An ordinary page is matched by kind 100 and its number, and the picture goes by
                // its own name. A special page is matched by its low bits, so 0x8003 takes uses of
                // page kind 3, and the variant's name is used. The variantName argument decides
                // only for page 0xFFFF.
                if (page != 0xFFFF) {
                    if (pageKind == 100 && use.word(4) == page) named = false;
                    else if ((page & 0x8000) && pageKind == (page & 0x7FFF)) named = true;
                    else continue;
                }
                auto desc = std::make_unique<bmp_desc>();
                // Points into the image, not at a copy. GetListOfPicturesPages reads the uses
                // through it later, so the list must not outlive the loaded image.
                desc->variant = variant.data();
                desc->pictureIndex = static_cast<DWORD>(i);
                desc->width = variant.word(17);
                desc->height = variant.word(19);
                desc->x = use.dword(6);
                desc->y = use.dword(10);
                desc->pictureHandle = picture.dword(9);
                desc->useKind = use.word(2);
                if (page != 0xFFFF) desc->bitmap = pictureWrapper(desc->pictureHandle);
                const std::string name = named ? variant.text(0, 16) : picture.text(0, 9);
                std::memcpy(desc->name, name.data(), std::min(name.size(), sizeof desc->name - 1));
                const std::string description = variant.follow(27).text(0, sizeof desc->description - 1);
                std::memcpy(desc->description, description.data(), description.size());
                bitmaps_.push_back(std::move(desc));
                if (page == 0xFFFF && firstOnly) break;
            }
        }
    }
    return static_cast<int>(bitmaps_.size());
}

namespace {
// The variant pointer, the description and the bitmap object are not copied. The bitmap belongs to
// the list's descriptor, and two descriptors with the same object would both try to release it.
void copyBitmapDesc(const bmp_desc& from, bmp_desc& out) {
    out.pictureIndex = from.pictureIndex;
    out.width = from.width;
    out.height = from.height;
    out.x = from.x;
    out.y = from.y;
    out.pictureHandle = from.pictureHandle;
    out.useKind = from.useKind;
    std::memcpy(out.name, from.name, sizeof out.name);
}
}  // namespace

int CProject::GetNextBitmapDescriptor(bmp_desc& out) {
    // The result is the index of the descriptor handed out, so 0 is a valid answer and -1 marks
    // the end.
    if (!loaded_ || bitmapCursor_ >= bitmaps_.size()) return -1;
    copyBitmapDesc(*bitmaps_[bitmapCursor_], out);
    return static_cast<int>(bitmapCursor_++);
}

// Finds the first use of the picture without moving the cursor of GetNextBitmapDescriptor. out is
// unchanged when the result is -1.
int CProject::GetBitmapDescriptor(int pictureIndex, bmp_desc& out) const {
    for (std::size_t i = 0; i < bitmaps_.size(); ++i) {
        if (static_cast<int>(bitmaps_[i]->pictureIndex) != pictureIndex) continue;
        copyBitmapDesc(*bitmaps_[i], out);
        return static_cast<int>(i);
    }
    return -1;
}

bmp_desc* CProject::GetBitmapDescByName(const CString& name) const {
    // A picture used several times has several descriptors of the same name; the first one is
    // returned, and it stays the list's.
    for (const auto& desc : bitmaps_)
        if (std::strncmp(desc->name, name, sizeof desc->name) == 0) return desc.get();
    return nullptr;
}

CBitmap* CProject::GetBitmapByName(const CString& name) const {
    const bmp_desc* desc = GetBitmapDescByName(name);
    return desc ? desc->bitmap : nullptr;
}

HGLOBAL CProject::GetHDIBByName(const CString& name) const {
    const CBitmap* bitmap = GetBitmapByName(name);
    return bitmap ? static_cast<HGLOBAL>(reinterpret_cast<std::uintptr_t>(bitmap->GetSafeHandle())) : 0;
}

// entry is a position in the current picture list, and pages holds the page numbers to look for,
// counted from 1.
CString CProject::GetListOfPicturesPages(int entry, CUIntArray* pages) const {
    if (!loaded_) return "Page: none";
    if (entry < 0 || static_cast<std::size_t>(entry) >= bitmaps_.size() || !pages) return CString();
    const BlockView variant = BlockView::at(win32::addressOf(bitmaps_[entry]->variant));
    const BlockView uses = variant.follow(23);
    CString text = "Pages: ";
    bool elsewhere = false;
    int listed = 0;
    for (INT_PTR p = 0; p < pages->GetSize(); ++p) {
        const UINT number = pages->GetAt(p);
        for (WORD u = 0; u < variant.word(21); ++u) {
            const BlockView use = uses.record(u, kUseRecordSize);
            if (use.empty()) break;
            // A nonzero kind is a use by touches or dynamic graphics and adds no page number. For
            // page uses the stored number counts from 0, so a stored 4 answers to page 5.
            if (use.word(2) != 0) {
                elsewhere = true;
            } else if (use.word(4) + 1u == number) {
                CString page;
                page.Format(listed++ ? ",%u" : "%u", number);
                text += page;
                // One use settles this page, so a picture placed twice on it is listed once.
                break;
            }
        }
    }
    if (listed) return elsewhere ? text + " (also used for touches or dynamic graphics)" : text;
    return elsewhere ? CString("Used for touches or dynamic graphics") : CString();
}

void CProject::FreeBitmapsList() {
    bitmaps_.clear();
    bitmapCursor_ = 0;
}

// ---- touch objects

BlockView CProject::touchBlock() const { return IsTouches() ? image_.follow(kTouchDescriptor) : BlockView(); }

bool CProject::IsTouches() const { return loaded_ && (image_.dword(kObjectFlags) & 0x07) != 0; }
bool CProject::IsOOTC() const { return IsTouches() && touchBlock().word(kTouchVersion) == 3; }
bool CProject::IsPageObjects() const { return IsTouches() && touchBlock().word(kTouchVersion) == 4; }
bool CProject::AreTrendBuffersSupported() const { return touchBlock().byte(kTrendSupport) >= 2; }

BlockView CProject::touchPageEntry(int page, bool trendBuffers) const {
    const BlockView block = touchBlock();
    if (block.empty()) return {};
    BlockView entry;
    if (!(page & 0x8000)) {
        const BlockView entries = block.follow(kPageEntries);
        for (std::size_t i = 0; i < block.word(kPageEntryCount); ++i) {
            const BlockView candidate = entries.record(i, kPageEntrySize);
            if (candidate.empty()) break;
            if (candidate.word(2) == page) return candidate;
        }
        return {};
    }
    // Special pages 0x8001 to 0x8009 have pointers of 4 bytes from offset 16 on, so the one for
    // 0x8003 is read at 24. They are refused for trend buffers, and 0x8000 has no entry at all.
    const int low = page & 0x7FFF;
    if (low == (kCommonPage & 0x7FFF)) entry = block.follow(kCommonEntry);
    else if (!trendBuffers && low >= 1 && low <= 9) entry = block.follow(kSpecialEntries + 4 * (low - 1));
    return entry.holds(0, kPageEntrySize) ? entry : BlockView();
}

// Returns a member, not a local, so the pointer handed to SetConversionRules stays valid after the
// call. Each call copies the setup from the image again into that same member.
uPLCSETUP* CProject::controllerSetup() {
    std::memcpy(&controllerSetup_, projectrecord::bytesOf(*project_) + kCommRecord, sizeof controllerSetup_);
    return &controllerSetup_;
}

void CProject::setConversionRules(CTouchDesc& desc) {
    desc.SetConversionRules(&plcData_, this, image_.word(kProtocolNumber), controllerSetup());
}

std::unique_ptr<CTouchDesc> CProject::pageObjectOf(const BlockView& record) {
    const BYTE kind = record.byte(0);
    const PageObjectClass klass = pageObjectClass(kind);
    std::unique_ptr<CTouchDesc> desc;
    switch (klass.klass) {
        case 1: desc = std::make_unique<CGraphicObject>(); break;
        case 2: desc = std::make_unique<CTextBasedFieldObject>(); break;
        case 3: desc = std::make_unique<CAreaBasedFieldObject>(); break;
        case 4: desc = std::make_unique<CObjectShape>(); break;
        default: return nullptr;
    }
    // Kinds 0 to 11 have a length of their own and may be in the editor's form; the later kinds
    // are copied as 167 bytes.
    if (kind <= 11) copyTouchRecord(*desc, record, touchRecordSize(kind));
    else copyRecord(*desc, record, kPageObjectSize);
    // The drawing class goes into the copy; the image keeps its header intact.
    desc->Record()[2] = klass.code;
    desc->pixelPlacement = 1;
    setConversionRules(*desc);
    if (klass.fromHeader) desc->SetFromObjectDescription();
    return desc;
}

int CProject::PreparePageTouchesListEx(int page, bool common) {
    auto& list = common ? commonObjects_ : touches_;
    list.clear();
    if (common) commonCursor_ = 0;
    touchCursor = 0;
    if (!IsTouches()) return 0;
    const BlockView entry = touchPageEntry(page, false);
    if (entry.empty()) return 0;
    const WORD version = touchBlock().word(kTouchVersion);
    const WORD count = entry.word(4);
    const BlockView objects = entry.follow(6);
    for (WORD i = 0; i < count; ++i) {
        if (version == 3 || version == 4) {
            // Outside the pointer table nothing more can follow, so the loop ends; a pointer that
            // leads nowhere costs just its own object.
            if (!objects.holds(4u * i, 4)) break;
            const BlockView record = objects.follow(4u * i);
            if (record.empty()) continue;
            if (version == 4) {
                if (auto desc = pageObjectOf(record)) list.push_back(std::move(desc));
                continue;
            }
            const BYTE kind = record.byte(0);
            // Kind 7 is left to the trend buffer lists, and kinds without a listed length cannot
            // be copied.
            if (kind == 7 || touchRecordSize(kind) == 0) continue;
            auto desc = std::make_unique<CTouchDesc>();
            copyTouchRecord(*desc, record, touchRecordSize(kind));
            setConversionRules(*desc);
            list.push_back(std::move(desc));
        } else {
            const BlockView cell = objects.record(i, kOldCellSize);
            if (cell.empty()) break;
            // An old cell gives the descriptor no record, just a key code, attributes, a rectangle
            // and a picture string number; convertOldTouchCell builds the record when the page is
            // drawn.
            auto desc = std::make_unique<CTouchDesc>();
            desc->keyCode = cell.word(8);
            desc->attributes = cell.byte(10);
            desc->topRow = cell.word(12);
            desc->bottomRow = cell.word(14);
            desc->leftColumn = cell.word(16);
            desc->rightColumn = cell.word(18);
            desc->pictureString = cell.word(22);
            list.push_back(std::move(desc));
        }
    }
    return static_cast<int>(list.size());
}

CTouchDesc* CProject::GetNextTouchDescriptor() {
    // Wraps round to the first object, so with a filled list the result is never null. Callers
    // have to stop by the count that the preparing call returned.
    if (touches_.empty()) return nullptr;
    return touches_[touchCursor++ % touches_.size()].get();
}

CTouchDesc* CProject::GetNextCommonObject() {
    if (commonObjects_.empty()) return nullptr;
    return commonObjects_[commonCursor_++ % commonObjects_.size()].get();
}

int CProject::GetNumOfTouches() {
    // Counting rebuilds the touch list for page after page, so earlier descriptor pointers become
    // invalid and the list ends up as that of page 0x8009.
    int total = 0;
    for (int page = 0; page < GetNumOfPages(); ++page) total += PreparePageTouchesListEx(page, false);
    for (int special = 0x8000; special <= 0x8009; ++special) total += PreparePageTouchesListEx(special, false);
    return total;
}

void CProject::FreeTouchesList() {
    touches_.clear();
    touchCursor = 0;
}

void CProject::FreeCommonTouchesList() {
    commonObjects_.clear();
    commonCursor_ = 0;
}

CTouchDesc* CProject::GetCommonObject(unsigned long id) const {
    for (const auto& desc : commonObjects_) {
        const BlockView record(desc->Record());
        if (record.byte(0) == 7 && record.dword(171) == id) return desc.get();
    }
    return nullptr;
}

// Appends to the common list without clearing it, which lets PrepareAllTrendBufferList collect
// several pages; the callers clear first.
void CProject::ProcessPageTrendBufferList(int page) {
    const WORD version = touchBlock().word(kTouchVersion);
    if (version != 3 && version != 4) return;
    const BlockView entry = touchPageEntry(page, true);
    const BlockView objects = entry.follow(6);
    for (WORD i = 0; i < entry.word(4); ++i) {
        if (!objects.holds(4u * i, 4)) break;
        const BlockView record = objects.follow(4u * i);
        if (record.byte(0) != 7 || record.empty()) continue;
        auto desc = std::make_unique<CTouchDesc>();
        copyTouchRecord(*desc, record, touchRecordSize(7));
        setConversionRules(*desc);
        commonObjects_.push_back(std::move(desc));
    }
}

int CProject::PrepareCommonTrendBufferList() {
    FreeCommonTouchesList();
    ProcessPageTrendBufferList(kCommonPage);
    touchCursor = 0;
    return GetNumOfCommonObjects();
}

int CProject::PreparePageTrendBufferList(int page) {
    FreeCommonTouchesList();
    ProcessPageTrendBufferList(page);
    touchCursor = 0;
    return GetNumOfCommonObjects();
}

int CProject::PrepareAllTrendBufferList() {
    FreeCommonTouchesList();
    // The common page comes first, so its trend buffers stand ahead of those of the pages. The
    // special pages are not visited.
    ProcessPageTrendBufferList(kCommonPage);
    for (int page = 0; page < GetNumOfPages(); ++page) ProcessPageTrendBufferList(page);
    touchCursor = 0;
    return GetNumOfCommonObjects();
}

CTouchDesc* CProject::getObjectAssociatedWithField(int field) const {
    for (const auto& desc : touches_)
        if (BlockView(desc->Record()).word(44) == field && desc->HasRecord()) return desc.get();
    return nullptr;
}
