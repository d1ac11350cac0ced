// Fixtures of the image codec's tests: a project root in movable memory, the
// codec loaded as the editor loads it, the editor's driver callbacks over a
// chosen plug-in file, and the message boxes the codec shows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "P32SAVEGET.h"
#include "sPROJECT.h"
#include "uPLCADR.h"
#include "testsupport/ProjectRoot.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/types.h"

namespace savegettest {

// The root stays locked while the fixture lives; its title and string table
// are freed with it.
class TestProject : public testsupport::ProjectRoot {
public:
    TestProject();
    ~TestProject();

    sPROJECTREF reference() const { return {handle(), 0, 0}; }
    BYTE* bytes() { return reinterpret_cast<BYTE*>(&project()); }
    void setTitle(const char* title);
    // A 131-byte panel information record with the version and memory flags.
    BYTE* addPanelInfo(BYTE major, BYTE minor, BYTE memoryFlags);
};

// The editor's three driver functions over one plug-in file ("" loads nothing).
struct DriverCallbacks {
    static std::string pluginFile;
    static int loads;
    static int releases;
    static void reset(const std::string& file);
    static HMODULE load(DWORD, DriverRequest* request);
    static void release(HMODULE module);
    static HMODULE loadByProtocol(WORD, sPROJECT*, WORD, uPLCSETUP*, WORD, HMODULE);
    static DriverRequest lastRequest;
};

SaveCallbacks callbacksFor(const std::string& pluginFile);
saveget::UploadCallbacks uploadCallbacksFor(const std::string& pluginFile);

// Records every message box and answers with its default button.
class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    std::vector<win32::MessageBoxRequest> boxes;

private:
    win32::MessageBoxPresenter previous_;
};

// P32SAVEGET loaded by name with its exports.
class Codec {
public:
    Codec();
    ~Codec();
    using SaveProjectProc = LONG (*)(sPROJECTREF, HGLOBAL*, HGLOBAL*, const SaveCallbacks*, const BYTE*);
    using SizeofProjectProc = DWORD (*)(const BYTE*);
    using IsUploadSupportedProc = int (*)(const BYTE*, DWORD);
    using GetProjectProc = HGLOBAL (*)(sPROJECTREF, const void*, const BYTE*);
    HMODULE module = nullptr;
    SaveProjectProc saveProject = nullptr;
    SizeofProjectProc sizeofProject = nullptr;
    IsUploadSupportedProc isUploadSupported = nullptr;
    GetProjectProc getProject = nullptr;
};

// The project's controller made the plug-in's, as a new project for it is
// made: its protocol, controller setup and reserved areas; false when the
// plug-in or its defaults are missing.
bool MakeProjectFor(sPROJECT& project, const std::string& pluginFile);
// Whether the plug-in keeps the words of a new field of the project's
// controller high byte first (the data form's flag).
bool KeepsWordsHighByteFirst(const std::string& pluginFile, const sPROJECT& project);

// `count` addresses of the plug-in's own for the project's controller: the
// address of its new field, then each next one a word on, as the editor's
// address step moves it; fewer when the area ends first.
std::vector<uPLCADR> PluginAddresses(const std::string& pluginFile, const sPROJECT& project, std::size_t count);

// The bytes of a global block.
std::vector<BYTE> blockBytes(HGLOBAL block);

// An upload recovery file of `format` with records of (count, size) pairs,
// data bytes 1, 2, 3, ... and a good checksum, padded to its counted head.
std::vector<BYTE> recoveryFile(BYTE format, const std::vector<std::pair<WORD, WORD>>& records, WORD m = 0);

}  // namespace savegettest
