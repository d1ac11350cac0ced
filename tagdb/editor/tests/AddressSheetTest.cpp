// The controller address sheet around the driver's own field page.
#include "TagBenchFixture.h"
#include "mec/MECPlcDriver.h"
#include "tagbench/resource.h"

namespace tagbenchtest {
namespace {

class AddressSheetTest : public TagBenchFixture {
protected:
    // The base fixture is set up first, because start relies on it.
    void SetUp() override {
        TagBenchFixture::SetUp();
        ASSERT_TRUE(start({"/nosplash"}));
    }
    // The sheet's page that holds the driver's dialog.
    static HWND driverPage(HWND sheet) {
        // Child windows of the sheet are searched for the one that owns the preferred format list.
        // Null means that no such page is open.
        for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgItem(child, IDC_PREFERRED_FORMAT) != nullptr) return child;
        return nullptr;
    }
};

TEST_F(AddressSheetTest, AContextOfAnotherLayoutStopsTheSheetAndTheCallerSaysWhy) {
    CPlcMgr plc;
    ASSERT_NE(plc.LoadDriver(CString("P32MPLC014.dll")), 0);
    uPLCADR address{};
    plc.InitPLCDriver(&address, 2);
    // Changed after InitPLCDriver, so the address is prepared normally and EditAddress is the
    // first to meet the odd version.
    plc.GetFieldContext()->version = 187;
    const uPLCADR before = address;
    // Together these tests pin three results: -1 for a sheet that could not open, 0 without a
    // driver and 1 after OK.
    EXPECT_EQ(plc.EditAddress(&address), -1);
    // Both messages are compared letter by letter and in order, spelling included.
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Invalid MPLC dll !!!",
                           "An Error occured while loading Refernece Dialog form the Controller Driver!\nMake sure "
                           "latestt version of this Controller driver is installed."}));
    // The caller's address has to come through a failed edit byte for byte.
    EXPECT_EQ(std::memcmp(&before, &address, sizeof address), 0);
}

TEST_F(AddressSheetTest, WithoutADriverNothingIsShown) {
    CPlcMgr plc;
    uPLCADR address{};
    EXPECT_EQ(plc.EditAddress(&address), 0);
    EXPECT_TRUE(texts().empty());
}

TEST_F(AddressSheetTest, TheDriversPageEditsTheAddressAndOkCopiesItBack) {
    CPlcMgr plc;
    ASSERT_NE(plc.LoadDriver(CString("P32MPLC014.dll")), 0);
    uPLCADR address{};
    plc.InitPLCDriver(&address, 2);
    std::vector<std::string> formats;
    bool driverDialog = false;
    // EditAddress does not return until the sheet closes, so the script is installed beforehand
    // and runs while the sheet is open.
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        const HWND page = driverPage(sheet.dialog());
        ASSERT_NE(page, nullptr);
        win32::DialogPilot pilot(page);
        // Copied out here because the list is gone once the sheet closes.
        formats = pilot.items(IDC_PREFERRED_FORMAT);
        // A child of the page that has children of its own is taken as the driver's embedded
        // dialog; plain controls have none.
        for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
            if (GetWindowLong(child, GWL_STYLE) & WS_CHILD && GetDlgItem(child, 0) == nullptr &&
                GetWindow(child, GW_CHILD) != nullptr)
                driverDialog = true;
        sheet.press(IDOK);
    });
    EXPECT_EQ(plc.EditAddress(&address), 1);
    // Stops the test on an empty list, on which front() would be undefined.
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(formats.front(), "NUMERIC");
    EXPECT_TRUE(driverDialog);
    EXPECT_TRUE(texts().empty());
}

}  // namespace
}  // namespace tagbenchtest
