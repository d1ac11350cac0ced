#include "CardImage.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "win32/path.h"

namespace ssfdc {

std::string imagePath() {
    if (const char* path = std::getenv("PAVIMO_SSFDC_IMAGE"); path && *path) return path;
    return win32::joinPath(win32::programFolder(), "ssfdc.img");
}

std::optional<CardImage> CardImage::open() {
    const int fd = ::open(imagePath().c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    const auto geometry = geometryForImageSize(static_cast<std::uint64_t>(info.st_size));
    if (!geometry) {
        ::close(fd);
        return std::nullopt;
    }
    return CardImage(fd, *geometry);
}

CardImage::~CardImage() {
    if (fd_ >= 0) ::close(fd_);
}

CardImage::CardImage(CardImage&& other) noexcept : fd_(other.fd_), geometry_(other.geometry_) { other.fd_ = -1; }

bool CardImage::inRange(unsigned page, unsigned offset, unsigned length) const {
    return page < geometry_.pages() && offset <= geometry_.pageBytes() && length <= geometry_.pageBytes() - offset;
}

static off_t fileOffset(const ImageGeometry& geometry, unsigned page, unsigned offset) {
    return static_cast<off_t>(std::uint64_t(page) * geometry.pageBytes() + offset);
}

bool CardImage::read(unsigned page, unsigned offset, BYTE* buffer, unsigned length) const {
    if (!inRange(page, offset, length)) return false;
    return ::pread(fd_, buffer, length, fileOffset(geometry_, page, offset)) == static_cast<ssize_t>(length);
}

bool CardImage::write(unsigned page, unsigned offset, const BYTE* data, unsigned length) {
    if (!inRange(page, offset, length)) return false;
    return ::pwrite(fd_, data, length, fileOffset(geometry_, page, offset)) == static_cast<ssize_t>(length);
}

bool CardImage::program(unsigned page, unsigned offset, const BYTE* data, unsigned length) {
    std::vector<BYTE> cells(length);
    if (!read(page, offset, cells.data(), length)) return false;
    for (unsigned i = 0; i < length; ++i) cells[i] &= data[i];
    return write(page, offset, cells.data(), length);
}

bool CardImage::erase(unsigned block) {
    const unsigned pagesPerBlock = geometry_.type->pagesPerBlock;
    if (block >= geometry_.type->numberOfBlocks) return false;
    const std::vector<BYTE> erased(std::size_t(pagesPerBlock) * geometry_.pageBytes(), 0xFF);
    const off_t at = fileOffset(geometry_, block * pagesPerBlock, 0);
    return ::pwrite(fd_, erased.data(), erased.size(), at) == static_cast<ssize_t>(erased.size());
}

}  // namespace ssfdc
