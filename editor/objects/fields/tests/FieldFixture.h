// Field objects on a 40 x 16 graphic panel of 8 x 8 cells, with the
// framework's test plug-in serving every field's controller.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PageViewPanelFixture.h"
#include "fieldref/FieldSheetRunner.h"
#include "fields/FieldOb.h"
#include "mec/MECPlcDriver.h"
#include "model/fields/FieldDefaults.h"
#include "model/fields/FieldKinds.h"
#include "modelservices/FieldKindHost.h"
#include "kernel/objects/PanelWindow.h"
#include "sTARGSETUP.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace fieldtest {

inline constexpr const char* kPlugin = "P32MPLC937.dll";
// The test plug-in's data formats.
inline constexpr unsigned short kWordFormat = 4;
inline constexpr unsigned short kDoubleWordFormat = 6;

// The test plug-in in the wrapper, with the plug-in's default controller
// setup as the project's.
inline bool LoadTestPlugin(MECPlcDriver& wrapper) {
    if (!wrapper.LoadDriver(CString(kPlugin)) || !wrapper.IsValid()) return false;
    sTARGSETUP target{};
    uPLCSETUP setup{};
    tagFIELDREC scratch{};
    wrapper.InitPlcDefaults(&target, nullptr, &setup, &scratch, 0);
    wrapper.SetPlcSetup(&setup);
    return true;
}

// Loads the test plug-in for every field; counts the loads.
class PluginHost : public model::FieldKindHost {
public:
    std::unique_ptr<model::FieldDialogDriver> LoadDriverForField(const tagFIELDREC&) override {
        ++loads;
        if (!serve) return nullptr;
        auto driver = std::make_unique<fieldref::SheetDriver>();
        if (!LoadTestPlugin(driver->Wrapper())) return nullptr;
        return driver;
    }
    // The controller field dialog: `edit` changes the record as a user
    // would and confirms; without one the dialog is cancelled.
    model::FieldSheetResult RunFieldSheet(const model::FieldSheetRequest& request, HWND) override {
        tagFIELDREC* record = request.block ? win32::resolveAs<tagFIELDREC>(request.block->field) : nullptr;
        if (!edit || !record) return {};
        edit(*record);
        return {true, {}};
    }
    bool serve = true;
    int loads = 0;
    std::function<void(tagFIELDREC&)> edit;
};

class FieldTest : public PageViewWindowTest {
protected:
    FieldTest() : previous_(&model::CurrentFieldKindHost()) {
        answer = IDOK;
        // Every test starts from the plug-in's own defaults, not from the
        // last field a sheet confirmed.
        model::InvalidateDefaultFieldRecord();
        RegisterFieldObjectClasses();
        model::SetCurrentFieldKindHost(&plugin);
        env.panel.colour = true;
        env.panel.colourBits = 4;
        env.panel.charWidth = 8;
        CurrentPageRowCount() = 16;
        sPANELWINDOW& panel = PanelWindow();
        panel.gridSizeX = panel.gridSizeY = 8;
        panel.gridMode = 0;
        panel.editOptions = 0;
        panel.colours[PANEL_PAGE_BACKGROUND] = {255, 255, 255};
        panel.colours[PANEL_SCREEN_BACKGROUND] = {255, 255, 255};
        panel.colours[PANEL_SCREEN_DATA] = {0, 0, 0};
        panel.colours[PANEL_ATTRIBUTE] = {255, 0, 0};
    }
    ~FieldTest() override {
        win32::clearDialogScripts();
        model::InvalidateDefaultFieldRecord();
        model::SetCurrentFieldKindHost(previous_);
    }

    // A field of the kind with the plug-in's address defaults and a word
    // format, `cells` wide and one row high at the cell position.
    template <class Field>
    std::unique_ptr<Field> NewField(int columns, BYTE displayType = 0, unsigned short format = kWordFormat) {
        auto field = std::make_unique<Field>();
        field->Init();
        tagFIELDREC& record = *field->GetFieldRecord();
        MECPlcDriver driver;
        EXPECT_TRUE(driver.LoadDriver(CString(kPlugin)));
        sTARGSETUP target{};
        uPLCSETUP setup{};
        driver.InitPlcDefaults(&target, nullptr, &setup, &record, 0);
        driver.InitPlcDefaults(&target, nullptr, &setup, &record, 4);
        driver.SetDataFormat(format, &record.address);
        record.display.displayType = displayType;
        record.fieldClass = 2;
        record.width = static_cast<BYTE>(columns);
        record.height = 1;
        field->GetRecord()->gridCode = 1;
        field->GetRecord()->drawMode = 1;
        field->GetRecord()->paletteKind = 0;
        field->GetRecord()->colour1 = 15;  // white background
        field->GetRecord()->colour2 = 0;   // black text
        field->SetRectExact({8, 8, 8 + 8 * columns, 16});
        driver.FreeDrivers();
        return field;
    }
    // The same, placed on page 1 (the page owns it).
    template <class Field>
    Field* Place(int columns, BYTE displayType = 0, unsigned short format = kWordFormat) {
        Field* field = NewField<Field>(columns, displayType, format).release();
        EXPECT_TRUE(Page().AddObject(&host.services, field, false, true));
        return field;
    }

    PluginHost plugin;

private:
    model::FieldKindHost* previous_;
};

// The page of a sheet whose window holds the control.
inline HWND PageWith(HWND sheet, int control) {
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, control) != nullptr) return child;
    return nullptr;
}

}  // namespace fieldtest
