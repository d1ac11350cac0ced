// The project fields of the fast data transfer and its block.
#include "TransferProject.h"

#include <algorithm>
#include <cstring>

#include "plcframework/ProtocolNumbers.h"
#include "win32/memory.h"

namespace plc::datalogic {
namespace {

// Positions in the project root.
constexpr std::size_t kProtocolNumber = 15, kFirstSetup = 17, kControllerMode = 405;
// The last position, 995, plus its four bytes gives the 999 bytes a project record must have, so a
// record of that length covers each position named here.
constexpr std::size_t kFirstFileSize = 924, kFirstFileHandle = 967, kSecondProtocol = 971, kSecondFile = 991,
                      kSetupBlock = 995, kProjectBytes = 999;
// The controller-mode field (bits 1-2) with the internal controller on.
constexpr BYTE kModeMask = 0x06, kInternalMode = 0x04;
// The second protocol's record: its active mark, protocol and setup.
constexpr std::size_t kSecondActive = 11, kSecondNumber = 12, kSecondSetup = 16;
// The setup block holds at 20 the internal controller's record: its driver
// number at 2 and its setup at 4.
constexpr std::size_t kInternalRecord = 20, kInternalDriver = 2, kInternalSetup = 4;
// The second protocol's additional-file record: size, then handle.
constexpr std::size_t kFileRecordBytes = 8;

// Gives 0 when the four bytes do not fit, which the callers take as no handle or no size. The copy
// through memcpy is needed because positions such as 967 are not aligned for a DWORD.
DWORD readDword(std::span<const BYTE> bytes, std::size_t at) {
    DWORD value = 0;
    if (at + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}
WORD readWord(std::span<const BYTE> bytes, std::size_t at) {
    WORD value = 0;
    if (at + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The block of an additional-file record (size and handle at the given
// places), made or mended as the transfer needs it.
sFASTTRANSFER* blockOf(DWORD& size, DWORD& handle, bool& repaired) {
    std::span<BYTE> bytes = handle ? win32::resolve(handle) : std::span<BYTE>{};
    // The smaller of the memory found and the recorded size counts. With 128 bytes of memory but a
    // recorded size of 64, held is 64, so a new block is made and takes over those 64 bytes.
    const std::size_t held = std::min<std::size_t>(bytes.size(), size);
    if (held >= sizeof(sFASTTRANSFER)) {
        auto* block = reinterpret_cast<sFASTTRANSFER*>(bytes.data());
        // A block of full length with another signature keeps its addresses; only the four
        // signature bytes are rewritten.
        if (std::memcmp(block->signature, kTransferSignature, sizeof kTransferSignature) != 0) {
            std::memcpy(block->signature, kTransferSignature, sizeof kTransferSignature);
            repaired = true;
        }
        return block;
    }
    // Missing or too short: a new block keeps what the old one held.
    const HGLOBAL made = GlobalAlloc(GHND, sizeof(sFASTTRANSFER));
    auto* block = static_cast<sFASTTRANSFER*>(GlobalLock(made));
    // Size and handle are still the old ones here, so a caller that writes them back after a
    // failure changes nothing.
    if (block == nullptr) return nullptr;
    // A block made from nothing does not count as repaired; only one that takes over old bytes
    // does. GHND zero-fills whatever the copy does not reach.
    if (held > 0) {
        std::memcpy(block, bytes.data(), held);
        repaired = true;
    }
    // The signature goes in after the copy, because an old block of 121 to 127 bytes would
    // overwrite part of it.
    std::memcpy(block->signature, kTransferSignature, sizeof kTransferSignature);
    GlobalUnlock(made);
    // The old block may go only now that its bytes are copied. From here the caller must store the
    // new handle, as the old one no longer names memory.
    if (handle && !bytes.empty()) GlobalFree(static_cast<HGLOBAL>(handle));
    handle = static_cast<DWORD>(made);
    size = sizeof(sFASTTRANSFER);
    return block;
}

}  // namespace

std::optional<TransferProject> TransferProject::Of(VADDR project) {
    const std::span<BYTE> bytes = project ? win32::resolve(project, kProjectBytes) : std::span<BYTE>{};
    // The object is a view of the host's record, not a copy, so setters change the project itself.
    // Cutting the view to exactly 999 bytes lets the other methods use the fixed positions without
    // further checks.
    if (bytes.size() < kProjectBytes) return std::nullopt;
    return TransferProject(bytes.first(kProjectBytes));
}

DWORD TransferProject::dword(std::size_t at) const { return readDword(bytes_, at); }
// Has no bounds check of its own: the position must leave four bytes within the 999 that Of
// guarantees.
void TransferProject::setDword(std::size_t at, DWORD value) const { std::memcpy(bytes_.data() + at, &value, sizeof value); }

WORD TransferProject::firstProtocol() const { return readWord(bytes_, kProtocolNumber); }
uPLCSETUP* TransferProject::firstSetup() const { return reinterpret_cast<uPLCSETUP*>(bytes_.data() + kFirstSetup); }

std::optional<TransferController> TransferProject::secondProtocol() const {
    const std::span<BYTE> record = win32::resolve(dword(kSecondProtocol), kSecondSetup + sizeof(uPLCSETUP));
    // The length is tested first, so the active mark is never read from a record that is too
    // short.
    if (record.size() < kSecondSetup + sizeof(uPLCSETUP) || record[kSecondActive] == 0) return std::nullopt;
    const WORD protocol = readWord(record, kSecondNumber);
    return TransferController{protocol, TransferDriverNumber(protocol),
                              reinterpret_cast<uPLCSETUP*>(record.data() + kSecondSetup)};
}

// Both bits of the field count: 0x05 masks to 0x04 and is on, while 0x06 keeps both bits and is
// off.
bool TransferProject::internalControllerEnabled() const { return (bytes_[kControllerMode] & kModeMask) == kInternalMode; }

// Follows two addresses: the root names the setup block, whose DWORD at 20 names the controller's
// record. The mode bits are not looked at, so a caller that needs an enabled controller must ask
// internalControllerEnabled as well.
std::optional<TransferController> TransferProject::internalController() const {
    const std::span<BYTE> setupBlock = win32::resolve(dword(kSetupBlock), kInternalRecord + sizeof(DWORD));
    const DWORD address = readDword(setupBlock, kInternalRecord);
    const std::span<BYTE> record = win32::resolve(address, kInternalSetup + sizeof(uPLCSETUP));
    if (record.size() < kInternalSetup + sizeof(uPLCSETUP)) return std::nullopt;
    // The protocol number is given as 0; this controller is told apart by the driver number in its
    // record.
    return TransferController{0, readWord(record, kInternalDriver),
                              reinterpret_cast<uPLCSETUP*>(record.data() + kInternalSetup)};
}

// The reading counterpart of block: it allocates and mends nothing, and the caller says which of
// the two file records to use.
sFASTTRANSFER* TransferProject::signedBlock(bool scannerFirst) const {
    DWORD size = 0, handle = 0;
    if (scannerFirst) {
        size = dword(kFirstFileSize);
        handle = dword(kFirstFileHandle);
    } else {
        const std::span<BYTE> record = win32::resolve(dword(kSecondFile), kFileRecordBytes);
        size = readDword(record, 0);
        handle = readDword(record, 4);
    }
    const std::span<BYTE> bytes = handle ? win32::resolve(handle) : std::span<BYTE>{};
    // The length is settled before the signature at byte 120 is compared.
    if (std::min<std::size_t>(bytes.size(), size) < sizeof(sFASTTRANSFER)) return nullptr;
    auto* block = reinterpret_cast<sFASTTRANSFER*>(bytes.data());
    return std::memcmp(block->signature, kTransferSignature, sizeof kTransferSignature) == 0 ? block : nullptr;
}

sFASTTRANSFER* TransferProject::block(bool& repaired) const {
    if (scannerIsFirst()) {
        DWORD size = dword(kFirstFileSize), handle = dword(kFirstFileHandle);
        sFASTTRANSFER* found = blockOf(size, handle, repaired);
        // Both values are written back at once, since blockOf may have freed the block the project
        // still names.
        setDword(kFirstFileSize, size);
        setDword(kFirstFileHandle, handle);
        return found;
    }
    std::span<BYTE> record = win32::resolve(dword(kSecondFile), kFileRecordBytes);
    if (record.size() < kFileRecordBytes) {
        // The new record is zero-filled, so size and handle read as 0 below and blockOf goes on to
        // make the transfer block.
        const HGLOBAL made = GlobalAlloc(GHND, kFileRecordBytes);
        if (made == 0) return nullptr;
        // The project gets the handle before the record is used, so a later call finds this record
        // instead of making another.
        setDword(kSecondFile, static_cast<DWORD>(made));
        record = win32::resolve(static_cast<DWORD>(made), kFileRecordBytes);
        if (record.size() < kFileRecordBytes) return nullptr;
    }
    DWORD size = readDword(record, 0), handle = readDword(record, 4);
    sFASTTRANSFER* found = blockOf(size, handle, repaired);
    std::memcpy(record.data(), &size, sizeof size);
    std::memcpy(record.data() + 4, &handle, sizeof handle);
    return found;
}

WORD TransferDriverNumber(WORD protocol) { return DriverNumberFromProtocol(protocol); }

}  // namespace plc::datalogic
