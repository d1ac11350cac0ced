// Damaged UDP replies: parsing either takes a datagram apart consistently or
// refuses it, and the node list only ever lists what parsed.
#include <gtest/gtest.h>

#include "panellink/NodeSelection.h"
#include "panellink/UdpFrame.h"
#include "testsupport/Mutations.h"

using namespace panellink;
using testsupport::MutatedBytes;
using testsupport::Mutator;

namespace {

MutatedBytes sampleReply() {
    const MutatedBytes record{1, 3, 9, 0, 10, 0, 0, 5, 255, 255, 0, 0, 10, 0, 0, 1, 0, 1, 2, 3, 4, 0xA, 0xEE, 0xEE};
    return buildDatagram(kDiscovery | kReplyFlag, 7, 0, record, kAnnouncementMark);
}

std::vector<MutatedBytes> variants() {
    Mutator mutator(11);
    std::vector<MutatedBytes> all = Mutator::truncations(sampleReply());
    for (int i = 0; i < 4000; ++i) all.push_back(mutator.mutate(sampleReply()));
    return all;
}

TEST(HostileUdpReply, AParsedDatagramHoldsTogether) {
    for (const MutatedBytes& bytes : variants()) {
        auto datagram = parseDatagram(bytes);
        if (!datagram) continue;
        const std::size_t length = datagram->header.lengthHigh * 256u + datagram->header.lengthLow;
        ASSERT_EQ(datagram->payload.size(), length);
        ASSERT_GE(datagram->payload.data(), bytes.data() + kUdpHeaderSize);
        ASSERT_LE(datagram->payload.data() + length, bytes.data() + bytes.size());
        auto record = parseNodeRecord(datagram->payload);
        EXPECT_EQ(record.has_value(), length >= sizeof(NodeRecord));
    }
}

TEST(HostileUdpReply, TheNodeListTakesOnlyWhatParses) {
    PanelNodeList list;
    for (const MutatedBytes& bytes : variants()) {
        auto index = list.applyReply(bytes, "10.0.0.5");
        if (!index) continue;
        ASSERT_TRUE(parseDatagram(bytes));
        ASSERT_LT(*index, list.nodes().size());
        for (int column = 0; column < 4; ++column)
            list.columnText(*index, static_cast<PanelNodeList::Column>(column));
    }
}

}  // namespace
