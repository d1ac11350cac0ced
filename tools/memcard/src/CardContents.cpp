/*
 * Copies the descriptions of a card's bitmaps and WinCE files field by field, and gives the title
 * line for a WinCE file's kind.
 */
#include "memcard/CardContents.h"

// Copying goes through operator=, so a field added to the class must be added there too, or copies
// silently lose it. The CObject base starts fresh.
CBitmapDesc::CBitmapDesc(const CBitmapDesc& other) : CObject() { *this = other; }

CBitmapDesc& CBitmapDesc::operator=(const CBitmapDesc& other) {
    type = other.type;
    width = other.width;
    height = other.height;
    bodySize = other.bodySize;
    bodyOffset = other.bodyOffset;
    huffmanTableOffset = other.huffmanTableOffset;
    return *this;
}

CWCEFile::CWCEFile(const CWCEFile& other) : CObject() { *this = other; }

CWCEFile& CWCEFile::operator=(const CWCEFile& other) {
    offset = other.offset;
    kind = other.kind;
    subtype = other.subtype;
    size = other.size;
    version = other.version;
    text = other.text;
    dateTime = other.dateTime;
    fileName = other.fileName;
    flags = other.flags;
    recordSize = other.recordSize;
    return *this;
}

// Subtypes count from 1 and the tables from 0, so font subtype 2 gives the "double" line. Unknown
// kinds or subtypes give an empty string, never null.
const char* CWCEFile::KindTitle(BYTE kind, BYTE subtype) {
    static const char* const kFonts[] = {"- Font file: normal\n", "- Font file: double\n", "- Font file: large\n",
                                         "- Font file: extra large\n"};
    static const char* const kCodes[] = {"- Mirak code file: boot\n", "- Mirak code file: firmware\n",
                                         "- Mirak code file: MIPS code\n", "- Mirak code file: MIPS service\n"};
    switch (kind) {
        case WCE_KIND_IMAGE: return "- WCE Image File\n";
        case WCE_KIND_FONT: return subtype >= 1 && subtype <= 4 ? kFonts[subtype - 1] : "";
        case WCE_KIND_MIRAK_CODE: return subtype >= 1 && subtype <= 4 ? kCodes[subtype - 1] : "";
        case WCE_KIND_PLACEHOLDER: return "- Windows CE file system placeholder\n";
        default: return "";
    }
}
