// The configuration-area blocks addressed by an explicit area code (the
// forms that take the code from the caller instead of the remembered one).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LinkFixture.h"
#include "panellink/P32PANLINK.h"

namespace {

using Bytes = std::vector<BYTE>;

constexpr BYTE kDownload = 67;
constexpr BYTE kUpload = 68;

Bytes pattern(std::size_t size, BYTE seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(seed + i * 3);
    return bytes;
}

struct AreaBlock {
    const char* name;
    DWORD (*put)(const BYTE*, LONG);
    DWORD (*get)(BYTE*, LONG);
    WORD offset;
    std::size_t length;
};

const AreaBlock kBlocks[] = {
    {"system configuration", PutSystemConfigurationCode, GetSystemConfigurationCode, 0, 64},
    {"protected-area file", PutProtAreaFileCode, GetProtAreaFileCode, 64, 35},
};

// Area, type, parameter 3, window, offset and length of a block request.
struct BlockFields {
    BYTE command, area, type, parameter3, window;
    WORD offset;
    BYTE length;
    bool operator==(const BlockFields&) const = default;
};

BlockFields fieldsOf(const simpanel::ReceivedRequest& r) {
    if (r.request.size() < 12) return {};
    return {r.command, r.request[1], r.request[2], r.request[3], r.request[5],
            static_cast<WORD>(r.request[6] | r.request[7] << 8), r.request[10]};
}

BYTE otherCode(BYTE area) { return area == 3 ? 19 : 3; }

}  // namespace

TEST(ConfigurationAreaCode, BlocksGoToTheGivenAreaANegativeCodeMeaning19) {
    for (const auto& block : kBlocks) {
        for (LONG area : {3L, 19L, -1L, -7L}) {
            SCOPED_TRACE(std::string(block.name) + ", area " + std::to_string(area));
            const BYTE code = area < 0 ? 19 : static_cast<BYTE>(area);
            LinkFixture link(Route::kSerial);
            Bytes data = pattern(block.length, static_cast<BYTE>(area));
            ASSERT_EQ(block.put(data.data(), area), 0u);
            EXPECT_EQ(fieldsOf(link.panel.requests().back()),
                      (BlockFields{kDownload, code, 4, 255, 0, block.offset, static_cast<BYTE>(block.length)}));

            Bytes back(block.length, 0);
            ASSERT_EQ(block.get(back.data(), area), 0u);
            EXPECT_EQ(fieldsOf(link.panel.requests().back()),
                      (BlockFields{kUpload, code, 4, 0, 0, block.offset, static_cast<BYTE>(block.length)}));
            EXPECT_EQ(back, data);

            ASSERT_EQ(block.get(back.data(), otherCode(code)), 0u);
            EXPECT_NE(back, data) << "the other area code names another area";
        }
    }
}

TEST(ConfigurationAreaCode, OneTryUnderTheGivenCodeAndTheRememberedCodeStays) {
    LinkFixture link(Route::kSerial, 3);
    Bytes data = pattern(64, 1);
    ASSERT_EQ(PutSystemConfiguration(data.data()), 0u);
    const BYTE remembered = link.panel.requests().back().request[1];
    const BYTE other = otherCode(remembered);

    struct Case {
        const char* name;
        simpanel::Misbehaviour faults;
        std::function<DWORD()> run;
        DWORD result;
    };
    Bytes out(64, 0xEE);
    const Case cases[] = {
        {"refused download", {.refuseBlocks = 10}, [&] { return PutSystemConfigurationCode(data.data(), other); }, 5},
        {"short upload", {.shortData = 10}, [&] { return GetSystemConfigurationCode(out.data(), other); }, 2},
        {"bad upload checksum", {.badChecksum = 10}, [&] { return GetProtAreaFileCode(out.data(), other); }, 2},
        {"refused protected-area download",
         {.refuseBlocks = 10},
         [&] { return PutProtAreaFileCode(data.data(), other); },
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link.panel.misbehave(c.faults);
        std::size_t before = link.panel.requests().size();
        EXPECT_EQ(c.run(), c.result);
        auto requests = link.panel.requests();
        ASSERT_EQ(requests.size(), before + 1) << "no second try under another code";
        EXPECT_EQ(requests.back().request[1], other);
        EXPECT_EQ(out, Bytes(64, 0xEE)) << "a failed upload leaves the buffer alone";
    }

    link.panel.misbehave({});
    ASSERT_EQ(PutSystemConfiguration(data.data()), 0u);
    EXPECT_EQ(link.panel.requests().back().request[1], remembered);
}

TEST(ConfigurationAreaCode, MissingBufferSendsNothing) {
    LinkFixture link(Route::kSerial);
    for (const auto& block : kBlocks) {
        SCOPED_TRACE(block.name);
        EXPECT_EQ(block.put(nullptr, 3), 1u);
        EXPECT_EQ(block.get(nullptr, 3), 1u);
    }
    EXPECT_TRUE(link.panel.serialBytes().empty());
}
