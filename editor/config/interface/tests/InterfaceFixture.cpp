/*
 * Stands in for the editor around the interface dialogs: it loads the plug-in modules, answers the
 * host's callbacks from one project, and drives sheets and pages for the tests. The host is
 * registered as the current one as soon as it is constructed, but it can serve drivers and address
 * texts only after the fixture has given it a project. Plug-in functions are looked up in the
 * loaded module, so the function types written here must match what the plug-in exports.
 */
#include "InterfaceFixture.h"

#include <cstring>

#include "mec/MECPlcDriver.h"
#include "mec/PlcInterface.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace interfacetest {

namespace {

// The project holds the setup as raw storage; this is the one place that views it as a uPLCSETUP.
// Drivers, node queries and address conversion all read this same record.
uPLCSETUP& FirstSetup(sPROJECT& project) { return *reinterpret_cast<uPLCSETUP*>(project.targetSetup.plcSetup); }

}  // namespace

TestHost::TestHost() {
    reference = LoadLibrary("P32MPLC014.dll");
    noAreas = LoadLibrary("P32MPLC940.dll");
    panelif::SetCurrentInterfaceHost(this);
}

TestHost::~TestHost() {
    // Unregistered before the modules are freed, so the current host never points at one whose
    // modules are gone.
    panelif::SetCurrentInterfaceHost(nullptr);
    if (noAreas) FreeLibrary(noAreas);
    if (reference) FreeLibrary(reference);
}

HMODULE TestHost::ModuleFor(WORD code) const {
    // A code listed in both sets counts as missing, because this test comes first.
    if (missingCodes.count(code) != 0) return nullptr;
    return noAreaCodes.count(code) != 0 ? noAreas : reference;
}

bool TestHost::LoadDriverForProtocol(WORD code, MECPlcDriver& driver) {
    const HMODULE module = ModuleFor(code);
    if (module == nullptr) return false;
    driver.SetDriver(module);
    driver.SetPlcSetup(&FirstSetup(*project));
    return true;
}

// The node number is ignored: whatever node is asked for gets the project's first setup.
bool TestHost::GetNodeSetup(WORD, uPLCSETUP& out) {
    out = FirstSetup(*project);
    return true;
}

bool TestHost::GetAddressNodeSetup(uPLCADR&, uPLCSETUP& out) {
    out = FirstSetup(*project);
    return true;
}

bool TestHost::EditFieldDefinition(HWND, uPLCADR& address, DWORD options, int areaSize, BOOL areaOff) {
    // Recorded before the answer is given, so cancelled calls are counted too.
    fieldDialogs.push_back({options, areaSize, areaOff});
    return fieldDialogAnswer ? fieldDialogAnswer(address) : false;
}

BOOL TestHost::ConvertLogicalAddressString(uPLCADR& address, int optionA, BOOL toText, HWND edit, char* text,
                                           BYTE optionB) {
    const HMODULE module = ModuleFor(address.record.protocolCode);
    if (module == nullptr) return FALSE;
    using Conversion = BOOL (*)(char*, sPROJECT*, uPLCSETUP*, uPLCADR*, BYTE, int, int);
    // Looked up by ordinal: 63 turns an address into text, 64 turns text into an address.
    auto convert = reinterpret_cast<Conversion>(GetProcAddress(module, MAKEINTRESOURCE(toText ? 63 : 64)));
    if (convert == nullptr) return FALSE;
    // Up to 31 characters and a terminator are copied, so a caller passing an edit control needs a
    // buffer of at least 32 bytes.
    if (!toText && edit != nullptr) GetWindowText(edit, text, 32);
    const BOOL result = convert(text, project, &FirstSetup(*project), &address, optionB, optionA, 0);
    if (toText && result && edit != nullptr) {
        SetWindowText(edit, text);
        // Text written by the program must not look like typing by the user, so the modified flag
        // is cleared.
        SendMessage(edit, EM_SETMODIFY, FALSE, 0);
    }
    return result;
}

std::string TestHost::AddressText(const uPLCADR& address) {
    // An address bound to a tag shows the tag, as the editor's does.
    if (address.record.tagListIndex != 0) return "TAG" + std::to_string(address.record.tagListIndex);
    // The conversion takes a changeable address, so it works on a copy of the caller's.
    uPLCADR copy = address;
    char text[256] = {};
    if (ConvertLogicalAddressString(copy, 0, TRUE, nullptr, text, 0) != 1) return {};
    return text;
}

InterfaceFixture::InterfaceFixture() {
    host.project = project;
    host.defaults = &defaults;
    using Defaults = BOOL (*)(sTARGSETUP*, uPLCSETUP*, uPLCSETUP*, tagFIELDREC*, WORD);
    auto init = reinterpret_cast<Defaults>(GetProcAddress(host.reference, "InitPlcDefaults"));
    EXPECT_NE(init, nullptr) << "P32MPLC014 is built beside the test";
    if (init) init(&project->targetSetup, nullptr, &FirstSetup(*project), &defaults, 0);
}

InterfaceFixture::~InterfaceFixture() {
    // A script that no dialog used up must not run in the next test.
    win32::clearDialogScripts();
    // The pages store these two blocks in the project, which does not free them itself.
    if (project->mailbox != 0) GlobalFree(project->mailbox);
    win32::heapFree(project->panelIo);
}

void InterfaceFixture::useModelAreas() {
    using Defaults = BOOL (*)(sTARGSETUP*, uPLCSETUP*, uPLCSETUP*, tagFIELDREC*, WORD);
    auto init = reinterpret_cast<Defaults>(GetProcAddress(host.reference, "InitPlcDefaults"));
    // No field record is passed, so `defaults` keeps what the constructor had filled in.
    init(&project->targetSetup, nullptr, &FirstSetup(*project), nullptr, 7);
}

void InterfaceFixture::picture(HWND window, const char* name, HWND shown) {
    for (const auto& problem : win32::findLayoutProblems(window)) ADD_FAILURE() << name << ": " << problem;
    EXPECT_TRUE(win32::renderWindowToPng(shown ? shown : window, (testsupport::dialogPictureFolder() / name).string()));
}

}  // namespace interfacetest

namespace interfacetest {

INT_PTR InterfaceFixture::runOnPage(panelif::CPanCtlrIfSheet& sheet, int index,
                                    const std::function<void(win32::DialogPilot&)>& script, int button) {
    // The sheet's pilot presses the final button, while the script gets a pilot for the page
    // alone. The page is activated first because a property page has no window until it is first
    // shown.
    win32::scriptNextDialog([&, index, button](win32::DialogPilot& pilot) {
        sheet.SetActivePage(index);
        win32::DialogPilot::settle();
        win32::DialogPilot page(sheet.GetPage(index)->m_hWnd);
        script(page);
        pilot.press(button);
    });
    return sheet.DoModal();
}

std::unique_ptr<panelif::CPanCtlrIfSheet> InterfaceFixture::makeSheet(WORD moduleCount, VADDR moduleTable) {
    auto sheet = std::make_unique<panelif::CPanCtlrIfSheet>(9729);
    sheet->InitPages(project, host.reference, &defaults, moduleCount, moduleTable);
    return sheet;
}

void InterfaceFixture::leave(win32::DialogPilot& page, int id) {
    // The message is sent directly, so the page handles the loss of focus without another control
    // having to take it.
    SendMessage(page.control(id), WM_KILLFOCUS, 0, 0);
    win32::DialogPilot::settle();
}

}  // namespace interfacetest
