/*
 * Builds the inputs of the codec tests and reads back the results: a locked project root,
 * callbacks that hand the codec one chosen plug-in, the codec's own exports, and byte blocks to
 * compare. A test picks its plug-in through callbacksFor or uploadCallbacksFor; both reset the
 * static DriverCallbacks state, so save and upload share one file name and one set of counts. The
 * helpers that question a plug-in directly load it themselves, outside those counts, and unload it
 * before they return.
 */
#include "CodecTestSupport.h"

#include <cstring>

#include "StringFolder.h"
#include "tagFIELDREC.h"
#include "uPLCSETUP.h"
#include "testsupport/LoadedLibraries.h"
#include "win32/module.h"

namespace savegettest {

TestProject::TestProject() {
    // Held until the destructor's GlobalUnlock, so pointers taken from bytes() stay good while the
    // codec works on the same handle.
    GlobalLock(handle());
    project().targetSetup.protocolNumber = 30;
}

TestProject::~TestProject() {
    // The title goes first because RemoveString works on the string table, which the next step
    // frees. The unlock comes last, since both steps still read the root.
    const WORD title = project().targetSetup.appDescriptionText;
    if (title) RemoveString(title, &project(), nullptr, 0, TRUE);
    if (project().strings) GlobalFree(project().strings);
    GlobalUnlock(handle());
}

void TestProject::setTitle(const char* title) { project().targetSetup.appDescriptionText = CheckStringIn(title, &project()); }

// Byte 0 holds the record's own length, 131. The returned pointer lets a test change further bytes
// after the record is attached to the project.
BYTE* TestProject::addPanelInfo(BYTE major, BYTE minor, BYTE memoryFlags) {
    const VADDR info = keep(131);
    BYTE* bytes = win32::resolve(info, 131).data();
    bytes[0] = 131;
    bytes[6] = major;
    bytes[7] = minor;
    bytes[124] = memoryFlags;
    project().panelModel = info;
    return bytes;
}

std::string DriverCallbacks::pluginFile;
int DriverCallbacks::loads = 0;
int DriverCallbacks::releases = 0;
DriverRequest DriverCallbacks::lastRequest{};

void DriverCallbacks::reset(const std::string& file) {
    pluginFile = file;
    loads = releases = 0;
    lastRequest = {};
}

HMODULE DriverCallbacks::load(DWORD, DriverRequest* request) {
    // Copied before the file check, so lastRequest shows what the codec asked for even when
    // nothing is loaded.
    if (request) lastRequest = *request;
    if (pluginFile.empty()) return nullptr;
    const HMODULE module = LoadLibrary(pluginFile.c_str());
    // A failed load is not counted, so loads can be compared with releases to see whether the
    // codec gave back what it got.
    if (module) ++loads;
    return module;
}

void DriverCallbacks::release(HMODULE module) {
    ++releases;
    FreeLibrary(module);
}

// Gives no driver and leaves the counts alone, so a codec that asks by protocol number has to cope
// with null.
HMODULE DriverCallbacks::loadByProtocol(WORD, sPROJECT*, WORD, uPLCSETUP*, WORD, HMODULE) { return nullptr; }

SaveCallbacks callbacksFor(const std::string& pluginFile) {
    DriverCallbacks::reset(pluginFile);
    // The braces zero the members not set below, among them the option flags that tests switch on
    // afterwards.
    SaveCallbacks callbacks{};
    callbacks.loadDriver = &DriverCallbacks::load;
    callbacks.releaseDriver = &DriverCallbacks::release;
    callbacks.loadDriverByProtocol = &DriverCallbacks::loadByProtocol;
    return callbacks;
}

saveget::UploadCallbacks uploadCallbacksFor(const std::string& pluginFile) {
    DriverCallbacks::reset(pluginFile);
    saveget::UploadCallbacks callbacks{};
    callbacks.loadDriver = &DriverCallbacks::load;
    callbacks.releaseDriver = &DriverCallbacks::release;
    callbacks.loadDriverByProtocol = &DriverCallbacks::loadByProtocol;
    return callbacks;
}

MessageLog::MessageLog() {
    // The presenter captures this, so the log must stay where it was built and outlive the calls
    // it watches. Nested logs have to end in reverse order for the right presenter to come back.
    previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
        boxes.push_back(request);
        return win32::defaultMessageBoxAnswer(request.type);
    });
}

MessageLog::~MessageLog() { win32::setMessageBoxPresenter(previous_); }

Codec::Codec() {
    module = testsupport::loadWithApplicationAllocator("P32SAVEGET.dll");
    // The export pointers stay null when the DLL does not load; a test checks the pointer it needs
    // before calling it.
    if (!module) return;
    saveProject = reinterpret_cast<SaveProjectProc>(GetProcAddress(module, "SaveProject"));
    sizeofProject = reinterpret_cast<SizeofProjectProc>(GetProcAddress(module, "SizeofProject"));
    isUploadSupported = reinterpret_cast<IsUploadSupportedProc>(GetProcAddress(module, "IsUploadSupported"));
    getProject = reinterpret_cast<GetProjectProc>(GetProcAddress(module, "GetProject"));
}

Codec::~Codec() {
    if (module) FreeLibrary(module);
}

namespace {

using InitDefaultsProc = BOOL (*)(sTARGSETUP*, uPLCSETUP*, uPLCSETUP*, tagFIELDREC*, WORD);
using DataFormProc = DWORD (*)(uPLCADR*, int, int, int, BYTE*);
using SetFormatProc = DWORD (*)(uPLCADR*, WORD);
constexpr WORD kNewProject = 0;
constexpr BYTE kHighByteFirst = 0x80, kClassMask = 0x3F, kWordClass = 2;
constexpr WORD kLastFormat = 64;

uPLCSETUP* setupOf(sPROJECT& project) { return reinterpret_cast<uPLCSETUP*>(project.targetSetup.plcSetup); }

}  // namespace

bool MakeProjectFor(sPROJECT& project, const std::string& pluginFile) {
    const HMODULE plugin = LoadLibrary(pluginFile.c_str());
    const auto defaults = plugin ? reinterpret_cast<InitDefaultsProc>(GetProcAddress(plugin, "InitPlcDefaults")) : nullptr;
    if (defaults) defaults(&project.targetSetup, nullptr, setupOf(project), nullptr, kNewProject);
    if (plugin) FreeLibrary(plugin);
    // The plug-in is already unloaded here, so the pointer may be compared with null but no longer
    // called.
    return defaults != nullptr;
}

bool KeepsWordsHighByteFirst(const std::string& pluginFile, const sPROJECT& project) {
    const HMODULE plugin = LoadLibrary(pluginFile.c_str());
    if (!plugin) return false;
    const auto defaults = reinterpret_cast<InitDefaultsProc>(GetProcAddress(plugin, "InitPlcDefaults"));
    const auto dataForm = reinterpret_cast<DataFormProc>(GetProcAddress(plugin, "ExpConvertDataFormProject2PLC"));
    const auto setFormat = reinterpret_cast<SetFormatProc>(GetProcAddress(plugin, "ExpSetDataFormat"));
    uPLCSETUP setup{};
    // The plug-in gets a copy of the setup, which keeps the caller's const project unchanged.
    std::memcpy(&setup, project.targetSetup.plcSetup, sizeof setup);
    tagFIELDREC field{};
    // Zeros stand for no word class, so the search starts, and a plug-in without the needed
    // exports ends up as false.
    BYTE form[2] = {};
    if (defaults && dataForm && setFormat) {
        defaults(nullptr, nullptr, &setup, &field, kNewProject);
        // The first word format of its formats.
        for (WORD format = 1; format <= kLastFormat && (form[0] & kClassMask) != kWordClass; ++format) {
            setFormat(&field.address, format);
            dataForm(&field.address, 0, 0, field.width, form);
        }
    }
    FreeLibrary(plugin);
    // The low six bits are the class and the top bit the byte order: 0x82 gives class 2 with the
    // flag, so true; 0x02 gives false.
    return (form[0] & kClassMask) == kWordClass && (form[0] & kHighByteFirst) != 0;
}

std::vector<uPLCADR> PluginAddresses(const std::string& pluginFile, const sPROJECT& project, std::size_t count) {
    using MoveProc = LONG (*)(uPLCADR*, uPLCSETUP*, int, int, LONG, int);
    constexpr int kForward = 1, kChecked = 1;
    constexpr LONG kWordBytes = 2;
    std::vector<uPLCADR> addresses;
    const HMODULE plugin = LoadLibrary(pluginFile.c_str());
    if (!plugin) return addresses;
    const auto defaults = reinterpret_cast<InitDefaultsProc>(GetProcAddress(plugin, "InitPlcDefaults"));
    const auto move = reinterpret_cast<MoveProc>(GetProcAddress(plugin, "MoveProjectAddress"));
    uPLCSETUP setup{};
    std::memcpy(&setup, project.targetSetup.plcSetup, sizeof setup);
    tagFIELDREC field{};
    field.fieldClass = 2;
    if (defaults && move) {
        defaults(nullptr, nullptr, &setup, &field, kNewProject);
        uPLCADR address = field.address;
        while (addresses.size() < count) {
            // The address is stored before the step, so a count of 3 gives the start and the next
            // two words. A nonzero answer from the plug-in ends the list early.
            addresses.push_back(address);
            if (move(&address, &setup, 0, kForward, kWordBytes, kChecked) != 0) break;
        }
    }
    FreeLibrary(plugin);
    return addresses;
}

std::vector<BYTE> blockBytes(HGLOBAL block) {
    const auto bytes = win32::resolve(block, GlobalSize(block));
    return std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(GlobalSize(block)));
}

std::vector<BYTE> recoveryFile(BYTE format, const std::vector<std::pair<WORD, WORD>>& records, WORD m) {
    // One record (2, 3) in format 1 with m 0 takes 12 + 16 bytes and 6 data bytes, 34 in all. The
    // counted head is 14 + 20 = 34, so the file is padded to 40.
    const std::size_t recordSize = format == 1 ? 16 : 14;
    std::vector<BYTE> file(12 + recordSize * records.size(), 0);
    file[0] = format;
    file[8] = static_cast<BYTE>(records.size() >> 8);
    file[9] = static_cast<BYTE>(records.size());
    file[10] = static_cast<BYTE>(m >> 8);
    file[11] = static_cast<BYTE>(m);
    unsigned dataLength = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        BYTE* record = file.data() + 12 + recordSize * i;
        record[4] = static_cast<BYTE>(records[i].first >> 8);
        record[5] = static_cast<BYTE>(records[i].first);
        record[6] = static_cast<BYTE>(records[i].second >> 8);
        record[7] = static_cast<BYTE>(records[i].second);
        dataLength += records[i].first * records[i].second;
    }
    unsigned sum = 0;
    for (unsigned i = 0; i < dataLength; ++i) {
        // The data follows the records directly and wraps to 0 after 255; the padding comes behind
        // it.
        file.push_back(static_cast<BYTE>(i + 1));
        sum += i + 1;
    }
    // Room up to the counted head size, as the panel writes it.
    const std::size_t head = 14 * records.size() + 2 * m + 20;
    if (file.size() < head + dataLength) file.resize(head + dataLength, 0);
    file[4] = static_cast<BYTE>(sum);
    // The sum's low byte and its complement: data 1 to 6 adds up to 21, stored as 0x15 and 0xEA.
    file[5] = static_cast<BYTE>(~sum);
    return file;
}

}  // namespace savegettest
