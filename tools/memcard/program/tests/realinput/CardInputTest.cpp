// The card program started on an Xvfb display and answered through the X
// server: a WinCE download to a FAT card shows the file properties window
// (no /diswcedlg) while the progress window comes up on its own thread.
// What reached the card is judged by mtools on the card's exported volume.
#include <gtest/gtest.h>

#include <string>

#include "CardFixture.h"
#include "testsupport/RealInput.h"

namespace {

using namespace std::chrono_literals;
using cardtest::Bytes;

class CardInputTest : public cardtest::CardTest {
protected:
    // The volume for mtools: "file@@offset" of its first partition, which
    // the partition table at the volume's start gives.
    std::string mtoolsImage() {
        const Bytes volume = exportVolume();
        EXPECT_GT(volume.size(), 512u);
        if (volume.size() <= 512) return {};
        const unsigned start = volume[454] | volume[455] << 8 | volume[456] << 16 | unsigned(volume[457]) << 24;
        const auto path = folder_.path() / "card.vol";
        cardtest::writeFile(path, volume);
        return path.string() + "@@" + std::to_string(std::size_t(start) * 512);
    }

    realinput::Display display_;
};

// OK by its key (Return takes the default button) writes the file as
// the card's WinCE image; Esc is Cancel and writes nothing. Either way the
// program ends on its own with success.
TEST_F(CardInputTest, TheWinCEFilePropertiesWindowAnswersRealInput) {
    struct Case {
        const char* answer;  // the key given to the properties window
        bool written;
    };
    const Case cases[] = {{"Return", true}, {"Escape", false}};
    Bytes image(96 * 1024);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = Bytes::value_type(i * 131 + i / 512);
    const auto big = folder_.path() / "big.bin";
    cardtest::writeFile(big, image);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.answer);
        insertFormattedCard(16);
        ssfdc::resetSimulation();  // the program owns the card while it runs
        realinput::Program card = display_.start("MirSSFDC", {"/wince", big.string(), "5", "0"},
                                                 {{"PAVIMO_SSFDC_IMAGE", image_.string()}});
        const realinput::Window properties = display_.waitForWindow("^WCE File Properties Adjust$");
        ASSERT_NE(properties, 0u);
        display_.screenshot(std::string("properties-") + each.answer);
        display_.activate(properties);
        display_.key(each.answer);
        ASSERT_TRUE(card.waitForExit(60s)) << "the card program hangs after its properties window was answered";
        EXPECT_EQ(card.exitCode(), 0);

        ASSERT_TRUE(device_.initSSFDC(0));
        ASSERT_EQ(SmMount(&device_), 0);  // the card as the program left it
        const std::string volume = mtoolsImage();
        const cardtest::ToolRun read = cardtest::runTool("mtype -i " + volume + " ::MIRAK/WCE.BIN");
        if (each.written) {
            EXPECT_EQ(read.status, 0) << read.output;
            EXPECT_TRUE(read.output == std::string(image.begin(), image.end())) << "the card's WCE.BIN is not the file";
        } else {
            EXPECT_NE(read.status, 0) << "Cancel still wrote the file";
        }
        ssfdc::resetSimulation();
    }
}

}  // namespace
