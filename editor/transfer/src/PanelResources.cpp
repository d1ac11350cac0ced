/*
 * Turns a panel's identification and application resource into a summary and the texts of the
 * resources dialog, and writes the resulting memory codes into the project record.
 * SummarizePanelResources gathers the numbers, FormatResourceItems renders them as text keyed by
 * dialog item, and ApplyResourceMemory stores the outcome. The summary is handed on by mutable
 * reference because its free memory changes unit on the way: 16 KB steps when summarized, 32 KB
 * steps once formatted. ApplyResourceMemory copies that value as it stands, so formatting has to
 * run before it, and just once per summary.
 */
#include "transfer/PanelResources.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace transfer {

namespace {

// Item ids of the resources dialog's value fields.
enum : int {
    kItemModel = 1899,
    kItemFirmware = 1900,
    kItemController = 1901,
    kItemDriverVersion = 1902,
    kItemProject = 1903,
    kItemDisplay = 1904,
    kItemRows = 1905,
    kItemKeyboard = 1906,
    kItemMemoryLabel = 1907,
    kItemMemory = 1908,
    kItemRecipe = 1909,
    kItemEvents = 1910,
    kItemGraphics = 1911,
    kItemTouch = 1912,
    kItemColours = 1913,
    kItemVectorGraphics = 1914,
    kItemDoubleProtocol = 1915,
};

// Project record bytes that Yes sets.
constexpr std::size_t kProjectMemoryCode = 13;
constexpr std::size_t kProjectExternalMemoryCode = 404;
// Goes into byte 13 in place of a free memory count when the card's size has an entry in
// ApplyResourceMemory's table.
constexpr BYTE kCardMemoryCode = 22;

// Codes 129 to 138 stand for card sizes that double from 4 MB up; the card functions treat a code
// outside that range as 2 MB, except that CardSizeText shows code 0 as 0MB.
constexpr BYTE kFirstCardCode = 129;
constexpr BYTE kLastCardCode = 138;

// A format with one conversion simply ignores b, and text beyond 63 characters is cut.
std::string Printed(const char* format, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string YesNo(bool yes) { return yes ? "Yes" : "No"; }

// "%d.%02d" of a version byte's nibbles.
std::string NibbleVersion(BYTE version) { return Printed("%d.%02d", version >> 4, version & 0x0F); }

std::string ControllerText(const ResourceTextInput& input, const ResourceSummary& summary) {
    std::string text =
        input.firstDriverName.empty() ? Printed("Plc Type %d", summary.protocol) : input.firstDriverName;
    // Zero means that there is no second protocol, and the text then stays on one line.
    const BYTE second = input.resource.secondProtocol();
    if (second != 0)
        text += "\n" + (input.secondDriverName.empty() ? Printed("Plc Type = %d", second) : input.secondDriverName);
    return text;
}

// The free memory in 32 KB units, which the summary keeps; card-based
// panels show their card instead.
std::string MemoryText(const ResourceTextInput& input, ResourceSummary& summary) {
    // Returning before the halving keeps the marker intact, since ApplyResourceMemory tests for it
    // again.
    if (summary.freeMemory == kMemoryNotGiven) return "Unknown";
    // Nine 16 KB units become 4 units here, shown as 128K.
    const BYTE units = static_cast<BYTE>(summary.freeMemory / 2);
    // This runs for card-based panels too, although their text shows the card. The stored count
    // never drops below 1: incoming values 0 to 3 all end as 1.
    summary.freeMemory = units <= 1 ? BYTE{1} : units;
    const SystemIdentification& identification = input.identification;
    if (identification.isCardBased())
        return CardSizeText(identification.cardCapacityCode()) + CardKindText(identification);
    return units <= 1 ? std::string("< 32 Kb") : Printed("%dK", 32 * units);
}

std::string RecipeText(WORD bytes) {
    if (bytes == 0) return "0K";
    // Sizes from 1 to 1023 bytes show as 1K, so that 0K is kept for a panel with no recipe memory.
    return Printed("%dK", std::max(1, bytes / 1024));
}

std::string TouchText(const SystemIdentification& identification) {
    if (identification.touchscreen() != 0) return Printed("Yes(%d)", identification.touchscreen());
    // A zero touchscreen byte counts as a definite No only when the panel reports graphics
    // support.
    return identification.graphicsSupport() != 0 ? "No" : "Unknown";
}

}  // namespace

ResourceSummary SummarizePanelResources(const SystemIdentification& identification,
                                        const ApplicationResource& resource, const TransferMemoryOptions& options,
                                        const DriverIdentity& driver, DWORD driverSize, BYTE projectMemoryCode) {
    ResourceSummary summary;
    summary.displayType = identification.displayType();
    TransferLocations locations = GetTransferLocations(resource, options);
    // Card-based panels keep protocol and project on the card, as the
    // download puts them there.
    if (identification.isCardBased()) locations = {kLocationCard, kLocationCard};
    // A project in the small location counts as not stored, whatever its descriptor says.
    const bool projectStored =
        locations.project != kLocationSmall && resource.location(locations.project).projectProtocol != 0;
    // Zero is the "stored" value here; FormatResourceItems shows Yes for 0.
    summary.projectFlag = projectStored ? 0 : 255;
    const LocationDescriptor protocol = resource.location(locations.protocol);
    // Protocol and version switch together on the same test, so the version shown belongs to the
    // protocol shown.
    summary.protocol = protocol.protocol != 0 ? protocol.protocol : driver.protocol;
    summary.version = protocol.protocol != 0 ? protocol.version : driver.version;

    // The driver argument is const, so the size passed in is set on a copy for the download check
    // below.
    DriverIdentity sized = driver;
    sized.size = driverSize;
    MemoryPlanInput plan;
    plan.driverSize = driverSize;
    // No project bytes are counted, so the result is the room left before the project takes its
    // share.
    plan.projectSize = 0;
    plan.projectMemoryCode = projectMemoryCode;
    plan.protocol = IsProtocolDownloadNeeded(resource, options, sized, {}, false);
    plan.projectNeeded = true;
    // The cap makes the count fit a byte: 4 MB free is 256 units, which would wrap to 0 without
    // it.
    summary.freeMemory = static_cast<BYTE>(
        std::min<DWORD>(PlanPanelMemory(identification, resource, options, plan).freeBytes / kSixteenKb, 254));

    summary.externalKeyboard = identification.byteAt(39);
    summary.rows = identification.byteAt(40);
    summary.eventListLength = identification.wordAt(41);
    return summary;
}

PanelModelRecord BuildPanelModelRecord(const SystemIdentification& identification,
                                       const ApplicationResource& resource, const ModelMatch& match) {
    // Zero initialisation also terminates modelFile, because the copy below leaves at least its
    // last byte untouched.
    PanelModelRecord record{};
    record.modelId = identification.modelId();
    record.firmwareVersion = static_cast<WORD>(identification.firmwareVersion());
    record.displayType = identification.displayType();
    record.graphics = identification.graphicsSupport();
    record.touchscreen = identification.touchscreen();
    record.firmwareType = identification.firmwareType();
    record.cardBased = identification.isCardBased() ? 1 : 0;
    record.secondProtocol = resource.secondProtocol();
    const std::size_t length = std::min(match.fileName.size(), sizeof record.modelFile - 1);
    std::memcpy(record.modelFile, match.fileName.data(), length);
    return record;
}

DWORD CardMegabytes(BYTE code) {
    if (code < kFirstCardCode || code > kLastCardCode) return 2;
    // Code 129 gives 4, 132 gives 4 << 3 = 32, and 138 gives 2048.
    return DWORD(4) << (code - kFirstCardCode);
}

// The texts end in a space because MemoryText appends the card kind directly, as in "64MB SSFDC".
// The table has to stay in step with the doubling in CardMegabytes.
std::string CardSizeText(BYTE code) {
    static const std::array<const char*, 10> kSizes = {"4MB ",   "8MB ",   "16MB ",  "32MB ", "64MB ",
                                                       "128MB ", "256MB ", "512MB ", "1GB ",  "2GMB "};
    if (code == 0) return "0MB ";
    if (code < kFirstCardCode || code > kLastCardCode) return "2MB ";
    return kSizes[code - kFirstCardCode];
}

// A type-56 panel with a large card is a USB panel: that case is named
// before the panel-memory types, which would otherwise take it.
std::string CardKindText(const SystemIdentification& identification) {
    const BYTE type = identification.firmwareType();
    // 256 MB is reached at code 135 (4 << 6).
    const bool largeCard = CardMegabytes(identification.cardCapacityCode()) >= 256;
    if ((type >= 70 || type == 56) && largeCard) return "USB";
    if (type == 45 || (type >= 54 && type <= 56)) return "Panel Memory";
    return "SSFDC";
}

std::map<int, std::string> FormatResourceItems(const ResourceTextInput& input, ResourceSummary& summary) {
    const SystemIdentification& identification = input.identification;
    std::map<int, std::string> items;
    // Without a model match these two keys are absent from the map instead of holding empty texts.
    if (input.match.matched) {
        items[kItemModel] = input.match.modelName;
        items[kItemFirmware] = Printed("%d.%02d", identification.firmwareMajor(), identification.firmwareMinor());
    }
    items[kItemController] = ControllerText(input, summary);
    items[kItemDriverVersion] = NibbleVersion(summary.version);
    items[kItemProject] = YesNo(summary.projectFlag == 0);
    items[kItemDisplay] = input.displayFound ? input.displayName : "Unknown";
    // The display's own row count replaces the one the panel reported only when the touchscreen
    // value is 3 or more and the display is known.
    const bool displayRows = identification.touchscreen() >= 3 && input.displayFound;
    items[kItemRows] = Printed("%d", displayRows ? input.displayRows : summary.rows);
    items[kItemKeyboard] = summary.externalKeyboard != 0 ? "Attached" : "Not attached";
    items[kItemMemoryLabel] = input.externalMemory ? "External memory:" : "Internal memory:";
    // This call also rewrites summary.freeMemory into 32 KB units, which is why the summary is not
    // const.
    items[kItemMemory] = MemoryText(input, summary);
    items[kItemRecipe] = RecipeText(identification.recipeMemory());
    items[kItemEvents] = Printed("%d", summary.eventListLength);
    items[kItemGraphics] = YesNo(identification.graphicsSupport() != 0);
    items[kItemColours] = YesNo(identification.hasColours());
    items[kItemTouch] = TouchText(identification);
    items[kItemVectorGraphics] = YesNo((identification.byteAt(34) & 0x02) != 0);
    items[kItemDoubleProtocol] = YesNo(identification.doubleProtocol());
    return items;
}

// Returns whether either memory byte differs from before. The project pointer must reach at least
// 405 bytes.
bool ApplyResourceMemory(const ResourceSummary& summary, const SystemIdentification& identification, BYTE* project) {
    const BYTE before13 = project[kProjectMemoryCode], before404 = project[kProjectExternalMemoryCode];
    if (summary.freeMemory != kMemoryNotGiven && summary.freeMemory != project[kProjectMemoryCode])
        project[kProjectMemoryCode] = summary.freeMemory;
    // Cleared first, so a panel without a card, or with a card size outside the table, ends with 0
    // here.
    project[kProjectExternalMemoryCode] = 0;
    if (identification.isCardBased()) {
        static const std::array<DWORD, 5> kCardSizes = {2, 4, 8, 16, 32};
        const DWORD megabytes = CardMegabytes(identification.cardCapacityCode());
        const auto found = std::find(kCardSizes.begin(), kCardSizes.end(), megabytes);
        if (found != kCardSizes.end()) {
            // The stored code is the table position plus one: 8 MB is at index 2 and gives 3.
            project[kProjectExternalMemoryCode] = static_cast<BYTE>(found - kCardSizes.begin() + 1);
            // Overrides the free memory count written above.
            project[kProjectMemoryCode] = kCardMemoryCode;
        }
    }
    // Comparing with the saved bytes, not noting writes, matters because byte 404 is zeroed and
    // may then get its old value back.
    return project[kProjectMemoryCode] != before13 || project[kProjectExternalMemoryCode] != before404;
}

}  // namespace transfer
