/*
 * Checks files on disk, files in memory, text files with Windows line ends, the exception macros
 * and the lookup of classes by name. The disk tests work in a temporary folder of their own and
 * often read the result back through the standard library, so a file class is not checked only
 * against itself. Failures are tested by the cause code they report. Exceptions are thrown as
 * pointers: a handler frees them, or hands them on to one that does.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "afx/afx.h"
#include "testsupport/TempFolder.h"

namespace {

std::string readAll(const std::filesystem::path& path) {
    // Binary mode leaves CR LF pairs as they are, which the line end test relies on.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CFileTest, WriteSeekReadAndLength) {
    testsupport::TempFolder folder;
    const std::string path = (folder.path() / "data.bin").string();
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetLength(), 11u);
    // Seek returns the new position from the start: 11 - 5 = 6. The read then gets the 5 bytes
    // that are left of the 16 asked for, and the zeroed buffer terminates them.
    EXPECT_EQ(file.Seek(-5, CFile::end), 6);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "world");
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    // Cuts the file to "hello", so the end is at 5.
    file.SetLength(5);
    EXPECT_EQ(file.SeekToEnd(), 5u);
    EXPECT_EQ(file.GetFileName(), "data.bin");
    EXPECT_EQ(file.GetFileTitle(), "data");
    file.Close();
    EXPECT_EQ(readAll(path), "hello");
}

TEST(CFileTest, NoTruncateKeepsTheContents) {
    testsupport::TempFolder folder;
    const auto path = folder.write("keep.txt", "abc");
    // modeCreate would empty an existing file; modeNoTruncate keeps it. Writing still starts at
    // the front, so the seek to the end is needed to append.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    file.SeekToEnd();
    file.Write("d", 1);
    file.Close();
    EXPECT_EQ(readAll(path), "abcd");
}

TEST(CFileTest, FindsExistingNamesWhateverTheirCase) {
    testsupport::TempFolder folder;
    folder.write("Mixed.DAT", "x");
    // Uses a backslash and a different case from the file on disk. Both have to be resolved on a
    // file system that tells case apart.
    const std::string windowsPath = folder.path().string() + "\\mixed.dat";
    CFile file;
    EXPECT_TRUE(file.Open(windowsPath.c_str(), CFile::modeRead));
}

TEST(CFileTest, OpenFailuresReportTheirCause) {
    testsupport::TempFolder folder;
    struct Case {
        const char* name;
        std::string path;
        UINT flags;
        int cause;
    };
    // A missing folder reports the same cause as a missing file, and a folder opened as a file is
    // an access error. An empty name has to carry a system error number as well.
    const Case cases[] = {
        {"missing file", (folder.path() / "none.bin").string(), CFile::modeRead, CFileException::fileNotFound},
        {"missing folder", (folder.path() / "none" / "x.bin").string(), CFile::modeCreate | CFile::modeWrite,
         CFileException::fileNotFound},
        {"a folder", folder.path().string(), CFile::modeRead, CFileException::accessDenied},
        {"empty name", "", CFile::modeRead, CFileException::fileNotFound},
    };
    for (const auto& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error)) << c.name;
        EXPECT_EQ(error.m_cause, c.cause) << c.name;
        EXPECT_NE(error.m_lOsError, 0) << c.name;
    }
    try {
        // The constructor has no return value to report with, so it throws where Open answers
        // FALSE.
        CFile file((folder.path() / "none.bin").c_str(), CFile::modeRead);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_lOsError, ENOENT);
        char message[256];
        EXPECT_TRUE(e->GetErrorMessage(message, sizeof message));
        // The temporary folder's name changes from run to run, so only the fixed end of the
        // message is looked for.
        EXPECT_NE(std::strstr(message, "none.bin was not found."), nullptr);
        e->Delete();
    }
}

TEST(CFileTest, RemoveAndRenameFollowWindowsRules) {
    testsupport::TempFolder folder;
    const auto a = folder.write("a.txt", "a");
    const auto b = folder.write("b.txt", "b");
    // Returns the cause of a failed action, or -1 if it raised nothing. The cause is copied before
    // Delete because the exception is gone afterwards.
    const auto cause = [](auto action) {
        try {
            action();
        } catch (CFileException* e) {
            const int c = e->m_cause;
            e->Delete();
            return c;
        }
        return -1;
    };
    // A plain POSIX rename would silently replace b.txt. Here an existing target is refused and
    // keeps its contents.
    EXPECT_EQ(cause([&] { CFile::Rename(a.c_str(), b.c_str()); }), CFileException::accessDenied);
    EXPECT_EQ(readAll(b), "b");
    const auto c = folder.path() / "c.txt";
    EXPECT_EQ(cause([&] { CFile::Rename(a.c_str(), c.c_str()); }), -1);
    EXPECT_EQ(readAll(c), "a");
    EXPECT_EQ(cause([&] { CFile::Remove(c.c_str()); }), -1);
    EXPECT_EQ(cause([&] { CFile::Remove(c.c_str()); }), CFileException::fileNotFound);
    // Remove is for files only; a folder is refused with an access error.
    EXPECT_EQ(cause([&] { CFile::Remove(folder.path().c_str()); }), CFileException::accessDenied);

    CFileStatus status;
    EXPECT_TRUE(CFile::GetStatus(b.c_str(), status));
    EXPECT_EQ(status.m_size, 1);
    EXPECT_FALSE(CFile::GetStatus(c.c_str(), status));
}

TEST(CFileTest, UseOfAClosedFileRaises) {
    CFile file;
    try {
        file.Write("x", 1);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::invalidFile);
        e->Delete();
    }
}

TEST(CMemFileTest, GrowsAndDetaches) {
    CMemFile file(4);
    file.Write("abcdef", 6);
    // Seeks two bytes past the end at 6. The later write fills the gap with zeros and makes the
    // length 8 + 1 = 9.
    file.Seek(8, CFile::begin);
    file.Write("z", 1);
    EXPECT_EQ(file.GetLength(), 9u);
    file.SeekToBegin();
    char buffer[9];
    EXPECT_EQ(file.Read(buffer, 9), 9u);
    // The expected text is given its length because it holds zero bytes at 6 and 7, which would
    // otherwise end it early.
    EXPECT_EQ(std::string(buffer, 9), std::string("abcdef\0\0z", 9));
    EXPECT_EQ(file.Read(buffer, 9), 0u);
    BYTE* data = file.Detach();
    EXPECT_EQ(file.GetLength(), 0u);
    std::free(data);
}

// Many small writes grow the buffer step by step (a card image is written a
// page at a time): every byte stays where it was written.
TEST(CMemFileTest, ManySmallWritesKeepEveryByte) {
    CMemFile file;
    std::string written;
    // Writes 88890 digits and 20000 commas, 108890 bytes in pieces of 2 to 6, so the buffer has to
    // grow many times.
    for (int i = 0; i < 20000; ++i) {
        const std::string piece = std::to_string(i) + ",";
        file.Write(piece.data(), UINT(piece.size()));
        written += piece;
    }
    // Stops the test on a mismatch, since the comparison below reads written.size() bytes from the
    // detached buffer.
    ASSERT_EQ(file.GetLength(), written.size());
    const std::unique_ptr<BYTE, decltype(&std::free)> data(file.Detach(), &std::free);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.get()), written.size()), written);
}

TEST(CMemFileTest, FixedBufferRefusesToGrow) {
    BYTE buffer[4] = {1, 2, 3, 4};
    // The file works directly on the caller's array and cannot enlarge it. Writing 3 bytes at
    // position 2 would need 5 of the 4 bytes.
    CMemFile file(buffer, sizeof buffer);
    EXPECT_EQ(file.GetLength(), 4u);
    file.Seek(2, CFile::begin);
    try {
        file.Write("xyz", 3);
        ADD_FAILURE() << "no exception";
    } catch (CMemoryException* e) {
        e->Delete();
    }
    // The last byte is unchanged: the write is refused as a whole and does not fill up what room
    // there is.
    EXPECT_EQ(buffer[3], 4);
    try {
        file.Seek(-1, CFile::begin);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
}

TEST(CStdioFileTest, TextModeWritesWindowsLineEnds) {
    testsupport::TempFolder folder;
    const std::string path = (folder.path() / "lines.txt").string();
    {
        // The block ends the file's life, which closes it and puts the text on disk before it is
        // read back.
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteString("one\ntwo\n");
        file.WriteString("three");
    }
    EXPECT_EQ(readAll(path), "one\r\ntwo\r\nthree");
    CStdioFile file(path.c_str(), CFile::modeRead);
    CString line;
    // Reading into a CString drops the line end, while reading into a char buffer keeps it as a
    // single "\n". The last line has no line end and still counts as a line; only the next call
    // reports the end.
    EXPECT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "one");
    char buffer[16];
    EXPECT_STREQ(file.ReadString(buffer, sizeof buffer), "two\n");
    EXPECT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "three");
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(file.ReadString(buffer, sizeof buffer), nullptr);
}

TEST(ExceptionMacrosTest, CatchFreesTheExceptionAndThrowLastPassesItOn) {
    bool caught = false;
    TRY {
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    CATCH(CFileException, e) {
        ADD_FAILURE() << "wrong handler";
    }
    AND_CATCH(CArchiveException, e) {
        // The macro frees the exception when the handler ends, so the result is copied into a bool
        // that can be checked afterwards.
        caught = e->m_cause == CArchiveException::badClass;
    }
    END_CATCH
    EXPECT_TRUE(caught);

    CException* passedOn = nullptr;
    try {
        TRY {
            AfxThrowFileException(CFileException::diskFull);
        }
        CATCH_ALL(e) {
            // Passes the same exception on and keeps CATCH_ALL from freeing it. The outer handler
            // becomes responsible, and the test calls Delete at its end.
            THROW_LAST();
        }
        END_CATCH_ALL
    } catch (CFileException* e) {
        passedOn = e;
    }
    ASSERT_NE(passedOn, nullptr);
    EXPECT_TRUE(passedOn->IsKindOf(RUNTIME_CLASS(CException)));
    passedOn->Delete();
}

TEST(RuntimeClassTest, FindsClassesByNameAndCreatesThem) {
    EXPECT_EQ(CRuntimeClass::FromName("CStringList"), RUNTIME_CLASS(CStringList));
    // Class names have to match exactly, including case.
    EXPECT_EQ(CRuntimeClass::FromName("cstringlist"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    // Creates an object from the name alone and returns it as a CObject; the caller owns it. A
    // class that is not set up for creation gives null instead, as CFile shows below.
    CObject* created = CRuntimeClass::CreateObject("CMapStringToString");
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(created->IsSerializable());
    delete created;
    EXPECT_EQ(CRuntimeClass::CreateObject("CFile"), nullptr);  // not creatable
    // The relation runs one way: CMemFile derives from CFile, not the reverse.
    EXPECT_TRUE(RUNTIME_CLASS(CMemFile)->IsDerivedFrom(RUNTIME_CLASS(CFile)));
    EXPECT_FALSE(RUNTIME_CLASS(CFile)->IsDerivedFrom(RUNTIME_CLASS(CMemFile)));
}

} // namespace
