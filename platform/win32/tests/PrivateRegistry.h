// A test fixture whose tests get empty registry stores of their own and leave
// the process's stores as they found them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testsupport/TempFolder.h"
#include "win32/registry.h"

class PrivateRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedUser_ = std::getenv("PAVIMO_REGISTRY_USER");
        savedMachine_ = std::getenv("PAVIMO_REGISTRY_MACHINE");
        setenv("PAVIMO_REGISTRY_USER", (folder_.path() / "user").c_str(), 1);
        setenv("PAVIMO_REGISTRY_MACHINE", (folder_.path() / "machine").c_str(), 1);
        win32::registryReloadForTesting();
    }
    void TearDown() override {
        setenv("PAVIMO_REGISTRY_USER", savedUser_.c_str(), 1);
        setenv("PAVIMO_REGISTRY_MACHINE", savedMachine_.c_str(), 1);
        win32::registryReloadForTesting();
    }
    testsupport::TempFolder folder_;

private:
    std::string savedUser_, savedMachine_;
};
