// What a card holds, as the card device lists it: project, application and
// graphics images, and the WinCE area's files. Card positions are CSSFDCAddr
// values; times are 32-bit time values. Every record copies member by member
// (the pointer arrays are copied as pointers).
#pragma once

#include <cstdio>
#include <vector>

#include "p32ssfdcapp_export.h"
#include "afx/CObject.h"
#include "afx/CString.h"
#include "memcard/SSFDCAddr.h"
#include "win32/types.h"

// Panel code files: the WinCE subtype is the value plus 1.
enum MIRAKCODETYPE {
    MIRAKCODE_BOOT = 0,
    MIRAKCODE_FIRMWARE = 1,
    MIRAKCODE_MIPS_CODE = 2,
    MIRAKCODE_MIPS_SERVICE = 3,
};

// Panel fonts: the WinCE subtype equals the value.
enum FONTTYPE {
    FONT_DOUBLE = 2,
    FONT_LARGE = 3,
    FONT_EXTRA_LARGE = 4,
    FONT_ALL = 5,  // deleting only
};

// Kinds of WinCE area files.
enum WCEFILEKIND : BYTE {
    WCE_KIND_IMAGE = 1,
    WCE_KIND_FONT = 2,
    WCE_KIND_MIRAK_CODE = 4,
    WCE_KIND_PLACEHOLDER = 6,
};

// Whether the listings carry HTML tags: one switch for the whole library.
P32SSFDCAPP_EXPORT void enableHTMLTags(bool on);
bool htmlTagsEnabled();

struct CProjectInfo {
    void Dump(FILE* stream) const;

    BYTE version = 0;  // 0 = no project on the card
    DWORD date = 0;
    DWORD size = 0;
    CSSFDCAddr offset;
};

struct CApplicationInfo {
    void Dump(FILE* stream) const;

    BYTE version = 0;  // 0 = no application
    DWORD size = 0;
    CSSFDCAddr offset;
};

class CBitmapDesc : public CObject {
public:
    CBitmapDesc() = default;
    CBitmapDesc(const CBitmapDesc& other);
    CBitmapDesc& operator=(const CBitmapDesc& other);
    void Dump(FILE* stream) const;

    WORD type = 0;
    WORD width = 0;
    WORD height = 0;
    DWORD bodySize = 0;
    CSSFDCAddr bodyOffset;
    CSSFDCAddr huffmanTableOffset;
};

struct CGraphicsInfo {
    void Dump(FILE* stream, bool inconsistent) const;

    BYTE version = 0;  // 0 = no graphics
    DWORD date = 0;
    DWORD size = 0;
    CSSFDCAddr headerOffset;
    CSSFDCAddr checksumOffset;
    DWORD checksumSize = 0;
    BYTE reservedBytes = 0;
    WORD glyphSetSize = 0;
    CSSFDCAddr glyphSetOffset;
    WORD bitmapCount = 0;
    WORD bitmapsToUpload = 0;
    std::vector<CBitmapDesc*> bitmaps;
    std::vector<unsigned> listingNumbers;  // filled by the contents listing
};

// Flags of a WinCE area file.
constexpr DWORD WCE_FLAG_HW_COPYING = 1u << 24;
constexpr DWORD WCE_FLAG_EQUAL_RECORDS = 1u << 25;
constexpr DWORD WCE_FLAG_PERMANENT = 1u << 26;

class P32SSFDCAPP_EXPORT CWCEFile : public CObject {
public:
    CWCEFile() = default;
    CWCEFile(const CWCEFile& other);
    CWCEFile& operator=(const CWCEFile& other);

    // The listing's title of a kind and subtype ("- Font file: double\n");
    // empty for a pair the listing has no title for.
    static const char* KindTitle(BYTE kind, BYTE subtype);
    virtual void Dump(FILE* stream) const;

    CSSFDCAddr offset;
    BYTE kind = 0;
    BYTE subtype = 0;
    DWORD size = 0;
    BYTE version = 0;
    CString text;  // left empty by the contents listing
    DWORD dateTime = 0;
    CString fileName;
    DWORD flags = 0;
    BYTE recordSize = 0;
};

class CWCEMirakCode : public CWCEFile {
public:
    CWCEMirakCode() = default;
    CWCEMirakCode(const CWCEMirakCode&) = default;
    CWCEMirakCode& operator=(const CWCEMirakCode&) = default;

    void Dump(FILE* stream) const override;

    CString compatibilityMark;
    CString versionName;
};

class P32SSFDCAPP_EXPORT CWCEFont : public CWCEFile {
public:
    CWCEFont() = default;
    CWCEFont(const CWCEFont&) = default;
    CWCEFont& operator=(const CWCEFont&) = default;

    void Dump(FILE* stream) const override;

    DWORD fontRecordSize = 0;
    DWORD recordCount = 0;
    BYTE characterWidth = 0;
    BYTE characterHeight = 0;
};

class CWCEHeaderInfo {
public:
    virtual ~CWCEHeaderInfo();
    CWCEHeaderInfo() = default;
    CWCEHeaderInfo(const CWCEHeaderInfo&) = delete;
    CWCEHeaderInfo& operator=(const CWCEHeaderInfo&) = delete;
    virtual void Dump(FILE* stream, bool inconsistent) const;

    BYTE version = 0;  // 0 = no WinCE directory
    CSSFDCAddr offset;
    BYTE fileVersion = 0;
    WORD fileCount = 0;
    DWORD checksum = 0;
    BYTE specialUseBytes = 0;
    std::vector<CWCEFile*> files;
};

// What a card holds, as the dump options print it.
class P32SSFDCAPP_EXPORT SSFDCContentsInfo {
public:
    // Turns the HTML tags on.
    SSFDCContentsInfo();
    virtual ~SSFDCContentsInfo();
    SSFDCContentsInfo(const SSFDCContentsInfo&) = delete;
    SSFDCContentsInfo& operator=(const SSFDCContentsInfo&) = delete;

    // Plain text or HTML; `wceInconsistent` suppresses the WinCE area's files.
    void Dump(FILE* stream, bool wceInconsistent) const;

    CString identification;
    int formatVersion = 0;
    int headerSize = 0;
    int hardwareCode = 0, hardwareSubcode = 0;
    int displayCode = 0, displaySubcode = 0;
    int keyboardCode = 0, keyboardSubcode = 0;
    int touchScreenCode = 0;
    int subversionCode = 0;
    int checksumOffset = 0;
    int numberOfBlocks = 0;
    CSSFDCAddr bitmapIndexOffset;
    CSSFDCAddr savedPointersOffset;

    CGraphicsInfo graphics;
    CApplicationInfo application;
    CProjectInfo project;
    CWCEHeaderInfo wce;

    bool graphicsInconsistent = false;
    bool wceInconsistent = false;
    bool fatCard = false;
    std::vector<CString> rootLines;
    std::vector<CString> mirakLines;
    long long freeSize = 0;
};
