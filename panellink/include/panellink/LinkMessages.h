// Status and progress messages of the serial link library to the caller's
// transfer window (message 1324). Until the window layer routes them to
// PostMessage/SendMessage, they go to a replaceable sink, so tests read them
// in order. Without a sink they are dropped.
#pragma once

#include <functional>
#include <string>

#include "p32panlink_export.h"
#include "win32/types.h"

namespace panellink {

constexpr UINT kLinkStatusMessage = 1324;  // WM_USER + 300

// wParam kinds.
constexpr WPARAM kStatusStringKind = 1522;  // lParam: string id of the library
constexpr WPARAM kStatusTextKind = 1515;    // lParam: zero-ended text
constexpr WPARAM kProgressBytesKind = 1517;
constexpr WPARAM kProgressPercentKind = 1518;

// String ids of the status texts.
constexpr LPARAM kStringPacketRejected = 1511;
constexpr LPARAM kStringRetransmit = 1512;
constexpr LPARAM kStringAborted = 1518;
constexpr LPARAM kStringInitModem = 1519;
constexpr LPARAM kStringWaitConnect = 1520;
constexpr LPARAM kStringBadChecksum = 1522;
constexpr LPARAM kStringError = 1523;

struct LinkMessage {
    HWND window;
    UINT message;
    WPARAM kind;
    LPARAM value;
    std::string text;  // the text that lParam points to for kind 1515
    bool sent;         // sent (true) or posted (false)
};

using MessageSink = std::function<void(const LinkMessage&)>;
// Replaces the sink; returns the previous one.
P32PANLINK_EXPORT MessageSink setMessageSink(MessageSink sink);

// The text of one of the library's status strings ("" for an unknown id).
std::string statusString(LPARAM id);

}  // namespace panellink
