// Commands that steer the panel: operation mode, configuration check and
// exit, small-window transfers, the serial line change and service mode.
#include <algorithm>
#include <cstring>

#include "Checksum.h"
#include "LinkState.h"
#include "PanelBaudCode.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"
#include "win32/exports.h"

using namespace panellink;

namespace {

constexpr BYTE kStartOpMode = 66;
constexpr BYTE kProtocolParameters = 69;
constexpr BYTE kXilinxVersion = 70;
constexpr BYTE kEnterServiceMode = 128;
constexpr BYTE kServiceMode = 129;
constexpr BYTE kServiceXMode = 130;

void putLittle(std::vector<BYTE>& out, DWORD value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// A request whose reply is `size` bytes with a checksum; the data part goes
// to `record`.
DWORD checkedRecord(BYTE command, const std::vector<BYTE>& request, std::size_t size, BYTE* record) {
    std::vector<BYTE> reply;
    if (panelRequest(command, request, size, reply) != 0) return 1;
    if (!hasChecksummedSize(reply, size)) return 2;
    if (record) std::memcpy(record, reply.data(), size - 1);
    return 0;
}

}  // namespace

WIN32_EXPORT DWORD StartOpMode(const BYTE* parameters, BYTE* error) {
    if (error) *error = 0;
    CommandSettings settings(30000, 2);
    std::vector<BYTE> request(17, 0);
    if (parameters) {
        request[1] = parameters[1];
        request[3] = parameters[3];
    }
    appendChecksum(request);
    std::vector<BYTE> reply;
    DWORD result = 1;
    if (panelRequest(kStartOpMode, request, 18, reply) == 0) {
        result = 2;
        if (hasChecksummedSize(reply, 18)) {
            result = 0;
            if (reply[1] != 0 || reply[2] != 0 || reply[3] != 0) {
                if (error) *error = reply[1];
                result = 3;
            }
        }
    }
    pause(20);
    return result;
}

WIN32_EXPORT DWORD GetXilinxVersion(BYTE* record) {
    CommandSettings settings(30000, 2);
    std::vector<BYTE> request(17, 0);
    appendChecksum(request);
    DWORD result = checkedRecord(kXilinxVersion, request, 26, record);
    pause(20);
    return result;
}

WIN32_EXPORT DWORD CheckConfiguration(BYTE* destination, DWORD size, BYTE command) {
    CommandSettings settings;
    std::vector<BYTE> reply;
    if (panelRequest(command, std::vector<BYTE>{0, 0}, 11, reply) != 0 || !hasChecksummedSize(reply, 11)) return 1;
    if (destination) std::memcpy(destination, reply.data(), std::min<DWORD>(size, 10));
    return 0;
}

WIN32_EXPORT DWORD ExitConfMode(BYTE* result, BYTE command) {
    CommandSettings settings;
    std::vector<BYTE> reply;
    if (panelRequest(command, std::vector<BYTE>{0, 0}, 10, reply) != 0) return 1;
    if (reply != std::vector<BYTE>{0, 0, 0}) return 1;
    if (result) *result = 0;
    return 0;
}

WIN32_EXPORT DWORD DownloadToWindow(BYTE window, WORD address, DWORD length, const BYTE* data, BYTE command) {
    if (length < 1 || length > 240 || data == nullptr) return 1;
    CommandSettings settings;
    std::vector<BYTE> request{window};
    putLittle(request, address, 2);
    request.push_back(static_cast<BYTE>(length));
    request.insert(request.end(), data, data + length);
    appendChecksum(request);
    std::vector<BYTE> reply;
    return panelRequest(command, request, 2, reply) == 0 ? 0 : 1;
}

WIN32_EXPORT DWORD UploadFromWindow(BYTE window, WORD address, BYTE* count, BYTE* buffer, BYTE command) {
    if (count == nullptr) return 1;
    *count = std::clamp<BYTE>(*count, 1, 249);
    CommandSettings settings;
    std::vector<BYTE> request{window, 0};
    putLittle(request, address, 2);
    request.push_back(*count);
    request.push_back(static_cast<BYTE>(request[0] + request[2] + request[3] + request[4]));
    std::vector<BYTE> reply;
    if (panelRequest(command, request, 256, reply) != 0) return 1;
    // The panel's count byte is believed only as far as the reply goes.
    std::size_t got = reply.empty() ? 0 : std::min<std::size_t>(reply[0], reply.size() - 1);
    *count = static_cast<BYTE>(got);
    if (buffer && got > 0) std::memcpy(buffer, reply.data() + 1, got);
    return 0;
}

WIN32_EXPORT DWORD SetProtocolParameters(BYTE first, const BYTE* settingsByte, LONG retryCount,
                                         DWORD requestTimeout, DWORD) {
    BYTE line = settingsByte ? *settingsByte : 0;
    CommandSettings settings(requestTimeout, retryCount);
    std::vector<BYTE> request{0, first};
    putLittle(request, baudOfPanelCode(line & 0x0F), 4);
    request.push_back((line >> 5) & 0x03);
    request.push_back((line & 0x10) ? 8 : 7);
    request.push_back((line & 0x80) ? 2 : 1);
    request.resize(17, 0);
    appendChecksum(request);
    std::vector<BYTE> reply;
    if (panelRequest(kProtocolParameters, request, 4, reply) != 0) return 0;
    return hasChecksummedSize(reply, 4) && reply[1] == 0 ? 1 : 0;
}

WIN32_EXPORT DWORD GetServiceMode(BYTE* record) {
    CommandSettings settings;
    return checkedRecord(kServiceMode, std::vector<BYTE>{0, 0}, 29, record);
}

WIN32_EXPORT DWORD GetServiceXMode(DWORD selector, BYTE* record) {
    CommandSettings settings;
    std::vector<BYTE> request;
    putLittle(request, selector, 4);
    appendChecksum(request);
    return checkedRecord(kServiceXMode, request, 40, record);
}

WIN32_EXPORT DWORD EnterServiceMode(const BYTE* parameters) {
    if (parameters == nullptr) return 1;
    CommandSettings settings;
    std::vector<BYTE> request(parameters, parameters + 11);
    appendChecksum(request);
    std::vector<BYTE> reply;
    if (panelRequest(kEnterServiceMode, request, 2, reply) != 0) return 1;
    return reply.size() == 2 && reply[0] == reply[1] ? 0 : 2;
}
