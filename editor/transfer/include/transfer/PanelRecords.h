// What a panel tells of itself (the system identification, the application
// resource record and, on old panels, the configuration answer) and the rules
// that turn it and the transfer options into the decisions of a transfer:
// where the protocol driver and the project go, with which packet size and
// sub-id, whether the protocol must be sent, whether everything fits and
// which locations the start command names. Also the small bank maintenance
// operations over the open panel link.
//
// Every record is read through a bounded view: a record shorter than its
// fixed size reads as zeros past its end, never past the buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pavimotransfer_export.h"
#include "win32/types.h"

namespace transfer {

// Sizes of the panel's answers as the link hands them over.
constexpr std::size_t kSystemIdentificationSize = 65;  // 64 bytes and one status byte
constexpr std::size_t kApplicationResourceSize = 65;  // 64 bytes and one status byte
constexpr std::size_t kConfigurationAnswerSize = 10;

constexpr DWORD kSixteenKb = 16384;
constexpr DWORD kThirtyTwoKb = 32768;
constexpr DWORD kOneMb = 1048576;

// Location codes: 1 and 2 the panel's internal memories (1 the smaller),
// 3 the external memory, 6 the card of card-based panels.
enum : BYTE { kLocationSmall = 1, kLocationMain = 2, kLocationExternal = 3, kLocationCard = 6 };

// Family letters of identification byte 15.
constexpr BYTE kCardFamily = 'p';

// A fixed-size copy of one answer; bytes past what the panel sent are zero.
template <std::size_t N>
class PanelRecord {
public:
    PanelRecord() { bytes_.fill(0); }
    PanelRecord(const BYTE* data, std::size_t length) {
        bytes_.fill(0);
        for (std::size_t i = 0; data && i < length && i < N; ++i) bytes_[i] = data[i];
    }
    BYTE byteAt(std::size_t offset) const { return offset < N ? bytes_[offset] : 0; }
    WORD wordAt(std::size_t offset) const {
        return static_cast<WORD>(byteAt(offset) | (byteAt(offset + 1) << 8));
    }
    void setByte(std::size_t offset, BYTE value) {
        if (offset < N) bytes_[offset] = value;
    }
    BYTE* data() { return bytes_.data(); }
    const BYTE* data() const { return bytes_.data(); }
    static constexpr std::size_t size() { return N; }

private:
    std::array<BYTE, N> bytes_;
};

// The answer to GetSystemIdentification.
class SystemIdentification : public PanelRecord<kSystemIdentificationSize> {
public:
    using PanelRecord::PanelRecord;
    BYTE firmwareMajor() const { return byteAt(1) & 0x7F; }
    BYTE firmwareMinor() const { return byteAt(2); }
    // major x 100 + minor, as firmware versions are compared.
    unsigned firmwareVersion() const { return firmwareMajor() * 100u + firmwareMinor(); }
    BYTE firmwareType() const { return byteAt(3); }
    bool canTakeFirmware() const { return firmwareType() >= 58; }
    bool hasColours() const { return byteAt(5) >= 3; }
    BYTE family() const { return byteAt(15); }
    bool isCardBased() const { return family() == kCardFamily; }
    // Card-based panels above firmware type 57 keep files in a card file system.
    bool hasCardFileSystem() const { return isCardBased() && firmwareType() > 57; }
    BYTE cardCapacityCode() const { return byteAt(16); }
    // 'R', 'd' and 'f' panels keep a 64 KB protocol area in location 2.
    bool hasReservedProtocolFamily() const { return family() == 'R' || family() == 'd' || family() == 'f'; }
    WORD recipeMemory() const { return wordAt(26); }
    WORD networkRecipeMemory() const { return wordAt(50); }
    BYTE displayType() const { return byteAt(31); }
    BYTE graphicsSupport() const { return byteAt(33); }
    BYTE touchscreen() const { return byteAt(38); }
    bool multiLanguage() const { return byteAt(56) != 0; }
    BYTE flags() const { return byteAt(58); }
    bool uploadProtected() const { return (flags() & 0x01) != 0; }
    bool smoothFonts() const { return (flags() & 0x20) != 0; }
    bool doubleProtocol() const { return (flags() & 0x40) != 0; }
    bool backupMemory() const { return (flags() & 0x80) != 0; }
    WORD modelId() const { return wordAt(60) & 0x0FFF; }
};

// One location's descriptor in the application resource record.
struct LocationDescriptor {
    BYTE protocol = 0;         // protocol stored in the location, 0 none
    BYTE version = 0;          // high nibble major, low nibble minor
    BYTE sizeUnits = 0;        // 16 KB units
    BYTE projectProtocol = 0;  // protocol the stored project was built for, 0: no project
};

// The answer to GetApplicationResource.
class PAVIMOTRANSFER_EXPORT ApplicationResource : public PanelRecord<kApplicationResourceSize> {
public:
    using PanelRecord::PanelRecord;
    // Locations 1, 2 and 3 (6, the card, shares location 3's descriptor).
    LocationDescriptor location(BYTE code) const;
    BYTE defaultProtocolLocation() const { return LocationFromCode(byteAt(16)); }
    BYTE defaultProjectLocation() const { return LocationFromCode(byteAt(18)); }
    BYTE secondProtocol() const { return byteAt(20); }
    BYTE secondProtocolVersion() const { return byteAt(21); }
    // The record's codes 1 and 3 stand for themselves, everything else for 2.
    static BYTE LocationFromCode(BYTE code);
};

// The answer of an old panel to CheckConfiguration.
class ConfigurationAnswer : public PanelRecord<kConfigurationAnswerSize> {
public:
    using PanelRecord::PanelRecord;
    BYTE protocol() const { return byteAt(1); }
    BYTE driverVersion() const { return byteAt(2); }
    bool hasValidProject() const { return byteAt(3) == 0; }
    BYTE displayType() const { return byteAt(4); }
    BYTE memoryUnits() const { return byteAt(5); }  // 32 KB units, 255 not given
    bool externalKeyboard() const { return byteAt(6) != 0; }
    BYTE maximumRows() const { return byteAt(7); }
    BYTE eventListLength() const { return byteAt(8); }
};

// Bytes of a location size in 16 KB units; 255 means 16 KB.
PAVIMOTRANSFER_EXPORT DWORD LocationBytes(BYTE units);

// Packet size of an identification code: 0 -> 0 (read only), 17..23 -> 8..512,
// anything else 1024.
PAVIMOTRANSFER_EXPORT DWORD PacketSizeFromCode(BYTE code);

// A version byte's order: high nibble major, low nibble minor; true when
// `panel` is not older than `editor`.
bool VersionNotOlder(BYTE panel, BYTE editor);

// The transfer options these rules read.
struct MemoryDescription {
    BYTE blockSize = 0;
    BYTE packetSizeCode = 0;
    BYTE subId = 0;
    BYTE size = 0;  // 16 KB units; 255: as the panel says, at most 16 KB
    BYTE checkCommand = 0;
    BYTE startCommand = 0;
    BYTE windowDownloadCommand = 0;
    BYTE windowUploadCommand = 0;
};

struct LocationOverride {
    bool active = false;
    BYTE projectLocation = 0;   // 2 or 3; 0: the panel's default
    BYTE protocolLocation = 0;  // 1, 2 or 3; 0: the panel's default
    bool downloadProject = true;
    bool downloadProtocol = true;
};

struct TransferMemoryOptions {
    bool externalMemory = false;
    LocationOverride override;
    MemoryDescription internalMemory;
    MemoryDescription externalMemoryDescription;
    bool downloadProtocol = true;         // bDownloadProtocol
    bool skipProtocolIfPresent = false;   // "Do not download protocol if exists in the target"
};

struct TransferLocations {
    BYTE protocol = kLocationMain;
    BYTE project = kLocationMain;
};
PAVIMOTRANSFER_EXPORT TransferLocations GetTransferLocations(const ApplicationResource& resource,
                                                             const TransferMemoryOptions& options);

struct BankParameters {
    DWORD packetSize = 0;
    BYTE location = 0;
    BYTE subId = 0;
};
struct TransferBanks {
    BankParameters protocol;
    BankParameters project;
};
PAVIMOTRANSFER_EXPORT TransferBanks GetBankParameters(const SystemIdentification& identification,
                                                      const ApplicationResource& resource,
                                                      const TransferMemoryOptions& options);

// What a driver says of itself: its protocol number and version byte.
struct DriverIdentity {
    BYTE protocol = 0;
    BYTE version = 0;
    DWORD size = 0;
};

struct ProtocolDecision {
    bool needed = false;
    bool samePresent = false;     // the protocol location already holds this protocol
    bool clearLocation2 = false;  // the protocol moves to location 1: location 2's is stale
};
// `secondDriver` counts only when `doubleProtocolActive` (the model supports
// it and the project's second protocol is on).
PAVIMOTRANSFER_EXPORT ProtocolDecision IsProtocolDownloadNeeded(const ApplicationResource& resource,
                                                                const TransferMemoryOptions& options,
                                                                const DriverIdentity& newDriver,
                                                                const DriverIdentity& secondDriver,
                                                                bool doubleProtocolActive);

PAVIMOTRANSFER_EXPORT bool IsProjectDownloadNeeded(const TransferMemoryOptions& options);

struct MemoryPlanInput {
    DWORD driverSize = 0;
    DWORD projectSize = 0;
    BYTE projectMemoryCode = 0;  // byte 13 of the project: memory in 32 KB units
    ProtocolDecision protocol;
    bool projectNeeded = true;
};
struct MemoryPlan {
    bool fits = false;
    DWORD freeBytes = 0;  // left in the project location before the project
    DWORD planned = 0;    // bytes the transfer sends to the panel's memories
};
PAVIMOTRANSFER_EXPORT MemoryPlan PlanPanelMemory(const SystemIdentification& identification,
                                                 const ApplicationResource& resource,
                                                 const TransferMemoryOptions& options, const MemoryPlanInput& input);

// Capacity of a card-based panel's card; codes outside 128..138 count 0.
PAVIMOTRANSFER_EXPORT DWORD CardCapacity(BYTE code);
PAVIMOTRANSFER_EXPORT bool FitsGraphicsMemory(const SystemIdentification& identification, DWORD size, DWORD planned);
// `blockSizeValue` is the model file's BlockSize (blocks of (value + 1) x 32 KB).
PAVIMOTRANSFER_EXPORT bool FitsProjectMemory(DWORD graphicsSize, DWORD projectSize, DWORD blockSizeValue,
                                             DWORD driverSize, BYTE projectMemoryCode);
PAVIMOTRANSFER_EXPORT bool FitsCardMemory(const SystemIdentification& identification, DWORD size, DWORD planned);

// The start command's record: protocol location at byte 1, project location
// at byte 3.
constexpr std::size_t kStartRecordSize = 4;
struct StartSelection {
    std::array<BYTE, kStartRecordSize> record{};
    int refusal = 0;  // 0 fine, 1 no protocol, 2 no project, 3 the project needs another protocol
};
PAVIMOTRANSFER_EXPORT StartSelection SelectStartLocations(const ApplicationResource& resource,
                                                          const TransferMemoryOptions& options);
PAVIMOTRANSFER_EXPORT bool HasProjectInLocation(const ApplicationResource& resource,
                                                const TransferMemoryOptions& options);

// Bank maintenance over the open link.
PAVIMOTRANSFER_EXPORT DWORD EraseBank(BYTE bankType, BYTE location, BYTE subId);
PAVIMOTRANSFER_EXPORT DWORD DeleteCardFile(BYTE type, BYTE subtype);
// Deletes every named card file whose extension (with its dot, any case)
// is `extension`; the number deleted.
PAVIMOTRANSFER_EXPORT int DeleteCardFilesByExtension(const std::string& extension);
PAVIMOTRANSFER_EXPORT int DeleteCardDataFiles();

// The transfer manager's erase commands: each opens the link of the current
// link options itself (serial at 9600), reads the panel and closes the link
// on every path. 0 on success, 1 on failure.
PAVIMOTRANSFER_EXPORT DWORD EraseProtocolsInPanel(const TransferMemoryOptions& options);
PAVIMOTRANSFER_EXPORT DWORD EraseSmoothFontsInPanel();

// One entry of the memory card's listing.
struct CardListingEntry {
    BYTE type = 0;
    BYTE subtype = 0;
    bool named = false;
    std::string name;
};
// The entries of a listing of `length` bytes; an entry that runs past the
// listing, or is too short for its name, ends the walk.
PAVIMOTRANSFER_EXPORT std::vector<CardListingEntry> ParseCardListing(const BYTE* listing, std::size_t length);

}  // namespace transfer
