// A project on the 3964R reference plug-in and an editor host that serves
// every protocol code with it (or, for the codes a test names, with the test
// plug-in of a controller that allows no reserved areas), records what the
// pages ask of the editor and answers the field address dialog.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "interface/InterfaceHost.h"
#include "interface/PanCtlrIfSheet.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "win32ui/testing.h"

namespace interfacetest {

class TestHost : public panelif::InterfaceHost {
public:
    TestHost();
    ~TestHost() override;

    HMODULE KeptModule() override { return reference; }
    bool LoadDriverForProtocol(WORD code, MECPlcDriver& driver) override;
    bool GetNodeSetup(WORD node, uPLCSETUP& out) override;
    bool GetAddressNodeSetup(uPLCADR& address, uPLCSETUP& out) override;
    std::vector<panelif::NetworkController> NetworkControllers() override { return controllers; }
    bool HasNetworkNodes() override { return !controllers.empty(); }
    bool EditFieldDefinition(HWND parent, uPLCADR& address, DWORD options, int areaSize, BOOL areaOff) override;
    BOOL ConvertLogicalAddressString(uPLCADR& address, int optionA, BOOL toText, HWND edit, char* text,
                                     BYTE optionB) override;
    std::string AddressText(const uPLCADR& address) override;
    void RemoveString(sPROJECT*, WORD index) override { removedStrings.push_back(index); }
    void SetDataChanged() override { ++changes; }
    DWORD FeatureFlags() override { return features; }
    CTransferPlcData* TransferJobs() override { return jobs; }
    int MaxCyclicTransfers() override { return maxCyclic; }
    const tagFIELDREC* DefaultFieldRecord() override { return defaults; }
    void ShowHelp(DWORD context) override { helpContexts.push_back(context); }

    // The module that serves a code.
    HMODULE ModuleFor(WORD code) const;

    HMODULE reference = nullptr;   // P32MPLC014
    HMODULE noAreas = nullptr;     // P32MPLC940
    sPROJECT* project = nullptr;
    const tagFIELDREC* defaults = nullptr;
    std::set<WORD> noAreaCodes;    // served by P32MPLC940
    std::set<WORD> missingCodes;   // served by nothing
    std::vector<panelif::NetworkController> controllers;
    DWORD features = 31;
    CTransferPlcData* jobs = nullptr;
    int maxCyclic = 32;
    int changes = 0;
    std::vector<WORD> removedStrings;
    std::vector<DWORD> helpContexts;
    struct FieldDialogCall {
        DWORD options;
        int areaSize;
        BOOL areaOff;
    };
    std::vector<FieldDialogCall> fieldDialogs;
    // Answers the field address dialog; none: cancelled.
    std::function<bool(uPLCADR&)> fieldDialogAnswer;
};

class InterfaceFixture : public ::testing::Test {
protected:
    InterfaceFixture();
    ~InterfaceFixture() override;

    // The plug-in's address text of an address (as the host shows it).
    std::string text(const uPLCADR& address) { return host.AddressText(address); }
    uPLCADR& keysArea() { return *reinterpret_cast<uPLCADR*>(&project->targetSetup.keysArea); }
    uPLCADR& panelArea() { return *reinterpret_cast<uPLCADR*>(&project->targetSetup.panelArea); }
    uPLCADR& plcArea() { return *reinterpret_cast<uPLCADR*>(&project->targetSetup.controllerArea); }
    // The project's areas set to the controller model's defaults, all in use.
    void useModelAreas();
    // Writes the picture of a window, or of the window it lies in (its
    // layout checked first).
    void picture(HWND window, const char* name, HWND shown = nullptr);
    // Runs the sheet with the script on the page of `index`, then OK (or
    // Cancel); the sheet's result.
    INT_PTR runOnPage(panelif::CPanCtlrIfSheet& sheet, int index, const std::function<void(win32::DialogPilot&)>& script,
                      int button = IDOK);
    // A sheet with its pages given the project.
    std::unique_ptr<panelif::CPanCtlrIfSheet> makeSheet(WORD moduleCount = 0, VADDR moduleTable = 0);
    // Moves the focus away from a control, as clicking elsewhere would.
    static void leave(win32::DialogPilot& page, int id);

    std::unique_ptr<sPROJECT> owned = std::make_unique<sPROJECT>();
    sPROJECT* project = owned.get();
    tagFIELDREC defaults{};
    TestHost host;
};

}  // namespace interfacetest
