// The printer device: paper sizes, screen pixels, and the printer record of
// templates read where its printer is, is not, and where no printer exists.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ArchiveBytes.h"
#include "reportshell/CDeviceInfo.h"
#include "win32ui/application.h"

namespace {

// Writes a CDeviceInfo to bytes and reads it back under a printer list the tests choose, and
// checks the paper arithmetic in between. SetUp replaces the installed printers with two names and
// TearDown drops that list again, so what a device finds depends on this shared list and not on
// the machine. record() builds by hand the bytes a template would hold. The reading tests feed
// those to loadBytes, then look at the device or at the bytes it stores again.
class DeviceInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF", "Office"});
    }
    void TearDown() override { win32::setInstalledPrintersForTesting(std::nullopt); }

    // A printer record as a template holds it.
    static std::vector<BYTE> record(const std::string& device, const std::string& port, const DEVMODEA& mode) {
        // Each text is one length byte followed by its characters, without a terminator, so this
        // helper suits short names only.
        std::vector<BYTE> bytes;
        auto text = [&](const std::string& value) {
            bytes.push_back(static_cast<BYTE>(value.size()));
            bytes.insert(bytes.end(), value.begin(), value.end());
        };
        text(device);
        text("");
        text(device);
        text(port);
        // The settings go in as raw memory, so a test can plant field values that no driver would
        // write.
        const auto* raw = reinterpret_cast<const BYTE*>(&mode);
        bytes.insert(bytes.end(), raw, raw + sizeof mode);
        return bytes;
    }
};

TEST_F(DeviceInfoTest, PageSizesFollowPaperOrientationAndZoom) {
    CDeviceInfo device;
    ASSERT_TRUE(device.UseDefaultPrinter());
    EXPECT_EQ(device.GetDeviceName(), "PDF");
    EXPECT_EQ(device.GetDescription(), "PDF on FILE:");

    device.SetCustomWidth(210.0f);
    device.SetCustomLength(297.0f);
    // Landscape swaps the sides: 210 wide by 297 long becomes a page of 297 by 210.
    device.SetOrientation(DMORIENT_LANDSCAPE);
    device.ComputePageSize();
    EXPECT_TRUE(device.IsCustomPaper());
    EXPECT_FLOAT_EQ(device.GetPageWidth(), 297.0f);
    EXPECT_FLOAT_EQ(device.GetPageHeight(), 210.0f);

    device.SetOrientation(DMORIENT_PORTRAIT);
    // Tenths of a millimetre are cut to whole millimetres, not rounded: 2159 gives 215 and 2794
    // gives 279. The custom sides set above no longer count.
    device.SetPaperSizeCode(1);  // letter, 2159 x 2794 tenths
    device.ComputePageSize();
    EXPECT_FLOAT_EQ(device.GetPageWidth(), 215.0f);
    EXPECT_FLOAT_EQ(device.GetPageHeight(), 279.0f);

    device.SetPaperSizeCode(9);  // A4
    // The context is gone before ComputePageSize runs, so the pixel size must rest on what
    // SetScreenResolution took from it. 793 is 210 mm at 96 dots per inch, 210 / 25.4 * 96 =
    // 793.7, cut to a whole pixel.
    const HDC screen = CreateCompatibleDC(nullptr);
    device.SetScreenResolution(screen);
    DeleteDC(screen);
    device.ComputePageSize();
    EXPECT_EQ(device.GetPageWidthPixels(), 793);
    // The index is the place in the printer's own paper list, not the paper code, so it is looked
    // up here by walking the list.
    EXPECT_EQ(device.GetPaperIndex(), [&] {
        for (int i = 0; i < device.GetPaperCount(); ++i)
            if (device.GetPaperCode(i) == 9) return i;
        return -1;
    }());

    EXPECT_EQ(device.GetPaperSize(999).cx, 0);
    EXPECT_EQ(device.GetPaperSize(999).cy, 0);
    // An unknown code must clear the page size; keeping the 210 mm of the A4 page before it would
    // pass for a valid layout.
    device.SetPaperSizeCode(999);
    device.ComputePageSize();
    EXPECT_EQ(device.GetPageWidth(), 0.0f);
    EXPECT_EQ(device.GetPaperIndex(), -1);
}

TEST_F(DeviceInfoTest, WithoutADeviceTheDescriptionIsEmpty) {
    CDeviceInfo device;
    EXPECT_EQ(device.GetDescription(), "");
    EXPECT_EQ(device.GetPrinterCount(), 2);
    EXPECT_TRUE(device.IsPrinterInstalled("Office"));
    EXPECT_FALSE(device.IsPrinterInstalled("Lab"));
}

TEST_F(DeviceInfoTest, TheRecordIsDeviceEmptyTextDriverPortAndTheSettings) {
    CDeviceInfo device;
    ASSERT_TRUE(device.UseDefaultPrinter());
    device.SetPaperSizeCode(11);
    const std::vector<BYTE> bytes = storedBytes(device);
    const std::vector<BYTE> head = {3, 'P', 'D', 'F', 0, 3, 'P', 'D', 'F', 5, 'F', 'I', 'L', 'E', ':'};
    // The head is 15 bytes, so the whole record is 163. This check stops the test on a shorter
    // record, before the comparison and the copy below could run past its end.
    ASSERT_EQ(bytes.size(), head.size() + 148);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    DEVMODEA mode;
    std::memcpy(&mode, bytes.data() + head.size(), sizeof mode);
    EXPECT_STREQ(reinterpret_cast<const char*>(mode.dmDeviceName), "PDF");
    EXPECT_EQ(mode.dmPaperSize, 11);
}

TEST_F(DeviceInfoTest, ReadingKeepsAnInstalledPrinterAndTheRecordsOwnSizes) {
    DEVMODEA mode{};
    std::memset(mode.dmDeviceName, 'X', sizeof mode.dmDeviceName);  // no terminator
    // Both sizes claim far more than the record holds. A reader that trusted them would run past
    // the 148 bytes of settings.
    mode.dmSize = 9999;
    mode.dmDriverExtra = 4000;
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    mode.dmPaperSize = 11;
    CDeviceInfo device;
    loadBytes(device, record("Office", "FILE:", mode));
    EXPECT_EQ(device.GetDeviceName(), "Office");
    EXPECT_EQ(device.GetOrientation(), DMORIENT_LANDSCAPE);
    // Paper 11 is 148 by 210 mm, turned by the orientation that came with the record.
    EXPECT_FLOAT_EQ(device.GetPageWidth(), 210.0f);
    EXPECT_FLOAT_EQ(device.GetPageHeight(), 148.0f);
    const std::vector<BYTE> again = storedBytes(device);
    DEVMODEA stored;
    // The settings end the record, so they are found by counting back from its end, whatever the
    // lengths of the texts before them.
    std::memcpy(&stored, again.data() + again.size() - sizeof stored, sizeof stored);
    EXPECT_EQ(stored.dmSize, sizeof(DEVMODEA));
    EXPECT_EQ(stored.dmDriverExtra, 0);
    EXPECT_EQ(stored.dmDeviceName[CCHDEVICENAME - 1], 0);
}

TEST_F(DeviceInfoTest, AMissingPrinterFallsBackToTheDefaultAndNoPrinterThrows) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmPaperSize = 11;
    {
        CDeviceInfo device;
        loadBytes(device, record("Gone", "LPT1:", mode));
        EXPECT_EQ(device.GetDeviceName(), "PDF");
        // The record asked for paper 11, but its settings go with the missing printer: the size is
        // the default printer's 9.
        EXPECT_EQ(device.GetPaperSizeCode(), 9);
    }
    // An empty list means a machine without printers; it differs from the nullopt in TearDown,
    // which takes the test's list away.
    win32::setInstalledPrintersForTesting(std::vector<std::string>{});
    CDeviceInfo device;
    EXPECT_FALSE(device.UseDefaultPrinter());
    try {
        loadBytes(device, record("Gone", "LPT1:", mode));
        ADD_FAILURE() << "read without any printer";
    } catch (CDeviceInfoException* e) {
        // The exception is thrown as a pointer, so the catcher has to release it with Delete.
        e->Delete();
    }
}

}  // namespace
