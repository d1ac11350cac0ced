// A project with a network of node records in the working data of a
// network setup; every block it made is freed again.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "NetworkFolder.h"
#include "confignetwork/NetworkNodes.h"
#include "images/ProjectFile.h"
#include "sNETSETUPDATA.h"
#include "testsupport/LoadedLibraries.h"
#include "win32/memory.h"
#include "win32/module.h"

// The project codec stays loaded, with the host's allocator, while a test runs.
struct Codec {
    Codec() : module(testsupport::loadWithApplicationAllocator(images::kProjectCodecFile)) {}
    ~Codec() {
        if (module) FreeLibrary(module);
    }
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;
    HMODULE module;
};

inline sSETUPNETINFO NodeRecord(WORD key, WORD projectCode = 14) {
    sSETUPNETINFO record{};
    record.nodeKey = key;
    record.nodeNumber = static_cast<BYTE>(key & 0xFF);
    record.projectCode = projectCode;
    record.projectCodeLow = static_cast<BYTE>(projectCode);
    record.timeout = 100;
    record.retries = 3;
    return record;
}

class NetworkFixture : public ::testing::Test {
protected:
    void SetUp() override { blocksBefore_ = win32::liveBlockCount(); }
    void TearDown() override {
        network::ReleaseNetworkSetup(data_);
        ExpDeleteNetworkFolder(&project_.network);
        ExpDeleteNetworkFolder(&network::FirstProtocolSetupOf(project_.targetSetup));
        EXPECT_EQ(win32::liveBlockCount(), blocksBefore_);
    }
    // The project's network holds these records; the working data copies it.
    void StartWith(std::initializer_list<sSETUPNETINFO> records, WORD maxNode = 31) {
        NetConfigOf(project_).maxNode = maxNode;
        project_.network.flags = 1;
        for (const auto& r : records) ASSERT_TRUE(network::RegisterNode(project_.network, r));
        ASSERT_TRUE(network::BeginNetworkSetup(data_, project_));
    }
    std::vector<WORD> WorkingKeys() const {
        std::vector<WORD> keys;
        for (const auto& node : network::NodesOf(data_.network.root)) keys.push_back(node.nodeKey);
        return keys;
    }

    sPROJECT project_{};
    sNETSETUPDATA data_{};
    std::size_t blocksBefore_ = 0;
};
