// Packed form of key macros: key records, tables and the table array.
#include "model/macros/KeyMacroTables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "StringFolder.h"
#include "afx/CString.h"
#include "model/project/ModelStrings.h"
#include "model/pages/PageData.h"
#include "model/macros/MacroHost.h"
#include "modelservices/PavimoDocServices.h"
#include "win32/memory.h"

namespace {

// Event types in the order their blocks are stored and loaded.
constexpr int kStoreOrder[] = {KEY_EVENT_PRESSED, KEY_EVENT_RELEASED, KEY_EVENT_FAST_AUTOREPEAT, KEY_EVENT_POWER_UP};
constexpr SHORT kImageDisplayOpcode = 134;
constexpr SHORT kSendCommandOpcode = 74;
// Byte offset of the four-byte string index, so parameters shorter than 115 bytes hold none.
constexpr std::size_t kSendStringIndexAt = 111;
constexpr SHORT kDisplayTextOpcode = 81;

// The project whose tables are being freed; the current document's project
// otherwise.
sPROJECT* releasingProject = nullptr;
// Two marker bytes come before the addresses: entry i starts at 2 + i * sizeof(VADDR).
constexpr std::size_t kArrayHead = 2;

// Copies the bytes because packed offsets need not be aligned. There is no range check here, so
// the caller must know that both bytes exist.
WORD ReadWord(std::span<const BYTE> bytes, std::size_t at) {
    WORD value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

VADDR ReadAddress(std::span<const BYTE> bytes, std::size_t at) {
    VADDR value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The bytes of a macro block that its length word covers; empty when the
// block is missing or its length runs past it.
std::span<const BYTE> MacroBlockBytes(VADDR block) {
    auto bytes = win32::resolve(block);
    if (bytes.size() < MACRO_BLOCK_HEAD_SIZE) return {};
    // The length word does not count itself: a value of 20 covers 22 bytes.
    const std::size_t end = std::size_t{2} + ReadWord(bytes, 0);
    if (end > bytes.size()) return {};
    return bytes.first(end);
}

// Calls visit(index, opcode, length, parameters) for each whole record.
template <typename Visit>
void ForEachAction(std::span<const BYTE> block, Visit visit) {
    if (block.size() < MACRO_BLOCK_HEAD_SIZE) return;
    const WORD count = ReadWord(block, 6);
    std::size_t at = MACRO_BLOCK_HEAD_SIZE;
    // Stops at the record count or at the first record that does not fit, whichever comes first.
    // The offset never passes the block size, so the unsigned subtraction cannot wrap.
    for (WORD i = 0; i < count && block.size() - at >= ACTION_HEADER_SIZE; ++i) {
        const SHORT opcode = static_cast<SHORT>(ReadWord(block, at));
        const WORD length = ReadWord(block, at + 2);
        if (block.size() - at - ACTION_HEADER_SIZE < length) return;
        // A visitor returns false to end the walk early, as DescribeBlockAction does once it has
        // found its record.
        if (!visit(i, opcode, length, block.data() + at + ACTION_HEADER_SIZE)) return;
        at += ACTION_HEADER_SIZE + std::size_t{length};
    }
}

// A stored send-command action holds one reference to its command string.
void ReleaseCommandString(const BYTE* parameters, WORD length) {
    DWORD index = 0;
    if (length < kSendStringIndexAt + sizeof index) return;
    std::memcpy(&index, parameters + kSendStringIndexAt, sizeof index);
    sPROJECT* project = releasingProject;
    if (!project) {
        model::PavimoDocServices* document = model::GetCurrentDoc();
        project = document ? document->GetProject() : nullptr;
    }
    // The index is stored in 32 bits but strings are numbered with 16. Larger values are skipped,
    // since a cast would turn 0x10001 into 1 and release a different string. Index 0 releases
    // nothing.
    if (project && index != 0 && index <= 0xFFFF) RemoveString(static_cast<WORD>(index), project, nullptr, 0, TRUE);
}

// A multi-language display-text action (length 5, count byte 0) holds one
// reference to its text; a single-language one carries its text inline.
void ReleaseDisplayText(const BYTE* parameters, WORD length) {
    constexpr WORD kMultiLength = 5;
    // The index fills bytes 3 and 4, so the length test also keeps the read below inside the
    // parameters.
    if (length != kMultiLength || parameters[2] != 0) return;
    WORD index = 0;
    std::memcpy(&index, parameters + 3, sizeof index);
    sPROJECT* project = releasingProject;
    if (!project) {
        model::PavimoDocServices* document = model::GetCurrentDoc();
        project = document ? document->GetProject() : nullptr;
    }
    if (project && index != 0) RemoveString(index, project, nullptr, 0, TRUE);
}

// The blocks must go first, because their addresses are held in the record.
void FreeKeyRecord(VADDR address) {
    if (auto* key = win32::resolveAs<sKEYMACROKEY>(address))
        for (int slot = 0; slot < KEYMACRO_EVENT_SLOTS; ++slot) FreeMacroBlock(key->blocks[slot]);
    win32::heapFree(address);
}

}  // namespace

// Packs each non-empty macro into its own heap block and returns the next unused block number.
// Starting at 1 with three non-empty macros, the blocks get 1, 2 and 3 and the result is 4.
// Failure returns 0, so numbering has to start above 0. The record itself stays with the caller in
// both cases.
int CMacroKeyData::StoreToPacked(sKEYMACROKEY& record, int nextBlock) {
    record.keyCode = keyCode_;
    // Empty macros keep address 0, and the clean-up below walks every slot, so none may hold
    // leftover data.
    std::memset(record.blocks, 0, sizeof record.blocks);
    for (int eventType : kStoreOrder) {
        CPrimitiveDataVector* macro = GetPrimitiveList(eventType);
        if (macro->IsEmpty()) continue;
        macro->PrepareForStore();
        const DWORD size = macro->GetBlockSize();
        // A size above 65541 bytes takes the same path as a failed allocation.
        const VADDR block = size <= 0xFFFF + 6u ? win32::heapCalloc(size) : 0;
        if (!block || !macro->StoreToBlock(win32::resolve(block, size), static_cast<WORD>(nextBlock))) {
            // The block that failed is freed directly, without walking its actions. The finished
            // blocks go through FreeMacroBlock, which also releases the strings and images they
            // refer to.
            win32::heapFree(block);
            for (int slot = 0; slot < KEYMACRO_EVENT_SLOTS; ++slot) {
                FreeMacroBlock(record.blocks[slot]);
                record.blocks[slot] = 0;
            }
            return 0;
        }
        // The slot follows from the event type, not from the position in kStoreOrder: type 1 goes
        // to slot 0. LoadFromPacked uses the same rule.
        record.blocks[eventType - 1] = block;
        ++nextBlock;
    }
    return nextBlock;
}

// Reads what it can: a damaged block makes the result false, but the other events are still
// loaded. A null record counts as intact and leaves the key unchanged. Whether a touch key still
// exists is reported separately through SetValid, not through the result.
bool CMacroKeyData::LoadFromPacked(const sKEYMACROKEY* record, const CPageData* page, BOOL touchKeyList) {
    if (!record) return true;
    keyCode_ = record->keyCode;
    bool intact = true;
    for (int eventType : kStoreOrder) {
        const VADDR address = record->blocks[eventType - 1];
        if (!address) continue;
        const auto block = MacroBlockBytes(address);
        if (block.empty()) {
            intact = false;
            continue;
        }
        // A block without actions is intact and leaves its macro as it is.
        if (ReadWord(block, 6) == 0) continue;
        if (!GetPrimitiveList(eventType)->LoadFromBlock(block)) intact = false;
    }
    // A touch key must still be backed by something. In the touch key list that is a trigger
    // number of the current project, where number n stands for code KEY_CODE_USER_BASE + n.
    // Otherwise it is a touch cell on the given page. With neither a list nor a page the key
    // becomes invalid.
    if (IsTouchKey()) {
        bool valid = false;
        if (touchKeyList) {
            model::PavimoDocServices* document = model::GetCurrentDoc();
            const auto numbers = model::TriggerKeyNumbers(document ? document->GetProject() : nullptr);
            valid = std::any_of(numbers.begin(), numbers.end(),
                                [&](WORD n) { return KEY_CODE_USER_BASE + n == keyCode_; });
        } else if (page) {
            valid = model::CurrentMacroHost().PageHasTouchKey(*page, keyCode_);
        }
        if (!valid) SetValid(FALSE);
    }
    return intact;
}

// Fills the table header and packs all keys. The address array is entered in table.keys only after
// every key has succeeded, so after a failure the caller has nothing but the table itself to free.
bool CMacroKeyDataVector::StoreToRecord(sKEYMACROTABLE& table) const {
    table.tableId = static_cast<WORD>(tableId_);
    table.keyCount = static_cast<WORD>(keys_.size());
    table.reserved = 0;
    table.keys = 0;
    if (keys_.empty()) return true;
    if (keys_.size() > 0xFFFF) return false;
    const std::size_t arraySize = keys_.size() * sizeof(VADDR);
    const VADDR pointers = win32::heapCalloc(arraySize);
    if (!pointers) return false;
    auto slots = win32::resolve(pointers, arraySize);
    // Block numbers run on across the keys of a table: if the first key stores two macros, the
    // second key starts at 3.
    int nextBlock = 1;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const VADDR address = win32::heapCalloc(sizeof(sKEYMACROKEY));
        auto* record = win32::resolveAs<sKEYMACROKEY>(address);
        // A failed record allocation is turned into 0 and so shares the clean-up with a failed
        // StoreToPacked.
        nextBlock = record ? keys_[i]->StoreToPacked(*record, nextBlock) : 0;
        if (nextBlock == 0) {
            win32::heapFree(address);
            // StoreToPacked has already freed the blocks of the failing key, so only the keys
            // before it need a full release.
            for (std::size_t j = 0; j < i; ++j) FreeKeyRecord(ReadAddress(slots, j * sizeof(VADDR)));
            win32::heapFree(pointers);
            return false;
        }
        std::memcpy(slots.data() + i * sizeof(VADDR), &address, sizeof address);
    }
    table.keys = pointers;
    return true;
}

bool CMacroKeyDataVector::LoadFromRecord(const sKEYMACROTABLE& table, const CPageData* page) {
    return LoadKeys(table, page, false);
}

bool CMacroKeyDataVector::LoadTouchKeysFromRecord(const sKEYMACROTABLE& table) {
    return LoadKeys(table, nullptr, true);
}

// Appends the loaded keys to those already in the list. A false result means that something was
// unreadable, yet the keys that could be read are kept.
bool CMacroKeyDataVector::LoadKeys(const sKEYMACROTABLE& table, const CPageData* page, bool touchKeys) {
    tableId_ = table.tableId;
    if (table.keyCount == 0) return true;
    auto slots = win32::resolve(table.keys, std::size_t{table.keyCount} * sizeof(VADDR));
    if (slots.empty()) return false;
    bool intact = true;
    for (WORD i = 0; i < table.keyCount; ++i) {
        const VADDR address = ReadAddress(slots, std::size_t{i} * sizeof(VADDR));
        // An empty slot is skipped and does not count as damage.
        if (!address) continue;
        const auto* record = win32::resolveAs<sKEYMACROKEY>(address);
        if (!record) {
            intact = false;
            continue;
        }
        const bool touchCode = record->keyCode >= KEY_CODE_USER_BASE;
        // The touch key pass takes only codes from KEY_CODE_USER_BASE upwards. The normal pass
        // drops such codes from the system table; in other tables they go on to the page check in
        // LoadFromPacked.
        if (touchKeys ? !touchCode : (table.tableId == KEYMACRO_TABLE_SYSTEM && touchCode)) continue;
        auto key = std::make_unique<CMacroKeyData>();
        if (!key->LoadFromPacked(record, page, touchKeys ? TRUE : FALSE)) intact = false;
        // The list takes over valid keys. An invalid key is destroyed here with its unique_ptr and
        // does not change the result.
        if (key->IsValid()) keys_.push_back(key.release());
    }
    return intact;
}

// The caller owns the returned table and releases it with FreeKeyMacroTable; 0 means that nothing
// was stored.
VADDR StoreKeyMacroTable(const CMacroKeyDataVector& list) {
    const VADDR address = win32::heapCalloc(sizeof(sKEYMACROTABLE));
    auto* table = win32::resolveAs<sKEYMACROTABLE>(address);
    if (!table) return 0;
    if (!list.StoreToRecord(*table)) {
        win32::heapFree(address);
        return 0;
    }
    return address;
}

// Replaces all tables of the project. The old ones are freed first, so a later failure leaves the
// project without tables, not with the previous ones. Null and empty lists are left out, which
// means that a table's index can differ from the index of its list.
bool StoreKeyMacroTables(sPROJECT& project, const std::vector<const CMacroKeyDataVector*>& lists) {
    FreeKeyMacroTables(project);
    std::vector<const CMacroKeyDataVector*> stored;
    for (const CMacroKeyDataVector* list : lists)
        if (list && !list->Keys().empty()) stored.push_back(list);
    if (stored.empty()) return true;
    if (stored.size() > 0xFFFF) return false;
    const std::size_t size = kArrayHead + stored.size() * sizeof(VADDR);
    // The array comes from GlobalAlloc while tables, records and blocks come from the win32 heap,
    // so each needs its own matching free call.
    const HGLOBAL array = GlobalAlloc(GHND, size);
    auto bytes = win32::resolve(array, size);
    if (bytes.empty()) return false;
    const WORD marker = KEYMACRO_ARRAY_MARKER;
    std::memcpy(bytes.data(), &marker, sizeof marker);
    // The array is attached before it is filled, so that FreeKeyMacroTables can find the finished
    // tables if a later one fails.
    project.keyMacroTables = array;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const VADDR table = StoreKeyMacroTable(*stored[i]);
        if (!table) {
            FreeKeyMacroTables(project);
            return false;
        }
        std::memcpy(bytes.data() + kArrayHead + i * sizeof(VADDR), &table, sizeof table);
        // The count grows with each stored table, so clean-up visits filled entries only.
        project.keyMacroTableCount = static_cast<WORD>(i + 1);
    }
    return true;
}

// Returns the position of the first table with this id, or -1. The array is passed with its marker
// bytes, and tables that cannot be resolved are passed over.
int FindKeyMacroTable(int tableId, std::span<const BYTE> array, int count) {
    if (array.empty()) return -1;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = kArrayHead + std::size_t(i) * sizeof(VADDR);
        if (at + sizeof(VADDR) > array.size()) break;
        const auto* table = win32::resolveAs<sKEYMACROTABLE>(ReadAddress(array, at));
        if (table && table->tableId == tableId) return i;
    }
    return -1;
}

const sKEYMACROTABLE* GetKeyMacroTable(const sPROJECT& project, int index) {
    if (index < 0 || index >= project.keyMacroTableCount) return nullptr;
    // Asks for just enough bytes to cover the entry: index 2 needs the marker and three addresses.
    auto array = win32::resolve(project.keyMacroTables, kArrayHead + (std::size_t(index) + 1) * sizeof(VADDR));
    if (array.empty()) return nullptr;
    return win32::resolveAs<sKEYMACROTABLE>(ReadAddress(array, kArrayHead + std::size_t(index) * sizeof(VADDR)));
}

// Works from the inside out: key records, address array, then the table, since each level holds
// the addresses of the next. The caller's variable is cleared, so a second call does nothing.
void FreeKeyMacroTable(VADDR* table) {
    if (!table || !*table) return;
    if (const auto* record = win32::resolveAs<sKEYMACROTABLE>(*table)) {
        auto slots = win32::resolve(record->keys);
        // The count is limited to what the address array can hold, so a key count that is too
        // large cannot cause a read past its end.
        const std::size_t count = std::min<std::size_t>(record->keyCount, slots.size() / sizeof(VADDR));
        for (std::size_t i = 0; i < count; ++i) FreeKeyRecord(ReadAddress(slots, i * sizeof(VADDR)));
        win32::heapFree(record->keys);
    }
    win32::heapFree(*table);
    *table = 0;
}

void FreeKeyMacroTables(sPROJECT& project) {
    // String references must be taken from this project, which need not belong to the current
    // document. The previous value is put back at the end, so an enclosing release keeps its own
    // project.
    sPROJECT* const previous = std::exchange(releasingProject, &project);
    auto array = win32::resolve(project.keyMacroTables);
    if (array.size() >= kArrayHead) {
        const std::size_t count =
            std::min<std::size_t>(project.keyMacroTableCount, (array.size() - kArrayHead) / sizeof(VADDR));
        for (std::size_t i = 0; i < count; ++i) {
            VADDR table = ReadAddress(array, kArrayHead + i * sizeof(VADDR));
            FreeKeyMacroTable(&table);
        }
    }
    if (project.keyMacroTables) GlobalFree(project.keyMacroTables);
    project.keyMacroTables = 0;
    project.keyMacroTableCount = 0;
    releasingProject = previous;
}

void FreeMacroBlock(VADDR block) {
    if (!block) return;
    // References are released while the parameters can still be read. If the block's length word
    // does not fit its memory, no action is visited and only the memory is freed.
    ForEachAction(MacroBlockBytes(block), [](WORD, SHORT opcode, WORD length, const BYTE* parameters) {
        if (opcode == kImageDisplayOpcode) model::CurrentMacroHost().ReleaseActionImage(parameters, length);
        if (opcode == kSendCommandOpcode) ReleaseCommandString(parameters, length);
        if (opcode == kDisplayTextOpcode) ReleaseDisplayText(parameters, length);
        return true;
    });
    win32::heapFree(block);
}

std::string GetKeyMacroTableTitle(int tableId) {
    // The page flag is tested before the fixed ids. The low 15 bits are the page number shown, so
    // an id with low bits 0x0003 is titled with 3.
    if (tableId & KEYMACRO_TABLE_PAGE) {
        CString title;
        title.Format(model::LoadModelString(9055).c_str(), tableId & 0x7FFF);
        return title.GetString();
    }
    switch (tableId) {
    case KEYMACRO_TABLE_DATA_ENTRY: return model::LoadModelString(9059);
    case KEYMACRO_TABLE_COMMAND_MENU: return model::LoadModelString(9083);
    case KEYMACRO_TABLE_ALARM_PAGE: return model::LoadModelString(9057);
    case KEYMACRO_TABLE_EVENT_PAGE: return model::LoadModelString(9084);
    case KEYMACRO_TABLE_ALL_PAGES: return model::LoadModelString(9056);
    case KEYMACRO_TABLE_SYSTEM: return model::LoadModelString(9058);
    default: return model::LoadModelString(9090);
    }
}

// The index counts the actions from 0. The result is false if the block is unreadable, has no such
// action or the action cannot be described.
bool DescribeBlockAction(int index, VADDR block, std::string& text) {
    bool described = false;
    ForEachAction(MacroBlockBytes(block), [&](WORD i, SHORT opcode, WORD length, const BYTE* parameters) {
        if (i != index) return true;
        // An action without parameters passes null, because the pointer could already stand at the
        // end of the block.
        described = DescribePackedAction(text, opcode, length, length ? parameters : nullptr);
        return false;
    });
    return described;
}
