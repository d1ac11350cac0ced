/*
 * Gathers pointers to the controller addresses held by a document and its project root into one
 * set. Page fields and touch cells come first, then trend buffers, references embedded in other
 * objects, key macros, and lastly the project's own areas, transfer jobs and alarm blocks. The
 * pointers lead into the live records, so a write through them changes the document, and they hold
 * only while those records stay where they are.
 */
#include "shell/project/LegacyTagReferences.h"

#include <cstring>

#include "model/pages/PageData.h"
#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/RefField.h"
#include "model/macros/MacroKeyData.h"
#include "modelservices/TouchHost.h"
#include "model/touch/TouchCellData.h"
#include "model/touch/TrendBufferVector.h"
#include "sOBHDR.h"
#include "sPROJECT.h"
#include "shell/document/DocumentChunks.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"

namespace {

// The reserved areas, the panel input and output of the project root.
constexpr std::size_t kRootReferences[] = {83, 116, 151, 187, 221, 264};
// Must equal one of the offsets in kRootReferences, since it marks where the mailbox reference is
// inserted.
constexpr std::size_t kPanelInputAt = 221;
// The interlock mailbox block (handle at 466): its reference at 8.
constexpr std::size_t kMailboxHandleAt = 466;
constexpr std::size_t kMailboxReferenceAt = 8;

// Lays the address type over existing bytes without copying; the caller must make sure that a
// whole uPLCADR fits there.
uPLCADR* ReferenceAt(BYTE* bytes) { return reinterpret_cast<uPLCADR*>(bytes); }

// The field's references; the extra records only as far as their block holds them.
LegacyReferenceSet::Field FieldReferences(tagFIELDREC& record) {
    LegacyReferenceSet::Field field;
    field.main = &record.address;
    for (tagFIELDREC& extra : model::ExtraRecords(record)) field.extras.push_back(&extra.address);
    return field;
}

// A null field, such as a failed cast, or a field without a record adds nothing.
void AddField(LegacyTagReferences& out, CFieldRec* field) {
    if (tagFIELDREC* record = field ? field->GetFieldRecord() : nullptr) out.set.fields.push_back(FieldReferences(*record));
}

void AddPageFields(LegacyTagReferences& out, CPageData& page) {
    for (CObDataChunk* object : page.GetList(model::PageList::Fields)) AddField(out, dynamic_cast<CFieldRec*>(object));
    for (CObDataChunk* object : page.GetList(model::PageList::TouchCells))
        if (auto* cell = dynamic_cast<CTouchCellData*>(object)) {
            // A touch cell holds its references inside itself, so they are collected from the cell
            // and then added like ordinary fields.
            std::vector<CRefField*> held;
            cell->CollectFieldRefs(held);
            for (CRefField* field : held) AddField(out, field);
        }
}

void AddEmbeddedReferences(LegacyTagReferences& out, CPageData& page) {
    CObDataChunkVector objects;
    page.CollectObjects(objects);
    for (CObDataChunk* object : objects) {
        // Field records are left to AddPageFields, which takes them with their extra records;
        // adding them here would list them twice.
        if (!object || dynamic_cast<CFieldRec*>(object)) continue;
        const sOBHDR* record = object->GetRecord();
        // The flag is tested first, so an object whose record does not mark a reference is never
        // asked for one.
        if (!record || !(record->refFlags & OBHDR_REF_PRESENT)) continue;
        if (tagFIELDREC* field = object->GetFieldRef()) out.set.fields.push_back({&field->address, {}});
    }
}

// The field records of the key macros' controller commands, the macros' own.
// Only their main address: the extra-record handles of a macro's record are
// not kept up to date (they may name blocks of the image it was read from).
void AddMacroReferences(LegacyTagReferences& out, CDocumentChunks& chunks) {
    std::vector<tagFIELDREC*> records;
    // TableKeys covers the global, page, special and extended keys, and renews the page lists'
    // contexts and codes on the way.
    for (const std::vector<CMacroKeyData*>& table : chunks.KeyMacros().TableKeys())
        for (CMacroKeyData* key : table)
            if (key) key->CollectFieldRecords(records);
    for (tagFIELDREC* record : records) out.set.fields.push_back({&record->address, {}});
}

template <typename Pages>
void ForEachPage(Pages& pages, const std::function<void(CPageData&)>& use) {
    for (CPageData* page : pages)
        if (page) use(*page);
}

void AddProjectReferences(LegacyTagReferences& out, CDocumentChunks& chunks, sPROJECT& project) {
    BYTE* root = reinterpret_cast<BYTE*>(&project);
    for (const std::size_t at : kRootReferences) {
        // The mailbox reference goes directly before the panel input, giving the order 83, 116,
        // 151, 187, mailbox, 221, 264.
        if (at == kPanelInputAt) {
            HGLOBAL mailbox = 0;
            // Offset 466 is not a multiple of 4, so the handle is copied out instead of read in
            // place.
            std::memcpy(&mailbox, root + kMailboxHandleAt, sizeof mailbox);
            auto block = win32::resolve(mailbox);
            // A missing or short mailbox block adds no entry, so the root gives six references
            // instead of seven and later positions shift by one.
            if (block.size() >= kMailboxReferenceAt + sizeof(uPLCADR))
                out.set.project.push_back(ReferenceAt(block.data() + kMailboxReferenceAt));
        }
        out.set.project.push_back(ReferenceAt(root + at));
    }
    // Jobs, like the alarm blocks below, are counted from 1, so the loop includes the count
    // itself.
    for (int position = 1; position <= chunks.transferJobs.GetJobCount(); ++position) {
        CPlc2PlcJob* job = chunks.transferJobs.GetJob(position);
        if (!job) continue;
        // Each job gives its source first and then its destinations in their stored order.
        out.set.project.push_back(ReferenceAt(job->source.address.data()));
        for (CPlc2PlcDest& destination : job->destinations)
            out.set.project.push_back(ReferenceAt(destination.address.data()));
    }
    for (int position = 1; position <= chunks.alarms.GetBlockCount(); ++position)
        if (CAlarmBlock* block = chunks.alarms.GetBlock(position)) out.set.project.push_back(&block->Settings().address);
}

}  // namespace

LegacyTagReferences GatherLegacyTagReferences(CDocumentChunks& chunks, sPROJECT& project) {
    // Transfer jobs keep addresses as raw bytes that ReferenceAt views as uPLCADR, so both sizes
    // must agree.
    static_assert(sizeof(uPLCADR) == TFR_ADDRESS_SIZE);
    LegacyTagReferences out;
    ForEachPage(chunks.chunks.pages, [&](CPageData& page) { AddPageFields(out, page); });
    ForEachPage(chunks.chunks.specialPages, [&](CPageData& page) { AddPageFields(out, page); });
    if (CTrendBufferVector* buffers = model::CurrentTouchHost().GetTrendBuffers()) {
        // The wrapped references stay in the result beside the set, whose entries point to the
        // addresses in their records.
        buffers->CollectFieldRefs(out.wrapped);
        for (CRefField* field : out.wrapped) AddField(out, field);
    }
    ForEachPage(chunks.chunks.pages, [&](CPageData& page) { AddEmbeddedReferences(out, page); });
    ForEachPage(chunks.chunks.specialPages, [&](CPageData& page) { AddEmbeddedReferences(out, page); });
    AddMacroReferences(out, chunks);
    AddProjectReferences(out, chunks, project);
    return out;
}
