/*
 * Checks that message boxes and beeps reach a handler that can be replaced, and that a box's type
 * bits alone decide its default answer.
 */
#include <gtest/gtest.h>
#include <vector>

#include "win32/messagebox.h"

TEST(MessageBox, PresenterSeesEveryBoxAndAnswersIt) {
    std::vector<win32::MessageBoxRequest> shown;
    auto previous = win32::setMessageBoxPresenter([&](const win32::MessageBoxRequest& r) {
        shown.push_back(r);
        return IDNO;
    });
    EXPECT_EQ(MessageBox(nullptr, "Save changes?", "Pavimo", MB_YESNO), IDNO);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Save changes?");
    EXPECT_EQ(shown[0].caption, "Pavimo");
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_YESNO));
    // The lambda refers to the local vector, so the previous presenter must be back before the
    // test ends.
    win32::setMessageBoxPresenter(previous);
}

TEST(MessageBox, DefaultAnswerFollowsTheDefaultButton) {
    struct Case {
        UINT type;
        int answer;
    };
    // The default button picks by position: the third of Yes, No, Cancel gives IDCANCEL. Icon bits
    // change nothing.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL | MB_ICONERROR, IDRETRY},
    };
    for (const auto& c : cases) EXPECT_EQ(win32::defaultMessageBoxAnswer(c.type), c.answer) << c.type;
}

TEST(MessageBeep, GoesThroughTheHook) {
    std::vector<UINT> beeps;
    auto previous = win32::setMessageBeepHook([&](UINT type) { beeps.push_back(type); });
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    win32::setMessageBeepHook(previous);
    // The hook is gone by now, so this beep succeeds but is not recorded.
    EXPECT_TRUE(MessageBeep(MB_OK));
    EXPECT_EQ(beeps, std::vector<UINT>{MB_ICONEXCLAMATION});
}
