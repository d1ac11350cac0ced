// MirFS, the card's own file system: block 0 holds the main header with a
// table of all blocks; every other piece of data is a file of chained blocks.
// Numbers on the card are big-endian; those inside the graphics files are
// little-endian, their addresses in the native form of CSSFDCAddr.
//
// Main header (L = 103 + 4n for n blocks, then (L >> 8) + 1 checksum bytes):
//    0 version (1)           11 size with checksums      23/24 display code
//    1 identification (10)   31 WinCE directory present  32 its address
//   37 index entries/bitmap  38 bitmaps (version 3)      40 bitmap index
//   44 saved pointers (v3)   48 project version, 49 date (7), 56 size, 60 address
//   64 application version, 65 size, 69 address
//   73 graphics version, 74 date (7), 81 size, 85 table, 89 checksum file, 93 its size
//   97 L                    101 n                        103 block table
// Block table entry: free counter (bytes per block = empty, 0 = full,
// 0xFFFF = bad), next block of the file (0 = last).
#pragma once

#include <vector>

#include "p32ssfdcapp_export.h"
#include "afx/CFile.h"
#include "afx/CObject.h"
#include "memcard/MirSSFDCDevice.h"
#include "memcard/SSFDCAddr.h"

namespace memcard::mirfs {

constexpr WORD kBadBlock = 0xFFFF;
constexpr DWORD kHeaderFixedBytes = 103;

// Main header offsets.
enum HeaderOffset : unsigned {
    H_VERSION = 0, H_IDENT = 1, H_SIZE = 11, H_DISPLAY = 23, H_DISPLAY_SUB = 24, H_WCE_PRESENT = 31,
    H_WCE_ADDRESS = 32, H_INDEX_ENTRIES = 37, H_BITMAPS = 38, H_BITMAP_INDEX = 40, H_SAVED_POINTERS = 44,
    H_PROJECT_VERSION = 48, H_PROJECT_DATE = 49, H_PROJECT_SIZE = 56, H_PROJECT_ADDRESS = 60,
    H_PROJECT_WORD = 7,
    H_APP_VERSION = 64, H_APP_SIZE = 65, H_APP_ADDRESS = 69,
    H_GRAPHICS_VERSION = 73, H_GRAPHICS_DATE = 74, H_GRAPHICS_SIZE = 81, H_GRAPHICS_TABLE = 85,
    H_CHECKSUM_ADDRESS = 89, H_CHECKSUM_SIZE = 93, H_CHECKSUM_OFFSET = 97, H_BLOCK_COUNT = 101,
    H_BLOCK_TABLE = 103,
};

inline DWORD be32(const BYTE* at) { return DWORD(at[0]) << 24 | DWORD(at[1]) << 16 | DWORD(at[2]) << 8 | at[3]; }
inline WORD be16(const BYTE* at) { return WORD(at[0] << 8 | at[1]); }
inline void putBe32(BYTE* at, DWORD v) { at[0] = BYTE(v >> 24); at[1] = BYTE(v >> 16); at[2] = BYTE(v >> 8); at[3] = BYTE(v); }
inline void putBe16(BYTE* at, WORD v) { at[0] = BYTE(v >> 8); at[1] = BYTE(v); }
inline DWORD le32(const BYTE* at) { return DWORD(at[0]) | DWORD(at[1]) << 8 | DWORD(at[2]) << 16 | DWORD(at[3]) << 24; }
inline WORD le16(const BYTE* at) { return WORD(at[0] | at[1] << 8); }
inline void putLe32(BYTE* at, DWORD v) { at[0] = BYTE(v); at[1] = BYTE(v >> 8); at[2] = BYTE(v >> 16); at[3] = BYTE(v >> 24); }
inline void putLe16(BYTE* at, WORD v) { at[0] = BYTE(v); at[1] = BYTE(v >> 8); }

// Bytes of a header for n blocks, checksum bytes included.
inline DWORD headerBytes(DWORD blocks) {
    const DWORD length = kHeaderFixedBytes + 4 * blocks;
    return length + (length >> 8) + 1;
}

class CSSFDCMainHeader;

// A failed cluster store names the block that refused its data.
struct FileClusterBadBlock {
    unsigned block;
};
// A store in retry mode 2 stopped at a block that refused its data.
struct DoContinuousRetry {
    unsigned block = 0;
};

// A file on the card: a start address, a size and the data held in memory.
class P32SSFDCAPP_EXPORT CSSFDCFile : public CObject {
public:
    // `header` holds the block table the file lives in (null for the main
    // header itself).
    CSSFDCFile(CMirSSFDCDevice& device, CSSFDCMainHeader* header);
    ~CSSFDCFile() override;

    virtual void Allocate(DWORD size, const BYTE* buffer = nullptr);
    // The new size is `size`, or the old size plus `size` with `grow`; answers
    // the start of the added part. 4097 when the memory cannot be had.
    virtual BYTE* Resize(DWORD size, bool grow);
    virtual BYTE* Data(DWORD offset = 0);
    // Modes: 1 takes a free block from index 0, 2 starts at the address.
    // Retry modes: 0 throws 4101 on a failed page, 1 moves to a new block,
    // 2 throws DoContinuousRetry. False when there is nothing to store.
    virtual bool Store(CSSFDCAddr& address, int mode, int retryMode, bool fill);
    virtual void StoreContiguous(const CSSFDCAddr& address, int mode);
    virtual void LoadChained(const CSSFDCAddr& address, DWORD size);
    virtual void LoadContiguous(const CSSFDCAddr& address, DWORD size);
    // 0 frees the buffer, 1 deletes the file's blocks on the card.
    virtual void Release(int mode);
    // Size 0 takes the file's length (4105 when it cannot be had).
    virtual void LoadDiskFile(CFile& file, DWORD size);
    virtual BYTE* ReadDiskFilePart(CFile& file, DWORD length, DWORD offset);
    // Creates (or empties) the disk file and writes the data; 4115 on failure.
    void WriteDiskFile(const CString& fileName);

    CSSFDCAddr m_start;
    DWORD m_size = 0;
    std::vector<BYTE> m_data;

protected:
    CMirSSFDCDevice& m_device;
    CSSFDCMainHeader* m_header;
};

class P32SSFDCAPP_EXPORT CSSFDCMainHeader : public CSSFDCFile {
public:
    explicit CSSFDCMainHeader(CMirSSFDCDevice& device);
    // A fresh header for the card's block count: version 1, the identification
    // (9 characters at most), all table entries zero.
    void Create(const CString& identification);
    // 4107 when block 0 holds no header, 4111 when it is damaged.
    void ReadAndVerify();
    // Size, L, identification and checksum bytes, then block 0 is erased and
    // the header written from page 0.
    void StoreHeader();

    BYTE* at(unsigned offset) { return m_data.data() + offset; }
    BYTE byte(unsigned offset) const { return m_data[offset]; }
    DWORD word(unsigned offset) const { return be32(m_data.data() + offset); }
    void setWord(unsigned offset, DWORD value) { putBe32(m_data.data() + offset, value); }
    CSSFDCAddr address(unsigned offset) const { return CSSFDCAddr(m_data.data() + offset); }
    void setAddress(unsigned offset, const CSSFDCAddr& address) { setWord(offset, address.GetLongAddress(false) & 0x7FFFFFFFu); }

    // Blocks the table describes (never more than the card has).
    unsigned blocks() const { return m_blocks; }
    WORD freeCounter(unsigned block) const;
    WORD next(unsigned block) const;
    void setEntry(unsigned block, WORD freeCounter, WORD next);
    void markBad(unsigned block) { setEntry(block, kBadBlock, 0); }
    WORD bytesPerBlock() const;

    // The first empty block from `from` on, erased; blocks that fail to erase
    // are marked bad. 4100 when none is left.
    unsigned TakeFreeBlock(unsigned from);
    // The first run of empty blocks from `from` on that holds `size` bytes,
    // every block erased (a block that fails to erase is marked bad and the
    // search goes on after it). 4100 when there is no such run.
    unsigned TakeFreeRun(unsigned from, DWORD size);
    // Erases every block of the chain and marks it empty; 4104 when the chain
    // leaves the card. Without `erase` the blocks are only marked: they keep
    // their data until a later store erases them before it writes.
    void DeleteChain(const CSSFDCAddr& start, DWORD size, bool erase = true);
    // Blocks flagged by pieces (start, length) erased and marked empty, whole.
    void FreePieces(const std::vector<std::pair<CSSFDCAddr, DWORD>>& pieces, bool erase = true);
    // The blocks that pieces (start, length) touch.
    std::vector<unsigned> PieceBlocks(const std::vector<std::pair<CSSFDCAddr, DWORD>>& pieces) const;
    // The other header's bytes and table, as a working copy.
    void CopyStateOf(const CSSFDCMainHeader& other);

private:
    unsigned m_blocks = 0;
};

// A file whose address, size and version sit in the main header.
struct HeaderFields {
    unsigned address;
    int size;      // -1: the size is known otherwise
    int version;   // -1: none
};
constexpr HeaderFields kApplicationFields{H_APP_ADDRESS, H_APP_SIZE, H_APP_VERSION};
constexpr HeaderFields kProjectFields{H_PROJECT_ADDRESS, H_PROJECT_SIZE, H_PROJECT_VERSION};
constexpr HeaderFields kChecksumFields{H_CHECKSUM_ADDRESS, H_CHECKSUM_SIZE, -1};
constexpr HeaderFields kBitmapIndexFields{H_BITMAP_INDEX, -1, -1};
constexpr HeaderFields kSavedPointerFields{H_SAVED_POINTERS, -1, -1};
constexpr HeaderFields kGraphicsTableFields{H_GRAPHICS_TABLE, -1, -1};

class CSSFDCHeaderFile : public CSSFDCFile {
public:
    CSSFDCHeaderFile(CMirSSFDCDevice& device, CSSFDCMainHeader& header, HeaderFields fields)
        : CSSFDCFile(device, &header), m_fields(fields) {}
    // False when the header names no file. `size` when the header keeps none.
    bool Open(DWORD size = 0);
    // Stores the data as a new chained file and writes address and size back.
    void StoreFile();
    // Deletes the file's blocks (when there is one) and clears its fields.
    void DeleteFile(DWORD size = 0);
    DWORD headerSize() const;

private:
    HeaderFields m_fields;
};
using CSSFDCProjectFile = CSSFDCHeaderFile;
using CSSFDCApplicationFile = CSSFDCHeaderFile;

// Pieces packed into partly used blocks (bitmap bodies, Huffman tables).
class CSSFDCFileCluster {
public:
    struct Part {
        unsigned block;
        DWORD offsetInBlock;
        DWORD offsetInPiece;
        DWORD length;
    };
    struct Piece {
        const BYTE* data;
        DWORD length;
        std::vector<Part> parts;
    };
    CSSFDCFileCluster(CMirSSFDCDevice& device, CSSFDCMainHeader& working, CSSFDCMainHeader& stored)
        : m_device(device), m_working(working), m_stored(stored) {}
    // Places a piece from the block of `from`; `oneBlock` keeps it inside one
    // block. Answers the piece's address. 4100 when the card is full.
    CSSFDCAddr Allocate(const BYTE* data, DWORD length, const CSSFDCAddr& from, bool oneBlock);
    // Writes every block that holds pieces; FileClusterBadBlock on failure.
    void Store();

private:
    CMirSSFDCDevice& m_device;
    CSSFDCMainHeader& m_working;
    CSSFDCMainHeader& m_stored;
    std::vector<Piece> m_pieces;
};

// The WinCE area directory: version, entry count k, entry size e, special
// bytes s, entries, and a 32-bit sum of the preceding bytes.
class P32SSFDCAPP_EXPORT CSSFDCWCEDirectory : public CSSFDCFile {
public:
    CSSFDCWCEDirectory(CMirSSFDCDevice& device, CSSFDCMainHeader& header) : CSSFDCFile(device, &header) {}
    // An empty directory when the header has none; 4118 on a bad checksum.
    void Open();
    // The same check answering false; true without a directory.
    bool CheckIntegrity();
    void AddEntry(BYTE type, BYTE subtype, const CSSFDCAddr& address, DWORD size);
    // Offset of the first matching entry, or -1.
    long Find(BYTE type, BYTE subtype) const;
    // Removes every matching entry and deletes its file; false when none
    // matched. Answers whether every entry matched.
    bool Remove(BYTE type, BYTE subtype, bool* allMatched = nullptr);
    void StoreDirectory();
    struct Entry {
        BYTE type;
        BYTE subtype;
        CSSFDCAddr address;
        DWORD size;
    };
    std::vector<Entry> Entries() const;
    WORD count() const { return be16(m_data.data() + 1); }
    BYTE entrySize() const { return m_data[3]; }
    BYTE specialBytes() const { return m_data[4]; }

private:
    bool readChecked();
    void makeEmpty();
    void renewChecksum();
};

}  // namespace memcard::mirfs
