#include "ForthProgram.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CodecMessages.h"
#include "PassState.h"
#include "SettingDecoders.h"
#include "ProjectFields.h"
#include "sFORTHTRANSFER.h"
#include "win32/file.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/path.h"

namespace saveget {
namespace {

constexpr DWORD kForthRecordSize = sizeof(sFORTHTRANSFER);
constexpr BYTE kForthEnabled = 0x04;  // in the project's display options
constexpr DWORD kForthHead = 10;
constexpr std::size_t kForthPathAt = offsetof(sFORTHTRANSFER, fileName);

DWORD refuse(UINT message, DWORD cursor) {
    MessageBox(nullptr, CodecString(message).c_str(), ProductCaption().c_str(), MB_OK | MB_ICONWARNING);
    return cursor;
}

}  // namespace

DWORD WriteForthProgram(sPROJECT& project, Image& image, DWORD cursor) {
    // The record is the transfer word and the file name behind it, as the
    // editor stores it and an upload leaves it.
    const auto* record = win32::resolveAs<sFORTHTRANSFER>(projectDword(project, project::kForthRecord));
    if (!record || record->fileName[0] == 0) return cursor;
    const std::string name(record->fileName, strnlen(record->fileName, sizeof record->fileName));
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

std::string UploadedForthPath() {
    std::string folder;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) folder = data;
    else if (const char* home = std::getenv("HOME"); home && *home) folder = win32::joinPath(home, ".local/share");
    char program[MAX_PATH] = {};
    GetModuleFileName(nullptr, program, sizeof program);
    std::string base = win32::fileNameOf(program);
    base.resize(base.size() - win32::extensionOf(base).size());
    if (base.empty()) base = "Pavimo";
    return win32::joinPath(folder, base + ".fsm");
}

void DecodeForthProgram(sPROJECT& project, const ImageView& image, DWORD element) {
    // Attached first: a file that cannot be written leaves the word 0 and no path.
    const VADDR block = AllocateForProject(kForthRecordSize);
    BYTE* record = block ? win32::resolve(block, kForthRecordSize).data() : nullptr;
    if (!record) return;
    writeField<VADDR>(&project, project::kForthRecord, block);
    const DWORD length = image.u32(element);
    const BYTE* program = image.at(element + kForthHead, length);
    if (!program) return;
    const std::string path = UploadedForthPath();
    std::error_code ignored;
    std::filesystem::create_directories(win32::folderOf(path), ignored);
    // Written whole, so a full disk leaves the program uploaded before.
    if (!win32::replaceFileContents(path, {reinterpret_cast<const char*>(program), length})) {
        refuse(GetLastError() == ERROR_DISK_FULL ? kMessageForthFileWriteError : kMessageForthFileCantCreate, 0);
        return;
    }
    writeField<WORD>(record, 0, 1);
    std::memcpy(record + kForthPathAt, path.data(), std::min(path.size(), kForthRecordSize - kForthPathAt - 1));
}

}  // namespace saveget
