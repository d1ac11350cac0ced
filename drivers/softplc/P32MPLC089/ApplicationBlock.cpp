// The target code and application block in the project's driver-data slot.
#include "ApplicationBlock.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "win32/memory.h"

namespace plc::isagraf {
namespace {

constexpr std::size_t kHeaderSize = sizeof(ApplicationHeader);

// The block, locked for as long as the view lives.
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL block) : block_(block), bytes_(block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr) {}
    ~LockedBlock() {
        if (bytes_) GlobalUnlock(block_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    BYTE* bytes() const { return bytes_; }
    std::size_t size() const { return bytes_ ? GlobalSize(block_) : 0; }

private:
    HGLOBAL block_;
    BYTE* bytes_;
};

void copyPath(char* into, const std::string& path) {
    std::memset(into, 0, kPathSize);
    std::memcpy(into, path.data(), std::min(path.size(), kPathSize - 1));
}

std::optional<ApplicationHeader> headerOf(const LockedBlock& locked) {
    if (locked.bytes() == nullptr || locked.size() < kHeaderSize) return std::nullopt;
    ApplicationHeader header;
    std::memcpy(&header, locked.bytes(), kHeaderSize);
    const std::size_t held = locked.size() - kHeaderSize;
    if (header.targetSize > held || header.applicationSize > held - header.targetSize) return std::nullopt;
    header.targetPath[kPathSize - 1] = header.applicationPath[kPathSize - 1] = '\0';
    return header;
}

bool readPieces(FileBytes& file, BYTE* into, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const std::size_t piece = std::min(kFilePiece, size - done);
        const std::size_t got = file.read(into + done, piece);
        if (got == 0) return false;
        done += got;
    }
    return true;
}

bool writePieces(FileBytes& file, const BYTE* from, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const std::size_t piece = std::min(kFilePiece, size - done);
        if (file.write(from + done, piece) != piece) return false;
        done += piece;
    }
    return true;
}

// The block resized to `size` bytes (a new one when there is none); the
// project's slot follows it.
HGLOBAL resized(sPROJECT& project, std::size_t size) {
    const HGLOBAL block = project.driverData
                              ? GlobalReAlloc(project.driverData, size, GMEM_MOVEABLE | GMEM_ZEROINIT)
                              : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (block == 0) return 0;
    project.driverData = block;
    project.driverDataSize = static_cast<DWORD>(size);
    return block;
}

}  // namespace

std::optional<ApplicationHeader> ReadApplicationHeader(const sPROJECT& project) {
    if (project.driverData == 0) return std::nullopt;
    return headerOf(LockedBlock(project.driverData));
}

BlockResult LoadTargetCode(sPROJECT& project, const std::string& path, FileBytes& file, DWORD size) {
    ApplicationHeader header{};
    std::vector<BYTE> application;
    if (const auto held = ReadApplicationHeader(project); held && held->applicationSize != 0) {
        header = *held;
        LockedBlock locked(project.driverData);
        const BYTE* from = locked.bytes() + kHeaderSize + held->targetSize;
        application.assign(from, from + held->applicationSize);
    }
    header.targetSize = size;
    header.applicationSize = static_cast<DWORD>(application.size());
    if (application.empty()) {
        std::memset(header.applicationPath, 0, kPathSize);
        std::memset(header.applicationName, 0, kApplicationNameSize);
    }
    copyPath(header.targetPath, path);
    const std::size_t total = kHeaderSize + std::size_t{size} + application.size();
    header.totalSize = static_cast<DWORD>(total);
    const HGLOBAL block = resized(project, total);
    if (block == 0) return BlockResult::CannotGrow;
    LockedBlock locked(block);
    if (locked.bytes() == nullptr) return BlockResult::CannotLock;
    std::memcpy(locked.bytes(), &header, kHeaderSize);
    const bool read = readPieces(file, locked.bytes() + kHeaderSize, size);
    if (!application.empty()) std::memcpy(locked.bytes() + kHeaderSize + size, application.data(), application.size());
    return read ? BlockResult::Done : BlockResult::CannotWrite;
}

BlockResult LoadApplication(sPROJECT& project, const std::string& path, FileBytes& file, DWORD size) {
    const auto held = ReadApplicationHeader(project);
    if (!held) return BlockResult::CannotLock;
    ApplicationHeader header = *held;
    const std::size_t kept = kHeaderSize + header.targetSize;
    const std::size_t total = kept + size;
    const HGLOBAL block = resized(project, total);
    if (block == 0) return BlockResult::CannotGrow;
    LockedBlock locked(block);
    if (locked.bytes() == nullptr) return BlockResult::CannotLock;
    header.totalSize = static_cast<DWORD>(total);
    header.applicationSize = size;
    copyPath(header.applicationPath, path);
    const bool read = readPieces(file, locked.bytes() + kept, size);
    // An application too short to carry a name gets none.
    std::memset(header.applicationName, 0, kApplicationNameSize);
    if (size >= kApplicationNameAt + kApplicationNameSize)
        std::memcpy(header.applicationName, locked.bytes() + kept + kApplicationNameAt, kApplicationNameSize);
    std::memcpy(locked.bytes(), &header, kHeaderSize);
    return read ? BlockResult::Done : BlockResult::CannotWrite;
}

BlockResult SaveTargetCode(const sPROJECT& project, FileBytes& file) {
    if (project.driverData == 0) return BlockResult::NoBlock;
    LockedBlock locked(project.driverData);
    const auto header = headerOf(locked);
    if (!header) return BlockResult::CannotLock;
    return writePieces(file, locked.bytes() + kHeaderSize, header->targetSize) ? BlockResult::Done
                                                                               : BlockResult::CannotWrite;
}

BlockResult SaveApplication(const sPROJECT& project, FileBytes& file) {
    if (project.driverData == 0) return BlockResult::NoBlock;
    LockedBlock locked(project.driverData);
    const auto header = headerOf(locked);
    if (!header) return BlockResult::CannotLock;
    return writePieces(file, locked.bytes() + kHeaderSize + header->targetSize, header->applicationSize)
               ? BlockResult::Done
               : BlockResult::CannotWrite;
}

BlockResult RemoveTargetCode(sPROJECT& project) {
    if (project.driverData == 0) return BlockResult::NoBlock;
    GlobalFree(project.driverData);
    project.driverData = 0;
    project.driverDataSize = 0;
    return BlockResult::Done;
}

BlockResult RemoveApplication(sPROJECT& project) {
    if (project.driverData == 0) return BlockResult::NoBlock;
    auto header = ReadApplicationHeader(project);
    if (!header) return BlockResult::CannotLock;
    header->applicationSize = 0;
    std::memset(header->applicationName, 0, kApplicationNameSize);
    std::memset(header->applicationPath, 0, kPathSize);
    const std::size_t total = kHeaderSize + header->targetSize;
    header->totalSize = static_cast<DWORD>(total);
    const HGLOBAL block = resized(project, total);
    if (block == 0) return BlockResult::CannotLock;
    LockedBlock locked(block);
    if (locked.bytes() == nullptr) return BlockResult::CannotLock;
    std::memcpy(locked.bytes(), &*header, kHeaderSize);
    return BlockResult::Done;
}

}  // namespace plc::isagraf
