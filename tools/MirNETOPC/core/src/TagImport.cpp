/*
 * Fills a tag's reference from an entry of an imported tag file, using the exports of the driver's
 * plug-in where they exist. The logical address is decoded into the field record, then converted
 * to the panel-side address and format bytes. Adjustments for particular drivers come before or
 * after these conversions, depending on whether they change the input or the output.
 */
#include "opccore/DeviceDriver.h"
#include "opccore/MirakTag.h"
#include "opccore/Pav32TagFile.h"

#include <win32/resources.h>

#include <cstring>
#include <strings.h>

namespace {

// The plug-ins' address text buffer.
constexpr std::size_t kAddressBuffer = 512;

using DecodeFn = BOOL (*)(char* text, void* project, uPLCSETUP* setup, uPLCADR* address, BYTE width, int blockForm,
                          int noTag);
using AddressFn = DWORD (*)(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length);
using DataFormFn = DWORD (*)(uPLCADR* address, int isSigned, int bit, int length, BYTE* pair);

// Accepts a null module, so an import without a plug-in skips the conversions and still sets the
// address text.
template <typename Fn>
Fn exportOf(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Fn>(GetProcAddress(module, name)) : nullptr;
}

// Strips spaces at both ends but no other white space; a text of nothing but spaces becomes empty.
CString trimmedBlanks(const CString& text)
{
    std::string s(static_cast<LPCTSTR>(text));
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return CString();
    return CString(s.substr(first, s.find_last_not_of(' ') - first + 1).c_str());
}

// 1-14 for the plug-in's data-format names, 4 when none matches.
WORD dataFormatIndex(HMODULE module, const CString& format)
{
    // The names are string resources 151 to 164, compared without regard to case. A match with
    // resource 153 returns 3.
    for (WORD i = 1; i <= 14; ++i) {
        char name[256] = {};
        if (LoadString(module, 150 + i, name, sizeof name) > 0 && strcasecmp(name, format) == 0)
            return i;
    }
    return 4;
}

}  // namespace

// Returns false, with the reference untouched, when the tag is not found or its address is too
// long. The const_cast is needed because the decoded address text is written back into this file's
// own entry.
bool CPav32TagFile::ImportTag(const CString& dictionary, const CString& group, const CString& tag,
                              CDeviceDriver& driver, CMirakTag& reference)
{
    long ordinal = 0;
    auto* found = const_cast<CP32Tag*>(FindTag(dictionary, group, tag, &ordinal));
    // At most 511 characters pass, which leaves room for the closing zero in the 512-byte buffer.
    if (!found || static_cast<std::size_t>(found->m_Logical_address.GetLength()) >= kAddressBuffer)
        return false;

    // Built before decoding, so it shows the address as it stood in the entry, for example
    // "(Main.Pumps.Level):D100".
    reference.m_AddressText = "(" + dictionary + "." + group + "." + tag + "):" + found->m_Logical_address;
    tagFIELDREC& field = reference.m_FieldRecord;
    auto* fieldBytes = reinterpret_cast<BYTE*>(&field);
    const WORD ordinary = 2;
    std::memcpy(fieldBytes + 4, &ordinary, 2);
    fieldBytes[2] = 1;
    const BYTE width = fieldBytes[2];
    HMODULE module = driver.m_Module;

    if (auto decode = exportOf<DecodeFn>(module, "ExpDecodeLogicalAddressString")) {
        char text[kAddressBuffer] = {};
        std::memcpy(text, static_cast<LPCTSTR>(found->m_Logical_address), found->m_Logical_address.GetLength());
        decode(text, nullptr, &driver.m_Setup, &field.address, width, 0, 1);
        text[kAddressBuffer - 1] = 0;
        found->m_Logical_address = text;  // the plug-in may have rewritten it
    }

    const CString name = trimmedBlanks(driver.m_DriverName);
    if (module && (name.CompareNoCase("DORO CoDeSys") == 0 || name.CompareNoCase("JCI N2") == 0)) {
        const WORD index = dataFormatIndex(module, found->m_Data_Format);
        // Placed in bytes 1 and 2 of the project address before the conversions below, which take
        // that address as input.
        std::memcpy(reinterpret_cast<BYTE*>(&field.address) + 1, &index, 2);
    }

    BYTE index = 0;
    if (auto convert = exportOf<AddressFn>(module, "ExpConvertAddressProject2PLC")) {
        std::memset(reference.m_PlcAddress, 0, sizeof reference.m_PlcAddress);
        convert(reference.m_PlcAddress, &field.address, &driver.m_Setup, &index, 0, width);
    }
    if (auto form = exportOf<DataFormFn>(module, "ExpConvertDataFormProject2PLC"))
        form(&field.address, 0, index, 1, reference.m_Format);

    // Keeps the low 16 bits of the ordinal, so 65537 would become 1. It is written after the
    // conversion, which clears the whole panel address first.
    const WORD number = static_cast<WORD>(ordinal);
    const CString& driverName = driver.m_DriverName;
    // These names are compared untrimmed, so the trailing blanks in the last one are part of the
    // match.
    if (driverName == "Ethernet/IP CIP" || driverName == "Opto 22 Mistic")
        std::memcpy(reference.m_PlcAddress + 4, &number, 2);
    else if (driverName == "EIB TP    ")
        std::memcpy(reference.m_PlcAddress + 6, &number, 2);

    // Runs after the plug-in has set the format. The top two bits stay, so 0xC5 keeps 0xC0, and
    // the Text code replaces the rest.
    if (found->m_Data_Format == "ASCII" && reference.TypeCode() != CMirakTag::Text)
        reference.m_Format[0] = static_cast<BYTE>((reference.m_Format[0] & 0xC0) | CMirakTag::Text);
    return true;
}
