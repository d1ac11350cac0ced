#include "SVGROMImage.h"

#include <ctime>

#include "afx/CFile.h"

namespace {

constexpr std::size_t kRecordHeadSize = 23;
constexpr std::size_t kLongestName = 255;  // the name's length is one byte

void putLocalTime(BYTE* at, std::int64_t seconds) {
    const std::time_t time = std::time_t(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    at[0] = BYTE(local.tm_sec);
    at[1] = BYTE(local.tm_min);
    at[2] = BYTE(local.tm_hour);
    at[3] = BYTE(local.tm_mday);
    at[4] = BYTE(local.tm_mon + 1);
    WriteLittle16(at + 5, std::uint16_t(local.tm_year + 1900));
}

}  // namespace

int CSVGROMImage::RecordSize(const std::string& path) {
    CFileStatus status;
    if (path.empty() || !CFile::GetStatus(path.c_str(), status)) return 0;
    return int(kRecordHeadSize + NameOfPath(path).size() + std::size_t(status.m_size));
}

BOOL CSVGROMImage::Load(const std::string& path) {
    CFileStatus status;
    if (path.empty() || !CFile::GetStatus(path.c_str(), status) || RecordSize(path) < 1) return FALSE;
    const std::string name = NameOfPath(path);
    if (name.size() > kLongestName) return FALSE;
    const std::optional<ByteVector> bytes = ReadFileBytes(path);
    if (!bytes) return FALSE;
    ByteVector record(kRecordHeadSize + name.size() + bytes->size(), 0);
    record[0] = 1;
    putLocalTime(&record[5], status.m_atime);
    record[12] = BYTE(name.size());
    std::copy(name.begin(), name.end(), record.begin() + 13);
    WriteLittle32(&record[17 + name.size()], std::uint32_t(bytes->size()));
    std::copy(bytes->begin(), bytes->end(), record.begin() + std::ptrdiff_t(kRecordHeadSize + name.size()));
    m_record = std::move(record);
    return TRUE;
}
