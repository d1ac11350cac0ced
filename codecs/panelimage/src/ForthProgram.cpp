#include "ForthProgram.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CodecMessages.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace saveget {
namespace {

constexpr DWORD kForthRecordSize = 262;
constexpr BYTE kForthEnabled = 0x04;  // in the project's display options
constexpr DWORD kForthHead = 10;

DWORD refuse(UINT message, DWORD cursor) {
    MessageBox(nullptr, CodecString(message).c_str(), ProductCaption().c_str(), MB_OK | MB_ICONWARNING);
    return cursor;
}

}  // namespace

DWORD WriteForthProgram(sPROJECT& project, Image& image, DWORD cursor) {
    const auto record = win32::resolve(projectDword(project, project::kForthRecord), kForthRecordSize);
    if (record.empty() || record[0] == 0) return cursor;
    const std::string name(reinterpret_cast<const char*>(record.data()),
                           strnlen(reinterpret_cast<const char*>(record.data()), kForthRecordSize));
    if (!(projectByte(project, project::kDisplayOptions) & kForthEnabled)) {
        MessageBox(nullptr, CodecString(kMessageForthNotEnabled).c_str(), "", MB_OK | MB_ICONWARNING);
        return cursor;
    }
    std::error_code error;
    const auto status = std::filesystem::status(name, error);
    if (!std::filesystem::exists(status)) return refuse(kMessageForthFileMissing, cursor);
    // A device or pipe that a foreign project names would hold the pass.
    if (!std::filesystem::is_regular_file(status)) return refuse(kMessageForthFileCantOpen, cursor);
    std::ifstream file(name, std::ios::binary);
    if (!file) return refuse(kMessageForthFileCantOpen, cursor);
    std::vector<char> bytes(kForthFileLimit + 1);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file.bad()) return refuse(kMessageForthFileReadError, cursor);
    const DWORD size = static_cast<DWORD>(file.gcount());
    if (size > kForthFileLimit) return refuse(kMessageForthFileTooLong, cursor);
    if (size == 0) return refuse(kMessageForthFileEmpty, cursor);
    DWORD start = cursor;
    DWORD end = cursor + kForthHead + size;
    image.at(start, kForthHead + size);
    image.KeepInPage(start, end);
    image.put32(start, size);
    image.put8(start + 4, 1);
    image.put16(start + 5, 0);
    image.putFarPtr(start + 7, start + kForthHead);
    image.putBytes(start + kForthHead, bytes.data(), size);
    CurrentPass().elementStart = start;
    return end;
}

}  // namespace saveget
