// Whole-buffer bank transfers: chunking into blocks that never cross a
// window, retries per block, and progress messages.
#include <algorithm>
#include <cstring>
#include <utility>

#include "BankBlocks.h"
#include "ConfigurationArea.h"
#include "LinkState.h"
#include "panellink/LinkMessages.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"
#include "win32/exports.h"
#include "win32/memory.h"

using namespace panellink;

namespace {

struct TransferRequest {
    BYTE command;
    BYTE* buffer;
    BYTE area, type, parameter3, parameter4;
    DWORD progressBase, total, grandTotal, windowSize, largestBlock;
    WORD reportBytes;
    DWORD startOffset;
    DWORD threeByteHeader;
};

constexpr DWORD kRetryPause = 700;

bool tooManyAttempts(int attempt) {
    return attempt > linkState().retryCount || linkState().abort.load() != 0;
}

bool downloadChunk(TransferRequest& t, BlockAddress at, DWORD sum, DWORD chunk) {
    for (int attempt = 0;; ++attempt) {
        if (tooManyAttempts(attempt)) return false;
        if (attempt > 0) {
            pause(kRetryPause);
            switchConfigurationArea();
        }
        if (t.area == 10 && sum + chunk >= t.total) t.parameter4 = 3;
        at.parameter4 = t.parameter4;
        DWORD result = downloadBlock(at, chunk, t.buffer + sum);
        if (result == 0) return true;
        if (result == 2) sendText(statusString(kStringBadChecksum), false);
    }
}

bool uploadChunk(const TransferRequest& t, BlockAddress at, DWORD sum, DWORD chunk, bool longForm) {
    for (int attempt = 0;; ++attempt) {
        if (tooManyAttempts(attempt)) return false;
        if (attempt > 0) pause(kRetryPause);
        linkState().skipChecksum = t.area == 6 && t.type == 6 && t.parameter3 == 112 && sum == 0;
        DWORD length = chunk;
        DWORD result;
        if (t.parameter3 == 64) {
            BYTE header[3];
            result = UploadFromBankExExt(at.window, at.offset, &length, t.buffer + sum, t.area, t.type, 64,
                                         t.parameter4, 0, header, longForm);
        } else {
            result = UploadFromBankExt(at.window, at.offset, &length, t.buffer + sum, t.area, t.type, longForm,
                                       t.threeByteHeader);
        }
        linkState().skipChecksum = false;
        if (result == 0 && length == chunk) return true;
        if (result == 2) sendStatusUnchecked(kStringBadChecksum);
    }
}

LPARAM percentOf(DWORD done, DWORD grandTotal) {
    return grandTotal == 0 ? 100 : static_cast<LPARAM>(std::uint64_t{done} * 100 / grandTotal);
}

DWORD transferAll(TransferRequest t) {
    if (t.buffer == nullptr || t.windowSize == 0 || (t.command != kBlockDownload && t.command != kBlockUpload))
        return 1;
    BYTE identification[65] = {};
    GetSystemIdentification(identification);
    bool panelTakes512 = allow_512 != 0 && (identification[37] & 0x02) != 0;
    bool wideBlocks = panelTakes512 && t.total > 128;
    DWORD blockSize = wideBlocks ? 512 : 128;
    DWORD largest = panelTakes512 ? 512 : t.largestBlock;
    if (largest == 0) return 1;
    DWORD sum = 0;
    while (sum < t.total) {
        std::uint64_t position = std::uint64_t{t.startOffset} + sum;
        std::uint64_t window = position / t.windowSize + 1;
        // Window numbers are 8-bit on the wire: a transfer that would wrap
        // would overwrite the start of the bank.
        if (window > 0xFF) return 1;
        DWORD offset = static_cast<DWORD>(position % t.windowSize);
        if (offset > 0xFFFF) return 1;
        DWORD chunk = std::min({largest, t.total - sum, t.windowSize - offset, blockSize});
        BlockAddress at{t.area, t.type, t.parameter3, t.parameter4, static_cast<BYTE>(window),
                        static_cast<WORD>(offset), 0};
        bool done = t.command == kBlockDownload ? downloadChunk(t, at, sum, chunk)
                                                : uploadChunk(t, at, sum, chunk, wideBlocks);
        if (!done) return 1;
        if (t.reportBytes) sendProgress(kProgressBytesKind, t.progressBase + sum);
        sendProgress(kProgressPercentKind, percentOf(t.progressBase + sum, t.grandTotal));
        sum += chunk;
    }
    if (std::uint64_t{sum} + t.progressBase + 1 >= t.grandTotal) {
        if (t.reportBytes) sendProgress(kProgressBytesKind, t.grandTotal);
        sendProgress(kProgressPercentKind, 100);
    }
    return 0;
}

}  // namespace

WIN32_EXPORT DWORD ExBankTransferAll2(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3, BYTE p4,
                                      DWORD progressBase, DWORD total, DWORD grandTotal, DWORD windowSize,
                                      DWORD largestBlock, WORD reportBytes, DWORD startOffset) {
    return transferAll({command, buffer, area, type, p3, p4, progressBase, total, grandTotal, windowSize,
                        largestBlock, reportBytes, startOffset, 0});
}

WIN32_EXPORT DWORD BankTransferAll(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3, DWORD progressBase,
                                   DWORD total, DWORD grandTotal, DWORD windowSize, DWORD largestBlock,
                                   WORD reportBytes) {
    return transferAll({command, buffer, area, type, p3, static_cast<BYTE>(linkState().fontSubtype), progressBase,
                        total, grandTotal, windowSize, largestBlock, reportBytes, 0, 0});
}

WIN32_EXPORT DWORD BankTransferAll2(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3, BYTE p4,
                                    DWORD progressBase, DWORD total, DWORD grandTotal, DWORD windowSize,
                                    DWORD largestBlock, WORD reportBytes) {
    return ExBankTransferAll2(command, buffer, area, type, p3, p4, progressBase, total, grandTotal, windowSize,
                              largestBlock, reportBytes, 0);
}

WIN32_EXPORT DWORD ExBankTransferAll(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3, DWORD progressBase,
                                     DWORD total, DWORD grandTotal, DWORD windowSize, DWORD largestBlock,
                                     WORD reportBytes, DWORD startOffset) {
    return ExBankTransferAll2(command, buffer, area, type, p3, 0, progressBase, total, grandTotal, windowSize,
                              largestBlock, reportBytes, startOffset);
}

WIN32_EXPORT DWORD ExBankTransferAllExt(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE p3,
                                        DWORD progressBase, DWORD total, DWORD grandTotal, DWORD windowSize,
                                        DWORD largestBlock, WORD reportBytes, DWORD startOffset,
                                        DWORD threeByteHeader) {
    return transferAll({command, buffer, area, type, p3, 0, progressBase, total, grandTotal, windowSize,
                        largestBlock, reportBytes, startOffset, threeByteHeader});
}

WIN32_EXPORT DWORD BankTransferAllIndirect(const BankTransferRecord* record) {
    if (record == nullptr) return 1;
    auto buffer = win32::resolve(record->buffer, record->total);
    if (buffer.empty()) return 1;
    return transferAll({record->command, buffer.data(), record->area, record->type, record->parameter3,
                        record->parameter4, record->progressBase, record->total, record->grandTotal,
                        record->windowSize, record->largestBlock, record->reportBytes, record->startOffset, 0});
}

WIN32_EXPORT DWORD SetFontSubtype(DWORD value) { return std::exchange(linkState().fontSubtype, value); }
