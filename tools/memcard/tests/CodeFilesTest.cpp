// Panel code files and keyboards on raw and FAT cards, and their version texts.
#include "RawCardFixture.h"
#include "memcard/FatCard.h"
#include "win32/messagebox.h"

namespace {

using namespace cardtest;
using namespace memcard::mirfs;

// A code or keyboard file: header with name, mark and version name, then data.
Bytes codeFile(const std::string& name, const std::string& mark, const std::string& version, const Bytes& data = {1, 2, 3}) {
    Bytes bytes(36 + name.size(), ' ');
    std::fill(bytes.begin(), bytes.begin() + 13, 0);
    bytes[0] = 1;
    bytes[12] = BYTE(name.size());
    std::copy(name.begin(), name.end(), bytes.begin() + 13);
    std::fill(bytes.begin() + 13 + std::ptrdiff_t(name.size()), bytes.begin() + 23 + std::ptrdiff_t(name.size()), 0);
    std::copy(mark.begin(), mark.end(), bytes.begin() + 23 + std::ptrdiff_t(name.size()));
    std::copy(version.begin(), version.end(), bytes.begin() + 25 + std::ptrdiff_t(name.size()));
    putLe32(bytes.data() + 17 + name.size(), DWORD(bytes.size() + data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

class CodeFiles : public WindowlessCardTest {
protected:
    void SetUp() override {
        WindowlessCardTest::SetUp();
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            boxes_.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override {
        win32::setMessageBoxPresenter(previous_);
        WindowlessCardTest::TearDown();
    }
    CString disk(const Bytes& bytes, const char* name = "in.bin") {
        const auto path = folder_.path() / name;
        writeFile(path, bytes);
        return CString(path.c_str());
    }
    CString out() { return CString((folder_.path() / "out.bin").c_str()); }
    void insertFatCard() {
        insertRawCard(16);
        card_.formatFAT = true;
        card_.Format(false);
    }

    std::vector<std::string> boxes_;
    win32::MessageBoxPresenter previous_;
};

TEST_F(CodeFiles, VersionTextsOfCodeFiles) {
    struct Case {
        const char* name;
        std::string file;
        std::string version;
        const char* text;
        int build;
    };
    const Case cases[] = {
        {"with build", "FW05", "  123A 05  ", "/123A-07-05", 5},
        {"build 00", "FW05", "  123A 00  ", "/123A-07", 0},
        {"name over 220", std::string(228, 'X') + "09", "  210b 12  ", "/210b-07-12", 12},
    };
    insertFormattedRawCard(16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card_.DownloadMirakCode(disk(codeFile(c.file, "07", c.version)), MIRAKCODE_FIRMWARE);
        CCodeFileDesc descriptor;
        const CString text = card_.getCodeVersion(MIRAKCODE_FIRMWARE, &descriptor);
        EXPECT_EQ(std::string(text.GetString()), c.file.substr(2) + c.text);
        EXPECT_EQ(descriptor.m_build, c.build);
        EXPECT_EQ(descriptor.m_compatibility, 7);
    }
    CCodeFileDesc descriptor;
    card_.getCodeVersion(MIRAKCODE_FIRMWARE, &descriptor);
    EXPECT_EQ(descriptor.m_mark, 'b');
    EXPECT_EQ(descriptor.m_version, 2);
    EXPECT_EQ(descriptor.m_subversion, 10);
    EXPECT_EQ(descriptor.m_firmwareType, 0);  // the name from its third character is no number
    EXPECT_EQ(std::string(card_.getCodeVersion(MIRAKCODE_BOOT, nullptr).GetString()), "-");
}

TEST_F(CodeFiles, UnformattedCardsAndUnknownKinds) {
    // No card at all: the kind is refused first.
    EXPECT_EQ(cardError([&] { card_.DeleteMirakCode(MIRAKCODETYPE(4), true); }), SSFDC_UNKNOWN_WCE_TYPE);
    EXPECT_EQ(cardError([&] { card_.DownloadMirakCode(disk({1}), MIRAKCODETYPE(4)); }), SSFDC_CANNOT_ACCESS);
    insertRawCard(16);
    CCodeFileDesc descriptor;
    EXPECT_EQ(std::string(card_.getCodeVersion(MIRAKCODE_BOOT, &descriptor).GetString()), "-");
    EXPECT_EQ(descriptor.m_build, -1);
    EXPECT_EQ(descriptor.m_compatibility, -1);
    EXPECT_EQ(descriptor.m_mark, static_cast<signed char>(255));
    EXPECT_EQ(descriptor.m_version, -1);
    EXPECT_EQ(descriptor.m_subversion, -1);
    EXPECT_EQ(descriptor.m_firmwareType, -1);
    EXPECT_EQ(card_.getKbdVersion(3), CString());
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(CodeFiles, CodeFilesAndKeyboardsOnRawCards) {
    insertFormattedRawCard(16);
    const Bytes boot = codeFile("BT01", "02", "  100 00", Bytes(20000, 0x5A));
    card_.DownloadMirakCode(disk(boot), MIRAKCODE_BOOT);
    card_.UploadMirakCode(out(), MIRAKCODE_BOOT);
    EXPECT_EQ(readFile(out().GetString()), boot);
    card_.DeleteMirakCode(MIRAKCODE_BOOT, true);
    EXPECT_EQ(boxes_, std::vector<std::string>{"File is deleted successfully."});
    EXPECT_EQ(std::string(card_.getCodeVersion(MIRAKCODE_BOOT, nullptr).GetString()), "-");

    card_.DownloadWinCEFile(disk(codeFile("NAME", "00", "  105")), "", 6, 3, false);
    EXPECT_EQ(std::string(card_.getKbdVersion(3).GetString()), "6 3\t\"NAME\"\t1-05");
    EXPECT_EQ(card_.getKbdVersion(4), CString());
}

TEST_F(CodeFiles, CodeFilesAndKeyboardsOnFatCards) {
    insertFatCard();
    CString list = "old";
    EXPECT_EQ(card_.FATListKeyboards(list), 0);
    EXPECT_EQ(list, CString());

    const Bytes mips = codeFile("MP05", "07", "  123A 05", Bytes(1500, 7));
    card_.DownloadMirakCode(disk(mips), MIRAKCODE_MIPS_CODE);
    CCodeFileDesc descriptor;
    EXPECT_EQ(std::string(card_.getCodeVersion(MIRAKCODE_MIPS_CODE, &descriptor).GetString()), "05/123A-07-05");
    EXPECT_EQ(descriptor.m_firmwareType, 5);
    card_.UploadMirakCode(out(), MIRAKCODE_MIPS_CODE);
    EXPECT_EQ(readFile(out().GetString()), mips);
    EXPECT_EQ(cardError([&] { card_.UploadMirakCode(out(), MIRAKCODE_BOOT); }), SSFDC_READ_PROBLEM);
    EXPECT_EQ(readFile(out().GetString()), mips) << "a failed upload changed the file uploaded before";
    EXPECT_EQ(cardError([&] { card_.DeleteMirakCode(MIRAKCODE_BOOT, false); }), SSFDC_WCE_NOT_FOUND);

    card_.DownloadWinCEFile(disk(codeFile("NAME", "00", "  105")), "", 6, 3, false);
    EXPECT_EQ(std::string(card_.getKbdVersion(3).GetString()), "6 3\t\"NAME\"\t1-05");
    EXPECT_EQ(card_.FATListKeyboards(list), 1);
    EXPECT_EQ(std::string(list.GetString()), "6 1 \"3_NAME.KBD\" 0-00\n");
    card_.DeleteMirakCode(MIRAKCODE_MIPS_CODE, false);
    EXPECT_EQ(std::string(card_.getCodeVersion(MIRAKCODE_MIPS_CODE, nullptr).GetString()), "-");
}

}  // namespace
