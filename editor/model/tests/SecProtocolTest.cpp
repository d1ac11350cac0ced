// The second protocol chunk: its image block, its INI keys, the size and the
// merged image of the two panel-side drivers, and the protocol pair check.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>

#include "ModelTestSupport.h"
#include "model/panel/DriverPairRules.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelFile.h"
#include "model/panel/SecProtocolData.h"
#include "modelservices/ProtocolHost.h"
#include "sDISPLAYREC.h"
#include "win32/ini.h"
#include "win32/memory.h"

namespace {

// A panel-side driver image of `banks` banks whose first header carries the
// pair flags and its own bank count.
std::vector<BYTE> DriverImage(int banks, BYTE flags, BYTE id, std::size_t length = 0) {
    std::vector<BYTE> image(length ? length : static_cast<std::size_t>(banks) * DRIVER_BANK_SIZE, 0xEE);
    sDRIVERBANKHEADER header{};
    std::fill(std::begin(header.protocolId), std::end(header.protocolId), id);
    header.totalBanks = 9;
    header.pairFlags = flags;
    header.ownBanks = static_cast<BYTE>(banks);
    std::memcpy(image.data(), &header, sizeof header);
    return image;
}

class FakeProtocolDriver : public model::ProtocolDriver {
public:
    FakeProtocolDriver(std::vector<BYTE> image, BYTE type, std::string file)
        : image_(std::move(image)), type_(type), file_(std::move(file)) {}
    std::vector<BYTE> GetPanelDriverImage(sSPROTINFO& info) override {
        info = {};
        info.protocol = type_;
        return image_;
    }
    BYTE GetPlcType() override { return type_; }
    std::string GetFileName() override { return file_; }
    void InitPlcDefaults(uPLCSETUP& setup, tagFIELDREC&) override { setup.bytes[0] = 0x5A; }

private:
    std::vector<BYTE> image_;
    BYTE type_;
    std::string file_;
};

struct DriverSpec {
    std::vector<BYTE> image;
    std::string file;
};

class FakeProtocolHost : public model::ProtocolHost {
public:
    std::unique_ptr<model::ProtocolDriver> LoadFirstProtocolDriver() override { return Make(firstType); }
    std::unique_ptr<model::ProtocolDriver> LoadDriverByType(WORD type) override { return Make(type); }
    std::unique_ptr<model::ProtocolDriver> LoadDriverFile(const std::string& name) override {
        for (const auto& [type, spec] : drivers)
            if (spec.file == name) return Make(type);
        return nullptr;
    }
    int GetFirstFirmwareType() override { return firmwareType; }

    std::unique_ptr<model::ProtocolDriver> Make(WORD type) {
        const auto it = drivers.find(type);
        if (it == drivers.end()) return nullptr;
        return std::make_unique<FakeProtocolDriver>(it->second.image, static_cast<BYTE>(type), it->second.file);
    }

    WORD firstType = 14;
    std::map<WORD, DriverSpec> drivers;
    int firmwareType = 80;
};

class SecProtocol : public ::testing::Test {
protected:
    SecProtocol() {
        model::SetCurrentProtocolHost(&host);
        saved_ = model::CurrentDisplayRecord();
        ini_ = std::filesystem::temp_directory_path() / ("secproto_" + std::to_string(::getpid()) + ".ini");
        std::filesystem::remove(ini_);
        savedIni_ = model::MainIniFileName();
        model::SetMainIniFileName(ini_.string());
    }
    ~SecProtocol() override {
        model::SetCurrentProtocolHost(nullptr);
        model::CurrentDisplayRecord() = saved_;
        model::SetMainIniFileName(savedIni_);
        std::filesystem::remove(ini_);
    }

    void SetPanel(bool doubleProtocol, bool tca11 = false) {
        WORD& caps = model::CurrentDisplayRecord().capabilities;
        caps = static_cast<WORD>(caps & ~(DISPLAY_CAP_DOUBLE_PROTOCOL | DISPLAY_CAP_TCA11));
        if (doubleProtocol) caps |= DISPLAY_CAP_DOUBLE_PROTOCOL;
        if (tca11) caps |= DISPLAY_CAP_TCA11;
    }

    std::string Ini(const char* key) {
        char buffer[300] = {};
        GetPrivateProfileString("Pavimo", key, "<none>", buffer, sizeof buffer, ini_.string().c_str());
        return buffer;
    }

    FakeProtocolHost host;
    std::filesystem::path ini_;

private:
    sDISPLAYREC saved_{};
    std::string savedIni_;
};

}  // namespace

TEST_F(SecProtocol, StoreWritesTheBlockAndClearsUsedWithoutDoubleProtocol) {
    CSecProtocolData chunk;
    chunk.used = 1;
    chunk.multiPort = 2;
    chunk.controllerType = 33;
    chunk.optionWord = 0x1234;
    chunk.setup.bytes[63] = 7;
    for (const bool doubleProtocol : {false, true}) {
        SetPanel(doubleProtocol);
        sPROJECT project{};
        chunk.StoreIntoImage(project);
        const auto* record = win32::resolveAs<sSECPROTOCOL>(project.secondProtocol);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->used, doubleProtocol ? 1 : 0);
        EXPECT_EQ(record->multiPort, 2);
        EXPECT_EQ(record->controllerType, 33);
        EXPECT_EQ(record->optionWord, 0x1234);
        EXPECT_EQ(record->setup.bytes[63], 7);

        CSecProtocolData loaded;
        loaded.LoadFromImage(project);
        EXPECT_EQ(loaded.used, record->used);
        EXPECT_EQ(loaded.optionWord, 0x1234);
        win32::heapFree(project.secondProtocol);
    }
}

TEST_F(SecProtocol, AssignmentLeavesTheOptionWord) {
    CSecProtocolData a, b;
    a.used = 1;
    a.controllerType = 5;
    a.optionWord = 9;
    b.optionWord = 4;
    b = a;
    EXPECT_EQ(b.controllerType, 5);
    EXPECT_EQ(b.optionWord, 4);
}

TEST_F(SecProtocol, DriverSizeCountsTheSecondDriverOnlyWhenInUse) {
    host.drivers[14] = {DriverImage(1, 0x80, 1), "P32MPLC014.DLL"};
    host.drivers[33] = {DriverImage(2, 0x80, 2), "P32MPLC033.DLL"};
    CSecProtocolData chunk;
    chunk.used = 1;
    chunk.controllerType = 33;
    SetPanel(false);
    EXPECT_EQ(chunk.GetProtocolDriverSize(nullptr, nullptr), DWORD{DRIVER_BANK_SIZE});
    SetPanel(true);
    sSPROTINFO first{}, second{};
    EXPECT_EQ(chunk.GetProtocolDriverSize(&first, &second), DWORD{3 * DRIVER_BANK_SIZE});
    EXPECT_EQ(first.protocol, 14);
    EXPECT_EQ(second.protocol, 33);
}

TEST_F(SecProtocol, MergedDriverRewritesEveryBankHeaderWithTheTotal) {
    host.drivers[14] = {DriverImage(1, 0x80, 1), "P32MPLC014.DLL"};
    host.drivers[33] = {DriverImage(2, 0x80, 2), "P32MPLC033.DLL"};
    CSecProtocolData chunk;
    chunk.used = 1;
    chunk.controllerType = 33;
    SetPanel(true);
    const std::vector<BYTE> merged = chunk.GetMergedProtocolDriver(nullptr, nullptr);
    ASSERT_EQ(merged.size(), std::size_t{3 * DRIVER_BANK_SIZE});
    for (std::size_t bank = 0; bank < 3; ++bank) {
        const auto* header = reinterpret_cast<const sDRIVERBANKHEADER*>(merged.data() + bank * DRIVER_BANK_SIZE);
        EXPECT_EQ(header->totalBanks, 3) << bank;
        EXPECT_EQ(header->protocolId[0], bank == 0 ? 1 : 2) << bank;
    }
    EXPECT_EQ(merged[17], 0xEE);

    SetPanel(false);
    EXPECT_EQ(chunk.GetMergedProtocolDriver(nullptr, nullptr), host.drivers[14].image);
}

TEST_F(SecProtocol, TwoOneBankDriversMergeIntoTwoBanks) {
    // Drivers shorter than a whole bank: the second's header sits at L1.
    const auto a = DriverImage(1, 0x80, 1, 100), b = DriverImage(1, 0x80, 2, 60);
    const auto merged = model::MergeDriverImages(a, b);
    ASSERT_EQ(merged.size(), 160u);
    EXPECT_EQ(merged[13], 2);
    EXPECT_EQ(merged[100 + 13], 2);
    EXPECT_EQ(merged[100], 2);
}

TEST_F(SecProtocol, BankCountBeyondTheImageGivesNoMergedDriver) {
    const std::vector<std::pair<std::vector<BYTE>, std::vector<BYTE>>> cases = {
        {DriverImage(3, 0x80, 1, DRIVER_BANK_SIZE), DriverImage(1, 0x80, 2)},
        {DriverImage(1, 0x80, 1), DriverImage(2, 0x80, 2, DRIVER_BANK_SIZE + 10)},
        {DriverImage(1, 0x80, 1), std::vector<BYTE>(10, 0)},
        {{}, DriverImage(1, 0x80, 2)},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(model::MergeDriverImages(cases[i].first, cases[i].second).empty()) << i;
}

TEST_F(SecProtocol, PairCheck) {
    struct Case {
        BYTE f1, f2;
        int firmware;
        bool tca;
        int network, order;
        bool internal;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        // Two TCM board users share it only on a TCA11 panel of types 60 to 79.
        {0x90, 0x90, 75, false, 0, 0, false, false, "Both protocols use TCM board"},
        {0x90, 0x90, 80, false, 0, 0, false, false, "Both protocols use TCM board"},
        {0x90, 0x90, 80, true, 0, 0, false, false, "Both protocols use TCM board"},
        {0x90, 0x90, 65, true, 0, 0, false, true, ""},
        {0x90, 0x88, 80, false, 0, 0, false, false, "Both protocols use TCM board"},
        // TCM beside Ethernet needs the combined board.
        {0x88, 0x90, 75, false, 0, 0, false, false, "Both protocols use TCM board"},
        {0x10, 0x90, 75, false, 0, 0, false, false, "One or both protocol isn't DProto ready"},
        // A TCA11 panel of types 60 to 79 takes any pair.
        {0x80, 0x00, 75, true, 0, 0, false, true, ""},
        {0x80, 0x00, 80, true, 0, 0, false, false, "One or both protocol isn't DProto ready"},
        {0xA0, 0x80, 75, false, 0, 0, false, false, "Both protocols use second UART"},
        {0x82, 0x80, 75, false, 0, 0, false, false, "Both protocols use timers"},
        {0x81, 0x81, 75, false, 0, 0, false, false, "Both protocols use XDATA memory"},
        {0x81, 0x80, 75, false, 0, 0, false, true, ""},
        {0x90, 0x80, 75, false, 0, 0, true, false, "You can't use this protocol(s) with internal controller"},
        {0xC0, 0xC0, 75, false, 1, 1, false, false, "Controler pair is incomaptible with RS485 MirNET !!!"},
        {0xC0, 0x80, 75, false, 1, 2, false, false,
         "You select to use RS485 MirNET but your current controllers order is incompatible with that !!!"},
        {0xC0, 0x80, 75, false, 1, 1, false, true, ""},
        {0x80, 0xC0, 75, false, 1, 1, false, false,
         "You select to use RS485 MirNET but your current controllers order is incompatible with that !!!"},
        {0x90, 0x90, 75, false, 2, 0, false, false, "Both protocols use TCM board"},
        // Both on the TCM board of a TCA11 panel: the UDP network leaves no room.
        {0x90, 0x90, 75, true, 2, 0, false, false, "Controler pair is incomaptible with UDP/IP MirNET !!!"},
        {0x90, 0x80, 75, true, 2, 0, false, true, ""},
        {0x90, 0x80, 80, true, 2, 0, false, false, "Both protocols use TCM board"},
        {0x90, 0x80, 80, false, 2, 0, false, false, "Both protocols use TCM board"},
    };
    CSecProtocolData chunk;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SetPanel(true, c.tca);
        host.firmwareType = c.firmware;
        FakeProtocolDriver a(DriverImage(1, c.f1, 1), 1, "a"), b(DriverImage(1, c.f2, 2), 2, "b");
        std::string message;
        EXPECT_EQ(chunk.CheckProtocolPair(&a, &b, c.network, c.order, c.internal, message), c.ok) << i;
        EXPECT_EQ(message, c.message) << i;
    }
}

TEST_F(SecProtocol, PairRulesOnThePanel) {
    const char* tcm = "Both protocols use TCM board";
    const char* udp = "Controler pair is incomaptible with UDP/IP MirNET !!!";
    struct Case {
        BYTE f1, f2;
        model::PairPanel panel;
        int network, order;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {0x80, 0x80, {0, false, false}, 0, 0, true, ""},
        // TCM beside Ethernet: the combined board of types 54 to 56 and 70 to 79.
        {0x90, 0x88, {55, false, true}, 0, 0, true, ""},
        {0x88, 0x90, {75, false, true}, 0, 0, true, ""},
        {0x90, 0x88, {60, false, true}, 0, 0, false, tcm},
        {0x90, 0x88, {60, false, false}, 0, 0, false, tcm},
        {0x90, 0x88, {57, false, true}, 0, 0, false, tcm},
        // TCA11 on types 60 to 79 takes anything.
        {0x00, 0x00, {72, true, false}, 0, 0, true, ""},
        {0x81, 0x81, {65, true, false}, 0, 0, true, ""},
        {0x00, 0x80, {80, true, false}, 0, 0, false, "One or both protocol isn't DProto ready"},
        // The TCM and Ethernet rule has the last word.
        {0xB0, 0x88, {0, false, false}, 0, 0, false, tcm},
        {0xA0, 0x80, {0, false, false}, 0, 0, false, "Both protocols use second UART"},
        {0xC0, 0xC0, {0, false, false}, 3, 1, false, "Controler pair is incomaptible with RS485 MirNET !!!"},
        {0xC0, 0x80, {0, false, false}, 3, 2, false,
         "You select to use RS485 MirNET but your current controllers order is incompatible with that !!!"},
        {0xC0, 0x80, {0, false, false}, 3, 1, true, ""},
        {0x90, 0x88, {75, false, true}, 4, 1, true, ""},
        {0x90, 0x80, {60, true, false}, 4, 1, true, ""},
        {0x90, 0x80, {55, false, false}, 4, 1, false, tcm},
        // A second driver on Ethernet shares the network's: passes, with the reason all the same.
        {0x80, 0x98, {55, false, false}, 4, 1, true, tcm},
        {0x90, 0x90, {72, true, false}, 4, 1, false, udp},
        {0x90, 0x98, {72, true, false}, 4, 1, true, udp},
        {0x90, 0x90, {70, true, true}, 4, 1, true, ""},
        {0x90, 0x80, {55, false, false}, 0, 1, true, ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::string message;
        const bool ok = c.network == 0 ? model::CheckDoubleProtocolFlags(c.f1, c.f2, c.panel, message)
                                       : model::CheckNetworkPairFlags(c.f1, c.f2, c.panel, c.network, c.order, message);
        EXPECT_EQ(ok, c.ok) << i;
        EXPECT_EQ(message, c.message) << i;
    }

    struct NodeCase {
        BYTE f1, f2;
        model::PairPanel panel;
        bool serial, ok;
    };
    const NodeCase nodes[] = {
        {0x80, 0x80, {0, false, false}, true, true},    {0x90, 0x80, {55, false, true}, false, true},
        {0x80, 0x90, {60, false, false}, false, false}, {0x90, 0x80, {60, true, false}, false, true},
        {0xC0, 0xC0, {0, false, false}, true, false},   {0xC0, 0xC0, {0, false, false}, false, true},
    };
    for (std::size_t i = 0; i < std::size(nodes); ++i)
        EXPECT_EQ(model::CheckNetworkControllerFlags(nodes[i].f1, nodes[i].f2, nodes[i].panel, nodes[i].serial),
                  nodes[i].ok)
            << i;
    // A driver image too short for its flag byte counts as missing.
    EXPECT_FALSE(model::DriverPairFlags(std::vector<BYTE>(15, 0x80)));
    EXPECT_EQ(model::DriverPairFlags(std::vector<BYTE>(16, 0x80)), BYTE{0x80});
}

TEST_F(SecProtocol, PairCheckPassesWhenAnImageIsMissing) {
    FakeProtocolDriver a(DriverImage(1, 0x00, 1), 1, "a"), none({}, 2, "b");
    std::string message;
    EXPECT_TRUE(CSecProtocolData().CheckProtocolPair(&a, &none, 0, 0, false, message));
    EXPECT_TRUE(message.empty());
}

TEST_F(SecProtocol, IniRemembersTheSecondProtocol) {
    host.drivers[33] = {DriverImage(1, 0x80, 2), "P32MPLC033.DLL"};
    SetPanel(true);
    CSecProtocolData chunk;
    chunk.controllerType = 33;
    chunk.multiPort = 2;
    chunk.SaveToIni();
    EXPECT_EQ(Ini("SecondProtoUsed"), "0");
    EXPECT_EQ(Ini("SecondTargetLib"), "P32MPLC033.DLL");
    EXPECT_EQ(Ini("MultiPortSelection"), "2");

    WritePrivateProfileString("Pavimo", "SecondProtoUsed", "1", ini_.string().c_str());
    WritePrivateProfileString("Pavimo", "MultiPortSelection", nullptr, ini_.string().c_str());
    CSecProtocolData fresh;
    fresh.LoadFromIni();
    EXPECT_EQ(fresh.used, 1);
    EXPECT_EQ(fresh.controllerType, 33);
    EXPECT_EQ(fresh.multiPort, 3);
    EXPECT_EQ(fresh.setup.bytes[0], 0x5A);

    // Without double protocol, or with a driver file that does not load, the
    // defaults stay.
    SetPanel(false);
    CSecProtocolData single;
    single.LoadFromIni();
    EXPECT_EQ(single.used, 0);
    SetPanel(true);
    WritePrivateProfileString("Pavimo", "SecondTargetLib", "P32MPLC999.DLL", ini_.string().c_str());
    CSecProtocolData missing;
    missing.LoadFromIni();
    EXPECT_EQ(missing.used, 0);
    EXPECT_EQ(missing.multiPort, 1);
}
