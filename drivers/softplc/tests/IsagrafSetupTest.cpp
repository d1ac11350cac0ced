// The ISaGRAF controller setup (template 500) and the dialog of the target
// code and application kept in the project (template 650), driven headlessly
// through the driver manager's DoPlc; and the block itself, read and written
// in pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationBlock.h"
#include "mec/MECPlcDriver.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/commdlg.h"
#include "win32ui/testing.h"

namespace {

namespace fs = std::filesystem;
using plc::isagraf::ApplicationHeader;

enum : int { kComm = 510, kChoiceOne = 534, kChoiceTwo = 536, kMultiple = 537, kAdd = 539, kApplication = 549,
             kStatus = 651, kLoadTarget = 657, kLoadApplication = 658, kSaveTarget = 660, kRemoveTarget = 664,
             kExit = 663, kTargetPath = 670, kApplicationPath = 671 };

std::vector<BYTE> pattern(std::size_t size, BYTE seed) {
    std::vector<BYTE> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(seed + i * 7 + i / 251);
    return bytes;
}

class IsagrafSetup : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadDriverByDllCode(89);
        ASSERT_TRUE(driver.IsValid());
        auto init = reinterpret_cast<decltype(&InitPlcDefaults)>(GetProcAddress(driver.GetHandle(), "InitPlcDefaults"));
        ASSERT_TRUE(init(target.get(), nullptr, &setup, nullptr, 0));
        projectBlock = GlobalAlloc(GHND, sizeof(sPROJECT));
        project = static_cast<sPROJECT*>(GlobalLock(projectBlock));
        folder = fs::temp_directory_path() / ("isagraf-setup-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        win32::setFileDialogChooser([this](const win32::FileDialogRequest& request) -> std::optional<std::string> {
            requests.push_back(request);
            if (chosen.empty()) return std::nullopt;
            std::string next = chosen.front();
            chosen.erase(chosen.begin());
            return next;
        });
    }
    void TearDown() override {
        win32::setFileDialogChooser({});
        win32::clearDialogScripts();
        if (project->driverData) GlobalFree(project->driverData);
        GlobalFree(projectBlock);
        fs::remove_all(folder);
        driver.FreeDrivers();
    }
    BOOL run(win32::DialogScript script) {
        win32::scriptNextDialog(std::move(script));
        return driver.DoPlc(nullptr, 0, target.get(), &setup, &field, static_cast<int>(projectBlock), 0);
    }
    std::string file(const char* name, const std::vector<BYTE>& bytes) {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::vector<BYTE> blockBytes() {
        if (project->driverData == 0) return {};
        const auto bytes = win32::resolve(project->driverData);
        return {bytes.begin(), bytes.end()};
    }
    ApplicationHeader header() {
        ApplicationHeader h{};
        const auto bytes = blockBytes();
        if (bytes.size() >= sizeof h) std::memcpy(&h, bytes.data(), sizeof h);
        return h;
    }
    static void command(win32::DialogPilot& pilot, int id) {
        SendMessage(pilot.dialog(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }

    MECPlcDriver driver;
    std::unique_ptr<sTARGSETUP> target = std::make_unique<sTARGSETUP>();
    uPLCSETUP setup{};
    tagFIELDREC field{};
    HGLOBAL projectBlock = 0;
    sPROJECT* project = nullptr;
    fs::path folder;
    std::vector<std::string> chosen;
    std::vector<win32::FileDialogRequest> requests;
    win32::MessageBoxSink boxes;
};

TEST_F(IsagrafSetup, ANewSetupChoosesPlcAndOneHalf) {
    EXPECT_EQ(setup.bytes[3], 2);
    EXPECT_EQ(setup.bytes[4], 0);
    ASSERT_TRUE(run([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Internal controller - PLC Setup");
        EXPECT_EQ(pilot.text(kChoiceOne), "PLC");
        EXPECT_EQ(pilot.text(kChoiceTwo), "1/2");
        EXPECT_TRUE(pilot.isVisible(kComm));
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(),
                                             (testsupport::dialogPictureFolder() / "P32MPLC089-500.png").string()));
        ASSERT_TRUE(pilot.chooseText(kChoiceOne, "PC/Printer"));
        ASSERT_TRUE(pilot.chooseText(kChoiceTwo, "1/16"));
        pilot.press(IDOK);
    }));
    EXPECT_EQ(setup.bytes[3], 1);
    EXPECT_EQ(setup.bytes[4], 3);

    // Texts that name no choice take the last of each list but "PLC" for the first.
    setup.bytes[3] = 0;
    setup.bytes[4] = 0;
    ASSERT_TRUE(run([](win32::DialogPilot& pilot) {
        for (const int id : {kChoiceOne, kChoiceTwo}) SendDlgItemMessage(pilot.dialog(), id, CB_SETCURSEL, -1, 0);
        pilot.press(IDOK);
    }));
    EXPECT_EQ(setup.bytes[3], 2);
    EXPECT_EQ(setup.bytes[4], 3);

    // "Extended setup" ends like Cancel.
    EXPECT_FALSE(run([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); }));
}

TEST_F(IsagrafSetup, ANodeOfTheListHasNoCommunicationOrChoices) {
    bool seen = false;
    run([&](win32::DialogPilot& pilot) {
        pilot.check(kMultiple, true);
        win32::scriptNextDialog([&](win32::DialogPilot& node) {
            seen = true;
            EXPECT_FALSE(node.isVisible(kComm));
            EXPECT_FALSE(node.isEnabled(kChoiceOne));
            EXPECT_FALSE(node.isEnabled(kChoiceTwo));
            node.press(IDCANCEL);
        });
        pilot.press(kAdd);
        pilot.press(IDCANCEL);
    });
    EXPECT_TRUE(seen);
}

TEST_F(IsagrafSetup, KeepsTargetCodeAndApplicationInTheProject) {
    const std::vector<BYTE> targetCode = pattern(70000, 3), newTarget = pattern(1000, 9);
    std::vector<BYTE> application = pattern(200, 5);
    std::memcpy(application.data() + 64, "PUMPCTRL", 8);
    const std::string targetFile = file("runtime.bin", targetCode), newTargetFile = file("newer.bin", newTarget),
                      applicationFile = file("pumps.x8m", application), savedFile = (folder / "saved.bin").string();

    bool opened = false;
    ASSERT_FALSE(run([&](win32::DialogPilot& pilot) {
        win32::scriptNextDialog([&](win32::DialogPilot& app) {
            opened = true;
            EXPECT_EQ(app.caption(), "ISaGRAF Application");
            EXPECT_FALSE(app.isEnabled(kLoadApplication));
            // An application needs the target code first: no block is made.
            chosen = {applicationFile};
            command(app, kLoadApplication);
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, "Can't load the file!");
            EXPECT_EQ(DWORD{project->driverData}, 0u);
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].filters[0].first, "ISaGRAF applic (*.x8m)");

            chosen = {targetFile};
            app.press(kLoadTarget);
            ASSERT_EQ(requests.size(), 2u);
            ASSERT_EQ(requests[1].filters.size(), 1u);
            EXPECT_EQ(requests[1].filters[0].first, "Target code (*.bin)");
            EXPECT_EQ(requests[1].filters[0].second, "*.bin");
            EXPECT_EQ(header().targetSize, 70000u);
            EXPECT_EQ(DWORD{project->driverDataSize}, 536u + 70000u);
            EXPECT_EQ(app.text(kTargetPath), targetFile);
            EXPECT_NE(app.text(kStatus).find("TARGET CODE SIZE:\t\t70000"), std::string::npos) << app.text(kStatus);

            chosen = {applicationFile};
            app.press(kLoadApplication);
            EXPECT_EQ(header().applicationSize, 200u);
            EXPECT_EQ(std::string(header().applicationName, 8), "PUMPCTRL");
            EXPECT_EQ(app.text(kApplicationPath), applicationFile);
            EXPECT_TRUE(win32::renderWindowToPng(app.dialog(),
                                                 (testsupport::dialogPictureFolder() / "P32MPLC089-650.png").string()));

            // New target code keeps the application, its name and its path.
            boxes.queueAnswer(IDYES);
            chosen = {newTargetFile};
            app.press(kLoadTarget);
            EXPECT_EQ(boxes.shown().back().text, "File already loaded. Do you want to overwrite it?");
            const ApplicationHeader after = header();
            EXPECT_EQ(after.targetSize, 1000u);
            EXPECT_EQ(after.applicationSize, 200u);
            EXPECT_EQ(std::string(after.applicationName, 8), "PUMPCTRL");
            EXPECT_EQ(std::string(after.applicationPath), applicationFile);
            const auto bytes = blockBytes();
            ASSERT_EQ(bytes.size(), 536u + 1000u + 200u);
            EXPECT_TRUE(std::equal(newTarget.begin(), newTarget.end(), bytes.begin() + 536));
            EXPECT_TRUE(std::equal(application.begin(), application.end(), bytes.begin() + 536 + 1000));

            // Saved back as it was loaded.
            chosen = {savedFile};
            app.press(kSaveTarget);
            std::ifstream saved(savedFile, std::ios::binary);
            const std::vector<BYTE> written{std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()};
            EXPECT_EQ(written, newTarget);

            // Removing the target code empties the project's slot.
            app.press(kRemoveTarget);
            EXPECT_EQ(DWORD{project->driverData}, 0u);
            EXPECT_EQ(DWORD{project->driverDataSize}, 0u);
            EXPECT_FALSE(app.isEnabled(kRemoveTarget));
            app.press(kExit);
        });
        pilot.press(kApplication);
        pilot.press(IDCANCEL);
    }));
    EXPECT_TRUE(opened);
}

// A file that records the pieces it is asked for.
class PieceFile : public plc::isagraf::FileBytes {
public:
    explicit PieceFile(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {}
    std::size_t read(BYTE* data, std::size_t size) override {
        pieces.push_back(size);
        const std::size_t n = std::min(size, bytes_.size() - at_);
        std::memcpy(data, bytes_.data() + at_, n);
        at_ += n;
        return n;
    }
    std::size_t write(const BYTE* data, std::size_t size) override {
        pieces.push_back(size);
        written.insert(written.end(), data, data + size);
        return size;
    }
    std::vector<std::size_t> pieces;
    std::vector<BYTE> written;

private:
    std::vector<BYTE> bytes_;
    std::size_t at_ = 0;
};

TEST(IsagrafApplicationBlock, MovesFilesInPiecesAndRefusesBlocksThatDoNotHoldTheirSizes) {
    sPROJECT project{};
    const std::vector<BYTE> code = pattern(70000, 1);
    PieceFile in(code);
    ASSERT_EQ(plc::isagraf::LoadTargetCode(project, "runtime.bin", in, 70000), plc::isagraf::BlockResult::Done);
    EXPECT_EQ(in.pieces, (std::vector<std::size_t>{65534, 4466}));
    PieceFile out({});
    ASSERT_EQ(plc::isagraf::SaveTargetCode(project, out), plc::isagraf::BlockResult::Done);
    EXPECT_EQ(out.pieces, (std::vector<std::size_t>{65534, 4466}));
    EXPECT_EQ(out.written, code);

    // A file shorter than it said fails the load.
    PieceFile shortFile(pattern(10, 1));
    EXPECT_NE(plc::isagraf::LoadTargetCode(project, "short.bin", shortFile, 100), plc::isagraf::BlockResult::Done);

    // A block whose header claims more than it holds is not read.
    auto* bytes = static_cast<BYTE*>(GlobalLock(project.driverData));
    const DWORD claimed = 0x7FFFFFFF;
    std::memcpy(bytes + 520, &claimed, 4);
    GlobalUnlock(project.driverData);
    EXPECT_FALSE(plc::isagraf::ReadApplicationHeader(project));
    PieceFile none({});
    EXPECT_NE(plc::isagraf::SaveTargetCode(project, none), plc::isagraf::BlockResult::Done);
    EXPECT_TRUE(none.written.empty());
    PieceFile application(pattern(100, 2));
    EXPECT_NE(plc::isagraf::LoadApplication(project, "a.x8m", application, 100), plc::isagraf::BlockResult::Done);
    plc::isagraf::RemoveTargetCode(project);
    EXPECT_EQ(DWORD{project.driverData}, 0u);
}

}  // namespace
