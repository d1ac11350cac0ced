// "Choose internal controller type" over a stand-in of the internal
// controller's plug-in: which runtimes it offers, the question before a
// change, and what the project's record keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "projectdlg/InternalPlcSetupDlg.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

// Runs the controller-type dialog modally against a fake plug-in and checks the record and target
// it leaves behind. A test fills a FakeRuntime, takes the callbacks from services(), queues a
// script and then calls DoModal, which returns once the dialog has ended. The callbacks write into
// the fake, so the test reads the outcome there afterwards. Default setups are filled with the
// runtime's own number, existing ones with another byte and edited ones with 0x5E, so a single
// setup byte tells where the data came from.
constexpr int kList = 1164;
constexpr int kSetup = 1270;
constexpr const char* kQuestion = "Change dORO model ? This will delete your setup data. Continue ?";

// The plug-in: its recorded runtime, whether the CoDeSys proxy is there,
// and a default setup that names the runtime it came from.
struct FakeRuntime {
    bool codesysAvailable = true;
    // The answer to request -1. In these tests 89 goes with the ISaGRAF row and 175 with the
    // CoDeSys row.
    int recorded = 89;
    // The last runtime the proxy accepted. The defaults are filled from it, so the dialog has to
    // switch the runtime before it asks for defaults.
    int selected = 89;
    int setupRuns = 0;
    // Empty means the project has no record yet: findRecord then gives null and the dialog has to
    // go through createRecord.
    std::optional<sINTERNALPLCREC> record;
    bool recordsFail = false;

    // The callbacks capture this, so the fake must outlive the dialog and stay where it is.
    CiPLCSetupDlg::Services services(sTARGSETUP* target = nullptr, DWORD mask = 31) {
        CiPLCSetupDlg::Services s;
        s.featureMask = mask;
        s.proxyToDll = [this](int request) {
            if (request == -1) return recorded;
            // A refused switch returns before selected changes, so later defaults still carry the
            // old runtime's number.
            if (request == 175 && !codesysAvailable) return 0;
            selected = request;
            return 1;
        };
        s.initDefaults = [this](uPLCSETUP& setup) { std::memset(&setup, selected, sizeof setup); };
        s.runSetup = [this](HWND, uPLCSETUP& setup) {
            ++setupRuns;
            // Touching one byte lets a test tell the edited part from the rest, which must
            // survive.
            reinterpret_cast<BYTE*>(&setup)[0] = 0x5E;
        };
        s.findRecord = [this]() -> sINTERNALPLCREC* { return record ? &*record : nullptr; };
        s.createRecord = [this]() -> sINTERNALPLCREC* {
            if (recordsFail) return nullptr;
            record.emplace();
            // The new record starts full of 0xEE, so a field the dialog forgets to set does not
            // pass as a plausible zero.
            std::memset(&*record, 0xEE, sizeof *record);
            return &*record;
        };
        s.target = target;
        return s;
    }
    BYTE setupByte(std::size_t at) const { return reinterpret_cast<const BYTE*>(&record->setup)[at]; }
};

sINTERNALPLCREC RecordOf(WORD choice, BYTE fill) {
    sINTERNALPLCREC record{};
    record.size = 68;
    record.choice = choice;
    std::memset(&record.setup, fill, sizeof record.setup);
    return record;
}

// No script is queued here: with a single runtime left there is nothing to choose, and DoModal
// must come back with IDOK by itself.
TEST(InternalPlcSetupDlgTest, WithoutTheCodesysProxyTheDialogClosesItselfWithAnIsagrafRecord) {
    FakeRuntime runtime;
    runtime.codesysAvailable = false;
    CiPLCSetupDlg dialog(runtime.services());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(runtime.record.has_value());
    EXPECT_EQ(runtime.record->size, 68);
    EXPECT_EQ(runtime.record->choice, 89);
    EXPECT_EQ(runtime.setupByte(63), 89) << "a new record gets the runtime's defaults";
}

TEST(InternalPlcSetupDlgTest, ChangingTheRuntimeAsksAndNoKeepsTheSetup) {
    FakeRuntime runtime;
    runtime.record = RecordOf(89, 0x33);
    win32::MessageBoxSink boxes;
    // The answers are used in order: No for the first change, Yes for the second.
    boxes.queueAnswer(IDNO);
    boxes.queueAnswer(IDYES);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Choose internal controller type");
        EXPECT_EQ(pilot.items(kList), (std::vector<std::string>{"ISaGRAF", "CoDeSys"}));
        EXPECT_EQ(pilot.selection(kList), 0);
        EXPECT_FALSE(pilot.isEnabled(kSetup)) << "ISaGRAF has no setup here";
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "Pavimo_InternalPlcType.png").string());
        pilot.choose(kList, 1);
        EXPECT_EQ(pilot.selection(kList), 0) << "No restores the selection";
        EXPECT_FALSE(pilot.isEnabled(kSetup));
        // Row 0 is selected again after the No, so choosing row 1 counts as a change once more and
        // asks the second question.
        pilot.choose(kList, 1);
        EXPECT_TRUE(pilot.isEnabled(kSetup));
        pilot.press(IDOK);
    }, IDCANCEL);
    CiPLCSetupDlg dialog(runtime.services());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, kQuestion);
    EXPECT_EQ(runtime.record->choice, 175);
    // The old setup was filled with 0x33; 175 here shows that Yes replaced it, and that the switch
    // came before the defaults.
    EXPECT_EQ(runtime.setupByte(0), 175) << "the new runtime's defaults";
    EXPECT_EQ(runtime.selected, 175);
}

TEST(InternalPlcSetupDlgTest, SetupEditsTheRecordAndTheFirstProtocolWhenTheControllerServesIt) {
    FakeRuntime runtime;
    runtime.record = RecordOf(175, 0x44);
    runtime.recorded = 175;
    sTARGSETUP target{};
    target.features1 = 1 << 1;  // the internal controller is the first protocol
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.selection(kList), 1);
        pilot.press(kSetup);
        pilot.press(IDOK);
    }, IDCANCEL);
    CiPLCSetupDlg dialog(runtime.services(&target));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(runtime.setupRuns, 1);
    EXPECT_EQ(runtime.setupByte(0), 0x5E);
    EXPECT_EQ(runtime.setupByte(1), 0x44) << "an existing setup is kept";
    EXPECT_EQ(target.plcSetup[0], 0x5E);
    // The target receives the whole block and not just the edited byte: 0x5E at the front, the old
    // 0x44 at byte 63.
    EXPECT_EQ(target.plcSetup[63], 0x44);
}

TEST(InternalPlcSetupDlgTest, OddRecordsAndTheSingleRuntimeFeature) {
    // A record of an unknown runtime is shown without a selection, untouched.
    FakeRuntime unknown;
    // 12 is neither 89 nor 175, so no row matches it, and OK must not replace it with a valid
    // choice.
    unknown.record = RecordOf(12, 0x21);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.selection(kList), -1);
        EXPECT_FALSE(pilot.isEnabled(kSetup));
        pilot.press(IDOK);
    }, IDCANCEL);
    CiPLCSetupDlg first(unknown.services());
    EXPECT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(unknown.record->choice, 12);
    EXPECT_EQ(unknown.setupByte(5), 0x21);

    // With one CoDeSys runtime only, ISaGRAF is not offered and the dialog stays.
    FakeRuntime single;
    std::vector<std::string> offered;
    win32::scriptNextDialog([&offered](win32::DialogPilot& pilot) {
        offered = pilot.items(kList);
        pilot.press(IDOK);
    }, IDCANCEL);
    // The flag is added to the default mask, so the other feature bits stay as in the cases
    // before.
    CiPLCSetupDlg second(single.services(nullptr, 31 | CiPLCSetupDlg::kSingleRuntimeFeature));
    EXPECT_EQ(second.DoModal(), IDOK);
    EXPECT_EQ(offered, (std::vector<std::string>{"CoDeSys"}));

    // No memory for a new record: the dialog ends with 0.
    FakeRuntime failing;
    failing.recordsFail = true;
    CiPLCSetupDlg third(failing.services());
    EXPECT_EQ(third.DoModal(), 0);
}

}  // namespace
