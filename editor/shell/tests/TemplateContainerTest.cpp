// New-project template containers as the editor reads them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "TemplateFile.h"
#include "testsupport/CutWrite.h"
#include "testsupport/TempFolder.h"

namespace {

using shelltest::templateFile;

// Each test writes a container into a temporary folder, opens it as a raw descriptor and hands
// that to the reader functions. Descriptors are collected here and closed in TearDown, after the
// containers and elements local to the test body are gone and before the folder member is
// destroyed.
class TemplateContainerTest : public ::testing::Test {
protected:
    int openBytes(const std::string& bytes, const char* name = "t.npt") {
        const auto path = folder.write(name, bytes);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // A failed open is not recorded, so TearDown does not close -1; the caller still gets the
        // -1 back.
        if (fd >= 0) opened.push_back(fd);
        return fd;
    }
    // Reads until a call returns 0, so the result also shows that successive reads continue where
    // the last one stopped. The default of 7 splits "first project" into 7 and 6 bytes. chunk must
    // not exceed the 64 bytes of buffer.
    std::string readAll(TemplateElement& element, DWORD chunk = 7) {
        std::string out;
        char buffer[64];
        for (DWORD got; (got = ReadTemplateElement(element, buffer, chunk)) != 0;) out.append(buffer, got);
        return out;
    }
    void TearDown() override {
        for (int fd : opened) ::close(fd);
    }

    testsupport::TempFolder folder;
    std::vector<int> opened;
};

TEST_F(TemplateContainerTest, OnlyTheMagicAndTheNameMakeATemplateAndThePositionIsReset) {
    const std::string valid = templateFile({});
    std::string wrongMagic = valid;
    // Flipping one bit makes the byte differ whatever value the magic has.
    wrongMagic[0] ^= 1;
    std::string wrongName = valid;
    wrongName[4 + 12] = 'Q';  // "PAVIMO NEWPRQ"
    std::string longerName = valid;
    // templateFile fills the directory with zeros, so this overwrites the zero right behind the 13
    // characters of the name, which start at offset 4.
    longerName[4 + 13] = 'S';  // the text must end where the name ends
    const struct {
        const char* what;
        std::string bytes;
        BOOL expected;
    } cases[] = {{"valid", valid, TRUE},
                 {"only its head", valid.substr(0, 32), TRUE},
                 {"one byte short of a head", valid.substr(0, 31), FALSE},
                 {"empty", "", FALSE},
                 {"wrong magic", wrongMagic, FALSE},
                 {"wrong name", wrongName, FALSE},
                 {"longer name", longerName, FALSE},
                 {"a data file", "Mirak Project File\x1A" + std::string(40, 'x'), FALSE}};
    for (const auto& c : cases) {
        const int fd = openBytes(c.bytes);
        ASSERT_GE(fd, 0);
        ::lseek(fd, 5, SEEK_SET);
        // The descriptor stands at 5 here, so the check has to go to the start itself to see the
        // magic. It must leave the position at 0 for rejected files too.
        EXPECT_EQ(IsTemplateFile(fd), c.expected) << c.what;
        EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0) << c.what;
    }
}

TEST_F(TemplateContainerTest, ElementsAreFoundByKindAndNameInSlotOrder) {
    const int fd = openBytes(templateFile({{18, "", "pictures"},
                                           {17, "first", "first project"},
                                           {17, "second", "second project"},
                                           {5, "", "other"}}));
    TemplateContainerPtr container = OpenTemplateContainer(fd);
    ASSERT_TRUE(container);
    // A null name takes the first slot of the kind, while a name without a match gives no element
    // instead of falling back to that first one. Kind 5 is in the container and still does not
    // open, and neither does an existing kind 17 when mode is 1.
    const struct {
        DWORD kind;
        const char* name;
        int mode;
        const char* expected;  // null: no element
    } cases[] = {{17, nullptr, 0, "first project"},
                 {17, "second", 0, "second project"},
                 {17, "third", 0, nullptr},
                 {18, nullptr, 0, "pictures"},
                 {18, "", 0, "pictures"},
                 {5, nullptr, 0, nullptr},
                 {17, nullptr, 1, nullptr}};
    for (const auto& c : cases) {
        TemplateElementPtr element = OpenTemplateElement(*container, c.kind, c.name, c.mode);
        if (c.expected == nullptr) {
            EXPECT_FALSE(element) << c.kind << " " << (c.name ? c.name : "-");
            continue;
        }
        ASSERT_TRUE(element) << c.kind;
        EXPECT_EQ(readAll(*element), c.expected);
        // Closing takes over ownership, hence the move.
        CloseTemplateElement(std::move(element));
    }
}

TEST_F(TemplateContainerTest, ReadsAndSeeksStayWithinTheElement) {
    // templateFile appends elements without a gap, so a read running past the ten digits would
    // return "NEXT" and be noticed.
    const int fd = openBytes(templateFile({{17, "", "0123456789"}, {18, "", "NEXT ELEMENT"}}));
    TemplateContainerPtr container = OpenTemplateContainer(fd);
    ASSERT_TRUE(container);
    TemplateElementPtr element = OpenTemplateElement(*container, 17, nullptr, 0);
    ASSERT_TRUE(element);
    char buffer[32] = {};
    EXPECT_EQ(SeekTemplateElement(*element, 6, SEEK_SET), 6);
    EXPECT_EQ(ReadTemplateElement(*element, buffer, sizeof buffer), 4u) << "only what is left";
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(ReadTemplateElement(*element, buffer, sizeof buffer), 0u);
    // Offsets count from the element's own bounds, not the file's: 10 - 3 = 7, then 7 - 2 = 5,
    // from where two bytes give "56".
    EXPECT_EQ(SeekTemplateElement(*element, -3, SEEK_END), 7);
    EXPECT_EQ(SeekTemplateElement(*element, -2, SEEK_CUR), 5);
    EXPECT_EQ(ReadTemplateElement(*element, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "56");
    // Seeking beyond the end is allowed and reports 10 + 5 = 15, whereas a target before the start
    // fails with -1.
    EXPECT_EQ(SeekTemplateElement(*element, 5, SEEK_END), 15);
    EXPECT_EQ(ReadTemplateElement(*element, buffer, sizeof buffer), 0u) << "past the end reads nothing";
    EXPECT_EQ(SeekTemplateElement(*element, -1, SEEK_SET), -1);
}

TEST_F(TemplateContainerTest, DamagedContainersNeverReadOutsideTheFile) {
    const std::string valid = templateFile({{17, "", "0123456789"}});
    EXPECT_FALSE(OpenTemplateContainer(openBytes(valid.substr(0, 511), "short.npt"))) << "directory cut short";
    // An element that claims more than the file holds gives what is there.
    std::string overlong = valid;
    const DWORD huge = 0xFFFFFFF0u;
    // The first slot starts at 32, behind the head, and its length field lies 24 bytes into it.
    // The value is close to the 32-bit limit, so a sum with the offset wraps: 512 + 0xFFFFFFF0
    // becomes 496, which would pass a plain comparison with the file size.
    std::memcpy(overlong.data() + 32 + 24, &huge, sizeof huge);
    TemplateContainerPtr container = OpenTemplateContainer(openBytes(overlong, "long.npt"));
    ASSERT_TRUE(container);
    TemplateElementPtr element = OpenTemplateElement(*container, 17, nullptr, 0);
    ASSERT_TRUE(element);
    EXPECT_EQ(readAll(*element, 64), "0123456789");
    // An offset beyond the file reads nothing.
    std::string outside = valid;
    // The offset field lies 20 bytes into the slot. Container and element still open with such a
    // value; it shows when reading, which ends at once.
    std::memcpy(outside.data() + 32 + 20, &huge, sizeof huge);
    container = OpenTemplateContainer(openBytes(outside, "outside.npt"));
    ASSERT_TRUE(container);
    element = OpenTemplateElement(*container, 17, nullptr, 0);
    ASSERT_TRUE(element);
    EXPECT_EQ(readAll(*element), "");
}

TEST_F(TemplateContainerTest, ExtractionCopiesTheElementIntoAnEmptiedFile) {
    std::string pictures;
    // Multiplying by 7 runs through all 256 byte values before repeating, so zeros, line ends and
    // 0x1A are in the data and a copy that treated it as text would differ.
    for (int i = 0; i < 700; ++i) pictures.push_back(static_cast<char>(i * 7));
    const int fd = openBytes(templateFile({{17, "", "data"}, {18, "", pictures}}));
    TemplateContainerPtr container = OpenTemplateContainer(fd);
    ASSERT_TRUE(container);
    // The old content is longer than the 700 bytes copied, so a target that was not emptied would
    // keep a tail of z.
    const auto target = folder.write("pictures.tmp", std::string(2000, 'z'));
    ASSERT_TRUE(ExtractTemplateElement(target.string(), *container, 18, nullptr));
    std::ifstream in(target, std::ios::binary);
    const std::string copied{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(copied, pictures);
    EXPECT_FALSE(ExtractTemplateElement((folder.path() / "none.tmp").string(), *container, 18, "other"));
}

// The disk fills up while an element is copied over the file an earlier
// copy made: the copy fails and that file is there byte for byte, with
// nothing beside it.
TEST_F(TemplateContainerTest, ACopyTheDiskCutsShortLeavesTheFileThatWasThere) {
    // Both elements have the same length but different letters, so the content, not the size,
    // tells which copy a file holds.
    const int fd = openBytes(templateFile({{18, "first", std::string(3000, 'f')}, {18, "second", std::string(3000, 's')}}));
    TemplateContainerPtr container = OpenTemplateContainer(fd);
    ASSERT_TRUE(container);
    // The container itself lies in the temporary folder, so the copies get a directory of their
    // own where any leftover stands out.
    const std::filesystem::path copies = folder.path() / "copies";
    std::filesystem::create_directory(copies);
    testsupport::expectACutWriteKeepsTheFile(copies / "pictures.tmp", [&](const std::string& file, int round) {
        // Round 0 makes the earlier copy from "first"; other rounds copy "second" over it.
        return ExtractTemplateElement(file, *container, 18, round == 0 ? "first" : "second") != FALSE;
    });
}

}  // namespace
