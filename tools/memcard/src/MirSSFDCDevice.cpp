// CMirSSFDCDevice: construction, card identification, the choice between the
// card's own file system and a FAT volume, formatting frame, consistency
// check and surface test.
#include "memcard/MirSSFDCDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DeviceShared.h"
#include "LibraryModule.h"
#include "MirFS.h"
#include "memcard/FatCard.h"
#include "memcard/SmartMedia.h"
#include "memcard/resource.h"
#include "win32/ModuleVersion.h"
#include "win32/module.h"
#include "win32/thread.h"
#include "win32/time.h"

using namespace memcard::mirfs;

// The exception is thrown as a pointer to a heap object, so a handler that ends it must delete it,
// and one that passes it on uses a bare throw.
void ThrowSSFDC(MIRSSFDCERRORCODE code) { throw new CSSFDCLibException(code); }

CMirSSFDCDevice::CMirSSFDCDevice() : CSSFDCInterface("") { setSSFDCID(0); }

CMirSSFDCDevice::CMirSSFDCDevice(const CString& text) : CSSFDCInterface(text.GetString()) {
    auto& state = memcard::shared();
    state.deviceLock.Lock();
    // The shared pointer is what getSyncObject hands out and StartDialogThread locks; the
    // destructor sets it back to null.
    state.lock = &state.deviceLock;
    setSSFDCID(0);
}

CMirSSFDCDevice::~CMirSSFDCDevice() {
    auto& state = memcard::shared();
    state.lock = nullptr;
    // Only the device that SetUseFAT registered clears the entry, so destroying another device
    // leaves the FAT volume's device in place.
    if (state.fatDevice == this) state.fatDevice = nullptr;
}

// Besides testing access, this refreshes m_status, from which other methods take sizes such as
// bytesPerBlock.
void CMirSSFDCDevice::checkCard() {
    if (!getSSFDCInfo(m_status)) ThrowSSFDC(SSFDC_CANNOT_ACCESS);
}

void CMirSSFDCDevice::initSSFDC(unsigned type) {
    if (CSSFDCInterface::initSSFDC(type)) return;
    if (m_errorState == errorNotInitialised) ThrowSSFDC(SSFDC_DRIVER_INIT_FAILED);
    ThrowSSFDC(m_errorState == errorNotReachable ? SSFDC_CANNOT_ACCESS : SSFDC_UNKNOWN_CARD_TYPE);
}

void CMirSSFDCDevice::SSFDCInfo(CSSFDCStatus& status) {
    if (!getSSFDCInfo(status)) ThrowSSFDC(m_errorState == errorNotReachable ? SSFDC_CANNOT_ACCESS : SSFDC_UNKNOWN_CARD_TYPE);
    // The bad block count comes from the main header's table, which is not read for a FAT volume,
    // so 0 is reported.
    if (useFAT) {
        status.badBlocks = 0;
        return;
    }
    if (!IsFormatted(true)) return;
    checkCard();
    CSSFDCMainHeader header(*this);
    header.ReadAndVerify();
    DWORD bad = 0;
    for (unsigned block = 0; block < header.blocks(); ++block)
        if (header.freeCounter(block) == kBadBlock) ++bad;
    status.badBlocks = bad;
}

// With a FAT volume the answer is false without a look at the card unless checkFAT is set.
// Otherwise a missing or damaged main header means unformatted, while other failures, such as an
// unreachable card, go on to the caller.
bool CMirSSFDCDevice::IsFormatted(bool checkFAT) {
    checkCard();
    if (useFAT) return checkFAT && CFatCard(this).FatIsFormatted(this);
    try {
        CSSFDCMainHeader header(*this);
        header.ReadAndVerify();
        return true;
    } catch (CSSFDCLibException* failure) {
        if (failure->m_code != SSFDC_NOT_FORMATTED && failure->m_code != SSFDC_BAD_HEADER_CHECKSUM) throw;
        delete failure;
        return false;
    }
}

// Erasing block 0 takes away the main header and its block table, which is enough for the card to
// count as unformatted; the other blocks are not touched.
void CMirSSFDCDevice::Unformat() {
    checkCard();
    bool bad = false;
    deleteBlock(0, bad);
}

void CMirSSFDCDevice::SetUseFAT() {
    checkCard();
    useFAT = true;
    memcard::shared().fatDevice = this;
    SmMount(this);
}

CSupportedTypesList* CMirSSFDCDevice::GetSSFDCTypes() {
    // One static list serves all calls and devices: the caller must not delete it, and the next
    // call overwrites its contents.
    static CSupportedTypesList list;
    static_cast<CSSFDCTypes&>(list) = m_supportedTypes;
    return &list;
}

CString CMirSSFDCDevice::setSSFDCID(int n) {
    // A library without a version block counts as version 0.0.0.
    const CModuleVersion version("P32SSFDCApp.dll");
    int a = 0, b = 0, c = 0, d = 0;
    // Numbers that cannot be read stay 0. With n = 0, a product version of "1,2,3,4" gives the ID
    // ".00102003" and the answer "1.2.03"; the fourth number is not used.
    std::sscanf(version.m_productVersion.c_str(), "%d,%d,%d,%d", &a, &b, &c, &d);
    ssfdcID.Format(".%1d%02d%02d%03d", n, a, b, c);
    CString shown;
    shown.Format("%d.%d.%02d", a, b, c);
    return shown;
}

int CMirSSFDCDevice::IsCardFilesOK() {
    if (useFAT) return 1;
    if (!IsFormatted(true)) return 0;
    CSSFDCMainHeader header(*this);
    try {
        checkCard();
        header.ReadAndVerify();
    } catch (CSSFDCLibException* failure) {
        delete failure;
        return 0;
    }
    // The WinCE directory, project, application, graphics table and graphics
    // checksum file must start in blocks marked full. Offset 97 holds the
    // header's length, no address.
    for (unsigned offset : {H_WCE_ADDRESS, H_PROJECT_ADDRESS, H_APP_ADDRESS, H_GRAPHICS_TABLE, H_CHECKSUM_ADDRESS}) {
        CSSFDCAddr address;
        address.ConvertFromLong(header.word(offset));
        // Block 0 belongs to the main header, so an address there means that the file does not
        // exist, which is no error.
        if (address.m_block == 0) continue;
        // The range test comes first because the block number indexes the table. A start block
        // that is empty, partly used or bad fails the check; later blocks of the chain are not
        // followed.
        if (address.m_block >= header.blocks() || header.freeCounter(address.m_block) != 0) return 0;
    }
    return 1;
}

void CMirSSFDCDevice::Format(bool check) {
    using namespace memcard;
    useFAT = formatFAT;
    waitForProgressWindow();
    progress(CPM_ENABLEPROGRESS, 1);
    progress(CPM_ENABLEFINISH, 0);
    progress(CPM_SHOWSIZE, 0);
    progressText(CPM_SETMODE, "Formatting the SSFDC card.");
    progressText(CPM_SETMESSAGE, "Deleting card.");
    FormatWorker(check);
    progress(CPM_ENABLEFINISH, 1);
    progressText(CPM_SETMESSAGE, "Formatting successfully finished");
    progress(CPM_ENABLEPROGRESS, 0);
    progress(CPM_SHOWSIZE, 1);
}

namespace {

CString text(UINT id) { return memcard::libraryString(id); }

}  // namespace

// The test destroys the card's contents: each block is erased, filled with zeroes, erased again
// and filled with ones, each page being read back and compared. The first failure ends it. The
// table is built in memory along the way and stored only after a full pass.
void CMirSSFDCDevice::StartTestMode() {
    if (!getSSFDCInfo(m_status)) {
        std::printf("%s", text(IDS_TEST_NO_STATUS).GetString());
        return;
    }
    // The copy holds the card's geometry for the whole run, while m_status keeps changing and
    // delivers the result of each write.
    const CSSFDCStatus status = m_status;
    const std::vector<BYTE> zeroes(status.bytesPerPage, 0x00), ones(status.bytesPerPage, 0xFF);
    std::vector<BYTE> readBack(status.bytesPerPage);
    CSSFDCMainHeader header(*this);
    header.Create("");
    std::printf("%s", text(IDS_TEST_START).GetString());

    const DWORD totalPages = status.numberOfBlocks * status.pagesPerBlock;
    const CString written = text(IDS_TEST_WRITE_FAILED), read = text(IDS_TEST_READ_FAILED),
                  compared = text(IDS_TEST_COMPARE_FAILED), page = text(IDS_TEST_PAGE);
    auto eraseBlock = [&](unsigned block) {
        bool bad = false;
        // deleteBlock takes the number of a page, not of a block, hence the multiplication.
        if (!deleteBlock(block * status.pagesPerBlock, bad)) {
            if (m_errorState == errorEraseFailed)
                std::printf(text(IDS_TEST_ERASE_FAILED).GetString(), int(block));
            else
                std::printf("%s", text(IDS_TEST_NO_STATUS).GetString());
            return false;
        }
        // A free counter equal to the block's size marks it empty in the table.
        header.setEntry(block, bad ? kBadBlock : WORD(status.bytesPerBlock), 0);
        return true;
    };
    for (unsigned block = 0; block < status.numberOfBlocks; ++block) {
        if (!eraseBlock(block)) return;
        const DWORD firstPage = block * status.pagesPerBlock;
        std::string bar(50, ' ');
        // The product is formed in 64 bits so that it cannot overflow. Page 8000 of 32000 gives 12
        // stars; firstPage stays below totalPages, so the bar reaches 49 at most.
        std::fill_n(bar.begin(), std::size_t(std::uint64_t(firstPage) * 50 / totalPages), '*');
        for (const std::vector<BYTE>* pattern : {&zeroes, &ones}) {
            for (DWORD p = firstPage; p < firstPage + status.pagesPerBlock; ++p) {
                if (!writePage(p, pattern->data(), status.bytesPerPage, true) || (m_status.lastOperationStatus & 1)) {
                    std::printf(written.GetString(), int(p));
                    return;
                }
                if (!readPage(p, readBack.data(), status.bytesPerPage)) {
                    std::printf(read.GetString(), int(p));
                    return;
                }
                if (readBack != *pattern) {
                    std::printf(compared.GetString(), int(p));
                    return;
                }
                std::printf(page.GetString(), memcard::spinner(p & 3), int(p + 1), bar.c_str());
            }
            // Flash cells can be programmed from 1 to 0 but only an erase brings them back to 1,
            // so the ones need a fresh block. After the ones the block reads like an erased one,
            // which fits its entry as empty.
            if (pattern == &zeroes && !eraseBlock(block)) return;
        }
    }
    std::printf("\n%s%s%s", text(IDS_TEST_DONE).GetString(), text(IDS_TEST_DEVICE_OK).GetString(),
                text(IDS_TEST_FORMAT_NEXT).GetString());
    // Block 0 will hold the header itself, so it must be marked full before the table is stored,
    // or a search for free blocks could hand it out.
    header.setEntry(0, 0, 0);
    try {
        header.StoreHeader();
    } catch (CSSFDCLibException* failure) {
        failure->Report(REPORT_STDOUT);
        delete failure;
    }
}

// --- the progress window ----------------------------------------------------

void CMirSSFDCDevice::StartDialogThread(bool show) {
    auto& state = memcard::shared();
    if (state.threadStarted || !show) return;
    // The window lives in a library of its own, so the card library needs no
    // window layer until a window is asked for.
    if (state.layer.runDialog == nullptr) LoadLibrary("P32SSFDCAppUI.dll");
    if (CThreadSync* lock = state.lock) lock->Lock();
    // Set before the thread exists, because ProgressDialog clears it at its end; set afterwards,
    // it could overwrite that and stay true for a finished thread.
    state.threadRunning = true;
    HANDLE thread = CreateThread(nullptr, 0, ProgressDialog, nullptr, 0, nullptr);
    // Closing the handle does not stop the thread, it only gives up a reference that is not
    // needed.
    if (thread != nullptr) CloseHandle(thread);
    else state.threadRunning = false;
    state.threadStarted = true;
}

DWORD CMirSSFDCDevice::ProgressDialog(LPVOID) {
    // Without an installed runDialog the thread shows nothing and ends at once.
    if (auto run = memcard::shared().layer.runDialog) run();
    memcard::shared().threadRunning = false;
    return 0;
}

void CMirSSFDCDevice::ShowSMMark(bool show) {
    Sleep(50);
    memcard::progress(CPM_HIDEMARK, show ? 1 : 0);
}

// This stays true after the window has closed, since ProgressDialog clears only threadRunning.
bool CMirSSFDCDevice::isProgressThreadStarted() { return memcard::shared().threadStarted; }

// The result can be null, so callers must test it before locking, as uploadImage does.
CThreadSync* CMirSSFDCDevice::getSyncObject() { return memcard::shared().lock; }
