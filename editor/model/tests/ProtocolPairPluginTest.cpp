// The protocol pair services over controller plug-ins loaded through the
// driver manager: their panel-side drivers' sizes, the merged download image
// and the pair check read from the plug-ins' own driver resources.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ModelTestSupport.h"
#include "mec/MECPlcDriver.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/SecProtocolData.h"
#include "modelservices/ProtocolHost.h"
#include "sDISPLAYREC.h"

namespace {

// A protocol driver over the driver manager with one plug-in file loaded.
class ManagedProtocolDriver : public model::ProtocolDriver {
public:
    explicit ManagedProtocolDriver(const char* path) : path_(path) { driver_.LoadDriver(CString(path)); }
    ~ManagedProtocolDriver() override { driver_.FreeDrivers(); }
    bool IsLoaded() const { return driver_.IsValid(); }

    std::vector<BYTE> GetPanelDriverImage(sSPROTINFO& info) override {
        char* data = nullptr;
        const LONG size = driver_.GetQuenBinaryResource(&data, &info);
        std::vector<BYTE> image;
        if (data && size > 0) image.assign(data, data + size);
        driver_.FreeQuenBinaryResource();
        return image;
    }
    BYTE GetPlcType() override { return driver_.GetPlcType(); }
    std::string GetFileName() override { return path_; }
    void InitPlcDefaults(uPLCSETUP&, tagFIELDREC&) override {}

private:
    MECPlcDriver driver_;
    std::string path_;
};

// The first protocol is plug-in A; controller type 2 is plug-in B.
class ManagedHost : public model::ProtocolHost {
public:
    std::unique_ptr<model::ProtocolDriver> LoadFirstProtocolDriver() override { return Load(PAIR_PLUGIN_A); }
    std::unique_ptr<model::ProtocolDriver> LoadDriverByType(WORD type) override {
        return type == 2 ? Load(PAIR_PLUGIN_B) : nullptr;
    }
    int GetFirstFirmwareType() override { return firmwareType; }

    static std::unique_ptr<model::ProtocolDriver> Load(const char* path) {
        auto driver = std::make_unique<ManagedProtocolDriver>(path);
        if (!driver->IsLoaded()) return nullptr;
        return driver;
    }
    int firmwareType = 80;
};

class ProtocolPairPlugins : public ::testing::Test {
protected:
    ProtocolPairPlugins() {
        saved_ = model::CurrentDisplayRecord();
        model::CurrentDisplayRecord().capabilities |= DISPLAY_CAP_DOUBLE_PROTOCOL;
        model::CurrentDisplayRecord().capabilities &= static_cast<WORD>(~DISPLAY_CAP_TCA11);
        model::SetCurrentProtocolHost(&host);
        chunk.used = 1;
        chunk.controllerType = 2;
    }
    ~ProtocolPairPlugins() override {
        model::SetCurrentProtocolHost(nullptr);
        model::CurrentDisplayRecord() = saved_;
    }

    ModelEnvironment env;
    ManagedHost host;
    CSecProtocolData chunk;

private:
    sDISPLAYREC saved_{};
};

}  // namespace

TEST_F(ProtocolPairPlugins, SizesAndMergedImageFromThePluginResources) {
    sSPROTINFO first{}, second{};
    EXPECT_EQ(chunk.GetProtocolDriverSize(&first, &second), DWORD{3 * DRIVER_BANK_SIZE});
    EXPECT_EQ(first.protocol, 201);
    EXPECT_EQ(second.protocol, 202);
    EXPECT_STREQ(second.name, "Pair Test Controller");

    const std::vector<BYTE> merged = chunk.GetMergedProtocolDriver(nullptr, nullptr);
    ASSERT_EQ(merged.size(), std::size_t{3 * DRIVER_BANK_SIZE});
    for (std::size_t bank = 0; bank < 3; ++bank) {
        EXPECT_EQ(merged[bank * DRIVER_BANK_SIZE + 13], 3) << bank;
        EXPECT_EQ(merged[bank * DRIVER_BANK_SIZE], bank == 0 ? 201 : 202) << bank;
    }
}

TEST_F(ProtocolPairPlugins, PairCheckReadsThePluginsFlags) {
    auto a = ManagedHost::Load(PAIR_PLUGIN_A), b = ManagedHost::Load(PAIR_PLUGIN_B);
    ASSERT_TRUE(a && b);
    std::string message;
    // A uses the TCM board, B Ethernet: only a panel of firmware types 70
    // to 79 with the combined board lets them run together.
    EXPECT_FALSE(chunk.CheckProtocolPair(a.get(), b.get(), 0, 0, false, message));
    EXPECT_EQ(message, "Both protocols use TCM board");
    host.firmwareType = 75;
    message.clear();
    EXPECT_FALSE(chunk.CheckProtocolPair(a.get(), b.get(), 0, 0, false, message));
    model::CurrentDisplayRecord().hardwareFlags |= 0x0001;
    message.clear();
    EXPECT_TRUE(chunk.CheckProtocolPair(a.get(), b.get(), 0, 0, false, message));
    EXPECT_TRUE(message.empty());
}
