// The controller manager's pair checks over plug-ins chosen by project code
// and the switch of the second protocol.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "controllers/DriverPairChecks.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/SecProtocolData.h"
#include "modelservices/FieldHost.h"
#include "modelservices/ProtocolHost.h"
#include "sDISPLAYREC.h"
#include "win32/messagebox.h"

namespace {

// A panel-side driver image that is zero except for byte 15, so two plug-ins built with it can
// differ in the outcome of a check only through that byte.
std::vector<BYTE> PanelDriver(BYTE flags) {
    std::vector<BYTE> image(32, 0);
    image[15] = flags;
    return image;
}

class Driver : public model::ProtocolDriver {
public:
    explicit Driver(std::vector<BYTE> image) : image_(std::move(image)) {}
    std::vector<BYTE> GetPanelDriverImage(sSPROTINFO&) override { return image_; }
    BYTE GetPlcType() override { return 0; }
    std::string GetFileName() override { return {}; }
    // 0x5A is a mark: finding it in the first setup byte shows that the plug-in's defaults were
    // applied.
    void InitPlcDefaults(uPLCSETUP& setup, tagFIELDREC&) override { setup.bytes[0] = 0x5A; }

private:
    std::vector<BYTE> image_;
};

// Plug-ins by project code with the panel-side drivers given; a code
// without an entry cannot be loaded.
class Host : public model::ProtocolHost {
public:
    std::unique_ptr<model::ProtocolDriver> LoadDriverByType(WORD code) override {
        // Counted before the lookup, so failed attempts count as well and a total of 0 proves that
        // no load was tried.
        ++loads;
        const auto it = drivers.find(code);
        if (it == drivers.end()) return nullptr;
        // The caller gets a driver of its own with a copy of the image, so it may drop it without
        // touching the map.
        return std::make_unique<Driver>(it->second);
    }
    int GetFirstFirmwareType() override { return firmwareType; }

    std::map<WORD, std::vector<BYTE>> drivers;
    int firmwareType = 0;
    int loads = 0;
};

class Fields : public model::FieldHost {
public:
    bool HasNetworkNodes() const override { return network; }
    bool network = false;
};


// Installs the doubles as the program's current hosts, second protocol and document. These are
// program-wide pointers to members of the fixture, so the destructor clears them before the
// members go.
class PairChecks : public ::testing::Test {
protected:
    // The display record is copied before Panel overwrites it and is put back at the end.
    PairChecks() : saved_(model::CurrentDisplayRecord()) {
        model::SetCurrentProtocolHost(&host);
        model::SetCurrentFieldHost(&fields);
        model::SetCurrentSecProtocol(&second);
        model::SetCurrentDoc(&document);
        Panel(0, false, false, true);
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            questions.push_back(request.text);
            // Read when the box is shown, not when the presenter is installed, so a test can
            // change the answer from case to case.
            return answer;
        });
    }
    ~PairChecks() override {
        win32::setMessageBoxPresenter(previous_);
        model::SetCurrentDoc(nullptr);
        model::SetCurrentSecProtocol(nullptr);
        model::SetCurrentFieldHost(nullptr);
        model::SetCurrentProtocolHost(nullptr);
        model::CurrentDisplayRecord() = saved_;
    }

    // Writes the capabilities as a whole, so anything not asked for here is off afterwards.
    void Panel(int firmwareType, bool tca11, bool combined, bool doubleProtocol) {
        host.firmwareType = firmwareType;
        sDISPLAYREC& record = model::CurrentDisplayRecord();
        record.capabilities = static_cast<WORD>((tca11 ? DISPLAY_CAP_TCA11 : 0) |
                                                (doubleProtocol ? DISPLAY_CAP_DOUBLE_PROTOCOL : 0));
        record.hardwareFlags = combined ? 1 : 0;
    }

    Host host;
    Fields fields;
    FakeDocument document;
    CSecProtocolData second;
    std::vector<std::string> questions;
    int answer = IDYES;

private:
    sDISPLAYREC saved_;
    win32::MessageBoxPresenter previous_;
};

// The same pair 12 and 13 passes with firmware type 55 on a combined panel and is refused with 60
// on a plain one, so the verdict depends on the panel as well as on the plug-ins. A plug-in that
// fails to load is reported as the first protocol's in either position. The three-byte image of 14
// ends before byte 15, which is why it fits with 15, while 15 beside itself does not.
TEST_F(PairChecks, DoubleProtocolLoadsBothPluginsByProjectCode) {
    host.drivers = {{10, PanelDriver(0x80)}, {11, PanelDriver(0x80)}, {12, PanelDriver(0x90)},
                    {13, PanelDriver(0x88)}, {14, {1, 2, 3}}, {15, PanelDriver(0x81)}};
    struct Case {
        WORD a, b;
        int firmware;
        bool tca11, combined;
        BOOL ok;
        const char* message;
    } cases[] = {
        {10, 11, 0, false, false, TRUE, ""},
        {12, 13, 55, false, true, TRUE, ""},
        {12, 13, 60, false, false, FALSE, "Both protocols use TCM board"},
        {10, 99, 0, false, false, FALSE, "Unable to load the driver for First protocol"},
        {99, 10, 0, false, false, FALSE, "Unable to load the driver for First protocol"},
        // A plug-in whose panel-side driver is missing or short counts as fitting.
        {14, 15, 0, false, false, TRUE, ""},
        {15, 15, 0, false, false, FALSE, "Both protocols use XDATA memory"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Panel(c.firmware, c.tca11, c.combined, true);
        // A fresh string for each case, so that an accepted pair can be seen to leave it empty.
        CString message;
        EXPECT_EQ(CheckDoubleProtocol(c.a, c.b, &message), c.ok) << i;
        EXPECT_EQ(std::string(message.GetString()), c.message) << i;
    }

    // TCA11 on type 72 takes the pair without loading anything.
    Panel(72, true, false, true);
    // The table above has already loaded plug-ins, so the count starts again. Neither 99 nor 98
    // has an entry, so an attempt to load them would fail.
    host.loads = 0;
    EXPECT_TRUE(CheckDoubleProtocol(99, 98, nullptr));
    EXPECT_EQ(host.loads, 0);
}

TEST_F(PairChecks, NetworkPairAndEthernet) {
    host.drivers = {{1, PanelDriver(0xC0)}, {2, PanelDriver(0xC0)}, {3, PanelDriver(0x90)},
                    {4, PanelDriver(0x88)}, {5, PanelDriver(0x80)}};
    std::string message;
    // Two drivers with 0xC0 are refused for RS485.
    EXPECT_FALSE(controllers::CheckNetworkPair(1, 2, 3, 1, message));
    EXPECT_EQ(message, "Controler pair is incomaptible with RS485 MirNET !!!");
    // Cleared before each further call, so a text left by an earlier refusal cannot satisfy the
    // next check.
    message.clear();
    EXPECT_FALSE(controllers::CheckNetworkPair(1, 99, 3, 1, message));
    EXPECT_EQ(message, "Unable to load the driver for First protocol");
    message.clear();
    EXPECT_FALSE(controllers::CheckNetworkPair(3, 5, 4, 1, message));
    EXPECT_EQ(message, "Both protocols use TCM board");
    // On a TCA11 panel of the 70s the network rules still read the drivers.
    Panel(72, true, false, true);
    message.clear();
    // Without the network, such a panel accepts a pair with no load at all; here the same shortcut
    // must not hide the refusal that the drivers cause.
    EXPECT_FALSE(controllers::CheckNetworkPair(3, 3, 4, 1, message));
    EXPECT_EQ(message, "Controler pair is incomaptible with UDP/IP MirNET !!!");

    // The images of 4 and 3 differ only in byte 15, 0x88 against 0x90, so the answer comes from
    // there. A plug-in that cannot be loaded counts as not using Ethernet.
    EXPECT_TRUE(controllers::UsesEthernet(4));
    EXPECT_FALSE(controllers::UsesEthernet(3));
    EXPECT_FALSE(controllers::UsesEthernet(99));
}

TEST_F(PairChecks, NetworkControllersOnlyWeighAProjectWithTwoProtocols) {
    host.drivers = {{3, PanelDriver(0x90)}, {5, PanelDriver(0x80)}, {1, PanelDriver(0xC0)}};
    Panel(60, false, false, true);
    // The pair passes here only because the second protocol is not in use; the same call fails
    // once used is 1.
    EXPECT_TRUE(controllers::CheckNetworkControllers(3, 5, false));
    second.used = 1;
    EXPECT_FALSE(controllers::CheckNetworkControllers(3, 5, false));
    EXPECT_TRUE(controllers::CheckNetworkControllers(1, 1, false));
    // Only the last argument differs from the call before, and it turns the accepted pair into a
    // refused one.
    EXPECT_FALSE(controllers::CheckNetworkControllers(1, 1, true));
    Panel(60, true, false, true);
    // TCA11 lets through the pair that was refused above with the same firmware type 60.
    EXPECT_TRUE(controllers::CheckNetworkControllers(3, 5, false));
}

// Code 0 switches the second protocol off without a question and keeps its type, so used goes from
// 1 to 0 while type stays 7. The code already in use changes nothing. Another code asks first and
// takes effect only after a yes. With network nodes, or on a panel without double protocol, the
// switch is turned down before anything is asked.
TEST_F(PairChecks, SecondProtocolSwitch) {
    host.drivers = {{7, PanelDriver(0x80)}, {8, PanelDriver(0x80)}};
    struct Case {
        BYTE used;
        WORD type;
        bool network, doubleProtocol;
        WORD code;
        int answer;
        BYTE usedAfter;
        WORD typeAfter;
        // The row with code 9 is the one where a yes is followed by no defaults: the question
        // comes before the load, and the load fails.
        bool asked, defaults;
    } cases[] = {
        {0, 0, false, true, 0, IDYES, 0, 0, false, false},
        {1, 7, false, true, 0, IDYES, 0, 7, false, false},
        {1, 7, false, true, 7, IDYES, 1, 7, false, false},
        {1, 7, false, true, 8, IDNO, 1, 7, true, false},
        {1, 7, false, true, 8, IDYES, 1, 8, true, true},
        {0, 0, false, true, 8, IDYES, 1, 8, true, true},
        // A plug-in that cannot be loaded leaves the protocol as it was.
        {0, 0, false, true, 9, IDYES, 0, 0, true, false},
        {0, 0, true, true, 8, IDYES, 0, 0, false, false},
        {0, 0, false, false, 8, IDYES, 0, 0, false, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        second.used = c.used;
        second.controllerType = c.type;
        // Clears the mark of the case before, which would otherwise pass for defaults applied in
        // this one.
        second.setup = {};
        fields.network = c.network;
        Panel(0, false, false, c.doubleProtocol);
        answer = c.answer;
        questions.clear();
        // Returns nothing that the test uses, so the outcome is read from the second protocol's
        // record and the questions collected.
        controllers::SetSecondProtocol(c.code);
        EXPECT_EQ(second.used, c.usedAfter) << i;
        EXPECT_EQ(second.controllerType, c.typeAfter) << i;
        EXPECT_EQ(questions.size(), c.asked ? 1u : 0u) << i;
        if (c.asked)
            EXPECT_EQ(questions[0], "You are switching to a different PLC. Address information may be lost. Continue ?");
        EXPECT_EQ(second.setup.bytes[0], c.defaults ? 0x5A : 0) << i;
    }
}

}  // namespace
