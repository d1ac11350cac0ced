// Formatting a whole card (every block erased and, on request, tested; the
// bad ones recorded in a new main header, or a FAT volume laid out) and the
// bad blocks a quick format keeps from the old header.
#include <algorithm>
#include <vector>

#include "DeviceShared.h"
#include "MirFS.h"
#include "memcard/FatCard.h"

using namespace memcard::mirfs;

namespace {

constexpr DWORD kQuickTestBytes = 32;

// Writes the pattern to every page of the block and reads it back: false at
// the first failed write, failed read or difference.
bool patternPasses(CMirSSFDCDevice& device, unsigned block, const std::vector<BYTE>& pattern, DWORD bytes) {
    const CSSFDCStatus& status = device.m_status;
    std::vector<BYTE> readBack(bytes);
    for (DWORD page = block * status.pagesPerBlock; page < (block + 1) * status.pagesPerBlock; ++page) {
        if (!device.writePage(page, pattern.data(), bytes, true) || (device.m_status.lastOperationStatus & 1)) return false;
        if (!device.readPage(page, readBack.data(), bytes)) return false;
        if (!std::equal(readBack.begin(), readBack.end(), pattern.begin())) return false;
    }
    return true;
}

// Erases the block; the card's bad flag is answered. 4099 or 4098 when the
// erase is not carried out.
bool eraseReportsBad(CMirSSFDCDevice& device, unsigned block) {
    bool bad = false;
    if (!device.deleteBlock(block * device.m_status.pagesPerBlock, bad))
        ThrowSSFDC(device.m_errorState == CSSFDCInterface::errorEraseFailed ? SSFDC_ERASE_FAILED : SSFDC_CANNOT_ACCESS);
    return bad;
}

void blockMessage(unsigned block, unsigned blocks, unsigned bad) {
    CString message;
    message.Format("Block %d of %d [%d bad blocks]...", int(block), int(blocks), int(bad));
    memcard::progressText(CPM_SETMESSAGE, message);
}

}  // namespace

void CMirSSFDCDevice::FormatWorker(bool check) {
    checkCard();
    const CSSFDCStatus status = m_status;
    const SSFDCDriverFeatures features = GetSSFDCFeatures != nullptr ? GetSSFDCFeatures() : 0;
    // The raw layout keeps its whole header in block 0; a card too large for
    // that is refused before anything is erased.
    if (!useFAT && headerBytes(status.numberOfBlocks) > status.bytesPerBlock) ThrowSSFDC(SSFDC_NO_FREE_SPACE);
    CSSFDCMainHeader header(*this);
    header.Create(ssfdcID);
    memcard::progress(CPM_SETRANGE, 0, status.numberOfBlocks - 1);

    const DWORD testBytes = fullCheck ? status.bytesPerPage : std::min(kQuickTestBytes, status.bytesPerPage);
    const std::vector<BYTE> first(status.bytesPerPage, 0x55), second(status.bytesPerPage, 0xAA);
    unsigned badCount = 0;
    for (unsigned block = 0; block < status.numberOfBlocks; ++block) {
        memcard::progress(CPM_SETPOS, 0, block);
        bool bad = false;
        const TestResult tested = (features & SSFDC_FEATURE_BLOCK_TEST) && TestSSFDC != nullptr && check
                                      ? TestSSFDC(block * status.pagesPerBlock, testBytes, status.pagesPerBlock)
                                      : SSFDC_TEST_NOT_TESTED;
        if (tested == SSFDC_TEST_GOOD || tested == SSFDC_TEST_BAD) {
            blockMessage(block, status.numberOfBlocks, badCount);
            bad = tested == SSFDC_TEST_BAD;
        } else {
            const bool eraseBad = eraseReportsBad(*this, block);
            if (!check) {
                // A block whose erase reports failure is bad whatever the old header said.
                bad = isAlreadyMarkedAsBad(block) || eraseBad;
            } else {
                blockMessage(block, status.numberOfBlocks, badCount);
                bad = eraseBad || !patternPasses(*this, block, first, testBytes) || eraseReportsBad(*this, block) ||
                      !patternPasses(*this, block, second, testBytes) || eraseReportsBad(*this, block);
            }
        }
        if (bad) ++badCount;
        header.setEntry(block, bad ? kBadBlock : WORD(status.bytesPerBlock), 0);
    }

    if (useFAT) {
        memcard::progressText(CPM_SETMESSAGE, "Formatting in FAT file system.");
        if (CFatCard(this).FatFormat(this) != FAT_OK) ThrowSSFDC(SSFDC_CANNOT_ACCESS);
        return;
    }
    header.setEntry(0, 0, 0);
    header.StoreHeader();
}

void CMirSSFDCDevice::storeBadBlocksInfo() {
    badBlockList.reset();
    if (useFAT || !IsFormatted(true)) return;
    checkCard();
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    auto list = std::make_shared<std::vector<unsigned>>();
    for (unsigned block = 0; block < header.blocks(); ++block)
        if (header.freeCounter(block) == kBadBlock) list->push_back(block);
    badBlockList = std::move(list);
}

bool CMirSSFDCDevice::isAlreadyMarkedAsBad(unsigned block) const {
    return badBlockList != nullptr && std::find(badBlockList->begin(), badBlockList->end(), block) != badBlockList->end();
}
