// The card program's exit statuses across the process boundary, and the
// program started as its callers start it.
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "memcard/CardExitStatus.h"
#include "testsupport/TempFolder.h"
#include "win32/process.h"

namespace {

using memcard::DecodeCardExitStatus;
using memcard::EncodeCardExitStatus;

TEST(CardExitStatus, EveryCodeSurvivesEightBits) {
    struct Case {
        int code;
        int status;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {-1, 255}, {4096, 100}, {4098, 102}, {4109, 113}, {4121, 125}};
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeCardExitStatus(c.code), c.status) << c.code;
        EXPECT_EQ(DecodeCardExitStatus(DWORD(c.status)), c.code) << c.code;
    }
    // A code the program never gives is no success.
    EXPECT_EQ(EncodeCardExitStatus(4122), 255);
    EXPECT_EQ(EncodeCardExitStatus(2), 255);
    // Statuses of programs that did not run, of signals and of other programs.
    for (const DWORD status : {2u, 99u, 126u, 127u, 128u, 137u, 254u, 256u, 0xC0000009u, 0x103u})
        EXPECT_EQ(DecodeCardExitStatus(status), std::nullopt) << status;
}

class CardProgramProcess : public ::testing::Test {
protected:
    void SetUp() override { setenv("PAVIMO_SSFDC_IMAGE", (folder_.path() / "card.img").c_str(), 1); }
    void TearDown() override { unsetenv("PAVIMO_SSFDC_IMAGE"); }

    // Starts the program as the editor does and decodes what it answered.
    std::optional<int> run(const std::string& arguments) {
        std::string line = "MirSSFDC.exe " + arguments;
        PROCESS_INFORMATION info{};
        if (!CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info))
            return std::nullopt;
        EXPECT_EQ(WaitForSingleObject(info.hProcess, 120000), WAIT_OBJECT_0);
        DWORD status = STILL_ACTIVE;
        GetExitCodeProcess(info.hProcess, &status);
        CloseHandle(info.hProcess);
        return DecodeCardExitStatus(status);
    }

    testsupport::TempFolder folder_;
};

TEST_F(CardProgramProcess, CallersReadTheProgramsCodes) {
    EXPECT_EQ(run(""), -1);
    EXPECT_EQ(run("/info /silent"), 4098) << "no card image";
    EXPECT_EQ(run("/card 16 /format /silent"), 0);
    EXPECT_EQ(run("/delproj /silent"), 4109);
    const auto file = folder_.write("a b.bin", "general file");
    EXPECT_EQ(run("/down \"" + file.string() + "\" 5 /xyz /diswcedlg /silent"), -1);
    EXPECT_EQ(run("/uplwince \"" + (folder_.path() / "back.bin").string() + "\" 5 1 /silent"), 0);
    std::ifstream back(folder_.path() / "back.bin", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(back), {});
    EXPECT_NE(bytes.find("general file"), std::string::npos);
}

}  // namespace
