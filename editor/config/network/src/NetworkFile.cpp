/*
 * Saves a network configuration to a file and reads it back. Saving gathers the whole image in
 * memory and only then replaces the file on disk; loading reads the whole file, checks its leading
 * magic text and hands the bytes behind it to the codec library. A failure reaches the user
 * through the message sink and the caller through the return value.
 */
#include "confignetwork/NetworkFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "P32MPRJ200.h"
#include "images/ProjectFile.h"
#include "win32/file.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace network {

namespace {

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    // Both separators count, so "a/b\plant.net" gives "plant.net"; a path without one is returned
    // whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void tell(const MessageSink& message, const char* format, const std::string& path) {
    if (!message) return;
    char text[512];
    std::snprintf(text, sizeof text, format, fileNameOf(path).c_str());
    message(text);
}

// The body after the magic text and its 0x1A, decoded by the codec.
bool decodeBody(const std::vector<BYTE>& bytes, sNETCONFIG& network) {
    const std::string_view magic = images::FileMagic(images::PROJECT_FILE_NETWORK);
    // The size test runs first, so the compare and the 0x1A check stay inside the buffer. A file
    // that ends right behind the 0x1A is refused as well, as it has no body.
    if (bytes.size() <= magic.size() + 1 || std::memcmp(bytes.data(), magic.data(), magic.size()) != 0 ||
        bytes[magic.size()] != 0x1A)
        return false;
    const std::size_t size = bytes.size() - magic.size() - 1;
    HGLOBAL body = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (body == 0) return false;
    if (void* into = GlobalLock(body)) {
        std::memcpy(into, bytes.data() + magic.size() + 1, size);
        GlobalUnlock(body);
    }
    bool decoded = false;
    if (HMODULE codec = LoadLibrary(images::kProjectCodecFile)) {
        if (auto get = reinterpret_cast<GETPROJECTELEMENTPROC>(GetProcAddress(codec, "GetProjectElement")))
            decoded = get(sPROJECTREF{body, 0, 0}, PROJECT_ELEMENT_NETWORK, &network) != FALSE;
        FreeLibrary(codec);
    }
    GlobalFree(body);
    return decoded;
}

}  // namespace

bool SaveNetworkFile(const std::string& path, HGLOBAL project, const sNETCONFIG& network, const MessageSink& message) {
    std::vector<BYTE> bytes;
    const images::ByteSink sink = [&bytes](const BYTE* data, std::size_t count) {
        bytes.insert(bytes.end(), data, data + count);
        return true;
    };
    bool written = images::WriteProjectFile(sink, project, images::PROJECT_FILE_NETWORK, &network, nullptr, nullptr) == 0;
    // The target file is touched only when the image was completed, so a failed image leaves an
    // existing file as it was.
    written = written && win32::replaceFileContents(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!written) tell(message, "Can not save %s.", path);
    return written;
}

std::optional<sNETCONFIG> LoadNetworkFile(const std::string& path, const MessageSink& message) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        tell(message, "Can not open %s.", path);
        return std::nullopt;
    }
    const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    sNETCONFIG network{};
    if (!decodeBody(bytes, network)) {
        tell(message, "Can not load %s.", path);
        return std::nullopt;
    }
    // The memory block behind the root belongs to the caller, who frees it with
    // ExpDeleteNetworkFolder.
    return network;
}

}  // namespace network
