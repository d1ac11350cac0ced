// P32SSFDCLib10: the card programmer's page interface.
//
// Our programmer is simulated over a card image file: a raw NAND dump, pages
// in order, each page's data followed by its spare area (512 + 16 bytes, or
// 256 + 8 on 1 and 2 MB cards). The card's size follows from the image's
// size. The image is "$PAVIMO_SSFDC_IMAGE", else "ssfdc.img" in the user's
// data folder; setSimCardSize creates an erased one (and its folder) when none
// exists.
//
// Like the hardware, the simulated card erases a block to 0xFF and programs
// by clearing bits (new = old AND written). After a write the programmer
// reads the page back and compares; a difference sets the failure bit of the
// status. Results are bool: true = the programmer carried the request out.
#pragma once

#include <set>

#include "p32ssfdclib10_export.h"
#include "win32/types.h"

// What the programmer reports about itself and the card (getSSFDCInfo).
struct CSSFDCStatus {
    BYTE deviceCode = 0;
    BYTE lastOperationStatus = 0;  // of the last program or erase: bit 0 = failed
    DWORD numberOfBlocks = 0;
    DWORD bytesPerBlock = 0;       // data bytes
    DWORD pagesPerBlock = 0;
    DWORD bytesPerPage = 0;        // data bytes
    char manufacturer[32] = {};
    DWORD badBlocks = 0;           // set by the card device, not by the programmer
};

// One card type the programmer knows.
#pragma pack(push, 1)
struct SSFDCTypeRecord {
    DWORD sizeMB;
    DWORD typeNumber;      // two digits; what initSSFDC takes
    DWORD deviceCode;
    DWORD numberOfBlocks;
    DWORD pagesPerBlock;
    DWORD bytesPerPage;
    DWORD spareBytesPerPage;
    DWORD attribute;
    char name[72];
};
#pragma pack(pop)
static_assert(sizeof(SSFDCTypeRecord) == 104);

// The supported card types: one record per card size.
class P32SSFDCLIB10_EXPORT CSSFDCTypes {
public:
    explicit CSSFDCTypes(const char* text = "");
    virtual ~CSSFDCTypes();
    CSSFDCTypes(const CSSFDCTypes&) = default;
    CSSFDCTypes& operator=(const CSSFDCTypes&) = default;

    int m_count;
    const SSFDCTypeRecord* m_records;  // shared by every copy
    BYTE m_reserved[256];
};

class P32SSFDCLIB10_EXPORT CSSFDCInterface {
public:
    explicit CSSFDCInterface(const char* text = "");
    virtual ~CSSFDCInterface();
    CSSFDCInterface(const CSSFDCInterface&) = default;
    CSSFDCInterface& operator=(const CSSFDCInterface&) = default;

    // Error states left by a failed call.
    enum {
        errorNone = 0,
        errorNotInitialised = 1,
        errorEraseFailed = 2,
        errorNotReachable = 3,
        errorUnknownType = 4,
        // The host refused the card image's file (a file-size limit, a full
        // disk, an I/O error): no fault of the card, so no block is to blame.
        errorHostFile = 5,
    };

    // Type 0 takes the card as it is; another type must be a known type number.
    bool initSSFDC(unsigned type);
    bool getSSFDCInfo(CSSFDCStatus& status);
    // `length` bytes from the page's start: data, then the spare area.
    bool readPage(unsigned page, BYTE* buffer, unsigned length);
    // The spare area only.
    bool readPageRedt(unsigned page, BYTE* buffer, unsigned length);
    // The write flag asks for the read-back check (unless m_noReadBackCheck).
    bool writePage(unsigned page, const BYTE* buffer, unsigned length, bool flag);
    bool writePageRedt(unsigned page, const BYTE* buffer, unsigned length, bool flag);
    void setWriteRedtMode();
    void resetSSFDC();
    // Erases the block whose first page is given; `bad`: the card reports the
    // block failed (it is erased all the same).
    bool deleteBlock(unsigned page, bool& bad);
    // Creates an erased image of that many MB (1, 2, 4, ... 128) when none exists.
    bool setSimCardSize(unsigned megabytes);

    CSSFDCTypes m_supportedTypes;
    CSSFDCStatus m_status;
    int m_errorState;
    bool m_noReadBackCheck;

private:
    bool usable();
    bool m_initialised;
};

// Bits of what the programmer can do itself.
using SSFDCDriverFeatures = DWORD;
constexpr SSFDCDriverFeatures SSFDC_FEATURE_BLOCK_TEST = 0x1;

// Results of the programmer's own block test.
using TestResult = int;
constexpr TestResult SSFDC_TEST_GOOD = 1;
constexpr TestResult SSFDC_TEST_BAD = 2;
constexpr TestResult SSFDC_TEST_NOT_TESTED = 0;

extern P32SSFDCLIB10_EXPORT bool verbose;
extern P32SSFDCLIB10_EXPORT int iSSFDCPages;
extern P32SSFDCLIB10_EXPORT std::set<unsigned> simulated_bad_blocks;
extern P32SSFDCLIB10_EXPORT SSFDCDriverFeatures (*GetSSFDCFeatures)();
extern P32SSFDCLIB10_EXPORT TestResult (*TestSSFDC)(unsigned firstPage, unsigned bytesPerPage, unsigned pages);
