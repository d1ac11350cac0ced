/*
 * Keeps the editor's options, loads and saves them under the current user's registry key and hands
 * them on to the display model and the panel link. One table, kStoredOptions, pairs each value
 * name with a member, and both LoadOptions and SaveOptions walk it, so an option added there is
 * read and written alike. After loading, the derived transfer switches, colours, grid, link
 * settings and COM port are brought into line with the loaded values. SyncDisplay copies colours
 * and grid mode either way between the options and the panel window.
 */
#include "shell/options/OptionsMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>

#include "IniRangeNumbers.h"
#include "PanelBaudCode.h"
#include "afxui/CPropertySheet.h"
#include "pageview/views/MirakWindow.h"
#include "kernel/objects/PanelWindow.h"
#include "panellink/EthPanLink.h"
#include "panellink/P32PANLINK.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "win32/error.h"
#include "win32/file.h"
#include "win32/registry.h"
#include "pavabout/CompanyKey.h"

IMPLEMENT_DYNAMIC(COptionsMgr, CPavMgr)

namespace {

// Texts are read into buffers of this size, as the stored ones always were.
constexpr std::size_t kTextBuffer = 512;

// Where a stored option lies: a 4-byte number, a text, editor colour n or
// "no connection" message n.
struct ColourEntry {
    // Index into crColours. It has a type of its own because the visitors in LoadOptions and
    // SaveOptions choose the branch by type, and a bare int could not be told from a message
    // number.
    int index;
};
// Index into csNOConnection, counted from 0: "csNOConnection1" is entry 0.
struct NoConnectionEntry {
    int index;
};
using OptionMember =
    std::variant<int COptionsMgr::*, DWORD COptionsMgr::*, CString COptionsMgr::*, ColourEntry, NoConnectionEntry>;
// The first letter of the name matters as well: for an int member, a leading 'b' makes LoadOptions
// reduce the number to 0 or 1.
struct StoredOption {
    const char* name;
    OptionMember member;
};

// Earlier builds of this editor kept three switches under names without the
// type letter; those are still read when the current name is missing, so a
// user's choice survives the change.
constexpr std::pair<const char*, const char*> kEarlierNames[] = {
    {"bLoadLastProject", "LoadLastProject"},
    {"bPredefinedDirectory", "PredefinedDirectory"},
    {"bHangUpOnExit", "HangUpOnExit"},
};

// Every stored option in the order they are written. "iTransferPort" and
// "MPIAddress" are read apart (the link kind has its rules), "bUseEthPort"
// only read.
const StoredOption kStoredOptions[] = {
    {"iGrid", &COptionsMgr::nGrid},
    {"iCommPort", &COptionsMgr::nCommPort},
    {"iBaudRate", &COptionsMgr::nBaudRate},
    {"iParity", &COptionsMgr::nParity},
    {"iStopBits", &COptionsMgr::nStopBits},
    {"bStartProgramAfterDownload", &COptionsMgr::bStartProgramAfterDownload},
    {"bCompressGraphics", &COptionsMgr::bCompressGraphics},
    {"bDownloadNewTags", &COptionsMgr::bDownloadNewTags},
    {"bDownloadTextObInfo", &COptionsMgr::bDownloadTextObInfo},
    {"bReusePanelBitmaps", &COptionsMgr::bReusePanelBitmaps},
    {"bReuseSvgFiles", &COptionsMgr::bReuseSvgFiles},
    {"bReuseRecipeDatFiles", &COptionsMgr::bReuseRecipeDatFiles},
    {"bReuseAlarmIcons", &COptionsMgr::bReuseAlarmIcons},
    {"bReuseFontFiles", &COptionsMgr::bReuseFontFiles},
    {"bDontDeleteUnusedFontFiles", &COptionsMgr::bDontDeleteUnusedFontFiles},
    {"bDownloadObFormatInfo", &COptionsMgr::bDownloadObFormatInfo},
    {"bDownloadSVGFiles", &COptionsMgr::bDownloadSVGFiles},
    {"bCompressNiceFont", &COptionsMgr::bCompressNiceFont},
    {"bBurnFW", &COptionsMgr::bBurnFW},
    {"iCommRetries", &COptionsMgr::nCommRetries},
    {"iExternalMemTypes", &COptionsMgr::nExternalMemTypes},
    {"iProjectLocation", &COptionsMgr::nProjectLocation},
    {"iRecipeUpload", &COptionsMgr::nRecipeUpload},
    {"iProtocolLocation", &COptionsMgr::nProtocolLocation},
    {"bDownloadProtocol", &COptionsMgr::bDownloadProtocol},
    {"bDownloadProject", &COptionsMgr::bDownloadProject},
    {"bDonotDownloadProtocol", &COptionsMgr::bDonotDownloadProtocol},
    {"bButShadeInside", &COptionsMgr::bButShadeInside},
    {"bPanelFontForPage", &COptionsMgr::bPanelFontForPage},
    {"bInterpolateShapes", &COptionsMgr::bInterpolateShapes},
    {"bEnableAllLangs", &COptionsMgr::bEnableAllLangs},
    {"bLoadLastProject", &COptionsMgr::bLoadLastProject},
    {"bPredefinedDirectory", &COptionsMgr::bPredefinedDirectory},
    {"csExtMemory", &COptionsMgr::csExtMemory},
    {"csInitString", &COptionsMgr::csInitString},
    {"csDialPrefix", &COptionsMgr::csDialPrefix},
    {"csDialSufix", &COptionsMgr::csDialSufix},
    {"csHangUp", &COptionsMgr::csHangUp},
    {"bDropDTR", &COptionsMgr::bDropDTR},
    {"csConnection", &COptionsMgr::csConnection},
    {"csNOConnection1", NoConnectionEntry{0}},
    {"csNOConnection2", NoConnectionEntry{1}},
    {"csNOConnection3", NoConnectionEntry{2}},
    {"csNOConnection4", NoConnectionEntry{3}},
    {"bHangUpOnExit", &COptionsMgr::bHangUpOnExit},
    {"iDialTimeout", &COptionsMgr::nDialTimeout},
    {"iDialRetries", &COptionsMgr::nDialRetries},
    {"Colors1", ColourEntry{0}},
    {"Colors2", ColourEntry{1}},
    {"Colors3", ColourEntry{2}},
    {"Colors4", ColourEntry{3}},
    {"Colors5", ColourEntry{4}},
    {"Colors6", ColourEntry{5}},
    {"Colors7", ColourEntry{6}},
    {"bUseModem", &COptionsMgr::bUseModem},
    {"IPAddrString", &COptionsMgr::dwIPAddress},
    {"PortNumber", &COptionsMgr::nPortNumber},
    {"LANPanel", &COptionsMgr::bLANPanel},
};

// The options key of the current user, opened or made on demand.
class OptionsKey {
public:
    // With create set, a missing key is made and an existing one opened; without it, a missing key
    // is a failure. After a failure key_ is null, so open() must be asked before any value is read
    // or written.
    explicit OptionsKey(bool create) {
        const std::string path = keyPath();
        const LONG result = create ? RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                    nullptr, &key_, nullptr)
                                   : RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key_);
        if (result != ERROR_SUCCESS) key_ = nullptr;
    }
    ~OptionsKey() {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    // A copy would close the same handle a second time.
    OptionsKey(const OptionsKey&) = delete;
    OptionsKey& operator=(const OptionsKey&) = delete;

    bool open() const { return key_ != nullptr; }

    // A value of another type or size is not read.
    bool number(const char* name, DWORD& value) const {
        // earlierName returns null for an option without an earlier name. Treating that as "not
        // found" lets LoadOptions chain the two lookups.
        if (name == nullptr) return false;
        // The number goes into a local first, so the caller's value stays untouched unless every
        // check passes.
        DWORD stored = 0, size = sizeof stored, type = 0;
        if (RegQueryValueEx(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size) != ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof stored)
            return false;
        value = stored;
        return true;
    }
    // A longer text keeps its first 511 bytes.
    bool text(const char* name, CString& value) const {
        DWORD size = 0, type = 0;
        // Without a buffer this call reports just type and size, which decide whether the text is
        // read and how much room it needs.
        if (RegQueryValueEx(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
            return false;
        // Stored text need not end in a zero. The extra zero byte makes sure that strlen below
        // finds an end.
        std::string buffer(size + 1, '\0');
        if (RegQueryValueEx(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS)
            return false;
        // The shortest of three lengths wins. "ATZ" stored with its zero has size 4 and strlen 3,
        // so 3 bytes stay; a text of 599 characters is cut to 511.
        buffer.resize(std::min({std::strlen(buffer.c_str()), std::size_t{size}, kTextBuffer - 1}));
        value = buffer.c_str();
        return true;
    }
    void setNumber(const char* name, DWORD value) const {
        RegSetValueEx(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    void setText(const char* name, const CString& value) const {
        // The length includes the closing zero, which belongs to a REG_SZ value.
        RegSetValueEx(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()),
                      static_cast<DWORD>(value.GetLength() + 1));
    }

private:
    // "Software\" + the application's registry key + "Pavimo\Options".
    static std::string keyPath() {
        std::string company = pavabout::kShippedCompanyKey;
        // An application key that is missing or empty leaves the shipped one in place, so back()
        // below never meets an empty application key.
        if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pszRegistryKey != nullptr && *app->m_pszRegistryKey)
            company = app->m_pszRegistryKey;
        // The separator is added only when it is missing, so "Name" and "Name\" lead to the same
        // path.
        if (company.back() != '\\') company += '\\';
        return "Software\\" + company + "Pavimo\\Options";
    }

    HKEY key_ = nullptr;
};

// The "b" options are switches: any non-zero value is on.
bool isSwitch(const char* name) { return name[0] == 'b'; }

// Returns null when the option never had another name.
const char* earlierName(const char* name) {
    for (const auto& [current, earlier] : kEarlierNames)
        if (std::string_view(current) == name) return earlier;
    return nullptr;
}

}  // namespace

COptionsMgr::COptionsMgr(CWnd* owner) : CPavMgr(owner) {}

// A value that is missing or of the wrong type leaves its member as it was, so what the members
// hold before the call serves as the default. When the key itself is missing, the steps after the
// block still run on those defaults.
BOOL COptionsMgr::LoadOptions() {
    if (OptionsKey key(false); key.open()) {
        for (const StoredOption& option : kStoredOptions) {
            DWORD number = 0;
            std::visit(
                [&](auto member) {
                    using Member = decltype(member);
                    if constexpr (std::is_same_v<Member, CString COptionsMgr::*>) {
                        key.text(option.name, this->*member);
                    } else if constexpr (std::is_same_v<Member, NoConnectionEntry>) {
                        key.text(option.name, csNOConnection[static_cast<std::size_t>(member.index)]);
                    } else if constexpr (std::is_same_v<Member, ColourEntry>) {
                        if (key.number(option.name, number)) crColours[static_cast<std::size_t>(member.index)] = number;
                    } else if constexpr (std::is_same_v<Member, int COptionsMgr::*>) {
                        // The earlier name is tried only when the current one gives no number. A
                        // switch stored as 5 becomes 1, while any other option keeps its number,
                        // so 0xFFFFFFFF is read as -1.
                        if (key.number(option.name, number) || key.number(earlierName(option.name), number))
                            this->*member = isSwitch(option.name) ? (number != 0 ? 1 : 0) : static_cast<int>(number);
                    } else {
                        // Only DWORD members get here. They are taken as stored, without the
                        // switch rule or the earlier names.
                        if (key.number(option.name, number)) this->*member = number;
                    }
                },
                option.member);
        }
        DWORD linkKind = 0;
        if (key.number("iTransferPort", linkKind)) {
            nTransferPort = static_cast<int>(linkKind);
            DWORD address = 0;
            // A stored MPI link on a computer without MPI support falls back to serial, and its
            // address is dropped. In the other cases the address is read for any link kind, so it
            // is kept while another link is in use.
            if (nTransferPort == kTransferMpi && MPI_IsSupported() == 0) {
                nTransferPort = kTransferSerial;
                nMPIAddress = 0;
            } else if (key.number("MPIAddress", address)) {
                nMPIAddress = static_cast<int>(address);
            }
        } else {
            // Settings without "iTransferPort" know only the Ethernet switch. If that is missing
            // too, ethernet stays 0 and the link is serial. SaveOptions writes "iTransferPort", so
            // this branch no longer applies to settings it has saved.
            DWORD ethernet = 0;
            key.number("bUseEthPort", ethernet);
            nTransferPort = ethernet != 0 ? kTransferEthernet : kTransferSerial;
            nMPIAddress = 0;
        }
    }
    // These steps use the loaded members and so have to come after the block above.
    // FindPresentCommPort may change nCommPort, but only in memory until the next SaveOptions.
    UpdateTransferParameters();
    SyncDisplay(TRUE);
    ApplyLinkSettings();
    FindPresentCommPort();
    return TRUE;
}

// Makes the key if needed and writes every table entry under its current name. From then on
// LoadOptions finds that name first and no longer asks for the earlier one.
BOOL COptionsMgr::SaveOptions() {
    OptionsKey key(true);
    if (!key.open()) return TRUE;
    for (const StoredOption& option : kStoredOptions) {
        std::visit(
            [&](auto member) {
                using Member = decltype(member);
                if constexpr (std::is_same_v<Member, CString COptionsMgr::*>) {
                    key.setText(option.name, this->*member);
                } else if constexpr (std::is_same_v<Member, NoConnectionEntry>) {
                    key.setText(option.name, csNOConnection[static_cast<std::size_t>(member.index)]);
                } else if constexpr (std::is_same_v<Member, ColourEntry>) {
                    key.setNumber(option.name, crColours[static_cast<std::size_t>(member.index)]);
                } else {
                    // Serves int and DWORD members alike. A negative int survives the round trip:
                    // -1 is stored as 0xFFFFFFFF and cast back on loading.
                    key.setNumber(option.name, static_cast<DWORD>(this->*member));
                }
            },
            option.member);
    }
    key.setNumber("iTransferPort", static_cast<DWORD>(nTransferPort));
    key.setNumber("MPIAddress", static_cast<DWORD>(nMPIAddress));
    return TRUE;
}

// These three are not in kStoredOptions, so they do not outlast the session. bDownloadGraphics
// also enters bSeparateAreas, which changes only when UpdateTransferParameters runs again.
void COptionsMgr::ResetSessionOptions() {
    bDownloadGraphics = TRUE;
    bDownloadFonts = TRUE;
    nHiddenIndex = 0;
}

int COptionsMgr::GetBaudRateCode() const { return panelBaudCode(nBaudRate); }

// The pointer leads to one static byte shared by all callers, so the next call overwrites it; copy
// the value if it has to last.
BYTE* COptionsMgr::GetCommParamByte() const {
    static BYTE settings = 0;
    // The baud code is joined with the fixed bit 0x10, parity in bits 5 and 6 and stop bits in bit
    // 7. Parity 2 and stop bits 1 give 0x40 | 0x80 | 0x10 = 0xD0, to which the baud code is added.
    // The masks keep larger values out of the neighbouring bits.
    settings = static_cast<BYTE>(GetBaudRateCode() | 0x10 | (nParity & 3) << 5 | (nStopBits & 1) << 7);
    return &settings;
}

CString COptionsMgr::GetIPAddressText() const { return FormatIPAddress(dwIPAddress); }

// The lowest byte comes first: 0x04030201 gives the parts 1, 2, 3 and 4 in that order. Sixteen
// characters are just enough for four parts of three digits, three dots and the closing zero.
CString FormatIPAddress(DWORD address) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>(address & 0xFF),
                  static_cast<int>(address >> 8 & 0xFF), static_cast<int>(address >> 16 & 0xFF),
                  static_cast<int>(address >> 24 & 0xFF));
    return text;
}

// TRUE sends the options to the panel window, FALSE reads its colours and grid mode back into the
// options. Without an open document nothing is copied in either direction.
void COptionsMgr::SyncDisplay(BOOL toDisplay) {
    if (PavGetCurrentDoc() == nullptr) return;
    sPANELWINDOW& w = PanelWindow();
    if (!toDisplay) {
        for (int i = 0; i < kEditorColourCount; ++i) {
            const auto& c = w.colours[static_cast<std::size_t>(i)];
            crColours[static_cast<std::size_t>(i)] = RGB(c[0], c[1], c[2]);
        }
        nGrid = w.gridMode;
        return;
    }
    ApplyAllColours();
    ApplyGrid();
}

// The option into the display model's colour table; true when it changed.
bool COptionsMgr::StoreColour(int index) const {
    // An index outside the table counts as "not changed", so ApplyColour then rebuilds nothing.
    if (index < 0 || index >= kEditorColourCount) return false;
    const COLORREF colour = crColours[static_cast<std::size_t>(index)];
    auto& entry = PanelWindow().colours[static_cast<std::size_t>(index)];
    // A COLORREF holds red in its lowest byte, so 0x0000FF becomes {255, 0, 0}.
    const std::array<int, 3> components = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    // Reporting an equal entry as unchanged spares the callers the rebuilding of the colour
    // objects.
    if (entry == components) return false;
    entry = components;
    return true;
}

// The brushes, pens, palette and colour tables are made again from the
// whole colour table, the panel's mapping of the colours included, once for
// however many entries changed.
void COptionsMgr::RebuildColourObjects() const {
    if (CPavimoDoc* doc = PavGetCurrentDoc())
        if (CMirakWindow* display = doc->GetMirakWindow()) display->BuildColourObjects();
}

void COptionsMgr::ApplyColour(int index) {
    if (PavGetCurrentDoc() != nullptr && StoreColour(index)) RebuildColourObjects();
}

BOOL COptionsMgr::ApplyAllColours() {
    if (PavGetCurrentDoc() == nullptr) return TRUE;
    bool changed = false;
    // StoreColour has to stand on the left of ||. The other way round, the first changed colour
    // would end the evaluation and the remaining entries would not be stored.
    for (int i = 0; i < kEditorColourCount; ++i) changed = StoreColour(i) || changed;
    if (changed) RebuildColourObjects();
    return TRUE;
}

void COptionsMgr::ApplyGrid() { PanelWindow().gridMode = nGrid; }

// Works out the derived transfer fields, so it has to run again whenever a location, a download
// switch or the external memory name changes. Location 1 stands for external memory.
void COptionsMgr::UpdateTransferParameters() {
    if (nProjectLocation == 1 || nProtocolLocation == 1) {
        CString ini;
        if (CPavimoApp* app = PavGetApp()) app->GetDisplaysIniFileName(ini);
        LONG numbers[10] = {};
        // Only the return value counts here: 0 lets the size be taken from the name. Otherwise
        // dwExternalMemorySize keeps its earlier value.
        if (!ini.IsEmpty() && GetIniRangeNumbers(ini.GetString(), "ExternalMem", csExtMemory.GetString(), nullptr,
                                                 numbers, 10) == 0)
            dwExternalMemorySize = GetMemorySizeFromName(csExtMemory);
    }
    bProjectInExternalMemory = nProjectLocation == 1;
    const BOOL graphicsOff = !bDownloadGraphics;
    // The areas are joined only if project and protocol both lie in external memory and protocol,
    // project and graphics are all to be downloaded. Switching off bDownloadProtocol alone makes
    // bSeparateAreas TRUE.
    bSeparateAreas = !(nProjectLocation == 1 && nProtocolLocation == 1 && bDownloadProtocol && bDownloadProject &&
                       !graphicsOff);
    // Follows the user's choice only while the areas are separate; with joined areas it is FALSE,
    // even though bDownloadProject is on.
    bProjectDownloadSwitch = bSeparateAreas ? bDownloadProject : FALSE;
}

void COptionsMgr::AddSheetPage(CPropertyPage* page) {
    // The index test keeps a page from being added to the sheet twice.
    if (m_pSheet != nullptr && page != nullptr && m_pSheet->GetPageIndex(page) < 0) m_pSheet->AddPage(page);
}

void COptionsMgr::RemoveSheetPage(CPropertyPage* page) {
    if (m_pSheet != nullptr && page != nullptr) m_pSheet->RemovePage(page);
}

// Turns a caret and the character after it into one control code: "^M" becomes 77 - 64 = 13, a
// carriage return, and "^J" becomes 10. A caret at the end, or before a character below '@' as in
// "^1", stays as it is.
CString COptionsMgr::ExpandControlCodes(const CString& text) {
    std::string out;
    const std::string in = text.GetString();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '^' && i + 1 < in.size() && static_cast<unsigned char>(in[i + 1]) >= '@') {
            out += static_cast<char>(static_cast<unsigned char>(in[i + 1]) - 64);
            // Skips the character that was used up together with the caret.
            ++i;
        } else {
            out += in[i];
        }
    }
    return out.c_str();
}

// Address and port number are passed on only for the link that uses them; for the other kinds the
// port choice is enough.
void COptionsMgr::ApplyLinkSettings() const {
    SetTransferPort(static_cast<DWORD>(nTransferPort));
    if (nTransferPort == kTransferEthernet) {
        EthSetIPAddress(GetIPAddressText().GetString());
        EthSetPortNumber(nPortNumber);
    } else if (nTransferPort == kTransferMpi) {
        MPI_SetAdd(static_cast<DWORD>(nMPIAddress));
    }
}

// A port that is gone (another computer's settings, a removed adapter) is
// replaced by the first of COM1 to COM4 that is there.
void COptionsMgr::FindPresentCommPort() {
    // nCommPort counts from 0 and port names from 1, so a stored 0 means COM1. If none of the four
    // ports is there either, the old choice stays.
    if (IsComPortPresent(static_cast<int>(nCommPort) + 1)) return;
    for (int number = 1; number <= 4; ++number) {
        if (IsComPortPresent(number)) {
            nCommPort = static_cast<DWORD>(number - 1);
            return;
        }
    }
}

// Takes the number after the last blank as kilobytes: "Card 2048" gives 2048 * 1024 = 2097152
// bytes. A name without a blank, with nothing after it, or with no positive number there gives the
// default size.
DWORD GetMemorySizeFromName(const CString& name) {
    constexpr DWORD kDefaultSize = 524288;
    const std::string text = name.GetString();
    const std::size_t blank = text.rfind(' ');
    if (blank == std::string::npos) return kDefaultSize;
    const std::string last = text.substr(blank + 1);
    char* end = nullptr;
    // strtol stops at the first character that is not a digit, so "256K" counts as 256. If it
    // reads no digit, end stays at the start of the text.
    const long kilobytes = std::strtol(last.c_str(), &end, 10);
    if (last.empty() || end == last.c_str() || kilobytes <= 0) return kDefaultSize;
    return static_cast<DWORD>(kilobytes) * 1024;
}

BOOL IsComPortPresent(int number) {
    // A stored port of 0xFFFFFFFF arrives here as 0 and counts as absent, so FindPresentCommPort
    // looks for another.
    if (number < 1) return FALSE;
    char name[32];
    // Windows opens COM10 and higher only with this device prefix; it works for the lower numbers
    // too.
    std::snprintf(name, sizeof name, "\\\\.\\COM%d", number);
    HANDLE port = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        // A port that another program holds is there all the same: moving
        // the user's choice away from it would lose it for good.
        const DWORD error = GetLastError();
        return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? TRUE : FALSE;
    }
    // The port was opened without sharing, so it must be closed at once or nothing else could open
    // it.
    CloseHandle(port);
    return TRUE;
}
