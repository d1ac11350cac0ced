// "Swap Protocols" in the started editor: offered only for a project whose
// panel runs two protocols with the second on; the swap exchanges the
// setups and protocol numbers and turns every reference to one protocol
// into one to the other; a second swap gives the project back, and the
// swapped project is saved as it is.
#include <cstring>
#include <vector>

#include "TouchProjectFixture.h"
#include "model/project/TransferPlcData.h"
#include "model/alarms/AlarmData.h"
#include "model/fields/FieldRec.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/document/ShellCommands.h"
#include "win32ui/testing.h"

namespace {

using shelltest::enabledInMenu;

// These are the protocol codes that address records carry for the first and the second protocol;
// the swap has to turn each into the other.
constexpr WORD kFirst = 0x1000;
constexpr WORD kSecond = 0x2000;
constexpr WORD kSecondDriver = 30;
constexpr int kSwapButton = 1270;

// Everything but the protocol code and the marker in byte 0 is zero. The marker shows later that
// the swap left the rest of the address alone.
uPLCADR AddressOf(WORD protocol, BYTE marker) {
    uPLCADR address{};
    address.record.protocolCode = protocol;
    address.bytes[0] = marker;
    return address;
}

// The record is copied out byte by byte, so the function can read an address from a plain byte
// array or a packed record whatever its alignment.
WORD ProtocolAt(const void* record) {
    uPLCADR address{};
    std::memcpy(&address, record, sizeof address);
    return address.record.protocolCode;
}

// prepare() must run before swap(), since the command is not offered without a second protocol. A
// failed assertion inside prepare() leaves only prepare(), which is why the tests check the field
// pointer again after calling it.
class SwapProtocolsTest : public shelltest::TouchProjectFixture {
protected:
    HWND frame() const { return app->m_pMainWnd->m_hWnd; }

    // The second protocol on, with references to both protocols.
    void prepare(CDocumentChunks& chunks) {
        model::CurrentDisplayRecord().capabilities |= DISPLAY_CAP_DOUBLE_PROTOCOL;
        chunks.secondProtocol.used = 1;
        chunks.secondProtocol.controllerType = kSecondDriver;
        // The two setups get different fill bytes, B2 for the second and A1 for the first, so that
        // each can be recognized after it has changed sides.
        std::memset(&chunks.secondProtocol.setup, 0xB2, sizeof chunks.secondProtocol.setup);
        std::memset(g_pProject->targetSetup.plcSetup, 0xA1, sizeof g_pProject->targetSetup.plcSetup);

        field = CreateFieldForRecord(2, 0);
        ASSERT_NE(field, nullptr);
        field->Init();
        field->GetFieldRecord()->fieldClass = 2;
        const uPLCADR first = AddressOf(kFirst, 7);
        // The field, the transfer job and the keys area refer to the first protocol, the alarm
        // block to the second. Both directions of the exchange are thus covered.
        std::memcpy(&field->GetFieldRecord()->address, &first, sizeof first);
        field->SetPositionInCells({10, 3});
        field->SetSizeInCells({4, 1});
        field->UpdateRecord();
        ASSERT_TRUE(chunks.chunks.pages.FindPage(1)->AddObject(&chunks, field, false, false));

        auto* job = new CPlc2PlcJob;
        std::memcpy(job->source.address.data(), &first, sizeof first);
        ASSERT_NE(chunks.transferJobs.InsertJob(job, 0), 0);
        auto* block = new CAlarmBlock;
        block->Settings().address = AddressOf(kSecond, 9);
        ASSERT_NE(chunks.alarms.AddBlock(block), 0);
        std::memcpy(&g_pProject->targetSetup.keysArea, &first, sizeof first);
    }
    // Runs the command with the dialog swapping and confirming.
    void swap() {
        // The flag stays false if the dialog never opened or if OK was still disabled after the
        // swap button. The check at the end then prints the last message box, if there was one.
        bool swapped = false;
        win32::scriptNextDialog([&swapped](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Swap Protocol");
            pilot.press(kSwapButton);
            swapped = pilot.isEnabled(IDOK);
            pilot.press(IDOK);
        }, IDCANCEL);
        EXPECT_TRUE(win32::chooseMenuBarItem(frame(), ID_SWAP_PROTOCOLS));
        EXPECT_TRUE(swapped) << (boxes.shown().empty() ? "" : boxes.shown().back().text);
    }

    CFieldRec* field = nullptr;
};

TEST_F(SwapProtocolsTest, TheSwapExchangesBothProtocolsAndEveryReferenceAndASecondGivesTheProjectBack) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    CDocumentChunks* chunks = doc->GetChunks();
    EXPECT_FALSE(enabledInMenu(frame(), ID_SWAP_PROTOCOLS)) << "no second protocol";
    prepare(*chunks);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(enabledInMenu(frame(), ID_SWAP_PROTOCOLS));

    const WORD firstDriver = g_pProject->targetSetup.protocolNumber;
    // This is a copy taken before the swap, while the setup used for the checks is a reference and
    // follows each change.
    const sTARGSETUP before = g_pProject->targetSetup;
    // The flag is cleared so that a modified document afterwards can be put down to the swap and
    // not to prepare().
    doc->SetModifiedFlag(FALSE);
    swap();

    const sTARGSETUP& setup = g_pProject->targetSetup;
    const WORD firstNow = setup.protocolNumber;
    EXPECT_EQ(firstNow, kSecondDriver);
    // The driver number is also held in byte 81 of the setup, which must agree with the protocol
    // number.
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&setup)[81], kSecondDriver);
    EXPECT_EQ(chunks->secondProtocol.controllerType, firstDriver);
    EXPECT_EQ(setup.plcSetup[0], 0xB2);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&chunks->secondProtocol.setup)[63], 0xA1);
    // References move both ways: 0x1000 becomes 0x2000 and the alarm block's 0x2000 becomes
    // 0x1000. Replacing one code after the other without care would leave them all the same.
    EXPECT_EQ(ProtocolAt(&field->GetFieldRecord()->address), kSecond);
    EXPECT_EQ(ProtocolAt(chunks->transferJobs.GetJob(1)->source.address.data()), kSecond);
    EXPECT_EQ(ProtocolAt(&chunks->alarms.GetBlock(1)->Settings().address), kFirst);
    EXPECT_EQ(ProtocolAt(&setup.keysArea), kSecond);
    EXPECT_TRUE(doc->IsModified());

    swap();
    // Comparing the whole setup byte for byte also catches a change in parts that the single
    // checks above don't look at.
    EXPECT_EQ(std::memcmp(&g_pProject->targetSetup, &before, sizeof before), 0) << "the setup as it was";
    EXPECT_EQ(chunks->secondProtocol.controllerType, kSecondDriver);
    EXPECT_EQ(ProtocolAt(&field->GetFieldRecord()->address), kFirst);
    EXPECT_EQ(ProtocolAt(&chunks->alarms.GetBlock(1)->Settings().address), kSecond);
    EXPECT_EQ(field->GetFieldRecord()->address.bytes[0], 7) << "only the protocol word changes";
}

TEST_F(SwapProtocolsTest, TheSwappedProjectIsSavedAsItIs) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    prepare(*doc->GetChunks());
    ASSERT_NE(field, nullptr);
    const WORD firstDriver = g_pProject->targetSetup.protocolNumber;
    swap();
    // Closing ends the life of the old document, so the chunks, page and field are looked up again
    // from the one returned here.
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    const WORD savedFirst = g_pProject->targetSetup.protocolNumber;
    EXPECT_EQ(savedFirst, kSecondDriver);
    EXPECT_EQ(doc->GetChunks()->secondProtocol.controllerType, firstDriver);
    CPageData* page = doc->GetChunks()->chunks.pages.FindPage(1);
    ASSERT_NE(page, nullptr);
    const auto& fields = page->GetList(model::PageList::Fields);
    // The count is fixed at one, so the first entry must be the field that prepare() added.
    ASSERT_EQ(fields.size(), 1u);
    const auto* saved = dynamic_cast<const CFieldRec*>(fields[0]);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(ProtocolAt(&saved->GetFieldRecord()->address), kSecond);
}

}  // namespace
