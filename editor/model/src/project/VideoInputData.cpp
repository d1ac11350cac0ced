/*
 * Keeps the settings of a video window in one packed record whose twelve variable names are heap
 * texts owned by the chunk, and moves that record to and from project images and archives. Each
 * transfer of a record copies the name texts, not just their handles, so that every holder can
 * free its own. New chunks and chunks read from an archive take names built from the lowest number
 * that no other window on the pages uses. While a chunk is in the document, its names are counted
 * as references in the internal variable list.
 */
#include "model/project/VideoInputData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "afx/CArchive.h"
#include "model/chunks/ChunkUtils.h"
#include "model/project/ModelStrings.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/chunks/SVGDataChunk.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/TouchHost.h"
#include "model/touch/InternalVarList.h"
#include "model/resource.h"
#include "win32/memory.h"

IMPLEMENT_SERIAL(CVideoInputData, CObDataChunk, 0)

namespace {

using model::VideoName;

constexpr LONG kMinimumSide = 64;
constexpr WORD kDefaultScale = 1000;
// Capability bit of the panel model that offers video windows.
constexpr DWORD kVideoCapability = 1u << 14;

// The string of each name, in the record's order.
constexpr std::array<UINT, VIDEO_NAME_COUNT> kNameFormats{
    IDS_VIDEO_VDOFLAG,     IDS_VIDEO_VDOINPUT, IDS_VIDEO_XSCALE,    IDS_VIDEO_YSCALE,
    IDS_VIDEO_XOFFSET,     IDS_VIDEO_YOFFSET,  IDS_VIDEO_BRIGHTNESS, IDS_VIDEO_CONTRAST,
    IDS_VIDEO_VDOSTATUS,   IDS_VIDEO_HRES,     IDS_VIDEO_VRES,      IDS_VIDEO_VFREQ};

// The order the archive and the variable list take the names in.
constexpr std::array<VideoName, VIDEO_NAME_COUNT> kListOrder{
    model::kBrightness, model::kVdoInput, model::kVdoFlag, model::kXScale, model::kYScale, model::kXOffset,
    model::kYOffset,    model::kContrast, model::kVdoStatus, model::kHres, model::kVRes,  model::kVFreq};

// The loaded string serves as the printf format and gets the number as its single int argument.
// Text beyond 63 characters is cut off.
std::string NameFor(VideoName which, int number) {
    const std::string format = model::LoadModelString(kNameFormats[which]);
    char text[64] = {};
    std::snprintf(text, sizeof text, format.c_str(), number);
    return text;
}

CInternalVarList* DocumentVariables() { return model::CurrentTouchHost().GetInternalVarList(); }

// The archive's names are the data model's archived texts; the names read
// are dropped, since a chunk read back takes fresh ones.
void SkipName(CArchive& ar) {
    VADDR skipped = 0;
    model::SerializeCharString(skipped, ar);
    if (skipped) win32::heapFree(skipped);
}

template <class T>
void Put(BYTE* at, T value) {
    // Copying bytes lets a value sit at any offset of the archive block, whatever its alignment.
    std::memcpy(at, &value, sizeof value);
}
template <class T>
T Get(const BYTE* at) {
    T value{};
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

CVideoInputData::CVideoInputData() { InitVideoRecord(); }

// The fresh names made by the default constructor are replaced in CopyNumbers, so a copy carries
// the same variable names as its source.
CVideoInputData::CVideoInputData(const CVideoInputData& other) : CVideoInputData() { CopyNumbers(other); }

CVideoInputData::CVideoInputData(const sVIDEOREC& record) {
    LoadVideoRecord(record);
    CDataChunk::SetNumber(record_.head.objectNumber);
}

CVideoInputData::~CVideoInputData() { FreeNames(); }

void CVideoInputData::FreeNames() {
    // Element by element: the record is packed, its addresses unaligned.
    for (int i = 0; i < VIDEO_NAME_COUNT; ++i) {
        if (const VADDR name = record_.names[i]) win32::heapFree(name);
        // Zeroing the handle makes a repeated call harmless; several paths free the names more
        // than once.
        record_.names[i] = 0;
    }
}

void CVideoInputData::InitVideoRecord() {
    FreeNames();
    InitObjectRecord(record_.head);
    // The type is set after the general head defaults so that it is not lost to them.
    record_.head.type = VIDEO_KIND_CODE;
    record_.attributes = 0;
    record_.channel = 0;
    record_.xScale = record_.yScale = kDefaultScale;
    record_.xOffset = record_.yOffset = 0;
    record_.brightness = record_.contrast = 0;
    AssignVideoVariableNames();
}

void CVideoInputData::SetDefaults() {
    CObDataChunk::SetDefaults();
    InitVideoRecord();
}

// The source's names are copied before the own ones are freed, so a chunk
// loaded from its own record keeps its names.
void CVideoInputData::LoadVideoRecord(const sVIDEOREC& record) {
    std::array<VADDR, VIDEO_NAME_COUNT> names{};
    for (int i = 0; i < VIDEO_NAME_COUNT; ++i) names[i] = model::CopyRecordText(model::RecordText(record.names[i]));
    FreeNames();
    std::memcpy(&record_, &record, sizeof record_);
    // The block copy also brought over the source's handles. Putting the new copies in their place
    // keeps two records from freeing the same text.
    for (int i = 0; i < VIDEO_NAME_COUNT; ++i) record_.names[i] = names[i];
}

// The target's previous name handles are overwritten without being freed, so it must not own names
// when passed in. Afterwards it owns the new copies.
void CVideoInputData::StoreVideoRecord(sVIDEOREC& target) const {
    std::memcpy(&target, &record_, sizeof target);
    for (int i = 0; i < VIDEO_NAME_COUNT; ++i) target.names[i] = model::CopyRecordText(model::RecordText(record_.names[i]));
}

void CVideoInputData::CopyNumbers(const CDataChunk& other) {
    CObDataChunk::CopyNumbers(other);
    // A chunk of another class hands over only what the base class copies; the video settings and
    // names then stay as they are.
    if (const auto* video = dynamic_cast<const CVideoInputData*>(&other)) LoadVideoRecord(video->record_);
}

std::string CVideoInputData::GetVariableName(VideoName which) const { return model::RecordText(record_.names[which]); }

// One number serves all twelve names, but only the kVdoInput name is compared to find it. If other
// windows use 1, 2 and 4, this one gets 3; without pages it gets 1. The chunk itself is left out
// of the comparison, so it may take its present number again. The search relies on the format
// giving a different text for each number.
void CVideoInputData::AssignVideoVariableNames() {
    CVideoObjectVector videos;
    if (const CPageVector* pages = model::CurrentTouchHost().GetPages()) videos.CollectFromPages(*pages);
    int number = 1;
    const auto taken = [&](int n) {
        const std::string input = NameFor(model::kVdoInput, n);
        return std::any_of(videos.begin(), videos.end(), [&](const CVideoInputData* video) {
            return video != this && video->GetVariableName(model::kVdoInput) == input;
        });
    };
    while (taken(number)) ++number;
    FreeNames();
    for (int i = 0; i < VIDEO_NAME_COUNT; ++i)
        record_.names[i] = model::CopyRecordText(NameFor(static_cast<VideoName>(i), number));
}

namespace {

// Normalizing first makes right and bottom the larger edges, so growth goes right and down while
// left and top stay. A width from 10 to 30 becomes 10 to 74.
model::Rect AtLeastMinimum(const model::Rect& r) {
    model::Rect n = r.Normalized();
    n.right = std::max(n.right, n.left + kMinimumSide);
    n.bottom = std::max(n.bottom, n.top + kMinimumSide);
    return n;
}

}  // namespace

void CVideoInputData::SetRect(const model::Rect& r) { CObDataChunk::SetRect(AtLeastMinimum(r)); }

void CVideoInputData::SetRectExact(const model::Rect& r) { CObDataChunk::SetRectExact(AtLeastMinimum(r)); }

bool CVideoInputData::IsSupportedByPanel(model::PavimoDocServices*, const model::PanelDescription& panel) const {
    return (panel.CapabilityFlags() & kVideoCapability) != 0;
}

// The references are taken under the current names, and RemoveFromDocument releases them by name
// again. Names must therefore not change while the chunk is in the document, or the counts no
// longer match.
BOOL CVideoInputData::AddToDocument(model::PavimoDocServices* document) {
    if (CInternalVarList* variables = DocumentVariables())
        for (VideoName which : kListOrder) variables->AddReference(GetVariableName(which));
    return CObDataChunk::AddToDocument(document);
}

BOOL CVideoInputData::RemoveFromDocument(model::PavimoDocServices* document) {
    if (CInternalVarList* variables = DocumentVariables())
        for (VideoName which : kListOrder) variables->ReleaseReference(GetVariableName(which));
    CObDataChunk::RemoveFromDocument(document);
    // The result is TRUE whatever the base class returns.
    return TRUE;
}

void CVideoInputData::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    // An image that is too short or of another record kind leaves the chunk unchanged.
    if (image.size() < sizeof(sVIDEOREC) || !TakesRecordKind(image)) return;
    CObDataChunk::LoadObjectRecord(image, project, pageNumber);
    sVIDEOREC loaded{};
    std::memcpy(&loaded, image.data(), sizeof loaded);
    // LoadVideoRecord replaces the whole record, so without this line the raw head from the image
    // would overwrite the one the base class has just set up.
    loaded.head = record_.head;  // as the base made it
    LoadVideoRecord(loaded);
}

void CVideoInputData::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    if (image.size() < sizeof(sVIDEOREC)) return;
    // The image's own name copies are released with the image.
    sVIDEOREC stored{};
    StoreVideoRecord(stored);
    std::memcpy(image.data(), &stored, sizeof stored);
    // The base class comes last because the copy above covers the head too and would overwrite
    // what it writes there.
    CObDataChunk::StoreObjectRecord(image, project, pageNumber);
}

// After the object head: the 14-byte settings block, two reserved zero
// int32s and the twelve names; a chunk read back takes fresh names, so it
// never shares them with the windows already in the document.
void CVideoInputData::Serialize(CArchive& ar) {
    CObDataChunk::Serialize(ar);
    BYTE block[VIDEO_ARCHIVE_BLOCK_SIZE] = {};
    if (ar.IsStoring()) {
        Put<WORD>(block, record_.attributes);
        block[2] = record_.channel;
        Put<WORD>(block + 4, record_.xScale);
        Put<WORD>(block + 6, record_.yScale);
        Put<SHORT>(block + 8, record_.xOffset);
        Put<SHORT>(block + 10, record_.yOffset);
        block[12] = static_cast<BYTE>(record_.brightness);
        block[13] = static_cast<BYTE>(record_.contrast);
        ar.Write(block, sizeof block);
        ar << LONG{0} << LONG{0};
        for (VideoName which : kListOrder) {
            // The function takes the handle by reference, which a field of a packed record cannot
            // supply, so a local copy is passed.
            VADDR name = record_.names[which];
            model::SerializeCharString(name, ar);
        }
        return;
    }
    // All archive data is read before the settings are assigned, so an archive that ends early
    // raises the exception with the video settings still untouched.
    if (ar.Read(block, sizeof block) != sizeof block) AfxThrowArchiveException(CArchiveException::endOfFile);
    LONG reserved[2];
    ar >> reserved[0] >> reserved[1];
    for (int i = 0; i < VIDEO_NAME_COUNT; ++i) SkipName(ar);
    record_.attributes = Get<WORD>(block);
    record_.channel = block[2];
    record_.xScale = Get<WORD>(block + 4);
    record_.yScale = Get<WORD>(block + 6);
    record_.xOffset = Get<SHORT>(block + 8);
    record_.yOffset = Get<SHORT>(block + 10);
    // The cast restores the sign: a stored byte 0xF6 comes back as -10, not 246.
    record_.brightness = static_cast<signed char>(block[12]);
    record_.contrast = static_cast<signed char>(block[13]);
    AssignVideoVariableNames();
}

// Appends to what the vector already holds. The entries are plain pointers to chunks that belong
// to the pages, so they are valid only as long as those chunks exist.
void CVideoObjectVector::CollectFromPages(const CPageVector& pages) {
    for (const CPageData* page : pages) {
        if (!page) continue;
        for (CObDataChunk* object : page->GetList(model::PageList::Videos))
            if (auto* video = dynamic_cast<CVideoInputData*>(object)) push_back(video);
    }
}
