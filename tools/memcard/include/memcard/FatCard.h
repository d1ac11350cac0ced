// CFatCard: a FAT12 or FAT16 volume with long file names on the card, over
// the SmartMedia media layer. One object per operation sequence, holding one
// file or directory cursor at a time. Paths use "\" between components and
// no drive ("MIRAK\PROJECT.APP"). Every operation answers 0 or a negative
// code and leaves it in m_error.
#pragma once

#include <array>
#include <string>

#include "p32ssfdcapp_export.h"
#include "afx/CString.h"
#include "win32/types.h"

class CSSFDCInterface;

enum FatError : int {
    FAT_OK = 0,
    FAT_ERR_ACCESS_DENIED = -1,
    FAT_ERR_IS_DIRECTORY = -2,     // open: the name is a directory; make directory: it exists
    FAT_ERR_NO_ROOM = -3,
    FAT_ERR_NOT_FAT = -4,
    FAT_ERR_FORMAT_FAILED = -5,
    FAT_ERR_BAD_CLUSTER = -6,      // a cluster number outside the volume, or a chain that never ends
    FAT_ERR_NO_FOLDER = -7,
    FAT_ERR_INVALID_NAME = -8,
    FAT_ERR_WRONG_MODE = -9,
    FAT_ERR_NOT_FOUND = -10,
    FAT_ERR_MEDIA = -11,           // the card could not read or write a sector
};

enum FatOpenMode : BYTE { FAT_CREATE = 0, FAT_READ = 1, FAT_UPDATE = 2 };

// A directory entry's time stamp.
struct FatTime {
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
};

class P32SSFDCAPP_EXPORT CFatCard {
public:
    explicit CFatCard(CSSFDCInterface* device);
    virtual ~CFatCard();
    CFatCard(const CFatCard&) = delete;
    CFatCard& operator=(const CFatCard&) = delete;

    int FatOpen(const char* path, int mode);
    // Bytes moved, or a negative code.
    int FatRead(void* buffer, int count);
    int FatWrite(const void* data, int count);
    int FatClose();
    int FatDelete(const char* path);
    // Gives the target name the source file's contents, replacing a file of
    // that name, and removes the source name; both in one folder.
    int FatRename(const char* source, const char* target);
    int FatMakeDir(const char* path);
    // The next file matching the pattern in the path's last component; empty
    // when there is none.
    CString FatListFirst(const char* pathWithPattern);
    CString FatListNext();
    int FatGetInfo(BYTE* attribute, DWORD* size, FatTime* time);
    DWORD FatGetSize();
    DWORD FatFreeBytes();
    // The bytes of one cluster, the unit every file takes room in; 0 without a volume.
    DWORD FatClusterBytes();

    int FatFormat(CSSFDCInterface* device);
    bool FatIsFormatted(CSSFDCInterface* device);

    int m_error = 0;

private:
    // The entry held: where it is, and what it says.
    struct Entry {
        char shortName[11] = {};
        char longName[64] = {};
        bool hasLongName = false;
        BYTE attributeToWrite = 0;
        BYTE attribute = 0;
        FatTime time;
        WORD firstCluster = 0;
        DWORD size = 0;
        DWORD position = 0;
        DWORD directory = 0;   // cluster of its directory, 0 = root
        DWORD index = 0;       // of its short entry in that directory
        DWORD firstSlot = 0;   // of its first long-name entry (= index without one)
    };
    struct Volume {
        DWORD cardSectors = 0;
        DWORD partitionStart = 0;   // absolute
        DWORD sectorsPerCluster = 0;
        DWORD sectorsPerFat = 0;
        DWORD fatCount = 0;
        DWORD firstFat = 0;         // these four relative to the partition
        DWORD rootStart = 0;
        DWORD rootEntries = 0;
        DWORD dataStart = 0;
        DWORD totalSectors = 0;
        DWORD endOfChain = 0;       // 0xFF8 or 0xFFF8
        DWORD highestCluster = 0;
        bool fat16 = false;
    };
    static constexpr int kWindowSectors = 32;
    struct Window {
        DWORD start = 0;            // absolute, a multiple of 32
        int state = 0;              // 0 empty, 1 valid, 2 modified
        DWORD dirty = 0;            // one bit per modified sector
        BYTE bytes[kWindowSectors * 512];
    };
    struct Location {
        DWORD sector = 0;           // relative to the partition
        DWORD offset = 0;           // of the entry in that sector
    };

    int mount();
    static int readVolume(Volume& volume);
    // Sector access through the two windows; null when the card failed.
    BYTE* sector(DWORD relativeSector, bool forWrite);
    int flushWindow(int index);
    int flushAll();
    // FAT entries.
    int fatEntry(DWORD cluster, DWORD& value);
    int setFatEntry(DWORD cluster, DWORD value);
    bool isEndOfChain(DWORD value) const;
    int nextCluster(DWORD cluster, DWORD& next);
    int allocateCluster(DWORD previous, DWORD from, DWORD& allocated);
    int freeChain(DWORD first);
    int zeroCluster(DWORD cluster);
    DWORD clusterSector(DWORD cluster) const;
    DWORD clusterBytes() const;
    // Directories.
    int entryLocation(DWORD directory, DWORD index, Location& where, bool grow);
    int findComponent(DWORD directory, const std::string& name, Entry& found);
    int walkFolders(const char* path, DWORD& directory, std::string& last);
    int createEntry(DWORD directory, const std::string& name, BYTE attribute, DWORD firstCluster, Entry& made);
    int writeEntry(const Entry& entry);
    int removeEntry(const Entry& entry);
    int freeSlots(DWORD directory, DWORD count, DWORD& first);
    template <typename Visit>
    int forEachEntry(DWORD directory, DWORD from, Visit visit);
    int shortNameInUse(DWORD directory, const std::array<char, 11>& name, bool& used);
    int listFrom(DWORD index, CString& name);
    // Files.
    int clusterAt(DWORD position, bool allocate, DWORD& cluster);

    CSSFDCInterface* m_device;
    Volume m_volume;
    Window m_windows[2];
    int m_lastWindow = 0;
    Entry m_entry;
    BYTE m_openMode = 0xFF;
    DWORD m_currentCluster = 0, m_currentClusterIndex = 0;
    DWORD m_allocateFrom = 2;
    bool m_mounted = false;
    // Where the last directory walk stopped, so that entries are visited in
    // order without walking the chain again; forgotten when the FAT changes.
    DWORD m_walkDirectory = 0, m_walkOrdinal = 0, m_walkCluster = 0;
    // Listing.
    DWORD m_listDirectory = 0, m_listNext = 0;
    std::string m_listPattern;
};
