// The TrueType metrics of the field kinds through the window layer's GDI,
// and the field property sheet as the field kinds and the macro commands on a
// controller location reach it.
#include <gtest/gtest.h>

#include "controllers/KeptProtocolModule.h"
#include "model/macros/FieldCommandRecord.h"
#include "shell/controllers/EditorControllerCommandHost.h"

#include <cstring>
#include <string>
#include <vector>

#include "shell/controllers/FieldKindGdiHost.h"
#include "model/fields/FieldKinds.h"
#include "model/fields/PlcAddress.h"
#include "model/fields/RefField.h"
#include "model/fields/TrueTypeSize.h"
#include "shell/project/ProjectData.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "afxui/afxwin.h"
#include "win32ui/testing.h"

namespace {

model::LogFontBytes Font(LONG height, const char* face) {
    model::LogFontBytes bytes{};
    std::memcpy(bytes.data(), &height, sizeof height);
    const LONG weight = 400;
    std::memcpy(bytes.data() + 16, &weight, sizeof weight);
    std::memcpy(bytes.data() + model::kLogFontFaceOffset, face, std::strlen(face));
    return bytes;
}

// The tab texts of a property sheet window.
std::vector<std::string> TabTexts(HWND sheet) { return win32::tabTexts(GetDlgItem(sheet, AFX_IDC_TAB_CONTROL)); }

}  // namespace

TEST(FieldKindGdi, TrueTypeSizesFollowTheFontsMetrics) {
    CFieldKindGdiHost host;
    const auto small = host.GetTrueTypeMetrics(Font(12, "Arial"));
    const auto large = host.GetTrueTypeMetrics(Font(40, "Arial"));
    ASSERT_TRUE(small && large);
    EXPECT_GT(small->height, 0);
    EXPECT_GT(small->averageCharWidth, 0);
    EXPECT_GT(large->height, small->height);
    EXPECT_GE(large->averageCharWidth, small->averageCharWidth);

    model::SetCurrentFieldKindHost(&host);
    CRecipeMenuField field;
    field.Init();
    CTTFData font;
    font.SetLogFont(Font(40, "Arial").data());
    field.SetTrueTypeFont(font);
    ASSERT_TRUE(model::SetTrueTypeSizeInChars(field, 10, 2));
    EXPECT_EQ(field.GetSize().cx, 10 * large->averageCharWidth);
    EXPECT_EQ(field.GetSize().cy, 2 * large->height);
    int columns = 0, rows = 0;
    ASSERT_TRUE(model::GetTrueTypeSizeInChars(field, columns, rows));
    EXPECT_EQ(columns, 10);
    EXPECT_EQ(rows, 2);
    model::SetCurrentFieldKindHost(nullptr);
}

// The field kinds reach the field property sheet through the installed host,
// on the kept module of the first protocol.
TEST(FieldKindGdi, AFieldsAddressIsEditedInTheFieldSheet) {
    CFieldKindGdiHost host;
    model::SetCurrentFieldKindHost(&host);
    tagFIELDREC record{};
    record.fieldClass = 2;
    record.address.record.protocolCode = kProtocolFirst;
    CRefField field(&record);

    EXPECT_FALSE(field.EditAddress(nullptr, 0)) << "no kept module: no sheet";
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);

    controllers::KeptFirstProtocolModule().Keep(LoadLibrary("P32MPLC014.dll"));
    ASSERT_NE(controllers::KeptFirstProtocolModule().Get(), nullptr);
    struct Case {
        int button;
        BOOL result;
    } cases[] = {{IDOK, TRUE}, {IDCANCEL, FALSE}};
    for (const Case& c : cases) {
        std::string caption;
        std::vector<std::string> tabs;
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            caption = sheet.caption();
            tabs = TabTexts(sheet.dialog());
            sheet.press(c.button);
        });
        EXPECT_EQ(field.EditAddress(nullptr, 0), c.result);
        EXPECT_EQ(caption, "Data Field Properties");
        EXPECT_EQ(tabs, (std::vector<std::string>{"Reference"})) << "no node page without a network";
    }

    // An indirect field's properties open the indirect addressing dialog
    // around the sheet with its scaling page (a read-only field has no
    // range page); OK gives the field its entry list.
    record.indexFlags = 1;
    std::string caption;
    std::vector<std::string> tabs;
    win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
        caption = dialog.caption();
        for (HWND child = GetWindow(dialog.dialog(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgItem(child, AFX_IDC_TAB_CONTROL) != nullptr) tabs = TabTexts(child);
        dialog.press(IDOK);
    });
    EXPECT_TRUE(field.EditProperties(nullptr));
    EXPECT_EQ(caption, "Indirect Addressing Fields");
    EXPECT_EQ(tabs, (std::vector<std::string>{"Reference", "Scaling"}));
    EXPECT_EQ(WORD{record.extraCount}, 1);
    win32::heapFree(record.extraRecords);

    model::SetCurrentFieldKindHost(nullptr);
    controllers::KeptFirstProtocolModule().Release();
}

// A macro command's address step runs the field sheet on its record; the
// command's values are converted by the field's plug-in.
TEST(FieldKindGdi, AMacroCommandsAddressIsEditedInTheFieldSheet) {
    CFieldKindGdiHost fields;
    model::SetCurrentFieldKindHost(&fields);
    CEditorControllerCommandHost commands;
    model::SetCurrentControllerCommandHost(&commands);
    controllers::KeptFirstProtocolModule().Keep(LoadLibrary("P32MPLC014.dll"));
    ASSERT_NE(controllers::KeptFirstProtocolModule().Get(), nullptr);

    tagFIELDREC record{};
    record.fieldClass = 2;
    record.address.record.protocolCode = kProtocolFirst;
    for (const auto& [button, confirmed] : {std::pair{IDOK, true}, std::pair{IDCANCEL, false}}) {
        std::string caption;
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            caption = sheet.caption();
            sheet.press(button);
        });
        EXPECT_EQ(model::fieldcmd::RunFieldDialog(record, TRUE, 0, 0, nullptr), confirmed);
        EXPECT_EQ(caption, "Data Field Properties");
    }

    const std::unique_ptr<model::CommandDriver> driver = commands.LoadDriverForField(record);
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(driver->LoadText(2).empty()) << "the plug-in's own strings";

    model::SetCurrentControllerCommandHost(nullptr);
    model::SetCurrentFieldKindHost(nullptr);
    controllers::KeptFirstProtocolModule().Release();
}
