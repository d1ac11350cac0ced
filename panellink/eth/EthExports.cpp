// The library's exports, all working on the library's own link.
#include <cstring>
#include <string>

#include "panellink/EthLink.h"
#include "panellink/EthPanLink.h"
#include "panellink/NodeSelection.h"
#include "win32/exports.h"
#include "win32/thread.h"

using namespace panellink;

namespace {

EthLink& libraryLink() {
    static EthLink link;
    return link;
}

// The text most recently handed out by EthGetLastError.
thread_local std::string lastErrorText;
DWORD storedPortNumber = 0;

// Dotted texts go into callers' 16-byte buffers.
void copyDotted(const std::string& text, LPSTR out) {
    if (out == nullptr) return;
    std::size_t length = std::min<std::size_t>(text.size(), 15);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

std::optional<DWORD> dottedArgument(LPCSTR text) {
    return text ? parseDotted(text) : std::nullopt;
}

}  // namespace

WIN32_EXPORT int EthSetIPAddress(LPCSTR address) {
    return libraryLink().setTarget(address ? address : "");
}

WIN32_EXPORT DWORD EthSetTimeout(DWORD milliseconds) {
    libraryLink().setBaseWait(milliseconds);
    return milliseconds;
}

WIN32_EXPORT LPCSTR EthGetLastError() {
    lastErrorText = libraryLink().lastError();
    return lastErrorText.c_str();
}

WIN32_EXPORT int EthDataLink(BYTE command, DWORD requestLength, const BYTE* request, DWORD* replyLength,
                             BYTE* reply) {
    if (replyLength == nullptr || (request == nullptr && requestLength != 0)) return kEthWrongReply;
    std::vector<BYTE> answer;
    int result = libraryLink().dataLink(command, std::span<const BYTE>(request, requestLength),
                                        reply ? *replyLength : 0, answer);
    if (result == kEthOk) {
        if (!answer.empty()) std::memcpy(reply, answer.data(), answer.size());
        *replyLength = static_cast<DWORD>(answer.size());
    }
    return result;
}

WIN32_EXPORT int EthGetMode(BYTE* mode) {
    BYTE value = 0;
    int result = libraryLink().queryMode(value);
    if (result == kEthOk && mode) *mode = value;
    return result;
}

WIN32_EXPORT int EthSetOper() { return libraryLink().changeMode(1); }
WIN32_EXPORT int EthSetConfig() { return libraryLink().changeMode(0); }

WIN32_EXPORT int EthSelectMirakNode(LPSTR address) {
    EthSetCommStatus(0);
    auto picked = pickPanelNode(address ? address : "");
    if (!picked) return 0;
    copyDotted(picked->ip.empty() ? std::string() : picked->ip, address);
    return 1;
}

WIN32_EXPORT int EthSelectMACAndIP(BYTE* mac, LPSTR address) {
    auto picked = pickPanelNode(address ? address : "");
    if (!picked) return 0;
    if (mac) std::memcpy(mac, picked->mac.data(), picked->mac.size());
    copyDotted(picked->ip, address);
    return 1;
}

WIN32_EXPORT int EthGetIPOfMAC(const BYTE* mac, LPSTR ip, LPSTR subnet, LPSTR gateway) {
    if (mac == nullptr) return kEthWrongReply;
    MacAddress wanted;
    std::memcpy(wanted.data(), mac, wanted.size());
    NodeRecord node{};
    int result = libraryLink().queryAddressOfMac(wanted, node);
    if (result == kEthOk) {
        copyDotted(dottedText(node.ip), ip);
        copyDotted(dottedText(node.subnet), subnet);
        copyDotted(dottedText(node.gateway), gateway);
    }
    return result;
}

WIN32_EXPORT int EthSetIPOfMAC(const BYTE* mac, LPCSTR ip, LPCSTR subnet, LPCSTR gateway) {
    auto address = dottedArgument(ip), mask = dottedArgument(subnet), router = dottedArgument(gateway);
    if (mac == nullptr || !address || !mask || !router) return kEthSendError;
    MacAddress node;
    std::memcpy(node.data(), mac, node.size());
    return libraryLink().setAddressOfMac(node, *address, *mask, *router);
}

WIN32_EXPORT void EthClose() { libraryLink().closeSocket(); }

WIN32_EXPORT int EthGetCurIPAddress(LPSTR address) {
    copyDotted(libraryLink().target(), address);
    return 1;
}

WIN32_EXPORT int EthGetMACofIP(BYTE* mac, LPCSTR address, DWORD, DWORD) {
    if (address == nullptr) return kEthWrongReply;
    MacAddress found;
    int result = libraryLink().queryMacOfAddress(address, found);
    if (result == kEthOk && mac) std::memcpy(mac, found.data(), found.size());
    return result;
}

WIN32_EXPORT int EthSetCommStatus(LONG status) {
    setStatusFlag(status);
    if (status != 0)
        SetEvent(statusEvent());
    else
        ResetEvent(statusEvent());
    return 1;
}

WIN32_EXPORT int EthSetPortNumber(DWORD port) {
    storedPortNumber = port;
    return 1;
}

WIN32_EXPORT int EthGetPortNumber(DWORD* port) {
    if (port) *port = storedPortNumber;
    return 1;
}
