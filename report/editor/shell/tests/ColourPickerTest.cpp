// The colour picker and its palette popup: where the popup starts, the arrow
// keys with and without the two boxes, how it ends (confirmed, cancelled,
// the colour dialog), the notices the parent hears, drawing the button, the
// popup at the screen's edges, and dialog data exchange.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <tuple>
#include <vector>

#include "reportshell/CColourPicker.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/colourdialog.h"
#include "win32ui/testing.h"

namespace {

constexpr UINT kPickerId = 77;

using Notice = std::tuple<UINT, COLORREF, LPARAM>;

// The picker's parent: keeps the notices in order.
class Host : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= CPN_SELCHANGE && message <= CPN_SELENDCANCEL)
            notices.emplace_back(message, static_cast<COLORREF>(wParam), lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> messages() const {
        std::vector<UINT> list;
        for (const Notice& n : notices) list.push_back(std::get<0>(n));
        return list;
    }
    std::vector<Notice> notices;
};

struct AnsweredColourDialog {
    win32::ColourDialogPresenter previous;
    int asked = 0;
    win32::ColourDialogRequest seen;
    explicit AnsweredColourDialog(win32::ColourDialogAnswer answer) {
        previous = win32::setColourDialogPresenter([this, answer](const win32::ColourDialogRequest& request) {
            ++asked;
            seen = request;
            return answer;
        });
    }
    ~AnsweredColourDialog() { win32::setColourDialogPresenter(std::move(previous)); }
};

class ColourPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        ASSERT_TRUE(host.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(20, 20, 220, 120), nullptr, 0));
        const HWND button = ::CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 20, 10,
                                             host.m_hWnd, reinterpret_cast<HMENU>(kPickerId), nullptr, nullptr);
        ASSERT_TRUE(picker.SubclassWindow(button));
    }
    void TearDown() override {
        if (CColourPopup* popup = picker.GetPopup()) popup->DestroyWindow();
        host.DestroyWindow();
    }
    // Clicks the button as its parent hears it.
    CColourPopup* open(COLORREF colour) {
        picker.SetColour(colour);
        host.SendMessage(WM_COMMAND, MAKEWPARAM(kPickerId, BN_CLICKED), reinterpret_cast<LPARAM>(picker.m_hWnd));
        return picker.GetPopup();
    }
    static CPoint centreOf(const CRect& rect) { return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2); }
    static void hover(CColourPopup* popup, int item) {
        const CPoint centre = centreOf(popup->GetItemRect(item));
        popup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
    }
    static void key(CColourPopup* popup, UINT code) { popup->SendMessage(WM_KEYDOWN, code, 0); }

    Host host;
    CColourPicker picker;
};

TEST_F(ColourPickerTest, TheButtonGrowsToHoldItsArrowAndDrawsItselfOwnerDrawn) {
    EXPECT_EQ(picker.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    CRect client;
    picker.GetClientRect(&client);
    // Thumb 17 against 5 edges of 2: a 17 pixel arrow square.
    EXPECT_EQ(client.Width(), 2 * 2 + 2 * 17);
    EXPECT_EQ(client.Height(), 17 + 2 * 2);
    EXPECT_EQ(picker.GetArrowRect(), CRect(client.right - 2 - 17, 2, client.right - 2, 19));

    // The window layer has the parent draw the button once it is owner-drawn.
    picker.SetColour(RGB(0, 0, 139));
    const std::string path = (testsupport::dialogPictureFolder() / "report-colour-picker.png").string();
    ASSERT_TRUE(win32::renderWindowToPng(host.m_hWnd, path));
    const QImage picture(QString::fromStdString(path));
    int blue = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) blue += picture.pixel(x, y) == qRgb(0, 0, 139);
    EXPECT_GT(blue, 50);
}

TEST_F(ColourPickerTest, AnAutomaticColourDrawsTheFaceAndStartsOnTheAutomaticBox) {
    const auto faceShown = [&](COLORREF colour) {
        picker.SetColour(colour);
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP bitmap = CreateCompatibleBitmap(dc, 38, 21);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        DRAWITEMSTRUCT item{ODT_BUTTON, kPickerId, 0, ODA_DRAWENTIRE, 0, picker.m_hWnd, dc, RECT{0, 0, 38, 21}, 0};
        picker.DrawItem(&item);
        const COLORREF middle = GetPixel(dc, 8, 10);
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(dc);
        return middle;
    };
    EXPECT_EQ(faceShown(CLR_AUTOMATIC), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(faceShown(RGB(0, 0, 139)), RGB(0, 0, 139));

    struct Case {
        COLORREF colour;
        const char* custom;
        int item;
    };
    const Case cases[] = {{CLR_AUTOMATIC, "More Colours...", CColourPopup::kAutomatic},
                          {RGB(255, 0, 0), "More Colours...", 16},
                          {RGB(1, 2, 3), "More Colours...", CColourPopup::kCustom},
                          {RGB(1, 2, 3), nullptr, CColourPopup::kNone}};
    for (const Case& c : cases) {
        picker.SetCustomText(c.custom);
        CColourPopup* popup = open(c.colour);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetCurrentItem(), c.item);
        EXPECT_EQ(popup->GetChosenItem(), c.item);
        EXPECT_EQ(::GetCapture(), popup->m_hWnd) << "the popup holds the mouse";
        key(popup, VK_ESCAPE);
    }
}

TEST_F(ColourPickerTest, ArrowKeysWalkTheGridAndTheBoxes) {
    using P = CColourPopup;
    struct Step {
        const char* automatic;
        const char* custom;
        int from;
        UINT key;
        int to;
    };
    const char* a = "Automatic";
    const char* m = "More Colours...";
    const Step steps[] = {
        // Both boxes.
        {a, m, 10, VK_DOWN, 18}, {a, m, 10, VK_UP, 2}, {a, m, 7, VK_RIGHT, 8}, {a, m, 8, VK_LEFT, 7},
        {a, m, 35, VK_DOWN, P::kCustom}, {a, m, 3, VK_UP, P::kAutomatic}, {a, m, 39, VK_RIGHT, P::kCustom},
        {a, m, 0, VK_LEFT, P::kAutomatic}, {a, m, P::kAutomatic, VK_DOWN, 0}, {a, m, P::kAutomatic, VK_RIGHT, 0},
        {a, m, P::kAutomatic, VK_UP, P::kCustom}, {a, m, P::kAutomatic, VK_LEFT, P::kCustom},
        {a, m, P::kCustom, VK_DOWN, P::kAutomatic}, {a, m, P::kCustom, VK_RIGHT, P::kAutomatic},
        {a, m, P::kCustom, VK_UP, 39}, {a, m, P::kCustom, VK_LEFT, 39},
        // Only the automatic box.
        {a, nullptr, 35, VK_DOWN, P::kAutomatic}, {a, nullptr, P::kAutomatic, VK_UP, 39},
        {a, nullptr, 39, VK_RIGHT, P::kAutomatic},
        // Only the custom box.
        {nullptr, m, 3, VK_UP, P::kCustom}, {nullptr, m, P::kCustom, VK_DOWN, 0}, {nullptr, m, 0, VK_LEFT, P::kCustom},
        // Neither: the grid wraps.
        {nullptr, nullptr, 39, VK_RIGHT, 0}, {nullptr, nullptr, 0, VK_LEFT, 39}, {nullptr, nullptr, 35, VK_DOWN, 0},
        {nullptr, nullptr, 3, VK_UP, 39},
    };
    for (const Step& s : steps) {
        picker.SetDefaultText(s.automatic);
        picker.SetCustomText(s.custom);
        CColourPopup* popup = open(RGB(0, 0, 0));
        ASSERT_NE(popup, nullptr);
        hover(popup, s.from);
        ASSERT_EQ(popup->GetCurrentItem(), s.from);
        key(popup, s.key);
        EXPECT_EQ(popup->GetCurrentItem(), s.to) << "from " << s.from << " key " << s.key;
        key(popup, VK_ESCAPE);
    }
}

TEST_F(ColourPickerTest, HoveringReportsTheColourAndTracksItWhenAsked) {
    CColourPopup* popup = open(RGB(255, 0, 0));
    host.notices.clear();
    hover(popup, 5);
    hover(popup, CColourPopup::kAutomatic);
    hover(popup, CColourPopup::kCustom);
    EXPECT_EQ(host.notices, (std::vector<Notice>{{CPN_SELCHANGE, RGB(0, 0, 139), kPickerId},
                                                 {CPN_SELCHANGE, CLR_AUTOMATIC, kPickerId},
                                                 {CPN_SELCHANGE, RGB(255, 0, 0), kPickerId}}));
    EXPECT_EQ(picker.GetColour(), RGB(255, 0, 0)) << "no tracking";
    hover(popup, 5);
    EXPECT_EQ(win32::windowToolTip(popup->m_hWnd), "Dark blue");
    key(popup, VK_ESCAPE);

    picker.SetTrackSelection(TRUE);
    popup = open(RGB(255, 0, 0));
    hover(popup, 13);
    EXPECT_EQ(picker.GetColour(), RGB(0, 0, 255));
    key(popup, VK_ESCAPE);
    EXPECT_EQ(picker.GetColour(), RGB(255, 0, 0)) << "cancel takes the initial colour again";
}

TEST_F(ColourPickerTest, CancellingInAnyWayRestoresTheInitialColour) {
    picker.SetMode(CColourPicker::kTextColourMode);
    picker.SetTrackSelection(TRUE);
    const std::function<void(CColourPopup*)> cancels[] = {
        [](CColourPopup* popup) { key(popup, VK_ESCAPE); },
        [](CColourPopup* popup) { popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-30, -30)); },
        [](CColourPopup* popup) { popup->SendMessage(WM_ACTIVATEAPP, FALSE, 0); },
    };
    for (const auto& cancel : cancels) {
        CColourPopup* popup = open(RGB(50, 205, 50));
        ASSERT_NE(popup, nullptr);
        hover(popup, 0);
        host.notices.clear();
        cancel(popup);
        EXPECT_EQ(host.notices, (std::vector<Notice>{{CPN_CLOSEUP, RGB(50, 205, 50), kPickerId},
                                                     {CPN_SELENDCANCEL, RGB(50, 205, 50), kPickerId}}));
        EXPECT_EQ(picker.GetTextColour(), RGB(50, 205, 50));
        EXPECT_FALSE(picker.IsPopupOpen());
        EXPECT_EQ(picker.GetPopup(), nullptr);
    }
}

TEST_F(ColourPickerTest, ConfirmingTakesTheCellOrTheColourDialogsAnswer) {
    CColourPopup* popup = open(RGB(1, 2, 3));
    EXPECT_EQ(host.messages(), std::vector<UINT>{CPN_DROPDOWN});
    hover(popup, 26);
    host.notices.clear();
    const CPoint inside = centreOf(popup->GetItemRect(26));
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(host.notices, (std::vector<Notice>{{CPN_CLOSEUP, RGB(255, 255, 0), kPickerId},
                                                 {CPN_SELENDOK, RGB(255, 255, 0), kPickerId}}));
    EXPECT_EQ(picker.GetBackgroundColour(), RGB(255, 255, 0));

    struct Case {
        win32::ColourDialogAnswer answer;
        COLORREF expected;
    };
    const Case cases[] = {{{false, 0}, RGB(255, 255, 0)}, {{true, RGB(9, 8, 7)}, RGB(9, 8, 7)}};
    for (const Case& c : cases) {
        AnsweredColourDialog dialog(c.answer);
        popup = open(picker.GetColour());
        const COLORREF initial = picker.GetColour();
        hover(popup, CColourPopup::kCustom);
        host.notices.clear();
        key(popup, VK_RETURN);
        EXPECT_EQ(dialog.asked, 1);
        EXPECT_EQ(dialog.seen.initial, initial);
        EXPECT_EQ(dialog.seen.flags & (CC_FULLOPEN | CC_ANYCOLOR), static_cast<DWORD>(CC_FULLOPEN | CC_ANYCOLOR));
        EXPECT_EQ(host.notices, (std::vector<Notice>{{CPN_CLOSEUP, c.expected, kPickerId},
                                                     {CPN_SELENDOK, c.expected, kPickerId}}))
            << "a cancelled colour dialog confirms the initial colour";
    }
}

TEST_F(ColourPickerTest, ThePopupStaysOnTheScreen) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        CPoint at;
        CRect button;
    };
    const Case cases[] = {{CPoint(width - 20, 100), CRect(width - 20, 80, width, 100)},
                          {CPoint(-50, 100), CRect(-50, 80, 0, 100)},
                          {CPoint(100, height - 10), CRect(100, height - 30, 140, height - 10)}};
    for (const Case& c : cases) {
        CColourPopup* popup = CColourPopup::Open(c.at, c.button, RGB(0, 0, 0), &picker, "Automatic", "More Colours...");
        ASSERT_NE(popup, nullptr);
        CRect place;
        popup->GetWindowRect(&place);
        EXPECT_LE(place.right, width);
        EXPECT_GE(place.left, 0);
        EXPECT_LE(place.bottom, height);
        if (c.at.y > height / 2) {
            EXPECT_EQ(place.bottom, c.button.top) << "above the picker";
        }
        EXPECT_EQ(place.Width(), 8 * 18 + 2 * 2);
        popup->DestroyWindow();
    }
}

TEST_F(ColourPickerTest, APictureOfThePopupShowsEachColourInItsCell) {
    CColourPopup* popup = open(RGB(255, 0, 0));
    EXPECT_EQ(::GetFocus(), popup->m_hWnd) << "the keys reach the popup";
    hover(popup, 21);
    const std::string path = (testsupport::dialogPictureFolder() / "report-colour-popup.png").string();
    ASSERT_TRUE(win32::renderWindowToPng(popup->m_hWnd, path));
    const QImage picture(QString::fromStdString(path));
    for (int i = 0; i < CColourPopup::kColourCount; ++i) {
        const CPoint centre = centreOf(popup->GetItemRect(i));
        const COLORREF colour = CColourPopup::TableColour(i);
        EXPECT_EQ(picture.pixel(centre.x, centre.y), qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)))
            << CColourPopup::TableName(i);
    }
    key(popup, VK_ESCAPE);
}

TEST_F(ColourPickerTest, DataExchangeSetsAndReadsTheColour) {
    COLORREF colour = RGB(10, 20, 30);
    CDataExchange load(&host, FALSE);
    DDX_ColourPicker(&load, kPickerId, colour);
    EXPECT_EQ(picker.GetColour(), RGB(10, 20, 30));
    picker.SetColour(RGB(1, 1, 1));
    CDataExchange save(&host, TRUE);
    DDX_ColourPicker(&save, kPickerId, colour);
    EXPECT_EQ(colour, RGB(1, 1, 1));
}

}  // namespace
