// The service-mode commands: entering service mode and reading the service
// records, with their request layouts and reply checks.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "LinkFixture.h"
#include "panellink/P32PANLINK.h"

namespace {

using Bytes = std::vector<BYTE>;

// What callers pass to EnterServiceMode: two 32-bit values, a 16-bit and an
// 8-bit value, in this order.
struct ServiceEntry {
    DWORD first;
    DWORD second;
    WORD third;
    BYTE fourth;
};

const ServiceEntry kEntry{0x10203040, 0xA0B0C0D0, 0x1122, 0x10};
constexpr DWORD kSelector = 0x04100201;
constexpr BYTE kUntouched = 0xEE;

// One service command: its output record (with one spare byte behind it to
// show that nothing is written past the record) and how to run it.
struct ServiceCommand {
    const char* name;
    BYTE command;
    Bytes request;
    std::size_t recordSize;
    std::function<DWORD(BYTE*)> run;
};

std::vector<ServiceCommand> serviceCommands() {
    return {
        {"EnterServiceMode", 128, {0x40, 0x30, 0x20, 0x10, 0xD0, 0xC0, 0xB0, 0xA0, 0x22, 0x11, 0x10, 0xC3}, 0,
         [](BYTE*) { return EnterServiceMode(reinterpret_cast<const BYTE*>(&kEntry)); }},
        {"GetServiceMode", 129, {0, 0}, 28, [](BYTE* record) { return GetServiceMode(record); }},
        {"GetServiceXMode", 130, {0x01, 0x02, 0x10, 0x04, 0x17}, 39,
         [](BYTE* record) { return GetServiceXMode(kSelector, record); }},
    };
}

}  // namespace

TEST(ServiceMode, RequestsCarryTheirArgumentsAndAChecksum) {
    LinkFixture link(Route::kSerial);
    for (const auto& command : serviceCommands()) {
        SCOPED_TRACE(command.name);
        Bytes record(command.recordSize + 1, kUntouched);
        EXPECT_EQ(command.run(record.data()), 0u);
        auto requests = link.panel.requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().command, command.command);
        EXPECT_EQ(requests.back().request, command.request);
        EXPECT_EQ(record.back(), kUntouched) << "nothing is written past the record";
    }
}

TEST(ServiceMode, RecordsComeBackWithoutTheirChecksum) {
    LinkFixture link(Route::kSerial);
    Bytes service(29, kUntouched);
    ASSERT_EQ(GetServiceMode(service.data()), 0u);
    EXPECT_EQ(service, [] {
        Bytes expected(28, 0x29);
        expected.push_back(kUntouched);
        return expected;
    }());

    Bytes extended(40, kUntouched);
    ASSERT_EQ(GetServiceXMode(kSelector, extended.data()), 0u);
    EXPECT_EQ(Bytes(extended.begin(), extended.begin() + 5), (Bytes{0x01, 0x02, 0x10, 0x04, 0x30}));
    EXPECT_EQ(extended[38], 0x30);
}

TEST(ServiceMode, BadOrMissingRepliesLeaveTheRecordAlone) {
    struct Case {
        const char* name;
        simpanel::Misbehaviour faults;
        DWORD result;
        DWORD divisor;
    };
    const Case cases[] = {
        {"reply with a bad checksum (unequal confirmation)", {.badChecksum = 10}, 2, kAnsweredDivisor},
        {"reply one byte short", {.cutShort = 10}, 2, kAnsweredDivisor},
        {"silent panel", {.alwaysSilent = true}, 1, kUnansweredDivisor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture link(Route::kSerial, 2, c.divisor);
        link.panel.misbehave(c.faults);
        for (const auto& command : serviceCommands()) {
            SCOPED_TRACE(command.name);
            Bytes record(command.recordSize + 1, kUntouched);
            EXPECT_EQ(command.run(record.data()), c.result);
            EXPECT_EQ(record, Bytes(command.recordSize + 1, kUntouched));
        }
    }
}

TEST(ServiceMode, EnteringWithoutParametersSendsNothing) {
    LinkFixture link(Route::kSerial);
    EXPECT_EQ(EnterServiceMode(nullptr), 1u);
    EXPECT_TRUE(link.panel.serialBytes().empty());
}
