/*
 * Gives page and block access to the simulated card, whether it lives in a file or in a caller's
 * vector. CardImage::open picks the source, derives the geometry from its size and returns an
 * object bound to it. Each later access checks its range, turns page and offset into a byte
 * position, and then copies memory or uses the descriptor. The last opened file is shared between
 * CardImage objects through a mutex-guarded cache.
 */
#include "CardImage.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "win32/path.h"
#include "win32/user_settings.h"

namespace ssfdc {

std::string imagePath() {
    if (const char* path = std::getenv("PAVIMO_SSFDC_IMAGE"); path && *path) return path;
    // Installed, the program folder is read-only: the card is the user's data.
    return win32::joinPath(win32::userDataFolder(), "ssfdc.img");
}

namespace {

// The image file last opened, kept open between requests: a request costs one
// stat of the path then, and a file replaced, removed or resized under the
// same name is still seen (an inode held open cannot be reused, so the same
// device and inode mean the same file).
struct OpenImage {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    std::shared_ptr<const int> fd;
};

// The descriptor closes when its last holder lets go, so a CardImage still in use keeps its file
// open after the cache has moved on to another.
std::shared_ptr<const int> ownedDescriptor(int fd) {
    return std::shared_ptr<const int>(new int(fd), [](const int* owned) {
        ::close(*owned);
        delete owned;
    });
}

std::shared_ptr<const int> descriptorFor(const std::string& path, const struct stat& info) {
    static std::mutex guard;
    static OpenImage kept;
    const std::lock_guard lock(guard);
    // All three must match: a file replaced under the same path has another inode, and a changed
    // path is opened afresh.
    if (kept.fd && kept.path == path && kept.device == info.st_dev && kept.inode == info.st_ino) return kept.fd;
    kept = OpenImage{};
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat opened {};
    // The path may have been switched between the caller's stat and this open. The geometry came
    // from the stat, so a different file is turned down rather than used with the wrong size.
    if (fstat(fd, &opened) != 0 || opened.st_dev != info.st_dev || opened.st_ino != info.st_ino) {
        ::close(fd);
        return nullptr;
    }
    kept = OpenImage{path, info.st_dev, info.st_ino, ownedDescriptor(fd)};
    return kept.fd;
}

std::atomic<std::vector<BYTE>*> served{nullptr};

}  // namespace

void serveCard(std::vector<BYTE>* card) { served = card; }

std::vector<BYTE>* servedCard() { return served; }

std::optional<CardImage> CardImage::open() {
    // Read once into a local, so the null test and the uses below see the same pointer even if
    // another thread changes it. The CardImage keeps the vector's data pointer, so the vector must
    // not be reallocated while that object is in use.
    if (std::vector<BYTE>* card = served) {
        const auto geometry = geometryForImageSize(card->size());
        if (!geometry) return std::nullopt;
        return CardImage(card->data(), *geometry);
    }
    const std::string path = imagePath();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const auto geometry = geometryForImageSize(static_cast<std::uint64_t>(info.st_size));
    if (!geometry) return std::nullopt;
    auto fd = descriptorFor(path, info);
    if (!fd) return std::nullopt;
    return CardImage(std::move(fd), *geometry);
}

bool CardImage::inRange(unsigned page, unsigned offset, unsigned length) const {
    // Subtracting from the page size avoids the overflow that offset + length could have. With
    // 528-byte pages, offset 512 allows 16 bytes but not 17.
    return page < geometry_.pages() && offset <= geometry_.pageBytes() && length <= geometry_.pageBytes() - offset;
}

static off_t fileOffset(const ImageGeometry& geometry, unsigned page, unsigned offset) {
    // Widened to 64 bits before multiplying. With 528-byte pages, page 3 at offset 512 gives 3 *
    // 528 + 512 = 2096.
    return static_cast<off_t>(std::uint64_t(page) * geometry.pageBytes() + offset);
}

bool CardImage::read(unsigned page, unsigned offset, BYTE* buffer, unsigned length) const {
    if (!inRange(page, offset, length)) return false;
    const off_t at = fileOffset(geometry_, page, offset);
    if (memory_) {
        if (length != 0) std::memcpy(buffer, memory_ + at, length);
        return true;
    }
    // pread takes its own position, so users of the shared descriptor do not disturb one another;
    // a short read counts as failure.
    return ::pread(*fd_, buffer, length, at) == static_cast<ssize_t>(length);
}

bool CardImage::write(unsigned page, unsigned offset, const BYTE* data, unsigned length) {
    if (!inRange(page, offset, length)) return false;
    const off_t at = fileOffset(geometry_, page, offset);
    if (memory_) {
        if (length != 0) std::memcpy(memory_ + at, data, length);
        return true;
    }
    return ::pwrite(*fd_, data, length, at) == static_cast<ssize_t>(length);
}

bool CardImage::program(unsigned page, unsigned offset, const BYTE* data, unsigned length) {
    // Memory is changed in place, while a file needs a read, an AND and a write back. Bits can
    // only go from 1 to 0: 0xF0 programmed with 0x3C becomes 0x30. An out-of-range request falls
    // through to read, which refuses it.
    if (memory_ && inRange(page, offset, length)) {
        BYTE* cells = memory_ + fileOffset(geometry_, page, offset);
        for (unsigned i = 0; i < length; ++i) cells[i] &= data[i];
        return true;
    }
    std::vector<BYTE> cells(length);
    if (!read(page, offset, cells.data(), length)) return false;
    for (unsigned i = 0; i < length; ++i) cells[i] &= data[i];
    return write(page, offset, cells.data(), length);
}

bool CardImage::erase(unsigned block) {
    const unsigned pagesPerBlock = geometry_.type->pagesPerBlock;
    // Checked before the block number is turned into a page, because this path does not go through
    // inRange.
    if (block >= geometry_.type->numberOfBlocks) return false;
    const std::size_t bytes = std::size_t(pagesPerBlock) * geometry_.pageBytes();
    const off_t at = fileOffset(geometry_, block * pagesPerBlock, 0);
    if (memory_) {
        std::memset(memory_ + at, 0xFF, bytes);
        return true;
    }
    const std::vector<BYTE> erased(bytes, 0xFF);
    return ::pwrite(*fd_, erased.data(), erased.size(), at) == static_cast<ssize_t>(erased.size());
}

}  // namespace ssfdc
