/*
 * Owns the trend buffers of a project and moves them between the object list and the project
 * image. The image keeps global buffers, those with page 0, in a table of their own and the others
 * among the touch records of their page. Loading picks its route by the layout number in the
 * project extension and appends to the list. Storing writes the global table and the page lists in
 * separate calls, numbering the buffers within each. The remaining functions keep ids and page
 * numbers consistent and pass work on to each buffer.
 */
#include "model/touch/TrendBufferVector.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "modelservices/PageListHost.h"
#include "model/touch/FieldDataFormat.h"
#include "model/touch/TouchKinds.h"
#include "sOBLISTREC.h"
#include "win32/memory.h"

namespace {

// The records a table or page entry names; empty when the array is not a
// live block of that many addresses.
std::span<VADDR> AddressArray(VADDR array, std::size_t count) {
    if (count == 0) return {};
    auto bytes = win32::resolve(array, count * sizeof(VADDR));
    if (bytes.empty()) return {};
    return {reinterpret_cast<VADDR*>(bytes.data()), count};
}

// A buffer record of the image; null when the address names no block of a
// whole record or the record is of another kind.
const sTRENDBUFREC* BufferRecord(VADDR address) {
    auto bytes = win32::resolve(address, TRENDBUFREC_SIZE);
    if (bytes.empty() || bytes[0] != model::kTouchTrendBuffer) return nullptr;
    return reinterpret_cast<const sTRENDBUFREC*>(bytes.data());
}

sPROJECTEXT* Folder(const sPROJECT& project) {
    // The address counts only when a presence flag is set, so code that creates the extension has
    // to set both.
    if ((project.extensionFlags & PROJECTEXT_PRESENT_MASK) == 0) return nullptr;
    return win32::resolveAs<sPROJECTEXT>(project.extension);
}

// The result is a view into the image and becomes invalid once the list block is replaced;
// StorePageBuffers fetches it again for that reason.
std::span<sOBLISTREC> PageEntries(const sPROJECTEXT& folder) {
    if (folder.pageListCount == 0) return {};
    auto bytes = win32::resolve(folder.pageLists, std::size_t{folder.pageListCount} * sizeof(sOBLISTREC));
    if (bytes.empty()) return {};
    return {reinterpret_cast<sOBLISTREC*>(bytes.data()), folder.pageListCount};
}

const sTRENDBUFTABLE* GlobalTable(const sPROJECTEXT& folder) {
    return win32::resolveAs<sTRENDBUFTABLE>(folder.trendBuffers);
}

}  // namespace

void CTrendBufferVector::SwapAddressDirection() {
    for (CTrendBufferData* buffer : buffers_) buffer->SwapAddressDirection();
}

void CTrendBufferVector::CollectFieldRefs(std::vector<CRefField*>& references) {
    for (CTrendBufferData* buffer : buffers_) buffer->CollectFieldRefs(references);
}

void CTrendBufferVector::ValidateAddresses(int flag) {
    for (CTrendBufferData* buffer : buffers_) buffer->ValidateAddresses(flag);
}

void CTrendBufferVector::ValidateOnPlcSetupChange() {
    for (CTrendBufferData* buffer : buffers_) buffer->ValidateOnPlcSetupChange();
}

// Leaves the object list layout to LoadFromProject. Buffers are added to those already held, so a
// reload needs DeleteAll first.
void CTrendBufferVector::LoadFromImage(const sPROJECT& project) {
    owner_ = &project;
    const sPROJECTEXT* folder = Folder(project);
    if (!folder || folder->layout == PROJECTEXT_LAYOUT_OBJECT_LISTS) return;
    if (const sTRENDBUFTABLE* table = GlobalTable(*folder))
        for (VADDR address : AddressArray(table->records, table->count))
            if (const sTRENDBUFREC* record = BufferRecord(address)) buffers_.push_back(new CTrendBufferData(*record));
    // For this layout only the global table is read, not the page lists.
    if (folder->layout == PROJECTEXT_LAYOUT_OLDEST_TOUCH) return;
    // The page lists hold other touch records too; BufferRecord filters them out by kind.
    for (const sOBLISTREC& entry : PageEntries(*folder))
        for (VADDR address : AddressArray(entry.records, entry.count))
            if (const sTRENDBUFREC* record = BufferRecord(address)) buffers_.push_back(new CTrendBufferData(*record));
}

// Counterpart of LoadFromImage for the newer layouts. Here each record goes through
// LoadObjectRecord, which also lets the base class read its part and receives the page.
void CTrendBufferVector::LoadFromProject(const sPROJECT& project) {
    owner_ = &project;
    const sPROJECTEXT* folder = Folder(project);
    if (!folder || folder->layout < PROJECTEXT_LAYOUT_OBJECT_LISTS) return;
    auto load = [&](VADDR address, int page) {
        const sTRENDBUFREC* record = BufferRecord(address);
        if (!record) return;
        auto* buffer = new CTrendBufferData;
        buffer->LoadObjectRecord({reinterpret_cast<const BYTE*>(record), TRENDBUFREC_SIZE}, &project, page);
        buffers_.push_back(buffer);
    };
    if (folder->layout == PROJECTEXT_LAYOUT_OBJECT_LISTS)
        if (const sTRENDBUFTABLE* table = GlobalTable(*folder))
            for (VADDR address : AddressArray(table->records, table->count)) load(address, 0);
    // The image counts pages from 0 and the buffers from 1, because page 0 means global: pageIndex
    // 0 becomes page 1.
    for (const sOBLISTREC& entry : PageEntries(*folder))
        for (VADDR address : AddressArray(entry.records, entry.count)) load(address, entry.pageIndex + 1);
}

// Works from the inside out: records, then their array, then the table, since each level is found
// only through the next. The caller's own copy of the address is not cleared and must be reset or
// replaced.
void CTrendBufferVector::FreeImageTable(VADDR address) {
    if (auto* table = win32::resolveAs<sTRENDBUFTABLE>(address)) {
        for (VADDR& record : AddressArray(table->records, table->count)) {
            model::FreeTouchRecord(record);
            record = 0;
        }
        win32::heapFree(table->records);
    }
    win32::heapFree(address);
}

bool CTrendBufferVector::StoreGlobalTable(sPROJECT& project, bool current) {
    std::vector<CTrendBufferData*> globals;
    std::copy_if(buffers_.begin(), buffers_.end(), std::back_inserter(globals),
                 [](const CTrendBufferData* b) { return b->GetPage() == 0; });
    sPROJECTEXT* folder = Folder(project);
    // With no global buffers an old table is removed, but no extension is created just to hold
    // nothing.
    if (globals.empty()) {
        if (folder) FreeImageTable(folder->trendBuffers), folder->trendBuffers = 0;
        return true;
    }
    if (!folder) {
        project.extension = win32::heapCalloc(sizeof(sPROJECTEXT));
        if (!project.extension) return false;
        // Without this flag Folder would not find the block that was just allocated.
        project.extensionFlags |= 0x01;
        folder = Folder(project);
    }
    FreeImageTable(folder->trendBuffers);
    folder->trendBuffers = win32::heapCalloc(sizeof(sTRENDBUFTABLE));
    auto* table = win32::resolveAs<sTRENDBUFTABLE>(folder->trendBuffers);
    if (!table) return false;
    // The count goes in only with its array: a reader never finds a count
    // over a missing array.
    const WORD lowest = current ? PROJECTEXT_LAYOUT_OBJECT_LISTS : PROJECTEXT_LAYOUT_TOUCH_LISTS;
    // An extension of a lower layout keeps the empty table, and the call still counts as a
    // success.
    if (folder->layout < lowest) return true;
    table->records = win32::heapCalloc(globals.size() * sizeof(VADDR));
    const std::span<VADDR> records = AddressArray(table->records, globals.size());
    if (records.empty()) return false;
    table->count = static_cast<WORD>(globals.size());
    for (std::size_t i = 0; i < globals.size(); ++i) {
        CTrendBufferData& buffer = *globals[i];
        // Set before the record is written so that the image carries it. Numbers start at 1, with
        // key 0 adding the global marker.
        buffer.SetImageIndex(0, static_cast<int>(i + 1));
        records[i] = buffer.NewRecord();
        auto bytes = win32::resolve(records[i], TRENDBUFREC_SIZE);
        if (bytes.empty()) return false;
        if (current) {
            buffer.StoreObjectRecord(bytes, &project, 0);
            // The link counts from 0, so the first buffer has link 0 but image index 1. It is
            // written last because storing the record overwrites every byte.
            reinterpret_cast<sOBHDR*>(bytes.data())->link = static_cast<DWORD>(i);
        } else {
            buffer.CopyRecordOut(*reinterpret_cast<sTOUCHREC*>(bytes.data()));
        }
    }
    return true;
}

bool CTrendBufferVector::StoreToImageV4(sPROJECT& project) { return StoreGlobalTable(project, true); }
bool CTrendBufferVector::StoreToImage(sPROJECT& project) { return StoreGlobalTable(project, false); }

// Appends the buffers to the touch lists already in the image, so those lists must not contain
// them yet; a second run would add them again.
bool CTrendBufferVector::StorePageBuffers(sPROJECT& project) {
    sPROJECTEXT* folder = Folder(project);
    // Without an extension there is nowhere to put page buffers, so this succeeds only if every
    // buffer is global.
    if (!folder) return CountOnPage(0) == static_cast<int>(buffers_.size());
    LONG lastPage = 0;
    for (const CTrendBufferData* buffer : buffers_) lastPage = std::max(lastPage, buffer->GetPage());
    for (LONG page = 1; page <= lastPage; ++page) {
        std::vector<CTrendBufferData*> own;
        for (CTrendBufferData* buffer : buffers_)
            if (buffer->GetPage() == page) own.push_back(buffer);
        if (own.empty()) continue;
        std::span<sOBLISTREC> entries = PageEntries(*folder);
        // The entry must match in kind as well as in page, and its page index is one below the
        // page number.
        auto entry = std::find_if(entries.begin(), entries.end(), [page](const sOBLISTREC& e) {
            return e.kind == OBLIST_KIND_PAGE && e.pageIndex == page - 1;
        });
        if (entry == entries.end()) {
            // A page whose touch list had no entry gets one at the end.
            const std::size_t count = entries.size() + 1;
            const VADDR grown = win32::heapCalloc(count * sizeof(sOBLISTREC));
            auto bytes = win32::resolve(grown, count * sizeof(sOBLISTREC));
            if (bytes.empty()) return false;
            if (!entries.empty()) std::memcpy(bytes.data(), entries.data(), entries.size_bytes());
            // Freed only after the entries were copied. From here on the old span and iterator
            // point into a released block, so both are fetched anew below.
            win32::heapFree(folder->pageLists);
            folder->pageLists = grown;
            folder->pageListCount = static_cast<WORD>(count);
            ++folder->totalLists;
            entries = PageEntries(*folder);
            entry = entries.end() - 1;
            // The new entry comes from zeroed memory, so its record count is 0 and the code below
            // can treat it like an existing one.
            entry->kind = OBLIST_KIND_PAGE;
            entry->pageIndex = static_cast<WORD>(page - 1);
        }
        // With 3 records in the list and 2 own buffers the new array has 5 places. The buffers get
        // links 3 and 4 but image indexes 1 and 2, which count buffers only.
        const std::size_t count = std::size_t{entry->count} + own.size();
        const VADDR grown = win32::heapCalloc(count * sizeof(VADDR));
        const std::span<VADDR> records = AddressArray(grown, count);
        if (records.empty()) return false;
        const std::span<VADDR> old = AddressArray(entry->records, entry->count);
        std::copy(old.begin(), old.end(), records.begin());
        for (std::size_t n = 0; n < own.size(); ++n) {
            own[n]->SetImageIndex(page, static_cast<int>(n + 1));
            const VADDR address = own[n]->NewRecord();
            auto bytes = win32::resolve(address, TRENDBUFREC_SIZE);
            if (bytes.empty()) return win32::heapFree(grown), false;
            own[n]->StoreObjectRecord(bytes, &project, page);
            reinterpret_cast<sOBHDR*>(bytes.data())->link = static_cast<DWORD>(old.size() + n);
            records[old.size() + n] = address;
        }
        // The entry changes over only when all records are written, so a failure in the loop above
        // leaves it with its old list.
        win32::heapFree(entry->records);
        entry->records = grown;
        entry->count = static_cast<WORD>(count);
    }
    return true;
}

// Page 0 counts the global buffers.
int CTrendBufferVector::CountOnPage(LONG page) const {
    return static_cast<int>(std::count_if(buffers_.begin(), buffers_.end(),
                                          [page](const CTrendBufferData* b) { return b->GetPage() == page; }));
}

CTrendBufferData* CTrendBufferVector::FindById(LONG id) const {
    auto it =
        std::find_if(buffers_.begin(), buffers_.end(), [id](const CTrendBufferData* b) { return b->GetId() == id; });
    return it == buffers_.end() ? nullptr : *it;
}

// Goes one above the largest id and does not fill gaps: ids 2 and 7 give 8, and an empty list
// gives 1.
LONG CTrendBufferVector::NextFreeId() const {
    LONG largest = 0;
    for (const CTrendBufferData* buffer : buffers_) largest = std::max(largest, buffer->GetId());
    return largest + 1;
}

CTrendBufferVector::PageStatistics CTrendBufferVector::GetPageStatistics(int pageCount) const {
    PageStatistics statistics;
    statistics.globalCount = CountOnPage(0);
    for (int page = 1; page <= pageCount; ++page) {
        const int count = CountOnPage(page);
        // On a tie the earlier page is kept: counts of 2, 5 and 5 report page 2.
        if (count <= statistics.largestPageCount) continue;
        statistics.largestPageCount = count;
        statistics.firstLargestPage = page;
    }
    return statistics;
}

// Expects a page of at least 1; with 0 the global buffers would be moved onto page 1.
void CTrendBufferVector::InsertPage(LONG page) {
    for (CTrendBufferData* buffer : buffers_)
        if (buffer->GetPage() >= page) buffer->SetPage(buffer->GetPage() + 1);
}

// The page must be at least 1, since 0 would delete the global buffers. Pointers to the deleted
// buffers, such as those from FindById, become invalid.
void CTrendBufferVector::RemovePage(LONG page) {
    // The predicate runs exactly once per element, so deleting inside it cannot free a buffer
    // twice. This has to precede the shift below, which moves the buffers of the next page onto
    // the number removed.
    std::erase_if(buffers_, [page](CTrendBufferData* buffer) {
        if (buffer->GetPage() != page) return false;
        delete buffer;
        return true;
    });
    for (CTrendBufferData* buffer : buffers_)
        if (buffer->GetPage() > page) buffer->SetPage(buffer->GetPage() - 1);
}

void CTrendBufferVector::CallOnAll(std::vector<std::unique_ptr<model::TagChangeRecord>>& changes) {
    for (CTrendBufferData* buffer : buffers_) buffer->CollectBufferTagChanges(changes);
}

std::vector<model::TrendBufferNeed> CTrendBufferVector::GetMemoryNeeds() const {
    std::vector<model::TrendBufferNeed> needs;
    for (CTrendBufferData* buffer : buffers_) {
        const sTRENDBUFREC& record = buffer->GetBufferRecord();

        model::TrendBufferNeed need;
        const LONG samples = record.samples;
        need.samples = static_cast<DWORD>(std::max<LONG>(samples, 0));
        need.flags = record.flags;
        // Follows the same size rule as CTrendBufferData::GetMemoryUse, but keeps count and size
        // apart instead of multiplying them.
        need.sampleSize = (record.flags & TRENDBUF_SAMPLED_IS_PLC)
                              ? static_cast<DWORD>(model::GetDataTypeByteSize(buffer->GetBufferRecord().sampled))
                              : 4;
        needs.push_back(need);
    }
    return needs;
}

// The list owns its buffers; clearing it afterwards leaves no dangling pointers for later calls.
void CTrendBufferVector::DeleteAll() {
    for (CTrendBufferData* buffer : buffers_) delete buffer;
    buffers_.clear();
}
