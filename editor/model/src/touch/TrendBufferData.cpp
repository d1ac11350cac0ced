/*
 * Holds one trend buffer as a packed record and moves it between the live object, the project
 * image and an archive. The record owns its heap texts, so copying duplicates them and FreeRecord
 * releases them. The objects in references_ work directly on field slots inside record_, which is
 * why code that overwrites the record binds them again. The flag word steers the rest: it selects
 * the references that take part in tag handling and decides what Validate demands. The functions
 * at the end walk the curves of the trend windows, which name a buffer by id, to pass names on and
 * to find where it is used.
 */
#include "model/touch/TrendBufferData.h"

#include <algorithm>
#include <cstring>

#include "afx/CArchive.h"
#include "model/chunks/ChunkUtils.h"
#include "model/project/ModelStrings.h"
#include "model/fields/FieldRecord.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/TagServices.h"
#include "model/touch/FieldDataFormat.h"
#include "model/pages/PageVector.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/TrendObjectSupport.h"
#include "model/touch/TrendWndData.h"
#include "model/TrendResource.h"
#include "win32/memory.h"

IMPLEMENT_SERIAL(CTrendBufferData, CTouchCellData, 0)

namespace {

constexpr int kBufferUsage = 7;
constexpr WORD kTrendsCapability = 0x08;
constexpr BYTE kTrendBufferDrawOrder = 4;

// The texts of a buffer record in the order the archive carries them.
constexpr std::size_t kArchivedTexts[] = {offsetof(sTRENDBUFREC, name),      offsetof(sTRENDBUFREC, text763),
                                          offsetof(sTRENDBUFREC, clearName), offsetof(sTRENDBUFREC, stopName),
                                          offsetof(sTRENDBUFREC, sampledName), offsetof(sTRENDBUFREC, eventName)};

// Text addresses lie unaligned in the packed record: copied, never bound.
VADDR TextAt(const sTRENDBUFREC& record, std::size_t offset) {
    VADDR value = 0;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&record) + offset, sizeof value);
    return value;
}

void SetTextAt(sTRENDBUFREC& record, std::size_t offset, VADDR value) {
    std::memcpy(reinterpret_cast<BYTE*>(&record) + offset, &value, sizeof value);
}

// Compares raw bytes of the address, whatever its layout is; a single non-zero byte among the 22
// makes the slot count as filled.
bool IsZeroAddress(const tagFIELDREC& field) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&field.address);
    return std::all_of(bytes, bytes + 22, [](BYTE b) { return b == 0; });
}

bool IsValueField(const tagFIELDREC& field) { return field.fieldClass == model::kFieldTypeValue; }

}  // namespace

// The record gets its defaults first, because the references are then attached to the slots inside
// it.
CTrendBufferData::CTrendBufferData() {
    InitRecord(record_);
    BindReferences();
    ResetEmptyReferences();
    for (tagFIELDREC* slot : BoundSlots()) model::SetTouchVariableDefaults(*slot);
}

// Delegating to the default constructor gives the record valid texts and bound references before
// the copy starts to free and replace them.
CTrendBufferData::CTrendBufferData(const CTrendBufferData& other) : CTrendBufferData() { CopyFrom(other); }

CTrendBufferData::CTrendBufferData(const sTRENDBUFREC& record) : CTrendBufferData() { CopyFromRecord(record); }

CTrendBufferData::~CTrendBufferData() { FreeRecord(record_); }

// The order fixes the meaning of the indexes of references_: 0 sampled, 1 second, 2 clear, 3 stop,
// 4 event. ActiveReferences relies on these numbers. The sixth field of the record has no
// reference.
std::array<tagFIELDREC*, 5> CTrendBufferData::BoundSlots() {
    return {&record_.sampled, &record_.second, &record_.clear, &record_.stop, &record_.event};
}

void CTrendBufferData::BindReferences() {
    const auto slots = BoundSlots();
    for (std::size_t i = 0; i < slots.size(); ++i) references_[i].LoadFromPageRecord(slots[i], nullptr, nullptr);
}

// Gives defaults only to slots whose address is all zero; a slot that carries an address keeps
// what was copied into it.
void CTrendBufferData::ResetEmptyReferences() {
    const auto slots = BoundSlots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!IsZeroAddress(*slots[i])) continue;
        references_[i].SetFieldRecord(slots[i]);
        references_[i].SetDefaults();
        model::SetTouchVariableDefaults(*slots[i]);
    }
}

// The name is freed before it is replaced, so on entry it must be zero or a block this record
// owns. A fresh record samples 50 values with period 1 and scales by 1/1.
void CTrendBufferData::InitRecord(sTRENDBUFREC& record) {
    InitTouchRecord(record.touch);
    record.touch.head.type = model::kTouchTrendBuffer;
    record.touch.head.drawingLevel = kTrendBufferDrawOrder;
    record.flags = TRENDBUF_DEFAULT_FLAGS;
    record.period = 1;
    record.samples = 50;
    record.a1 = 1;
    record.a2 = 1;
    win32::heapFree(record.name);
    record.name = HeapCopy(model::LoadModelString(IDS_NEW_TREND_BUFFER));
    // These two are overwritten without being freed, so a record that is used again has to pass
    // through FreeRecord first, as SetDefaults does.
    record.sampledName = 0;
    record.eventName = 0;
    record.long1027 = 0;
}

// Works on the object's own record as well as on one inside the image. Each listed text is set to
// zero once released, so that no address of a freed block stays behind.
void CTrendBufferData::FreeRecord(sTRENDBUFREC& record) {
    model::FreeTouchTextBuffer(record.touch);
    for (std::size_t text : kArchivedTexts) {
        win32::heapFree(TextAt(record, text));
        SetTextAt(record, text, 0);
    }
}

// Copying a record onto itself must stop here, since the texts would be freed before they could be
// duplicated.
void CTrendBufferData::CopyFromRecord(const sTRENDBUFREC& source) {
    if (&source == &record_) return;
    const VADDR text = model::DuplicateHeapText(source.touch.text);
    FreeRecord(record_);
    // The common touch part at the front is left alone; CopyFrom has the base class handle it.
    // What is copied here still includes the text addresses of the source, which are replaced
    // below.
    std::memcpy(reinterpret_cast<BYTE*>(&record_) + TOUCHREC_COMMON_SIZE,
                reinterpret_cast<const BYTE*>(&source) + TOUCHREC_COMMON_SIZE,
                TRENDBUFREC_SIZE - TOUCHREC_COMMON_SIZE);
    record_.touch.text = text;
    // Replaces the borrowed addresses with blocks of its own. Without this both records would free
    // the same texts.
    for (std::size_t slot : kArchivedTexts) SetTextAt(record_, slot, model::DuplicateHeapText(TextAt(source, slot)));
    BindReferences();
    ResetEmptyReferences();
}

// Overwrites the whole target without freeing anything, so the caller must already have released
// the texts it held.
void CTrendBufferData::CopyRecordOut(sTOUCHREC& target) const {
    auto& out = reinterpret_cast<sTRENDBUFREC&>(target);
    std::memcpy(&out, &record_, TRENDBUFREC_SIZE);
    // The touch text of the written record is a copy of the buffer's name, not of the text held in
    // record_.touch. It is a separate block from the name that the loop below duplicates.
    out.touch.text = model::DuplicateHeapText(record_.name);
    for (std::size_t slot : kArchivedTexts) SetTextAt(out, slot, model::DuplicateHeapText(TextAt(record_, slot)));
    // Only the low 16 bits of the page fit into this field; page 3 is written as 3, while 65537
    // would become 1.
    out.touch.word272 = static_cast<WORD>(record_.page & 0xFFFF);
    out.touch.textBackground = static_cast<WORD>(record_.long1007 & 0xFFFF);
}

// A source of another class gives only what the base class copies; the buffer's own fields then
// stay as they are.
void CTrendBufferData::CopyFrom(const CTouchCellData& other) {
    CTouchCellData::CopyFrom(other);
    const auto* buffer = dynamic_cast<const CTrendBufferData*>(&other);
    if (!buffer || buffer == this) return;
    // The references write into their slots in place: the record holds them.
    CopyFromRecord(buffer->record_);
}

// Releasing comes first because InitRecord overwrites some text addresses without freeing them.
// Unlike ResetEmptyReferences, the loop resets every bound slot, filled or not.
void CTrendBufferData::SetDefaults() {
    FreeRecord(record_);
    CObDataChunk::SetDefaults();
    InitRecord(record_);
    BindReferences();
    for (std::size_t i = 0; i < 5; ++i) {
        references_[i].SetDefaults();
        model::SetTouchVariableDefaults(*BoundSlots()[i]);
    }
}

// An image of another kind changes nothing. One of the right kind but shorter than a whole buffer
// record is handed to the base class only, and the buffer's own fields are kept.
void CTrendBufferData::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    if (!TakesRecordKind(image)) return;
    CTouchCellData::LoadObjectRecord(image, project, pageNumber);
    if (image.size() < TRENDBUFREC_SIZE) return;
    CopyFromRecord(*reinterpret_cast<const sTRENDBUFREC*>(image.data()));
}

// The image must hold a zeroed or properly filled record, because the text addresses found in it
// are freed. An image that is too short is left unchanged.
void CTrendBufferData::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    if (image.size() < TRENDBUFREC_SIZE) return;
    // A record handed in may already hold a copy (the page list writes one
    // first); its blocks go before the new ones are written.
    FreeRecord(*reinterpret_cast<sTRENDBUFREC*>(image.data()));
    // Fills every byte of the record, so it has to run before the base class stores its part; the
    // other way round it would wipe out what the base class wrote.
    CopyRecordOut(*reinterpret_cast<sTOUCHREC*>(image.data()));
    CTouchCellData::StoreObjectRecord(image, project, pageNumber);
}

bool CTrendBufferData::IsSupportedByPanel(model::PavimoDocServices*, const model::PanelDescription& panel) const {
    return (panel.CapabilityFlags() & kTrendsCapability) != 0;
}

// An empty name is kept as a zero address, not as an empty text block.
void CTrendBufferData::SetName(const std::string& name) {
    win32::heapFree(record_.name);
    record_.name = name.empty() ? 0 : HeapCopy(name);
}

// The slot is the byte offset of a text inside the record, as listed in kArchivedTexts, and not an
// index. It is used unchecked, so any other offset would free and overwrite unrelated bytes.
void CTrendBufferData::SetVariableName(std::size_t slot, const std::string& name) {
    win32::heapFree(TextAt(record_, slot));
    SetTextAt(record_, slot, name.empty() ? 0 : HeapCopy(name));
}

std::string CTrendBufferData::GetVariableName(std::size_t slot) const { return HeapText(TextAt(record_, slot)); }

// A zero a2 is accepted here; Validate reports it later as kZeroDivisor.
void CTrendBufferData::SetScaling(LONG a1, LONG a2, LONG b) {
    record_.a1 = a1;
    record_.a2 = a2;
    record_.b = b;
}

// Bits of the mode outside the mask are dropped, so the other flags survive. Choosing the mode on
// the PLC also resets long1007.
void CTrendBufferData::SetSamplingMode(int mode) {
    record_.flags = static_cast<WORD>((record_.flags & ~TRENDBUF_MODE_MASK) | (mode & TRENDBUF_MODE_MASK));
    if (mode & TRENDBUF_MODE_ON_PLC) record_.long1007 = 0;
}

void CTrendBufferData::SetClearMode(int mode) {
    record_.flags = static_cast<WORD>((record_.flags & ~TRENDBUF_CLEAR_MASK) | (mode & TRENDBUF_CLEAR_MASK));
}

// Returns the mask when switched on and 0 when switched off, not the resulting flag word.
WORD CTrendBufferData::SetFlag(WORD mask, bool on) {
    record_.flags = static_cast<WORD>(on ? record_.flags | mask : record_.flags & ~mask);
    return on ? mask : 0;
}

// Key 0 stands for the global table and adds a marker bit to the index; any other key stores the
// plain number. The caller counts from 1.
void CTrendBufferData::SetImageIndex(int tableKey, int index) {
    WORD value = static_cast<WORD>(index);
    if (tableKey == 0) value |= TRENDBUF_GLOBAL_INDEX;
    record_.imageIndex = value;
}

// Returns the first problem found, so the order of the checks decides which message wins. It is
// not a pure check: a variable name that became pointless because the value comes from the PLC is
// released on the way.
int CTrendBufferData::Validate() {
    const WORD flags = record_.flags;
    if (flags & TRENDBUF_SAMPLED_IS_PLC) {
        record_.sampledName = FreeText(record_.sampledName);
        if (!IsValueField(record_.sampled)) return kNoSampledReference;
    } else if (model::IsEmptyHeapText(record_.sampledName)) {
        return kNoSampledReference;
    }
    if (flags & TRENDBUF_MODE_EVENT) {
        if (flags & TRENDBUF_EVENT_IS_PLC) {
            record_.eventName = FreeText(record_.eventName);
            if (!IsValueField(record_.event)) return kNoEventReference;
        } else if (model::IsEmptyHeapText(record_.eventName)) {
            return kNoEventVariable;
        }
    } else if ((flags & TRENDBUF_MODE_ON_PLC) && !IsValueField(record_.sampled)) {
        // Only reached with a sampled value that is not flagged as PLC, because the first check
        // has already turned away a flagged one without a value field.
        return kNoEventReference;
    }
    if (flags & TRENDBUF_STOP_GATED) {
        if (flags & TRENDBUF_STOP_IS_PLC) {
            if (!IsValueField(record_.stop)) return kNoStopReference;
        } else if (model::IsEmptyHeapText(record_.stopName)) {
            return kNoStopVariable;
        }
    }
    // The clear mode spans a masked group of bits, so the whole group is compared; testing for a
    // shared bit could match another mode.
    if ((flags & TRENDBUF_CLEAR_MASK) == TRENDBUF_CLEAR_ON_VARIABLE) {
        if (flags & TRENDBUF_CLEAR_IS_PLC) {
            if (!IsValueField(record_.clear)) return kNoClearReference;
        } else if (model::IsEmptyHeapText(record_.clearName)) {
            return kNoClearVariable;
        }
    }
    if (model::IsEmptyHeapText(record_.name)) return kNoName;
    if (record_.a2 == 0) return kZeroDivisor;
    // The period matters only when no mode bit is set. The lower limit is still valid, the upper
    // one is the first value refused.
    if ((flags & TRENDBUF_MODE_MASK) == 0 && (record_.period < kLowestPeriod || record_.period >= kFirstInvalidPeriod))
        return kBadPeriod;
    return kValid;
}

// A value that does not come from the PLC counts as 4 bytes, so 50 samples need 200. A negative
// sample count is treated as 0. CTrendBufferVector::GetMemoryNeeds applies the same rules and has
// to stay in step.
unsigned long long CTrendBufferData::GetMemoryUse() {
    const int bytes = (record_.flags & TRENDBUF_SAMPLED_IS_PLC) ? model::GetDataTypeByteSize(record_.sampled) : 4;
    // The copy keeps std::max, which takes references, from binding to a field of the packed
    // record.
    const LONG samples = record_.samples;
    return static_cast<unsigned long long>(std::max<LONG>(samples, 0)) * static_cast<unsigned>(bytes);
}

// The returned pointers lead into references_ and live only as long as this object. Stop is listed
// before clear although their indexes are 3 and 2, and the event reference needs both of its
// flags.
std::vector<CRefField*> CTrendBufferData::ActiveReferences() {
    std::vector<CRefField*> active;
    const WORD flags = record_.flags;
    if (flags & TRENDBUF_SAMPLED_IS_PLC) active.push_back(&references_[0]);
    if (flags & 0x0010) active.push_back(&references_[1]);
    if (flags & TRENDBUF_STOP_GATED) active.push_back(&references_[3]);
    if (flags & TRENDBUF_CLEAR_IS_PLC) active.push_back(&references_[2]);
    if ((flags & TRENDBUF_MODE_EVENT) && (flags & TRENDBUF_EVENT_IS_PLC)) active.push_back(&references_[4]);
    return active;
}

void CTrendBufferData::CollectFieldRefs(std::vector<CRefField*>& references) {
    for (CRefField* reference : ActiveReferences()) references.push_back(reference);
}

void CTrendBufferData::CollectBufferTagChanges(std::vector<std::unique_ptr<model::TagChangeRecord>>& changes) {
    const model::Point cells = GetPositionInCells();
    for (CRefField* reference : ActiveReferences()) {
        // The row goes in before the column, each cut to a byte: a buffer at x 3, y 10 passes 10,
        // then 3. A null result means there is nothing to record.
        auto entry = reference->CheckTagBinding(kBufferUsage, static_cast<BYTE>(cells.y),
                                                static_cast<BYTE>(cells.x), std::string{}, 0);
        if (entry) changes.push_back(std::move(entry));
    }
}

void CTrendBufferData::SwapAddressDirection() {
    for (CRefField* reference : ActiveReferences()) reference->SwapAddressDirection();
}

// Covers all six fields whatever the flags say, including the sixth, which has no reference and so
// is not reached through ActiveReferences.
void CTrendBufferData::ValidateAddresses(int flag) {
    for (tagFIELDREC* field : {&record_.clear, &record_.second, &record_.stop, &record_.sampled, &record_.event,
                               &record_.sixth})
        model::ValidateFieldAddress(*field, flag);
}

void CTrendBufferData::ValidateOnPlcSetupChange() {
    for (tagFIELDREC* field : {&record_.clear, &record_.second, &record_.stop, &record_.sampled, &record_.event,
                               &record_.sixth})
        model::RevalidateFieldAddress(*field);
}

// These indexes differ from those of references_: 0 is the clear field here, while references_[0]
// belongs to the sampled one. An index outside 0 to 5 gives null.
const uPLCADR* CTrendBufferData::GetRefAddress(int index) const {
    const tagFIELDREC* slots[] = {&record_.clear, &record_.second, &record_.stop,
                                  &record_.sampled, &record_.event, &record_.sixth};
    return index >= 0 && index < 6 ? &slots[index]->address : nullptr;
}

// The bits follow an order of their own, and the event field needs both 0x10 and 0x20. Mask 0x19
// therefore sets the sampled and clear fields but not the event.
void CTrendBufferData::SetTagIndex(SHORT value, int mask) {
    if (mask & 0x01) record_.sampled.address.record.tagListIndex = value;
    if (mask & 0x02) record_.second.address.record.tagListIndex = value;
    if (mask & 0x04) record_.stop.address.record.tagListIndex = value;
    if (mask & 0x08) record_.clear.address.record.tagListIndex = value;
    if ((mask & 0x30) == 0x30) record_.event.address.record.tagListIndex = value;
}

// Calls CObDataChunk directly and so passes over CTouchCellData. Of the touch part, this function
// itself carries only the revision and the text. Both branches must handle the same items in the
// same order.
void CTrendBufferData::Serialize(CArchive& ar) {
    CObDataChunk::Serialize(ar);
    sTRENDBUFARCHIVE block{};
    if (ar.IsStoring()) {
        block.id = record_.id;
        block.flags = record_.flags;
        block.period = record_.period;
        block.recordSize = TRENDBUFREC_SIZE;
        block.word305 = record_.word305;
        block.a1 = record_.a1;
        block.a2 = record_.a2;
        block.b = record_.b;
        block.sampled = record_.sampled;
        block.second = record_.second;
        block.clear = record_.clear;
        block.stop = record_.stop;
        block.event = record_.event;
        block.byte997 = record_.byte997;
        std::memcpy(block.bytes998, &record_.startSeconds, sizeof block.bytes998);
        block.long1007 = record_.long1007;
        block.page = record_.page;
        block.revision = record_.touch.revision;
        ar.Write(&block, sizeof block);
        // Two placeholders that loading reads and ignores. They must stay, or the texts behind
        // them would be read from the wrong position.
        ar << LONG{0} << LONG{0};
        // Entry 0 is the touch text and the six listed texts follow, shifted by one. Loading
        // unpacks them with the same shift.
        VADDR texts[7] = {record_.touch.text};
        for (std::size_t i = 0; i < 6; ++i) texts[i + 1] = TextAt(record_, kArchivedTexts[i]);
        model::SerializeCharStringArray(texts, 7, ar);
        return;
    }
    // A short block throws before any of the assignments below, so half-read fields never reach
    // the record.
    if (ar.Read(&block, sizeof block) != sizeof block) AfxThrowArchiveException(CArchiveException::endOfFile);
    LONG reserved[2];
    ar >> reserved[0] >> reserved[1];
    record_.id = block.id;
    record_.flags = block.flags;
    record_.period = block.period;
    record_.word305 = block.word305;
    record_.a1 = block.a1;
    record_.a2 = block.a2;
    record_.b = block.b;
    tagFIELDREC* slots[] = {&record_.sampled, &record_.second, &record_.clear, &record_.stop, &record_.event};
    const tagFIELDREC* read[] = {&block.sampled, &block.second, &block.clear, &block.stop, &block.event};
    // Both arrays list the fields in the order of BoundSlots, so one index pairs the archived
    // field, the record's slot and its reference.
    for (std::size_t i = 0; i < 5; ++i) {
        *slots[i] = *read[i];
        model::ClearFieldRecordBlocks(*slots[i]);
        references_[i].SetFieldRecord(slots[i]);
        references_[i].FixNetworkNode();
    }
    record_.byte997 = block.byte997;
    std::memcpy(&record_.startSeconds, block.bytes998, sizeof block.bytes998);
    record_.long1007 = block.long1007;
    record_.page = block.page;
    record_.touch.revision = static_cast<WORD>(block.revision);
    BindReferences();
    // The texts replace the own ones; those read before a damaged one stay.
    model::FreeTouchTextBuffer(record_.touch);
    for (std::size_t slot : kArchivedTexts) SetTextAt(record_, slot, FreeText(TextAt(record_, slot)));
    // Starting from zero means that texts not reached before an exception are stored as 0. The
    // record takes over those already read, so its destructor releases them.
    VADDR texts[7] = {};
    try {
        model::SerializeCharStringArray(texts, 7, ar);
    } catch (...) {
        record_.touch.text = texts[0];
        for (std::size_t i = 0; i < 6; ++i) SetTextAt(record_, kArchivedTexts[i], texts[i + 1]);
        throw;
    }
    record_.touch.text = texts[0];
    for (std::size_t i = 0; i < 6; ++i) SetTextAt(record_, kArchivedTexts[i], texts[i + 1]);
}

namespace {

// Every curve of every trend window of the pages with its page's slot.
template <class Visit>
void ForEachCurve(const CPageVector& pages, Visit visit) {
    // The visitor gets the position in the page vector and the page number separately, as the two
    // need not agree. Returning false ends the whole walk, not just the current window. Empty
    // positions are skipped.
    for (std::size_t slot = 0; slot < pages.size(); ++slot) {
        const CPageData* page = pages[slot];
        if (!page) continue;
        for (CObDataChunk* object : page->GetList(model::PageList::TouchCells))
            if (auto* window = dynamic_cast<CTrendWndData*>(object))
                for (int i = 0; i < window->GetCurveCount(); ++i)
                    if (!visit(*window->GetCurve(i), static_cast<int>(slot), page->GetPageNumber())) return;
    }
}

// Only the low 16 bits of the id are compared, so ids 1 and 65537 would match the same curve.
bool NamesBuffer(const CTrendCurveData& curve, LONG id) { return curve.GetBufferId() == static_cast<WORD>(id); }

}  // namespace

// The first matching curve with a non-empty name wins and ends the search. Without one the present
// name stays.
void CTrendBufferData::TakeNameFromCurves(const CPageVector& pages) {
    ForEachCurve(pages, [this](CTrendCurveData& curve, int, int) {
        if (!NamesBuffer(curve, record_.id) || curve.GetBufferName().empty()) return true;
        SetName(curve.GetBufferName());
        return false;
    });
}

// The curves keep their buffer id and get only the new name; the walk goes on to the end because
// several curves may show the same buffer.
void CTrendBufferData::RenameCurves(const CPageVector& pages) {
    const std::string name = GetName();
    ForEachCurve(pages, [&](CTrendCurveData& curve, int, int) {
        if (NamesBuffer(curve, record_.id)) curve.SetBuffer(curve.GetBufferId(), name);
        return true;
    });
}

// A global buffer, page 0, is usable everywhere. One bound to a page is refused as soon as a curve
// on a different page names it.
BOOL CTrendBufferData::IsUsableOnPage(const CPageVector& pages, int page) const {
    if (record_.page == 0) return TRUE;
    bool elsewhere = false;
    ForEachCurve(pages, [&](CTrendCurveData& curve, int, int number) {
        // Each curve overwrites the result, but the walk stops at the first hit, so a later curve
        // cannot reset it.
        elsewhere = NamesBuffer(curve, record_.id) && number != page;
        return !elsewhere;
    });
    return elsewhere ? FALSE : TRUE;
}

bool CTrendBufferData::IsUsedOnPageOtherThan(const CPageVector& pages, int pageNumber) const {
    bool elsewhere = false;
    ForEachCurve(pages, [&](CTrendCurveData& curve, int, int number) {
        elsewhere = NamesBuffer(curve, record_.id) && number != pageNumber;
        return !elsewhere;
    });
    return elsewhere;
}

// The page is reported as a position in the vector, not as a page number. It is -1 when no curve
// or more than one curve uses the buffer, even if those curves share a window.
bool CTrendBufferData::FindUsingWindow(const CPageVector& pages, int* outPage) const {
    int found = 0;
    int slotFound = -1;
    ForEachCurve(pages, [&](CTrendCurveData& curve, int slot, int) {
        if (NamesBuffer(curve, record_.id)) {
            ++found;
            slotFound = slot;
        }
        return true;
    });
    if (outPage) *outPage = found > 1 ? -1 : slotFound;
    return found > 0;
}

void CTrendBufferData::RegisterTags(CTagVector& tags) {
    for (CRefField* reference : ActiveReferences()) model::RegisterReferenceTag(*reference, tags);
}

// Like RegisterTags, leaves out references that the flags switch off.
void CTrendBufferData::RebindTagsByAddress() {
    for (CRefField* reference : ActiveReferences()) model::RebindReferenceTag(*reference);
}
