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

// A file with records of (count, size) pairs and data bytes 1, 2, 3, ...
std::vector<BYTE> recoveryFile(BYTE format, const std::vector<std::pair<WORD, WORD>>& records, WORD m = 0) {
    const std::size_t recordSize = format == 1 ? 16 : 14;
    std::vector<BYTE> file(12 + recordSize * records.size(), 0);
    file[0] = format;
    file[8] = static_cast<BYTE>(records.size() >> 8);
    file[9] = static_cast<BYTE>(records.size());
    file[10] = static_cast<BYTE>(m >> 8);
    file[11] = static_cast<BYTE>(m);
    unsigned dataLength = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        BYTE* record = file.data() + 12 + recordSize * i;
        record[4] = static_cast<BYTE>(records[i].first >> 8);
        record[5] = static_cast<BYTE>(records[i].first);
        record[6] = static_cast<BYTE>(records[i].second >> 8);
        record[7] = static_cast<BYTE>(records[i].second);
        dataLength += records[i].first * records[i].second;
    }
    unsigned sum = 0;
    for (unsigned i = 0; i < dataLength; ++i) {
        file.push_back(static_cast<BYTE>(i + 1));
        sum += i + 1;
    }
    // Room up to the counted head size, as the panel writes it.
    const std::size_t head = 14 * records.size() + 2 * m + 20;
    if (file.size() < head + dataLength) file.resize(head + dataLength, 0);
    file[4] = static_cast<BYTE>(sum);
    file[5] = static_cast<BYTE>(~sum);
    return file;
}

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
