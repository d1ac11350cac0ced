// The controller manager of the started editor: its start-up reads, the
// data model's way to a field's driver and driver preparation on the open
// project.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TouchProjectFixture.h"
#include "controllers/KeptProtocolModule.h"
#include "mec/MECPlcDriver.h"
#include "model/panel/SecProtocolData.h"
#include "model/fields/PlcAddress.h"
#include "model/fields/RefField.h"
#include "modelservices/ControllerMgr.h"
#include "model/touch/FieldDataFormat.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "win32/ini.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

using shelltest::TouchProjectFixture;

class ControllerMgrTest : public TouchProjectFixture {};

using ControllerMgrStart = shelltest::EditorFixture;

TEST_F(ControllerMgrStart, AForcedDiskScanRunsOnce) {
    shipIniFiles();
    const std::string ini = (folder.path() / "Pavimo32.ini").string();
    WritePrivateProfileString("Pavimo", "FIndDLLs", "1", ini.c_str());
    ASSERT_NE(startFrame(), nullptr);
    char text[16] = {};
    GetPrivateProfileString("Pavimo", "FIndDLLs", "", text, sizeof text, ini.c_str());
    EXPECT_STREQ(text, "0");
    ASSERT_NE(g_pControllerMgr, nullptr);
    EXPECT_EQ(model::CurrentControllerMgr(), g_pControllerMgr);
    EXPECT_EQ(g_pControllerMgr->IsInternalControllerAvailable(), FALSE) << "EnableiPLC is off";
    closeFrame();
    EXPECT_EQ(model::CurrentControllerMgr(), nullptr);
}

TEST_F(ControllerMgrTest, TheEditorsManagerServesTheOpenProject) {
    ASSERT_NE(g_pControllerMgr, nullptr);
    EXPECT_EQ(model::CurrentControllerMgr(), g_pControllerMgr);
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    ASSERT_NE(kept, nullptr) << "the new project's plug-in";

    // The second protocol off: a second-protocol code is the first
    // protocol's, with the target setup's controller setup.
    doc->GetChunks()->secondProtocol.used = 0;
    std::memset(g_pProject->targetSetup.plcSetup, 0x3C, sizeof g_pProject->targetSetup.plcSetup);
    MECPlcDriver driver;
    EXPECT_EQ(g_pControllerMgr->LoadDriverForProtocol(nullptr, 0x2000, driver), 1);
    EXPECT_EQ(driver.GetHandle(), kept);
    uPLCSETUP setup{};
    ASSERT_TRUE(driver.GetPlcSetup(&setup));
    EXPECT_EQ(setup.bytes[0], 0x3C);
    EXPECT_EQ(setup.bytes[63], 0x3C);
    driver.FreeDrivers();
    EXPECT_NE(GetProcAddress(kept, "InitPlcDefaults"), nullptr) << "the kept module stays loaded";

    // A controller address of the first protocol is served the same way.
    uPLCADR part{};
    part.record.protocolCode = 0x1000;
    CPlcAddress address(&part);
    MECPlcDriver forAddress;
    EXPECT_EQ(g_pControllerMgr->LoadDriverForAddress(&address, forAddress), 1);
    EXPECT_EQ(forAddress.GetHandle(), kept);

    // The data model's field driver borrows the same module.
    tagFIELDREC field{};
    field.address.record.protocolCode = 0x1000;
    EXPECT_NE(model::CurrentControllerMgr()->LoadDriverForField(nullptr, field), nullptr);

    // A field object outside a network keeps its code and gets the kept
    // module.
    CRefField object(&field);
    MECPlcDriver forField;
    EXPECT_EQ(g_pControllerMgr->LoadDriverForField(&object, forField), 1);
    EXPECT_EQ(forField.GetHandle(), kept);
    EXPECT_EQ(WORD{field.address.record.protocolCode}, 0x1000);
}

// The size of a field's value as the trend buffers count it comes from the
// field's plug-in: a WORD holding register of Modbus/TCP takes two bytes a
// sample, a bit one.
TEST_F(ControllerMgrTest, AFieldsDataSizeComesFromItsPlugIn) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    char path[512] = {};
    GetModuleFileName(controllers::KeptFirstProtocolModule().Get(), path, sizeof path);
    ASSERT_NE(std::string(path).find("P32MPLC160"), std::string::npos) << "the new project's Modbus/TCP plug-in";
    constexpr WORD kHolding = 3, kBit = 1, kWord = 4, kDword = 6;
    const struct {
        WORD format;
        int bytes;
    } cases[] = {{kWord, 2}, {kDword, 4}, {kBit, 1}};
    for (const auto& c : cases) {
        tagFIELDREC field{};
        field.address.record.protocolCode = 0x1000;
        field.address.common.area = kHolding;
        field.address.common.offset = 1;
        field.address.common.format = c.format;
        EXPECT_EQ(model::GetDataTypeByteSize(field), c.bytes) << "format " << c.format;
    }
}

// The panel-variable page of a field sheet names the project's internal
// variables in its drop-down, as objects of the project use them now.
TEST_F(ControllerMgrTest, ThePanelVariablePageListsTheProjectsInternalVariables) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    CInternalVarList& variables = doc->GetChunks()->variables;
    constexpr BYTE kPanelVariable = 1;
    constexpr WORD kInternalVariable = 12, kDword = 6;
    constexpr int kNameList = 500;
    tagFIELDREC record{};
    record.fieldClass = 2;
    record.usage = kPanelVariable;
    record.address.common.area = kInternalVariable;
    record.address.common.format = kDword;
    CRefField field(&record);
    const auto listed = [&] {
        std::vector<std::string> names;
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            const std::function<HWND(HWND)> find = [&](HWND parent) -> HWND {
                for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
                    if (HWND found = GetDlgCtrlID(child) == kNameList ? child : find(child)) return found;
                return nullptr;
            };
            if (HWND list = find(sheet.dialog())) names = win32::DialogPilot(GetParent(list)).items(kNameList);
            sheet.press(IDCANCEL);
        });
        field.EditAddress(nullptr, 0);
        return names;
    };
    const struct {
        const char* add;
        const char* release;
        std::vector<std::string> expected;
    } steps[] = {
        {"Pressure", nullptr, {"Pressure"}},
        {"Level", nullptr, {"Pressure", "Level"}},
        {nullptr, "Pressure", {"Level"}},
        {nullptr, "Level", {}},
    };
    for (const auto& step : steps) {
        if (step.add != nullptr) variables.AddReference(step.add);
        if (step.release != nullptr) variables.ReleaseReference(step.release);
        EXPECT_EQ(listed(), step.expected) << (step.add != nullptr ? step.add : step.release);
    }
}

}  // namespace
