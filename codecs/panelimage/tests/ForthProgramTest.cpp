// The Forth program element: the file's bytes behind a small head, and the
// warning each kind of unusable file gives instead.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PageFixtures.h"
#include "testsupport/CutWrite.h"
#include "win32/memory.h"

namespace savegettest {
namespace {

namespace fs = std::filesystem;

// Gives each test a one-page project and a scratch folder that TearDown deletes with whatever is
// in it. Tests put a file into the folder with writeFile, enter its path in the project with name,
// and then save through the fixture.
class ForthProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(fixture.codec.getProject, nullptr);
        fixture.setPages({{"One", {}}});
        // The process id keeps test programs running at the same time out of each other's folders.
        folder = fs::temp_directory_path() / ("forth-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // Points the project's Forth field, the four bytes at 938, to a fresh 262-byte record. Each
    // call keeps a new record, so a test may rename the file between saves.
    void name(const std::string& file) {
        // The transfer word, then the file name.
        const VADDR record = fixture.project.keep(262);
        win32::resolve(record, 262)[0] = 1;
        // At most 259 characters are copied behind the two-byte word: 2 + 259 = 261, so the copy
        // never reaches the record's last byte, which is left for the terminator.
        std::memcpy(win32::resolve(record, 262).data() + 2, file.c_str(), std::min<size_t>(file.size(), 259));
        std::memcpy(fixture.project.bytes() + 938, &record, 4);
    }
    // Writes the repeating alphabet, so the expected value of a byte follows from its index alone.
    // An existing leaf is truncated, and size 0 leaves an empty file. The stream closes on return,
    // before a caller can save.
    std::string writeFile(const std::string& leaf, size_t size) {
        const fs::path path = folder / leaf;
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < size; ++i) out.put(static_cast<char>('a' + i % 26));
        return path.string();
    }
    PageProject fixture;
    fs::path folder;
};

// The length limit comes from the page: the element puts 10 bytes before the program, and 10 +
// 32758 = 32768 = 0x8000, exactly one page. One byte more could not lie in a single page.
TEST_F(ForthProgramTest, FileIsWrittenOrRefusedWithItsMessage) {
    struct Case {
        const char* what;
        size_t size;   // bytes of the file; npos: none, npos - 1: a folder
        bool enabled;
        std::string message;  // start of the warning; empty: none
    } cases[] = {
        {"largest", 32758, true, ""},
        {"small", 5, true, ""},
        {"one too long", 32759, true, "Forth file is too long."},
        {"empty", 0, true, "Forth file size is 0."},
        {"missing", std::string::npos, true, "Specified Forth file does not exist."},
        {"folder", std::string::npos - 1, true, "Cannot open Forth file."},
        {"not enabled", 5, false, "Forth isn't enabled in panel setup."},
    };
    for (const Case& c : cases) {
        std::string path;
        if (c.size == std::string::npos) path = (folder / "nothing.4th").string();
        else if (c.size == std::string::npos - 1) path = folder.string();
        else path = writeFile("program.4th", c.size);
        name(path);
        BYTE& options = fixture.project.bytes()[406];
        // The byte is assigned whole, so a case does not inherit the switch from the case before
        // it.
        options = c.enabled ? 0x04 : 0;
        // A fresh log for each case makes the box count below belong to this save alone.
        MessageLog log;
        // Saving has to succeed for the refused files too: a bad Forth file costs the image its
        // Forth element, not the whole save.
        ASSERT_GT(fixture.save(), 0) << c.what;
        const auto image = fixture.bytes();
        const DWORD element = DirectorySlot(image, 81);
        if (c.message.empty()) {
            EXPECT_TRUE(log.boxes.empty()) << c.what;
            ASSERT_NE(element, 0u) << c.what;
            DWORD size = 0;
            // The element starts with the program's length in four bytes, has a 1 at byte 4, and
            // holds at byte 7 a far pointer to the program, which follows at byte 10.
            std::memcpy(&size, image.data() + element, 4);
            EXPECT_EQ(size, c.size);
            EXPECT_EQ(image[element + 4], 1);
            EXPECT_EQ(FarPtr(image, element + 7), element + 10);
            // Compares the pages of the element's first and last byte. The largest program passes
            // only when its element starts exactly on a page boundary.
            EXPECT_EQ(element / 0x8000, (element + 10 + size - 1) / 0x8000) << "one page";
            EXPECT_EQ(image[element + 10], 'a');
            // The last byte proves that nothing was cut off: for size 5 it is 'a' + 4, an 'e'.
            EXPECT_EQ(image[element + 10 + size - 1], 'a' + (size - 1) % 26);
        } else {
            EXPECT_EQ(element, 0u) << c.what;
            ASSERT_EQ(log.boxes.size(), 1u) << c.what;
            // rfind with position 0 matches only at the start of the text, so a message may go on
            // after the part given in the table.
            EXPECT_EQ(log.boxes[0].text.rfind(c.message, 0), 0u) << log.boxes[0].text;
            if (!c.enabled) EXPECT_EQ(log.boxes[0].caption, "");
        }
    }
}

// Covers two forms of "no file": the project as the fixture builds it, and a record whose name is
// empty. One log spans both saves.
TEST_F(ForthProgramTest, NoFileNamedMeansNoElementAndNoMessage) {
    MessageLog log;
    ASSERT_GT(fixture.save(), 0);
    name("");
    ASSERT_GT(fixture.save(), 0);
    EXPECT_EQ(DirectorySlot(fixture.bytes(), 81), 0u);
    EXPECT_TRUE(log.boxes.empty());
}

// The uploaded program goes to the user's data folder, named after the
// program, never beside the program; a folder that cannot take it leaves the
// project's Forth record empty.
TEST_F(ForthProgramTest, UploadWritesTheProgramToTheDataFolder) {
    name(writeFile("program.4th", 40));
    fixture.project.bytes()[406] = 0x04;
    {
        MessageLog log;
        ASSERT_GT(fixture.save(), 0);
    }
    const auto image = fixture.bytes();
    ASSERT_NE(DirectorySlot(image, 81), 0u);
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied because a later setenv may invalidate the string getenv returned. After that the
    // pointer serves only to tell an unset variable from an empty one.
    const std::string saved = previous ? previous : "";
    // The second case names a folder below program.4th, which is a regular file, so no folder can
    // be created there.
    struct Case {
        fs::path data;
        std::string message;  // empty: written
    } cases[] = {{folder / "data", ""}, {folder / "program.4th" / "below", "Cannot open/create Forth file."}};
    for (const Case& c : cases) {
        setenv("XDG_DATA_HOME", c.data.c_str(), 1);
        MessageLog log;
        const HGLOBAL decoded = fixture.upload(image);
        ASSERT_NE(decoded, 0u);
        const BYTE* project = static_cast<BYTE*>(GlobalLock(decoded));
        VADDR forth = 0;
        std::memcpy(&forth, project + 938, 4);
        const BYTE* record = win32::resolve(forth, 262).data();
        ASSERT_NE(record, nullptr);
        const fs::path expected = c.data / (std::string(program_invocation_short_name) + ".fsm");
        if (c.message.empty()) {
            EXPECT_TRUE(log.boxes.empty());
            // The shift binds tighter than the or, so this reads the low-byte-first word that name
            // sets to 1.
            EXPECT_EQ(record[0] | record[1] << 8, 1);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 2)), expected.string());
            std::ifstream in(expected, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The whole file is compared with 40 bytes of the image, so a file that is too long or
            // too short fails as well.
            EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(image.data() + DirectorySlot(image, 81) + 10), 40));
            // The uploaded project names the written file: it goes down again
            // (the panel setup does not carry the Forth switch: set as before).
            static_cast<BYTE*>(GlobalLock(decoded))[406] |= 0x04;
            // Releases the second lock, taken for the switch byte. The lock behind the project
            // pointer is held until the end of the loop body.
            GlobalUnlock(decoded);
            MessageLog again;
            const auto encoded = fixture.encodeProject(decoded);
            ASSERT_FALSE(encoded.empty());
            EXPECT_TRUE(again.boxes.empty()) << (again.boxes.empty() ? "" : again.boxes[0].text);
            const DWORD element = DirectorySlot(encoded, 81);
            ASSERT_NE(element, 0u);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(encoded.data() + element + 10), 40), bytes);
        } else {
            ASSERT_EQ(log.boxes.size(), 1u);
            EXPECT_EQ(log.boxes[0].text.rfind(c.message, 0), 0u) << log.boxes[0].text;
            EXPECT_EQ(record[0], 0);
            EXPECT_EQ(record[2], 0);
        }
        GlobalUnlock(decoded);
        GlobalFree(decoded);
    }
    // An unset variable is removed again, not left behind as an empty one.
    if (previous) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

// An upload the disk cuts short keeps the program uploaded before, says so,
// and leaves the project without a Forth file.
TEST_F(ForthProgramTest, AnUploadTheDiskCutsShortLeavesTheProgramThatWasThere) {
    fixture.project.bytes()[406] = 0x04;
    std::vector<BYTE> images[2];
    for (int round = 0; round < 2; ++round) {
        // The programs are 3000 and 3001 bytes long, so the file on disk shows which upload wrote
        // it. Reusing the leaf is harmless, since the first image already holds its own copy.
        const std::string program = writeFile("program.4th", 3000 + static_cast<size_t>(round));
        name(program);
        MessageLog log;
        ASSERT_GT(fixture.save(), 0);
        images[round] = fixture.bytes();
    }
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous ? previous : "";
    const fs::path data = folder / "data";
    fs::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    // The callback uploads the image of the given round and returns whether the project names a
    // file afterwards, which is how the helper learns if the upload claims success.
    testsupport::expectACutWriteKeepsTheFile(
        data / (std::string(program_invocation_short_name) + ".fsm"), [&](const std::string&, int round) {
            MessageLog log;
            const HGLOBAL decoded = fixture.upload(images[round]);
            EXPECT_NE(decoded, 0u);
            if (decoded == 0) return false;
            VADDR forth = 0;
            std::memcpy(&forth, static_cast<BYTE*>(GlobalLock(decoded)) + 938, 4);
            const BYTE* record = win32::resolve(forth, 262).data();
            const bool named = record != nullptr && (record[0] | record[1] << 8) == 1;
            GlobalUnlock(decoded);
            GlobalFree(decoded);
            // A named file and a message exclude each other: silence with no file, or a message
            // beside a named file, fails here.
            EXPECT_EQ(log.boxes.size(), named ? 0u : 1u) << "the failed upload was not shown";
            return named;
        });
    if (previous) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace savegettest
