// The memory-card commands in the started editor with the real card program
// over a simulated 16 MB card: the card program runs as the editor's child,
// and a helper thread stands for the user at the card programmer, answering
// the card program's windows as that user would.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "EditorFixture.h"
#include "ProjectRecordOffsets.h"
#include "memcard/SmartMedia.h"
#include "model/panel/PanelDisplayData.h"
#include "sDISPLAYREC.h"
#include "shell/app/Managers.h"
#include "shell/project/ProjectData.h"
#include "ssfdc/P32SSFDCLib10.h"
#include "win32/registry.h"
#include "win32ui/findwindow.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kDownloadToCard = 33003;
constexpr UINT kFormatCard = 33009;
constexpr const char* kCardKey = "Software\\Quen\\MirSSFDC";

// Card programs this test started that have not ended (an ended child that
// nobody waited for stays as a zombie).
// A listing of /proc that fails part way counts as finding one: the wait
// must not take a reading it could not finish for the program's end.
bool CardProgramRunning() {
    std::error_code error;
    fs::directory_iterator it("/proc", error), end;
    for (; !error && it != end; it.increment(error)) {
        std::ifstream stat(it->path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 2 > line.size()) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        if (line.substr(open + 1, close - open - 1) == "MirSSFDC" && parent == getpid() && state != 'Z') return true;
    }
    return static_cast<bool>(error);
}

void SetValue(HKEY key, const char* name, const std::string& value) {
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), DWORD(value.size() + 1));
}

std::string RunTool(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
        if (::pclose(pipe) != 0) output += "\n[failed]";
    }
    return output;
}

class CardProgramTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
        card = folder.path() / "card.img";
        setenv("PAVIMO_SSFDC_IMAGE", card.c_str(), 1);
        setenv("MTOOLS_SKIP_CHECK", "1", 1);
        ASSERT_TRUE(device.setSimCardSize(16));
        ASSERT_TRUE(device.initSSFDC(0));
        fs::create_directories(folder.path() / "FW");
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, kCardKey, &key), ERROR_SUCCESS);
        SetValue(key, "FullPath", (bin / "MirSSFDC").string());
        SetValue(key, "FWPath", (folder.path() / "FW").string());
        RegCloseKey(key);
        ASSERT_NE(startFrame(), nullptr);
        user = std::thread([this] { answerCardProgram(); });
    }
    void TearDown() override {
        stop = true;
        if (user.joinable()) user.join();
        EditorFixture::TearDown();
        RegDeleteTree(HKEY_LOCAL_MACHINE, kCardKey);
        unsetenv("PAVIMO_SSFDC_IMAGE");
    }

    // The user at the programmer keeps the card's code ("Do not update");
    // the card program's status window closes by itself when it is done.
    void answerCardProgram() {
        while (!stop) {
            if (HWND code = FindWindowOfOtherProcesses(nullptr, "Update firmware"))
                PostMessage(code, WM_COMMAND, IDCANCEL, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
    // The card program has ended once several readings in a row, 10 ms
    // apart, find none: on a busy machine a reading that found none was
    // once followed by one that found it still running.
    bool waitForCardProgram() {
        constexpr int kQuietReadings = 5;
        int quiet = 0;
        for (int round = 0; round < 6000 && quiet < kQuietReadings; ++round) {
            quiet = CardProgramRunning() ? 0 : quiet + 1;
            if (quiet < kQuietReadings) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return quiet == kQuietReadings;
    }

    // A project of a firmware type 70 panel, firmware 5.80, with a 2 MB
    // external memory: its card holds a FAT volume.
    void cardProject() {
        std::string text = shelltest::shippedFile("Panels/MK40.dat");
        const auto section = text.find("[Firmware]");
        ASSERT_NE(section, std::string::npos);
        const auto types = text.find("Types=", section);
        ASSERT_NE(types, std::string::npos);
        text.replace(types, text.find('\n', types) - types, "Types=v70\nBoot070=v12");
        writeIni("Panels/MK40.dat", text);
        newProjectThroughWizard("Card");
        CPavimoDoc* doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->GetMirakWindow(), nullptr);
        CPanelDisplayData* panel = doc->GetMirakWindow()->GetPanelDisplayData();
        ASSERT_NE(panel, nullptr);
        panel->SetModelFileName("MK40.dat");
        for (CPanelDisplayData* model : {panel, model::CurrentPanelModel()}) {
            ASSERT_NE(model, nullptr);
            ASSERT_NE(model->GetRecord(), nullptr);
            model->GetRecord()->firmwareMajor = 5;
            model->GetRecord()->firmwareMinor = 80;
        }
        ASSERT_EQ(model::CurrentPanelModel()->GetFirmwareVersion(), 580);
        ASSERT_EQ(g_pProjectMgr->GetPanelMgr()->GetFirmwareType(), 70);
        auto* root = reinterpret_cast<BYTE*>(g_pProject);
        root[942] = 1;  // the Ethernet board the controller needs
        root[projectrecord::kExtendedMemoryCode] = 1;
    }

    // The card's logical volume and where its first partition starts.
    fs::path exportVolume(DWORD& partitionStart) {
        EXPECT_EQ(SmMount(&device), 0);
        WORD cylinders = 0, heads = 0, sectors = 0;
        EXPECT_EQ(SmGetGeometry(&cylinders, &heads, &sectors), 0);
        std::vector<BYTE> volume(std::size_t(cylinders) * heads * sectors * 512);
        EXPECT_EQ(SmReadSectors(0, DWORD(volume.size() / 512), volume.data()), 0);
        partitionStart = volume.size() > 512 ? DWORD(volume[454] | volume[455] << 8 | volume[456] << 16 | volume[457] << 24) : 0;
        const fs::path path = folder.path() / "card.vol";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(volume.data()), std::streamsize(volume.size()));
        const fs::path partition = folder.path() / "partition.img";
        if (std::size_t(partitionStart) * 512 < volume.size())
            std::ofstream(partition, std::ios::binary)
                .write(reinterpret_cast<const char*>(volume.data()) + std::size_t(partitionStart) * 512,
                       std::streamsize(volume.size() - std::size_t(partitionStart) * 512));
        return path;
    }

    fs::path card;
    CSSFDCInterface device;
    std::atomic<bool> stop{false};
    std::thread user;
};

}  // namespace

// Format, then a download: the card program lays down a FAT volume that the
// disk tools accept, and the download puts the driver and the project on it.
TEST_F(CardProgramTest, AFormattedCardTakesTheDownloadAsFilesOfItsVolume) {
    ASSERT_NO_FATAL_FAILURE(cardProject());
    boxes.clear();
    boxes.queueAnswer(IDYES);
    command(kFormatCard);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Do you want to Format the user memory?");
    ASSERT_TRUE(waitForCardProgram());

    boxes.clear();
    command(kDownloadToCard);
    for (const auto& box : boxes.shown()) ADD_FAILURE() << box.text;
    ASSERT_TRUE(waitForCardProgram());

    DWORD start = 0;
    const fs::path volume = exportVolume(start);
    ASSERT_GT(start, 0u);
    const std::string check = RunTool("fsck.fat -n " + (folder.path() / "partition.img").string());
    EXPECT_EQ(check.find("[failed]"), std::string::npos) << check;
    const std::string listing = RunTool("mdir -i " + volume.string() + "@@" + std::to_string(start * 512) + " ::MIRAK");
    EXPECT_EQ(listing.find("[failed]"), std::string::npos) << listing;
    EXPECT_NE(listing.find("PROJECT  APP"), std::string::npos) << listing;
    EXPECT_NE(listing.find("PROJECT  ROM"), std::string::npos) << listing;
}
