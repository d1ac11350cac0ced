#include "ssfdc/P32SSFDCLib10.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "CardImage.h"
#include "SimulationState.h"

using ssfdc::CardImage;

bool verbose = false;
int iSSFDCPages = 0;
std::set<unsigned> simulated_bad_blocks;
SSFDCDriverFeatures (*GetSSFDCFeatures)() = nullptr;
TestResult (*TestSSFDC)(unsigned, unsigned, unsigned) = nullptr;

CSSFDCTypes::CSSFDCTypes(const char*) : m_count(ssfdc::kCardTypeCount), m_records(ssfdc::kCardTypes), m_reserved{} {}

CSSFDCTypes::~CSSFDCTypes() = default;

CSSFDCInterface::CSSFDCInterface(const char* text)
    : m_supportedTypes(text), m_status(), m_errorState(errorNone), m_noReadBackCheck(false), m_initialised(false) {}

CSSFDCInterface::~CSSFDCInterface() = default;

namespace {

// A page's writes fail when its block is a simulated bad block or a test
// chose the page.
bool writeFails(const CardImage& image, unsigned page) {
    const unsigned block = page / image.geometry().type->pagesPerBlock;
    return simulated_bad_blocks.count(block) != 0 || ssfdc::simulationState().failingWritePages.count(page) != 0;
}

bool readFails(unsigned page) { return ssfdc::simulationState().failingReadPages.count(page) != 0; }

}  // namespace

bool CSSFDCInterface::usable() {
    if (!m_initialised) {
        m_errorState = errorNotInitialised;
        return false;
    }
    return true;
}

bool CSSFDCInterface::initSSFDC(unsigned type) {
    auto image = CardImage::open();
    if (!image) {
        m_errorState = errorNotReachable;
        return false;
    }
    if (type != 0) {
        const auto* end = ssfdc::kCardTypes + ssfdc::kCardTypeCount;
        if (std::none_of(ssfdc::kCardTypes, end, [type](const auto& t) { return t.typeNumber == type; })) {
            m_errorState = errorUnknownType;
            return false;
        }
    }
    m_initialised = true;
    m_errorState = errorNone;
    iSSFDCPages = static_cast<int>(image->geometry().type->pagesPerBlock);
    return true;
}

bool CSSFDCInterface::getSSFDCInfo(CSSFDCStatus& status) {
    if (!usable()) return false;
    auto image = CardImage::open();
    if (!image) {
        m_errorState = errorNotReachable;
        return false;
    }
    const SSFDCTypeRecord& type = *image->geometry().type;
    const auto& reported = ssfdc::simulationState().reportedDeviceCode;
    m_status.deviceCode = reported ? *reported : static_cast<BYTE>(type.deviceCode);
    m_status.numberOfBlocks = type.numberOfBlocks;
    m_status.pagesPerBlock = type.pagesPerBlock;
    m_status.bytesPerPage = type.bytesPerPage;
    m_status.bytesPerBlock = type.pagesPerBlock * type.bytesPerPage;
    std::snprintf(m_status.manufacturer, sizeof m_status.manufacturer, "%s", "Simulated");
    iSSFDCPages = static_cast<int>(type.pagesPerBlock);
    if (&status != &m_status) {
        const DWORD badBlocks = status.badBlocks;
        status = m_status;
        status.badBlocks = badBlocks;
    }
    return true;
}

bool CSSFDCInterface::readPage(unsigned page, BYTE* buffer, unsigned length) {
    if (!usable()) return false;
    auto image = CardImage::open();
    if (!image) {
        m_errorState = errorNotReachable;
        return false;
    }
    if (readFails(page)) return false;
    return image->read(page, 0, buffer, length);
}

bool CSSFDCInterface::readPageRedt(unsigned page, BYTE* buffer, unsigned length) {
    if (!usable()) return false;
    auto image = CardImage::open();
    if (!image) {
        m_errorState = errorNotReachable;
        return false;
    }
    if (readFails(page)) return false;
    return image->read(page, image->geometry().type->bytesPerPage, buffer, length);
}

namespace {

// Programs bytes at `offset` of the page and checks them when asked: the
// status tells the caller whether the page holds what was written.
bool programPage(CSSFDCInterface& programmer, unsigned page, unsigned offset, const BYTE* data, unsigned length,
                 bool check) {
    auto image = CardImage::open();
    if (!image) {
        programmer.m_errorState = CSSFDCInterface::errorNotReachable;
        return false;
    }
    if (length > image->geometry().pageBytes() - std::min(offset, image->geometry().pageBytes())) return false;
    // Each write tells its own failure: an earlier refusal of the host is no reason now.
    programmer.m_errorState = CSSFDCInterface::errorNone;
    if (writeFails(*image, page)) {
        if (page >= image->geometry().pages()) return false;
        programmer.m_status.lastOperationStatus = 1;
        return true;
    }
    if (!image->program(page, offset, data, length)) {
        programmer.m_errorState = CSSFDCInterface::errorHostFile;
        return false;
    }
    programmer.m_status.lastOperationStatus = 0;
    if (check) {
        std::vector<BYTE> readBack(length);
        if (!image->read(page, offset, readBack.data(), length)) {
            programmer.m_errorState = CSSFDCInterface::errorHostFile;
            return false;
        }
        if (std::memcmp(readBack.data(), data, length) != 0) programmer.m_status.lastOperationStatus = 1;
    }
    return true;
}

}  // namespace

bool CSSFDCInterface::writePage(unsigned page, const BYTE* buffer, unsigned length, bool flag) {
    if (!usable()) return false;
    return programPage(*this, page, 0, buffer, length, flag && !m_noReadBackCheck);
}

bool CSSFDCInterface::writePageRedt(unsigned page, const BYTE* buffer, unsigned length, bool flag) {
    if (!usable()) return false;
    auto image = CardImage::open();
    if (!image) {
        m_errorState = errorNotReachable;
        return false;
    }
    const auto& type = *image->geometry().type;
    // The spare area of a failed block still takes its marks, so that the
    // block can be told apart later; only its data refuses writes.
    const bool failedBlock = simulated_bad_blocks.count(page / type.pagesPerBlock) != 0;
    if (failedBlock && ssfdc::simulationState().failingWritePages.count(page) == 0) {
        if (length > type.spareBytesPerPage) return false;
        if (!image->program(page, type.bytesPerPage, buffer, length)) {
            m_errorState = errorHostFile;
            return false;
        }
        m_status.lastOperationStatus = 0;
        return true;
    }
    return programPage(*this, page, type.bytesPerPage, buffer, length, flag && !m_noReadBackCheck);
}

void CSSFDCInterface::setWriteRedtMode() {}

void CSSFDCInterface::resetSSFDC() {}

bool CSSFDCInterface::deleteBlock(unsigned page, bool& bad) {
    bad = false;
    if (!usable()) return false;
    auto image = CardImage::open();
    if (!image) {
        m_errorState = errorNotReachable;
        return false;
    }
    const unsigned block = page / image->geometry().type->pagesPerBlock;
    if (block >= image->geometry().type->numberOfBlocks) {
        m_errorState = errorEraseFailed;
        return false;
    }
    m_errorState = errorNone;
    if (!image->erase(block)) {
        m_errorState = errorHostFile;
        return false;
    }
    bad = simulated_bad_blocks.count(block) != 0;
    m_status.lastOperationStatus = bad ? 1 : 0;
    return true;
}

namespace {

// As for a file: bytes already there are kept, none become an erased card.
bool makeServedCard(std::vector<BYTE>& card, unsigned megabytes) {
    if (!card.empty()) return true;
    const auto geometry = ssfdc::geometryForSize(megabytes);
    if (!geometry) return false;
    card.assign(geometry->imageBytes(), 0xFF);
    return true;
}

}  // namespace

bool CSSFDCInterface::setSimCardSize(unsigned megabytes) {
    if (std::vector<BYTE>* card = ssfdc::servedCard()) return makeServedCard(*card, megabytes);
    const std::string path = ssfdc::imagePath();
    if (::access(path.c_str(), F_OK) == 0) return true;
    const auto geometry = ssfdc::geometryForSize(megabytes);
    if (!geometry) return false;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::vector<BYTE> erased(std::size_t(geometry->type->pagesPerBlock) * geometry->pageBytes(), 0xFF);
    bool written = true;
    for (unsigned block = 0; written && block < geometry->type->numberOfBlocks; ++block)
        written = ::write(fd, erased.data(), erased.size()) == static_cast<ssize_t>(erased.size());
    ::close(fd);
    if (!written) ::unlink(path.c_str());
    return written;
}
