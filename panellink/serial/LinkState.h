// The serial link library keeps one link per process: its state is
// process-wide, and one transfer runs at a time.
#pragma once

#include <atomic>
#include <span>
#include <string>
#include <vector>

#include "win32/serial.h"
#include "win32/types.h"

namespace panellink {

struct LinkState {
    HANDLE port = INVALID_HANDLE_VALUE;
    DCB savedSettings{};
    std::string portName;
    HWND window = nullptr;
    LONG retryCount = 0;
    DWORD requestTimeout = 0;
    // Set by BreakComm or SetCommPortStatus from another thread.
    std::atomic<LONG> abort{0};
    LONG answered = 0;
    LONG ethernetRoute = 0;
    DWORD lastPortError = 0;
    DWORD readTimeout = 500;
    DWORD byteWait = 500;
    DWORD retryPause = 500;
    DWORD identTimeout = 7000;
    bool quick = false;
    bool skipChecksum = false;
    LONG configArea = -1;
    DWORD fontSubtype = 0;
};

LinkState& linkState();

// Message helpers (see LinkMessages.h): posted status strings go only to a
// live window; the bank transfers send without that test.
void postStatus(LPARAM stringId);
void sendStatusUnchecked(LPARAM stringId);
void sendText(const std::string& text, bool checkWindow);
void sendProgress(WPARAM kind, LPARAM value);

// Puts the port's read time-out (ReadTimeout) in force.
void applyReadTimeout();

// The request layer: one request and its reply over the selected route.
// `reply` receives at most `capacity` bytes. 0 on success, 1 on failure.
int panelRequest(BYTE command, std::span<const BYTE> request, std::size_t capacity, std::vector<BYTE>& reply);

// The routes behind the request layer.
int serialExchange(BYTE command, std::span<const BYTE> request, std::size_t capacity, std::vector<BYTE>& reply);
int ethernetExchange(BYTE command, std::span<const BYTE> request, std::size_t capacity, std::vector<BYTE>& reply);

// A command's own request time-out and retry count, put back when it ends,
// with the port read time-out applied before and after.
class CommandSettings {
public:
    CommandSettings(DWORD requestTimeout, LONG retryCount);
    // Keeps both values as they are.
    CommandSettings();
    ~CommandSettings();
    CommandSettings(const CommandSettings&) = delete;
    CommandSettings& operator=(const CommandSettings&) = delete;

private:
    DWORD savedTimeout_;
    LONG savedRetries_;
};

}  // namespace panellink
