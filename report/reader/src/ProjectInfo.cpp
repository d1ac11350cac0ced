// General project information and panel setup texts.
#include <cstdio>
#include <iterator>

#include "LibraryResources.h"
#include "PanelBaudCode.h"
#include "rpproject/resource.h"
#include "rpproject/CProject.h"

using namespace projectrecord;
using rpproject::resourceText;

namespace {

const char* const kParityTexts[] = {"parity none", "parity odd", "parity even"};
const char kUnknown[] = "Unknown";

const char* tableText(const char* const* table, std::size_t size, unsigned index) {
    return index < size ? table[index] : kUnknown;
}

CString baudText(unsigned code) {
    return code < kPanelBaudNames.size() ? CString(kPanelBaudNames[code]) + " baud" : CString(kUnknown);
}

CString enabledText(bool enabled) { return resourceText(enabled ? IDS_ENABLED : IDS_DISABLED); }

}  // namespace

CString CProject::SerialPortText(unsigned baud, unsigned dataBits, unsigned parity, unsigned stopBits) {
    static const char* const kDataBits[] = {"7 data bits", "8 data bits"};
    static const char* const kStopBits[] = {"1 stop bit", "2 stop bits"};
    CString text;
    text.Format("%s, %s, %s, %s", static_cast<const char*>(baudText(baud)),
                tableText(kDataBits, std::size(kDataBits), dataBits), static_cast<const char*>(ParityText(parity)),
                tableText(kStopBits, std::size(kStopBits), stopBits));
    return text;
}

CString CProject::ParityText(unsigned parity) { return tableText(kParityTexts, std::size(kParityTexts), parity); }

CString CProject::SerialSettingsText(BYTE settings) {
    return SerialPortText(settings & 0x0F, (settings >> 4) & 1, (settings >> 5) & 0x03, (settings >> 7) & 1);
}

CString CProject::GPICommunicationPort() {
    if (!loaded_) return "";
    std::snprintf(scratch_, sizeof scratch_, "%s", static_cast<const char*>(SerialSettingsText(image_.byte(kPanelSerial))));
    return scratch_;
}

CString CProject::GPIPrinterPort() { return GPICommunicationPort(); }

CString CProject::GPIPageSize() const {
    if (!loaded_) return "";
    CString text;
    text.Format("%d x %d", image_.byte(kPageWidth), image_.byte(kPageHeight));
    return text;
}

CString CProject::GPIAutoLF() const {
    if (!loaded_) return "";
    return bit(kPrinterOptions, 0x40) ? "LF-CR sequence" : "LF only";
}

CString CProject::GPIUseFF() const {
    if (!loaded_) return "";
    return bit(kPrinterOptions, 0x80) ? "Use FF character" : "Use multiple LF characters";
}

CString CProject::GPIPrinterProtocol() const {
    if (!loaded_) return "";
    return bit(kPrinterOptions, 0x3F) ? "XON/XOFF" : "None";
}

CString CProject::GPIDisplayModel() const {
    if (!loaded_) return "";
    const rpproject::BlockView folder = image_.panelFolder();
    const std::string name = folder.text(kPanelFolderModelName, kPanelFolderModelCode - kPanelFolderModelName);
    if (!name.empty()) return name.c_str();
    return GPIDisplayTypeName();
}

CString CProject::GPIPLCModel() const {
    if (!loaded_) return "";
    const int index = plcData_.GetIndexOfPLCType(image_.word(kProtocolNumber));
    return index < 0 ? CString(kUnknown) : plcData_.GetPLCName(index);
}

CString CProject::GPIDisplayTypeName() const {
    if (!loaded_) return "";
    const CDisplayParam* model = modelOf(-1);
    return model ? model->modelName : CString(kUnknown);
}

CString CProject::GPIMemorySize() const {
    if (!loaded_) return "";
    if (!modelOf(-1)) return kUnknown;
    switch (image_.byte(kExtendedMemoryCode)) {
        case 0: {
            CString text;
            text.Format("%d kB", image_.byte(kMemoryCode) * 32);
            return text;
        }
        case 1: return "2 MB";
        case 2: return "4 MB";
        default: return "8 MB";
    }
}

CString CProject::GPIMemoryType() const {
    if (!loaded_) return "";
    if (!modelOf(-1)) return kUnknown;
    return image_.byte(kExtendedMemoryCode) ? "SSFDC" : "FLASH";
}

CString CProject::GPIMemoryUsed() const { return loaded_ ? "** unimplemented **" : ""; }
CString CProject::GPIPLCSlave() const { return loaded_ ? "** unimplemented **" : ""; }

CString CProject::GPIDateFormat() const {
    if (!loaded_) return "";
    const int code = image_.byte(kDateTimeFormat) >> 4;
    return code == 0 ? "DD-MM-YY" : code == 1 ? "MM/DD/YY" : kUnknown;
}

CString CProject::GPITimeFormat() const {
    if (!loaded_) return "";
    const int code = image_.byte(kDateTimeFormat) & 0x0F;
    return code == 0 ? "12 hour" : code == 1 ? "24 hour" : kUnknown;
}

CString CProject::GPITouchScreen() const {
    if (!loaded_) return "";
    const CDisplayParam* model = modelOf(-1);
    if (!model) return kUnknown;
    return model->touchScreenType ? "Yes" : "No";
}

CString CProject::GPIScreenSaver() const {
    if (!loaded_) return "";
    return image_.word(kScreenSaverSeconds) ? "Yes" : "No";
}

void CProject::GPIGetReservedArea(int, BYTE* description) const {
    if (loaded_ && description) description[0] = 0;
}

int CProject::GPIDisplayType() const {
    if (!loaded_) return 0;
    if (image_.hasPanelFolder()) return image_.panelFolder().word(kPanelFolderModelCode);
    return image_.byte(kOptionByte7);
}

bool CProject::IsTouch() const { return loaded_ && (image_.dword(kObjectFlags) & 0x07) != 0; }
bool CProject::IsNetwork() const { return loaded_ && image_.byte(kPanelNetwork) != 0; }

bool CProject::AreObjectsPresent() const {
    return loaded_ && image_.dword(kTouchDescriptor) != 0 && image_.follow(kTouchDescriptor).word(6) == 4;
}

// ---- TCP/IP

namespace {

CString dottedAddress(const rpproject::ImageView& image, std::size_t offset) {
    CString text;
    text.Format("%d.%d.%d.%d", image.byte(offset), image.byte(offset + 1), image.byte(offset + 2),
                image.byte(offset + 3));
    return text;
}

}  // namespace

bool CProject::TCPIP() const { return loaded_ && image_.byte(kTcpIpOn) != 0; }
bool CProject::TCPIPGateway() const { return loaded_ && image_.byte(kGatewayOn) != 0; }
CString CProject::TCPIPAddress() const { return loaded_ ? dottedAddress(image_, kIpAddress) : CString(); }
CString CProject::TCPIPGatewayAddress() const {
    return loaded_ ? dottedAddress(image_, kGatewayAddress) : CString();
}
CString CProject::TCPIPSubnetMask() const { return loaded_ ? dottedAddress(image_, kSubnetMask) : CString(); }
WORD CProject::TCPIPMirNETPort() const { return loaded_ ? image_.word(kNetworkPort) : 0; }

// ---- panel setup

bool CProject::folderOption(unsigned mask) const {
    return loaded_ && image_.hasPanelFolder() && (image_.panelFolder().word(kPanelFolderOptions) & mask) != 0;
}

bool CProject::PanSetupGraphics() const { return folderOption(0x0080); }

bool CProject::PanSetupTouchScreen() const {
    if (!loaded_) return false;
    if (image_.hasPanelFolder()) return folderOption(0x0008);
    const CDisplayParam* model = modelOf(-1);
    return model && model->touchScreenType != 0;
}

bool CProject::PanSetupTouchCells() const {
    if (!loaded_) return false;
    const bool folderTouch = !image_.hasPanelFolder() || folderOption(0x0008);
    return folderTouch && bit(kTransferOptions, 0x40);
}

bool CProject::PanSetupDoubleProtocol() const { return folderOption(0x2000); }
bool CProject::PanSetupPixelPosGraphics() const { return folderOption(0x1000); }
bool CProject::PanSetupBuzzer() const { return bit(kExtendedOptions, 0x10); }
bool CProject::PanSetupDisableBatteryLED() const { return bit(kExtendedOptions, 0x20); }
bool CProject::PanSetupRecipeBackup() const { return bit(kExtendedOptions, 0x40); }
bool CProject::PanSetupEventsBackup() const { return bit(kExtendedOptions, 0x80); }
bool CProject::PanSetupOverlapBitmaps() const { return bit(kTransferOptions, 0x01); }
bool CProject::PanSetupMultiLanguage() const { return bit(kTransferOptions, 0x10); }
bool CProject::PanSetupReportPrintout() const { return bit(kTransferOptions, 0x20); }
bool CProject::PanSetupTrends() const { return bit(kTransferOptions, 0x80); }
bool CProject::PanSetupInstruments() const { return bit(kDisplayOptions, 0x01); }
bool CProject::PanSetupTextObjects() const { return bit(kDisplayOptions, 0x02); }
bool CProject::PanSetupForth() const { return bit(kDisplayOptions, 0x04); }
bool CProject::PanSetupEnchantedFonts() const { return bit(kDisplayOptions, 0x20); }
bool CProject::PanSetupFirmwareDownload() const { return bit(kDisplayOptions, 0x40); }
bool CProject::PanSetupExtendedDataEntry() const { return bit(kDisplayOptions, 0x80); }

int CProject::PanSetupGetNumColors() const {
    if (!loaded_) return 0;
    return image_.hasPanelFolder() ? image_.panelFolder().byte(kPanelFolderColours) : image_.byte(kColourCount);
}

// The panel model block's capability byte; the block is read past the
// bytes every reader needs, so a shorter block says no.
int CProject::PanSetup256ColorObjects() const {
    if (!loaded_) return 0;
    return image_.follow(kPanelInfo).byte(kPanelFolderObjectColours) & 0x01;
}

CString CProject::PanSetupSoftwareVersion() const {
    if (!loaded_ || !image_.hasPanelFolder()) return "";
    const rpproject::BlockView folder = image_.panelFolder();
    CString text;
    text.Format("%d.%d", folder.byte(kPanelFolderVersionMajor), folder.byte(kPanelFolderVersionMinor));
    return text;
}

// ---- panel setup texts

CString CProject::PSGetUploadPassword() const {
    return loaded_ ? CString(image_.root().text(kUploadPassword, 8).c_str()) : CString();
}

CString CProject::PSGetFontName() const {
    return loaded_ ? CString(image_.root().text(kPanelFontName, 8).c_str()) : CString();
}

CString CProject::PSGetDateFormat() const {
    if (!loaded_) return "";
    const int code = image_.byte(kDateTimeFormat) >> 4;
    return resourceText(code == 0 ? IDS_DATE_DAY_FIRST : code == 1 ? IDS_DATE_MONTH_FIRST : IDS_UNKNOWN);
}

CString CProject::PSGetTimeFormat() const {
    if (!loaded_) return "";
    const int code = image_.byte(kDateTimeFormat) & 0x0F;
    return resourceText(code == 0 ? IDS_TIME_12_HOUR : code == 1 ? IDS_TIME_24_HOUR : IDS_UNKNOWN);
}

CString CProject::PSGetBuzzer() const { return loaded_ ? enabledText(PanSetupBuzzer()) : CString(); }
CString CProject::PSGetBaterryLED() const { return loaded_ ? enabledText(PanSetupDisableBatteryLED()) : CString(); }

CString CProject::PSPageOnCommError() const {
    if (!loaded_) return "";
    const WORD page = image_.word(kCommErrorPage);
    if (!page) return enabledText(false);
    CString text;
    text.Format(resourceText(IDS_PAGE_NUMBER), page);
    return text;
}

CString CProject::timeoutText(std::size_t offset) const {
    if (!loaded_) return "";
    const BYTE value = image_.byte(offset);
    return value ? ConvertUpdateCycleTime(value) : enabledText(false);
}

CString CProject::PSTimeoutDataEntry() const { return timeoutText(kTimeoutDataEntry); }
CString CProject::PSTimeoutFieldSelDataEntry() const { return timeoutText(kTimeoutFieldSelection); }
CString CProject::PSTimeoutPanelCommandMenu() const { return timeoutText(kTimeoutCommandMenu); }

CString CProject::PSBackLightScreenSaver() const {
    if (!loaded_) return "";
    const WORD seconds = image_.word(kScreenSaverSeconds);
    if (!seconds) return enabledText(false);
    CString text;
    text.Format("%d [s]", seconds);
    return text;
}

CString CProject::ConvertUpdateCycleTime(BYTE value) {
    CString text;
    if (value & 0x80) {
        text.Format("%d [s]", value & 0x7F);
        return text;
    }
    const int t = value * 10;
    if (t <= 999) text.Format("%d [ms]", t);
    else if (t == 1000) text = "1 [s]";
    else text.Format("%4.2f [s]", t / 1000.0);
    return text;
}
