/*
 * Runs the private profile functions against real files and checks what they read, how they cut
 * results to a buffer, what they write and which of two copies they use. The IniTest tests each
 * get a temporary folder with the sample file and use full paths inside it. The IniFileName tests
 * work in the program folder and the user's settings folder instead, where a shipped file is read
 * and changes go to a user copy laid over it. Parsed files are cached, so some tests change a file
 * behind the functions and read it again. Written files are compared as raw bytes, so line breaks
 * count.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "testsupport/TempFolder.h"
#include "win32/error.h"
#include "win32/ini.h"
#include "win32/path.h"
#include "win32/user_settings.h"

namespace fs = std::filesystem;

namespace {

// The tables below quote these lines, so a change here changes them too. The list tests expect the
// keys in file order. [general] at the end repeats [General] in another case, and its key Late
// must stay out of sight.
const char* const sample =
    "; settings of the editor\r\n"
    "[General]\r\n"
    "Name = \"Quoted Value\"  \r\n"
    "Single='single'\r\n"
    "Plain =  spaced value  \r\n"
    "Empty=\r\n"
    "  ; indented comment\r\n"
    "KeyOnly\r\n"
    "Half=\"unbalanced\r\n"
    "Inline=value ; not a comment\r\n"
    "Number=  -42\r\n"
    "Hex=0x1F\r\n"
    "Sign=+5\r\n"
    "Junk=12abc\r\n"
    "Words=abc\r\n"
    "ZeroX=0x\r\n"
    "Wrapped=4294967297\r\n"
    "QuotedNumber=\"17\"\r\n"
    "\r\n"
    "[ Other ]\r\n"
    "a=1\r\n"
    "b=2\r\n"
    "\r\n"
    "[general]\r\n"
    "Late=shadowed by the first section\r\n";

class IniTest : public ::testing::Test {
protected:
    void SetUp() override { path = temp.write("Settings.ini", sample).string(); }

    // Builds the result from the returned length, not from the terminator, so a wrong count shows
    // up as a wrong string.
    std::string read(const char* section, const char* key, const char* defaultValue = "", DWORD size = 256) const
    {
        std::vector<char> buffer(size + 1, '#');
        const DWORD length = GetPrivateProfileString(section, key, defaultValue, buffer.data(), size, path.c_str());
        return std::string(buffer.data(), length);
    }
    std::string fileBytes() const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Writes beside the file and renames over it, so the path gets a different file in one step,
    // even when the size stays the same.
    void replaceFile(const std::string& bytes) const
    {
        const std::string next = path + ".next";
        std::ofstream(next, std::ios::binary) << bytes;
        fs::rename(next, path);
    }

    testsupport::TempFolder temp;
    std::string path;
};

} // namespace

TEST_F(IniTest, LooksUpValuesByTheWindowsRules)
{
    // Quotes are taken off as a matching pair, so Half keeps its single one. A key that is there
    // without a value gives an empty string, not the default; Late, found just in the second
    // [general], gives the default. The default loses its trailing blanks but keeps the leading
    // ones, and a null default counts as empty.
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        const char* expected;
    } cases[] = {
        {"General", "Name", "", "Quoted Value"},
        {"GENERAL", "name", "", "Quoted Value"},
        {"general", "SINGLE", "", "single"},
        {"General", "plain", "", "spaced value"},
        {"General", "Empty", "unused", ""},
        {"General", "KeyOnly", "unused", ""},
        {"General", "Half", "", "\"unbalanced"},
        {"General", "Inline", "", "value ; not a comment"},
        {"other", "A", "", "1"},
        {"General", "Late", "first section only", "first section only"},
        {"General", "Missing", "fallback  \t ", "fallback"},
        {"General", "Missing", "  lead", "  lead"},
        {"General", "Missing", nullptr, ""},
        {"Nowhere", "Name", "d", "d"},
        {"General", "; settings of the editor", "not a key", "not a key"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.section, c.key, c.defaultValue), c.expected) << c.section << "/" << c.key;
}

TEST_F(IniTest, ValuesAreCutToTheBuffer)
{
    // The returned count leaves out the terminator: the value has 12 characters, so size 12 cuts
    // it to 11 and size 13 is the first to hold it whole.
    struct Case {
        DWORD size;
        DWORD returned;
        std::string bytes;  // the buffer's first size bytes
    } cases[] = {
        {1, 0, std::string("\0", 1)},
        {2, 1, std::string("Q\0", 2)},
        {5, 4, std::string("Quot\0", 5)},
        {12, 11, std::string("Quoted Valu\0", 12)},
        {13, 12, std::string("Quoted Value\0", 13)},
        {40, 12, std::string("Quoted Value\0", 13)},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(64, '#');
        EXPECT_EQ(GetPrivateProfileString("General", "Name", "", buffer.data(), c.size, path.c_str()), c.returned)
            << c.size;
        EXPECT_EQ(std::string(buffer.data(), c.bytes.size()), c.bytes) << c.size;
        EXPECT_EQ(buffer[std::max<DWORD>(c.size, DWORD(c.bytes.size()))], '#') << "nothing written past the buffer";
    }
    char untouched = '#';
    EXPECT_EQ(GetPrivateProfileString("General", "Name", "", &untouched, 0, path.c_str()), 0u);
    EXPECT_EQ(untouched, '#');
}

// A list that does not fit is cut to size - 2 characters so that two NULs still follow: size 14
// gives 12, which is "General", its NUL and "Othe". The cut can fall inside a name or, as at size
// 10, just after a NUL. Size 1 has room for one NUL and size 2 for both, and both return 0.
TEST_F(IniTest, ListsAreDoubleNulTerminatedAndCutWithTwoNuls)
{
    // Full lists: "General\0Other\0\0" (14 + 1) and "a\0b\0\0".
    struct Case {
        const char* section;  // null: section names
        DWORD size;
        DWORD returned;
        std::string bytes;
    } cases[] = {
        {nullptr, 1, 0, std::string("\0", 1)},
        {nullptr, 2, 0, std::string("\0\0", 2)},
        {nullptr, 5, 3, std::string("Gen\0\0", 5)},
        {nullptr, 9, 7, std::string("General\0\0", 9)},
        {nullptr, 10, 8, std::string("General\0\0\0", 10)},
        {nullptr, 14, 12, std::string("General\0Othe\0\0", 14)},
        {nullptr, 15, 14, std::string("General\0Other\0\0", 15)},
        {nullptr, 64, 14, std::string("General\0Other\0\0", 15)},
        {"OTHER", 64, 4, std::string("a\0b\0\0", 5)},
        {"Other", 4, 2, std::string("a\0\0\0", 4)},
        {"Nowhere", 64, 0, std::string("\0\0", 2)},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(80, '#');
        const DWORD returned = GetPrivateProfileString(c.section, nullptr, "ignored", buffer.data(), c.size, path.c_str());
        const std::string label = std::string(c.section ? c.section : "(sections)") + " size " + std::to_string(c.size);
        EXPECT_EQ(returned, c.returned) << label;
        EXPECT_EQ(std::string(buffer.data(), c.bytes.size()), c.bytes) << label;
        EXPECT_EQ(buffer[std::max<DWORD>(c.size, DWORD(c.bytes.size()))], '#') << label;
    }
}

TEST_F(IniTest, KeyNamesAndSectionLinesOfASection)
{
    std::vector<char> buffer(512);
    const DWORD length = GetPrivateProfileString("General", nullptr, "", buffer.data(), 512, path.c_str());
    std::string expected;
    for (const char* key : {"Name", "Single", "Plain", "Empty", "KeyOnly", "Half", "Inline", "Number", "Hex", "Sign",
                            "Junk", "Words", "ZeroX", "Wrapped", "QuotedNumber"})
        expected += std::string(key) + '\0';
    EXPECT_EQ(std::string(buffer.data(), length), expected);

    const DWORD lines = GetPrivateProfileSection("other", buffer.data(), 512, path.c_str());
    EXPECT_EQ(std::string(buffer.data(), lines + 1), std::string("a=1\0b=2\0\0", 9));
    // The full list needs 9 bytes; size 6 cuts it to 6 - 2 = 4, which is the first line with its
    // own NUL.
    EXPECT_EQ(GetPrivateProfileSection("other", buffer.data(), 6, path.c_str()), 4u);
    EXPECT_EQ(std::string(buffer.data(), 6), std::string("a=1\0\0\0", 6));

    EXPECT_EQ(GetPrivateProfileSectionNames(buffer.data(), 512, path.c_str()), 14u);
}

TEST_F(IniTest, ReadsNumbers)
{
    // Digits are read up to the first other character, so 12abc is 12, and 0x with nothing behind
    // it is 0. A value that does not start as a number gives the default, as an empty one does.
    // 4294967297 is 2^32 + 1 and wraps to 1. Quotes are gone before the number is read.
    struct Case {
        const char* key;
        INT expected;
    } cases[] = {
        {"Number", -42}, {"Hex", 31},      {"Sign", 5},     {"Junk", 12},          {"Words", -777},
        {"ZeroX", 0},    {"Wrapped", 1},   {"Empty", -777}, {"Missing", -777},     {"QuotedNumber", 17},
        {"Name", -777},
    };
    // The function returns an unsigned number; without the cast -42 would come back as 4294967254.
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<INT>(GetPrivateProfileInt("General", c.key, -777, path.c_str())), c.expected) << c.key;
    EXPECT_EQ(GetPrivateProfileInt("Other", "b", 0, path.c_str()), 2u);
    EXPECT_EQ(GetPrivateProfileInt("Other", "b", 9, (path + ".none").c_str()), 9u);
}

TEST_F(IniTest, MissingFileGivesTheDefault)
{
    char buffer[32];
    const std::string missing = (temp.path() / "none.ini").string();
    EXPECT_EQ(GetPrivateProfileString("S", "k", "dflt", buffer, sizeof buffer, missing.c_str()), 4u);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, missing.c_str()), 0u);
    EXPECT_EQ(std::string(buffer, 2), std::string("\0\0", 2));
}

TEST_F(IniTest, FindsTheFileWhateverTheCaseOfItsName)
{
    const std::string other = temp.path().string() + "\\SETTINGS.INI";
    char buffer[32];
    GetPrivateProfileString("other", "b", "", buffer, sizeof buffer, other.c_str());
    EXPECT_STREQ(buffer, "2");
}

TEST_F(IniTest, WritesKeepTheRestOfTheFileByteForByte)
{
    // The last line has no line break, so the step that adds w=3 has to end y=2 first.
    std::ofstream(path, std::ios::binary) << "; head\r\n[A]\r\nx = 1 ; note\r\n\r\n[B]\r\ny=2";
    // The steps build on each other: after is the whole file and the start of the next step. A
    // changed line is written anew, which drops its blanks and its note. A new key goes behind the
    // section's last line, in front of the blank line; a new section goes to the end, behind a
    // blank line. Taking away a missing key succeeds and changes nothing.
    struct Step {
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } steps[] = {
        {"a", "X", "10", "; head\r\n[A]\r\nx=10\r\n\r\n[B]\r\ny=2"},
        {"A", "z", "new", "; head\r\n[A]\r\nx=10\r\nz=new\r\n\r\n[B]\r\ny=2"},
        {"B", "w", "3", "; head\r\n[A]\r\nx=10\r\nz=new\r\n\r\n[B]\r\ny=2\r\nw=3\r\n"},
        {"C", "k", " v ", "; head\r\n[A]\r\nx=10\r\nz=new\r\n\r\n[B]\r\ny=2\r\nw=3\r\n\r\n[C]\r\nk= v \r\n"},
        {"A", "x", nullptr, "; head\r\n[A]\r\nz=new\r\n\r\n[B]\r\ny=2\r\nw=3\r\n\r\n[C]\r\nk= v \r\n"},
        {"b", nullptr, nullptr, "; head\r\n[A]\r\nz=new\r\n\r\n[C]\r\nk= v \r\n"},
        {"A", "missing", nullptr, "; head\r\n[A]\r\nz=new\r\n\r\n[C]\r\nk= v \r\n"},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(WritePrivateProfileString(s.section, s.key, s.value, path.c_str()))
            << s.section << "/" << (s.key ? s.key : "(null)");
        EXPECT_EQ(fileBytes(), s.after) << s.section << "/" << (s.key ? s.key : "(null)");
    }
    EXPECT_EQ(read("c", "K"), "v");
}

TEST_F(IniTest, WritesKeepPlainLineBreaks)
{
    // The added line takes over the line break of the file, a plain LF here.
    std::ofstream(path, std::ios::binary) << "[A]\nx=1\n";
    ASSERT_TRUE(WritePrivateProfileString("A", "y", "2", path.c_str()));
    EXPECT_EQ(fileBytes(), "[A]\nx=1\ny=2\n");
}

TEST_F(IniTest, WriteCreatesTheFile)
{
    path = (temp.path() / "Fresh.ini").string();
    ASSERT_TRUE(WritePrivateProfileString("Pavimo", "TargetLib", "P32MPLC089.DLL", path.c_str()));
    EXPECT_EQ(fileBytes(), "[Pavimo]\r\nTargetLib=P32MPLC089.DLL\r\n");
    // A missing file is created, but a missing folder is not.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (temp.path() / "no" / "x.ini").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST_F(IniTest, RefusesWritesThatWouldNotReadBack)
{
    const std::string before = fileBytes();
    // Written as they are, these would read back as something else: a line break starts a new line
    // or even a section, = ends a key's name early, ; or [ in front makes a comment or a heading,
    // and ] ends a section name. With a null section there is no place for the key.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"General", "Name", "two\r\n[Injected]\r\nk=v"},
        {"General", "Name", "line\nbreak"},
        {"General", "a=b", "v"},
        {"General", ";comment", "v"},
        {"General", "[x", "v"},
        {"Gen]eral", "k", "v"},
        {"Gen\neral", "k", "v"},
        {nullptr, "k", "v"},
    };
    for (const Case& c : cases) {
        // Clears the error of the former case, so that a stale one cannot pass for this one.
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, path.c_str())) << c.key;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << c.key;
    }
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(IniTest, ReadOnlyFileIsNotWritten)
{
    const std::string before = fileBytes();
    // Replacing a file by rename needs write permission on the folder only, so the refusal has to
    // come from the mode of the file itself.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(WritePrivateProfileString("General", "Name", "x", path.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(fileBytes(), before);
    fs::permissions(path, fs::perms::owner_all);
}

TEST_F(IniTest, WriteSectionReplacesItsLines)
{
    std::ofstream(path, std::ios::binary) << "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n";
    // The literal's own closing NUL is the second one that ends the list. The heading stays [A]
    // although the call says a, and the blank line before [B] is kept.
    ASSERT_TRUE(WritePrivateProfileSection("a", "p=1\0q=2\0", path.c_str()));
    EXPECT_EQ(fileBytes(), "[A]\r\np=1\r\nq=2\r\n\r\n[B]\r\nz=3\r\n");
    // Null takes the heading away as well, but leaves the blank line in front of it.
    ASSERT_TRUE(WritePrivateProfileSection("B", nullptr, path.c_str()));
    EXPECT_EQ(fileBytes(), "[A]\r\np=1\r\nq=2\r\n\r\n");
    // The line [B] would open a section when read back, so the call is refused although its first
    // line is fine.
    EXPECT_FALSE(WritePrivateProfileSection("A", "ok=1\0[B]\0", path.c_str()));
}

TEST_F(IniTest, ChangesOnDiskBehindTheCacheAreSeen)
{
    // This first read puts the parsed file in the cache; the later steps change the file on disk
    // and read the key again.
    EXPECT_EQ(read("Other", "a"), "1");
    // rewritten in place with another size
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "[Other]\r\na=22\r\n";
    }
    EXPECT_EQ(read("Other", "a"), "22");
    // replaced by another file of the same size
    replaceFile("[Other]\r\na=33\r\n");
    EXPECT_EQ(read("Other", "a"), "33");
    // written through the profile functions, then changed behind them
    ASSERT_TRUE(WritePrivateProfileString("Other", "a", "44", path.c_str()));
    EXPECT_EQ(read("Other", "a"), "44");
    replaceFile("[Other]\r\na=55\r\n");
    EXPECT_EQ(read("Other", "a"), "55");
    fs::remove(path);
    EXPECT_EQ(read("Other", "a", "gone"), "gone");
}

TEST_F(IniTest, WritesFromSeveralThreadsAreAllKept)
{
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, since the loop changes it while the threads run. Each write has
        // to keep the keys already in the file, so two writes that started from the same text
        // would lose one of them.
        writers.emplace_back([this, t] {
            for (int k = 0; k < 10; ++k) {
                const std::string key = "k" + std::to_string(t) + "_" + std::to_string(k);
                WritePrivateProfileString("Threads", key.c_str(), key.c_str(), path.c_str());
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    for (int t = 0; t < 4; ++t) {
        for (int k = 0; k < 10; ++k) {
            const std::string key = "k" + std::to_string(t) + "_" + std::to_string(k);
            EXPECT_EQ(read("Threads", key.c_str()), key);
        }
    }
}

namespace {

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string list(const char* section, const char* fileName)
{
    std::vector<char> buffer(512);
    const DWORD length = section ? GetPrivateProfileString(section, nullptr, "", buffer.data(), 512, fileName)
                                 : GetPrivateProfileSectionNames(buffer.data(), 512, fileName);
    // Each name is followed by a NUL, so each ends in a comma: A, C and B become "A,C,B,".
    std::string names(buffer.data(), length);
    std::replace(names.begin(), names.end(), '\0', ',');
    return names;
}

std::string lines(const char* section, const char* fileName)
{
    std::vector<char> buffer(512);
    std::string text(buffer.data(), GetPrivateProfileSection(section, buffer.data(), 512, fileName));
    std::replace(text.begin(), text.end(), '\0', ',');
    return text;
}

// A file of the program folder as shipped, put back as it was afterwards.
struct ShippedFile {
    // Both paths are worked out once, here, so the destructor finds the right copy even if a test
    // changes XDG_CONFIG_HOME in between.
    explicit ShippedFile(const std::string& name, const std::string& text)
        : path(fs::path(win32::programFolder()) / name), copy(fs::path(win32::userSettingsFolder()) / name)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        fs::remove(copy);
        // On Windows the call with four nulls flushes the cached profile. It comes last, when both
        // files are in their starting state.
        WritePrivateProfileString(nullptr, nullptr, nullptr, nullptr);
    }
    // Runs also when an ASSERT ends the test early; removing a file that is not there is no error.
    ~ShippedFile()
    {
        fs::remove(path);
        fs::remove(copy);
    }
    fs::path path;
    fs::path copy;
};

} // namespace

TEST(IniFileName, ABareNameIsInTheProgramFolderAndItsChangesInTheUserCopy)
{
    // The process id keeps test runs at the same time off each other's files.
    const std::string name = "files-test-" + std::to_string(::getpid()) + ".ini";
    EXPECT_EQ(win32::iniFilePath(name.c_str()), win32::joinPath(win32::programFolder(), name));
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", name.c_str()));
    EXPECT_FALSE(fs::exists(fs::path(win32::programFolder()) / name));
    const fs::path copy = fs::path(win32::userSettingsFolder()) / name;
    EXPECT_EQ(bytesOf(copy), "[S]\r\nk=v\r\n");
    char buffer[8];
    GetPrivateProfileString("s", "K", "", buffer, sizeof buffer, name.c_str());
    EXPECT_STREQ(buffer, "v");
    fs::remove(copy);
}

TEST(IniFileName, TheUserCopyIsReadOverTheShippedFile)
{
    const std::string shippedText = "[A]\nk=shipped\nonly=1\n[B]\nx=2\n";
    const std::string folder = "files-test-" + std::to_string(::getpid());
    const ShippedFile file(folder + "/Shipped.ini", shippedText);
    const std::string full = file.path.string();
    // A full path into the program folder counts as much as a bare name does.
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "mine", full.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("C", "new", "3", full.c_str()));

    EXPECT_EQ(bytesOf(file.path), shippedText);
    // The copy holds just the changes, not a duplicate of the shipped file, and as a new file it
    // gets CRLF although the shipped one uses LF.
    EXPECT_EQ(bytesOf(file.copy), "[A]\r\nk=mine\r\n\r\n[C]\r\nnew=3\r\n");
    char value[16];
    GetPrivateProfileString("a", "K", "", value, sizeof value, full.c_str());
    EXPECT_STREQ(value, "mine");
    EXPECT_EQ(GetPrivateProfileInt("A", "only", 0, full.c_str()), 1u);
    EXPECT_EQ(GetPrivateProfileInt("B", "x", 0, full.c_str()), 2u);
    // Sections of the user copy come first, then the shipped ones not listed yet: A and C, then B.
    // Keys and lines follow the same order, and k=mine hides k=shipped.
    EXPECT_EQ(list(nullptr, full.c_str()), "A,C,B,");
    EXPECT_EQ(list("A", full.c_str()), "k,only,");
    EXPECT_EQ(lines("A", full.c_str()), "k=mine,only=1,");

    // Taking the user's value away brings back the shipped default.
    ASSERT_TRUE(WritePrivateProfileString("A", "k", nullptr, full.c_str()));
    GetPrivateProfileString("A", "k", "", value, sizeof value, full.c_str());
    EXPECT_STREQ(value, "shipped");
    EXPECT_EQ(bytesOf(file.path), shippedText);
    fs::remove_all(fs::path(win32::programFolder()) / folder);
    fs::remove_all(fs::path(win32::userSettingsFolder()) / folder);
}

TEST(IniFileName, AnUnwritableUserCopyIsToldOnceAndTheShippedFileStays)
{
    const ShippedFile file("files-test-" + std::to_string(::getpid()) + "-ro.ini", "[A]\nk=shipped\n");
    // Kept as a string because setenv may overwrite what getenv points to. The test needs the
    // variable to be set beforehand.
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    testsupport::TempFolder temp;
    // A file where the settings folder should be: no user, root included, can write there.
    const fs::path blocked = temp.write("not-a-folder", "");
    setenv("XDG_CONFIG_HOME", blocked.c_str(), 1);
    ::testing::internal::CaptureStderr();
    const BOOL first = WritePrivateProfileString("A", "k", "one", file.path.c_str());
    const BOOL second = WritePrivateProfileString("A", "k", "two", file.path.c_str());
    const std::string told = ::testing::internal::GetCapturedStderr();
    // Put back before the checks, so that the rest of the run sees the usual settings folder
    // whatever they find.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(bytesOf(file.path), "[A]\nk=shipped\n");
    EXPECT_NE(told.find("not-a-folder/pavimo/"), std::string::npos) << told;
    // Looks for a second "Settings" behind the first: two refused writes may give just one
    // message.
    EXPECT_EQ(told.find("Settings", told.find("Settings") + 1), std::string::npos) << told;
    // What is said is what happens: the change is lost, the former value read.
    char read[16] = {};
    setenv("XDG_CONFIG_HOME", blocked.c_str(), 1);
    GetPrivateProfileString("A", "k", "", read, sizeof read, file.path.c_str());
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_STREQ(read, "shipped");
    EXPECT_NE(told.find("a change is lost and the former value is read"), std::string::npos) << told;
}
