/*
 * Exercises a Win32-style file API that works on a POSIX file system: handles, creation
 * dispositions, attributes, searches, folder names and whole-file writes. The file tests prepare a
 * temporary folder through the standard library, act through the Win32 calls, and often look at
 * the disk again through the standard library, so the API is not judged by its own answers alone.
 * The last error is state shared by successive calls, so a test reads it before making another
 * call that could change it. The handle and device tests plug their own object or callback into
 * the layer instead of using files. The current folder, the environment and the device opener
 * belong to the whole process, so the tests that change them undo that before they end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "testsupport/TempFolder.h"
#include "win32/file.h"
#include "win32/ini.h"

namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so each of these tests has its own
// temporary folder and fixed names such as "data.bin" cannot clash between tests.
class FileTest : public ::testing::Test {
protected:
    // Only joins the names and creates nothing, so it also serves for files that must be missing.
    // A backslash in the name passes through as an ordinary character on POSIX, which leaves its
    // translation to the call under test.
    std::string pathOf(const std::string& name) const { return (temp.path() / name).string(); }
    std::string make(const std::string& name, const std::string& bytes) const { return temp.write(name, bytes).string(); }
    static std::string contents(const std::string& path)
    {
        // Reads through a stream in binary mode rather than through ReadFile, as an independent
        // check of the bytes. A file that cannot be opened gives an empty string, just like an
        // empty file, so a test that must tell them apart also asks fs::exists.
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    testsupport::TempFolder temp;
};

// Closes the handle when the scope ends, also when a failed ASSERT returns early from the test. It
// must stay the sole closer: a copy, or a CloseHandle in the test body, would lead to a second
// close of the same handle.
struct HandleCloser {
    HANDLE handle;
    ~HandleCloser()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

} // namespace

TEST_F(FileTest, WritesReadsSeeksAndTruncates)
{
    const std::string path = pathOf("data.bin");
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HandleCloser closer{file};
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &done, nullptr));
    EXPECT_EQ(done, 11u);

    // In "hello world" offset 6 is the 'w', so the five bytes read next are "world" and leave the
    // position at 11, the end of the file.
    EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(file, buffer, 5, &done, nullptr));
    // ReadFile adds no terminator, so the string is built from the count in done and not from the
    // buffer alone.
    EXPECT_EQ(std::string(buffer, done), "world");

    // at the end a read succeeds with nothing
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 0u);

    // The file has 11 bytes, so five back from the end is 6, and two back from there is 4.
    // SetFilePointer returns the new position, not the distance moved.
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
    EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_CURRENT), 4u);

    // On Windows this return value can also be the low half of a valid position in a huge file, so
    // the last error is what confirms a failure.
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 4u) << "a refused seek keeps the position";

    // Starts at a value other than zero so that the check below proves the call wrote the high
    // half.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 11u);
    EXPECT_EQ(high, 0u);
    // Cuts the file at the current position, which is still 4 because the refused seek did not
    // move it. What remains is "hell".
    ASSERT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, nullptr), 4u);

    OVERLAPPED at{};
    // The offset in the OVERLAPPED decides where this read starts. The file pointer stands at 4,
    // the new end, so a read that used it would return nothing; from offset 1 of "hell" three
    // bytes give "ell".
    at.Offset = 1;
    ASSERT_TRUE(ReadFile(file, buffer, 3, &done, &at));
    EXPECT_EQ(std::string(buffer, done), "ell");
    ASSERT_TRUE(FlushFileBuffers(file));
}

TEST_F(FileTest, CreationDispositionsFollowWindows)
{
    // Success and error code are separate columns because the two are not opposites: CREATE_ALWAYS
    // and OPEN_ALWAYS open an existing file and still report ERROR_ALREADY_EXISTS.
    struct Case {
        const char* name;
        bool exists;
        DWORD disposition;
        bool opens;
        DWORD error;
        const char* contentsAfter;  // null: no file afterwards
    } cases[] = {
        {"CREATE_NEW on a new file", false, CREATE_NEW, true, ERROR_SUCCESS, ""},
        {"CREATE_NEW on an existing file", true, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
        {"CREATE_ALWAYS on an existing file", true, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        {"CREATE_ALWAYS on a new file", false, CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
        {"OPEN_EXISTING on a missing file", false, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"OPEN_EXISTING on an existing file", true, OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
        {"OPEN_ALWAYS on an existing file", true, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
        {"OPEN_ALWAYS on a new file", false, OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
        {"TRUNCATE_EXISTING on an existing file", true, TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
        {"TRUNCATE_EXISTING on a missing file", false, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"an unknown disposition", true, 9, false, ERROR_INVALID_PARAMETER, "old"},
    };
    for (const Case& c : cases) {
        const std::string path = pathOf("disposition.txt");
        // The rows share one path, so whatever the previous row left is removed first; fs::remove
        // accepts a file that is not there.
        fs::remove(path);
        if (c.exists)
            make("disposition.txt", "old");
        // A marker that no row expects. Rows with ERROR_SUCCESS thereby prove that CreateFile
        // resets the last error itself and does not merely leave an old zero in place.
        SetLastError(12345);
        HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, c.disposition, 0,
                                 nullptr);
        // Saved at once, because CloseHandle and the file checks below could change the last
        // error.
        const DWORD error = GetLastError();
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        EXPECT_EQ(fs::exists(path), c.contentsAfter != nullptr) << c.name;
        if (c.contentsAfter) {
            EXPECT_EQ(contents(path), c.contentsAfter) << c.name;
        }
    }
}

TEST_F(FileTest, OpensAnExistingFileWhateverTheCaseOfItsName)
{
    make("Panels/Generic.DAT", "model");
    // Both the folder and the file are spelled in another case than on disk, and the path mixes
    // the slashes of the temporary folder with backslashes. Opening it needs separator translation
    // as well as a lookup that ignores case for more than the last part.
    const std::string windowsName = temp.path().string() + "\\PANELS\\generic.dat";
    HANDLE file = CreateFile(windowsName.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HandleCloser closer{file};
    char buffer[8] = {};
    DWORD done = 0;
    // Asks for eight bytes of a five-byte file: a short read is a success, and done holds 5.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "model");
}

TEST_F(FileTest, ReportsMissingFoldersDirectoriesAndWrongAccess)
{
    // A missing folder on the way is ERROR_PATH_NOT_FOUND, unlike a missing file in an existing
    // folder, which is ERROR_FILE_NOT_FOUND. The CREATE_ALWAYS call below gets the same answer, so
    // creating a file does not create its folders.
    EXPECT_EQ(CreateFile(pathOf("missing/x.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(CreateFile(pathOf("missing/x.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    // POSIX open() accepts a directory for reading, so this refusal has to be made by the layer
    // above it.
    EXPECT_EQ(CreateFile(temp.path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));

    const std::string path = make("read.txt", "abc");
    HANDLE reader = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    HandleCloser closer{reader};
    // Starts at 99 so that the zero expected after the refused write shows that a failure also
    // sets the count.
    DWORD done = 99;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(done, 0u);
    // The position is 0, so a truncation that went through would empty the file; the contents
    // check would reveal it.
    EXPECT_FALSE(SetEndOfFile(reader));
    EXPECT_EQ(contents(path), "abc");
}

TEST_F(FileTest, ReadOnlyFilesRefuseChangesUntilTheAttributeIsCleared)
{
    const std::string path = make("locked.ini", "keep");
    ASSERT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(path.c_str()), FILE_ATTRIBUTE_READONLY);

    EXPECT_EQ(CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // Asks for read access only, yet must fail, because CREATE_ALWAYS would empty the file.
    EXPECT_EQ(CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    // On POSIX, deleting or renaming over a file depends on the rights of its folder, not of the
    // file. The read-only attribute therefore has to be checked explicitly for DeleteFile here and
    // for MoveFileEx below.
    EXPECT_FALSE(DeleteFile(path.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    const std::string source = make("source.ini", "new");
    EXPECT_FALSE(CopyFile(source.c_str(), path.c_str(), FALSE));
    EXPECT_FALSE(MoveFileEx(source.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(contents(path), "keep");

    // FILE_ATTRIBUTE_NORMAL means that no other attribute is set, so writing it clears the
    // read-only state, and it is also what reads back for a plain file.
    ASSERT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes(path.c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFile(path.c_str()));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileTest, HandlesAreRefusedAfterClosing)
{
    HANDLE file = CreateFile(pathOf("h.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The refusal must leave the handle open, since the CloseHandle that follows has to succeed.
    EXPECT_FALSE(FindClose(file)) << "a file is no search";
    ASSERT_TRUE(CloseHandle(file));
    // No handle is opened after the first close, so the old value cannot have been given out again
    // and each use of it below must be refused.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    DWORD done = 0;
    EXPECT_FALSE(WriteFile(file, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(CloseHandle(nullptr));
}

TEST_F(FileTest, DeleteOnCloseRemovesTheFile)
{
    const std::string path = pathOf("scratch.tmp");
    HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The name stays visible while the handle is open. Unlinking the file straight after opening
    // it, a common POSIX way to get a scratch file, would fail this check.
    EXPECT_TRUE(fs::exists(path));
    CloseHandle(file);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileTest, CopyAndMoveRespectExistingTargets)
{
    const std::string a = make("a.txt", "AAA");
    const std::string b = make("b.txt", "BB");
    // The last argument says whether an existing target is an error: TRUE refuses and leaves "BB"
    // alone, FALSE overwrites it.
    EXPECT_FALSE(CopyFile(a.c_str(), b.c_str(), TRUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
    EXPECT_EQ(contents(b), "BB");
    EXPECT_TRUE(CopyFile(a.c_str(), b.c_str(), FALSE));
    EXPECT_EQ(contents(b), "AAA");
    EXPECT_FALSE(CopyFile(pathOf("none.txt").c_str(), b.c_str(), FALSE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

    const std::string c = make("c.txt", "C");
    // MoveFile never replaces a target without the flag used below, and it reports
    // ERROR_ALREADY_EXISTS where CopyFile reports ERROR_FILE_EXISTS.
    EXPECT_FALSE(MoveFile(c.c_str(), b.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(MoveFileEx(c.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(contents(b), "C");
    EXPECT_FALSE(fs::exists(c));

    // a rename that only changes the case of the name
    EXPECT_TRUE(MoveFile(a.c_str(), pathOf("A.TXT").c_str()));
    // A lookup that ignores case finds a.txt when asked for A.TXT, so the move must not take its
    // own source for an existing target. The two checks need a file system that tells case apart.
    EXPECT_TRUE(fs::exists(pathOf("A.TXT")));
    EXPECT_FALSE(fs::exists(a));
}

// Every writer that replaces a whole file goes through a temporary beside it; a target
// whose name fills a file name's length must still be replaceable, and leave no temporary.
TEST_F(FileTest, WholeFileWritersReplaceATargetWhoseNameFillsTheLimit)
{
    // 251 characters plus the four of ".ini" make 255, the usual limit for one name on Linux file
    // systems. A temporary named by adding a suffix to the target's name would be too long to
    // create.
    const std::string name = std::string(251, 'n') + ".ini";
    const std::string copied = make("copied.ini", "[A]\r\nk=copied\r\n");
    struct Writer {
        const char* what;
        // A plain function pointer, so the lambdas in the table can capture nothing and receive
        // both paths as arguments. A null expected text means that only the written key is looked
        // for, not the exact layout of the file.
        bool (*write)(const std::string& target, const std::string& source);
        const char* expected;
    };
    const Writer writers[] = {
        {"replaceFileContents", [](const std::string& t, const std::string&) { return win32::replaceFileContents(t, "new"); },
         "new"},
        {"CopyFile", [](const std::string& t, const std::string& s) { return CopyFile(s.c_str(), t.c_str(), FALSE) != FALSE; },
         "[A]\r\nk=copied\r\n"},
        {"WritePrivateProfileString",
         [](const std::string& t, const std::string&) {
             return WritePrivateProfileString("A", "k", "written", t.c_str()) != FALSE;
         },
         nullptr},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.what);
        // Puts the target back to "old" for each writer, so each one replaces an existing file and
        // not just creates one.
        const std::string target = make(name, "old");
        ASSERT_TRUE(writer.write(target, copied));
        if (writer.expected != nullptr)
            EXPECT_EQ(contents(target), writer.expected);
        else
            EXPECT_NE(contents(target).find("k=written"), std::string::npos);
        // The iterator skips "." and "..", so the count must be two: copied.ini and the target. A
        // leftover temporary would make it three.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp.path()))
            ++entries;
        EXPECT_EQ(entries, 2u) << "a temporary was left beside the target";
    }
}

// A whole-file write names a file: a device or a pipe in its place is not
// swapped for a regular file (run as root, it would have replaced /dev/full).
TEST_F(FileTest, AWholeFileWriteLeavesWhatIsNoRegularFile)
{
    const std::string pipe = pathOf("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // On POSIX a rename onto a pipe succeeds and replaces it, so the writer has to look at the
    // target's type first. The test checks with is_fifo and does not read the pipe, as opening it
    // for reading would wait for a writer.
    EXPECT_FALSE(win32::replaceFileContents(pipe, "new"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(fs::is_fifo(pipe));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp.path()))
        ++entries;
    EXPECT_EQ(entries, 1u) << "a temporary was left beside the pipe";
}

TEST_F(FileTest, FoldersAndAttributes)
{
    const std::string folder = pathOf("Firmware");
    ASSERT_TRUE(CreateDirectory(folder.c_str(), nullptr));
    // mkdir on a file system that tells case apart would create a second folder here, so the
    // existing one must be found without regard to case.
    EXPECT_FALSE(CreateDirectory((temp.path().string() + "\\FIRMWARE").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectory(pathOf("no/such").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(GetFileAttributes((temp.path().string() + "\\firmware").c_str()), FILE_ATTRIBUTE_DIRECTORY);

    make("Firmware/boot.bin", "b");
    EXPECT_FALSE(RemoveDirectory(folder.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
    // The two mismatches have different codes: RemoveDirectory on a file gives ERROR_DIRECTORY,
    // while DeleteFile on a folder gives ERROR_ACCESS_DENIED.
    EXPECT_FALSE(RemoveDirectory(pathOf("Firmware/boot.bin").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIRECTORY));
    EXPECT_FALSE(DeleteFile(folder.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // Must succeed before the folder can go: RemoveDirectory takes only an empty folder.
    ASSERT_TRUE(DeleteFile(pathOf("firmware\\BOOT.BIN").c_str()));
    EXPECT_TRUE(RemoveDirectory(folder.c_str()));

    EXPECT_EQ(GetFileAttributes(pathOf("gone.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributes(pathOf("gone/x.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

namespace {

// Collects the names in the order the search returns them and stores in error why it ended:
// ERROR_NO_MORE_FILES after at least one match, or the error of FindFirstFile, in which case there
// is no search to close.
std::vector<std::string> findAll(const std::string& pattern, DWORD& error)
{
    std::vector<std::string> names;
    WIN32_FIND_DATA data;
    HANDLE search = FindFirstFile(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return names;
    }
    do {
        names.emplace_back(data.cFileName);
    } while (FindNextFile(search, &data));
    // Taken before FindClose, which could change the last error.
    error = GetLastError();
    FindClose(search);
    return names;
}

} // namespace

TEST_F(FileTest, FindFirstFileMatchesWildcardsIgnoringCase)
{
    // The expected lists are compared in order, so the search must return sorted names whatever
    // order the files were created in. The sort ignores case: "delta" comes before
    // "Epsilon.ini.bak", although a capital 'E' has the lower character code.
    for (const char* name : {"Alpha.INI", "beta.ini", "gamma.txt", "delta", "Epsilon.ini.bak"})
        make(std::string("Panels/") + name, "x");
    const std::string folder = temp.path().string() + "\\PANELS\\";
    using Names = std::vector<std::string>;
    // A name without a dot is matched as if it ended in one, so "*.*" and "*a*.*" accept "delta"
    // and "*." selects it. The ".*" is not simply dropped: "Epsilon.ini.bak" has its only 'a'
    // after the last dot, so "*a*.*" rejects it.
    struct Case {
        const char* pattern;
        Names expected;
        DWORD error;
    } cases[] = {
        {"*.ini", {"Alpha.INI", "beta.ini"}, ERROR_NO_MORE_FILES},
        {"*.INI", {"Alpha.INI", "beta.ini"}, ERROR_NO_MORE_FILES},
        {"*.*", {".", "..", "Alpha.INI", "beta.ini", "delta", "Epsilon.ini.bak", "gamma.txt"}, ERROR_NO_MORE_FILES},
        {"*", {".", "..", "Alpha.INI", "beta.ini", "delta", "Epsilon.ini.bak", "gamma.txt"}, ERROR_NO_MORE_FILES},
        {"?eta.*", {"beta.ini"}, ERROR_NO_MORE_FILES},
        {"*a*.*", {"Alpha.INI", "beta.ini", "delta", "gamma.txt"}, ERROR_NO_MORE_FILES},
        {"*.", {".", "..", "delta"}, ERROR_NO_MORE_FILES},
        {"GAMMA.TXT", {"gamma.txt"}, ERROR_NO_MORE_FILES},
        {"*.xyz", {}, ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        DWORD error = 0;
        EXPECT_EQ(findAll(folder + c.pattern, error), c.expected) << c.pattern;
        EXPECT_EQ(error, c.error) << c.pattern;
    }
    DWORD error = 0;
    // A missing folder is told apart from a folder without a match, which gave
    // ERROR_FILE_NOT_FOUND in the table.
    EXPECT_TRUE(findAll(pathOf("nowhere/*.*"), error).empty());
    EXPECT_EQ(error, DWORD(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileTest, FindDataDescribesTheEntry)
{
    make("Data/file.bin", std::string(1234, 'z'));
    WIN32_FIND_DATA data;
    HANDLE search = FindFirstFile(pathOf("data/FILE.BIN").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    // The search can be closed before the checks because the results lie in the caller's own
    // structure.
    FindClose(search);
    // The name comes back as stored on disk, not as spelled in the request.
    EXPECT_STREQ(data.cFileName, "file.bin");
    EXPECT_EQ(data.nFileSizeLow, 1234u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    // after 2001-01-01, in 100 ns units since 1601
    const std::uint64_t written = (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    // From 1601 to 2001 are 146097 days, or 12622780800 seconds, and ten million units per second
    // give this bound. A present-day time still counted from 1970 would fall well below it, so the
    // check catches a missing epoch shift.
    EXPECT_GT(written, 126227808000000000ull);
}

TEST(Wildcard, MatchesAsWindowsDoes)
{
    // A '?' stands for exactly one character, so "a?c" rejects "ac", while '*' may stand for none,
    // so "*" accepts an empty name. "x.*" accepts "x" through the dot implied at the end of a name
    // that has none.
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "noext", true},     {"*.dat", "GENERIC.DAT", true}, {"*.dat", "x.data", false},
        {"a?c", "abc", true},       {"a?c", "ac", false},           {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false}, {"*", "", true},                {"P32MPLC1??.so", "p32mplc140.SO", true},
        {"*.", "a.b", false},       {"*.", "ab", true},             {"**x", "abx", true},
        {"*a*.*", "delta", true},   {"*.d?t", "x.dat", true},       {"x.*", "x", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win32::matchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

TEST_F(FileTest, TemporaryFileNames)
{
    char name[MAX_PATH];
    // Zero asks the call to choose a number and create the file. Only the first three letters of
    // the prefix are used, so "pavimo" becomes "pav", followed by the number in upper-case
    // hexadecimal.
    const UINT number = GetTempFileName(temp.path().c_str(), "pavimo", 0, name);
    ASSERT_NE(number, 0u);
    EXPECT_TRUE(fs::exists(name)) << "a generated name is created, so it stays taken";
    char expected[32];
    std::snprintf(expected, sizeof expected, "pav%X.tmp", number);
    EXPECT_EQ(fs::path(name).filename().string(), expected);
    EXPECT_EQ(fs::path(name).parent_path(), temp.path());

    // A number given by the caller is used as it is and nothing is created: 0x1A gives "ab1A.tmp",
    // and the name may be taken by someone else.
    EXPECT_EQ(GetTempFileName(temp.path().c_str(), "ab", 0x1A, name), 0x1Au);
    EXPECT_EQ(fs::path(name).filename().string(), "ab1A.tmp");
    EXPECT_FALSE(fs::exists(name));

    EXPECT_EQ(GetTempFileName(pathOf("missing").c_str(), "x", 0, name), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIRECTORY));
}

TEST(FolderNames, ReportTheNeededSizeWhenTheBufferIsTooSmall)
{
    char path[MAX_PATH];
    const DWORD length = GetTempPath(sizeof path, path);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::strlen(path), length);
    EXPECT_EQ(path[length - 1], '/');
    char tiny[2];
    // On success the length leaves out the terminator; when the buffer is too small the result is
    // the size needed with it, hence one more. A caller detects the failure by a result larger
    // than its buffer.
    EXPECT_EQ(GetTempPath(sizeof tiny, tiny), length + 1);

    const DWORD current = GetCurrentDirectory(sizeof path, path);
    EXPECT_EQ(std::string(path, current), fs::current_path().string());
    EXPECT_EQ(GetCurrentDirectory(0, nullptr), current + 1);
}

TEST(FolderNames, FullPathNamesAreNormalisedAgainstTheCurrentFolder)
{
    char full[MAX_PATH];
    LPSTR filePart = nullptr;
    // The ".." cancels "b", leaving a/c.txt below the current folder. The test creates neither
    // folder, so the path is worked out from its text.
    const DWORD length = GetFullPathName("a\\b\\..\\c.txt", sizeof full, full, &filePart);
    const std::string expected = (fs::current_path() / "a/c.txt").string();
    EXPECT_EQ(std::string(full, length), expected);
    ASSERT_NE(filePart, nullptr);
    EXPECT_STREQ(filePart, "c.txt");
    // The drive letter is dropped and "." removed, which leaves "/x/y.ini" with 8 characters. The
    // small buffer below therefore needs 9.
    EXPECT_EQ(GetFullPathName("C:\\x\\.\\y.ini", sizeof full, full, nullptr), 8u);
    EXPECT_STREQ(full, "/x/y.ini");
    char tiny[4];
    EXPECT_EQ(GetFullPathName("/x/y.ini", sizeof tiny, tiny, &filePart), 9u);
    // filePart still pointed at "c.txt" from the first call, so a null here proves that the
    // failing call reset it.
    EXPECT_EQ(filePart, nullptr);
}

TEST(FolderNames, SetCurrentDirectoryFindsTheFolderWhateverItsCase)
{
    testsupport::TempFolder temp;
    fs::create_directories(temp.path() / "Work");
    const fs::path before = fs::current_path();
    ASSERT_TRUE(SetCurrentDirectory((temp.path().string() + "\\WORK").c_str()));
    const fs::path now = fs::current_path();
    // Restored before the checks and before the temporary folder is destroyed, so that later tests
    // do not start in a folder that is gone.
    fs::current_path(before);
    // The system reports the current folder with links resolved, so the expected path is made
    // canonical in case the temporary folder is reached through a link.
    EXPECT_EQ(now, fs::canonical(temp.path() / "Work"));
    EXPECT_FALSE(SetCurrentDirectory((temp.path().string() + "/none").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

namespace {

// A handle kind of another area, to show that the generic functions dispatch by kind.
class EchoObject final : public win32::HandleObject {
public:
    bool read(void* buffer, DWORD size, DWORD& done, OVERLAPPED*) override
    {
        // Delivers at most three bytes and never more than the caller's buffer holds.
        done = std::min<DWORD>(size, 3);
        std::memcpy(buffer, "abc", done);
        return true;
    }
    bool close() override
    {
        *closed = true;
        return true;
    }
    // Shared so that a test can keep its own reference and read the flag independently of the
    // object's lifetime.
    std::shared_ptr<bool> closed = std::make_shared<bool>(false);
};

} // namespace

TEST(HandleRegistry, DispatchesToTheKindOfTheHandle)
{
    auto echo = std::make_shared<EchoObject>();
    const auto closed = echo->closed;
    HANDLE handle = win32::registerHandle(echo);
    char buffer[8];
    DWORD done = 0;
    ASSERT_TRUE(ReadFile(handle, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "abc");
    // EchoObject overrides only read and close, so the write falls to the base class, which
    // refuses it with ERROR_INVALID_HANDLE although the handle is open.
    EXPECT_FALSE(WriteFile(handle, "x", 1, &done, nullptr)) << "this kind cannot be written";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(win32::findHandleOf<EchoObject>(handle), echo);
    EXPECT_TRUE(CloseHandle(handle));
    EXPECT_TRUE(*closed);
    // Closing also takes the handle out of the registry; the object itself is still alive here
    // through echo.
    EXPECT_EQ(win32::findHandle(handle), nullptr);
}

TEST(DeviceNames, GoToTheRegisteredOpener)
{
    std::string opened;
    // The callback refers to the local string opened, so it must not stay registered after this
    // test returns. It copies the device name into that string, because a string_view does not own
    // its text.
    win32::setDeviceOpener([&](std::string_view device, DWORD, DWORD) {
        opened = device;
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    });
    EXPECT_EQ(CreateFile("\\\\.\\COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(opened, "COM3");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // An empty function removes the opener; device names then fail with ERROR_FILE_NOT_FOUND.
    win32::setDeviceOpener({});
    EXPECT_EQ(CreateFile("\\\\.\\COM3", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(FolderNames, TheWindowsFolderIsASettingWithADefaultInTheUsersData)
{
    const char* saved = std::getenv("PAVIMO_WINDIR");
    // Copied because setenv may invalidate the pointer getenv returned. Afterwards saved only
    // tells whether the variable had been set at all.
    const std::string kept = saved ? saved : "";
    // A trailing slash is dropped from the setting, and a variable that is set but empty counts as
    // unset, so both fall back to the folder under XDG_DATA_HOME.
    const struct {
        const char* windir;  // null: unset
        const char* dataHome;
        std::string expected;
    } cases[] = {
        {"/srv/win/", "/data", "/srv/win"},
        {nullptr, "/data", "/data/pavimo/windows"},
        {"", "/data", "/data/pavimo/windows"},
    };
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const std::string keptData = savedData ? savedData : "";
    for (const auto& c : cases) {
        if (c.windir) setenv("PAVIMO_WINDIR", c.windir, 1); else unsetenv("PAVIMO_WINDIR");
        setenv("XDG_DATA_HOME", c.dataHome, 1);
        char path[MAX_PATH];
        const UINT length = GetWindowsDirectory(path, sizeof path);
        EXPECT_EQ(std::string(path, length), c.expected) << (c.windir ? c.windir : "unset");
        char tiny[3];
        // For "/srv/win" the length is 8, so a three-byte buffer is answered with 9, the size
        // including the terminator.
        EXPECT_EQ(GetWindowsDirectoryA(tiny, sizeof tiny), length + 1);
    }
    // A variable that was unset before is unset again and not left empty, as other code may tell
    // the two apart.
    if (saved) setenv("PAVIMO_WINDIR", kept.c_str(), 1); else unsetenv("PAVIMO_WINDIR");
    if (savedData) setenv("XDG_DATA_HOME", keptData.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}
