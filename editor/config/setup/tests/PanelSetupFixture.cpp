/*
 * Sets up what the sheet tests run on: a temporary folder with display descriptions, a main ini
 * file and three panel models, and working copies filled to match the Alpha model. makeSheet lays
 * a sheet over these copies by pointer, so a test reads the outcome from the fixture's members
 * once the dialog has closed. Tests change model files and records before they make a sheet. The
 * shared setup context is emptied before and after each test, so that none sees another's model
 * file.
 */
#include "PanelSetupFixture.h"

#include <cstdint>
#include <fstream>

#include "model/panel/PanelFile.h"
#include "setup/PanelSetupContext.h"

namespace setuptest {

namespace {

// Type 7 has 40 columns and type 9 has 20; changing between them is what makes the sheet ask about
// reformatting. Type 5 has no name in the "Panel Model1" section.
const char* const kDisplays =
    "[DTYPE7]\nNCode=7\nRows=16\nColumns=40\nCharWidth=8\nCharHeight=8\nExtSemiGraphics=0,0,0,1\n"
    "[DTYPE9]\nNCode=9\nRows=8\nColumns=20\nCharWidth=6\nCharHeight=8\n"
    "[DTYPE5]\nNCode=5\n"
    "[Panel Model1]\nType7=Graphic 40x16\nType9=Text 20x8\n";

// Alpha: a colour model with memory card, four firmware versions, no gateway.
const char* const kAlpha =
    "[Model]\nModelName=Alpha\nMfgCode=10\nDisplayOrder=2\nDescription=\"  Alpha panel\\nsecond line \"\n"
    "PictureFile=alpha.bmp\n"
    "[Display]\nDisplayCode=7\nColors=\"B/W\";1|\"16 Colors\";4:1\n"
    "[Attributes]\nVersions=400,450\nGatewaySupport=0\nMemoryType=SSFDC;1\n"
    "PanelMemory=64 KB;63|128 KB;127|256 KB;255:0\nBlockSize=0|0|1\nInternalProjectMemory=10|22|32\n"
    "RecipeBackupMemory=8 kbyte\nEventBackupMemory=4 kbyte\nRemoteHWPassthroughSupport=0\n"
    "HWPassthroughSupport=1\nDProtoSupport=0|1:0\nCommErrorPageSupport=0|1:0\nCmdTimeOutSupport=0|1:0\n"
    "DataTimeOutSupport=1\nCmdMenuMacroSupport=1\nBuzzer=1\nRecipeBackupSupport=0|1:0\n"
    "EventBackupSupport=0|1:0\nRecipeEventBackupTied=1\nTCA11Support=1\nObject256ColorSupport=1\nMultiLanguageSupport=0|1:0\n[Attributes.v0400]\nHardwareClock=1\n[Attributes.v0450]\nHardwareClock=1\n";
// Beta: a text model with a gateway, shown versions limited to 4.50.
const char* const kBeta =
    "[Model]\nModelName=Beta\nMfgCode=11\nDisplayOrder=1\nDescription=Beta panel\n"
    "[Display]\nDisplayCode=9\n"
    "[Attributes]\nVersions=300,400,450\nShowOnlyVersions=450\nGatewaySupport=1\nTcpIpSupport=0|1:0\nProgramableInterfaceSupport=1\n"
    "PanelMemory=128 KB;127|256 KB;255:1\nBlockSize=0|0\nInternalProjectMemory=22|40\nDProtoSupport=0|1:0\n"
    "[Attributes.v0300]\nHardwareClock=0\n[Attributes.v0400]\nHardwareClock=1\n[Attributes.v0450]\nHardwareClock=1\n";
// Has the code -1 and the 20-column display type.
const char* const kGeneric =
    "[Model]\nModelName=Generic\nMfgCode=-1\nDisplayOrder=3\n"
    "[Display]\nDisplayCode=9\n"
    "[Attributes]\nVersions=450\nPanelMemory=128 KB;127:0\nInternalProjectMemory=22\n[Attributes.v0450]\nHardwareClock=1\n";

}  // namespace

void PanelSetupFixture::SetUp() {
    programFolder = folder.path().string();
    folder.write("DISPLAYS32.INI", kDisplays);
    // The file name is set through a free function, outside the fixture, so it has to be pointed
    // at the new folder for each test.
    model::SetDisplaysFileName((folder.path() / "DISPLAYS32.INI").string());
    writeMainIni("[Panel Setup]\nUseDisplayOrder=0\n");
    writeModel("Alpha.dat", kAlpha);
    writeModel("Beta.dat", kBeta);
    writeModel("Generic.dat", kGeneric);
    targetSetup.SetDefaults();
    panelModel.SetDefaults();
    passthrough.SetDefaults();
    // Filled after SetDefaults, which would otherwise overwrite it. The values agree with kAlpha:
    // code 10, display type 7, version 4.50 and the colour item with number 4.
    sDISPLAYREC& record = *panelModel.GetRecord();
    record.mfgCode = 10;
    record.displayType = 7;
    record.firmwareMajor = 4;
    record.firmwareMinor = 50;
    record.columns = 40;
    record.colourCode = 4;
    record.displayFlags |= DISPLAY_FLAG_FOUR_COLOURS;
    std::snprintf(record.modelName, sizeof record.modelName, "Alpha");
    setup::CurrentPanelSetup() = {};
}

void PanelSetupFixture::TearDown() { setup::CurrentPanelSetup() = {}; }

void PanelSetupFixture::writeModel(const std::string& file, const std::string& text) {
    folder.write("Panels/" + file, text);
}

// A test may call this again after SetUp to replace the settings, as long as it does so before it
// opens a sheet.
void PanelSetupFixture::writeMainIni(const std::string& text) {
    folder.write("Pavimo32.ini", text);
    model::SetMainIniFileName((folder.path() / "Pavimo32.ini").string());
}

void PanelSetupFixture::writePicture(const std::string& file, std::size_t size, bool bitmap) {
    std::string bytes(size, '\0');
    if (bitmap && size >= 2) bytes[0] = 'B', bytes[1] = 'M';
    // The four bytes of this field end at offset 17, so a 20-byte file still has them but is cut
    // short inside the header.
    if (size > 18) bytes[14] = 40;  // the info header's size
    folder.write("Panels/" + file, bytes);
}

void PanelSetupFixture::writePanelPicture(const std::string& file) {
    // A 24-bit picture of a panel: a dark frame around a blue screen.
    constexpr int kWidth = 40, kHeight = 60, kStride = kWidth * 3;
    // 54 bytes of headers (14 + 40) come before the pixels. A row of 40 x 3 = 120 bytes is a
    // multiple of 4 and needs no padding, so the file has 54 + 7200 = 7254 bytes.
    std::string bytes(54 + kStride * kHeight, '\0');
    // Bitmap headers hold their numbers with the lowest byte first.
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, kWidth);
    put32(22, kHeight);
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // A positive height stores the rows from the bottom up, so the 16-row border lies
            // below the screen and the 4-row one above it.
            const bool screen = x >= 4 && x < kWidth - 4 && y >= 16 && y < kHeight - 4;
            const std::size_t at = 54 + static_cast<std::size_t>(y * kStride + x * 3);
            // Pixels are stored as blue, green, red.
            bytes[at] = static_cast<char>(screen ? 200 : 60);
            bytes[at + 1] = static_cast<char>(screen ? 120 : 60);
            bytes[at + 2] = static_cast<char>(screen ? 40 : 70);
        }
    folder.write("Panels/" + file, bytes);
}

// The sheet gets pointers to the fixture's members, so it must not outlive the fixture.
std::unique_ptr<setup::CPanelSetupDlg> PanelSetupFixture::makeSheet() {
    auto sheet = std::make_unique<setup::CPanelSetupDlg>(&targetSetup, &panelModel, &passthrough, &ethernet,
                                                         &nodeDrivers, &projectWord, &uploadPassword, FALSE);
    sheet->SetPanelsFolder(programFolder);
    return sheet;
}

}  // namespace setuptest
