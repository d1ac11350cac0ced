// The exit status of the card program, on both sides of the process
// boundary. The program's own codes are 0 (done), 1 (framework failure or
// the user left the code selection with Cancel), -1 (usage or a declined
// format) and the card error codes 4096 to 4121. A Linux process hands its
// parent 8 bits only, so the program encodes its code into one byte and every
// caller decodes what the process wait answered:
//   0 -> 0, 1 -> 1, -1 -> 255, 4096 + k -> 100 + k (100 to 125).
// 100 to 125 keep clear of 126 to 128, which the system uses for programs that
// could not be started, and of the statuses of signals. Any other status
// means the program did not run as the card program.
#pragma once

#include <optional>

#include "win32/types.h"

namespace memcard {

constexpr int kCardExitDone = 0;
constexpr int kCardExitFramework = 1;
constexpr int kCardExitUsage = -1;
constexpr int kCardErrorFirst = 4096;
constexpr int kCardErrorLast = 4121;
constexpr int kCardErrorStatusBase = 100;

// The process exit status for one of the program's codes. A code that the
// program never gives is reported as the usage failure, never as success.
constexpr int EncodeCardExitStatus(int code) {
    if (code == kCardExitDone || code == kCardExitFramework) return code;
    if (code >= kCardErrorFirst && code <= kCardErrorLast) return kCardErrorStatusBase + (code - kCardErrorFirst);
    return 255;
}

// The program's code for a process exit status (as GetExitCodeProcess gives
// it); nothing when the status is none the card program gives.
constexpr std::optional<int> DecodeCardExitStatus(DWORD status) {
    if (status == 0 || status == 1) return static_cast<int>(status);
    if (status == 255) return kCardExitUsage;
    constexpr DWORD last = kCardErrorStatusBase + (kCardErrorLast - kCardErrorFirst);
    if (status >= kCardErrorStatusBase && status <= last)
        return kCardErrorFirst + static_cast<int>(status - kCardErrorStatusBase);
    return std::nullopt;
}

}  // namespace memcard
