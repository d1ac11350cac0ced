// The status check of upload recovery files, and the codec's exports by name
// and by number.
#include <gtest/gtest.h>

#include <vector>

#include "CodecTestSupport.h"
#include "RecoveryFile.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace saveget {
namespace {

using savegettest::recoveryFile;

TEST(RecoveryFile, Statuses) {
    auto good = recoveryFile(0, {{2, 3}, {1, 4}});
    EXPECT_EQ(RecoveryFileStatus(good.data(), static_cast<DWORD>(good.size())), kRecoveryGood);
    EXPECT_EQ(RecoveryDataStart(good.data()), 12u + 28u);

    std::vector<BYTE> empty(20, 0);
    EXPECT_EQ(RecoveryFileStatus(empty.data(), 20), kRecoveryEmpty);

    std::vector<BYTE> oneRecord(33, 0);
    oneRecord[9] = 1;  // H = 34
    EXPECT_EQ(RecoveryFileStatus(oneRecord.data(), 33), kRecoveryShort);
    EXPECT_EQ(RecoveryFileStatus(good.data(), static_cast<DWORD>(good.size() - 1)), kRecoveryShort);
    EXPECT_EQ(RecoveryFileStatus(good.data(), 8), kRecoveryShort);

    auto sameBytes = good;
    sameBytes[5] = sameBytes[4];
    EXPECT_EQ(RecoveryFileStatus(sameBytes.data(), static_cast<DWORD>(sameBytes.size())), kRecoveryBadChecksum);
    auto changedData = good;
    changedData[RecoveryDataStart(good.data())] ^= 0x10;
    EXPECT_EQ(RecoveryFileStatus(changedData.data(), static_cast<DWORD>(changedData.size())), kRecoveryBadChecksum);

    // Only the low 16 bits of the length count.
    EXPECT_EQ(RecoveryFileStatus(good.data(), 0x10000 + static_cast<DWORD>(good.size())), kRecoveryGood);
}

TEST(RecoveryFile, SixteenByteRecordsDoNotReadPastTheFile) {
    // Ten 16-byte records start their data at 172, behind the counted head of 160.
    std::vector<std::pair<WORD, WORD>> records(10, {1, 1});
    auto file = recoveryFile(1, records);
    EXPECT_EQ(RecoveryDataStart(file.data()), 172u);
    const DWORD counted = 14 * 10 + 20 + 10;
    ASSERT_GE(file.size(), counted);
    EXPECT_EQ(RecoveryFileStatus(file.data(), counted), kRecoveryShort);
    EXPECT_EQ(RecoveryFileStatus(file.data(), static_cast<DWORD>(file.size())), kRecoveryGood);
}

TEST(RecoveryFile, SixteenByteRecordsAreReadSixteenBytesApart) {
    // Three records of different sizes: read 14 bytes apart, the second and
    // third would count bytes of their neighbours.
    auto file = recoveryFile(1, {{2, 3}, {1, 5}, {4, 1}});
    EXPECT_EQ(RecoveryDataStart(file.data()), 12u + 48u);
    EXPECT_EQ(RecoveryFileStatus(file.data(), static_cast<DWORD>(file.size())), kRecoveryGood);
    EXPECT_EQ(RecoveryFileStatus(file.data(), static_cast<DWORD>(file.size() - 1)), kRecoveryShort);
    auto lastByte = file;
    lastByte[RecoveryDataStart(file.data()) + 6 + 5 + 4 - 1] ^= 0x01;
    EXPECT_EQ(RecoveryFileStatus(lastByte.data(), static_cast<DWORD>(lastByte.size())), kRecoveryBadChecksum);
}

TEST(RecoveryFile, RecordsPastTheGivenLengthAreNotRead) {
    // Forty 16-byte records end at 652; the counted head (580) fits in 600 bytes.
    std::vector<BYTE> file(600, 0);
    file[0] = 1;
    file[9] = 40;
    EXPECT_EQ(RecoveryFileStatus(file.data(), static_cast<DWORD>(file.size())), kRecoveryShort);
}

TEST(CodecExports, ByNameAndByNumber) {
    savegettest::Codec codec;
    ASSERT_NE(codec.module, nullptr);
    const std::pair<WORD, const char*> exports[] = {
        {2, "GetProject"}, {3, "SaveProject"}, {4, "SizeofProject"}, {5, "GetURFFileStatus"}, {6, "IsUploadSupported"}};
    for (auto [ordinal, name] : exports) {
        const FARPROC byName = GetProcAddress(codec.module, name);
        ASSERT_NE(byName, nullptr) << name;
        EXPECT_EQ(GetProcAddress(codec.module, MAKEINTRESOURCE(ordinal)), byName) << name;
    }
}

TEST(CodecExports, UploadFlagWithinTheGivenLength) {
    savegettest::Codec codec;
    BYTE head[64] = {};
    head[0] = 37;
    head[37 + 15] = 0x01;
    EXPECT_EQ(codec.isUploadSupported(head, 64), 1);
    EXPECT_EQ(codec.isUploadSupported(head, 36), 0);
    EXPECT_EQ(codec.isUploadSupported(head, 52), 0);  // the flags byte itself lies outside
    EXPECT_EQ(codec.sizeofProject(head), 0u);
}

}  // namespace
}  // namespace saveget
