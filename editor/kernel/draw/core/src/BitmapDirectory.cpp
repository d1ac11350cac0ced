/*
 * Finds where a use of a picture belongs in the directory and takes uses out again. Tables and
 * user lists are blocks given by an address and a count, and Records turns each pair into a span
 * that the other functions walk. A bitmap's instances are found by adding up the instance counts
 * before it, so a removal has to keep record order, the bitmap's count and the table's count in
 * step. RemoveNamedTableUser therefore checks the whole directory, locates the use through
 * FindInstanceUser and only then frees and shifts. Searches by name are left to the data model.
 */
#include "drawcore/BitmapDirectory.h"

#include <cstring>
#include <span>
#include <vector>

#include "model/pages/BitmapData.h"
#include "win32/memory.h"

namespace draw {
namespace {

// The `count` records at an address; empty when the block holds fewer.
template <typename T>
std::span<T> Records(VADDR address, std::size_t count) {
    // A count of 0 returns before the address is resolved, so an empty table needs no valid block.
    if (count == 0) return {};
    const auto bytes = win32::resolve(address, count * sizeof(T));
    // All or nothing: a count of 3 over a block with room for 2 gives an empty span, not 2
    // records. Callers detect this by comparing the span's size with the count.
    if (bytes.size() < count * sizeof(T)) return {};
    return {reinterpret_cast<T*>(bytes.data()), count};
}


// The directory's tables hold what its counts say, and the bitmaps' instance
// counts add up to the instance count.
bool IsWhole(const sBITMAPTABLE& table) {
    const auto bitmaps = DirectoryBitmaps(table);
    if (bitmaps.size() != table.bitmapCount || DirectoryInstances(table).size() != table.placementCount) return false;
    // Bitmaps with 2 and 3 instances need an instance count of exactly 5; otherwise the flat
    // indexes would point into another bitmap's instances.
    std::size_t instances = 0;
    for (const sBITMAPENTRY& bitmap : bitmaps) instances += bitmap.placements;
    return instances == table.placementCount;
}

// The flat index of bitmap i's first instance.
std::size_t FirstInstanceOf(std::span<const sBITMAPENTRY> bitmaps, std::size_t bitmap) {
    // With instance counts 2, 3 and 1, bitmap 2 starts at 2 + 3 = 5. The index must not exceed the
    // number of bitmaps.
    std::size_t first = 0;
    for (std::size_t i = 0; i < bitmap; ++i) first += bitmaps[i].placements;
    return first;
}

bool IsKeyed(WORD kind) { return kind == kKeyedUserPage || kind == kKeyedUserUnplaced; }

// The two owners are stored in the column and row fields and the key in pageIndex. For kinds
// without a key the stored pageIndex is ignored, so a differing key still matches.
bool UserMatches(const sBMPUSE& user, const BitmapUse& use) {
    return user.pageCode == use.kind && user.attribute == use.attribute &&
           (!IsKeyed(use.kind) || user.pageIndex == use.key) && user.column == use.owner1 && user.row == use.owner2;
}

// Writes only on a hit, so the caller must have reset the location beforehand.
void FindUser(const sBMPPLACEMENT& instance, const BitmapUse& use, BitmapUseLocation& location) {
    const auto users = InstanceUsers(instance);
    for (std::size_t i = 0; i < users.size(); ++i)
        if (UserMatches(users[i], use)) {
            location.userFound = true;
            location.user = static_cast<int>(i);
            return;
        }
}

bool InstanceFits(const sBMPPLACEMENT& instance, const BitmapUse& use) {
    if (instance.cellWidth != use.cellWidth || instance.cellHeight != use.cellHeight) return false;
    // The comparison tells a missing key text from an empty one; the two never share an instance.
    if (InstanceKeyText(instance) != use.keyText) return false;
    const auto users = InstanceUsers(instance);
    // The first user's attribute stands for the whole instance. A use with 0x1002 joins only an
    // instance whose first user has exactly 0x1002; a use without bit 0x1000 joins any whose first
    // user lacks that bit, or one with no users.
    const WORD first = users.empty() ? 0 : users[0].attribute;
    if (use.attribute & kUserAttributeMatchWhole) return !users.empty() && first == use.attribute;
    return (first & kUserAttributeMatchWhole) == 0;
}

// Moves the records behind `at` up by one.
template <typename T>
void RemoveRecord(std::span<T> records, std::size_t at) {
    // Removing record 1 of 4 moves records 2 and 3 to 1 and 2 and clears the last place. `at` must
    // be below the size, or the length wraps around. The block keeps its size; the caller lowers
    // the count.
    std::memmove(records.data() + at, records.data() + at + 1, (records.size() - at - 1) * sizeof(T));
    std::memset(static_cast<void*>(records.data() + records.size() - 1), 0, sizeof(T));
}

}  // namespace

std::span<sBITMAPENTRY> DirectoryBitmaps(const sBITMAPTABLE& table) {
    return Records<sBITMAPENTRY>(table.bitmaps, table.bitmapCount);
}

std::span<sBMPPLACEMENT> DirectoryInstances(const sBITMAPTABLE& table) {
    return Records<sBMPPLACEMENT>(table.placements, table.placementCount);
}

std::span<sBMPUSE> InstanceUsers(const sBMPPLACEMENT& instance) {
    return Records<sBMPUSE>(instance.uses, instance.useCount);
}

std::optional<std::string> InstanceKeyText(const sBMPPLACEMENT& instance) {
    if (!instance.keyText) return std::nullopt;
    const auto bytes = win32::resolve(instance.keyText);
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    // The length is bounded by the block, so a text without a terminator ends where the block
    // does.
    return std::string(text, strnlen(text, bytes.size()));
}

int FindBitmapEntry(const sBITMAPTABLE& table, const std::string& name) { return model::FindEntryName(table, name); }

int FindBitmapInstance(const sBITMAPTABLE& table, const std::string& name, int* bitmapIndex) {
    int owner = -1;
    const int instance = model::FindNameInGroupedTable(table, name, owner);
    if (bitmapIndex) *bitmapIndex = owner;
    return instance;
}

bool IsNewBitmapName(const sBITMAPTABLE& table, const std::string& name) {
    return !name.empty() && (table.bitmapCount == 0 || FindBitmapEntry(table, name) < 0);
}

// Each failed candidate becomes the name of the next call. LAMP gives LAMP_A, whose part up to the
// underscore then gives LAMP_B; PICTURE1 gives PICTUR_A, which is again longer than 6 and is cut
// back to PICTUR before _B is added.
std::optional<std::string> MakeUniqueBitmapName(const sBITMAPTABLE& table, const std::string& name, int attempt) {
    if (IsNewBitmapName(table, name)) return name;
    std::string candidate;
    const std::size_t underscore = name.find('_');
    if (name.size() > 6)
        candidate = name.substr(0, 6) + "_";
    else if (underscore == std::string::npos)
        candidate = name + "_";
    else
        candidate = name.substr(0, underscore + 1);
    candidate.push_back(static_cast<char>('A' + attempt));
    // Attempts 0 to 49 each hand on a candidate, the last ending in 'A' + 49, the letter r. This
    // limit is also what ends the recursion.
    if (attempt + 1 > kUniqueNameAttempts) return std::nullopt;
    return MakeUniqueBitmapName(table, candidate, attempt + 1);
}

WORD GetInstanceUserAttribute(const sBITMAPTABLE& table, int instance, WORD kind, WORD key, DWORD owner1,
                              DWORD owner2, bool bit0Set) {
    const auto instances = DirectoryInstances(table);
    if (instance < 0 || static_cast<std::size_t>(instance) >= instances.size()) return 0;
    for (const sBMPUSE& user : InstanceUsers(instances[static_cast<std::size_t>(instance)])) {
        if (user.pageCode != kind || user.column != owner1 || user.row != owner2) continue;
        if (IsKeyed(kind) && user.pageIndex != key) continue;
        // A user that matches but has the other bit 0 state is passed over and the search goes on.
        // A result of 0 can also be a found user's attribute when bit 0 is asked for as clear.
        if (((user.attribute & kUserAttributeFirst) != 0) == bit0Set) return user.attribute;
    }
    return 0;
}

bool FindInstanceUser(const sBITMAPTABLE& table, const BitmapUse& use, BitmapUseLocation& location) {
    location = {};
    const auto instances = DirectoryInstances(table);
    // An instance addressed by its own name is taken as it is: size and key text are not compared.
    // The result is true even when the user is not in it, so callers must look at userFound.
    if (use.instanceName) {
        const int instance = FindBitmapInstance(table, use.name);
        if (instance < 0) return false;
        location.instance = instance;
        FindUser(instances[static_cast<std::size_t>(instance)], use, location);
        return true;
    }
    // In an empty directory any name succeeds, with insertion point 0, although the bitmap itself
    // does not exist yet.
    if (table.bitmapCount == 0) {
        location.newInstance = true;
        return true;
    }
    const int bitmap = FindBitmapEntry(table, use.name);
    if (bitmap < 0) return false;
    const auto bitmaps = DirectoryBitmaps(table);
    const std::size_t first = FirstInstanceOf(bitmaps, static_cast<std::size_t>(bitmap));
    const std::size_t end = first + bitmaps[static_cast<std::size_t>(bitmap)].placements;
    for (std::size_t i = first; i < end && i < instances.size(); ++i) {
        if (!InstanceFits(instances[i], use)) continue;
        location.instance = static_cast<int>(i);
        FindUser(instances[i], use, location);
        return true;
    }
    location.newInstance = true;
    // Insertion goes behind the bitmap's last instance: with first 2 and 3 instances that is 5,
    // where the next bitmap's instances begin. This keeps the instances grouped by bitmap.
    location.instance = static_cast<int>(end);
    return true;
}

bool RemoveNamedTableUser(sBITMAPTABLE& table, const BitmapUse& use, bool dropBitmap) {
    if (!IsWhole(table)) return false;
    BitmapUseLocation location;
    if (!FindInstanceUser(table, use, location) || location.newInstance || !location.userFound) return false;
    const auto instances = DirectoryInstances(table);
    sBMPPLACEMENT& instance = instances[static_cast<std::size_t>(location.instance)];
    const auto users = InstanceUsers(instance);
    if (users.empty()) return false;
    // While other users remain, the instance and its picture stay and only the list gets shorter.
    // The count is lowered after the shift, which still needs the old length.
    if (users.size() > 1) {
        RemoveRecord(users, static_cast<std::size_t>(location.user));
        --instance.useCount;
        return true;
    }

    // From here the last user goes and the instance with it, so the owning bitmap is needed to
    // lower its count.
    int owner = -1;
    if (use.instanceName)
        FindBitmapInstance(table, use.name, &owner);
    else
        owner = FindBitmapEntry(table, use.name);
    const auto bitmaps = DirectoryBitmaps(table);
    if (owner < 0) return false;
    sBITMAPENTRY& bitmap = bitmaps[static_cast<std::size_t>(owner)];
    const bool dropsBitmap = bitmap.placements == 1 && dropBitmap;
    // A picture handle that reports size 0 stops the removal here, the last point at which nothing
    // has been freed.
    if (dropsBitmap && bitmap.dib && GlobalSize(bitmap.dib) == 0) return false;

    // The blocks are freed before the record is removed: the shift puts the next instance in this
    // place, and `instance` would then name that one's blocks.
    win32::heapFree(instance.uses);
    if (instance.keyText) win32::heapFree(instance.keyText);
    if (instance.picture) GlobalFree(instance.picture);
    RemoveRecord(instances, static_cast<std::size_t>(location.instance));
    --table.placementCount;
    // Both counts fall together, which keeps the sum IsWhole checks and moves the later bitmaps'
    // first index down by one.
    --bitmap.placements;
    if (!dropsBitmap) return true;
    // Freed before the shift for the same reason: afterwards `bitmap` refers to the following
    // entry.
    if (bitmap.dib) GlobalFree(bitmap.dib);
    RemoveRecord(bitmaps, static_cast<std::size_t>(owner));
    --table.bitmapCount;
    return true;
}

void FreeNamedTables(sBITMAPTABLE& table) {
    // Key texts go first, while the instance table that holds their addresses still exists.
    // Clearing each address leaves no reference to a freed block.
    for (sBMPPLACEMENT& instance : DirectoryInstances(table))
        if (instance.keyText) {
            win32::heapFree(instance.keyText);
            instance.keyText = 0;
        }
    model::FreeBitmapTable(table);
}

int CountListedBitmaps(const sBITMAPTABLE& table) {
    int listed = 0;
    for (const sBMPPLACEMENT& instance : DirectoryInstances(table)) {
        const auto users = InstanceUsers(instance);
        // An instance without users has no attribute to exclude it and is counted.
        if (users.empty() || (users[0].attribute & kUserAttributeUnlisted) == 0) ++listed;
    }
    return listed;
}

}  // namespace draw
