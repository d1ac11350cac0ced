/*
 * Holds the process-wide transfer state and link options and words the time-left estimate. Link
 * options go in and out as whole copies under one lock, so a reader never gets a half-written set.
 * The transfer state is a single shared object handed out by reference.
 */
#include "transfer/TransferState.h"

#include <cstdio>
#include <mutex>

namespace transfer {

namespace {

std::mutex& OptionsLock() {
    static std::mutex lock;
    return lock;
}

LinkOptions& StoredOptions() {
    static LinkOptions options;
    return options;
}

std::string Printed(const char* format, long long first, long long second) {
    char text[64];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

}  // namespace

TransferState& CurrentTransferState() {
    static TransferState state;
    return state;
}

LinkOptions CurrentLinkOptions() {
    std::lock_guard guard(OptionsLock());
    return StoredOptions();
}

void SetLinkOptions(const LinkOptions& options) {
    std::lock_guard guard(OptionsLock());
    StoredOptions() = options;
}

std::string FormatTimeLeft(long long elapsedSeconds, int percent) {
    // Without progress or elapsed time there is nothing to extrapolate from, and percent is a
    // divisor below.
    if (elapsedSeconds <= 0 || percent <= 0) return {};
    // 30 seconds at 25 percent gives 30 / 25 * 75 = 90, shown as "1 mins, 30 secs".
    const double remaining = double(elapsedSeconds) / percent * (100 - percent);
    // At 100 percent or more nothing remains, and the text is empty.
    if (!(remaining > 0)) return {};
    const long long seconds = static_cast<long long>(remaining);
    // Whole days stay in the hours: a 25-hour estimate reads 25 hours.
    if (seconds >= 3600) return Printed("%lld hrs, %lld mins", seconds / 3600, (seconds % 3600) / 60);
    if (seconds >= 60) return Printed("%lld mins, %lld secs", seconds / 60, seconds % 60);
    if (seconds <= 1) return "1 sec";
    return Printed("%lld secs", seconds, 0);
}

}  // namespace transfer
