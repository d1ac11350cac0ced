// The panel resources: summary, panel model record, dialog texts and the
// memory settings Yes copies into the project.
#include "transfer/PanelResources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace transfer;

// Builds a record from pairs of offset and value. Bytes that are not listed stay zero, and the
// tests use that for "not stored" or "not fitted".
SystemIdentification Identification(std::vector<std::pair<std::size_t, BYTE>> bytes) {
    SystemIdentification identification;
    for (const auto& [at, value] : bytes) identification.setByte(at, value);
    return identification;
}

ApplicationResource Resource(std::vector<std::pair<std::size_t, BYTE>> bytes) {
    ApplicationResource resource;
    for (const auto& [at, value] : bytes) resource.setByte(at, value);
    return resource;
}

TEST(PanelResourcesTest, SummaryReadsTheProjectAndProtocolLocations) {
    // Location 2 (20 units) holds protocol 30 version 2.1 and a project.
    const auto identification =
        Identification({{31, 9}, {39, 1}, {40, 16}, {41, 0x2C}, {42, 0x01}, {15, 'R'}, {18, 20}});
    // Bytes 6 to 9 describe location 2: protocol number, version, size and the protocol its
    // project needs. Bytes 16 and 18 name location 2 for both protocol and project.
    const auto resource = Resource({{6, 30}, {7, 0x21}, {8, 20}, {9, 30}, {16, 2}, {18, 2}});
    // The editor's driver is 31 while the panel holds 30, so the summary must show the stored
    // number and version and not the editor's.
    const DriverIdentity driver{31, 0x13, 0};
    const ResourceSummary summary = SummarizePanelResources(identification, resource, {}, driver, 61440, 0);
    EXPECT_EQ(summary.displayType, 9);
    EXPECT_EQ(summary.protocol, 30);
    EXPECT_EQ(summary.version, 0x21);
    EXPECT_EQ(summary.projectFlag, 0);
    EXPECT_EQ(summary.externalKeyboard, 1);
    EXPECT_EQ(summary.rows, 16);
    // The length is stored low byte first in bytes 41 and 42: 0x012C = 300.
    EXPECT_EQ(summary.eventListLength, 300);
    // Free memory is counted in 16 KB units, so the 64 KB area takes 4 of the 20.
    EXPECT_EQ(summary.freeMemory, 20 - 4) << "a new driver reserves the 64 KB protocol area of an 'R' panel";

    // Nothing stored: the editor's driver names the protocol; no project.
    const auto empty = Resource({{8, 10}, {16, 2}, {18, 2}});
    const ResourceSummary none =
        SummarizePanelResources(Identification({{15, 'x'}, {18, 10}}), empty, {}, driver, 0, 0);
    EXPECT_EQ(none.protocol, 31);
    EXPECT_EQ(none.version, 0x13);
    // The flag is 0 when a project is present and 255 when there is none.
    EXPECT_EQ(none.projectFlag, 255);
    EXPECT_EQ(none.freeMemory, 10);

    // A card-based panel: the card's descriptor.
    const auto card = Resource({{6, 30}, {11, 44}, {12, 0x31}, {14, 44}});
    const ResourceSummary onCard =
        SummarizePanelResources(Identification({{15, 'p'}, {16, 131}}), card, {}, driver, 0, 0);
    // The values come from the descriptor at bytes 11 to 14, although location 2 also holds a
    // protocol, number 30.
    EXPECT_EQ(onCard.protocol, 44);
    EXPECT_EQ(onCard.version, 0x31);
    EXPECT_EQ(onCard.projectFlag, 0);

    // A project "in" location 1 does not count.
    const auto small = Resource({{1, 30}, {4, 30}, {16, 1}, {18, 1}});
    EXPECT_EQ(SummarizePanelResources(Identification({}), small, {}, driver, 0, 0).projectFlag, 255);
}

TEST(PanelResourcesTest, ModelRecordTakesTheIdentificationWithoutTheFirmwareFlag) {
    const auto identification = Identification({{1, 0x80 | 5}, {2, 65}, {3, 58}, {15, 'p'}, {31, 22}, {33, 2},
                                                {38, 3}, {60, 0x34}, {61, 0xF2}});
    ModelMatch match;
    match.matched = true;
    match.fileName = "/models/Panel-22.dat";
    const PanelModelRecord record = BuildPanelModelRecord(identification, Resource({{20, 17}}), match);
    // The low byte is at 60 and the high byte at 61. The upper four bits of 0xF2 are masked off,
    // which leaves 0x0234.
    EXPECT_EQ(record.modelId, 0x0234);
    // Bit 0x80 of byte 1 is a flag and must be removed first: 5 * 100 + 65 = 565.
    EXPECT_EQ(record.firmwareVersion, 565);
    EXPECT_EQ(record.displayType, 22);
    EXPECT_EQ(record.graphics, 2);
    EXPECT_EQ(record.touchscreen, 3);
    EXPECT_EQ(record.firmwareType, 58);
    EXPECT_EQ(DWORD{record.cardBased}, 1u);
    EXPECT_EQ(record.secondProtocol, 17);
    EXPECT_STREQ(record.modelFile, "/models/Panel-22.dat");

    match.fileName.assign(400, 'm');
    // A name that is too long is cut to 259 characters, which leaves room for the terminating
    // zero.
    EXPECT_EQ(std::string(BuildPanelModelRecord(identification, {}, match).modelFile).size(), 259u);
}

TEST(PanelResourcesTest, FreeMemoryIsShownInThirtyTwoKilobyteUnits) {
    struct Case {
        BYTE units;
        std::string text;
        BYTE kept;
    } cases[] = {
        {127, "2016K", 63},  // the odd 16 KB is dropped
        {2, "< 32 Kb", 1},
        {0, "< 32 Kb", 1},
        {4, "64K", 2},
        {255, "Unknown", 255},
    };
    for (const Case& c : cases) {
        ResourceTextInput input;
        ResourceSummary summary;
        summary.freeMemory = c.units;
        // Formatting also changes the summary: it halves the count of 16 KB units to 32 KB units.
        // For 127 that gives 63 and 63 * 32 = 2016K. Each case therefore starts with a fresh
        // summary. 255 means unknown and is not halved.
        EXPECT_EQ(FormatResourceItems(input, summary)[1908], c.text) << int(c.units);
        EXPECT_EQ(summary.freeMemory, c.kept) << int(c.units);
    }
}

TEST(PanelResourcesTest, CardPanelsShowTheirCard) {
    // The size follows the card code, doubling from 2 MB at 128, so 131 gives 16 MB. The wording
    // depends on the code as well as the firmware type: type 56 is shown as USB with code 135 but
    // as panel memory with 134.
    struct Case {
        BYTE code;
        BYTE firmwareType;
        std::string text;
    } cases[] = {
        {131, 45, "16MB Panel Memory"}, {135, 56, "256MB USB"}, {134, 56, "128MB Panel Memory"},
        {136, 70, "512MB USB"},         {129, 60, "4MB SSFDC"}, {0, 60, "0MB SSFDC"},
        {128, 60, "2MB SSFDC"},         {138, 71, "2GMB USB"},
    };
    for (const Case& c : cases) {
        ResourceTextInput input;
        input.identification = Identification({{15, 'p'}, {16, c.code}, {3, c.firmwareType}});
        ResourceSummary summary;
        // Without a card 40 units would be shown as 640K; on these panels the card's text takes
        // its place.
        summary.freeMemory = 40;
        EXPECT_EQ(FormatResourceItems(input, summary)[1908], c.text) << int(c.code);
    }
}

TEST(PanelResourcesTest, ItemTexts) {
    ResourceTextInput input;
    input.identification =
        Identification({{1, 4}, {2, 7}, {5, 3}, {26, 0x00}, {27, 0x20}, {33, 0}, {34, 2}, {38, 0}, {58, 0x40}});
    input.resource = Resource({{20, 44}});
    input.match.matched = true;
    input.match.modelName = "Line 22";
    input.firstDriverName = "Modbus/TCP";
    input.externalMemory = true;
    ResourceSummary summary;
    summary.protocol = 178;
    summary.version = 0x21;
    summary.projectFlag = 0;
    summary.rows = 8;
    summary.eventListLength = 120;
    auto items = FormatResourceItems(input, summary);
    EXPECT_EQ(items[1899], "Line 22");
    EXPECT_EQ(items[1900], "4.07");
    EXPECT_EQ(items[1901], "Modbus/TCP\nPlc Type = 44");
    // Each half byte of 0x21 is one part of the version, and the second is padded to two digits.
    EXPECT_EQ(items[1902], "2.01");
    EXPECT_EQ(items[1903], "Yes");
    EXPECT_EQ(items[1904], "Unknown");
    EXPECT_EQ(items[1905], "8");
    EXPECT_EQ(items[1906], "Not attached");
    EXPECT_EQ(items[1907], "External memory:");
    // Bytes 26 and 27 hold a size in bytes, low byte first: 0x2000 = 8192, shown as 8K.
    EXPECT_EQ(items[1909], "8K");
    EXPECT_EQ(items[1910], "120");
    EXPECT_EQ(items[1911], "No");
    EXPECT_EQ(items[1912], "Unknown");
    EXPECT_EQ(items[1913], "Yes");
    EXPECT_EQ(items[1914], "Yes");
    EXPECT_EQ(items[1915], "Yes");

    // No model, no driver, a touch panel of a known display.
    input.match = {};
    input.firstDriverName.clear();
    input.resource = {};
    input.displayFound = true;
    input.displayName = "Graphic 320x240";
    input.displayRows = 15;
    input.identification = Identification({{26, 0x10}, {33, 1}, {38, 3}});
    items = FormatResourceItems(input, summary);
    // The entries are left out altogether and not set to an empty text. They are checked with
    // count because operator[] would insert them.
    EXPECT_EQ(items.count(1899), 0u);
    EXPECT_EQ(items.count(1900), 0u);
    EXPECT_EQ(items[1901], "Plc Type 178");
    EXPECT_EQ(items[1904], "Graphic 320x240");
    // Once the display is known its own row count is shown, in place of the summary's 8.
    EXPECT_EQ(items[1905], "15");
    // A started kilobyte counts as a whole one: 0x0010 is 16 bytes and shows as 1K, while zero
    // bytes show as 0K further down.
    EXPECT_EQ(items[1909], "1K");
    EXPECT_EQ(items[1912], "Yes(3)");
    input.identification = Identification({{33, 1}});
    // Byte 33 set with byte 38 at zero gives "No"; in the first record, where both were zero, the
    // answer was "Unknown".
    EXPECT_EQ(FormatResourceItems(input, summary)[1912], "No");
    EXPECT_EQ(FormatResourceItems(input, summary)[1909], "0K");
}

TEST(PanelResourcesTest, YesCopiesTheMemoryIntoTheProject) {
    std::vector<BYTE> project(1002, 0);
    ResourceSummary summary;
    summary.freeMemory = 63;
    project[404] = 3;
    // The result tells whether the project was changed. Byte 13 takes the memory code, and byte
    // 404, the external memory code, is cleared because this panel has no card.
    EXPECT_TRUE(ApplyResourceMemory(summary, Identification({}), project.data()));
    EXPECT_EQ(project[13], 63);
    EXPECT_EQ(project[404], 0);
    // A second call finds the same values in place and reports no change.
    EXPECT_FALSE(ApplyResourceMemory(summary, Identification({}), project.data()));

    summary.freeMemory = kMemoryNotGiven;
    project[13] = 7;
    EXPECT_FALSE(ApplyResourceMemory(summary, Identification({}), project.data()));
    EXPECT_EQ(project[13], 7);

    // 16 MB card: external memory code 4 and memory code 22; 64 MB: none.
    EXPECT_TRUE(ApplyResourceMemory(summary, Identification({{15, 'p'}, {16, 131}}), project.data()));
    EXPECT_EQ(project[404], 4);
    EXPECT_EQ(project[13], 22);
    // Byte 13 already holds 22, so the change reported here is byte 404 going from 4 back to 0.
    EXPECT_TRUE(ApplyResourceMemory(summary, Identification({{15, 'p'}, {16, 133}}), project.data()));
    EXPECT_EQ(project[404], 0);
    EXPECT_EQ(project[13], 22);
    ApplyResourceMemory(summary, Identification({{15, 'p'}, {16, 7}}), project.data());
    EXPECT_EQ(project[404], 1) << "any other code counts 2 MB";
}

}  // namespace
