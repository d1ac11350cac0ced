#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testsupport/TempFolder.h"
#include "model/chunks/Crc32Dynamic.h"
#include "win32/memory.h"

namespace {

class Crc32Test : public ::testing::Test {
protected:
    void SetUp() override { crc.Init(); }
    CCrc32Dynamic crc;
    testsupport::TempFolder folder;
};

using FileRoute = DWORD (CCrc32Dynamic::*)(LPCSTR, DWORD&) const;
const FileRoute kFileRoutes[] = {&CCrc32Dynamic::FileCrc32Streams, &CCrc32Dynamic::FileCrc32Win32,
                                 &CCrc32Dynamic::FileCrc32Filemap, &CCrc32Dynamic::FileCrc32Assembly};

TEST_F(Crc32Test, TextsGiveTheStandardCheckValue) {
    DWORD value = 1;
    EXPECT_EQ(crc.StringCrc32("123456789", value), 0u);
    EXPECT_EQ(value, 0xCBF43926u);
    EXPECT_EQ(crc.StringCrc32("", value), 0u);
    EXPECT_EQ(value, 0u);
}

TEST_F(Crc32Test, EveryFileRouteGivesTheSameValue) {
    const std::string name = folder.write("check.bin", "123456789").string();
    const std::string empty = folder.write("empty.bin", "").string();
    for (FileRoute route : kFileRoutes) {
        DWORD value = 0;
        EXPECT_EQ((crc.*route)(name.c_str(), value), 0u);
        EXPECT_EQ(value, 0xCBF43926u);
        EXPECT_EQ((crc.*route)(empty.c_str(), value), 0u);
        EXPECT_EQ(value, 0u);
    }
}

TEST_F(Crc32Test, AFileLargerThanOneViewReadsAlike) {
    std::string bytes(CRC32_MAP_VIEW + 12345, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + (i >> 11));
    const std::string name = folder.write("large.bin", bytes).string();
    DWORD mapped = 0, read = 1;
    ASSERT_EQ(crc.FileCrc32Filemap(name.c_str(), mapped), 0u);
    ASSERT_EQ(crc.FileCrc32Win32(name.c_str(), read), 0u);
    EXPECT_EQ(mapped, read);
}

TEST_F(Crc32Test, MissingFilesAnswerTheirRoutesError) {
    const std::string name = (folder.path() / "missing.bin").string();
    for (FileRoute route : kFileRoutes) {
        DWORD value = 5;
        EXPECT_NE((crc.*route)(name.c_str(), value), 0u);
        EXPECT_EQ(value, 0u);
    }
    DWORD value = 0;
    const DWORD streamState = crc.FileCrc32Streams(name.c_str(), value);
    EXPECT_TRUE(streamState == 2 || streamState == 4 || streamState == 6) << streamState;
}

TEST_F(Crc32Test, WithoutTableEveryOperationAnswersTheCrcError) {
    crc.Free();
    const std::string name = folder.write("check.bin", "123456789").string();
    DWORD value = 5;
    EXPECT_EQ(crc.StringCrc32("123456789", value), CRC32_ERROR_NO_TABLE);
    EXPECT_EQ(value, 0u);
    for (FileRoute route : kFileRoutes) {
        value = 5;
        EXPECT_EQ((crc.*route)(name.c_str(), value), CRC32_ERROR_NO_TABLE);
        EXPECT_EQ(value, 0u);
    }
}

TEST_F(Crc32Test, MemoryBlocksGiveTheUninvertedRegister) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 9);
    std::memcpy(GlobalLock(block), "123456789", 9);
    GlobalUnlock(block);
    EXPECT_EQ(crc.MemoryCrc32(block), 0x340BC6D9u);
    GlobalFree(block);

    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    EXPECT_EQ(crc.MemoryCrc32(empty), 0xFFFFFFFFu);
    GlobalFree(empty);
    EXPECT_EQ(crc.MemoryCrc32(0), 0u);
    EXPECT_EQ(crc.MemoryCrc32(empty), 0u);  // freed: cannot be locked
}

}  // namespace
