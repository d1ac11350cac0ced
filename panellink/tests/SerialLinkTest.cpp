#include <gtest/gtest.h>

#include <algorithm>

#include "LinkFixture.h"
#include "panellink/EthLinkState.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"

using panellink::kStatusStringKind;

namespace {

using Bytes = std::vector<BYTE>;

bool contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

}  // namespace

TEST(SerialLink, DoublesDleInRequestDataButNotInTheCommandByte) {
    LinkFixture link(Route::kSerial);
    const BYTE data[] = {0x10, 0x41};
    // Command 0x10 is one the panel does not know; it takes it and replies
    // with nothing.
    EXPECT_EQ(DownloadToWindow(2, 0x1000, sizeof data, data, 0x10), 0u);
    Bytes wire = link.panel.serialBytes();
    // STX, command (single), DLE ACK, DLE ACK, then window 2, address
    // 00 10 (DLE doubled), length 2, data 10 10 41, checksum 0x65, DLE EOT.
    const Bytes expected{0x02, 0x10, 0x10, 0x06, 0x10, 0x06, 0x02, 0x00, 0x10, 0x10,
                         0x02, 0x10, 0x10, 0x41, 0x65, 0x10, 0x04};
    ASSERT_GE(wire.size(), expected.size());
    EXPECT_EQ(Bytes(wire.begin(), wire.begin() + expected.size()), expected);
}

// The panel refuses a start by the descriptors of the locations it names:
// 1, 2 and 3 have their own at bytes 1, 6 and 11 of the application
// resource record; the card (6) is told by location 3's.
TEST(SerialLink, TheStartIsRefusedByTheNamedLocationsDescriptors) {
    LinkFixture link(Route::kSerial);
    Bytes resource(64, 0);
    resource[1] = 14;       // location 1: protocol 14, no project
    resource[6] = 14;       // location 2: protocol 14 and a project for 9
    resource[6 + 3] = 9;
    resource[11] = 20;      // location 3 and the card: protocol 20 and a project for it
    resource[11 + 3] = 20;
    link.panel.setApplicationResource(resource);
    const struct {
        BYTE protocolLocation, projectLocation;
        DWORD result;
        BYTE refusal;
    } cases[] = {
        {1, 1, 3, 2},  // no project in location 1
        {2, 2, 3, 3},  // the project of location 2 is for another protocol
        {3, 3, 0, 0},
        {6, 6, 0, 0},
        {6, 3, 0, 0},
        {3, 6, 0, 0},
        {2, 6, 3, 3},  // the card's project is for 20, location 2 holds 14
    };
    for (const auto& c : cases) {
        const BYTE parameters[4] = {0, c.protocolLocation, 0, c.projectLocation};
        BYTE error = 0xEE;
        EXPECT_EQ(StartOpMode(parameters, &error), c.result) << int(c.protocolLocation) << "/" << int(c.projectLocation);
        EXPECT_EQ(error, c.refusal) << int(c.protocolLocation) << "/" << int(c.projectLocation);
    }
}

TEST(SerialLink, EmptyReplyEndsOnTheEndMarker) {
    LinkFixture link(Route::kSerial);
    BYTE result = 0x55;
    // The empty reply is a completed exchange, though not the 3 zero bytes
    // that ExitConfMode wants.
    EXPECT_EQ(ExitConfMode(&result, 0x33), 1u);
    EXPECT_EQ(CommunicationDoneOK(), 1u);
    EXPECT_EQ(result, 0x55);
    EXPECT_TRUE(contains(link.panel.serialBytes(), {0x10, 0x06, 0x10, 0x06}));
}

TEST(SerialLink, IdentificationAnswersAndFillsTheEthernetCache) {
    LinkFixture link(Route::kSerial);
    Bytes id(65, 0);
    id[1] = 4;
    id[2] = 29;
    id[3] = 0x46;
    id[26] = 0xFF;
    id[27] = 0x7F;
    id[60] = 0x10;  // DLE in the reply data travels doubled
    id[61] = 0x12;
    link.panel.setIdentification(id);
    BYTE record[65] = {};
    ASSERT_EQ(GetSystemIdentification(record), 0u);
    EXPECT_EQ(record[3], 0x46);
    EXPECT_EQ(record[60], 0) << "firmware below 4.30 clears bytes 60-61";
    EXPECT_EQ(record[61], 0);
    EXPECT_EQ(record[26], 0x00);
    EXPECT_EQ(record[27], 0x80);
    EXPECT_EQ(ethpanlink_sysid_res, 0);
    EXPECT_EQ(ethpanlink_sysid_cacheptr[3], 0x46);

    id[2] = 30;
    link.panel.setIdentification(id);
    ASSERT_EQ(GetSystemIdentification(record), 0u);
    EXPECT_EQ(record[60], 0x10);
    EXPECT_EQ(record[61], 0x12);
}

TEST(SerialLink, RejectedRequestRestartsWithoutAStatusMessage) {
    LinkFixture link(Route::kSerial, 3);
    link.panel.misbehave({.nak = 1});  // the identification makes 2 attempts
    BYTE record[65] = {};
    EXPECT_EQ(GetSystemIdentification(record), 0u);
    EXPECT_TRUE(link.valuesOf(kStatusStringKind).empty());
}

TEST(SerialLink, GivesUpAfterTheRetryCount) {
    struct Case {
        const char* name;
        simpanel::Misbehaviour faults;
        DWORD result;
        std::size_t rejectedMessages;
        DWORD divisor;
    };
    // GetSystemIdentification runs with 2 attempts.
    const Case cases[] = {
        {"NAK every time", {.nak = 10}, 1, 0, kAnsweredDivisor},
        {"silent panel", {.alwaysSilent = true}, 1, 2, kUnansweredDivisor},
        {"bad checksum", {.badChecksum = 10}, 2, 0, kAnsweredDivisor},
        {"reply cut short", {.cutShort = 10}, 2, 0, kAnsweredDivisor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture link(Route::kSerial, 3, c.divisor);
        link.panel.misbehave(c.faults);
        BYTE record[65] = {0x77};
        EXPECT_EQ(GetSystemIdentification(record), c.result);
        EXPECT_EQ(record[0], 0x77) << "a failed identification leaves the record alone";
        EXPECT_EQ(link.valuesOf(kStatusStringKind).size(), c.rejectedMessages);
        for (LPARAM id : link.valuesOf(kStatusStringKind)) EXPECT_EQ(id, panellink::kStringPacketRejected);
    }
}

TEST(SerialLink, RetryCountZeroPutsNothingOnTheWire) {
    LinkFixture link(Route::kSerial, 0);
    BYTE record[65];
    ASSERT_EQ(GetApplicationResource(record), 0u) << "the command sets its own retry count";
    ASSERT_TRUE(link.panelEndedExchanges(1));
    const Bytes oneRequest = link.panel.serialBytes();
    BYTE mode = 0;
    EXPECT_EQ(ExitConfMode(&mode, 0x33), 1u);
    EXPECT_EQ(ExitConfMode(&mode, 0x33), 1u);
    // The same request again: its bytes follow the first one's directly.
    ASSERT_EQ(GetApplicationResource(record), 0u);
    ASSERT_TRUE(link.panelEndedExchanges(2));
    Bytes twice = oneRequest;
    twice.insert(twice.end(), oneRequest.begin(), oneRequest.end());
    EXPECT_EQ(link.panel.serialBytes(), twice);
}

TEST(SerialLink, AbortFailsRequestsUntilTheLinkIsReopened) {
    LinkFixture link(Route::kSerial);
    BreakComm();
    BYTE record[65];
    EXPECT_EQ(GetSystemIdentification(record), 1u);
    auto strings = link.valuesOf(kStatusStringKind);
    ASSERT_FALSE(strings.empty());
    EXPECT_EQ(strings.front(), panellink::kStringAborted);
    SetCommPortStatus(0);
    EXPECT_EQ(GetSystemIdentification(record), 0u);
}

TEST(SerialLink, QuickIdentificationLeavesLaterRepliesChecked) {
    LinkFixture link(Route::kSerial, 3, 1);
    link.panel.misbehave({.alwaysSilent = true});
    BYTE record[65] = {};
    EXPECT_EQ(GetSystemIdentificationQuickly(record), 1u);
    // The panel must have ignored both attempts' STX before it answers again,
    // or it would answer a stale one in the middle of the next request.
    ASSERT_TRUE(link.panelEndedExchanges(2));
    panellink::setWaitDivisor(kAnsweredDivisor);
    link.panel.misbehave({.badChecksum = 10});
    EXPECT_EQ(GetSystemIdentification(record), 2u);
}

TEST(SerialLink, ControlCommandsCheckTheirReplies) {
    LinkFixture link(Route::kSerial);
    BYTE settings = 0x97;  // 19200 baud, 8 bits, two stop bits
    EXPECT_EQ(SetProtocolParameters(1, &settings, 2, 1000, 0), 1u) << "1 means accepted";
    auto requests = link.panel.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().command, 69);
    EXPECT_EQ(Bytes(requests.back().request.begin(), requests.back().request.begin() + 9),
              (Bytes{0, 1, 0x00, 0x4B, 0, 0, 0, 8, 2}));

    BYTE parameters[4] = {0, 5, 0, 6}, error = 0xEE;
    EXPECT_EQ(StartOpMode(parameters, &error), 0u);
    EXPECT_EQ(error, 0);

    BYTE count = 0, buffer[256];
    EXPECT_EQ(UploadFromWindow(1, 0, &count, buffer, 0x33), 0u);
    EXPECT_EQ(link.panel.requests().back().request[4], 1) << "count 0 asks for 1 byte";
    count = 255;
    UploadFromWindow(1, 0, &count, buffer, 0x33);
    EXPECT_EQ(link.panel.requests().back().request[4], 249);
    EXPECT_EQ(count, 0) << "the empty reply holds no count byte";

    BYTE service[28];
    EXPECT_EQ(GetServiceMode(service), 0u);
    BYTE version[25];
    EXPECT_EQ(GetXilinxVersion(version), 0u);
}
