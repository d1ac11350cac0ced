// Which driver and controller setup serve a protocol code of the project.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "controllers/DriverPreparation.h"

namespace {

using controllers::DriverPreparation;

// Records what a preparation did to its driver object.
class Driver : public controllers::PreparedDriver {
public:
    bool LoadForthDriver() override { return Load("forth", forthPresent); }
    bool LoadInternalMemoryBufferDriver() override { return Load("memory", true); }
    bool LoadInternalDriver() override { return Load("internal", true); }
    bool LoadInstalledDriver(WORD code) override {
        return Load("code " + std::to_string(code), installed.count(code) != 0);
    }
    void SetDriver(HMODULE module) override {
        loaded = "kept";
        lent = module;
    }
    void SetPlcSetup(const uPLCSETUP& s) override { setup = s; }
    void InitPlcDefaults(uPLCSETUP& s) override {
        s.bytes[0] = 0xDF;
        ++defaults;
    }
    void SetPanelInternalMemorySize(DWORD size) override { memorySize = size; }
    void InitForth(const std::string& file) override { forthFile = file; }
    bool IsInternalOrForthDriver() override { return internalOrForth; }

    bool Load(const std::string& what, bool ok) {
        loaded = ok ? what : "";
        return ok;
    }

    bool forthPresent = true;
    bool internalOrForth = false;
    std::map<WORD, bool> installed;
    std::string loaded;
    HMODULE lent = nullptr;
    uPLCSETUP setup{};
    int defaults = 0;
    std::optional<DWORD> memorySize;
    std::optional<std::string> forthFile;
};

class Project : public controllers::DriverProject {
public:
    const sTARGSETUP& TargetSetup() override { return target; }
    bool HasNetworkNodes() override { return !nodes.empty(); }
    std::optional<sNETNODEREC> NetworkNode(WORD code) override {
        const auto it = nodes.find(code);
        if (it == nodes.end()) return std::nullopt;
        return it->second;
    }
    WORD FindProtocolNetNode() override { return firstNode; }
    std::optional<std::string> ForthProgram() override { return forth; }
    DWORD InternalMemorySize() override { return memory; }
    const uPLCSETUP* InternalControllerSetup() override { return internal ? &*internal : nullptr; }
    controllers::SecondProtocolSetup SecondProtocol() override { return second; }

    void AddNode(WORD code, WORD driverCode, BYTE internalFlag = 0, BYTE marker = 0) {
        sNETNODEREC node{};
        BYTE* raw = reinterpret_cast<BYTE*>(&node);
        std::memcpy(raw + 50, &driverCode, sizeof driverCode);
        raw[62] = internalFlag;
        raw[1] = marker;
        nodes[code] = node;
    }

    sTARGSETUP target{};
    std::map<WORD, sNETNODEREC> nodes;
    WORD firstNode = 0;
    std::optional<std::string> forth;
    DWORD memory = 0;
    std::optional<uPLCSETUP> internal;
    controllers::SecondProtocolSetup second;
};

class Preparation : public ::testing::Test {
protected:
    bool Prepare(WORD code) { return DriverPreparation(project, kept, nodeSetup).LoadDriverForProtocol(driver, code); }

    Project project;
    Driver driver;
    HMODULE kept = reinterpret_cast<HMODULE>(0x1234);
    uPLCSETUP nodeSetup{};
};

TEST_F(Preparation, SpecialControllers) {
    project.forth = "prog.fsm";
    EXPECT_TRUE(Prepare(0xA012));
    EXPECT_EQ(driver.loaded, "forth");
    EXPECT_EQ(driver.forthFile, "prog.fsm");
    EXPECT_EQ(driver.setup.bytes[0], 0xDF);

    // Without the Forth plug-in nothing is prepared.
    driver = Driver{};
    driver.forthPresent = false;
    EXPECT_FALSE(Prepare(0xA0FF));

    // Internal memory without a network: the project's size, 0 included.
    project.forth.reset();
    project.target.features1 = 0x02;
    driver = Driver{};
    EXPECT_TRUE(Prepare(0x4003));
    EXPECT_EQ(driver.loaded, "memory");
    EXPECT_EQ(driver.memorySize, DWORD{0});

    // The internal controller with its own record, not defaults.
    project.internal = uPLCSETUP{};
    project.internal->bytes[5] = 0x77;
    driver = Driver{};
    EXPECT_TRUE(Prepare(0x9000));
    EXPECT_EQ(driver.loaded, "internal");
    EXPECT_EQ(driver.setup.bytes[5], 0x77);
    EXPECT_EQ(driver.defaults, 0);
    // Kind 1: the internal controller serves every other code as well.
    driver = Driver{};
    EXPECT_TRUE(Prepare(0x0001));
    EXPECT_EQ(driver.loaded, "internal");
}

TEST_F(Preparation, InternalMemoryOnANetwork) {
    project.AddNode(0x0001, 30);
    project.target.networkNode = 3;
    struct Case {
        DWORD memory;
        WORD code;
        DWORD expected;
    } cases[] = {{0, 0x4003, 8192}, {4096, 0x4003, 4096}, {4096, 0x4005, 8192}};
    for (const Case& c : cases) {
        project.memory = c.memory;
        driver = Driver{};
        EXPECT_TRUE(Prepare(c.code));
        EXPECT_EQ(driver.memorySize, c.expected) << c.memory << " " << c.code;
    }
}

TEST_F(Preparation, NetworkNodes) {
    project.AddNode(0x0001, 30, 0, 0x11);
    project.AddNode(0x0002, controllers::kNetworkClientCode);
    project.AddNode(0x0004, 89, 0x01);
    project.firstNode = 0x0001;
    driver.installed = {{30, true}, {89, true}};

    EXPECT_TRUE(Prepare(0x0001));
    EXPECT_EQ(driver.loaded, "code 30");
    EXPECT_EQ(driver.setup.bytes[1], 0x11);
    EXPECT_EQ(nodeSetup.bytes[1], 0x11);
    EXPECT_EQ(driver.defaults, 0);

    // Code 0 takes the first controller node.
    driver.setup = {};
    EXPECT_TRUE(Prepare(0));
    EXPECT_EQ(driver.setup.bytes[1], 0x11);

    // Another panel has no driver here.
    EXPECT_FALSE(Prepare(0x0002));
    EXPECT_FALSE(Prepare(0x0009));

    // The internal controller bit of a node: internal flag set goes to the
    // special branch, otherwise the node without the bit.
    driver = Driver{};
    driver.installed = {{30, true}};
    EXPECT_TRUE(Prepare(0x8004));
    EXPECT_EQ(driver.loaded, "internal");
    driver = Driver{};
    driver.installed = {{30, true}};
    EXPECT_TRUE(Prepare(0x8001));
    EXPECT_EQ(driver.loaded, "code 30");

    // A node run by the internal or Forth driver gets that driver's defaults.
    driver = Driver{};
    driver.installed = {{30, true}};
    driver.internalOrForth = true;
    EXPECT_TRUE(Prepare(0x0001));
    EXPECT_EQ(driver.setup.bytes[0], 0xDF);
}

TEST_F(Preparation, FirstAndSecondProtocol) {
    std::memset(project.target.plcSetup, 0x42, sizeof project.target.plcSetup);
    project.second.projectCode = 33;
    project.second.setup.bytes[0] = 0x55;
    driver.installed = {{33, true}};

    // The second protocol switched off: the kept module with bytes 17-80.
    EXPECT_TRUE(Prepare(0x2000));
    EXPECT_EQ(driver.loaded, "kept");
    EXPECT_EQ(driver.lent, kept);
    EXPECT_EQ(driver.setup.bytes[63], 0x42);

    project.second.enabled = true;
    EXPECT_TRUE(Prepare(0x2000));
    EXPECT_EQ(driver.loaded, "code 33");
    EXPECT_EQ(driver.setup.bytes[0], 0x55);
    EXPECT_TRUE(Prepare(0x1000));
    EXPECT_EQ(driver.loaded, "kept");

    // A second driver that is not installed, or no kept module, prepares nothing.
    driver.installed.clear();
    EXPECT_FALSE(Prepare(0x2000));
    kept = nullptr;
    EXPECT_FALSE(Prepare(0x1000));
}

TEST_F(Preparation, AFieldsAddressIsTriedAgainAfterItsDriverFlags) {
    project.AddNode(0x0001, 30, 0, 0x11);
    project.AddNode(0x0003, 31);
    project.firstNode = 0x0001;
    driver.installed = {{30, true}};
    struct Case {
        WORD code;           // the field's code
        WORD afterFlags;     // what the flag update makes of it (0: left)
        bool prepared;
        WORD stored;         // the field's code afterwards
        int updates;
    } cases[] = {
        {0x1000, 0, true, 0x0001, 0},       // no node named: the first controller node, kept
        {0x0001, 0, true, 0x0001, 0},       // served at once: no flag update
        {0x0009, 0x0001, true, 0x0001, 1},  // a node gone: the flags name the first, tried again
        {0x0003, 0, false, 0x0003, 1},      // its node's driver is not installed: one retry only
    };
    for (const Case& c : cases) {
        uPLCADR address{};
        address.record.protocolCode = c.code;
        int updates = 0;
        driver = Driver{};
        driver.installed = {{30, true}};
        const bool prepared = DriverPreparation(project, kept, nodeSetup)
                                  .LoadDriverForFieldAddress(driver, address, [&](uPLCADR& a) {
                                      ++updates;
                                      if (c.afterFlags != 0) a.record.protocolCode = c.afterFlags;
                                  });
        EXPECT_EQ(prepared, c.prepared) << c.code;
        EXPECT_EQ(address.record.protocolCode, c.stored) << c.code;
        EXPECT_EQ(updates, c.updates) << c.code;
    }
}

}  // namespace
