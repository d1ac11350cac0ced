// The tool palette bound to a canvas: its buttons, idle updates, the width
// lists and colour pickers, and tooltips.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "paint/CPntCtrl.h"
#include "paint/CPntToolCtrl.h"
#include "paint/resource.h"
#include "testsupport/StripPictures.h"
#include "win32ui/application.h"

namespace {

// Joins a CPntToolCtrl to a CPntCtrl under one owner window and checks traffic in both directions.
// Clicks, popup choices and WM_NOTIFY messages on the palette change the canvas. Changes made
// directly on the canvas reach the palette's buttons, lists and pickers through idle, so the tests
// call it between such a change and the check. The canvas has to exist before create, which passes
// it to the palette. One further test compares the button pictures without any of these windows.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// The class is registered only if the lookup fails, since the name stays registered for later
// tests in the same process. A failed lookup leaves the zeroed structure to be filled in here.
HWND makeOwner() {
    WNDCLASS windowClass{};
    if (!GetClassInfo(nullptr, "PntToolCtrlTestOwner", &windowClass)) {
        windowClass.lpfnWndProc = &DefWindowProc;
        windowClass.lpszClassName = "PntToolCtrlTestOwner";
        RegisterClass(&windowClass);
    }
    return CreateWindowEx(0, "PntToolCtrlTestOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 500, nullptr, nullptr,
                          nullptr, nullptr);
}

// Copies the names into strings, so that expected and actual tables compare by text and not by
// pointer.
std::vector<std::string> namesOf(const std::vector<ColourTableEntry>& table) {
    std::vector<std::string> names;
    for (const ColourTableEntry& entry : table) names.emplace_back(entry.szName);
    return names;
}

// SetUp prepares the owner and a canvas with a 40 by 30 image of 24 bits; each test then calls
// create itself, because the magnification choice has to be made before the palette exists. The
// helpers query buttons by command, not by index, so they hold for both layouts.
class PntToolCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        owner = makeOwner();
        ASSERT_NE(owner, nullptr);
        ASSERT_TRUE(canvas.Create(CRect(200, 0, 560, 300), CWnd::FromHandle(owner), 28004));
        newImage(40, 30, 24);
    }
    void TearDown() override {
        // The handle is null if a test ended before its palette was created.
        if (palette.m_hWnd) palette.DestroyWindow();
        canvas.DestroyWindow();
        DestroyWindow(owner);
    }
    void create(BOOL noMagnification = FALSE) {
        // Set before Create, which lays out the buttons and places the controls on them.
        palette.SetNoMagnificationButtons(noMagnification);
        ASSERT_TRUE(palette.Create(CWnd::FromHandle(owner), &canvas, IDB_PNT_TOOLS, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    }
    void newImage(int width, int height, int bits) {
        ASSERT_TRUE(canvas.CreateBitmap(width, height, 1, bits, nullptr, nullptr));
    }
    // Stands in for the idle processing of a running message loop, in which a toolbar brings its
    // buttons up to date.
    void idle() { palette.OnUpdateCmdUI(CWnd::FromHandle(owner), TRUE); }
    bool enabled(UINT command) { return palette.SendMessage(TB_ISBUTTONENABLED, command) != 0; }
    bool pressed(UINT command) { return palette.SendMessage(TB_ISBUTTONCHECKED, command) != 0; }
    // Sends the palette the message that a control sends on a choice, without opening a popup.
    // This also allows values that no popup offers, such as a cell index of 9. The result is 1
    // when the palette handled the message and 0 when it did not.
    LRESULT notify(CWnd& control, UINT code, DWORD value) {
        NMCOOLSELECT info{};
        info.hdr = NMHDR{control.m_hWnd, static_cast<UINT_PTR>(control.GetDlgCtrlID()), code};
        info.dwValue = value;
        return palette.SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    }

    HWND owner = nullptr;
    CPntCtrl canvas;
    CPntToolCtrl palette;
};

// The palette's 29 pictures, and the text bar's six buttons (a bitmap each)
// side by side: a user tells every button of either bar from the others.
TEST(PaintPicturesTest, EveryButtonOfThePaletteAndTheTextBarHasAPictureOfItsOwn) {
    win32::ensureGuiApplication();
    const QImage palette = testsupport::ResourceBitmapImage(IDB_PNT_TOOLS);
    // 29 pictures of 16 pixels make a strip 464 wide.
    EXPECT_EQ(palette.size(), QSize(16 * 29, 15));
    testsupport::ExpectPicturesTellApart(palette, 16, "tool palette");

    QImage textBar(16 * 6, 16, QImage::Format_RGB32);
    // The loop needs the six picture ids to be consecutive. A picture's distance from the first id
    // gives its place in the strip, so the third one starts at x = 32.
    for (UINT id = IDB_PNT_ALIGN_LEFT; id <= IDB_PNT_UNDERLINE; ++id) {
        const QImage button = testsupport::ResourceBitmapImage(id);
        // Checked with ASSERT because the loops below read 16 by 16 pixels and must not run past a
        // smaller picture.
        ASSERT_EQ(button.size(), QSize(16, 16)) << id;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                textBar.setPixel(static_cast<int>(id - IDB_PNT_ALIGN_LEFT) * 16 + x, y, button.pixel(x, y));
    }
    testsupport::ExpectPicturesTellApart(textBar, 16, "text bar");
}

TEST_F(PntToolCtrlTest, ButtonsRowsAndControlsInTheirPlaces) {
    create();
    EXPECT_EQ(palette.GetCount(), 29);
    EXPECT_EQ(palette.GetRows(), 11);
    CString title;
    palette.GetWindowText(title);
    EXPECT_STREQ(title.GetString(), "Tools");
    // Each control sits on the item of its command, as wide as the table says.
    const int width = palette.GetButtonSize().cx;
    const std::pair<CWnd*, UINT> controls[] = {{&palette.GetEraserWidthList(), 52786},
                                               {&palette.GetPenWidthList(), 52787},
                                               {&palette.GetForegroundPicker(), 52795},
                                               {&palette.GetTransparencyPicker(), 52796}};
    for (const auto& [control, command] : controls) {
        ASSERT_NE(control->m_hWnd, nullptr) << command;
        EXPECT_EQ(control->GetDlgCtrlID(), static_cast<int>(command));
        CRect item, window;
        palette.GetItemRect(palette.CommandToIndex(command), &item);
        control->GetWindowRect(&window);
        // Item rectangles are in the palette's client coordinates and window rectangles in screen
        // coordinates, so one has to be converted before they can be compared.
        palette.ScreenToClient(&window);
        EXPECT_TRUE(window.left == item.left && window.top == item.top) << command;
        // The two controls of a row share three button widths, and the second takes what integer
        // division leaves over. For a width of 23 they get 34 and 35, together 69.
        const int expected = (command == 52786 || command == 52795) ? 3 * width / 2 : 3 * width - 3 * width / 2;
        EXPECT_EQ(item.Width(), expected) << command;
    }
    // The default text decides whether a picker's popup has a default button. The foreground
    // picker starts without one.
    EXPECT_STREQ(palette.GetTransparencyPicker().m_strDefaultText.GetString(), "None");
    EXPECT_TRUE(palette.GetForegroundPicker().m_strDefaultText.IsEmpty());
    EXPECT_STREQ(palette.GetPenWidthList().m_strTitle.GetString(), "Line Width");
    EXPECT_EQ(palette.GetPenWidthList().m_nCells, 5);
    EXPECT_EQ(palette.GetEraserWidthList().m_nCells, 4);
}

TEST_F(PntToolCtrlTest, WithoutMagnificationButtonsTwentySixButtonsInTenRows) {
    create(TRUE);
    EXPECT_EQ(palette.GetCount(), 26);
    EXPECT_EQ(palette.GetRows(), 10);
    // These three commands account for the difference between 29 and 26 buttons. CommandToIndex
    // answers -1 for a command that is not in the bar.
    for (UINT command : {52774u, 52775u, 52776u}) EXPECT_EQ(palette.CommandToIndex(command), -1) << command;
    CRect item, window;
    // With fewer buttons the item moves, and a control left at its position in the full layout
    // would fail here.
    palette.GetItemRect(palette.CommandToIndex(52796), &item);
    palette.GetTransparencyPicker().GetWindowRect(&window);
    palette.ScreenToClient(&window);
    EXPECT_TRUE(window.left == item.left && window.top == item.top) << "the controls follow the buttons";
}

TEST_F(PntToolCtrlTest, ForegroundColoursFollowTheImagesColourCount) {
    create();
    std::vector<std::string> standard;
    for (const auto& entry : CPntCtrl::ms_StdColours) standard.emplace_back(entry.name);
    // An image of 8 bits offers no fixed colours unless the VGA palette is switched on. At 4 bits
    // the standard colours appear, and at 1 bit just black and white.
    const struct {
        int bits;
        BOOL vga;
        std::vector<std::string> names;
    } cases[] = {
        {8, FALSE, {}},
        {4, FALSE, standard},
        {1, FALSE, {"Black", "White"}},
        {8, TRUE, standard},
    };
    for (const auto& c : cases) {
        newImage(10, 10, c.bits);
        palette.SetVGAPalette(c.vga);
        // The picker's table is refilled during the idle update, so the new image and flag have to
        // be in place before it.
        idle();
        const std::vector<std::string>& expected = c.names;
        EXPECT_EQ(namesOf(palette.GetForegroundPicker().GetColours()), expected) << c.bits << " bits, vga " << c.vga;
    }
    // Popup colours are offered whatever the image, named by their values.
    const COLORREF popup[] = {RGB(1, 2, 3), RGB(255, 128, 0)};
    // No names are passed, so the palette has to make them up from the colour values.
    palette.SetPopupColors(popup, 2, nullptr);
    newImage(10, 10, 24);
    // The last case above left the VGA flag on.
    palette.SetVGAPalette(FALSE);
    idle();
    EXPECT_EQ(namesOf(palette.GetForegroundPicker().GetColours()),
              (std::vector<std::string>{"R 1 G 2 B 3", "R 255 G 128 B 0"}));
    // Both pickers receive the same list of popup colours.
    EXPECT_EQ(namesOf(palette.GetTransparencyPicker().GetColours()), namesOf(palette.GetForegroundPicker().GetColours()));
}

TEST_F(PntToolCtrlTest, WidthListsMarkTheCanvasWidths) {
    create();
    const struct {
        // Cells count from 0: pen width 3 is cell 2, and eraser widths 4 and 8 are cells 0 and 2.
        // Pen width 7 and eraser width 5 are not in the lists, so the selection has to become -1
        // and not stay on the previous cell.
        int pen, eraser, penCell, eraserCell;
    } cases[] = {{1, 4, 0, 0}, {3, 8, 2, 2}, {7, 5, -1, -1}};
    for (const auto& c : cases) {
        canvas.SetPenWidth(c.pen);
        canvas.SetEraserWidth(c.eraser);
        idle();
        EXPECT_EQ(palette.GetPenWidthList().GetSelection(), c.penCell) << c.pen;
        EXPECT_EQ(palette.GetEraserWidthList().GetSelection(), c.eraserCell) << c.eraser;
    }
}

TEST_F(PntToolCtrlTest, ChoicesInTheControlsSetTheCanvas) {
    create();
    // Cell 1 stands for pen width 2, and cell 3 of the eraser list for width 10. The canvas
    // receives the width, not the cell index.
    EXPECT_TRUE(palette.GetPenWidthList().ChooseCell(1));
    EXPECT_EQ(canvas.GetPenWidth(), 2);
    EXPECT_TRUE(palette.GetEraserWidthList().ChooseCell(3));
    EXPECT_EQ(canvas.GetEraserWidth(), 10);
    // The pen list has five cells. Index 9 still counts as handled, but the width chosen before
    // stays.
    EXPECT_EQ(notify(palette.GetPenWidthList(), CPN_SELECTED, 9), 1);
    EXPECT_EQ(canvas.GetPenWidth(), 2) << "an index beyond the widths changes nothing";

    canvas.SetTransparent(TRUE);
    EXPECT_EQ(notify(palette.GetTransparencyPicker(), CPN_SELECTED, kGreen), 1);
    EXPECT_EQ(canvas.GetTransparentColor(), kGreen);
    EXPECT_EQ(notify(palette.GetForegroundPicker(), CPN_SELECTED, kRed), 1);
    EXPECT_EQ(canvas.GetDrawColor(), kRed);
    // One choice of foreground colour sets both the draw and the fill colour.
    EXPECT_EQ(canvas.GetFillColor(), kRed);
    // The foreground default paints with the transparent colour.
    palette.GetForegroundPicker().m_strDefaultText = "Clear";
    EXPECT_TRUE(palette.GetForegroundPicker().ChooseDefault());
    EXPECT_EQ(canvas.GetDrawColor(), kGreen);
    EXPECT_EQ(canvas.GetFillColor(), kGreen);
    // "None" leaves no transparent colour.
    EXPECT_TRUE(palette.GetTransparencyPicker().ChooseDefault());
    // The foreground default above needed green as the transparent colour, so it is cleared only
    // after that check.
    EXPECT_EQ(canvas.GetTransparentColor(), 0xFFFFFFFFu);

    // Without a canvas the palette reports the messages as not handled, and the canvas it was
    // bound to before keeps its values.
    palette.SetPaintCtrl(nullptr);
    EXPECT_EQ(notify(palette.GetTransparencyPicker(), CPN_SELECTED, kRed), 0);
    EXPECT_EQ(notify(palette.GetForegroundPicker(), CPN_SELECTDEFAULT, 0), 0);
    EXPECT_EQ(canvas.GetTransparentColor(), 0xFFFFFFFFu);
}

// A click on a control opens its popup; a click on an entry of the popup
// chooses it (entry -1 is the default button) and closes the popup.
TEST_F(PntToolCtrlTest, PopupsOfTheControlsSetTheCanvas) {
    create();
    // The standard colours are offered for a 4-bit image, and the red case below picks entry 5
    // from them.
    newImage(20, 20, 4);
    canvas.SetTransparent(TRUE);
    canvas.SetTransparentColor(kGreen);
    idle();
    // The order matters: the foreground default paints with the transparent green set above, so
    // the case that removes the transparent colour comes last.
    const struct {
        const char* what;
        CCoolCtrlBase& control;
        int entry;
        std::function<bool()> done;
    } cases[] = {
        {"pen width 3", palette.GetPenWidthList(), 2, [&] { return canvas.GetPenWidth() == 3; }},
        {"eraser width 10", palette.GetEraserWidthList(), 3, [&] { return canvas.GetEraserWidth() == 10; }},
        {"standard colour red", palette.GetForegroundPicker(), 5,
         [&] { return canvas.GetDrawColor() == kRed && canvas.GetFillColor() == kRed; }},
        {"foreground default paints transparently", palette.GetForegroundPicker(), -1,
         [&] { return canvas.GetDrawColor() == kGreen; }},
        {"no transparent colour", palette.GetTransparencyPicker(), -1,
         [&] { return canvas.GetTransparentColor() == 0xFFFFFFFFu; }},
    };
    // Without a label the foreground popup has no default button, and entry -1 would have no
    // rectangle.
    palette.GetForegroundPicker().m_strDefaultText = "Clear";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        // Releasing the button over the control must leave the popup open, as the next check
        // confirms.
        c.control.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        ASSERT_TRUE(c.control.IsPopupOpen());
        const HWND popup = c.control.GetPopupWindow();
        EXPECT_TRUE(IsWindowVisible(popup));
        RECT entry{};
        // The rectangle is used as client coordinates of the popup window, and the click is aimed
        // at its centre.
        ASSERT_TRUE(c.control.GetPopupEntryRect(c.entry, &entry));
        const LPARAM at = MAKELPARAM((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
        // The pointer moves onto the entry before the release, as it would with a real mouse. The
        // release makes the choice.
        SendMessage(popup, WM_MOUSEMOVE, 0, at);
        SendMessage(popup, WM_LBUTTONUP, 0, at);
        EXPECT_FALSE(c.control.IsPopupOpen());
        EXPECT_TRUE(c.done());
        // Brings the palette in line with the canvas before the next case opens a popup.
        idle();
    }
}

TEST_F(PntToolCtrlTest, PopupsOfferTheControlsEntriesAndCloseWithoutChoosing) {
    create();
    newImage(20, 20, 1);
    // Red is not among the two colours offered for a 1-bit image. If it is still the draw colour
    // later, nothing was chosen.
    canvas.SetDrawColor(kRed);
    idle();
    CColourPicker& picker = palette.GetForegroundPicker();
    picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ASSERT_TRUE(picker.IsPopupOpen());
    RECT entry{};
    // The entries are black at 0 and white at 1, so index 2 has no rectangle.
    EXPECT_TRUE(picker.GetPopupEntryRect(1, &entry)) << "black and white";
    EXPECT_FALSE(picker.GetPopupEntryRect(2, &entry));
    EXPECT_FALSE(picker.GetPopupEntryRect(-1, &entry)) << "no default button without a label";
    // The popup lies in the top-level window, below the control.
    const HWND popup = picker.GetPopupWindow();
    EXPECT_EQ(GetParent(popup), owner);
    CRect control, shown;
    picker.GetWindowRect(&control);
    GetWindowRect(popup, &shown);
    EXPECT_EQ(shown.top, control.bottom);
    // Escape, and a second click on the control, close it with nothing chosen.
    SendMessage(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(picker.IsPopupOpen());
    // The first press opens the popup and the second one closes it, so the picker must not open it
    // again on that same press.
    picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ASSERT_TRUE(picker.IsPopupOpen());
    picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_FALSE(picker.IsPopupOpen());
    EXPECT_EQ(canvas.GetDrawColor(), kRed);
    // A click beside the entries chooses nothing and leaves the popup open.
    picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // The point (1, 1) lies in the margin of the popup, outside its entries.
    SendMessage(picker.GetPopupWindow(), WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    EXPECT_TRUE(picker.IsPopupOpen());
    EXPECT_EQ(canvas.GetDrawColor(), kRed);
    // A display-only canvas disables the controls: no popup, and an open one goes.
    canvas.SetDisplayOnly(TRUE);
    idle();
    EXPECT_FALSE(picker.IsPopupOpen());
    // After the update the picker is disabled, so a press on it must not open anything.
    picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_FALSE(picker.IsPopupOpen());
}

TEST_F(PntToolCtrlTest, DisplayOnlyLeavesViewingButtonsAndDisablesTheControls) {
    create();
    canvas.SetDisplayOnly(TRUE);
    canvas.SetTransparent(TRUE);
    idle();
    // The buttons that stay usable on a display-only canvas; the loop below expects the remaining
    // checked commands to be disabled.
    const std::vector<UINT> stayEnabled = {52769, 52774, 52775, 52777};
    for (const auto& entry : CPntToolCtrl::m_StdCommands) {
        // Skips entries without a command, and the commands from 52795 on together with the two
        // width lists. The positions of the lists and pickers are covered by windows of their own,
        // whose state is checked after the loop.
        if (!entry.nCommand || entry.nCommand == 52786 || entry.nCommand == 52787 || entry.nCommand >= 52795)
            continue;
        const bool expected = std::find(stayEnabled.begin(), stayEnabled.end(), entry.nCommand) != stayEnabled.end();
        EXPECT_EQ(enabled(entry.nCommand), expected) << entry.nCommand;
    }
    // The controls have different classes, so the list names their common base CWnd to let one
    // loop visit them.
    for (CWnd* control : std::initializer_list<CWnd*>{&palette.GetEraserWidthList(), &palette.GetPenWidthList(),
                                                      &palette.GetForegroundPicker(), &palette.GetTransparencyPicker()})
        EXPECT_FALSE(control->IsWindowEnabled());

    // Editable again: the transparency picker also needs the transparent flag.
    canvas.SetDisplayOnly(FALSE);
    // With editing allowed but the transparent flag off, the two pickers have to differ, which
    // shows that the flag is tested separately.
    canvas.SetTransparent(FALSE);
    idle();
    EXPECT_TRUE(palette.GetForegroundPicker().IsWindowEnabled());
    EXPECT_FALSE(palette.GetTransparencyPicker().IsWindowEnabled());
    EXPECT_FALSE(enabled(52772)) << "nothing to undo";
    // This switches off the button that selects a transparent colour, which is separate from the
    // picker tested above.
    canvas.EnableTransColorPicker(FALSE);
    idle();
    EXPECT_FALSE(enabled(ID_PNT_SELECT_TRANSPARENT));
}

TEST_F(PntToolCtrlTest, DisabledButtonsAreDrawnGreyedNotBlank) {
    create();
    idle();
    ASSERT_FALSE(enabled(52772)) << "nothing to undo";
    ASSERT_TRUE(enabled(ID_PNT_RECTANGLE));
    // Draws the palette widget into an image, so that the test can judge the pixels a user would
    // see. The conversion gives a fixed pixel format for the comparisons below.
    const QImage picture = win32::widgetOfWindow(palette.m_hWnd)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Collects the distinct colours inside a button. The inset of 2 pixels leaves out the button's
    // edge, whose shadow line could otherwise be mistaken for the etched shape.
    const auto colours = [&](UINT command) {
        CRect item;
        palette.GetItemRect(palette.CommandToIndex(command), &item);
        std::set<QRgb> seen;
        for (int y = item.top + 2; y < item.bottom - 2; ++y)
            for (int x = item.left + 2; x < item.right - 2; ++x) seen.insert(picture.pixel(x, y) & 0xFFFFFF);
        return seen;
    };
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the colour is rebuilt
    // from its components. The mask removes the alpha that qRgb sets, as it was removed from the
    // collected pixels.
    const QRgb shadowRgb = qRgb(GetRValue(shadow), GetGValue(shadow), GetBValue(shadow)) & 0xFFFFFF;
    // The disabled Undo shows its shape in the shadow colour; the enabled
    // rectangle tool keeps its image's black.
    EXPECT_TRUE(colours(52772).count(shadowRgb)) << "the shape is etched in";
    EXPECT_FALSE(colours(52772).count(0)) << "no black of the image";
    // A blank button would contain a single colour, so finding at least two shows that there is a
    // shape on a background.
    EXPECT_GT(colours(52772).size(), 1u) << "more than a plain square";
    EXPECT_TRUE(colours(ID_PNT_RECTANGLE).count(0));
}

TEST_F(PntToolCtrlTest, ButtonsRunTheCanvasAndShowItsTool) {
    create();
    idle();
    CRect item;
    palette.GetItemRect(palette.CommandToIndex(ID_PNT_RECTANGLE), &item);
    // The press alone has to run the command. No call to idle follows, so the pressed state
    // checked below comes from the palette's own update.
    palette.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.left + 2, item.top + 2));
    EXPECT_EQ(canvas.GetToolMode(), CPntCtrl::modeRectangle);
    EXPECT_TRUE(pressed(ID_PNT_RECTANGLE)) << "the palette updates itself after a command";
    EXPECT_FALSE(pressed(ID_PNT_LINE));
    canvas.SetToolMode(CPntCtrl::modeDragSelection);
    idle();
    // Dragging a selection has no look of its own in the bar; it shows as the area selection
    // button being pressed.
    EXPECT_TRUE(pressed(ID_PNT_SELECT_AREA));
    // Clear empties the selection with one undo step.
    canvas.GetDIBsection().Clear(kRed);
    EXPECT_TRUE(palette.ClickButton(52771));
    EXPECT_TRUE(canvas.CanUndo());
    // Pixel (0, 0) stands for the cleared area. The test asks only that it is no longer red, not
    // which colour replaced it.
    EXPECT_NE(canvas.GetDIBsection().GetPixel(0, 0), kRed);
    EXPECT_TRUE(enabled(52772));
    EXPECT_TRUE(palette.ClickButton(52772));
    EXPECT_EQ(canvas.GetDIBsection().GetPixel(0, 0), kRed);
    // ClickButton answers FALSE for a disabled button. The undo just before used the one step, and
    // the palette has already updated itself.
    EXPECT_FALSE(palette.ClickButton(52772)) << "undo is disabled with nothing left";
}

TEST_F(PntToolCtrlTest, TooltipsInBothCharacterForms) {
    create();
    // The tooltip request exists in a narrow and a wide form, and both must give the same text.
    for (BOOL wide : {FALSE, TRUE}) {
        EXPECT_STREQ(palette.RequestToolTip(ID_PNT_SELECT_TRANSPARENT, FALSE, wide).GetString(),
                     "Select Transparent Color");
        EXPECT_STREQ(palette.RequestToolTip(52768, FALSE, wide).GetString(), "Cut");
        EXPECT_STREQ(palette.RequestToolTip(52797, FALSE, wide).GetString(), "") << "beyond the button table";
    }
    // A control is found under the pointer.
    CRect window;
    palette.GetPenWidthList().GetWindowRect(&window);
    // The pointer is placed at the centre of the list, in screen coordinates, before the request,
    // since the control is looked up by pointer position.
    SetCursorPos((window.left + window.right) / 2, (window.top + window.bottom) / 2);
    // TRUE marks the first argument as a window handle and not a command, the way tooltips
    // identify child controls.
    EXPECT_STREQ(palette.RequestToolTip(reinterpret_cast<UINT_PTR>(palette.GetPenWidthList().m_hWnd), TRUE, FALSE)
                     .GetString(),
                 "Pen Width");
}

}  // namespace
