// The configuration-area commands: system configuration, protected-area
// file, start-up language and upload password.
#include <cstring>

#include "BankBlocks.h"
#include "ConfigurationArea.h"
#include "LinkState.h"
#include "panellink/P32PANLINK.h"
#include "win32/exports.h"

namespace panellink {

BYTE currentConfigurationArea() {
    LONG area = linkState().configArea;
    return area < 0 ? 19 : static_cast<BYTE>(area);
}

void switchConfigurationArea() {
    LONG& area = linkState().configArea;
    area = (area < 0 || area == 19) ? 3 : area == 3 ? 19 : 3;
}

}  // namespace panellink

using namespace panellink;

namespace {

constexpr BYTE kConfigurationType = 4;
constexpr BYTE kDownloadParameter3 = 255;

struct AreaBlock {
    WORD offset;
    DWORD length;
};
constexpr AreaBlock kSystemConfiguration{0, 64};
constexpr AreaBlock kProtectedAreaFile{64, 35};
constexpr AreaBlock kStartUpLanguage{140, 1};

BYTE areaOf(LONG area) { return area < 0 ? 19 : static_cast<BYTE>(area); }

DWORD putBlock(AreaBlock block, const BYTE* buffer, BYTE area) {
    return downloadBlock({area, kConfigurationType, kDownloadParameter3, 0, 0, block.offset, 0}, block.length, buffer);
}

DWORD getBlock(AreaBlock block, BYTE* buffer, BYTE area) {
    if (buffer == nullptr) return 1;
    BYTE received[128];
    DWORD length = block.length;
    DWORD result = UploadFromBank(0, block.offset, &length, received, area, kConfigurationType);
    if (result != 0) return result;
    if (length < block.length) return 2;
    std::memcpy(buffer, received, block.length);
    return 0;
}

// Runs a block command under the remembered area code, switching codes on
// failure, one link attempt each, as many tries as the retry count allows.
template <typename Command>
DWORD withAreaSwitching(Command command, bool repeatOnlyOnLinkFaults = false) {
    LinkState& link = linkState();
    LONG keptRetries = link.retryCount;
    link.retryCount = 1;
    DWORD result = command(currentConfigurationArea());
    bool repeat = !repeatOnlyOnLinkFaults || (result >= 1 && result <= 3);
    for (LONG tries = 1; repeat && result != 0 && tries < keptRetries; ++tries) {
        switchConfigurationArea();
        result = command(currentConfigurationArea());
    }
    link.retryCount = keptRetries;
    return result;
}

}  // namespace

WIN32_EXPORT DWORD GetSystemConfiguration(BYTE* buffer) {
    return withAreaSwitching([&](BYTE area) { return getBlock(kSystemConfiguration, buffer, area); });
}

WIN32_EXPORT DWORD PutSystemConfiguration(const BYTE* buffer) {
    return withAreaSwitching([&](BYTE area) { return putBlock(kSystemConfiguration, buffer, area); }, true);
}

WIN32_EXPORT DWORD GetProtAreaFile(BYTE* buffer) {
    return withAreaSwitching([&](BYTE area) { return getBlock(kProtectedAreaFile, buffer, area); });
}

WIN32_EXPORT DWORD PutProtAreaFile(const BYTE* buffer) {
    return withAreaSwitching([&](BYTE area) { return putBlock(kProtectedAreaFile, buffer, area); });
}

WIN32_EXPORT DWORD PutStartUpLanguage(const BYTE* buffer) {
    if (linkState().configArea < 0) linkState().configArea = 19;
    return withAreaSwitching([&](BYTE area) { return putBlock(kStartUpLanguage, buffer, area); });
}

// The password travels as the panel's protocol needs it; it is never logged.
WIN32_EXPORT DWORD PutUploadPassword(const BYTE* buffer) {
    return downloadBlock({7, 7, kDownloadParameter3, 0, 0, 0, 0}, 9, buffer);
}

WIN32_EXPORT DWORD GetSystemConfigurationCode(BYTE* buffer, LONG area) {
    return getBlock(kSystemConfiguration, buffer, areaOf(area));
}

WIN32_EXPORT DWORD PutSystemConfigurationCode(const BYTE* buffer, LONG area) {
    return putBlock(kSystemConfiguration, buffer, areaOf(area));
}

WIN32_EXPORT DWORD GetProtAreaFileCode(BYTE* buffer, LONG area) {
    return getBlock(kProtectedAreaFile, buffer, areaOf(area));
}

WIN32_EXPORT DWORD PutProtAreaFileCode(const BYTE* buffer, LONG area) {
    return putBlock(kProtectedAreaFile, buffer, areaOf(area));
}
