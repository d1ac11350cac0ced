// What the fast data transfer reads and writes of the project root: the
// protocols, the internal controller and the additional file of the scanner's
// protocol that holds the transfer block. The project is the host's record;
// every read is bounds-checked through the address table.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "sPROJECT.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace plc::datalogic {

inline constexpr WORD kScannerProtocol = 192;
inline constexpr WORD kScannerDriver = 174;

#pragma pack(push, 1)
// The transfer block, the additional file of the scanner's protocol.
struct sFASTTRANSFER {
    BYTE destination[22];       // 0: the destination plug-in's address member
    BYTE reserved22[10];
    BYTE destinationPanel[15];  // 32: its panel address record
    BYTE destinationBit;        // 47: the bit/byte byte of that conversion
    BYTE destinationProtocol;   // 48: 1 the project's second protocol, 2 otherwise
    BYTE destinationInternal;   // 49: 1 the internal controller
    BYTE reserved50[14];
    BYTE source[22];            // 64: the scanner's address member
    BYTE reserved86[10];
    BYTE sourcePanel[15];       // 96
    BYTE sourceBit;             // 111
    BYTE reserved112[8];
    char signature[4];          // 120: "DTLG"
    BYTE reserved124[4];
};
#pragma pack(pop)
static_assert(sizeof(sFASTTRANSFER) == 128);
static_assert(offsetof(sFASTTRANSFER, destinationPanel) == 32);
static_assert(offsetof(sFASTTRANSFER, destinationProtocol) == 48);
static_assert(offsetof(sFASTTRANSFER, source) == 64);
static_assert(offsetof(sFASTTRANSFER, sourcePanel) == 96);
static_assert(offsetof(sFASTTRANSFER, signature) == 120);

inline constexpr char kTransferSignature[4] = {'D', 'T', 'L', 'G'};

// A controller the transfer can reach: its protocol number, its driver file
// number where it has one, and its setup in the project.
struct TransferController {
    WORD protocol = 0;
    WORD driver = 0;
    uPLCSETUP* setup = nullptr;
};

class TransferProject {
public:
    // Null when the value names no project record.
    static std::optional<TransferProject> Of(VADDR project);

    WORD firstProtocol() const;
    uPLCSETUP* firstSetup() const;
    // The second protocol while its record is there and marked active.
    std::optional<TransferController> secondProtocol() const;
    bool internalControllerEnabled() const;
    std::optional<TransferController> internalController() const;
    bool scannerIsFirst() const { return firstProtocol() == kScannerProtocol; }

    // The scanner protocol's transfer block carrying the signature, or null.
    sFASTTRANSFER* signedBlock(bool scannerFirst) const;
    // The block, made when missing (zero-filled, signed) and re-signed when
    // its signature or size is wrong (`repaired` then set); null when memory
    // cannot be had.
    sFASTTRANSFER* block(bool& repaired) const;

private:
    explicit TransferProject(std::span<BYTE> bytes) : bytes_(bytes) {}
    DWORD dword(std::size_t at) const;
    void setDword(std::size_t at, DWORD value) const;
    std::span<BYTE> bytes_;
};

// The driver file number of a protocol number; 0xFFFF when none has it.
WORD TransferDriverNumber(WORD protocol);

}  // namespace plc::datalogic
