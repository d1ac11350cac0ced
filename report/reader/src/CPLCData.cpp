/*
 * Keeps a list of controller driver modules and uses their exported functions to turn project
 * addresses and values into printable text. FindAllLibraries scans a folder and writes what it
 * learns to the user's registry; EnumDLLs reads that registry key into plugins_, and from then on
 * a driver is found by list index or protocol number. The text methods go through loadedPlugin,
 * which loads a module at its first use and leaves it loaded until the destructor. GetPLCAddress
 * first works out which protocol and setup apply to an address, then calls the driver. The
 * optional property page shows the scan's progress.
 */
#include "rpproject/CPLCData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "CCtrlDriverPage.h"
#include "LibraryResources.h"
#include "afxui/CFileDialog.h"
#include "ProjectRecordOffsets.h"
#include "rpproject/resource.h"
#include "rpproject/CProject.h"
#include "rpproject/PackedImageView.h"
#include "win32/error.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/registry.h"
#include "win32/resources.h"
#include "win32/file.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

using namespace projectrecord;
using rpproject::BlockView;
using rpproject::resourceText;

namespace {

// Relative to HKEY_CURRENT_USER. Below it there is one key per driver, which FindAllLibraries
// writes and EnumDLLs reads, so both must agree on its layout.
const char kDefaultRegistryKey[] = "Software\\Quen\\Report\\PLCDrivers";
const char kRegistryTitle[] = "Quen 32-bit PLC Drivers";
constexpr int kInternalProtocol = 107;
constexpr int kInternalOwnVariables = 108;
constexpr int kInternalProtocolFsm = 214;
// When the project's internal record holds this word, RealIntPLCType answers 214 in place of 107.
constexpr WORD kInternalFsmCode = 175;

using InitForthProc = BOOL (*)(const char*);
using DecodeVersionProc = WORD (*)(HINSTANCE);

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 127 can be.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Reads the unnamed value of a subkey. A missing key, or a value that does not fit in 256 bytes,
// gives an empty string. The buffer has one byte more than the size passed, so there is room for a
// terminator even when the stored data has none.
std::string defaultValue(HKEY key, const std::string& subKey) {
    char data[257] = {};
    LONG size = 256;
    if (RegQueryValue(key, subKey.c_str(), data, &size) != ERROR_SUCCESS) return {};
    data[256] = '\0';
    return data;
}

// RegSetValue creates the subkey if it is missing and writes its unnamed value; a null subKey
// writes to the key itself. Items such as FullPath are therefore subkeys of a driver's key and not
// named values, which is how defaultValue reads them back.
void setDefault(HKEY key, const char* subKey, const char* value) {
    RegSetValue(key, subKey, REG_SZ, value, static_cast<DWORD>(std::strlen(value)));
}

bool fileReadable(const char* path) {
    if (!path || !*path) return false;
    std::ifstream probe(win32::resolvePath(path));
    return probe.is_open();
}

// The arguments go through C varargs, so their types must match the placeholders of the resource
// text. Callers pass GetString() pointers and plain ints for that reason.
CString formatted(UINT id, ...) {
    const CString pattern = resourceText(id);
    va_list args;
    va_start(args, id);
    CString text;
    text.FormatV(pattern, args);
    va_end(args);
    return text;
}

// A copy of a 64-byte controller setup from a block; zeros past its end.
uPLCSETUP setupAt(const BlockView& block, std::size_t offset) {
    uPLCSETUP setup{};
    if (block.holds(offset, sizeof setup)) std::memcpy(&setup, block.data() + offset, sizeof setup);
    return setup;
}

}  // namespace

// Maps a protocol number to a driver file name. Protocol 11 gives P32MPLC001.DLL, 22 gives
// kEarly[2] = 5 and so P32MPLC005.DLL, 34 gives 016 and 171 gives 153. Any other number gives an
// empty string.
CString PLCDllNameOfProtocol(int protocol) {
    // Holds each of the numbers 2 to 15 once, so the later rule, protocol - 18, can go on from 16
    // without a clash.
    static const int kEarly[] = {2, 3, 5, 4, 8, 6, 7, 9, 15, 10, 14, 11, 12, 13};  // protocols 20 to 33
    int number = 0;
    if (protocol == 11) number = 1;
    else if (protocol >= 20 && protocol <= 33) number = kEarly[protocol - 20];
    else if (protocol >= 34 && protocol <= 171) number = protocol - 18;
    if (!number) return "";
    CString name;
    name.Format("P32MPLC%03d.DLL", number);
    return name;
}

CPLCData::CPLCData() : registryKey_(kDefaultRegistryKey) {}

// The page goes first because it holds a pointer back to this object. After the FreeLibrary calls,
// function pointers and module handles obtained from here are no longer valid.
CPLCData::~CPLCData() {
    OnPropertiesClean();
    for (auto& plugin : plugins_)
        if (plugin->module) FreeLibrary(plugin->module);
    if (systemVariableModule_) FreeLibrary(systemVariableModule_);
}

// ---- the list

#define PLUGIN_TEXT(name, member)                                                        \
    CString CPLCData::name(int index) const {                                            \
        if (index < 0 || index >= GetCount()) return resourceText(IDS_UNKNOWN);          \
        return plugins_[static_cast<std::size_t>(index)]->member;                        \
    }
// These accessors answer an index outside the list with the IDS_UNKNOWN text, so a caller may pass
// the -1 of GetIndexOfPLCType.
PLUGIN_TEXT(GetFullPath, fullPath)
PLUGIN_TEXT(GetDLLVersion, dllVersion)
PLUGIN_TEXT(GetFirmwareVersion, firmwareVersion)
PLUGIN_TEXT(GetDLLName, fileName)
PLUGIN_TEXT(GetPLCName, plcName)
#undef PLUGIN_TEXT

bool CPLCData::IsLoaded(int index) const {
    // Tells that the module is mapped, not that its exports were found: LoadPLCLibrary keeps the
    // module even when it returns false for a missing export.
    return index >= 0 && index < GetCount() && plugins_[static_cast<std::size_t>(index)]->module != nullptr;
}

// Loads the driver on demand, without a project. As the module then counts as loaded, a later
// loadedPlugin with a project does not run LoadPLCLibrary again for it.
HMODULE CPLCData::GetHInstance(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    CPLCParam& plugin = *plugins_[static_cast<std::size_t>(index)];
    if (!plugin.module) LoadPLCLibrary(index, nullptr);
    return plugin.module;
}

// Returns the first match in list order, so of two drivers with the same protocol the one earlier
// in the sorted list is used. The result is -1 when there is none.
int CPLCData::GetIndexOfPLCType(int protocol) const {
    for (std::size_t i = 0; i < plugins_.size(); ++i)
        if (plugins_[i]->protocol == protocol) return static_cast<int>(i);
    return -1;
}

// Appends to plugins_ and returns the number of entries read by this call, or -1 when the registry
// key cannot be opened. No module is loaded here; the entries hold just the stored texts.
int CPLCData::EnumDLLs() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, registryKey_, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return -1;
    std::vector<std::string> names;
    char name[256];
    for (DWORD i = 0; RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) names.emplace_back(name);
    // The list position is the plug-in index: keep it the same whatever order the store keeps.
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    for (const std::string& entry : names) {
        auto plugin = std::make_unique<CPLCParam>();
        plugin->fileName = entry.c_str();
        plugin->plcName = defaultValue(key, entry).c_str();
        plugin->dllVersion = defaultValue(key, entry + "\\DLL_Ver").c_str();
        plugin->firmwareVersion = defaultValue(key, entry + "\\Firmware_Ver").c_str();
        // A plug-in of the program folder is stored by its name there (FindAllLibraries).
        plugin->fullPath = win32::joinPath(win32::programFolder(), defaultValue(key, entry + "\\FullPath")).c_str();
        // Project_Code is the decimal text that registerPlugin made from the high byte of the
        // version word. A missing or non-numeric text becomes protocol 0.
        plugin->protocol = static_cast<int>(std::strtol(defaultValue(key, entry + "\\Project_Code").c_str(), nullptr, 10));
        plugins_.push_back(std::move(plugin));
    }
    RegCloseKey(key);
    return static_cast<int>(names.size());
}

// Rebuilds the registry list from the modules in a folder. It does not touch plugins_; EnumDLLs
// has to run afterwards for the result to be usable by index or protocol.
void CPLCData::FindAllLibraries(const CString& folder) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, registryKey_, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                       &key, &disposition) != ERROR_SUCCESS)
        return;
    // Entries of an earlier scan are dropped, so that a driver whose file is gone does not stay
    // listed.
    if (disposition == REG_OPENED_EXISTING_KEY) {
        std::vector<std::string> old;
        char name[256];
        // The names are collected before the first deletion because RegEnumKey works by position:
        // deleting during the loop would shift the remaining keys and skip some.
        for (DWORD i = 0; RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) old.emplace_back(name);
        for (const std::string& entry : old) RegDeleteTree(key, entry.c_str());
    }
    setDefault(key, nullptr, kRegistryTitle);

    std::string prefix = folder.GetString();
    if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\') prefix += '/';
    // This library supplies the function that reads a driver's version word, looked up by ordinal
    // 121. Without it the scan still runs, but each driver is registered with version 0, that is
    // Project_Code 0 and firmware "0.00".
    HMODULE utility = LoadLibrary("P32PAVUTIL1.DLL");
    const auto decodeVersion =
        utility ? reinterpret_cast<DecodeVersionProc>(GetProcAddress(utility, MAKEINTRESOURCE(121))) : nullptr;
    PLCFindRecord found;
    // FindFirst and FindNext return true when there is nothing more, hence the name done and the
    // negated loop test.
    for (bool done = FindFirst((prefix + "p32mplc*.DLL").c_str(), found); !done; done = FindNext(found)) {
        registerPlugin(key, prefix + found.fileName.GetString(), found.fileName.GetString(), decodeVersion);
        // Keeps the host's window answering while many plug-ins load. The
        // message is offered to the host's windows first, as its own loop
        // does, so that a key of its accelerators is the host's command.
        MSG message;
        if (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE) && !win32::filterInput(&message)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    }
    FindProcessClose(found);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // Freed after the loop and not before, because decodeVersion points into this module.
    if (utility) FreeLibrary(utility);
    RegCloseKey(key);
}

// Loads the module just long enough to read its name, version word and DLL version, stores them
// under its own key and frees it again. The list drivers used for texts are loaded separately by
// LoadPLCLibrary.
void CPLCData::registerPlugin(HKEY key, const std::string& path, const std::string& fileName,
                              WORD (*decodeVersion)(HINSTANCE)) {
    HMODULE module = LoadLibrary(path.c_str());
    // A file that matches the name pattern but cannot be loaded is left out of the list without a
    // message.
    if (!module) return;
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    char name[256] = {};
    LoadString(module, 2, name, sizeof name);
    // The list names a plug-in as the host's LoadLibrary does, whatever suffix the module file has.
    const std::string entry = std::filesystem::path(fileName).stem().string() + ".DLL";
    HKEY sub = nullptr;
    if (RegCreateKey(key, entry.c_str(), &sub) == ERROR_SUCCESS) {
        setDefault(sub, nullptr, name);
        // Relative to the program folder, so that another program folder sharing
        // the user's registry loads its own plug-ins.
        setDefault(sub, "FullPath", win32::pathInFolder(win32::programFolder(), path).c_str());
        // The high byte is the protocol number and the low byte carries the firmware version. A
        // word of 0x1623 gives Project_Code 22 and firmware "2.03".
        const WORD version = decodeVersion ? decodeVersion(module) : 0;
        const CString firmware = FirmwareVersionText(version);
        setDefault(sub, "Firmware_Ver", firmware);
        char text[32];
        std::snprintf(text, sizeof text, "%d", version >> 8);
        setDefault(sub, "Project_Code", text);
        char dllVersion[260] = {};
        const bool hasVersion = LoadString(module, 3, dllVersion, sizeof dllVersion) > 0;
        if (hasVersion) setDefault(sub, "DLL_Ver", dllVersion);
        // The scan can also run without a property page, so a progress line is added only while
        // the page exists and its list has a window. The "1.00" shown for a driver without a
        // version string is not stored in the registry.
        if (pageShown_ && page_ && page_->m_list.GetSafeHwnd()) {
            CString line;
            line.Format("%s\tFW Drv Ver. %s - DLL Ver.%s", name, firmware.GetString(), hasVersion ? dllVersion : "1.00");
            page_->m_list.AddString(line);
        }
        RegCloseKey(sub);
    }
    FreeLibrary(module);
}

// ---- the folder search

namespace {

bool endsWithIgnoringCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && lowered(text.substr(text.size() - end.size())) == lowered(end);
}

// A plug-in module of a "*.DLL" search: the host's name or the module file here.
bool isModuleName(const std::string& name) { return endsWithIgnoringCase(name, ".dll") || endsWithIgnoringCase(name, ".so"); }

// The second test is needed because FindFirst widens a "*.DLL" pattern to ".*", which also matches
// files that are not modules.
bool acceptable(const WIN32_FIND_DATA& data, bool modulesOnly) {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    return !modulesOnly || isModuleName(data.cFileName);
}

// Steps the search to the next acceptable file; false when there is none.
bool takeNext(PLCFindRecord& record, WIN32_FIND_DATA& data, bool first) {
    // With first set, data already holds the result of FindFirstFile and is tested before the
    // search is advanced; leaving it out would lose the first file. After one pass have is false
    // and FindNextFile supplies each further candidate.
    for (bool have = first; have || FindNextFile(record.search, &data); have = false) {
        if (!acceptable(data, record.modulesOnly)) continue;
        record.fileName = data.cFileName;
        return true;
    }
    return false;
}

}  // namespace

// Starts a search and returns true when no file was found, the reverse of the usual sense. Any
// search still open in the record is closed first, so a record can be reused.
bool CPLCData::FindFirst(const CString& pattern, PLCFindRecord& record) {
    FindProcessClose(record);
    std::string search = pattern.GetString();
    record.modulesOnly = endsWithIgnoringCase(search, ".dll");
    // "p32mplc*.DLL" becomes "p32mplc*.*", so that modules with the suffix ".so" are found too;
    // acceptable() then sorts out the rest.
    if (record.modulesOnly) search = search.substr(0, search.size() - 4) + ".*";
    WIN32_FIND_DATA data{};
    const HANDLE handle = FindFirstFile(search.c_str(), &data);
    if (handle == INVALID_HANDLE_VALUE) return true;
    record.search = handle;
    // The handle stays in the record even when no file was acceptable, so the caller has to call
    // FindProcessClose in that case as well.
    return !takeNext(record, data, true);
}

bool CPLCData::FindNext(PLCFindRecord& record) {
    // Covers a record whose FindFirst failed or which has been closed: it answers "done" at once.
    if (!record.search) return true;
    WIN32_FIND_DATA data{};
    return !takeNext(record, data, false);
}

// Clearing the handle makes a second call harmless and lets FindNext see that the search has
// ended.
void CPLCData::FindProcessClose(PLCFindRecord& record) {
    if (record.search) FindClose(record.search);
    record.search = nullptr;
    record.fileName.Empty();
}

// ---- the property page

void CPLCData::OnProperties(CPropertySheet* sheet, const CString& folder) {
    // At most one page exists at a time. The sheet gets a pointer to it, but this object deletes
    // it, in the next OnProperties, in OnPropertiesClean or in the destructor.
    OnPropertiesClean();
    page_ = new CCtrlDriverPage;
    page_->m_folder = folder;
    page_->m_data = this;
    if (sheet) sheet->AddPage(page_);
    pageShown_ = 1;
}

void CPLCData::OnPropertiesClean() {
    delete page_;
    page_ = nullptr;
    pageShown_ = 0;
}

// Leaves folder as the caller set it when there is no page.
void CPLCData::GetSelectedDirectory(CString& folder) const {
    if (page_) folder = page_->m_folder;
}

// ---- loading

bool CPLCData::LoadPLCLibrary(int index, sPROJECT* project) {
    // The index is not checked here; GetHInstance and loadedPlugin check it before they call. They
    // also call just for a driver that has no module yet, as the handle is overwritten below.
    CPLCParam& plugin = *plugins_[static_cast<std::size_t>(index)];
    plugin.module = LoadLibrary(plugin.fullPath);
    if (!plugin.module) {
        // Read at once, since the calls that build and show the message could replace the thread's
        // last error.
        const DWORD error = GetLastError();
        // The flag is cleared at the first message, so a report with many fields of one missing
        // driver does not show the same box for each of them.
        if (plugin.reportLoadFailure) {
            plugin.reportLoadFailure = 0;
            MessageBox(nullptr, formatted(IDS_DRIVER_NOT_LOADED, plugin.fullPath.GetString(), static_cast<int>(error)),
                       nullptr, MB_OK | MB_ICONSTOP);
        }
        return false;
    }
    // Four exports are required and are looked up in turn; the first one missing ends the load
    // with false. The module stays, so the next loadedPlugin returns this driver, and that is why
    // the text methods test the pointer they need before using it.
    plugin.writeAddress =
        reinterpret_cast<CPLCParam::WriteAddressProc>(GetProcAddress(plugin.module, "ExpWriteLogicalAddressString"));
    if (!plugin.writeAddress) return false;
    plugin.maxMinToString =
        reinterpret_cast<CPLCParam::MaxMinProc>(GetProcAddress(plugin.module, "ExpConvertMaxMin2String"));
    if (!plugin.maxMinToString) return false;
    plugin.dataForm =
        reinterpret_cast<CPLCParam::DataFormProc>(GetProcAddress(plugin.module, "ExpConvertDataFormProject2PLC"));
    if (!plugin.dataForm) return false;
    plugin.address =
        reinterpret_cast<CPLCParam::AddressProc>(GetProcAddress(plugin.module, "ExpConvertAddressProject2PLC"));
    if (!plugin.address) return false;
    // Looked up for callers that want it, never called: the plug-in framework does not
    // export it, and refusing every plug-in for its absence would print no address at all.
    plugin.openEnd = reinterpret_cast<CPLCParam::OpenEndProc>(GetProcAddress(plugin.module, "OnProjectOpenEnd"));

    // Optional export: a driver without it is ready at this point.
    const auto initForth = reinterpret_cast<InitForthProc>(GetProcAddress(plugin.module, "InitForth"));
    if (!initForth) return true;
    if (!project) {
        initForth("");
        return true;
    }
    const std::string forthFile = rpproject::ImageView(project).follow(kForthRecord).text(2, 255);
    initForth(forthFile.c_str());
    // The driver has already been given the project's file name. If that file cannot be opened,
    // the user is asked for another and InitForth is called again. The load counts as successful
    // whatever the user chooses.
    if (fileReadable(forthFile.c_str())) return true;
    MessageBox(nullptr, resourceText(IDS_FORTH_FILE_NOT_FOUND), nullptr, MB_OK | MB_ICONEXCLAMATION);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       resourceText(IDS_FORTH_FILTER) + "||");
    if (dialog.DoModal() == IDOK) {
        initForth(dialog.GetPathName());
    } else {
        // The controller is initialised once, without a file.
        MessageBox(nullptr, resourceText(IDS_FORTH_FILE_NOT_CHOSEN), nullptr, MB_OK | MB_ICONEXCLAMATION);
        initForth("");
    }
    return true;
}

// Loads the module once and keeps it for the destructor. If the module is there but the export is
// not, a later call repeats just the lookup.
bool CPLCData::LoadSysVarLibrary() {
    if (systemVariableModule_ && systemVariableText_) return true;
    if (!systemVariableModule_) systemVariableModule_ = LoadLibrary("P32Mpanel.dll");
    if (!systemVariableModule_) return false;
    systemVariableText_ = reinterpret_cast<LogicalTagProc>(GetProcAddress(systemVariableModule_, "ExpGetLogicalTag"));
    return systemVariableText_ != nullptr;
}

// The common way to a driver for the text methods. It gives null for a protocol that is not in the
// list and for a failed load; a load that fails to get a module is tried again at the next call.
CPLCParam* CPLCData::loadedPlugin(int protocol, sPROJECT* project) {
    const int index = GetIndexOfPLCType(protocol);
    if (index < 0) return nullptr;
    CPLCParam* plugin = plugins_[static_cast<std::size_t>(index)].get();
    if (!plugin->module && !LoadPLCLibrary(index, project)) return nullptr;
    return plugin;
}

// ---- texts

int CPLCData::RealIntPLCType(sPROJECT* project) {
    // The length check comes first, so a record that is absent or too short gives the default 107.
    const BlockView record = rpproject::ImageView(project).follow(kSetupBlock).follow(kInternalRecord);
    return record.holds(kInternalProtocolWord, 2) && record.word(kInternalProtocolWord) == kInternalFsmCode
               ? kInternalProtocolFsm
               : kInternalProtocol;
}

// Returns a pointer into the project image when the record holds a full setup, and otherwise the
// pointer passed in. It is not a copy, so it is valid no longer than the image.
const uPLCSETUP* CPLCData::RealIntPLCSetup(sPROJECT* project, const uPLCSETUP* setup) {
    const BlockView record = rpproject::ImageView(project).follow(kSetupBlock).follow(kInternalRecord);
    if (!record.holds(kInternalSetup, sizeof(uPLCSETUP))) return setup;
    return reinterpret_cast<const uPLCSETUP*>(record.data() + kInternalSetup);
}

// The minor part is the low four bits. The major part is the next four bits, except when the high
// byte is 1: 0x0123 gives "1.03", while 0x1623 gives "2.03".
CString CPLCData::FirmwareVersionText(WORD version) {
    const int high = version >> 8;
    const int low = version & 0xFF;
    CString text;
    text.Format("%d.%02d", high == 1 ? high : low >> 4, low & 0x0F);
    return text;
}

// A count outside 1 to 32 is taken as 32. Two bytes 0x0A and 0x1F give "0a, 1f".
CString CPLCData::GetRawHex(const uPLCADR& address, int count) {
    if (count <= 0 || count > 32) count = 32;
    const auto* bytes = reinterpret_cast<const BYTE*>(&address);
    CString text;
    for (int i = 0; i < count; ++i) text.AppendFormat(i ? ", %02x" : "%02x", bytes[i]);
    return text;
}

// Prints the whole node word, flag bits included, unlike GetPLCAddress, which takes it apart.
// Empty when the project has no panel network.
CString CPLCData::GetMirNETNode(sPROJECT* project, const uPLCADR& address) const {
    const rpproject::ImageView image(project);
    if (!image.attached() || !image.byte(kPanelNetwork)) return "";
    CString text;
    text.Format("%u", readField<WORD>(&address, kAddressNodeWord));
    return text;
}

// Chooses protocol and setup in three steps: network node, internal controller, second protocol.
// Each step may replace the result of the one before, so their order decides which wins. Address
// and setup are worked on as copies, so the caller's own are not changed.
CString CPLCData::GetPLCAddress(int protocol, sPROJECT* project, uPLCSETUP* setup, uPLCADR address, bool withNode,
                                int option1, int option2, bool rawHexOnFailure, CProject* owner,
                                int systemVariable) {
    const rpproject::ImageView image(project);
    uPLCSETUP current = setup ? *setup : uPLCSETUP{};
    const WORD nodeWord = readField<WORD>(&address, kAddressNodeWord);
    // Taken from the setup as given, before the steps below can replace it. The flag, the list and
    // a non-zero count must all be present for the controller number to be added to the text.
    const bool controllerNumbers = (readField<BYTE>(&current, kSetupFlags) & 0x01) &&
                                   readField<DWORD>(&current, kSetupControllerList) &&
                                   readField<WORD>(&current, kSetupControllerCount);
    auto failure = [&]() -> CString {
        return rawHexOnFailure ? GetRawHex(address, 5) : resourceText(IDS_CANNOT_FIND_DRIVER);
    };

    int node = 0;
    CString nodeName;
    const bool network = image.attached() && image.byte(kPanelNetwork) != 0;
    if (network && owner) {
        // Comes before the descriptor lookup so that the node table is there to be searched.
        owner->RIZAVIEnumNodes();
        // The low byte is the node number and one flag bit is kept with it: 0x1005 becomes 4101
        // and 0x2005 becomes 8197. If both flags are set, 0x1000 is the one kept.
        node = nodeWord & 0xFF;
        if (nodeWord & 0x1000) node += 0x1000;
        else if (nodeWord & 0x2000) node += 0x2000;
        if (node != 0) {
            const CPLCDesc* descriptor = owner->RIZAVIGetDescriptor(node);
            // This text is returned even when raw hex was asked for, unlike the failures further
            // down.
            if (!descriptor) return resourceText(IDS_CANNOT_FIND_NODE);
            protocol = static_cast<int>(descriptor->protocol);
            nodeName = descriptor->name;
        }
        // A node the table does not hold (the panel's own controller, node 0) keeps the given setup.
        uPLCSETUP nodeSetup{};
        if (owner->fetchNetNode(static_cast<DWORD>(node), &nodeSetup)) current = nodeSetup;
    }

    bool internal = false;
    // Bits 1 and 2 of the option byte. Mode 1 makes every address internal; mode 2 does so just
    // for addresses with 0x8000 in the node word. An option byte of 0x04 gives mode 2.
    const int mode = (image.byte(kTransferOptions) >> 1) & 0x03;
    if (mode == 1 || (mode == 2 && (nodeWord & 0x8000))) {
        internal = true;
        // With 0x8000 and 0x2000 both set, the protocol is 108 and the setup found so far stays in
        // use.
        if (mode == 2 && (nodeWord & 0xA000) == 0xA000) {
            protocol = kInternalOwnVariables;
        } else {
            protocol = RealIntPLCType(project);
            current = *RealIntPLCSetup(project, &current);
        }
    }
    const BlockView second = image.follow(kSecondProtocol);
    // Being last, this overrides a protocol and setup chosen above, but leaves the internal flag
    // as it is.
    if (!second.empty() && (nodeWord & 0x2000)) {
        protocol = second.word(kSecondProtocolNumber);
        current = setupAt(second, kSecondSetup);
    }

    char buffer[256] = {};
    CString text;
    // System variables are written by the panel library and not by the protocol's driver, so no
    // driver is loaded here and no controller number is added.
    if (systemVariable == 1) {
        if (!LoadSysVarLibrary() || !systemVariableText_(buffer, &current, &address)) return failure();
        buffer[sizeof buffer - 1] = '\0';
        text = buffer;
    } else {
        CPLCParam* plugin = loadedPlugin(protocol, project);
        if (!plugin || !plugin->writeAddress) return failure();
        if (!plugin->writeAddress(buffer, project, &current, &address, 0, option1, option2)) return failure();
        buffer[sizeof buffer - 1] = '\0';
        text = buffer;
        if (controllerNumbers)
            text += formatted(IDS_PLC_NUMBER, static_cast<int>(readField<WORD>(&address, kAddressControllerNumber)));
    }
    if (internal) text += ", dORO";
    if (network && withNode && node != 0) text.AppendFormat(", node %d, %s", node, nodeName.GetString());
    return text;
}

// The same mode test as in GetPLCAddress, with the node word taken from offset 85 of the field
// record. It does not distinguish 108 or 214 but answers 107 for any internal field. Without a
// field, mode 2 keeps the given protocol.
int CPLCData::fieldProtocol(int protocol, sPROJECT* project, const tagFIELDREC* field) const {
    const rpproject::ImageView image(project);
    const int mode = (image.byte(kTransferOptions) >> 1) & 0x03;
    const WORD fieldNode = field ? readField<WORD>(field, 85) : 0;
    return (mode == 1 || (mode == 2 && (fieldNode & 0x8000))) ? kInternalProtocol : protocol;
}

CString CPLCData::GetValue2StringFromPLC(int protocol, sPROJECT* project, const void*, tagFIELDREC* field,
                                         DWORD value, CProject*) {
    CPLCParam* plugin = loadedPlugin(fieldProtocol(protocol, project, field), project);
    if (!plugin || !plugin->maxMinToString || !field) return resourceText(IDS_PLC_NOT_FOUND);
    char buffer[256] = {};
    auto* bytes = reinterpret_cast<BYTE*>(field);
    // The driver gets pointers into the caller's field record, at offsets 6 and 63, and not
    // copies.
    plugin->maxMinToString(bytes + 6, value, buffer, reinterpret_cast<uPLCADR*>(bytes + 63));
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

// An empty result means the driver was called; a text means it was not. Whatever the driver
// produces goes through the pointers passed in.
CString CPLCData::ConvertDataFormProject2PLC(int protocol, sPROJECT* project, tagFIELDREC* field, uPLCADR* address,
                                             BYTE isSigned, BYTE bit, BYTE length, BYTE* pair, CProject*) {
    CPLCParam* plugin = loadedPlugin(fieldProtocol(protocol, project, field), project);
    if (!plugin || !plugin->dataForm) return resourceText(IDS_PLC_NOT_FOUND);
    plugin->dataForm(address, isSigned, bit, length, pair);
    return "";
}

// Reports in the same way as ConvertDataFormProject2PLC. The setup is handed on as given, without
// the node and second protocol steps of GetPLCAddress, so the caller must pass the one that
// applies.
CString CPLCData::ConvertAddressProject2PLC(int protocol, sPROJECT* project, tagFIELDREC* field, BYTE* panel,
                                            uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, BYTE length,
                                            CProject*) {
    CPLCParam* plugin = loadedPlugin(fieldProtocol(protocol, project, field), project);
    if (!plugin || !plugin->address) return resourceText(IDS_PLC_NOT_FOUND);
    plugin->address(panel, address, setup, bit, raw, length);
    return "";
}
