// The interlock mailbox and panel I/O pages, driven through the sheet as a
// user would, on the 3964R reference plug-in.
#include <cstring>

#include "InterfaceFixture.h"

#include "interface/resource.h"
#include "interface/IlockMailBoxPpg.h"
#include "interface/PanCtlrIfSheet.h"
#include "interface/PanelIOPpg.h"
#include "sIOMODULE.h"
#include "sMAILBOX.h"
#include "sPANELIO.h"
#include "win32/memory.h"

namespace interfacetest {
namespace {

using MailboxPageTest = InterfaceFixture;

// Positions within the sheet, counted from 0, as SetActivePage and GetPage take them.
constexpr int kMailboxPage = 1, kPanelIoPage = 2;

// Resolves the handle anew on each call, because enabling the mailbox again can put another block
// into the project. Don't keep the pointer across a sheet run.
const sMAILBOX* StoredMailbox(const sPROJECT& project) { return win32::resolveAs<sMAILBOX>(project.mailbox); }

TEST_F(MailboxPageTest, ANewProjectShowsTheMailboxOffReadInCyclesEverySecond) {
    auto sheet = makeSheet();
    // The starting values are the opposite of what is expected, so the test fails if the script
    // never runs.
    bool enabled = true, inCycles = false, radiosEnabled = true;
    std::string cycle;
    runOnPage(*sheet, kMailboxPage, [&](win32::DialogPilot& page) {
        enabled = page.isChecked(IDC_MBOX_ENABLE);
        inCycles = page.isChecked(IDC_MBOX_READ_IN_CYCLES);
        radiosEnabled = page.isEnabled(IDC_MBOX_READ_IF_PCW);
        cycle = page.text(IDC_MBOX_CYCLE);
        picture(page.dialog(), "PanelInterface-367.png", GetParent(page.dialog()));
    }, IDCANCEL);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(inCycles);
    EXPECT_FALSE(radiosEnabled);
    EXPECT_EQ(cycle, "1 sec");
    // Showing the defaults and cancelling must not allocate a record. The unary plus, like
    // WORD{...} further down, hands the macro a plain value instead of a reference into the
    // record.
    EXPECT_EQ(+project->mailbox, 0u);
}

// Follows one project through three sheets: enable, disable, enable again. The stored mode runs
// through 2 for reading on PCW, 0 for off and 1 for the default of reading in cycles.
TEST_F(MailboxPageTest, EnablingWritesTheRecordAndDisablingKeepsItWithModeZero) {
    auto sheet = makeSheet();
    runOnPage(*sheet, kMailboxPage, [&](win32::DialogPilot& page) {
        page.check(IDC_MBOX_ENABLE, true);
        page.check(IDC_MBOX_READ_IF_PCW, true);
        page.setText(IDC_MBOX_REF, "DB12 DW3");
        leave(page, IDC_MBOX_REF);
    });
    ASSERT_EQ(+project->mailboxPresent, 1);
    const sMAILBOX* stored = StoredMailbox(*project);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::memcmp(stored->mark, "MBOX", 4), 0);
    EXPECT_EQ(WORD{stored->readMode}, 2);
    // The script never sets a cycle, yet the page's default is stored even though reading in
    // cycles is not the chosen mode.
    EXPECT_EQ(WORD{stored->readCycle}, 129);
    EXPECT_EQ(text(stored->reference), "DB12 DW3");
    EXPECT_EQ(host.changes, 2) << "both pages applied";
    // Remembered to tell later whether the project still refers to the same block.
    const HGLOBAL block = project->mailbox;

    auto again = makeSheet();
    EXPECT_EQ(+again->MailboxPage()->Copy().readMode, 2) << "the next sheet reads the stored record";
    runOnPage(*again, kMailboxPage, [&](win32::DialogPilot& page) { page.check(IDC_MBOX_ENABLE, false); });
    EXPECT_EQ(+project->mailboxPresent, 0);
    EXPECT_EQ(+project->mailbox, block) << "the block stays";
    EXPECT_EQ(WORD{StoredMailbox(*project)->readMode}, 0);

    // Enabling again starts from the default record in a new block; the old
    // one goes.
    auto third = makeSheet();
    EXPECT_EQ(+third->MailboxPage()->Copy().readMode, 0);
    runOnPage(*third, kMailboxPage, [&](win32::DialogPilot& page) { page.check(IDC_MBOX_ENABLE, true); });
    EXPECT_EQ(+project->mailboxPresent, 1);
    EXPECT_EQ(WORD{StoredMailbox(*project)->readMode}, 1);
    // Two outcomes are accepted: the old handle no longer resolves, or the heap gave the same
    // handle to the new block. In the second case the handle cannot show that the old block went.
    EXPECT_TRUE(win32::resolve(block).empty() || project->mailbox == block) << "the old block was freed";
}

// Leaving the field with an address equal to the stored one except for letter case must not
// rewrite the record, while a different address in small letters must be taken and shown in
// capitals.
TEST_F(MailboxPageTest, TheOwnAddressInOtherLetterCaseLeavesTheRecordAsItWas) {
    auto sheet = makeSheet();
    sMAILBOX before{}, afterOwn{}, afterOther{};
    runOnPage(*sheet, kMailboxPage, [&](win32::DialogPilot& page) {
        page.setText(IDC_MBOX_REF, "DB12 DW3");
        leave(page, IDC_MBOX_REF);
        // Bytes the plug-in would not write again show whether the record was replaced.
        auto& reference = const_cast<sMAILBOX&>(sheet->MailboxPage()->Copy()).reference;
        reference.common.family[9] = 0x5A;
        // Copied after the marker byte is set. Had "db12 dw3" been decoded into the record again,
        // the marker would be lost and the comparison of the whole records would fail.
        before = sheet->MailboxPage()->Copy();
        page.setText(IDC_MBOX_REF, "db12 dw3");
        leave(page, IDC_MBOX_REF);
        afterOwn = sheet->MailboxPage()->Copy();
        page.setText(IDC_MBOX_REF, "db12 dw4");
        leave(page, IDC_MBOX_REF);
        afterOther = sheet->MailboxPage()->Copy();
    }, IDCANCEL);
    EXPECT_EQ(std::memcmp(&before, &afterOwn, sizeof before), 0);
    EXPECT_EQ(text(afterOther.reference), "DB12 DW4") << "letter case is decoded";
}

// ---- panel I/O ----

class PanelIoPageTest : public InterfaceFixture {
protected:
    ~PanelIoPageTest() override { win32::heapFree(table); }
    // The panel manager's table of module types.
    void modules(std::initializer_list<sIOMODULE> entries) {
        table = win32::heapCalloc(entries.size() * sizeof(sIOMODULE));
        std::memcpy(win32::resolve(table).data(), entries.begin(), entries.size() * sizeof(sIOMODULE));
        count = static_cast<WORD>(entries.size());
    }
    std::unique_ptr<panelif::CPanCtlrIfSheet> sheet() { return makeSheet(count, table); }
    // Adds the module at that line of "Available".
    static void add(win32::DialogPilot& page, int line) {
        page.choose(IDC_PIO_AVAILABLE, line);
        // The spin button's direction selects the action: false adds the line chosen in
        // "Available", true removes the one chosen in "Connected".
        page.spin(IDC_PIO_ADD_REMOVE, false);
    }
    // Valid once project->panelIo is set, either by a sheet that has run or by the test itself.
    const sPANELIO& stored() { return *win32::resolveAs<sPANELIO>(project->panelIo); }

    VADDR table = 0;
    WORD count = 0;
    // Catches the refusal messages, so that they neither wait for a user nor go unchecked.
    win32::MessageBoxSink boxes;
};

sIOMODULE Module(WORD code, const char* name, WORD inputs, WORD outputs) {
    sIOMODULE module;
    module.code = code;
    // A name too long for the field is cut, and the terminator always fits.
    std::snprintf(module.name, sizeof module.name, "%s", name);
    module.inputBytes = inputs;
    module.outputBytes = outputs;
    return module;
}

TEST_F(PanelIoPageTest, WithoutModuleTypesNothingCanBeAddedAndTheRecordIsMadeAllTheSame) {
    auto page = sheet();
    std::vector<std::string> available, connected;
    runOnPage(*page, kPanelIoPage, [&](win32::DialogPilot& io) {
        // Adding from an empty list has to be harmless: no entry appears and the count stays 0.
        add(io, 0);
        available = io.items(IDC_PIO_AVAILABLE);
        connected = io.items(IDC_PIO_CONNECTED);
    }, IDCANCEL);
    EXPECT_TRUE(available.empty());
    EXPECT_TRUE(connected.empty());
    ASSERT_NE(+project->panelIo, 0u) << "made even when the sheet is cancelled";
    EXPECT_EQ(stored().moduleCount, 0);
}

// Inputs and outputs are limited separately. Two DI8 use up the 16 input bytes, so DI1 would make
// 17 and is refused; DO8 takes 8 output bytes, so DO9 would make 17 and is refused too.
TEST_F(PanelIoPageTest, TheConnectedModulesKeepWithinSixteenBytesAndEightModules) {
    modules({Module(1, "DI8", 8, 0), Module(2, "DO8", 0, 8), Module(3, "DI1", 1, 0), Module(4, "DO9", 0, 9),
             Module(5, "EMPTY", 0, 0)});
    auto page = sheet();
    std::vector<std::string> connected;
    runOnPage(*page, kPanelIoPage, [&](win32::DialogPilot& io) {
        add(io, 0);
        add(io, 0);
        add(io, 2);  // a third input byte count over 16
        add(io, 1);
        add(io, 3);  // 9 more output bytes over 16
        // Three modules are in place, so five of these six fit. The sixth would be the ninth
        // module and is refused without a message, which is why two boxes are expected and not
        // three.
        for (int i = 0; i < 6; ++i) add(io, 4);
        connected = io.items(IDC_PIO_CONNECTED);
        picture(io.dialog(), "PanelInterface-368.png", GetParent(io.dialog()));
    });
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "Can not add the module - number of input bytes would be too big.");
    EXPECT_EQ(boxes.shown()[1].text, "Can not add the module - number of output bytes would be too big.");
    EXPECT_EQ(connected, (std::vector<std::string>{"DI8", "DI8", "DO8", "EMPTY", "EMPTY", "EMPTY", "EMPTY", "EMPTY"}))
        << "a ninth module is refused whatever its byte counts";
    EXPECT_EQ(stored().moduleCount, 8);
    // The record stores module codes in the order of connection: the third slot holds DO8, whose
    // code is 2. The refused modules leave no gap.
    EXPECT_EQ(WORD{stored().modules[2]}, 2);
    EXPECT_EQ(WORD{stored().moduleTableCount}, 5);
    EXPECT_EQ(VADDR{stored().moduleTable}, table);
}

// Checks that the stored identifiers follow the displayed order through a move and a removal, and
// that moving the last entry further down changes nothing.
TEST_F(PanelIoPageTest, ModulesMoveAndGoWithTheirIdentifiers) {
    modules({Module(1, "A", 1, 0), Module(2, "B", 1, 0), Module(3, "C", 1, 0)});
    auto page = sheet();
    std::vector<std::string> connected;
    int selected = -1;
    runOnPage(*page, kPanelIoPage, [&](win32::DialogPilot& io) {
        add(io, 0);
        add(io, 1);
        add(io, 2);                          // A B C, C selected
        // False moves the selected module up, true moves it down. This relies on the module just
        // added being the selected one.
        io.spin(IDC_PIO_MOVE, false);        // A C B
        io.choose(IDC_PIO_CONNECTED, 0);
        io.spin(IDC_PIO_ADD_REMOVE, true);   // C B
        connected = io.items(IDC_PIO_CONNECTED);
        io.choose(IDC_PIO_CONNECTED, 1);
        io.spin(IDC_PIO_MOVE, true);         // B is last already
        selected = io.selection(IDC_PIO_CONNECTED);
    });
    EXPECT_EQ(connected, (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(stored().moduleCount, 2);
    EXPECT_EQ(WORD{stored().modules[0]}, 3);
    EXPECT_EQ(WORD{stored().modules[1]}, 2);
    // Three modules were connected for a while; the slot behind the remaining two must read 0 and
    // not an old identifier.
    EXPECT_EQ(WORD{stored().modules[2]}, 0);
}

TEST_F(PanelIoPageTest, AnIdentifierWithoutEntryShowsUnknown) {
    modules({Module(1, "A", 1, 0)});
    // The record is prepared before the sheet is made, so the page starts from it instead of an
    // empty one. Code 77 is deliberately absent from the module table.
    project->panelIo = win32::heapCalloc(sizeof(sPANELIO));
    auto& record = *win32::resolveAs<sPANELIO>(project->panelIo);
    record.moduleCount = 2;
    record.modules[0] = 1;
    record.modules[1] = 77;
    auto page = sheet();
    std::vector<std::string> connected;
    runOnPage(*page, kPanelIoPage, [&](win32::DialogPilot& io) { connected = io.items(IDC_PIO_CONNECTED); });
    EXPECT_EQ(connected, (std::vector<std::string>{"A", "? Unknown"}));
    EXPECT_EQ(WORD{stored().modules[1]}, 77) << "and is kept";
}

// Ticking Input proposes an address right behind the panel area: 12 bytes are 6 data words, so
// DW238 leads to DW244. OK then has to store that address with its cycle.
TEST_F(PanelIoPageTest, TickingInputPlacesItBehindThePanelAreaAndClearingOutputEmptiesIt) {
    useModelAreas();
    sTARGSETUP& target = project->targetSetup;
    // Output gets a cycle and an address beforehand, so that its box opens ticked and clearing it
    // has something to empty.
    target.panelOutputCycle = 5;
    std::memcpy(&target.panelOutputArea, &target.controllerArea, sizeof(uPLCADR));
    auto page = sheet();
    std::string reference, cycle;
    bool outputTicked = false;
    runOnPage(*page, kPanelIoPage, [&](win32::DialogPilot& io) {
        outputTicked = io.isChecked(IDC_PIO_OUTPUT);
        io.check(IDC_PIO_INPUT, true);
        reference = io.text(IDC_PIO_INPUT_REF);
        cycle = io.text(IDC_PIO_INPUT_CYCLE);
        io.check(IDC_PIO_OUTPUT, false);
    });
    EXPECT_TRUE(outputTicked);
    EXPECT_EQ(text(panelArea()), "DB10 DW238");
    EXPECT_EQ(reference, "DB10 DW244") << "12 bytes behind the panel area";
    EXPECT_EQ(cycle, "100 msec");
    EXPECT_EQ(target.panelInputCycle, 10);
    EXPECT_EQ(text(*reinterpret_cast<uPLCADR*>(&target.panelInputArea)), "DB10 DW244");
    EXPECT_EQ(target.panelOutputCycle, 0);
    // Clearing Output must wipe the whole address, not just set the cycle to 0.
    const uPLCADR zero{};
    EXPECT_EQ(std::memcmp(&target.panelOutputArea, &zero, sizeof zero), 0);
}

TEST_F(PanelIoPageTest, ADefaultThatCannotBePlacedLeavesBothDirectionsOff) {
    useModelAreas();
    // Must follow useModelAreas(), which sets the panel area whose protocol code is read here.
    // With no module for that code, the host can neither load a driver nor convert an address for
    // it.
    host.missingCodes = {panelArea().record.protocolCode};
    auto page = sheet();
    std::string reference;
    // Starts as true, so the final check proves that the page was really looked at.
    bool inputEnabled = true;
    runOnPage(*page, kPanelIoPage, [&](win32::DialogPilot& io) {
        reference = io.text(IDC_PIO_INPUT_REF);
        inputEnabled = io.isEnabled(IDC_PIO_INPUT_REF);
    });
    EXPECT_EQ(reference, "");
    EXPECT_FALSE(inputEnabled);
}

}  // namespace
}  // namespace interfacetest
