// The sheet in which the server edits a tag's controller address, run with
// the program's resources and the test plug-in's field dialog.
#include <opcserver/TagAddressSheet.h>
#include <opcserver/resource.h>

#include <opccore/DeviceDriver.h>
#include <opccore/TagAddressContext.h>

#include <afxui/CPropertySheet.h>
#include <testsupport/DialogPictures.h>
#include <win32/memory.h>
#include <win32ui/commctrl.h>
#include <win32ui/testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Byte offset of the node number inside a tag's field record, shared by nodeOf, which reads it,
// and setNode, which writes it. The offset is odd, so both copy the two bytes with memcpy instead
// of going through a WORD pointer.
constexpr std::size_t kNodeAt = 89;

WORD nodeOf(const CMirakTag& reference)
{
    WORD node = 0;
    std::memcpy(&node, reinterpret_cast<const BYTE*>(&reference.m_FieldRecord) + kNodeAt, sizeof node);
    return node;
}

// Asks the tab control for its captions in tab order. Without a tab control the count comes back
// as 0, so the result is empty and a comparison with the expected captions fails.
std::vector<std::string> tabTexts(HWND sheet)
{
    const HWND tab = GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
    std::vector<std::string> texts;
    const auto count = SendMessage(tab, TCM_GETITEMCOUNT, 0, 0);
    for (LRESULT k = 0; k < count; ++k) {
        char text[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessage(tab, TCM_GETITEM, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&item));
        texts.emplace_back(text);
    }
    return texts;
}

// Clicks the sheet's tab of that index.
void showPage(HWND sheet, int index)
{
    const HWND tab = GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
    SendMessage(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    // TCM_SETCURSEL moves the selection without telling the parent, so the notification that a
    // real click would raise is sent by hand. Without it the tab would change but the sheet would
    // keep showing the old page.
    NMHDR notice{tab, static_cast<UINT_PTR>(AFX_IDC_TAB_CONTROL), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessage(sheet, WM_NOTIFY, AFX_IDC_TAB_CONTROL, reinterpret_cast<LPARAM>(&notice));
}

// GetDlgItem looks at direct children only, so the control must sit immediately on the page.
// Returns null when no child of the sheet has it.
HWND pageWith(HWND sheet, int control)
{
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, control) != nullptr)
            return child;
    return nullptr;
}

std::vector<std::string> listLines(HWND list)
{
    std::vector<std::string> lines;
    const auto count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT k = 0; k < count; ++k) {
        char text[64] = {};
        // LB_GETTEXT is given no buffer length, so a line has to fit in 63 characters and the
        // terminator. The node lines expected here have 12.
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text));
        lines.emplace_back(text);
    }
    return lines;
}

// The drivers show the server's sheet: set here as the server library does
// when it is loaded, so that the test holds the library whatever else it uses.
void useServerSheet() { SetTagAddressSheet(&RunTagAddressSheet); }

class TagAddressSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useServerSheet();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // loaded plug-in.
        ASSERT_NE(driver.m_Module, nullptr);
        reference = addressed("DW12");
    }
    // Frees the node list that giveNodes hands to the setup. Handle and count are cleared because
    // the driver is destroyed after TearDown and must not be left with a freed handle.
    void TearDown() override
    {
        if (driver.m_Setup.common.nodeList)
            GlobalFree(driver.m_Setup.common.nodeList);
        driver.m_Setup.common.nodeList = 0;
        driver.m_Setup.common.nodeCount = 0;
    }

    // A reference whose record addresses the text's controller address.
    CMirakTag addressed(const char* address)
    {
        using DecodeFn = BOOL (*)(char*, void*, uPLCSETUP*, uPLCADR*, BYTE, int, int);
        // Starts from the driver's template, so whatever the decoder does not fill keeps the
        // template's value.
        CMirakTag made = driver.m_TagTemplate;
        reinterpret_cast<BYTE*>(&made.m_FieldRecord)[2] = 1;
        auto decode = reinterpret_cast<DecodeFn>(GetProcAddress(driver.m_Module, "ExpDecodeLogicalAddressString"));
        // The decoder takes a writable char pointer, hence the copy. The buffer starts zeroed and
        // at most 255 characters are copied, so the text stays terminated.
        char text[256] = {};
        std::strncpy(text, address, sizeof text - 1);
        if (decode)
            decode(text, nullptr, &driver.m_Setup, &made.m_FieldRecord.address, 1, 0, 1);
        // Emptied so that an address text found after the edit, such as "DW12", must come from the
        // edit itself.
        made.m_AddressText = "";
        return made;
    }

    // Builds the setup's node table: 64 bytes for each node, its number at byte 36 of the entry.
    // Nodes 3 and 5 give a 128-byte block with the numbers at bytes 36 and 100. GHND makes the
    // block zeroed and movable, so it is locked while being filled. The setup holds the handle
    // until TearDown frees it.
    void giveNodes(const std::vector<WORD>& numbers)
    {
        const HGLOBAL list = GlobalAlloc(GHND, numbers.size() * 64);
        auto* bytes = static_cast<BYTE*>(GlobalLock(list));
        for (std::size_t k = 0; k < numbers.size(); ++k)
            std::memcpy(bytes + k * 64 + 36, &numbers[k], sizeof(WORD));
        GlobalUnlock(list);
        driver.m_Setup.common.nodeCount = static_cast<WORD>(numbers.size());
        driver.m_Setup.common.nodeList = list;
    }
    // Changes the record alone; the address text and the setup's nodeId stay as they were.
    void setNode(WORD node) { std::memcpy(reinterpret_cast<BYTE*>(&reference.m_FieldRecord) + kNodeAt, &node, 2); }

    CDeviceDriver driver{CString("TestPlcPlugin.dll")};
    CMirakTag reference;
};

TEST_F(TagAddressSheetTest, withoutNodesTheSheetIsThePageGeneralWithThePluginsDialog)
{
    std::vector<std::string> tabs;
    bool pluginDialog = false, pictured = false;
    // The script is queued before EditTagAddress because that call returns only once the dialog
    // has closed. The lambda runs inside the call, so the locals it captures by reference are
    // still alive.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        tabs = tabTexts(pilot.dialog());
        // The page holds nothing of its own: its one child is the plug-in's dialog.
        for (HWND page = GetWindow(pilot.dialog(), GW_CHILD); page; page = GetWindow(page, GW_HWNDNEXT))
            if (GetDlgCtrlID(page) != AFX_IDC_TAB_CONTROL && GetWindow(page, GW_CHILD) &&
                GetWindow(GetWindow(page, GW_CHILD), GW_CHILD))
                pluginDialog = true;
        pictured = win32::renderWindowToPng(
            pilot.dialog(), (testsupport::dialogPictureFolder() / "MirNETOPC_TagAddress-383.png").string());
        pilot.press(IDOK);
    });
    // EditTagAddress gives 1 for a sheet closed with OK and 0 for a cancelled one, as the later
    // tests check.
    ASSERT_EQ(driver.EditTagAddress(reference, FALSE), 1);
    EXPECT_EQ(tabs, (std::vector<std::string>{"General"}));
    EXPECT_TRUE(pluginDialog);
    EXPECT_TRUE(pictured);
    EXPECT_EQ(std::string(reference.GetAddressText()), "DW12");
    EXPECT_EQ(reference.m_IsNew, 0);
}

TEST_F(TagAddressSheetTest, theNodeChosenOnTheNodePageNamesTheTextAndStaysInTheSetup)
{
    giveNodes({3, 5});
    setNode(3);
    std::vector<std::string> tabs, lines;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        tabs = tabTexts(pilot.dialog());
        // The page is shown before its list is looked up, since a property sheet creates a page's
        // window when the page is first activated.
        showPage(pilot.dialog(), 1);
        const HWND page = pageWith(pilot.dialog(), IDC_PLC_NODE_LIST);
        ASSERT_NE(page, nullptr);
        const HWND list = GetDlgItem(page, IDC_PLC_NODE_LIST);
        lines = listLines(list);
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
        // LB_SETCURSEL sends no selection notice to the parent, so node 5 arrives in the record
        // only if the list's selection is read when the sheet is accepted.
        SendMessage(list, LB_SETCURSEL, 1, 0);
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "MirNETOPC_PlcNodes-5035.png").string());
        pilot.press(IDOK);
    });
    ASSERT_EQ(driver.EditTagAddress(reference, FALSE), 1);
    EXPECT_EQ(tabs, (std::vector<std::string>{"General", "PLC Nodes"}));
    // The list pads the number to two digits and ends with a blank, while the address text below
    // writes the same node as plain "Node 5::".
    EXPECT_EQ(lines, (std::vector<std::string>{"Plc node 03 ", "Plc node 05 "}));
    // The chosen node has to arrive in three places: the tag's record, the prefix of its address
    // text, and the driver's setup, where a flag marks nodeId as set.
    EXPECT_EQ(nodeOf(reference), 5);
    EXPECT_EQ(std::string(reference.GetAddressText()), "Node 5::DW12");
    EXPECT_EQ(driver.m_Setup.common.nodeId, 5);
    EXPECT_NE(driver.m_Setup.common.flags & kPlcSetupNodeIdSet, 0);
}

TEST_F(TagAddressSheetTest, theNodePageSelectsTheRecordsNodeOrTheFirst)
{
    giveNodes({3, 12});
    // With nodes 3 and 12 listed, 12 selects row 1 and 3 selects row 0. Node 7 is not in the list,
    // so the first row is selected.
    const struct {
        WORD node;
        LRESULT selected;
    } cases[] = {{12, 1}, {7, 0}, {3, 0}};
    for (const auto& c : cases) {
        setNode(c.node);
        // Neither a script that never ran nor a missing page can pass, as -1 is no expected row.
        // LB_GETCURSEL also gives -1 when nothing is selected.
        LRESULT selected = -1;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            showPage(pilot.dialog(), 1);
            const HWND page = pageWith(pilot.dialog(), IDC_PLC_NODE_LIST);
            selected = page ? SendMessage(GetDlgItem(page, IDC_PLC_NODE_LIST), LB_GETCURSEL, 0, 0) : -1;
            pilot.press(IDCANCEL);
        });
        EXPECT_EQ(driver.EditTagAddress(reference, FALSE), 0) << c.node;
        EXPECT_EQ(selected, c.selected) << c.node;
        // Node 7 is the telling case: row 0, node 3, was preselected, yet the cancelled sheet must
        // leave 7 in the record.
        EXPECT_EQ(nodeOf(reference), c.node) << "Cancel keeps the record";
    }
}

// A shipped plug-in's field dialog lies whole on the page, with the margins
// its template gives: the dialog and every control of it, the Bit Index box
// at its right edge among them, inside the page's client area, and the Bit
// Index label as wide as its text.
TEST(ShippedPluginAddressSheet, theFieldDialogLiesWholeOnThePage)
{
    constexpr int kBitIndexLabel = 429, kBitIndexBox = 428;
    useServerSheet();
    CDeviceDriver modbus{CString("P32MPLC005.dll")};
    ASSERT_NE(modbus.m_Module, nullptr);
    CMirakTag reference = modbus.m_TagTemplate;
    // Collects each misplaced window with its measurements, so one failure reports them all
    // instead of stopping at the first.
    std::vector<std::string> outside;
    bool sawBitIndex = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        HWND field = nullptr;
        for (HWND child = GetWindow(pilot.dialog(), GW_CHILD); child && !field; child = GetWindow(child, GW_HWNDNEXT))
            for (HWND inner = GetWindow(child, GW_CHILD); inner && !field; inner = GetWindow(inner, GW_HWNDNEXT))
                if (GetDlgItem(inner, kBitIndexBox))
                    field = inner;
        ASSERT_NE(field, nullptr) << "no field dialog with the Bit Index box";
        const HWND page = GetParent(field);
        RECT area{};
        GetClientRect(page, &area);
        // GetWindowRect answers in screen coordinates, so the two corners of the page's client
        // area are mapped to the screen before comparing.
        MapWindowPoints(page, nullptr, reinterpret_cast<POINT*>(&area), 2);
        const auto check = [&](HWND window, const std::string& name) {
            RECT rect{};
            GetWindowRect(window, &rect);
            // Touching an edge is allowed: right and bottom are exclusive, so a control ending
            // exactly at area.right still lies inside.
            if (rect.left < area.left || rect.top < area.top || rect.right > area.right || rect.bottom > area.bottom)
                outside.push_back(name + " reaches " + std::to_string(rect.right - area.left) + "," +
                                  std::to_string(rect.bottom - area.top) + " on a page of " +
                                  std::to_string(area.right - area.left) + "x" + std::to_string(area.bottom - area.top));
        };
        check(field, "the field dialog");
        const HDC dc = GetDC(field);
        // Text is measured in the font selected into the device context, so the dialog's own font
        // is needed for a width comparable to the label's.
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(field, WM_GETFONT, 0, 0)));
        for (HWND control = GetWindow(field, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
            const int id = GetDlgCtrlID(control);
            sawBitIndex = sawBitIndex || id == kBitIndexBox;
            check(control, "control " + std::to_string(id));
            if (id != kBitIndexLabel)
                continue;
            char text[64] = {};
            GetWindowText(control, text, sizeof text);
            RECT rect{};
            GetWindowRect(control, &rect);
            SIZE extent{};
            GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)) - 1, &extent);  // "&" is no glyph
            if (extent.cx > rect.right - rect.left)
                outside.push_back("the Bit Index label is narrower than its text");
        }
        SelectObject(dc, old);
        ReleaseDC(field, dc);
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "MirNETOPC_TagAddress-383-modbus.png").string());
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(modbus.EditTagAddress(reference, FALSE), 0);
    // Shows that the script really ran. Otherwise the list of misplaced windows would be empty
    // simply because nothing was checked.
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    EXPECT_TRUE(sawBitIndex);
    EXPECT_EQ(outside, std::vector<std::string>{});
}

}  // namespace
