// The "Define Field" dialog of the test plug-in, driven headlessly.
#include <memory>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "plcframework/ReferencePage.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

constexpr int kWidth = 440, kMaximum = 444, kMinimum = 445, kPlacement = 455, kDelete = 480, kIndexed = 479,
              kEditMessage = 482;

// What the host callbacks saw. It is global because the callbacks are plain functions and cannot
// reach the fixture.
struct HostCalls {
    int indexed = 0;
    int editor = 0;
    DWORD maximumSeen = 0;
};
HostCalls g_calls;
tagFIELDREC* g_field = nullptr;

// Notes the maximum at the moment of the call, which shows whether the dialog cut it beforehand.
// The return values 4 and 8 differ, so a result stored in the wrong context member is noticed.
DWORD indexedCallback(HWND) {
    ++g_calls.indexed;
    g_calls.maximumSeen = g_field->display.maximum;
    return 4;
}
DWORD editorCallback(HWND, void*) {
    ++g_calls.editor;
    g_calls.maximumSeen = g_field->display.maximum;
    return 8;
}

// A block that holds a function's address, as the context carries callbacks.
template <typename Function>
HGLOBAL callbackBlock(Function function) {
    // The block holds the pointer itself, not code, so its size is that of a function pointer. The
    // fixture frees it in TearDown.
    const HGLOBAL block = GlobalAlloc(GHND, sizeof function);
    std::memcpy(GlobalLock(block), &function, sizeof function);
    return block;
}

class FieldDialogTest : public PluginTest {
protected:
    // Builds the context a host would pass: the field, the setup and both callbacks travel as
    // global memory handles, and the record stays locked so that tests can look into it while the
    // dialog is open.
    void SetUp() override {
        PluginTest::SetUp();
        g_calls = {};
        fieldBlock = GlobalAlloc(GHND, sizeof(tagFIELDREC));
        g_field = field = static_cast<tagFIELDREC*>(GlobalLock(fieldBlock));
        field->fieldClass = 2;
        field->width = 6;
        field->height = 1;
        // The numeric base starts at bit 3 of the flags; 2 is decimal, which gives 0x10.
        field->display.flags = 2 << 3;
        field->display.maximum = 1000;
        field->address = addressOf(kData, 10, kWord);
        setupBlock = GlobalAlloc(GHND, sizeof(uPLCSETUP));
        *static_cast<uPLCSETUP*>(GlobalLock(setupBlock)) = setupOf(1);
        context = std::make_unique<_tagDEFIELD>();
        context->version = kDeFieldVersion;
        context->field = fieldBlock;
        context->plcSetup = setupBlock;
        indexedBlock = callbackBlock(&indexedCallback);
        editorBlock = callbackBlock(&editorCallback);
        context->indexedCallback = indexedBlock;
        context->editCallback = editorBlock;
    }
    void TearDown() override {
        // A refused dialog never takes its script, and a leftover one would drive the next dialog
        // that opens.
        win32::clearDialogScripts();
        for (const HGLOBAL block : {fieldBlock, setupBlock, indexedBlock, editorBlock}) GlobalFree(block);
        PluginTest::TearDown();
    }
    // The script must be queued before the call, because the call returns only after the dialog
    // has closed. The result is 1 for OK, 0 for Cancel or a refusal, and 0x8000 for Delete.
    INT_PTR run(win32::DialogScript script) {
        win32::scriptNextDialog(std::move(script));
        return PLC_EXPORT(ExecPLCFieldDlg)(nullptr, context.get());
    }
    // Sends the notification that an edit control gives when it loses the focus, which is when the
    // dialog checks the entry. SendMessage waits for the handler, so the corrected text can be
    // read right afterwards.
    static void leave(win32::DialogPilot& pilot, int id) {
        SendMessage(pilot.dialog(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(pilot.control(id)));
    }

    HGLOBAL fieldBlock = 0, setupBlock = 0, indexedBlock = 0, editorBlock = 0;
    tagFIELDREC* field = nullptr;
    std::unique_ptr<_tagDEFIELD> context;
    win32::MessageBoxSink boxes;
};

TEST_F(FieldDialogTest, AContextOfAnotherVersionIsRefused) {
    for (const WORD version : {187, 189}) {
        context->version = version;
        boxes.clear();
        // The script would press OK and yield 1, so 0 together with one message box shows that the
        // dialog did not open.
        EXPECT_EQ(run([](win32::DialogPilot& pilot) { pilot.press(IDOK); }), 0);
        ASSERT_EQ(boxes.shown().size(), 1u);
        // rfind from position 0 tests for a prefix, so text after the sentence does not matter.
        EXPECT_EQ(boxes.shown()[0].text.rfind("Incompatible Controller driver version.", 0), 0u);
    }
    win32::clearDialogScripts();
}

TEST_F(FieldDialogTest, SizesAndDecimalsAreCutToTheirLimits) {
    EXPECT_EQ(run([&](win32::DialogPilot& pilot) {
                  EXPECT_EQ(pilot.caption(), "Test Controller Define Field ver. 4.12");
                  EXPECT_EQ(pilot.text(407), "DW10") << "the reference part is the page's";
                  const auto picture = testsupport::dialogPictureFolder() / "TestPlcPlugin-DefineFieldDlg.png";
                  EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), picture.string()));
                  pilot.setText(kPlacement, "9");
                  leave(pilot, kPlacement);
                  EXPECT_EQ(pilot.text(kPlacement), "5");
                  // A failing ASSERT inside the script leaves only the lambda; the test function
                  // itself goes on.
                  ASSERT_TRUE(pilot.choose(401, 1));  // MESSAGE
                  pilot.setText(kWidth, "200");
                  leave(pilot, kWidth);
                  EXPECT_EQ(pilot.text(kWidth), "128");
                  pilot.setText(kWidth, "0");
                  leave(pilot, kWidth);
                  EXPECT_EQ(pilot.text(kWidth), "128") << "0 shows the old width again";
                  pilot.press(IDOK);
              }),
              1);
    // The record holds the corrected entries, 5 and 128, and not the typed 9 and 200.
    EXPECT_EQ(field->display.decimals, 5);
    EXPECT_EQ(field->display.displayType, 1);
    EXPECT_EQ(field->width, 128);
}

TEST_F(FieldDialogTest, HostEditorsSeeTheRangeCutBeforeTheyRun) {
    EXPECT_EQ(run([&](win32::DialogPilot& pilot) {
                  pilot.press(kIndexed);
                  // The record starts with 1000, which is cut to 255 before the callback runs.
                  EXPECT_EQ(g_calls.maximumSeen, 255u);
                  // Raised behind the dialog's back. The 255 from the step before could not become
                  // 1023, so the second cut must start from the record's value.
                  field->display.maximum = 5000;
                  pilot.press(kEditMessage);
                  EXPECT_EQ(g_calls.maximumSeen, 1023u);
                  EXPECT_EQ(pilot.text(kMaximum), "1023");
                  pilot.press(kDelete);
              }),
              0x8000);
    EXPECT_EQ(g_calls.indexed, 1);
    EXPECT_EQ(g_calls.editor, 1);
    EXPECT_EQ(context->indexedResult, 4u);
    EXPECT_EQ(context->callbackResult, 8u);
}

// The script ends with Cancel and the result is 0, yet the record holds the new values: the dialog
// writes them while it is open and does not take them back.
TEST_F(FieldDialogTest, LimitsAndAttributesGoIntoTheRecord) {
    EXPECT_EQ(run([&](win32::DialogPilot& pilot) {
                  pilot.setText(kMinimum, "-20");
                  leave(pilot, kMinimum);
                  pilot.check(433, true);
                  pilot.check(472, true);
                  pilot.check(474, true);
                  pilot.check(438, true);
                  pilot.press(IDCANCEL);
              }),
              0);
    // The limit is stored unsigned, so -20 is held as 0xFFFFFFEC and needs the cast to compare as
    // a negative number.
    EXPECT_EQ(static_cast<LONG>(field->display.minimum), -20);
    EXPECT_EQ(field->display.access & 1, 1);
    EXPECT_EQ(field->attribute, 0x81) << "dynamic, blinking";
    EXPECT_EQ(field->address.record.linkFlags & 1, 1) << "high priority";
}

}  // namespace
