// Modem dialling and hang-up over the open serial port.
#include <string>

#include "LinkState.h"
#include "SerialBytes.h"
#include "panellink/LinkMessages.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"
#include "win32/exports.h"
#include "win32/messagebox.h"

using namespace panellink;

namespace {

// The modem's replies are kept in a buffer of this size; a modem that talks
// on without a recognised text fails the attempt when it fills up.
constexpr std::size_t kResponseRoom = 200;

bool isEmpty(LPCSTR text) { return text == nullptr || *text == '\0'; }

// Sends a modem text; "~~~" is a pause instead of characters.
bool sendModemText(const std::string& text, DWORD pauseMs) {
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "~~~") == 0) {
            pause(pauseMs);
            i += 3;
            continue;
        }
        if (!putByte(static_cast<BYTE>(text[i]))) return false;
        ++i;
    }
    return true;
}

void purgeInput() { PurgeComm(linkState().port, PURGE_RXABORT | PURGE_RXCLEAR); }

// Reads one modem character into the response; false on a read failure or a
// full response.
bool readResponseChar(std::string& response) {
    if (response.size() >= kResponseRoom - 1) return false;
    BYTE c;
    if (!getByte(c, linkState().requestTimeout)) return false;
    response.push_back(static_cast<char>(c));
    return true;
}

bool contains(const std::string& response, LPCSTR text) {
    return !isEmpty(text) && response.find(text) != std::string::npos;
}

enum class Outcome { kConnected, kGaveUp, kRetry };

Outcome initialise(LPCSTR init) {
    purgeInput();
    if (isEmpty(init)) return Outcome::kConnected;
    postStatus(kStringInitModem);
    if (!sendModemText(init, 2000)) return Outcome::kRetry;
    std::string response;
    for (;;) {
        if (!readResponseChar(response)) return Outcome::kRetry;
        if (response.find("ERROR") != std::string::npos) {
            postStatus(kStringError);
            return Outcome::kRetry;
        }
        if (response.find("OK") != std::string::npos) {
            pause(200);
            purgeInput();
            return Outcome::kConnected;
        }
    }
}

Outcome dialAndConnect(LPCSTR dial, LPCSTR connect, LPCSTR const fails[4], DWORD& result) {
    if (isEmpty(dial)) return Outcome::kGaveUp;
    postStatus(kStringWaitConnect);
    if (!sendModemText(dial, 2500)) return Outcome::kRetry;
    std::string response;
    for (;;) {
        if (!readResponseChar(response)) return Outcome::kRetry;
        for (int i = 0; i < 4; ++i) {
            if (contains(response, fails[i])) {
                sendText(fails[i], true);
                return Outcome::kGaveUp;
            }
        }
        if (contains(response, connect)) {
            sendText(connect, true);
            result = 0;
            MessageBeep(MB_ICONEXCLAMATION);
            return Outcome::kConnected;
        }
    }
}

void retryStep() {
    pause(500);
    postStatus(kStringRetransmit);
    pause(500);
    purgePort();
}

}  // namespace

WIN32_EXPORT DWORD DialModem(LPCSTR init, LPCSTR dial, LPCSTR connect, LPCSTR fail1, LPCSTR fail2, LPCSTR fail3,
                             LPCSTR fail4) {
    LinkState& link = linkState();
    if (link.port == INVALID_HANDLE_VALUE) return 1;
    LPCSTR fails[4] = {fail1, fail2, fail3, fail4};
    DWORD result = 1;
    purgePort();
    for (LONG failed = 0; failed < link.retryCount && link.abort.load() == 0; ++failed) {
        Outcome outcome = initialise(init);
        if (outcome == Outcome::kConnected) outcome = dialAndConnect(dial, connect, fails, result);
        if (outcome != Outcome::kRetry) break;
        retryStep();
    }
    return result;
}

WIN32_EXPORT DWORD HangUpModem(LPCSTR hangUp, DWORD dropDtr) {
    LinkState& link = linkState();
    if (link.port == INVALID_HANDLE_VALUE) return 1;
    purgePort();
    DWORD result = 1;
    for (LONG failed = 0; failed < link.retryCount && link.abort.load() == 0; ++failed) {
        if (!sendModemText(hangUp ? hangUp : "", 2500)) {
            retryStep();
            continue;
        }
        if (dropDtr != 0) {
            // Only a DTR that really dropped hangs the modem up; a line
            // without modem control must not report a hang-up.
            bool dropped = EscapeCommFunction(link.port, CLRDTR) != 0;
            pause(2000);
            EscapeCommFunction(link.port, SETDTR);
            if (dropped) result = 0;
        }
        break;
    }
    return result;
}
