/*
 * Packs the texts of TrueType message fields into one heap structure and puts them back into
 * fields with the same object number. The structure has four levels: a head, an array of field
 * entries, an array of lists for each entry, and the joined text bytes of each list. Each level
 * refers to the next by heap address and is a separate allocation. Building hands the block to the
 * caller, applying leaves it intact, and FreeTrueTypeMessageBlock releases all levels.
 */
#include "model/fields/TrueTypeMessageBlock.h"

#include <cstring>
#include <string>
#include <vector>

#include "CLightMLStringBasic.h"
#include "model/fields/MsgTextField.h"
#include "win32/memory.h"

namespace model {

namespace {

// Both the class and the current kind code must fit. A TrueType field object that currently
// reports the plain message kind is left out of building and applying alike.
bool IsTrueTypeMessageField(const CFieldRec* field) {
    return field && dynamic_cast<const CTTFMsgTextField*>(field) &&
           (field->GetKindCode() == TTF_MSG_FIELD_KIND || field->GetKindCode() == TTF_MSG_FIELD_INDEXED_KIND);
}

// Limits the stored count to the whole elements that fit in the resolved memory: a count of 5 over
// 30 bytes of 12-byte elements yields 2.
template <typename T>
std::span<T> ArrayAt(VADDR address, DWORD count) {
    const auto bytes = win32::resolve(address);
    return {reinterpret_cast<T*>(bytes.data()), std::min<std::size_t>(count, bytes.size() / sizeof(T))};
}

VADDR CopyToHeap(const void* data, std::size_t size) {
    // Asks for at least one byte, so empty data still gets an address and a zero result can only
    // mean that the allocation failed.
    const VADDR block = win32::heapCalloc(std::max<std::size_t>(size, 1));
    if (block && size) std::memcpy(win32::resolve(block).data(), data, size);
    return block;
}

void FreeLists(const sTTFMSGFIELD& field) {
    for (const sTTFMSGLIST& list : ArrayAt<const sTTFMSGLIST>(field.lists, field.listCount)) win32::heapFree(list.bytes);
    win32::heapFree(field.lists);
}

// On failure the text blocks made so far are freed and false is returned. The entry is filled in
// only after all lists have their bytes; on success it owns them and the list array.
bool BuildLists(const CMsgTextField& field, sTTFMSGFIELD& entry) {
    const auto& lists = field.GetMessageLists();
    std::vector<sTTFMSGLIST> built(lists.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        std::string bytes;
        for (const CLightMLStringBasic* message : lists[i]->GetStringVector()) {
            CString packed;
            if (message) message->GetBSTR(packed);
            bytes += packed.str();
        }
        built[i] = {static_cast<DWORD>(lists[i]->GetStringVector().size()), static_cast<DWORD>(bytes.size()),
                    CopyToHeap(bytes.data(), bytes.size())};
        if (!built[i].bytes) {
            for (std::size_t made = 0; made < i; ++made) win32::heapFree(built[made].bytes);
            return false;
        }
    }
    entry.listCount = static_cast<DWORD>(built.size());
    entry.lists = CopyToHeap(built.data(), built.size() * sizeof(sTTFMSGLIST));
    if (!entry.lists)
        for (const sTTFMSGLIST& list : built) win32::heapFree(list.bytes);
    return entry.lists != 0;
}

// The packed forms of a list's bytes given to the list's messages in order.
void ApplyList(const sTTFMSGLIST& stored, CMsgString& list) {
    const auto bytes = win32::resolve(stored.bytes);
    const std::size_t size = std::min<std::size_t>(stored.byteSize, bytes.size());
    std::size_t at = 0;
    for (CLightMLStringBasic* message : list.GetStringVector()) {
        // At least two bytes are needed to work out the length of the next packed text. Stopping
        // early keeps the messages already set and leaves the rest with their old text.
        if (at + 2 > size) return;
        const std::size_t length = PackedTextLength(bytes[at], bytes[at + 1]);
        // The length covers the whole packed form. With 10 bytes stored and a first text of 6, a
        // second of 5 exceeds the 4 left and ends the loop.
        if (length > size - at) return;
        if (message) message->PutBSTR(CString(reinterpret_cast<const char*>(bytes.data() + at), static_cast<int>(length)));
        at += length;
    }
}

}  // namespace

// Returns 0 only when an allocation fails, after freeing what was built. If no field qualifies,
// the result is still a valid block, with a count of 0 and no field array.
VADDR BuildTrueTypeMessageBlock(std::span<CFieldRec* const> fields) {
    std::vector<sTTFMSGFIELD> entries;
    for (CFieldRec* field : fields) {
        if (!IsTrueTypeMessageField(field)) continue;
        sTTFMSGFIELD entry{field->GetNumber(), 0, 0};
        const bool built = BuildLists(static_cast<const CMsgTextField&>(*field), entry);
        entries.push_back(entry);
        if (!built) {
            for (const sTTFMSGFIELD& made : entries) FreeLists(made);
            return 0;
        }
    }
    const sTTFMSGBLOCK head{static_cast<DWORD>(entries.size()),
                            entries.empty() ? 0 : CopyToHeap(entries.data(), entries.size() * sizeof(sTTFMSGFIELD))};
    const VADDR block = (entries.empty() || head.fields) ? CopyToHeap(&head, sizeof head) : 0;
    if (!block) {
        for (const sTTFMSGFIELD& made : entries) FreeLists(made);
        win32::heapFree(head.fields);
    }
    return block;
}

// Returns the number of entries that found their field. Each entry goes to the first field with
// its number, and lists are paired by position up to the shorter side, so surplus lists on either
// side are ignored.
int ApplyTrueTypeMessageBlock(VADDR block, std::span<CFieldRec* const> fields) {
    const auto* head = win32::resolveAs<sTTFMSGBLOCK>(block);
    if (!head) return 0;
    int applied = 0;
    for (const sTTFMSGFIELD& entry : ArrayAt<const sTTFMSGFIELD>(head->fields, head->fieldCount)) {
        for (CFieldRec* field : fields) {
            if (!IsTrueTypeMessageField(field) || field->GetNumber() != entry.objectNumber) continue;
            auto& lists = static_cast<CMsgTextField*>(field)->GetMessageLists();
            const auto stored = ArrayAt<const sTTFMSGLIST>(entry.lists, entry.listCount);
            for (std::size_t i = 0; i < std::min(stored.size(), lists.size()); ++i) ApplyList(stored[i], *lists[i]);
            ++applied;
            break;
        }
    }
    return applied;
}

void FreeTrueTypeMessageBlock(VADDR block) {
    const auto* head = win32::resolveAs<sTTFMSGBLOCK>(block);
    if (!head) return;
    // Freed from the innermost level outwards, because the addresses of each level are stored in
    // the one above it.
    for (const sTTFMSGFIELD& entry : ArrayAt<const sTTFMSGFIELD>(head->fields, head->fieldCount)) FreeLists(entry);
    win32::heapFree(head->fields);
    win32::heapFree(block);
}

}  // namespace model
