/*
 * Turns server data into the texts the views show and reads meaning out of settings and command
 * lines. The functions keep no state: each builds its result from its arguments, and the device
 * tip also draws on the string table and the driver module's resources. The command line is read
 * in two ways, strictly at its start for service mode and word by word for registration.
 */
#include "opcapp/ViewTexts.h"

#include "opcapp/resource.h"

#include <opcserver/Doc.h>

#include <win32/codepage.h>
#include <win32/module.h>
#include <win32/resources.h>

#include <cctype>
#include <string>

namespace opcapp {

namespace {

CString narrowText(BSTR text)
{
    const int length = static_cast<int>(SysStringLen(text));
    if (length == 0)
        return CString();
    // Four bytes are reserved for each UTF-16 unit plus one spare: 3 units give 13 bytes, 12 of
    // them offered to the conversion. A failed conversion returns 0 and ends as an empty text.
    std::string bytes(static_cast<std::size_t>(length) * 4 + 1, '\0');
    const int written = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(text), length, bytes.data(),
                                            static_cast<int>(bytes.size()) - 1, nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(std::max(written, 0)));
    return CString(bytes.c_str());
}

}  // namespace

CString TagValueText(const VARIANT& value, WORD quality)
{
    CString text;
    switch (value.vt) {
    case VT_I2: text.Format("%d", value.iVal); break;
    case VT_I4: text.Format("%ld", static_cast<long>(value.lVal)); break;
    case VT_R4: text.Format("%g", static_cast<double>(value.fltVal)); break;
    case VT_R8: text.Format("%g ", value.dblVal); break;
    case VT_BSTR: text = narrowText(value.bstrVal); break;
    case VT_BOOL: text = value.boolVal ? "On" : "Off"; break;
    case VT_UI2: text.Format("%hu", value.uiVal); break;
    default: text = "?"; break;
    }
    // The top two quality bits decide: 0x44 & 0xC0 is 0x40, so the value stays and is marked
    // uncertain, while 0x00 replaces the value altogether.
    switch (quality & 0xC0) {
    case 0x40: text += " (uncertain)"; break;
    case 0x00: text = "Bad"; break;
    default: break;
    }
    return text;
}

CString SinceText(const FILETIME& then, const FILETIME& now)
{
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    if (ticks(then) == 0)
        return "Unknown";
    // FILETIME counts 100 ns steps, ten million a second. A `now` before `then` gives 0, since the
    // unsigned subtraction would wrap.
    const ULONGLONG seconds = ticks(now) > ticks(then) ? (ticks(now) - ticks(then)) / 10000000ULL : 0;
    CString text;
    text.Format("%02u:%02u:%02u", static_cast<unsigned>((seconds / 3600) % 24),
                static_cast<unsigned>((seconds / 60) % 60), static_cast<unsigned>(seconds % 60));
    return text;
}

CString MultipliedTagName(const CString& base, int places, UINT number)
{
    CString format;
    // The first Format builds the second one's pattern: 2 places give "%s%02d", which turns "T"
    // and 8 into "T08".
    format.Format("%%s%%0%dd", places);
    CString name;
    name.Format(format.GetString(), base.GetString(), static_cast<int>(number));
    return name;
}

CString DeviceTipText(const ODevice& device)
{
    CString controller = "?????";
    const CDeviceDriver* driver = device.m_Params.m_pDriver.get();
    if (driver && driver->m_Module) {
        // String 2 of the driver's module names the controller; without a driver, a module or that
        // string the question marks stay.
        char name[257] = {};
        if (LoadString(driver->m_Module, 2, name, sizeof name) > 0)
            controller = name;
    }
    const ODeviceParams& params = device.m_Params;
    CString text;
    if (params.m_strIPAddress != "0.0.0.0")
        text.Format(ServerString(IDS_TIP_ADDRESS).GetString(), controller.GetString(), params.m_strIPAddress.GetString(),
                    static_cast<int>(params.m_nPort));
    else
        text.Format(ServerString(IDS_TIP_NODE).GetString(), controller.GetString(), params.m_nNode & 0xFF);
    // The node word holds two things: 0x1005 is node 5 in its low byte and the first node of a
    // double protocol in its top four bits.
    switch (params.m_nNode & 0xF000) {
    case 0x1000: text += ServerString(IDS_TIP_FIRST_NODE); break;
    case 0x2000: text += ServerString(IDS_TIP_SECOND_NODE); break;
    default: break;
    }
    if (!params.m_TagFile.m_Path.IsEmpty())
        text += ServerString(IDS_TIP_TAG_FILE) + params.m_TagFile.m_Path;
    return text;
}

CString TagCountText(const OTagGroup* group)
{
    CString text;
    if (group)
        text.Format("%s has %d Tags", group->m_strName.GetString(), static_cast<int>(group->m_Tags.size()));
    return text;
}

bool IsSettingOn(const CString& value)
{
    // The first character alone decides, so "Yes" and "1" are on, but "true" is off.
    return !value.IsEmpty() && (value[0] == 'y' || value[0] == 'Y' || value[0] == '1');
}

bool BeginsWithServiceMode(const CString& commandLine)
{
    constexpr char kWord[] = "servmode";
    constexpr int kLength = sizeof kWord - 1;
    if (commandLine.GetLength() < kLength || commandLine.Left(kLength) != kWord)
        return false;
    if (commandLine.GetLength() == kLength)
        return true;
    // The word has to end here: "servmode -Embedding" matches, "servmodes" does not. The
    // comparison minds case.
    const char next = commandLine[kLength];
    return next == ' ' || next == '\t' || next == '-' || next == '/';
}

Registration RegistrationRequest(const CString& commandLine)
{
    const std::string line(commandLine.GetString());
    std::size_t at = 0;
    while (at < line.size()) {
        // Dashes, slashes and blanks all end a word, so "-RegServer" yields an empty word and then
        // "RegServer". The first match wins, whatever its case.
        const std::size_t end = line.find_first_of("-/ \t", at);
        const std::string word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (CString(word.c_str()).CompareNoCase("UnregServer") == 0)
            return Registration::Unregister;
        if (CString(word.c_str()).CompareNoCase("RegServer") == 0)
            return Registration::Register;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return Registration::None;
}

}  // namespace opcapp
