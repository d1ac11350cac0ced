// The splash window's end, however it comes: its window and its object go
// when it is hidden, when its owner goes and when the application ends while
// it still shows (a splash kept open has no timer to end it).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "afxui/CWinApp.h"
#include "afxui/SECSplashWnd.h"
#include "win32/module.h"
#include "win32ui/application.h"
#include "win32ui/windows.h"

namespace {

const int kAnchor = 0;

SplashLook testLook() {
    SplashLook look;
    look.module = win32::moduleOfAddress(&kAnchor);
    look.bitmap = 10;
    look.windowClass = "SplashWindowTest";
    look.displayMilliseconds = 60000;
    return look;
}

class SplashWindowTest : public ::testing::Test {
protected:
    void SetUp() override { win32::ensureGuiApplication(); }
};

TEST_F(SplashWindowTest, BothKindsOfSplashGoWithTheirWindowHoweverItEnds) {
    struct Case {
        const char* ending;
        std::function<void(std::unique_ptr<CWinApp>&, CWnd& owner)> end;
    };
    const Case cases[] = {
        {"hidden", [](std::unique_ptr<CWinApp>&, CWnd&) { SECSplashWnd::CloseAll(); }},
        {"its owner destroyed", [](std::unique_ptr<CWinApp>&, CWnd& owner) { owner.DestroyWindow(); }},
        {"the application ended", [](std::unique_ptr<CWinApp>& app, CWnd&) { app.reset(); }},
    };
    for (const Case& c : cases) {
        auto app = std::make_unique<CWinApp>("SplashWindowTest");
        CWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, "STATIC", "owner", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0)) << c.ending;
        SECSplashWnd::Prepare(testLook());
        SECSplashWnd::Enable(TRUE);
        SECSplashWnd::Show(&owner, TRUE);
        ASSERT_NE(SECSplashWnd::Current(), nullptr) << c.ending;
        const HWND program = SECSplashWnd::Current()->m_hWnd;
        SECSplashWnd* own = SECSplashWnd::Open(testLook(), &owner, TRUE);
        ASSERT_NE(own, nullptr) << c.ending;
        const HWND opened = own->m_hWnd;

        c.end(app, owner);
        EXPECT_FALSE(IsWindow(program)) << c.ending;
        EXPECT_FALSE(IsWindow(opened)) << c.ending;
        EXPECT_EQ(SECSplashWnd::Current(), nullptr) << c.ending;
        if (owner.m_hWnd != nullptr) owner.DestroyWindow();
    }
}

}  // namespace
