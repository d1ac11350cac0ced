// Fuzz entry for the project reader: a project body goes through the disk
// decoder; every accessor of the reader then runs on the project that comes
// out, and once more with the input's first bytes laid over the root record,
// so that counts, pointers and handles name blocks that are not there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Bytes.h"
#include "ProjectBody.h"
#include "UtilityFrame.h"
#include "rpproject/CProject.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

bool prepare() {
    SetAppFmalloc(&AppFmallocExport);
    win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return 1; });
    return true;
}

void readEverything(CProject& project, sPROJECT* record) {
    project.setProjectHandle(record);
    project.GetLanguages();
    for (int language = -1; language <= project.GetNumLanguages(); ++language) {
        project.GetLanguageName(language, false);
        project.GetLanguageName(language, true);
        project.GetMLStringFromProject(1, language);
        project.GetLangString("A\xFF" "B\xFF\xFF" "C", language);
    }
    project.EnumSelectedLanguages();
    for (int i = 0; i <= project.GetNumLanguages(); ++i) project.GetNextSelectedLanguage();
    const int strings = projectrecord::projectWord(*record, projectrecord::kStringCount);
    for (int i = -1; i <= std::min(strings, 64); ++i) {
        project.GetStringFromProjectStringFolder(i);
        project.GetStringFromProject(static_cast<WORD>(i));
    }

    project.GPICommunicationPort();
    project.GPIPageSize();
    project.GPIAutoLF();
    project.GPIUseFF();
    project.GPIPrinterProtocol();
    project.GPIDisplayModel();
    project.GPIMemorySize();
    project.GPIMemoryType();
    project.GPIDateFormat();
    project.GPITimeFormat();
    project.GPITouchScreen();
    project.GPIScreenSaver();
    project.IsTouch();
    project.AreObjectsPresent();
    project.TCPIPAddress();
    project.TCPIPGatewayAddress();
    project.TCPIPSubnetMask();
    project.PanSetupGraphics();
    project.PanSetupTouchScreen();
    project.PanSetupTouchCells();
    project.PanSetupGetNumColors();
    project.PanSetupSoftwareVersion();
    project.PSGetUploadPassword();
    project.PSGetFontName();
    project.PSPageOnCommError();
    project.PSTimeoutDataEntry();
    project.PSBackLightScreenSaver();
    project.GetDisplaySize();
    project.GetDisplayColor(0, -1);

    const int jobs = project.TJOBGetJobs();
    for (int job = 0; job <= std::min(jobs, 16); ++job) {
        project.TJOBGetNumWords(job);
        project.TJOBGetExecutionMode(job);
        project.TJOBSourceReference(job);
        project.TJOBDestinationReference(job);
        project.TJOBSourceAddress(job);
        project.TJOBDestinationAddress(job);
    }
    project.RIZAVICommunicationPort();
    project.isDoubleProtocol();
    project.RIZAVIEnumNodes();
    while (project.RIZAVIGetNextDescriptor()) {
    }
    for (int type = 0; type <= 5; ++type) project.RDAGetReservedArea(type);
}

void read(const uint8_t* data, size_t size) {
    std::vector<mprj::Allocations::Block> owned;
    HGLOBAL handle = 0;
    try {
        handle = mprj::DecodeProjectFile({data, size}, {}, &owned);
    } catch (const mprj::BodyFault&) {
        return;
    }
    if (!handle) return;
    auto* record = static_cast<sPROJECT*>(GlobalLock(handle));
    {
        CProject project;
        readEverything(project, record);
    }
    // The same with the root's bytes taken from the input; the original
    // root comes back before the project is freed.
    BYTE saved[sizeof(sPROJECT)];
    std::memcpy(saved, record, sizeof saved);
    std::memcpy(record, data, std::min(size, sizeof saved));
    {
        CProject project;
        readEverything(project, record);
    }
    std::memcpy(record, saved, sizeof saved);
    mprj::ReleaseStringTable(record);
    GlobalUnlock(handle);
    mprj::Allocations::release(owned);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = prepare();
    (void)ready;
    read(data, size);
    return 0;
}
