/*
 * Keeps the editor's key-macro lists for the global keys, the pages, the special pages and the
 * extended keys, and moves them to and from the tables of the project image. FollowPageList keeps
 * each list with its page when pages move, WithTableLists arranges the lists as the image's
 * tables, and LoadKeyMacroTable fills them by table code. The free functions work on the image
 * itself, going from the table block to tables, keys and macro blocks. Each of these levels is cut
 * to the size of its block before it is read.
 */
#include "shell/project/KeyMacroLists.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <unordered_map>

#include "model/macros/KeyMacroTables.h"
#include "sKEYMACRO.h"
#include "win32/memory.h"

namespace {

constexpr int kFirstSpecialCommand = 32811;
// The table block starts with a two-byte marker, and the addresses follow directly.
constexpr std::size_t kArrayHead = 2;
// A macro block's head has its length word at 0 and its action count at 6; the first action starts
// at 8.
constexpr std::size_t kBlockHead = 8;
// Each action starts with an opcode word and a word with the length of the data after this head.
constexpr std::size_t kActionHead = 4;
constexpr std::size_t kActionCountAt = 6;
constexpr WORD kAdaptedOpcode = 173;
// Counted from the start of the action, so it is the second byte of its data.
constexpr std::size_t kAdaptedWordAt = 5;
constexpr int kFirmware530 = 530;

// There is no bounds check here: callers must make sure that two bytes exist at the offset.
// Copying avoids an unaligned read.
WORD ReadWord(std::span<const BYTE> bytes, std::size_t at) {
    WORD value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// Packed addresses (the table block's lie at an odd offset).
struct AddressSlots {
    // A view into the image, not a copy, so Set changes the image itself.
    std::span<BYTE> bytes;
    std::size_t size() const { return bytes.size() / sizeof(VADDR); }
    VADDR operator[](std::size_t i) const {
        VADDR value = 0;
        std::memcpy(&value, bytes.data() + i * sizeof(VADDR), sizeof value);
        return value;
    }
    void Set(std::size_t i, VADDR value) const { std::memcpy(bytes.data() + i * sizeof(VADDR), &value, sizeof value); }
};

// The table addresses of the image's key-macro block, cut to the block.
AddressSlots TableSlots(const sPROJECT& project) {
    // With 4-byte addresses, a block of 30 bytes has room for (30 - 2) / 4 = 7 tables, so a stored
    // count of 9 is cut to 7. A block too short for the marker gives no slots.
    auto bytes = win32::resolve(project.keyMacroTables);
    if (bytes.size() < kArrayHead) return {};
    const std::size_t count =
        std::min<std::size_t>(project.keyMacroTableCount, (bytes.size() - kArrayHead) / sizeof(VADDR));
    return {bytes.subspan(kArrayHead, count * sizeof(VADDR))};
}

// The key addresses of a table, cut to their block.
AddressSlots KeySlots(const sKEYMACROTABLE& table) {
    auto bytes = win32::resolve(table.keys);
    const std::size_t count = std::min<std::size_t>(table.keyCount, bytes.size() / sizeof(VADDR));
    return {bytes.first(count * sizeof(VADDR))};
}

const sKEYMACROTABLE* FindTable(const sPROJECT& project, int code) {
    const AddressSlots slots = TableSlots(project);
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (const auto* table = win32::resolveAs<sKEYMACROTABLE>(slots[i]); table && table->tableId == code)
            return table;
    return nullptr;
}

// The tables by their code, the first of each code kept as a search from
// the start finds it: a project has a table for each page, and a search per
// page would make loading square in the pages.
std::unordered_map<int, const sKEYMACROTABLE*> TablesByCode(const sPROJECT& project) {
    // emplace leaves an existing entry alone, which is what keeps the first table of a code. The
    // pointers lead into the image and hold only while its tables stay in place.
    std::unordered_map<int, const sKEYMACROTABLE*> tables;
    const AddressSlots slots = TableSlots(project);
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (const auto* table = win32::resolveAs<sKEYMACROTABLE>(slots[i])) tables.emplace(table->tableId, table);
    return tables;
}

// Removes the keys with code 0 of a table; true when it is left empty.
bool CleanTable(sKEYMACROTABLE& table) {
    const AddressSlots keys = KeySlots(table);
    std::size_t count = keys.size();
    // Going backwards means the keys shifted down have already been checked. For keys A, 0, B the
    // middle one is removed, B moves to slot 1, slot 2 becomes 0 and the count ends at 2.
    for (std::size_t i = count; i-- > 0;) {
        const VADDR address = keys[i];
        const auto* key = win32::resolveAs<sKEYMACROKEY>(address);
        // An address that does not resolve to a key is removed like a key with code 0.
        if (key && key->keyCode != 0) continue;
        // The macro blocks go first, as their addresses are stored in the key that is freed next.
        for (int slot = 0; key && slot < KEYMACRO_EVENT_SLOTS; ++slot) FreeMacroBlock(key->blocks[slot]);
        win32::heapFree(address);
        for (std::size_t j = i; j + 1 < count; ++j) keys.Set(j, keys[j + 1]);
        keys.Set(--count, 0);
    }
    // The stored count also drops to what the key block really holds if it claimed more.
    table.keyCount = static_cast<WORD>(count);
    return count == 0;
}

// Visits every action of a macro block within the block's bounds.
void AdaptBlock(VADDR block, int firmwareVersion) {
    auto bytes = win32::resolve(block);
    if (bytes.size() < kBlockHead) return;
    // The block's length word (after itself) bounds the actions too.
    bytes = bytes.first(std::min<std::size_t>(bytes.size(), sizeof(WORD) + ReadWord(bytes, 0)));
    // The length word may have cut the block to less than its head, so the size is tested again
    // before the action count is read.
    if (bytes.size() < kBlockHead) return;
    const WORD actions = ReadWord(bytes, kActionCountAt);
    std::size_t at = kBlockHead;
    // An action that passes the length check ends within the block, so at never exceeds the size
    // and the subtraction cannot wrap. The walk ends early when less than a head is left, whatever
    // the count says.
    for (WORD i = 0; i < actions && bytes.size() - at >= kActionHead; ++i) {
        const WORD opcode = ReadWord(bytes, at);
        const std::size_t length = ReadWord(bytes, at + 2);
        if (bytes.size() - at - kActionHead < length) return;
        // The word at 5 needs seven bytes of action, so an action with fewer than three data bytes
        // is left alone.
        if (opcode == kAdaptedOpcode && kAdaptedWordAt + sizeof(WORD) <= kActionHead + length) {
            // Firmware 530 gets 13 and 531 or later gets 174; anything below 530 leaves the word
            // unchanged.
            const WORD value = firmwareVersion > kFirmware530 ? 174 : 13;
            if (firmwareVersion >= kFirmware530) std::memcpy(bytes.data() + at + kAdaptedWordAt, &value, sizeof value);
        }
        at += kActionHead + length;
    }
}

}  // namespace

// Turns a page number or special command into the code of its table. Page 5 gives 5 combined with
// KEYMACRO_TABLE_PAGE; a number without a case of its own and outside 1 to 32811 gives -1.
int GetKeyTableCode(int pageNumber) {
    switch (pageNumber) {
        case kGlobalKeysOwner: return KEYMACRO_TABLE_ALL_PAGES;
        case 32812: return KEYMACRO_TABLE_DATA_ENTRY;
        case 32813: return KEYMACRO_TABLE_COMMAND_MENU;
        case kSystemPageCommand: return KEYMACRO_TABLE_SYSTEM;
        case 32818: return KEYMACRO_TABLE_TIME_DATE;
        case 32819: return KEYMACRO_TABLE_ALARM_PAGE;
        case 32820: return KEYMACRO_TABLE_EVENT_PAGE;
        default: break;
    }
    return pageNumber >= 1 && pageNumber <= kFirstSpecialCommand ? (pageNumber | KEYMACRO_TABLE_PAGE) : -1;
}

// The order of special_ is also the order in which WithTableLists passes on the special pages. The
// system entry and extended_ get the same context and table code, because they are stored as one
// table.
CKeyMacroLists::CKeyMacroLists()
    : special_{{{32812, KEYMACRO_TABLE_DATA_ENTRY, {}},
                {32813, KEYMACRO_TABLE_COMMAND_MENU, {}},
                {32818, KEYMACRO_TABLE_TIME_DATE, {}},
                {32819, KEYMACRO_TABLE_ALARM_PAGE, {}},
                {32820, KEYMACRO_TABLE_EVENT_PAGE, {}},
                {kSystemPageCommand, KEYMACRO_TABLE_SYSTEM, {}}}} {
    global_.SetContext(kGlobalKeysOwner);
    global_.SetTableId(KEYMACRO_TABLE_ALL_PAGES);
    extended_.SetContext(kSystemPageCommand);
    extended_.SetTableId(KEYMACRO_TABLE_SYSTEM);
    for (Special& special : special_) {
        special.list.SetContext(special.command);
        special.list.SetTableId(special.code);
    }
}

CMacroKeyDataVector* CKeyMacroLists::GetSpecialPageKeyMacros(int command) {
    for (Special& special : special_)
        if (special.command == command) return &special.list;
    return nullptr;
}

// Number 0 means the global keys, numbers above 32811 are special commands, and the rest are pages
// counted from 1, so page 1 is pages_[0]. Unknown numbers give null, which callers must expect.
CMacroKeyDataVector* CKeyMacroLists::GetKeyMacros(int number) {
    if (number == 0) return &global_;
    if (number > kFirstSpecialCommand) return GetSpecialPageKeyMacros(number);
    if (number < 1 || number > GetPageCount()) return nullptr;
    return pages_[static_cast<std::size_t>(number - 1)].get();
}

// Existing lists keep their positions, new ones start empty, and a negative count acts as 0.
// Forgetting the owners makes the next FollowPageList match lists to pages by position, unless
// there are no pages.
void CKeyMacroLists::SetPageCount(int count) {
    const std::size_t old = pages_.size();
    pages_.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = old; i < pages_.size(); ++i) pages_[i] = std::make_unique<CMacroKeyDataVector>();
    owners_.clear();
}

// Matches lists to pages by pointer. If the pages go from A, B, C to C, A, X, the lists of C and A
// move along, X gets a new one and the macros of B are deleted.
void CKeyMacroLists::FollowPageList(const std::vector<const CPageData*>& pages) {
    if (owners_.size() != pages_.size()) {
        // The owners are not known here, so lists stay by position; owners_ is set after this call
        // because SetPageCount clears it.
        SetPageCount(static_cast<int>(pages.size()));
        owners_ = pages;
        return;
    }
    // The pages as they were: every list stays with its page. Callers ask
    // this before each page's keys, once per page of a tree being built.
    if (pages == owners_) return;
    std::unordered_map<const CPageData*, std::size_t> ownerAt;
    ownerAt.reserve(owners_.size());
    for (std::size_t i = 0; i < owners_.size(); ++i) ownerAt.emplace(owners_[i], i);  // the first of a page kept twice
    std::vector<std::unique_ptr<CMacroKeyDataVector>> lists;
    lists.reserve(pages.size());
    for (const CPageData* page : pages) {
        const auto owner = ownerAt.find(page);
        std::unique_ptr<CMacroKeyDataVector> list;
        // Moving leaves a null in pages_. A page that occurs twice in the new order therefore gets
        // a fresh list the second time, and the loop over pages_ below passes over the null.
        if (owner != ownerAt.end()) list = std::move(pages_[owner->second]);
        lists.push_back(list ? std::move(list) : std::make_unique<CMacroKeyDataVector>());
    }
    // What is still in pages_ belongs to pages that are no longer in the list.
    for (auto& gone : pages_)
        if (gone) gone->DeleteAll();
    pages_ = std::move(lists);
    owners_ = pages;
}

// Hands the lists over in table order: global, pages, special pages, then the combined system
// list. The pointers must not be kept after use returns, since the last one leads to a local list.
void CKeyMacroLists::WithTableLists(const std::function<void(const std::vector<const CMacroKeyDataVector*>&)>& use) {
    global_.SetContext(kGlobalKeysOwner);
    global_.SetTableId(KEYMACRO_TABLE_ALL_PAGES);
    std::vector<const CMacroKeyDataVector*> lists{&global_};
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // A list may have moved to another page number since its context was set, so number and
        // code are renewed on each call.
        pages_[i]->SetContext(static_cast<int>(i + 1));
        pages_[i]->SetTableId(GetKeyTableCode(static_cast<int>(i + 1)));
        lists.push_back(pages_[i].get());
    }
    for (Special& special : special_)
        if (special.command != kSystemPageCommand) lists.push_back(&special.list);
    // The system page's keys and the extended keys share one table; the
    // combined list only borrows their macros.
    CMacroKeyDataVector system;
    system.SetContext(kSystemPageCommand);
    system.SetTableId(KEYMACRO_TABLE_SYSTEM);
    // The lookup cannot give null, as the constructor puts the system entry into special_.
    for (CMacroKeyData* key : GetSpecialPageKeyMacros(kSystemPageCommand)->Keys()) system.Append(key);
    for (CMacroKeyData* key : extended_.Keys()) system.Append(key);
    lists.push_back(&system);
    use(lists);
    // The pointers are dropped without DeleteAll, because the macros still belong to the two
    // source lists.
    system.Keys().clear();
}

// Unlike WithTableLists, this visits the system page's list and the extended list separately, so
// their owners can change them.
void CKeyMacroLists::ForEachList(const std::function<void(CMacroKeyDataVector&)>& use) {
    use(global_);
    for (auto& page : pages_) use(*page);
    for (Special& special : special_) use(special.list);
    use(extended_);
}

void CKeyMacroLists::CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC& display) {
    ForEachList([&](CMacroKeyDataVector& list) { list.CheckPanelCapabilities(document, &display); });
}

void CKeyMacroLists::DeleteInvalid(model::PavimoDocServices* document) {
    ForEachList([&](CMacroKeyDataVector& list) { list.DeleteInvalid(document); });
}

// Returns copies of the pointer lists; the macros stay owned by this object and must not be
// deleted by the caller. Empty lists are left out, so a position in the result does not identify a
// table.
std::vector<std::vector<CMacroKeyData*>> CKeyMacroLists::TableKeys() {
    std::vector<std::vector<CMacroKeyData*>> tables;
    WithTableLists([&](const std::vector<const CMacroKeyDataVector*>& lists) {
        for (const CMacroKeyDataVector* list : lists)
            if (!list->Keys().empty()) tables.push_back(list->Keys());
    });
    return tables;
}

bool CKeyMacroLists::StoreKeyMacroTable(sPROJECT& project) {
    bool stored = false;
    WithTableLists([&](const std::vector<const CMacroKeyDataVector*>& lists) {
        stored = StoreKeyMacroTables(project, lists);
    });
    if (!stored) return false;
    if (project.keyMacroTables) return true;
    // No list has macros: the block holds the marker alone.
    const std::size_t slots = std::size_t{static_cast<WORD>(project.pageCount + 7)};
    project.keyMacroTables = GlobalAlloc(GHND, kArrayHead + slots * sizeof(VADDR));
    if (auto bytes = win32::resolve(project.keyMacroTables); bytes.size() >= kArrayHead) {
        const WORD marker = KEYMACRO_ARRAY_MARKER;
        std::memcpy(bytes.data(), &marker, sizeof marker);
    }
    // The slots are allocated but none counts as used, and LoadKeyMacroTable takes a count of 0 as
    // nothing to load.
    project.keyMacroTableCount = 0;
    return project.keyMacroTables != 0;
}

// Fills only the page lists that exist, so the page count has to be set first. A list whose code
// has no table in the image is left as it is.
void CKeyMacroLists::LoadKeyMacroTable(const sPROJECT& project,
                                       const std::function<const CPageData*(int)>& pageOf) {
    if (project.keyMacroTableCount == 0 || !project.keyMacroTables) return;
    const auto tables = TablesByCode(project);
    const auto find = [&](int code) -> const sKEYMACROTABLE* {
        const auto found = tables.find(code);
        return found != tables.end() ? found->second : nullptr;
    };
    if (const auto* table = find(KEYMACRO_TABLE_ALL_PAGES)) global_.LoadFromRecord(*table, nullptr);
    // The system table is read twice: here for the extended keys, and in the loop below for the
    // system entry of special_.
    if (const auto* table = find(KEYMACRO_TABLE_SYSTEM)) extended_.LoadTouchKeysFromRecord(*table);
    for (Special& special : special_)
        if (const auto* table = find(special.code)) special.list.LoadFromRecord(*table, nullptr);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        const auto* table = find(GetKeyTableCode(number));
        // pageOf may be empty; the list is then loaded without a page.
        if (table) pages_[i]->LoadFromRecord(*table, pageOf ? pageOf(number) : nullptr);
    }
}

// Deletes the macros but keeps the lists, with their contexts, codes and number.
void CKeyMacroLists::DeleteAll() {
    global_.DeleteAll();
    extended_.DeleteAll();
    for (Special& special : special_) special.list.DeleteAll();
    for (auto& page : pages_) page->DeleteAll();
}

void CleanKeyMacroTable(sPROJECT& project) {
    const AddressSlots tables = TableSlots(project);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        auto* table = win32::resolveAs<sKEYMACROTABLE>(tables[i]);
        if (!table || !CleanTable(*table)) continue;
        // The key block is freed before the table that holds its address. The table's slot is then
        // set to 0 rather than closed up, so the other tables keep their positions.
        win32::heapFree(table->keys);
        win32::heapFree(tables[i]);
        tables.Set(i, 0);
        if (i + 1 == tables.size()) --project.keyMacroTableCount;
    }
}

void AdaptMacrosToFirmware(sPROJECT& project, int firmwareVersion) {
    if (firmwareVersion < kFirmware530) return;
    const AddressSlots tables = TableSlots(project);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const auto* table = win32::resolveAs<sKEYMACROTABLE>(tables[i]);
        if (!table) continue;
        const AddressSlots keys = KeySlots(*table);
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (const auto* key = win32::resolveAs<sKEYMACROKEY>(keys[k]))
                for (int slot = 0; slot < KEYMACRO_EVENT_SLOTS; ++slot) AdaptBlock(key->blocks[slot], firmwareVersion);
    }
}

namespace {

// The actions of one macro block, within the block and its length word.
void VisitBlockActions(VADDR block, const std::function<void(WORD, std::span<BYTE>)>& visit) {
    auto bytes = win32::resolve(block);
    if (bytes.size() < kBlockHead) return;
    // As in AdaptBlock, a length word of 20 limits the walk to the first 22 bytes, because the
    // word does not count itself.
    bytes = bytes.first(std::min<std::size_t>(bytes.size(), sizeof(WORD) + ReadWord(bytes, 0)));
    if (bytes.size() < kBlockHead) return;
    const WORD actions = ReadWord(bytes, kActionCountAt);
    std::size_t at = kBlockHead;
    for (WORD i = 0; i < actions && bytes.size() - at >= kActionHead; ++i) {
        const std::size_t length = ReadWord(bytes, at + 2);
        if (bytes.size() - at - kActionHead < length) return;
        // The visitor gets the whole action with its four-byte head, so data starts at offset 4 of
        // the span. Writes go straight into the image; the length was read beforehand, so changing
        // it does not disturb the walk.
        visit(ReadWord(bytes, at), bytes.subspan(at, kActionHead + length));
        at += kActionHead + length;
    }
}

}  // namespace

// Visits tables, keys and event slots in their stored order, passing over addresses that do not
// resolve. The visitor may change an action's bytes but should not free or move blocks, as the
// walk goes on reading them.
void ForEachImageMacroAction(sPROJECT& project, const std::function<void(WORD opcode, std::span<BYTE> action)>& visit) {
    const AddressSlots tables = TableSlots(project);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const auto* table = win32::resolveAs<sKEYMACROTABLE>(tables[i]);
        if (!table) continue;
        const AddressSlots keys = KeySlots(*table);
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (const auto* key = win32::resolveAs<sKEYMACROKEY>(keys[k]))
                for (int slot = 0; slot < KEYMACRO_EVENT_SLOTS; ++slot) VisitBlockActions(key->blocks[slot], visit);
    }
}
