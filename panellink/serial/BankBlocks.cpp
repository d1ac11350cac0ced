// Single-block bank transfers.
#include <algorithm>
#include <cstring>

#include "BankBlocks.h"
#include "Checksum.h"
#include "LinkState.h"
#include "panellink/P32PANLINK.h"
#include "win32/exports.h"
#include "win32/memory.h"

namespace panellink {

namespace {

constexpr std::size_t kMaxBlock = 512;
// Room for a block reply: a longer reply than the 2 bytes asked shows up
// as such instead of being cut to size.
constexpr std::size_t kStatusReplyRoom = 16;

void putAddress(std::vector<BYTE>& request, const BlockAddress& at, BYTE typeBits) {
    request = {0, at.area, static_cast<BYTE>(at.type | typeBits), at.parameter3, at.parameter4, at.window,
               static_cast<BYTE>(at.offset), static_cast<BYTE>(at.offset >> 8), static_cast<BYTE>(at.parameter5),
               static_cast<BYTE>(at.parameter5 >> 8)};
}

BYTE lengthBits(DWORD length) { return static_cast<BYTE>(((length >> 8) & 0x03) << 6); }

struct UploadForm {
    bool longForm;
    std::size_t headerSize;
    bool exForm;  // the header is checked and handed out (UploadFromBankExExt)
};

DWORD uploadBlock(BlockAddress at, DWORD* length, BYTE* destination, UploadForm form, BYTE* headerOut) {
    if (headerOut) std::memset(headerOut, 0, 3);
    if (length == nullptr) return 1;
    DWORD asked = std::clamp<DWORD>(*length, 1, form.longForm ? 512 : 128);
    CommandSettings settings(7000, linkState().retryCount);
    std::vector<BYTE> reply;
    if (panelRequest(kBlockUpload, uploadRequest(at, asked, form.longForm), asked + form.headerSize + 1, reply) != 0)
        return 1;
    if (reply.size() < std::max<std::size_t>(2, form.headerSize + 1)) return 2;
    if (form.exForm) {
        if (form.longForm && reply[0] != 0xFF) return 2;
        if (headerOut) std::memcpy(headerOut, reply.data(), form.headerSize);
    }
    bool skipChecksum = !form.exForm && linkState().skipChecksum;
    if (!skipChecksum && checksum(std::span(reply).first(reply.size() - 1)) != reply.back()) return 2;
    std::size_t data = reply.size() - form.headerSize - 1;
    if (destination && data > 0) std::memcpy(destination, reply.data() + form.headerSize, data);
    *length = static_cast<DWORD>(data);
    return 0;
}

}  // namespace

std::vector<BYTE> uploadRequest(const BlockAddress& at, DWORD length, bool longForm) {
    std::vector<BYTE> request;
    putAddress(request, at, longForm ? lengthBits(length) : 0);
    request.push_back(static_cast<BYTE>(length));
    appendChecksum(request);
    return request;
}

DWORD downloadBlock(const BlockAddress& at, DWORD length, const BYTE* data) {
    if (length < 1 || length > kMaxBlock || data == nullptr) return 1;
    CommandSettings settings(30000, linkState().retryCount);
    std::vector<BYTE> request;
    putAddress(request, at, lengthBits(length));
    request[8] = request[9] = 0;
    request.push_back(static_cast<BYTE>(length));
    request.insert(request.end(), data, data + length);
    appendChecksum(request);
    std::vector<BYTE> reply;
    if (panelRequest(kBlockDownload, request, kStatusReplyRoom, reply) != 0) return 1;
    if (reply.size() >= 2 && reply[1] == 1) return 5;
    return reply.size() == 2 && reply[0] == reply[1] ? 0 : 2;
}

}  // namespace panellink

using namespace panellink;

WIN32_EXPORT DWORD DownloadToBank1(BYTE window, WORD offset, DWORD length, const BYTE* data, BYTE area, BYTE type,
                                   BYTE p3, BYTE p4) {
    return downloadBlock({area, type, p3, p4, window, offset, 0}, length, data);
}

WIN32_EXPORT DWORD DownloadToBank(BYTE window, WORD offset, DWORD length, const BYTE* data, BYTE area, BYTE type,
                                  BYTE p3) {
    return DownloadToBank1(window, offset, length, data, area, type, p3, 0);
}

WIN32_EXPORT DWORD DownloadToBankIndirect(const DownloadToBankRecord* record) {
    if (record == nullptr) return 1;
    auto data = win32::resolve(record->data, record->length);
    if (data.empty()) return 1;
    return DownloadToBank1(record->window, record->offset, record->length, data.data(), record->area, record->type,
                           record->parameter3, record->parameter4);
}

WIN32_EXPORT DWORD UploadFromBankExt(BYTE window, WORD offset, DWORD* length, BYTE* destination, BYTE area,
                                     BYTE type, DWORD longForm, DWORD threeByteHeader) {
    bool threeBytes = longForm != 0 && threeByteHeader != 0;
    return uploadBlock({area, type, 0, 0, window, offset, 0}, length, destination,
                       {longForm != 0, threeBytes ? 3u : 1u, false}, nullptr);
}

WIN32_EXPORT DWORD UploadFromBank(BYTE window, WORD offset, DWORD* length, BYTE* destination, BYTE area, BYTE type) {
    return UploadFromBankExt(window, offset, length, destination, area, type, 0, 0);
}

WIN32_EXPORT DWORD UploadFromBankExExt(BYTE window, WORD offset, DWORD* length, BYTE* destination, BYTE area,
                                       BYTE type, BYTE p3, BYTE p4, WORD p5, BYTE* headerOut, DWORD longForm) {
    return uploadBlock({area, type, p3, p4, window, offset, p5}, length, destination,
                       {longForm != 0, longForm != 0 ? 3u : 1u, true}, headerOut);
}

WIN32_EXPORT DWORD UploadFromBankEx(BYTE window, WORD offset, DWORD* length, BYTE* destination, BYTE area,
                                    BYTE type, BYTE p3, BYTE p4, WORD p5, BYTE* headerOut) {
    return UploadFromBankExExt(window, offset, length, destination, area, type, p3, p4, p5, headerOut, 0);
}
