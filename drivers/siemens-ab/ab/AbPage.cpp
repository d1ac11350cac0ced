// The Allen-Bradley reference page: file number, element, sub-element and
// bit as the page's number edits, each with its spin, in its radix or by
// its name, brought within its check as it is typed or stepped.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AbFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"

namespace plc::ab {
namespace {

enum : int {
    kFileEdit = 404, kElementEdit = 405, kSubElementEdit = 406, kBitEdit = 428,
    kFileLabel = 411, kElementLabel = 412, kSubElementLabel = 413, kBitLabel = 426, kBitText = 429,
    kFileSpin = 417, kElementSpin = 418, kSubElementSpin = 419, kBitSpin = 420,
};
constexpr DWORD kIndexUsage = 1u << 22;

WORD modelOf(const _tagDEFIELD& context) {
    const WORD model = context.nodeSetup.common.model;
    return IsValidModel(model) ? model : GetDefaultModel();
}
WORD typeOf(const uPLCADR& address) { return AddressArea(address); }
int radixOf(const _tagDEFIELD& context, const uPLCADR& address) {
    return GetAreaOffsetRadix(modelOf(context), typeOf(address)) == 8 ? 8 : 10;
}
LONG bitOf(const uPLCADR& address) { return static_cast<LONG>(AddressFieldValue(address, AddressField::Bit)); }
int fieldLength(const _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    return field ? field->width : 0;
}

// A typed number in the radix; -1 when the text starts with none.
LONG typedNumber(const char* text, int radix) {
    while (*text == ' ') ++text;
    char* end = nullptr;
    const long value = std::strtol(text, &end, radix);
    return end == text || value < 0 ? -1 : static_cast<LONG>(std::min<long>(value, 0xFFFF));
}
void writeNumber(char* text, std::size_t size, LONG value, int radix) {
    std::snprintf(text, size, radix == 8 ? "%lo" : "%ld", static_cast<long>(value));
}

// --- file number ---------------------------------------------------------------
bool fileRange(const _tagDEFIELD& context, const uPLCADR& address) {
    const FileRange r = FileRangeOf(modelOf(context), typeOf(address));
    return r.lowestUserFile != r.highestFile;
}
void fileText(const _tagDEFIELD&, const uPLCADR& address, char* text, std::size_t size) {
    writeNumber(text, size, AddressFileNumber(address), 10);
}
void setFile(const _tagDEFIELD& context, uPLCADR& address, LONG file, int mode) {
    SetAddressFileNumber(address, static_cast<WORD>(ClampFileNumber(modelOf(context), typeOf(address), file, mode)));
}
void enterFile(const _tagDEFIELD& context, uPLCADR& address, const char* text) {
    if (const LONG file = typedNumber(text, 10); file >= 0) setFile(context, address, file, kValidate);
}
void stepFile(const _tagDEFIELD& context, uPLCADR& address, int direction) {
    setFile(context, address, AddressFileNumber(address), direction);
}
// A new file type starts in its default file.
void keepFile(const _tagDEFIELD& context, uPLCADR& address, bool typeChanged) {
    if (typeChanged) SetAddressFileNumber(address, FileRangeOf(modelOf(context), typeOf(address)).defaultFile);
    else setFile(context, address, AddressFileNumber(address), kValidate);
}

// --- element ---------------------------------------------------------------------
bool elementRange(const _tagDEFIELD& context, const uPLCADR& address) {
    return GetAreaMinOffset(modelOf(context), typeOf(address)) != GetAreaMaxOffset(modelOf(context), typeOf(address));
}
void elementText(const _tagDEFIELD& context, const uPLCADR& address, char* text, std::size_t size) {
    writeNumber(text, size, AddressElement(address), radixOf(context, address));
}
// The whole item fits the file; index variables are texts within the read/write range.
void setElement(const _tagDEFIELD& context, uPLCADR& address, LONG element, int mode) {
    const bool index = (context.kindFlags & kIndexUsage) != 0;
    int flags = kSizeAware | (FieldUsageMask(context) & kMaskReadWrite ? kReadWriteRange : 0);
    if (index) flags |= kReadWriteRange | kFieldLengthSize;
    const WORD format = index ? WORD{kAscii} : AddressFormat(address);
    SetAddressElement(address, static_cast<WORD>(ClampElement(modelOf(context), typeOf(address), format,
                                                              fieldLength(context), AddressSubElement(address),
                                                              element, mode, flags)));
}
void enterElement(const _tagDEFIELD& context, uPLCADR& address, const char* text) {
    if (const LONG element = typedNumber(text, radixOf(context, address)); element >= 0)
        setElement(context, address, element, kValidate);
}
void stepElement(const _tagDEFIELD& context, uPLCADR& address, int direction) {
    setElement(context, address, AddressElement(address), direction);
}
void keepElement(const _tagDEFIELD& context, uPLCADR& address, bool) {
    setElement(context, address, AddressElement(address), kValidate);
}

// --- sub-element -----------------------------------------------------------------
bool hasSubElements(const _tagDEFIELD&, const uPLCADR& address) {
    return HighestSubElement(typeOf(address)) > LowestSubElement(typeOf(address));
}
void subElementText(const _tagDEFIELD& context, const uPLCADR& address, char* text, std::size_t size) {
    const WORD sub = AddressSubElement(address);
    if (const char* name = SubElementName(typeOf(address), sub)) std::snprintf(text, size, "%s", name);
    else writeNumber(text, size, sub, radixOf(context, address));
}
void enterSubElement(const _tagDEFIELD& context, uPLCADR& address, const char* text) {
    const WORD type = typeOf(address);
    LONG sub = -1;
    for (WORD candidate = LowestSubElement(type); candidate <= HighestSubElement(type); ++candidate)
        if (const char* name = SubElementName(type, candidate); name && strcasecmp(name, text) == 0) sub = candidate;
    if (sub < 0) sub = typedNumber(text, radixOf(context, address));
    if (sub >= 0) SetAddressSubElement(address, static_cast<WORD>(CheckSubElement(type, sub, kValidate)));
}
void stepSubElement(const _tagDEFIELD&, uPLCADR& address, int direction) {
    SetAddressSubElement(address, static_cast<WORD>(CheckSubElement(typeOf(address), AddressSubElement(address), direction)));
}
void keepSubElement(const _tagDEFIELD&, uPLCADR& address, bool) {
    SetAddressSubElement(address, static_cast<WORD>(CheckSubElement(typeOf(address), AddressSubElement(address), kValidate)));
}

// --- bit ---------------------------------------------------------------------------
bool hasBit(const _tagDEFIELD& context, const uPLCADR& address) {
    return AddressFormat(address) == kBit && GetAreaElementSize(modelOf(context), typeOf(address)) != 0;
}
// Bit names belong to the control word (the lowest sub-element).
const char* bitName(const uPLCADR& address, LONG bit) {
    const WORD type = typeOf(address);
    return AddressSubElement(address) == LowestSubElement(type) ? BitName(type, static_cast<WORD>(bit)) : nullptr;
}
void bitText(const _tagDEFIELD& context, const uPLCADR& address, char* text, std::size_t size) {
    if (const char* name = bitName(address, bitOf(address))) std::snprintf(text, size, "%s", name);
    else writeNumber(text, size, bitOf(address), radixOf(context, address));
}
void setBit(const _tagDEFIELD& context, uPLCADR& address, LONG bit, int mode) {
    const LONG kept = CheckBit(modelOf(context), typeOf(address), AddressFormat(address), bit, mode);
    SetAddressFieldValue(address, AddressField::Bit, static_cast<DWORD>(kept));
}
void enterBit(const _tagDEFIELD& context, uPLCADR& address, const char* text) {
    LONG bit = -1;
    for (LONG candidate = 0; candidate < 32 && bit < 0; ++candidate)
        if (const char* name = bitName(address, candidate); name && strcasecmp(name, text) == 0) bit = candidate;
    if (bit < 0) bit = typedNumber(text, radixOf(context, address));
    if (bit >= 0) setBit(context, address, bit, kValidate);
}
void stepBit(const _tagDEFIELD& context, uPLCADR& address, int direction) {
    setBit(context, address, bitOf(address), direction);
}
void keepBit(const _tagDEFIELD& context, uPLCADR& address, bool) { setBit(context, address, bitOf(address), kValidate); }

constexpr PageNumberEdit kNumberEdits[] = {
    {kFileEdit, kFileSpin, {kFileLabel, 0}, nullptr, fileRange, fileText, enterFile, stepFile, keepFile},
    {kElementEdit, kElementSpin, {kElementLabel, 0}, nullptr, elementRange, elementText, enterElement, stepElement,
     keepElement},
    {kSubElementEdit, kSubElementSpin, {kSubElementLabel, 0}, hasSubElements, nullptr, subElementText,
     enterSubElement, stepSubElement, keepSubElement},
    {kBitEdit, kBitSpin, {kBitLabel, kBitText}, hasBit, nullptr, bitText, enterBit, stepBit, keepBit},
};

}  // namespace

void SetAbPage(DriverDescription& d) {
    d.pageHooks.numberEdits = kNumberEdits;
    d.variants.page.refreshesAtStart = true;
    // Bits run over the whole element: 0 to 31 in Float and Long files.
    d.variants.page.maxBitItems = 32;
}

}  // namespace plc::ab
