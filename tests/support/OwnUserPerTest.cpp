#include "testsupport/OwnUserPerTest.h"

#include "testsupport/OwnUserEnvironment.h"
#include "win32/registry.h"

namespace testsupport {

namespace {
// The stores remember where they were read from; the next access reads the
// folders the environment names now.
void useUser(const std::filesystem::path& root) {
    UseOwnUserEnvironment(root);
    win32::registryReloadForTesting();
}
}  // namespace

void OwnUserPerTest::SetUp() { useUser(user_.path()); }

void OwnUserPerTest::TearDown() { useUser(processTempRoot()); }

}  // namespace testsupport
