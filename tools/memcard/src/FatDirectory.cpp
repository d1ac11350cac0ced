// CFatCard: directories, names and long names, listing.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "FatNames.h"
#include "memcard/FatCard.h"

using namespace memcard::fat;

namespace {

// An entry takes 32 bytes, so a sector of 512 holds 16.
constexpr DWORD kEntriesPerSector = 16;
constexpr int kEndOfDirectory = 1;  // internal: the index lies past the directory
constexpr BYTE kDeleted = 0xE5;
constexpr BYTE kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrSystem = 0x04, kAttrVolume = 0x08,
               kAttrDirectory = 0x10, kAttrLongName = 0x0F;
constexpr std::size_t kMaxLongName = 63;  // the entry's long-name buffer holds 64 with the terminator

// Stores the low 16 bits, low byte first, whatever the host's byte order: 0x1234 becomes 34 12.
void put16(BYTE* at, unsigned value) {
    at[0] = BYTE(value);
    at[1] = BYTE(value >> 8);
}

FatTime now() {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_sec, local.tm_min, local.tm_hour, local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

// Seconds are kept in steps of two, so an odd second is lost: 13:45:30 gives 13 * 2048 + 45 * 32 +
// 15 = 28079.
unsigned fatTime(const FatTime& t) { return unsigned(t.hour * 2048 + t.minute * 32 + t.second / 2); }
// Years count from 1980 and earlier ones are held at 0: 5 March 2024 gives 44 * 512 + 3 * 32 + 5 =
// 22629.
unsigned fatDate(const FatTime& t) { return unsigned(std::max(t.year - 1980, 0) * 512 + t.month * 32 + t.day); }

FatTime fromFat(unsigned time, unsigned date) {
    return {int(time & 0x1F) * 2, int(time >> 5 & 0x3F), int(time >> 11), int(date & 0x1F), int(date >> 5 & 0x0F),
            int(date >> 9) + 1980};
}

// Collects the long-name entries in front of a short entry; a broken run
// (wrong order, count or checksum) is dropped.
class LongNameCollector {
public:
    // With total_ at 0, take refuses the run, and add drops further parts until one with the 0x40
    // mark starts a new run.
    void reset() { expected_ = total_ = 0; }
    void add(const BYTE* entry, DWORD index) {
        // The low five bits number the part from 1. The part stored first has the highest number
        // and the 0x40 mark, and holds the end of the name.
        const int order = entry[0] & 0x1F;
        if (entry[0] & 0x40) {
            // More than 20 parts would overrun chars_, which has room for 20 * 13 characters.
            if (order == 0 || order > 20) return reset();
            total_ = expected_ = order;
            checksum_ = entry[13];
            firstSlot_ = index;
            length_ = std::size_t(order) * 13;
        } else if (expected_ == 0 || order != expected_ || entry[13] != checksum_) {
            // Parts must count down without a gap and share the first part's checksum: after part
            // 3 only part 2 is accepted.
            return reset();
        }
        // The 13 two-byte characters lie in groups of 5, 6 and 2, around the attribute, checksum
        // and cluster fields.
        static const int kOffsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
        for (int i = 0; i < 13; ++i) {
            const unsigned c = unsigned(entry[kOffsets[i]]) | unsigned(entry[kOffsets[i] + 1]) << 8;
            // Parts arrive last first, so each is put at its own place: part 2 fills characters 13
            // to 25.
            chars_[std::size_t(order - 1) * 13 + std::size_t(i)] = char16_t(c);
        }
        --expected_;
    }
    // The long name of the short entry that follows, if the run belongs to it.
    bool take(const ShortName& shortName, std::string& name, DWORD& firstSlot) {
        // expected_ is 0 both when idle and after part 1 has come; total_ tells the two apart. The
        // checksum ties the run to this short name, so a run left behind by another entry is not
        // taken.
        const bool complete = total_ > 0 && expected_ == 0 && checksum_ == longNameChecksum(shortName);
        if (complete) {
            name.clear();
            // A name that fills its last part has no zero character, so length_ ends the loop.
            // Characters above 0xFF do not fit a char and show as '?'.
            for (std::size_t i = 0; i < length_ && chars_[i] != 0; ++i)
                name += chars_[i] < 0x100 ? char(chars_[i]) : '?';
            firstSlot = firstSlot_;
        }
        // Cleared whether or not the run matched, so that it cannot be joined to a later short
        // entry.
        reset();
        return complete;
    }

private:
    char16_t chars_[20 * 13] = {};
    std::size_t length_ = 0;
    int expected_ = 0, total_ = 0;
    BYTE checksum_ = 0;
    DWORD firstSlot_ = 0;
};

ShortName shortNameOf(const BYTE* entry) {
    ShortName name;
    std::memcpy(name.data(), entry, name.size());
    return name;
}

}  // namespace

// --- entry positions --------------------------------------------------------

// Where entry `index` of a directory lies. Sub-directories walk their chain
// (never further than the volume has clusters); with `grow` a directory that
// ends before the index gets one more, zero-filled cluster.
int CFatCard::entryLocation(DWORD directory, DWORD index, Location& where, bool grow) {
    // Directory 0 stands for the root, a fixed stretch of sectors before the data that cannot
    // grow, even with `grow`. Index 35 lies in its third sector at offset 3 * 32 = 96.
    if (directory == 0) {
        const DWORD rootSlots = std::min(m_volume.rootEntries, (m_volume.dataStart - m_volume.rootStart) * kEntriesPerSector);
        if (index >= rootSlots) return kEndOfDirectory;
        where = {m_volume.rootStart + index / kEntriesPerSector, (index % kEntriesPerSector) * 32};
        return FAT_OK;
    }
    // With 32 sectors to a cluster there are 512 entries in each, so index 600 is entry 88 of the
    // second cluster: sector 5 there, offset 256.
    const DWORD perCluster = m_volume.sectorsPerCluster * kEntriesPerSector;
    const DWORD ordinal = index / perCluster;
    // No chain can be longer than the volume, so this bound also ends the walk on a chain that
    // loops.
    if (ordinal > m_volume.highestCluster) return m_error = FAT_ERR_BAD_CLUSTER;
    // The last walk is remembered, so a scan in rising order follows each link once. The chain has
    // no links back: an earlier cluster or another directory means starting over.
    if (m_walkDirectory != directory || m_walkOrdinal > ordinal) {
        if (directory < 2 || directory > m_volume.highestCluster) return m_error = FAT_ERR_BAD_CLUSTER;
        m_walkDirectory = directory;
        m_walkOrdinal = 0;
        m_walkCluster = directory;
    }
    while (m_walkOrdinal < ordinal) {
        DWORD next = 0;
        if (const int result = nextCluster(m_walkCluster, next); result != FAT_OK) return result;
        if (isEndOfChain(next)) {
            if (!grow) return kEndOfDirectory;
            if (const int result = allocateCluster(m_walkCluster, 2, next); result != FAT_OK) return result;
            // A zero first byte marks the end of a directory; without the clearing, old file data
            // in the cluster would be read as entries.
            if (const int result = zeroCluster(next); result != FAT_OK) return result;
            // One call adds at most one cluster; if the index lies further still, the next end of
            // chain is reported as the end of the directory.
            grow = false;
        }
        // The remembered cluster and its ordinal move together, and only after the step has
        // succeeded, so an error leaves them matching.
        m_walkCluster = next;
        ++m_walkOrdinal;
    }
    where = {clusterSector(m_walkCluster) + (index % perCluster) / kEntriesPerSector, (index % kEntriesPerSector) * 32};
    return FAT_OK;
}

// --- looking names up -------------------------------------------------------

// Visits the entries of a directory up to its end mark; `visit` answers true
// to stop. Long names are gathered for the short entries.
template <typename Visit>
int CFatCard::forEachEntry(DWORD directory, DWORD from, Visit visit) {
    // The collector starts empty, so `from` should not point into the middle of a long-name run,
    // or that name is lost. FAT_OK means that `visit` stopped the scan; a scan that saw everything
    // ends with FAT_ERR_NOT_FOUND, which callers must not take for a failure.
    LongNameCollector collector;
    for (DWORD index = from;; ++index) {
        Location where;
        const int located = entryLocation(directory, index, where, false);
        if (located == kEndOfDirectory) return FAT_ERR_NOT_FOUND;
        if (located != FAT_OK) return located;
        const BYTE* entry = sector(where.sector, false);
        if (entry == nullptr) return m_error;
        entry += where.offset;
        // A zero mark says that no later slot is in use, so the scan ends here and not at the end
        // of the cluster.
        if (entry[0] == 0x00) return FAT_ERR_NOT_FOUND;
        if (entry[0] == kDeleted) {
            // A deleted slot between the parts and their short entry breaks the run.
            collector.reset();
            continue;
        }
        // Tested before any single attribute, since a long-name part has the volume bit set as
        // well and would pass for a label.
        if ((entry[11] & 0x3F) == kAttrLongName) {
            collector.add(entry, index);
            continue;
        }
        Entry found;
        const ShortName shortName = shortNameOf(entry);
        std::memcpy(found.shortName, entry, 11);
        std::string longName;
        // Without a long name the entry's first slot is its own, so removeEntry marks just that
        // one.
        DWORD firstSlot = index;
        found.hasLongName = collector.take(shortName, longName, firstSlot);
        if (found.hasLongName) {
            // The copy in the entry is cut to its buffer, while `visit` gets the full name, so
            // comparing and matching do not suffer from the cut.
            const std::size_t kept = std::min(longName.size(), sizeof found.longName - 1);
            std::memcpy(found.longName, longName.data(), kept);
        }
        found.attribute = entry[11];
        found.time = fromFat(unsigned(entry[22] | entry[23] << 8), unsigned(entry[24] | entry[25] << 8));
        found.firstCluster = WORD(entry[26] | entry[27] << 8);
        found.size = DWORD(entry[28]) | DWORD(entry[29]) << 8 | DWORD(entry[30]) << 16 | DWORD(entry[31]) << 24;
        found.directory = directory;
        found.index = index;
        found.firstSlot = firstSlot;
        if (visit(found, found.hasLongName ? longName : displayName(shortName))) return FAT_OK;
    }
}

int CFatCard::findComponent(DWORD directory, const std::string& name, Entry& found) {
    ShortName wanted;
    // A name may have no short form; `wanted` is then not compared and only long names can match.
    const bool hasShortForm = lookupShortForm(name, wanted);
    return forEachEntry(directory, 0, [&](const Entry& entry, const std::string& longName) {
        // A volume label is neither file nor folder, and a name equal to it must not find it.
        if (entry.attribute & kAttrVolume) return false;
        const bool matches = (entry.hasLongName && equalsIgnoringCase(longName, name)) ||
                             (hasShortForm && std::memcmp(entry.shortName, wanted.data(), 11) == 0);
        // `found` is written on a match only; after FAT_ERR_NOT_FOUND it still holds what the
        // caller put there.
        if (matches) found = entry;
        return matches;
    });
}

// Splits the path at either slash and looks up all parts but the last, starting from the root. For
// \DCIM\100\A.JPG it ends with the cluster of 100 in `directory` and A.JPG in `last`. The last
// part is not looked up, so it may be a new name or a list pattern.
int CFatCard::walkFolders(const char* path, DWORD& directory, std::string& last) {
    if (path == nullptr) return m_error = FAT_ERR_INVALID_NAME;
    std::vector<std::string> parts;
    std::string part;
    for (char c : std::string_view(path)) {
        if (c == '\\' || c == '/') {
            // Leading and doubled separators give empty parts, which are skipped.
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // Added even when empty, so parts.back() exists for an empty path, and a path ending in a
    // separator gives an empty last name.
    parts.push_back(part);
    directory = 0;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        Entry folder;
        const int result = findComponent(directory, parts[i], folder);
        if (result == FAT_ERR_NOT_FOUND || (result == FAT_OK && !(folder.attribute & kAttrDirectory)))
            return m_error = FAT_ERR_NO_FOLDER;
        if (result != FAT_OK) return m_error = result;
        // Cluster 0 is let through because it means the root, as in the ".." entry of a top-level
        // folder. Other values must lie within the volume before the chain is followed.
        if (folder.firstCluster != 0 && (folder.firstCluster < 2 || folder.firstCluster > m_volume.highestCluster))
            return m_error = FAT_ERR_BAD_CLUSTER;
        directory = folder.firstCluster;
    }
    last = parts.back();
    return FAT_OK;
}

// --- making entries ---------------------------------------------------------

// The first of `count` consecutive free slots; a full sub-directory grows by
// one cluster, a full root directory gives -3.
int CFatCard::freeSlots(DWORD directory, DWORD count, DWORD& first) {
    // Counts free slots in a row; the run may cross sectors and clusters, since entryLocation
    // places each index separately.
    DWORD run = 0;
    for (DWORD index = 0;; ++index) {
        Location where;
        // Growing by one cluster per call is enough here because the index rises by one. The new
        // cluster is zeroed, so its slots count as free and extend a run begun in the old one.
        const int located = entryLocation(directory, index, where, directory != 0);
        if (located == kEndOfDirectory) return m_error = FAT_ERR_NO_ROOM;
        if (located != FAT_OK) return located;
        const BYTE* entry = sector(where.sector, false);
        if (entry == nullptr) return m_error;
        const BYTE mark = entry[where.offset];
        run = (mark == 0x00 || mark == kDeleted) ? run + 1 : 0;
        if (run == count) {
            // `index` is the last slot of the run: for three slots ending at 7 the first is 5.
            first = index + 1 - count;
            return FAT_OK;
        }
    }
}

// Writes the short entry at the place its directory and index name; long-name slots are not
// touched. The attribute comes from attributeToWrite and not from `attribute`, so callers set that
// first.
int CFatCard::writeEntry(const Entry& entry) {
    Location where;
    if (const int result = entryLocation(entry.directory, entry.index, where, false); result != FAT_OK)
        return m_error = result == kEndOfDirectory ? FAT_ERR_BAD_CLUSTER : result;
    BYTE* out = sector(where.sector, true);
    if (out == nullptr) return m_error;
    out += where.offset;
    std::memcpy(out, entry.shortName, 11);
    out[11] = entry.attributeToWrite;
    // Bytes 12 to 21 are cleared on each write, so whatever an existing entry held there is not
    // kept.
    std::memset(out + 12, 0, 10);
    put16(out + 22, fatTime(entry.time));
    put16(out + 24, fatDate(entry.time));
    put16(out + 26, entry.firstCluster);
    put16(out + 28, entry.size & 0xFFFF);
    put16(out + 30, entry.size >> 16);
    return FAT_OK;
}

int CFatCard::shortNameInUse(DWORD directory, const ShortName& name, bool& used) {
    used = false;
    const int result = forEachEntry(directory, 0, [&](const Entry& entry, const std::string&) {
        used = std::memcmp(entry.shortName, name.data(), 11) == 0;
        return used;
    });
    // A scan that ran to the end has found no such name, which is a good answer here, with `used`
    // still false.
    return result == FAT_ERR_NOT_FOUND ? FAT_OK : result;
}

// Does not check whether the name exists already; callers look it up with findComponent first.
// Places the long-name parts and then the short entry in consecutive slots. It does not flush, so
// the caller can add more changes first.
int CFatCard::createEntry(DWORD directory, const std::string& name, BYTE attribute, DWORD firstCluster, Entry& made) {
    if (!isStorableName(name)) return m_error = FAT_ERR_INVALID_NAME;
    made = Entry{};
    ShortName shortName;
    if (isExactShortName(name)) {
        shortName = shortForm(name);
    } else {
        if (name.size() > kMaxLongName) return m_error = FAT_ERR_INVALID_NAME;
        bool lossy = false;
        shortName = generatedShortName(name, 0, lossy);
        // Only a name that lost something in its short form gets a number; the numbers are tried
        // from 1 until one is unused in this directory.
        for (unsigned tail = 1; lossy; ++tail) {
            shortName = generatedShortName(name, tail, lossy);
            bool used = false;
            if (const int result = shortNameInUse(directory, shortName, used); result != FAT_OK) return m_error = result;
            if (!used) break;
            if (tail > 999999) return m_error = FAT_ERR_NO_ROOM;
        }
        made.hasLongName = true;
        std::memcpy(made.longName, name.data(), name.size());
    }
    // Rounds up to whole parts of 13 characters: 13 need one slot, 14 need two and the longest,
    // 63, need five.
    const DWORD longSlots = made.hasLongName ? DWORD((name.size() + 12) / 13) : 0;
    DWORD first = 0;
    // One more slot than the long name needs, for the short entry that must follow it directly.
    if (const int result = freeSlots(directory, longSlots + 1, first); result != FAT_OK) return result;

    const BYTE checksum = longNameChecksum(shortName);
    static const int kOffsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
    for (DWORD k = 0; k < longSlots; ++k) {
        // The end of the name goes into the first slot: with two parts the marks are 0x42 and then
        // 0x01, the order in which LongNameCollector expects them.
        const DWORD order = longSlots - k;
        Location where;
        if (const int result = entryLocation(directory, first + k, where, false); result != FAT_OK) return m_error = result;
        BYTE* out = sector(where.sector, true);
        if (out == nullptr) return m_error;
        out += where.offset;
        std::memset(out, 0, 32);
        out[0] = BYTE(order | (k == 0 ? 0x40 : 0));
        out[11] = kAttrLongName;
        out[13] = checksum;
        for (int i = 0; i < 13; ++i) {
            const std::size_t at = std::size_t(order - 1) * 13 + std::size_t(i);
            // The name is followed by one zero and then by 0xFFFF up to the end of the part. A
            // name of 14 characters leaves one character, the zero and eleven fillers in its
            // second part; one of 13 has no zero.
            const unsigned c = at < name.size() ? unsigned(static_cast<unsigned char>(name[at])) : at == name.size() ? 0u : 0xFFFFu;
            put16(out + kOffsets[i], c);
        }
    }
    std::memcpy(made.shortName, shortName.data(), 11);
    made.attribute = made.attributeToWrite = attribute;
    made.time = now();
    made.firstCluster = WORD(firstCluster);
    made.directory = directory;
    made.firstSlot = first;
    // The short entry's slot, right behind the parts; firstSlot to index is the range that
    // removeEntry marks later.
    made.index = first + longSlots;
    return writeEntry(made);
}

// --- delete, make directory, list -------------------------------------------

int CFatCard::FatDelete(const char* path) {
    if (const int result = mount(); result != FAT_OK) return result;
    DWORD directory = 0;
    std::string name;
    if (const int result = walkFolders(path, directory, name); result != FAT_OK) return result;
    Entry entry;
    if (const int result = findComponent(directory, name, entry); result != FAT_OK) return m_error = result;
    if (entry.attribute & kAttrDirectory) {
        bool empty = true;
        // The visitor stops at the first entry whose short name does not start with a dot, so "."
        // and ".." alone count as empty. FAT_ERR_NOT_FOUND then means that the whole folder was
        // seen.
        const int result = forEachEntry(entry.firstCluster, 0, [&](const Entry& inside, const std::string&) {
            const bool dots = inside.shortName[0] == '.';
            if (!dots) empty = false;
            return !empty;
        });
        if (result != FAT_OK && result != FAT_ERR_NOT_FOUND) return m_error = result;
        // A folder entry with cluster 0 leads to the root, which must not be deleted through it.
        if (!empty || entry.firstCluster == 0) return m_error = FAT_ERR_ACCESS_DENIED;
    } else if (entry.attribute & (kAttrReadOnly | kAttrHidden | kAttrSystem)) {
        return m_error = FAT_ERR_ACCESS_DENIED;
    }
    // The entry goes before its chain is freed, so that it does not name clusters already given
    // back.
    if (const int result = removeEntry(entry); result != FAT_OK) return result;
    if (entry.firstCluster != 0)
        if (const int result = freeChain(entry.firstCluster); result != FAT_OK) return result;
    return m_error = flushAll();
}

// Marks the entry's slots, its long name's with them, as deleted; its
// clusters stay where they are.
int CFatCard::removeEntry(const Entry& entry) {
    // Just the first byte of each slot changes. The slots run from the first long-name part to the
    // short entry, both included.
    for (DWORD index = entry.firstSlot; index <= entry.index; ++index) {
        Location where;
        if (const int result = entryLocation(entry.directory, index, where, false); result != FAT_OK) return m_error = result;
        BYTE* out = sector(where.sector, true);
        if (out == nullptr) return m_error;
        out[where.offset] = kDeleted;
    }
    return FAT_OK;
}

// The target name takes the source file's clusters, size and time, in one
// flush of the directory and the FAT: a reader finds either the old target
// or the new one, never a part. A file already under the target name is
// freed; both names must be in one folder.
int CFatCard::FatRename(const char* source, const char* target) {
    if (const int result = mount(); result != FAT_OK) return result;
    DWORD directory = 0, targetDirectory = 0;
    std::string sourceName, targetName;
    if (const int result = walkFolders(source, directory, sourceName); result != FAT_OK) return result;
    if (const int result = walkFolders(target, targetDirectory, targetName); result != FAT_OK) return result;
    if (targetDirectory != directory) return m_error = FAT_ERR_INVALID_NAME;
    Entry from;
    if (const int result = findComponent(directory, sourceName, from); result != FAT_OK) return m_error = result;
    if (from.attribute & (kAttrDirectory | kAttrReadOnly | kAttrHidden | kAttrSystem)) return m_error = FAT_ERR_ACCESS_DENIED;
    Entry to;
    const int lookup = findComponent(directory, targetName, to);
    if (lookup != FAT_OK && lookup != FAT_ERR_NOT_FOUND) return m_error = lookup;
    // Both names can find the same entry, for example when they differ only in case. Going on
    // would delete the entry and free the clusters it is meant to keep.
    if (lookup == FAT_OK && (to.index == from.index)) return m_error = FAT_OK;
    if (lookup == FAT_OK && (to.attribute & (kAttrDirectory | kAttrReadOnly | kAttrHidden | kAttrSystem)))
        return m_error = FAT_ERR_ACCESS_DENIED;
    if (const int result = removeEntry(from); result != FAT_OK) return result;
    if (lookup == FAT_OK) {
        // Kept aside because the next line overwrites the only reference to the old target's
        // chain.
        const DWORD replaced = to.firstCluster;
        to.firstCluster = from.firstCluster;
        to.size = from.size;
        to.time = from.time;
        to.attributeToWrite = from.attribute;
        if (const int result = writeEntry(to); result != FAT_OK) return result;
        // Freed only once the entry names the source's clusters. An empty target had no chain.
        if (replaced != 0)
            if (const int result = freeChain(replaced); result != FAT_OK) return result;
    } else {
        if (const int result = createEntry(directory, targetName, from.attribute, from.firstCluster, to); result != FAT_OK)
            return result;
        // createEntry stamps the current time and is given no size, so the entry is written again
        // with the source's values.
        to.size = from.size;
        to.time = from.time;
        if (const int result = writeEntry(to); result != FAT_OK) return result;
    }
    return m_error = flushAll();
}

int CFatCard::FatMakeDir(const char* path) {
    if (const int result = mount(); result != FAT_OK) return result;
    DWORD parent = 0;
    std::string name;
    if (const int result = walkFolders(path, parent, name); result != FAT_OK) return result;
    Entry existing;
    const int lookup = findComponent(parent, name, existing);
    // An existing file of that name gives this code as well, not just a folder.
    if (lookup == FAT_OK) return m_error = FAT_ERR_IS_DIRECTORY;
    if (lookup != FAT_ERR_NOT_FOUND) return m_error = lookup;
    // Checked before the allocation, so a name that cannot be stored costs no cluster.
    if (!isStorableName(name)) return m_error = FAT_ERR_INVALID_NAME;

    DWORD cluster = 0;
    if (const int result = allocateCluster(0, 2, cluster); result != FAT_OK) return result;
    Entry made;
    if (const int result = createEntry(parent, name, kAttrDirectory, cluster, made); result != FAT_OK) {
        // No entry names the new cluster yet, so it would stay taken for good. The first error is
        // returned, whatever these two calls give.
        freeChain(cluster);
        flushAll();
        return m_error = result;
    }
    // Must come before the dot entries, which it would wipe out; the zeros behind them serve as
    // the end mark.
    if (const int result = zeroCluster(cluster); result != FAT_OK) return result;
    // Takes over the new folder's attribute, time and first cluster, so "." points to the folder
    // itself. Only the name and the place change.
    Entry dot = made;
    std::memcpy(dot.shortName, ".          ", 11);
    dot.directory = cluster;
    dot.index = 0;
    Entry dotDot = dot;
    std::memcpy(dotDot.shortName, "..         ", 11);
    dotDot.index = 1;
    // A parent of 0 is stored as it is, and walkFolders takes it for the root again.
    dotDot.firstCluster = WORD(parent);
    if (const int result = writeEntry(dot); result != FAT_OK) return result;
    if (const int result = writeEntry(dotDot); result != FAT_OK) return result;
    return m_error = flushAll();
}

int CFatCard::listFrom(DWORD index, CString& name) {
    name.Empty();
    const int result = forEachEntry(m_listDirectory, index, [&](const Entry& entry, const std::string& shown) {
        if (entry.attribute & (kAttrVolume | kAttrDirectory)) return false;
        // A file matches by its long or its short name, but the name given back is the long one
        // where there is one.
        const bool matches = (entry.hasLongName && matchesPattern(m_listPattern, shown)) ||
                             matchesPattern(m_listPattern, displayName(shortNameOf(reinterpret_cast<const BYTE*>(entry.shortName))));
        if (matches) {
            name = shown.c_str();
            // Continues behind the short entry, where the next entry's long-name run begins, so
            // that run is read from its start.
            m_listNext = entry.index + 1;
        }
        return matches;
    });
    // Running out of matches is the normal end of a listing and leaves m_error alone.
    if (result != FAT_OK && result != FAT_ERR_NOT_FOUND) m_error = result;
    return result;
}

// The last part of the path is the pattern, as in DCIM\*.JPG. Directory, pattern and position are
// kept in the card object, so there is one listing at a time and a new one replaces it.
CString CFatCard::FatListFirst(const char* pathWithPattern) {
    CString name;
    if (mount() != FAT_OK) return name;
    std::string pattern;
    if (walkFolders(pathWithPattern, m_listDirectory, pattern) != FAT_OK) return name;
    m_listPattern = pattern;
    m_listNext = 0;
    listFrom(0, name);
    return name;
}

CString CFatCard::FatListNext() {
    CString name;
    if (!m_mounted || m_listPattern.empty()) return name;
    listFrom(m_listNext, name);
    // After the last match the pattern is emptied, so further calls give an empty name without
    // another scan until FatListFirst sets a new one.
    if (name.IsEmpty()) m_listPattern.clear();
    return name;
}
