/*
 * Exports the node list as an XML configuration for an OPC server. Text walks the nodes and has
 * deviceText fill one template for each, adding a further device for a node whose internal
 * controller bit is set. Write turns the result into Windows line ends and replaces the target
 * file. Protocol name and library name come from the lookup given to the constructor;
 * InstalledDriverIdentity can obtain both from an installed driver.
 */
#include "confignetwork/XmlExport.h"

#include <cctype>
#include <cstdio>
#include <fstream>

#include "mec/MECPlcDriver.h"
#include "confignetwork/NetworkNodes.h"
#include "win32/file.h"

namespace network {

namespace {

constexpr const char* kHead =
    "<?xml version=\"1.0\"?>\n"
    "<Configuration>\n"
    "    <info company=\"QUEN\" product=\"MirNetOPCConfigurator\" version=\"3.1.00.00\" "
    "date=\"2005-06-29T09:49:58\"/>\n"
    "    <AddressSpaceRoot>\n"
    "    MirNET network\n";
constexpr const char* kTail =
    "    </AddressSpaceRoot>\n"
    "</Configuration>\n";
// The names between dollar signs are placeholders that deviceText replaces; one left without a
// replacement would appear in the file as it stands.
constexpr const char* kDevice =
    "$INDENT$<Devices Devices_Name=\"$DEVNAME$\" Devices_Simulate=\"0\" Devices_TCPIPAddress=\"$TCPIP$\" "
    "Devices_Port=\"$PORT$\" Devices_DeviceSetup=\"$SETUP$\" Devices_ProtocolName=\"$PROTNAME$\" "
    "Devices_DllNumber=\"$DLLNUMBER$\" Devices_PrjNumber=\"$PRJNUMBER$\" Devices_DprotoNode=\"$DPROTO$\">\n"
    "$INDENT$$DEVNAME$\n";

void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contains its own placeholder
    // cannot keep the loop running.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

std::string removeAll(std::string text, const std::string& part) {
    // The search resumes at the same position, because the erase has moved the following text
    // there.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

// Writes the record's bytes in memory order, two capital digits each, so a change in the record's
// layout changes the exported setup text.
std::string hexOf(const sSETUPNETINFO& record) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&record);
    std::string hex;
    char pair[3];
    for (std::size_t i = 0; i < sizeof record; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        hex += pair;
    }
    return hex;
}

// The device the OPC server reads the node's internal controller through.
sSETUPNETINFO internalDeviceOf(const sSETUPNETINFO& node) {
    sSETUPNETINFO device{};
    auto* bytes = reinterpret_cast<BYTE*>(&device);
    bytes[0] = 0x17;
    bytes[1] = 0x01;
    bytes[5] = 0x03;
    device.projectCode = kInternalControllerCode;
    // The added bit keeps this device's name apart from that of the node it belongs to.
    device.nodeKey = static_cast<WORD>(node.nodeKey | kInternalDevice);
    for (int i = 0; i < 4; ++i) device.ipAddress[i] = node.ipAddress[i];
    return device;
}

}  // namespace

std::optional<DriverIdentity> InstalledDriverIdentity(WORD projectCode) {
    MECPlcDriver driver;
    if (!driver.LoadDriver(static_cast<unsigned short>(projectCode)) || !driver.IsValid()) return std::nullopt;
    CString name, file;
    driver.GetDriverName(name);
    driver.GetDLLName(file);
    // The names are copied into the result before the driver is freed.
    DriverIdentity identity{std::string(name.GetString()), std::string(file.GetString())};
    driver.FreeDrivers();
    return identity;
}

int DriverNumberOf(const std::string& dllName) {
    std::string upper = dllName;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // "p32mplc14.dll" is reduced to "14" and gives 14. A remainder that does not start with a
    // digit gives 0, and reading stops after nine digits so that the number fits an int.
    upper = removeAll(removeAll(upper, "P32MPLC"), ".DLL");
    int number = 0;
    for (std::size_t i = 0; i < upper.size() && std::isdigit(static_cast<unsigned char>(upper[i])) && i < 9; ++i)
        number = number * 10 + (upper[i] - '0');
    return number;
}

std::string EscapeXml(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        // Each character is handled once, so the ampersand of an inserted entity is not escaped
        // again.
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Only the pointer to the network is kept, so the network must outlive this object. Null is
// allowed and makes Text return an empty string.
CXmlExport::CXmlExport(std::string path, const sNETCONFIG* network, int port, DriverIdentityLookup drivers)
    : m_path(std::move(path)), m_pNetwork(network), m_port(port), m_drivers(std::move(drivers)) {}

// Level 0 already gives four spaces, which places devices inside the root element.
std::string CXmlExport::indent() const { return std::string(4 * static_cast<std::size_t>(m_indent + 1), ' '); }

std::string CXmlExport::deviceText(const sSETUPNETINFO& record) {
    // Without a driver the device is still exported, with library number 0 and an empty protocol
    // name.
    const auto driver = m_drivers ? m_drivers(record.projectCode) : std::nullopt;
    std::string text = kDevice;
    char buffer[32];
    replaceAll(text, "$INDENT$", indent());
    std::snprintf(buffer, sizeof buffer, "%d.%d.%d.%d", record.ipAddress[0], record.ipAddress[1], record.ipAddress[2],
                  record.ipAddress[3]);
    replaceAll(text, "$TCPIP$", buffer);
    replaceAll(text, "$PRJNUMBER$", std::to_string(record.projectCode));
    replaceAll(text, "$DLLNUMBER$", std::to_string(driver ? DriverNumberOf(driver->dllName) : 0));
    replaceAll(text, "$PROTNAME$", driver ? EscapeXml(driver->protocolName) : std::string());
    // Key 5 becomes "Node0005" and 0x2001 becomes "Node2001", so the halves of a double node have
    // different names.
    std::snprintf(buffer, sizeof buffer, "Node%04X", unsigned{record.nodeKey});
    replaceAll(text, "$DEVNAME$", buffer);
    replaceAll(text, "$DPROTO$", "0");
    replaceAll(text, "$SETUP$", hexOf(record));
    replaceAll(text, "$PORT$", std::to_string(m_port));
    return text + indent() + "</Devices>\n";
}

std::string CXmlExport::Text() {
    m_indent = 0;
    if (m_pNetwork == nullptr) return {};
    const std::vector<sSETUPNETINFO> nodes = NodesOf(m_pNetwork->root);
    // No nodes means no text at all, not a head and tail with nothing between them.
    if (nodes.empty()) return {};
    std::string text = kHead;
    for (const sSETUPNETINFO& node : nodes) {
        text += deviceText(node);
        if (node.internalFlags & kInternalControllerBit) text += deviceText(internalDeviceOf(node));
    }
    return text + kTail;
}

BOOL CXmlExport::Write() {
    std::string text = Text();
    // The text is built with bare line feeds and converted once here. As replaceAll continues
    // behind each inserted pair, the new line feeds are not converted again.
    replaceAll(text, "\n", "\r\n");
    return win32::replaceFileContents(m_path, text) ? TRUE : FALSE;
}

}  // namespace network
