// The switch of the first protocol's plug-in, on the driver manager's test
// plug-ins: 930 has 64 LEDs and fills the setup, 931 has neither.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "controllers/DriverPreparation.h"
#include "controllers/FirstProtocolModule.h"
#include "controllers/KeptProtocolModule.h"
#include "model/fields/FieldDefaults.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"

namespace {

using controllers::KeptFirstProtocolModule;

// The kept module is state that outlives a call, so what one test loads would still be there for
// the next. Tests in this fixture may load as many plug-ins as they like and need not release
// them.
class FirstProtocol : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends the test body early, so a plug-in loaded before the failure is
    // still released.
    ~FirstProtocol() override { KeptFirstProtocolModule().Release(); }
};

TEST_F(FirstProtocol, PluginWithout64LedsCutsTheLedArea) {
    // Without 64 LEDs the area is limited to 4, not set to 4: 8 becomes 4, 4 stays, and 2 is not
    // raised. The last case shows that 930 leaves 8 alone. The loop releases nothing between
    // cases, so it also covers loading over a module that is already kept.
    struct Case {
        const char* plugin;
        BYTE leds, expected;
    } cases[] = {{"P32MPLC931.dll", 8, 4}, {"P32MPLC931.dll", 4, 4}, {"P32MPLC931.dll", 2, 2},
                 {"P32MPLC930.dll", 8, 8}};
    for (const Case& c : cases) {
        sTARGSETUP working{}, current{};
        current.controllerAreaLeds = c.leds;
        // The LED limit acts on the current setup passed by pointer, not on the working copy; the
        // tests that pass nullptr here do without it.
        ASSERT_TRUE(controllers::LoadFirstProtocolModule(c.plugin, working, &current)) << c.plugin;
        EXPECT_EQ(current.controllerAreaLeds, c.expected) << c.plugin << " " << int(c.leds);
        ASSERT_NE(KeptFirstProtocolModule().Get(), nullptr);
    }
}

TEST_F(FirstProtocol, DefaultsFillTheWorkingCopy) {
    sTARGSETUP working{};
    ASSERT_TRUE(controllers::LoadFirstProtocolModule("P32MPLC930.dll", working, nullptr));
    // The test plug-in writes the request it was given into the first word.
    EXPECT_EQ(working.appDescriptionText, 4);
    EXPECT_EQ(KeptFirstProtocolModule().FileName(), "P32MPLC930.dll");
}

TEST_F(FirstProtocol, AFileThatCannotBeLoadedKeepsTheModule) {
    sTARGSETUP working{};
    ASSERT_TRUE(controllers::LoadFirstProtocolModule("P32MPLC931.dll", working, nullptr));
    // Both handle and name are compared after the failed load, since a new name beside the old
    // handle would describe the wrong module.
    HMODULE kept = KeptFirstProtocolModule().Get();
    EXPECT_FALSE(controllers::LoadFirstProtocolModule("P32MPLC999.dll", working, nullptr));
    EXPECT_EQ(KeptFirstProtocolModule().Get(), kept);
    EXPECT_EQ(KeptFirstProtocolModule().FileName(), "P32MPLC931.dll");
}

// A project whose setup block points at an internal controller record
// (setup block byte 20; the record: size, choice, then the 64-byte setup).
struct InternalRecordProject {
    // GHND gives movable, zeroed blocks, so size, choice and setup of the record start as 0. The
    // setup block stores the record's handle, not a pointer, and must be locked while that handle
    // is written.
    InternalRecordProject() {
        setupBlock = GlobalAlloc(GHND, 64);
        record = GlobalAlloc(GHND, 4 + sizeof(uPLCSETUP));
        std::memcpy(static_cast<BYTE*>(GlobalLock(setupBlock)) + 20, &record, sizeof(VADDR));
        GlobalUnlock(setupBlock);
        project.setupBlock = static_cast<VADDR>(setupBlock);
    }
    // Freeing the setup block does not free the record whose handle it holds, so both handles are
    // kept as members and freed here.
    ~InternalRecordProject() {
        GlobalFree(record);
        GlobalFree(setupBlock);
    }
    HGLOBAL setupBlock = 0, record = 0;
    sPROJECT project{};
};

TEST_F(FirstProtocol, TheInternalControllerBecomesTheFirstProtocol) {
    // The temporary setup lives until the call has returned, which is enough because this test
    // does not look at what the load wrote into it.
    ASSERT_TRUE(controllers::LoadFirstProtocolModule("P32MPLC931.dll", *std::make_unique<sTARGSETUP>(), nullptr));
    HMODULE before = KeptFirstProtocolModule().Get();

    // Already the first protocol's (project code 107 in byte 81): nothing changes.
    auto working = std::make_unique<sTARGSETUP>();
    working->protocolVersionMinor = 107;
    EXPECT_FALSE(controllers::UseInternalDriverAsFirst(*working, nullptr));
    EXPECT_EQ(KeptFirstProtocolModule().Get(), before);
    EXPECT_EQ(KeptFirstProtocolModule().FileName(), "P32MPLC931.dll");

    // A fresh zeroed setup: with 107 still in it the call would return false again and leave
    // plug-in 931 in place.
    working = std::make_unique<sTARGSETUP>();
    InternalRecordProject withRecord;
    ASSERT_TRUE(controllers::UseInternalDriverAsFirst(*working, &withRecord.project));
    EXPECT_NE(KeptFirstProtocolModule().Get(), before);
    EXPECT_EQ(KeptFirstProtocolModule().FileName(), "P32MPLC089.dll");
    EXPECT_EQ(WORD{working->protocolNumber}, 107);
    EXPECT_EQ(working->protocolVersionMinor, 107);
    const auto* setup = reinterpret_cast<const uPLCSETUP*>(working->plcSetup);
    EXPECT_EQ(WORD{setup->common.model}, 1);
    EXPECT_EQ(setup->bytes[3], 2);
    // A new default field must follow the switch too: its protocol code is now 0x8000, the
    // internal controller bit without a node number.
    tagFIELDREC field{};
    model::GetDefaultFieldRecord(field);
    EXPECT_EQ(WORD{field.address.record.protocolCode}, 0x8000);
    // The setup has to stand in two places with the same bytes, in the working copy and in the
    // project's record behind its first 4 bytes.
    const auto internal = controllers::InternalControllerSetup(withRecord.project);
    ASSERT_TRUE(internal);
    EXPECT_EQ(std::memcmp(&*internal, setup, sizeof(uPLCSETUP)), 0);
}

}  // namespace
