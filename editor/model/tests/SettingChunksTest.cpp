/*
 * Runs project settings through the project image and back: a transfer record that holds a file
 * name, and the alarm options kept in bytes at fixed offsets. The settings objects are filled by a
 * load or by setters, stored into the image, and then checked either in the raw image or through a
 * second object loaded from it. The fixture's image outlives the single store, so later steps of a
 * test build on what earlier ones wrote.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ModelTestSupport.h"
#include "model/alarms/AlarmOptions.h"
#include "model/project/ForthTransferData.h"
#include "win32/memory.h"

namespace {

class SettingChunksTest : public ::testing::Test {
protected:
    BYTE* Root() { return reinterpret_cast<BYTE*>(&image.Project()); }
    // Resolves the address again on each call, so a test sees the record that the latest store
    // left behind, or null when there is none.
    sFORTHTRANSFER* Transfer() { return win32::resolveAs<sFORTHTRANSFER>(image.Project().forthTransfer); }

    ModelEnvironment env;
    TestImage image{env.document};
};

TEST_F(SettingChunksTest, TransferSettingsRoundTrip) {
    CForthTransferData data;
    data.LoadFromImage(image.Project());  // no record: construction values
    EXPECT_FALSE(data.GetTransfer());
    EXPECT_EQ(data.GetFileName(), "");

    data.SetTransfer(TRUE);
    ASSERT_TRUE(data.StoreIntoImage(image.Project()));
    EXPECT_EQ(Transfer(), nullptr);  // an empty name writes nothing

    data.SetFileName("C:\\prog\\main.fsm");
    ASSERT_TRUE(data.StoreIntoImage(image.Project()));
    ASSERT_NE(Transfer(), nullptr);
    // Unary plus makes a temporary, because the macro takes its arguments by reference and must
    // not bind to the field inside the image.
    EXPECT_EQ(+Transfer()->transfer, 1);
    EXPECT_STREQ(Transfer()->fileName, "C:\\prog\\main.fsm");

    CForthTransferData back;
    back.LoadFromImage(image.Project());
    EXPECT_TRUE(back.GetTransfer());
    EXPECT_EQ(back.GetFileName(), "C:\\prog\\main.fsm");
}

TEST_F(SettingChunksTest, ClearingTheFileNameClearsTheRecord) {
    CForthTransferData data;
    data.SetTransfer(TRUE);
    data.SetFileName("main.fsm");
    ASSERT_TRUE(data.StoreIntoImage(image.Project()));
    data.SetFileName("");
    ASSERT_TRUE(data.StoreIntoImage(image.Project()));
    EXPECT_EQ(+image.Project().forthTransfer, 0u);
    CForthTransferData back;
    back.LoadFromImage(image.Project());
    EXPECT_EQ(back.GetFileName(), "");
}

TEST_F(SettingChunksTest, LongNamesKeepRoomForTheTerminator) {
    CForthTransferData data;
    data.SetFileName(std::string(300, 'n'));
    // 300 characters are cut to 259, which leaves index 259 for the terminator.
    EXPECT_EQ(data.GetFileName().size(), 259u);
    ASSERT_TRUE(data.StoreIntoImage(image.Project()));
    EXPECT_EQ(Transfer()->fileName[259], '\0');

    std::memset(Transfer()->fileName, 'x', sizeof Transfer()->fileName);  // unterminated in the image
    CForthTransferData back;
    back.LoadFromImage(image.Project());
    EXPECT_EQ(back.GetFileName(), std::string(259, 'x'));
}

TEST_F(SettingChunksTest, CompiledProgramsAreKnownByTheirExtension) {
    struct Case {
        BOOL transfer;
        const char* name;
        bool fsm;
    };
    const Case cases[] = {
        {TRUE, "prog.FSM", true},      {TRUE, "prog.fsm", true},          {TRUE, "prog.fsm2", false},
        {FALSE, "prog.fsm", false},    {TRUE, "", false},                 {TRUE, "dir.fsm\\prog", false},
        {TRUE, "dir\\prog.Fsm", true},
    };
    // The flag and the name must both fit: prog.fsm with FALSE fails, and so does dir.fsm\prog,
    // whose dot belongs to the folder.
    for (const Case& c : cases) {
        CForthTransferData data;
        data.SetTransfer(c.transfer);
        data.SetFileName(c.name);
        EXPECT_EQ(data.IsFsmFile() != FALSE, c.fsm) << c.name;
    }
}

TEST_F(SettingChunksTest, AlarmOptionsMoveOnlyTheirBits) {
    Root()[ALARM_SETUP_OFFSET + 3] = 0x1D | 0x02;
    Root()[ALARM_SETUP_OFFSET + 8] = 44;
    Root()[ALARM_POPUP_MODE_OFFSET] = ALARM_POPUP_AFTER_DELAY;
    Root()[ALARM_POPUP_DELAY_OFFSET] = 0x85;
    CAlarmOptions options;
    options.LoadOptions(image.Project());
    EXPECT_EQ(options.timeDateOff, 1);
    EXPECT_EQ(options.inOrder, 1);
    EXPECT_EQ(options.blinkSelected, 0);
    EXPECT_EQ(options.scrollCursor, 1);
    EXPECT_EQ(options.scrollTime, 44);
    EXPECT_EQ(options.popupDelay, 0x85);

    // Together the two edits clear bits 3 and 4, from 0x1F to 0x07, although blinkSelected goes up
    // from 0 to 1.
    options.scrollCursor = 0;
    options.blinkSelected = 1;
    options.StoreOptions(image.Project());
    EXPECT_EQ(Root()[ALARM_SETUP_OFFSET + 3], 0x05 | 0x02);  // bit 1 kept

    CAlarmOptions copy;
    copy.CopyOptions(options);
    // The copy still holds the delay 0x85, so the zero below comes from the mode and not from the
    // value.
    copy.popupMode = ALARM_POPUP_AT_ONCE;
    copy.StoreOptions(image.Project());
    EXPECT_EQ(Root()[ALARM_POPUP_DELAY_OFFSET], 0);  // a delay only in mode 3
}

TEST_F(SettingChunksTest, OldPanelModelsTakeTheirOwnByte8) {
    // The two levels sit on either side of the limit: 559 replaces the 7 by 132, 560 keeps it.
    for (int level : {559, 560}) {
        CAlarmOptions options;
        options.scrollTime = 7;
        EXPECT_TRUE(options.AdaptToPanel(level));
        EXPECT_EQ(options.scrollTime, level < 560 ? 132 : 7) << level;
    }
}

}  // namespace
