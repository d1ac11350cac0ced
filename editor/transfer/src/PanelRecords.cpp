// The placement rules read the panel's answers through bounded views and
// count memory in 64-bit signed arithmetic, so that no record value can wrap
// a capacity into a large free space.
#include "transfer/PanelRecords.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "panellink/P32PANLINK.h"

namespace transfer {

namespace {

constexpr DWORD kSixtyFourKb = 65536;
constexpr std::size_t kCardListingSize = 65536;
// A named entry keeps its name length at this offset and the characters directly after it, without
// relying on a terminator.
constexpr std::size_t kCardEntryNameLength = 17;
constexpr std::size_t kCardEntryName = 18;
constexpr BYTE kNamedFileBit = 0x40;
constexpr BYTE kCardFileArea = 137;
constexpr BYTE kCardFileType = 6;

// A location 2 that keeps a protocol area of 64 KB for drivers below 64 KB.
bool ReservesProtocolArea(const SystemIdentification& identification, DWORD driverSize) {
    // Byte 18 counts units of 16 KB, so 32 means at least 512 KB. The size must be strictly below
    // 64 KB; a driver of exactly that size gets no reserved area.
    return identification.hasReservedProtocolFamily() && identification.byteAt(18) >= 32 &&
           driverSize < kSixtyFourKb;
}

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string ExtensionOf(const std::string& name) {
    // Only the part after the last dot counts, so "a.b.dat" gives "dat". A name without a dot
    // gives an empty text, which DeleteCardFilesByExtension never matches.
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

// Picks one of three records, at bytes 1, 6 and 11, and reads four bytes from it in the order of
// the descriptor's fields. External memory and card share the record at 11; unknown codes read the
// one at 6.
LocationDescriptor ApplicationResource::location(BYTE code) const {
    std::size_t start = 6;
    if (code == kLocationSmall) start = 1;
    if (code == kLocationExternal || code == kLocationCard) start = 11;
    return {byteAt(start), byteAt(start + 1), byteAt(start + 2), byteAt(start + 3)};
}

// Only the small and external codes pass through. The card code also becomes the main location
// here, unlike in location().
BYTE ApplicationResource::LocationFromCode(BYTE code) {
    return code == kLocationSmall || code == kLocationExternal ? code : static_cast<BYTE>(kLocationMain);
}

// 255 is a special code for one unit of 16 KB, not 255 units.
DWORD LocationBytes(BYTE units) { return units == 255 ? kSixteenKb : DWORD(units) * kSixteenKb; }

DWORD PacketSizeFromCode(BYTE code) {
    if (code == 0) return 0;
    // Codes 17 to 23 double from 8 to 512 bytes, so 20 gives 64. Code 0 yields 0, which
    // EraseProtocols takes as having no bank to erase; other codes give 1024.
    if (code >= 17 && code <= 23) return DWORD(8) << (code - 17);
    return 1024;
}

// The high half of the byte is the major version and the low half the minor one. A panel at 0x21
// passes for an editor at 0x1F, one at 0x13 fails for 0x14, and equal versions pass.
bool VersionNotOlder(BYTE panel, BYTE editor) {
    const int panelMajor = panel >> 4, editorMajor = editor >> 4;
    return panelMajor > editorMajor || (panelMajor == editorMajor && (panel & 0x0F) >= (editor & 0x0F));
}

TransferLocations GetTransferLocations(const ApplicationResource& resource, const TransferMemoryOptions& options) {
    // Without an override, protocol and project share one location, external or main. With one,
    // each is chosen separately and a 0 falls back to the default the panel reports.
    if (!options.override.active) {
        const BYTE both = options.externalMemory ? kLocationExternal : kLocationMain;
        return {both, both};
    }
    TransferLocations locations;
    locations.protocol = options.override.protocolLocation != 0 ? options.override.protocolLocation
                                                                : resource.defaultProtocolLocation();
    locations.project = options.override.projectLocation != 0 ? options.override.projectLocation
                                                              : resource.defaultProjectLocation();
    return locations;
}

namespace {

// Takes packet size and sub id for a location. The external bank is described by the options, the
// others by the panel's identification. A card location uses the main bytes but keeps its own
// code.
BankParameters BankOf(BYTE location, const SystemIdentification& identification,
                      const TransferMemoryOptions& options) {
    if (location == kLocationSmall)
        return {PacketSizeFromCode(identification.byteAt(10)), location, identification.byteAt(8)};
    if (location == kLocationExternal)
        return {PacketSizeFromCode(options.externalMemoryDescription.packetSizeCode), location,
                options.externalMemoryDescription.subId};
    return {PacketSizeFromCode(identification.byteAt(17)), location, identification.byteAt(15)};
}

}  // namespace

TransferBanks GetBankParameters(const SystemIdentification& identification, const ApplicationResource& resource,
                                const TransferMemoryOptions& options) {
    const TransferLocations locations = GetTransferLocations(resource, options);
    return {BankOf(locations.protocol, identification, options), BankOf(locations.project, identification, options)};
}

// Decides whether the driver must be sent. samePresent tells PlanPanelMemory to charge the stored
// driver instead of a new one, so the two flags have to be kept in step with its order of tests.
ProtocolDecision IsProtocolDownloadNeeded(const ApplicationResource& resource, const TransferMemoryOptions& options,
                                          const DriverIdentity& newDriver, const DriverIdentity& secondDriver,
                                          bool doubleProtocolActive) {
    ProtocolDecision decision;
    if (!options.downloadProtocol) return decision;
    // Without the wish to skip a driver already present, the stored records are not consulted at
    // all.
    if (!options.skipProtocolIfPresent) {
        decision.needed = true;
        return decision;
    }
    const BYTE protocolLocation = GetTransferLocations(resource, options).protocol;
    const LocationDescriptor stored = resource.location(protocolLocation);
    decision.samePresent = stored.protocol == newDriver.protocol && VersionNotOlder(stored.version, newDriver.version);
    decision.needed = !decision.samePresent;

    const LocationDescriptor small = resource.location(kLocationSmall);
    // A suitable driver in the small location also serves a transfer aimed at the main one.
    // samePresent is cleared so that the plan does not charge a stored driver to the main
    // location, and clearLocation2 is set if a protocol is recorded there.
    if (protocolLocation == kLocationMain && small.protocol == newDriver.protocol &&
        VersionNotOlder(small.version, newDriver.version)) {
        decision.needed = false;
        decision.samePresent = false;
        decision.clearLocation2 = resource.location(kLocationMain).protocol != 0;
    }

    if (doubleProtocolActive) {
        // The second driver is compared only if the first needs no download; one that is missing
        // or older forces it.
        if (!decision.needed)
            decision.needed = !(resource.secondProtocol() == secondDriver.protocol &&
                                VersionNotOlder(resource.secondProtocolVersion(), secondDriver.version));
    } else if (!decision.needed && resource.secondProtocol() != 0) {
        // A second protocol left in the panel must be replaced by a single one.
        decision.needed = true;
    }
    return decision;
}

bool IsProjectDownloadNeeded(const TransferMemoryOptions& options) {
    // The downloadProject choice counts only while the override is active; otherwise the project
    // is always sent.
    return !options.override.active || options.override.downloadProject;
}

namespace {

using Capacities = std::map<BYTE, long long>;

Capacities LocationCapacities(const SystemIdentification& identification, const TransferMemoryOptions& options) {
    const long long panelExternal = (long long)identification.byteAt(21) * kSixteenKb;
    const BYTE option = options.externalMemoryDescription.size;
    // External memory is the smaller of what the options describe and what the panel reports: 64
    // units against 32 leave 32, or 512 KB. Option code 255 means one unit and is capped in the
    // same way.
    const long long external = option == 255 ? std::min<long long>(panelExternal, kSixteenKb)
                                             : std::min<long long>((long long)option * kSixteenKb, panelExternal);
    // A card-based location starts with the same amount as the main one, but the two are separate
    // entries, so paying from one leaves the other unchanged.
    const long long main = LocationBytes(identification.byteAt(18));
    return {{kLocationSmall, LocationBytes(identification.byteAt(11))},
            {kLocationMain, main},
            {kLocationExternal, external},
            {kLocationCard, main}};
}

// The capacity a location code pays from; unknown codes pay like location 2.
long long& CapacityOf(Capacities& capacities, BYTE location) {
    // The result is a reference into the map, valid as long as the map lives, and it reflects
    // payments already made.
    const auto found = capacities.find(location);
    return found != capacities.end() ? found->second : capacities[kLocationMain];
}

// Subtracts a new driver from its location. Balances may go below zero here; PlanPanelMemory looks
// for that afterwards.
void PayForNewDriver(Capacities& capacities, BYTE location, const SystemIdentification& identification,
                     const MemoryPlanInput& input) {
    const long long reserved = ReservesProtocolArea(identification, input.driverSize) ? kSixtyFourKb : 0;
    switch (location) {
        case kLocationSmall:
        case kLocationExternal:
        case kLocationCard: capacities[location] -= input.driverSize; break;
        case kLocationMain:
            // A reserved area costs its full 64 KB whatever the driver's size, so a driver of
            // 40000 bytes costs 65536. Without one, the driver is charged only up to project
            // memory code 31; above that the main location pays nothing.
            if (reserved)
                capacities[kLocationMain] -= reserved;
            else if (input.projectMemoryCode <= 31)
                capacities[kLocationMain] -= input.driverSize;
            break;
        default: capacities[kLocationMain] -= reserved ? reserved : input.driverSize; break;
    }
}

// Charges a driver that stays in the panel by its recorded units of 16 KB, so 3 units cost 49152
// bytes, or 65536 where the main location reserves a protocol area.
void PayForStoredDriver(Capacities& capacities, BYTE location, const SystemIdentification& identification,
                        const ApplicationResource& resource) {
    switch (location) {
        case kLocationSmall:
            capacities[kLocationSmall] -= (long long)resource.location(kLocationSmall).sizeUnits * kSixteenKb;
            break;
        case kLocationExternal:
        case kLocationCard:
            capacities[location] -= (long long)resource.location(kLocationExternal).sizeUnits * kSixteenKb;
            break;
        default: {
            const DWORD stored = DWORD(resource.location(kLocationMain).sizeUnits) * kSixteenKb;
            capacities[kLocationMain] -= ReservesProtocolArea(identification, stored) ? kSixtyFourKb : stored;
            break;
        }
    }
}

}  // namespace

MemoryPlan PlanPanelMemory(const SystemIdentification& identification, const ApplicationResource& resource,
                           const TransferMemoryOptions& options, const MemoryPlanInput& input) {
    MemoryPlan plan;
    // A card-based panel with capacity code 0 gets the untouched default plan.
    if (identification.isCardBased() && identification.cardCapacityCode() == 0) return plan;
    Capacities capacities = LocationCapacities(identification, options);
    const TransferLocations locations = GetTransferLocations(resource, options);

    long long planned = 0;
    // needed is tested first, so a decision with both flags set pays for the new driver only.
    if (input.protocol.needed) {
        planned += input.driverSize;
        PayForNewDriver(capacities, locations.protocol, identification, input);
    } else if (input.protocol.samePresent) {
        PayForStoredDriver(capacities, locations.protocol, identification, resource);
    }
    for (const auto& [location, left] : capacities)
        if (left < 0) return plan;
    // The loop above has refused negative balances, so the cast to DWORD below cannot turn a
    // deficit into a large free space.
    const long long free = CapacityOf(capacities, locations.project);
    plan.freeBytes = static_cast<DWORD>(free);
    if (input.projectNeeded) {
        planned += input.projectSize;
        // With 424288 bytes free, a project of 450000 leaves without setting fits, yet freeBytes
        // and planned are filled in. A project that exactly matches the free space is accepted.
        if (free < (long long)input.projectSize) {
            plan.planned = static_cast<DWORD>(std::min<long long>(planned, 0xFFFFFFFFll));
            return plan;
        }
    }
    plan.planned = static_cast<DWORD>(std::min<long long>(planned, 0xFFFFFFFFll));
    plan.fits = true;
    return plan;
}

// Code 128 means 2 MB and each step doubles it, up to 2 GB at 138, which still fits a DWORD. Codes
// outside that range give 0, so nothing fits.
DWORD CardCapacity(BYTE code) {
    if (code < 128 || code > 138) return 0;
    return DWORD(2u * 1024u * 1024u) << (code - 128);
}

namespace {

bool FitsCard(const SystemIdentification& identification, DWORD size, DWORD planned) {
    // Two percent of the card is held back: a 2 MB card offers 2055208 bytes. Signed 64-bit values
    // let the remainder go negative when the planned bytes exceed it, and then every size is
    // refused.
    const long long usable = (long long)CardCapacity(identification.cardCapacityCode()) * 98 / 100;
    return (long long)size < usable - (long long)planned;
}

}  // namespace

bool FitsGraphicsMemory(const SystemIdentification& identification, DWORD size, DWORD planned) {
    if (identification.isCardBased()) return FitsCard(identification, size, planned);
    const long long main = LocationBytes(identification.byteAt(18));
    // A main location above 1 MB has to hold the planned bytes as well. Up to 1 MB, the size alone
    // is compared with 1 MB and planned plays no part.
    if (main > kOneMb) return (long long)size < main - (long long)planned;
    return size < kOneMb;
}

bool FitsProjectMemory(DWORD graphicsSize, DWORD projectSize, DWORD blockSizeValue, DWORD driverSize,
                       BYTE projectMemoryCode) {
    // The added 1 keeps the divisor from being zero. With a value of 1, the block is 64 KB and
    // 100000 bytes of content become 131072; a driver of 20000 brings that to 151072, which fits
    // code 5 (163840) but not code 4 (131072).
    const unsigned long long block = (unsigned long long)(blockSizeValue + 1ull) * kThirtyTwoKb;
    const unsigned long long content = (unsigned long long)graphicsSize + projectSize;
    const unsigned long long rounded = (content + block - 1) / block * block;
    return rounded + driverSize < (unsigned long long)projectMemoryCode * kThirtyTwoKb;
}

bool FitsCardMemory(const SystemIdentification& identification, DWORD size, DWORD planned) {
    return identification.isCardBased() && FitsCard(identification, size, planned);
}

// Chooses the locations to start from and sets a refusal if they do not belong together.
StartSelection SelectStartLocations(const ApplicationResource& resource, const TransferMemoryOptions& options) {
    TransferLocations locations = GetTransferLocations(resource, options);
    const LocationDescriptor project = resource.location(locations.project);
    // If the project was built for another protocol than the main location holds, the small
    // location is tried instead. An override is taken literally and skips this.
    if (!options.override.active && locations.protocol == kLocationMain &&
        project.projectProtocol != resource.location(kLocationMain).protocol)
        locations.protocol = kLocationSmall;

    StartSelection selection;
    selection.record[1] = locations.protocol;
    selection.record[3] = locations.project;
    const LocationDescriptor protocol = resource.location(locations.protocol);
    // The order sets which reason wins: a missing project (2) comes before a missing protocol (1),
    // and a mismatch (3) is reported only when both are present.
    if (project.projectProtocol == 0)
        selection.refusal = 2;
    else if (protocol.protocol == 0)
        selection.refusal = 1;
    else if (project.projectProtocol != protocol.protocol)
        selection.refusal = 3;
    return selection;
}

bool HasProjectInLocation(const ApplicationResource& resource, const TransferMemoryOptions& options) {
    return resource.location(GetTransferLocations(resource, options).project).projectProtocol != 0;
}

DWORD EraseBank(BYTE bankType, BYTE location, BYTE subId) {
    // Erasing is a download of 20 zero bytes to the bank. The download's result is returned as it
    // is, and EraseProtocols takes 0 as success.
    const std::array<BYTE, 20> zeros{};
    return DownloadToBank(1, 0, static_cast<DWORD>(zeros.size()), zeros.data(), bankType, location, subId);
}

DWORD DeleteCardFile(BYTE type, BYTE subtype) {
    const BYTE zero = 0;
    // A card file is deleted by sending a single zero byte to its type and subtype, which must
    // come from the listing or be known to the caller.
    return DownloadToBank1(1, 0, 1, &zero, kCardFileArea, kCardFileType, type, subtype);
}

// Walks entries that start with their own length. A zero length ends the list, and a malformed
// entry stops the walk, since the start of the next one is then unknown; entries read before it
// are kept.
std::vector<CardListingEntry> ParseCardListing(const BYTE* listing, std::size_t length) {
    std::vector<CardListingEntry> entries;
    std::size_t position = 0;
    while (listing && position < length) {
        const std::size_t entryLength = listing[position];
        if (entryLength == 0) break;
        // Three bytes are the least that hold length, type and subtype. Comparing with the bytes
        // left keeps the entry inside the listing.
        if (entryLength < 3 || entryLength > length - position) break;
        const BYTE* entry = listing + position;
        CardListingEntry parsed;
        parsed.type = entry[1];
        parsed.subtype = entry[2];
        parsed.named = (entry[1] & kNamedFileBit) != 0;
        if (parsed.named) {
            if (entryLength <= kCardEntryNameLength) break;
            const std::size_t nameLength = entry[kCardEntryNameLength];
            // The name must end within its own entry: 4 characters need an entry of at least 22
            // bytes.
            if (kCardEntryName + nameLength > entryLength) break;
            parsed.name.assign(reinterpret_cast<const char*>(entry + kCardEntryName), nameLength);
        }
        entries.push_back(parsed);
        position += entryLength;
    }
    return entries;
}

int DeleteCardFilesByExtension(const std::string& extension) {
    std::vector<BYTE> listing(kCardListingSize);
    // Read as signed so that a negative result is caught by the next test along with an empty
    // listing.
    const LONG read = static_cast<LONG>(UploadSSFDCFileProperties2(static_cast<DWORD>(listing.size()), listing.data()));
    if (read <= 0) return 0;
    // The extension may come with or without its dot and in either case, so ".DAT" and "dat" match
    // the same files. If nothing remains, no file is deleted.
    const std::string wanted = Lowered(extension.size() > 0 && extension[0] == '.' ? extension.substr(1) : extension);
    if (wanted.empty()) return 0;
    int deleted = 0;
    // A reported length larger than the buffer is cut to the buffer before parsing.
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(read), listing.size());
    for (const CardListingEntry& entry : ParseCardListing(listing.data(), length)) {
        if (!entry.named || ExtensionOf(Lowered(entry.name)) != wanted) continue;
        // A failed deletion is not counted and does not stop the loop, so the result can be lower
        // than the number of matching files.
        if (DeleteCardFile(entry.type, entry.subtype) == 0) ++deleted;
    }
    return deleted;
}

int DeleteCardDataFiles() { return DeleteCardFilesByExtension(".dat"); }

}  // namespace transfer
