// Window objects made with CreateEx, and dialogs made from templates, hear
// their window's creation: the first messages go through their message maps, with the creation parameter, and a
// WM_CREATE handler that refuses the window makes the creation fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afxui/afxwin.h"
#include "afxui_ids.h"
#include "win32ui/testing.h"

namespace {

constexpr const char* kRecordingClass = "AfxCreationTestWindow";

void registerRecordingClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kRecordingClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kRecordingClass;
    RegisterClass(&windowClass);
}

// Writes down each creation message its map takes, with the parameter the
// creator passed, and answers WM_CREATE as told.
class RecordingWnd : public CWnd {
public:
    explicit RecordingWnd(LRESULT createAnswer = 0) : createAnswer_(createAnswer) {}
    std::vector<std::string> heard;
    std::vector<void*> params;
    HWND handleAtNcCreate = nullptr;
    int destroyed = 0;

protected:
    LRESULT OnNcCreate(WPARAM, LPARAM lParam) {
        note("WM_NCCREATE", lParam);
        handleAtNcCreate = m_hWnd;
        return Default();
    }
    LRESULT OnCreateMessage(WPARAM, LPARAM lParam) {
        note("WM_CREATE", lParam);
        return createAnswer_;
    }
    void PostNcDestroy() override { ++destroyed; }
    DECLARE_MESSAGE_MAP()

private:
    void note(const char* message, LPARAM lParam) {
        heard.emplace_back(message);
        params.push_back(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams);
    }
    LRESULT createAnswer_;
};

BEGIN_MESSAGE_MAP(RecordingWnd, CWnd)
    ON_MESSAGE(WM_NCCREATE, OnNcCreate)
    ON_MESSAGE(WM_CREATE, OnCreateMessage)
END_MESSAGE_MAP()

struct CreationCase {
    const char* name;
    const char* className;  // our own class, or a system control subclassed
    DWORD style;
};

class CreationTest : public ::testing::TestWithParam<CreationCase> {
protected:
    void SetUp() override { registerRecordingClass(); }
};

TEST_P(CreationTest, TheMapHearsNcCreateThenCreateWithTheCreationParameter) {
    const CreationCase& c = GetParam();
    RecordingWnd object;
    int given = 0;
    ASSERT_TRUE(object.CreateEx(0, c.className, "made", c.style, CRect(0, 0, 60, 40), nullptr, 0, &given));
    EXPECT_EQ(object.heard, (std::vector<std::string>{"WM_NCCREATE", "WM_CREATE"}));
    EXPECT_EQ(object.params, (std::vector<void*>{&given, &given}));
    EXPECT_EQ(object.handleAtNcCreate, object.m_hWnd) << "the object knows its window from the first message";
    EXPECT_EQ(CWnd::FromHandlePermanent(object.m_hWnd), &object);
    object.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Classes, CreationTest,
                         ::testing::Values(CreationCase{"OwnClass", kRecordingClass, WS_POPUP},
                                           CreationCase{"SystemButton", "BUTTON", WS_POPUP | BS_PUSHBUTTON},
                                           CreationCase{"SystemEdit", "EDIT", WS_POPUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Creation, AWindowRefusedInWmCreateFailsAndIsDestroyed) {
    registerRecordingClass();
    RecordingWnd object(-1);
    EXPECT_FALSE(object.CreateEx(0, kRecordingClass, "refused", WS_POPUP, CRect(0, 0, 60, 40), nullptr, 0));
    EXPECT_EQ(object.heard, (std::vector<std::string>{"WM_NCCREATE", "WM_CREATE"}));
    EXPECT_EQ(object.m_hWnd, nullptr);
    EXPECT_EQ(object.destroyed, 1) << "the refused window was destroyed and the object told";
    ASSERT_NE(object.handleAtNcCreate, nullptr);
    EXPECT_FALSE(IsWindow(object.handleAtNcCreate)) << "no window is left behind";
}

// A window made inside another's WM_CREATE is its own object's, and the
// outer object keeps its window.
class NestingWnd : public RecordingWnd {
public:
    RecordingWnd inner;

protected:
    LRESULT OnCreateMessage(WPARAM, LPARAM) {
        heard.emplace_back("outer WM_CREATE");
        return inner.CreateEx(0, kRecordingClass, "inner", WS_CHILD, CRect(0, 0, 10, 10), this, 7) ? 0 : -1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NestingWnd, RecordingWnd)
    ON_MESSAGE(WM_CREATE, OnCreateMessage)
END_MESSAGE_MAP()

TEST(Creation, AWindowMadeDuringCreationGoesToItsOwnObject) {
    registerRecordingClass();
    NestingWnd outer;
    ASSERT_TRUE(outer.CreateEx(0, kRecordingClass, "outer", WS_POPUP, CRect(0, 0, 60, 40), nullptr, 0));
    EXPECT_EQ(outer.heard, (std::vector<std::string>{"WM_NCCREATE", "outer WM_CREATE"}));
    EXPECT_EQ(outer.inner.heard, (std::vector<std::string>{"WM_NCCREATE", "WM_CREATE"}));
    EXPECT_EQ(CWnd::FromHandlePermanent(outer.m_hWnd), &outer);
    EXPECT_EQ(CWnd::FromHandlePermanent(outer.inner.m_hWnd), &outer.inner);
    EXPECT_EQ(::GetParent(outer.inner.m_hWnd), outer.m_hWnd);
    outer.DestroyWindow();
}

// A window made with the plain API after an object's creation belongs to no
// object: the object's claim ends with its own window.
TEST(Creation, APlainWindowMadeAfterwardsHasNoObject) {
    registerRecordingClass();
    RecordingWnd object;
    ASSERT_TRUE(object.CreateEx(0, kRecordingClass, "object", WS_POPUP, CRect(0, 0, 60, 40), nullptr, 0));
    const HWND plain = CreateWindowEx(0, kRecordingClass, "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                      nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    EXPECT_EQ(object.heard.size(), 2u);
    DestroyWindow(plain);
    object.DestroyWindow();
}

// A dialog made from a template hears the messages before WM_INITDIALOG in
// its map too: its creation and the template's font.
class RecordingDialog : public CDialog {
public:
    RecordingDialog() : CDialog(IDD_AFX_TEST) {}
    std::vector<std::string> heard;

protected:
    LRESULT OnNcCreate(WPARAM, LPARAM) {
        heard.emplace_back("WM_NCCREATE");
        return Default();
    }
    LRESULT OnCreateMessage(WPARAM, LPARAM) {
        heard.emplace_back("WM_CREATE");
        return Default();
    }
    LRESULT OnSetFontMessage(WPARAM, LPARAM) {
        heard.emplace_back("WM_SETFONT");
        return Default();
    }
    BOOL OnInitDialog() override {
        heard.emplace_back("WM_INITDIALOG");
        return CDialog::OnInitDialog();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingDialog, CDialog)
    ON_MESSAGE(WM_NCCREATE, OnNcCreate)
    ON_MESSAGE(WM_CREATE, OnCreateMessage)
    ON_MESSAGE(WM_SETFONT, OnSetFontMessage)
END_MESSAGE_MAP()

struct DialogCase {
    const char* name;
    bool modal;
};

class DialogCreationTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(DialogCreationTest, TheMapHearsEveryMessageFromNcCreateOn) {
    RecordingDialog dialog;
    if (GetParam().modal) {
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    } else {
        ASSERT_TRUE(dialog.Create(IDD_AFX_TEST, nullptr));
        EXPECT_EQ(CWnd::FromHandlePermanent(dialog.m_hWnd), &dialog);
        dialog.DestroyWindow();
    }
    EXPECT_EQ(dialog.heard, (std::vector<std::string>{"WM_NCCREATE", "WM_CREATE", "WM_SETFONT", "WM_INITDIALOG"}));
    // The object's claim ended with its dialog.
    const HWND plain = CreateWindowEx(0, "BUTTON", "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    DestroyWindow(plain);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogCreationTest,
                         ::testing::Values(DialogCase{"Modal", true}, DialogCase{"Modeless", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A template that cannot be found leaves no claim for the next window.
TEST(Creation, AFailedDialogLeavesNoClaim) {
    CDialog missing(9999);
    EXPECT_EQ(missing.DoModal(), -1);
    const HWND plain = CreateWindowEx(0, "BUTTON", "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    EXPECT_EQ(missing.m_hWnd, nullptr);
    DestroyWindow(plain);
}

}  // namespace
