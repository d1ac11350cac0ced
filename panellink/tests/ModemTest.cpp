// Dialling and hanging up a modem on the serial line, against a simulated
// modem in front of the simulated panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LinkFixture.h"
#include "panellink/P32PANLINK.h"
#include "win32/messagebox.h"

using panellink::kStatusStringKind;
using panellink::kStatusTextKind;

namespace {

constexpr LONG kRetries = 2;
// Modem replies are read with the request time-out of StartComm (1000 ms),
// the panel's through the modem with the byte wait (500 ms): both must be
// met by the simulated modem's thread.
constexpr DWORD kDivisor = kAnsweredDivisor;

constexpr LPARAM kInit = panellink::kStringInitModem;
constexpr LPARAM kWait = panellink::kStringWaitConnect;
constexpr LPARAM kError = panellink::kStringError;
constexpr LPARAM kRetry = panellink::kStringRetransmit;

// The serial link dialling through a modem, with beeps recorded.
class ModemLine {
public:
    explicit ModemLine(const simpanel::ModemAnswers& answers, LONG retries = kRetries)
        : link(Route::kSerial, retries, kDivisor) {
        link.panel.actAsModem(answers);
        previousBeep_ = win32::setMessageBeepHook([this](UINT type) { beeps.push_back(type); });
    }
    ~ModemLine() { win32::setMessageBeepHook(previousBeep_); }

    DWORD dial(LPCSTR init, LPCSTR dial) {
        return DialModem(init, dial, "CONNECT", "NO CARRIER", "", nullptr, "BUSY");
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& message : link.messages())
            if (message.kind == kStatusTextKind) out.push_back(message.text);
        return out;
    }
    std::string wire() const {
        auto bytes = link.panel.serialBytes();
        return std::string(bytes.begin(), bytes.end());
    }

    LinkFixture link;
    std::vector<UINT> beeps;

private:
    win32::MessageBeepHook previousBeep_;
};

// The modem takes the last bytes a moment after the link has written them:
// its command lines once it has taken `count` of them (or all it took when it
// never gets that far).
std::vector<std::string> modemCommandsOnceThereAre(const simpanel::SimPanel& panel, std::size_t count) {
    panel.waitUntil([&] { return panel.modemCommands().size() >= count; });
    return panel.modemCommands();
}

simpanel::ModemAnswers answering(std::string command, std::string dial, std::size_t noise = 0) {
    return {std::move(command), std::move(dial), noise};
}

}  // namespace

TEST(Modem, DialReportsEachStepAndTheModemsVerdict) {
    struct Case {
        const char* name;
        simpanel::ModemAnswers answers;
        const char* init;
        const char* dial;
        DWORD result;
        std::vector<LPARAM> statuses;
        std::vector<std::string> texts;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"connects; ~~~ is a pause, not characters", answering("OK", "CONNECT 19200"), "ATZ\r",
         "ATDT~~~5551234\r", 0, {kInit, kWait}, {"CONNECT"}, {"ATZ", "ATDT5551234"}},
        {"no carrier", answering("OK", "NO CARRIER"), "ATZ\r", "ATDT1\r", 1, {kInit, kWait}, {"NO CARRIER"},
         {"ATZ", "ATDT1"}},
        {"busy (the fourth fail text)", answering("OK", "BUSY"), "ATZ\r", "ATDT1\r", 1, {kInit, kWait}, {"BUSY"},
         {"ATZ", "ATDT1"}},
        {"init refused with ERROR", answering("ERROR", "CONNECT"), "ATZ\r", "ATDT1\r", 1,
         {kInit, kError, kRetry, kInit, kError, kRetry}, {}, {"ATZ", "ATZ"}},
        {"mute modem", answering("", ""), "ATZ\r", "ATDT1\r", 1, {kInit, kRetry, kInit, kRetry}, {}, {"ATZ", "ATZ"}},
        {"no init text dials at once", answering("OK", "CONNECT"), "", "ATDT1\r", 0, {kWait}, {"CONNECT"},
         {"ATDT1"}},
        {"no dial text ends after the init", answering("OK", "CONNECT"), "ATZ\r", "", 1, {kInit}, {}, {"ATZ"}},
        {"dial answer never comes", answering("OK", ""), "ATZ\r", "ATDT1\r", 1,
         {kInit, kWait, kRetry, kInit, kWait, kRetry}, {}, {"ATZ", "ATDT1", "ATZ", "ATDT1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModemLine line(c.answers);
        EXPECT_EQ(line.dial(c.init, c.dial), c.result);
        EXPECT_EQ(line.link.valuesOf(kStatusStringKind), c.statuses);
        EXPECT_EQ(line.texts(), c.texts);
        EXPECT_EQ(modemCommandsOnceThereAre(line.link.panel, c.commands.size()), c.commands);
        EXPECT_EQ(line.beeps.size(), c.result == 0 ? 1u : 0u);
        EXPECT_EQ(line.wire().find('~'), std::string::npos);
    }
}

TEST(Modem, EndlessLineNoiseFailsTheAttemptInsteadOfOverrunningTheReply) {
    // 250 characters of noise before the answer: the reply is kept in 200
    // bytes, so the attempt fails before the CONNECT arrives. The modem is
    // then on line and the next init goes unanswered.
    ModemLine line(answering("OK", "CONNECT 19200", 250));
    EXPECT_EQ(line.dial("ATZ\r", "ATDT1\r"), 1u);
    EXPECT_TRUE(line.texts().empty());
    EXPECT_EQ(line.link.valuesOf(kStatusStringKind), (std::vector<LPARAM>{kInit, kWait, kRetry, kInit, kRetry}));
}

TEST(Modem, ConnectedLineCarriesPanelRequestsUntilHungUp) {
    ModemLine line(answering("OK", "CONNECT 19200"));
    ASSERT_EQ(line.dial("ATZ\r", "ATDT1\r"), 0u);
    BYTE record[65] = {};
    EXPECT_EQ(GetSystemIdentification(record), 0u);

    // A pseudo-terminal has no DTR line: the text goes out, but the modem
    // was not hung up by DTR, which the result says.
    EXPECT_EQ(HangUpModem("~~~+++~~~ATH0\r", 1), 1u);
    EXPECT_EQ(modemCommandsOnceThereAre(line.link.panel, 3), (std::vector<std::string>{"ATZ", "ATDT1", "ATH0"}));
    EXPECT_FALSE(line.link.panel.modemOnLine());
    EXPECT_NE(line.wire().find("+++ATH0\r"), std::string::npos);
    EXPECT_EQ(line.wire().find('~'), std::string::npos);
}

TEST(Modem, HangUpWithoutDtrSendsTheTextAndReportsNoDrop) {
    ModemLine line(answering("OK", "CONNECT 19200"));
    ASSERT_EQ(line.dial("", "ATDT1\r"), 0u);
    EXPECT_EQ(HangUpModem("+++ATH\r", 0), 1u);
    EXPECT_EQ(modemCommandsOnceThereAre(line.link.panel, 2), (std::vector<std::string>{"ATDT1", "ATH"}));
    EXPECT_FALSE(line.link.panel.modemOnLine());
}

TEST(Modem, NothingGoesOutWhenTheLinkCannotWork) {
    struct Case {
        const char* name;
        LONG retries;
        bool abort;
        bool closed;
    };
    const Case cases[] = {
        {"retry count 0", 0, false, false},
        {"aborted", kRetries, true, false},
        {"port closed", kRetries, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModemLine line(answering("OK", "CONNECT"), c.retries);
        if (c.abort) BreakComm();
        if (c.closed) EndComm();
        EXPECT_EQ(line.dial("ATZ\r", "ATDT1\r"), 1u);
        EXPECT_EQ(HangUpModem("ATH\r", 1), 1u);
        EXPECT_TRUE(line.link.panel.modemCommands().empty());
        EXPECT_TRUE(line.wire().empty());
    }
}
