#include "DownloadImages.h"

#include <cstring>

ByteVector LogicImage(const ByteVector& file) {
    ByteVector image(file.size() < kLogicImageSize ? kLogicImageSize - file.size() : 0, 0xFF);
    image.insert(image.end(), file.begin(), file.end());
    return image;
}

ByteVector EmbeddedSystemImage(int command, const ByteVector& file, std::time_t modified) {
    const std::string name = command == 31 ? "WceBoot" : "WceImage";
    const std::size_t n = name.size();
    ByteVector record(23 + n, 0);
    record[0] = command == 31 ? 1 : 5;
    std::tm local{};
    localtime_r(&modified, &local);
    record[5] = BYTE(local.tm_sec);
    record[6] = BYTE(local.tm_min);
    record[7] = BYTE(local.tm_hour);
    record[8] = BYTE(local.tm_mday);
    record[9] = BYTE(local.tm_mon + 1);
    WriteLittle16(&record[10], std::uint16_t(local.tm_year + 1900));
    record[12] = BYTE(n);
    std::memcpy(&record[13], name.data(), n);
    WriteLittle32(&record[13 + n], 0x04000000u);
    WriteLittle32(&record[17 + n], std::uint32_t(file.size() + n + 23));
    record[21 + n] = 0x0C;
    record[22 + n] = 0x0F;
    record.insert(record.end(), file.begin(), file.end());
    return record;
}
