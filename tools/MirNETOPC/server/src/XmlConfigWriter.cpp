/*
 * Walks a tree of tag groups and turns it into one XML configuration document. Write() resets the
 * depth and the buffer, lets WriteNode recurse over the tree, and hands the complete text to the
 * file replacement in a single call, so the target is not touched during the walk. Element names
 * and indentation both follow m_nDepth, which plain folders raise before their contents and lower
 * afterwards. Devices and tags go through $KEY$ templates filled by fill(), while folder lines are
 * joined by hand; names and other free text pass through escaped() in both cases.
 */
#include "opcserver/XmlConfigWriter.h"

#include <mec/MECPlcDriver.h>
#include <win32/file.h>
#include <win32/path.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace {

const char kHeader[] =
    "<?xml version=\"1.0\"?>\r\n"
    "<Configuration>\r\n"
    "    <info company=\"QUEN\" product=\"MirNetOPCConfigurator\" version=\"3.1.00.00\" "
    "date=\"2005-06-29T09:49:58\"/>\r\n"
    "    <AddressSpaceRoot>\r\n"
    "    MirNET network\r\n";
const char kClosing[] = "    </AddressSpaceRoot>\r\n</Configuration>\r\n";

const char kDeviceOpen[] =
    "$INDENT$<Devices Devices_Name=\"$DEVNAME$\" Devices_Simulate=\"0\" Devices_TCPIPAddress=\"$TCPIP$\" "
    "Devices_Port=\"$PORT$\" Devices_DeviceSetup=\"$SETUP$\" Devices_ProtocolName=\"$PROTNAME$\" "
    "Devices_DllNumber=\"$DLLNUMBER$\" Devices_PrjNumber=\"$PRJNUMBER$\" Devices_DprotoNode=\"$DPROTO$\">\r\n"
    "$INDENT$$DEVNAME$\r\n";
const char kDeviceClose[] = "$INDENT$</Devices>\r\n";

// The element name is itself a key and also prefixes each attribute, so one template serves every
// depth: with DataItems_2 the name attribute becomes DataItems_2_Name.
const char kTag[] =
    "$INDENT$<$DataItems$ $DataItems$_Name=\"$NAME$\" $DataItems$_Description=\"$DESC$\" "
    "$DataItems$_GenericAddress=\"$GENADDR$\" $DataItems$_LogAddress=\"$LOGADDR$\" "
    "$DataItems$_StringLen=\"$STRLEN$\" $DataItems$_DataType=\"$DATATYPE$\" $DataItems$_BitIndex=\"$BITINDEX$\" "
    "$DataItems$_FieldAddress=\"$FIELDADDRESS$\">\r\n"
    "$INDENT$$NAME$\r\n"
    "$INDENT$</$DataItems$>\r\n";

using Values = std::map<std::string, std::string>;

// One pass over the template: a value is never searched for keys itself, so a
// name that reads like a key stays as it is.
std::string fill(const char* pattern, const Values& values)
{
    std::string out;
    const std::string text(pattern);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('$', at);
        const std::size_t close = open == std::string::npos ? open : text.find('$', open + 1);
        if (close == std::string::npos) {
            out += text.substr(at);
            break;
        }
        const auto value = values.find(text.substr(open + 1, close - open - 1));
        // An unknown key is copied without its closing '$', because that '$' may open the next
        // key. In "a$b$INDENT$" the text "a$b" is copied and the search resumes at the second '$',
        // which then finds INDENT.
        if (value == values.end()) {
            out += text.substr(at, close - at);
            at = close;
            continue;
        }
        out += text.substr(at, open - at) + value->second;
        at = close + 1;
    }
    return out;
}

std::string escaped(const CString& text)
{
    std::string out;
    // Apostrophes can stay as they are because the templates put attribute values in double
    // quotes.
    for (char c : std::string(text.GetString())) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string hexBytes(const void* data, std::size_t count)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    const auto* bytes = static_cast<const BYTE*>(data);
    for (std::size_t k = 0; k < count; ++k) {
        // The high half of the byte comes first, so 0x1F gives "1F".
        out += kDigits[bytes[k] >> 4];
        out += kDigits[bytes[k] & 0x0F];
    }
    return out;
}

// "P32MPLC014.DLL" (or the module's name here) gives 14.
long pluginNumber(const CString& fileName)
{
    std::string name(fileName.GetString());
    // Upper case lets the prefix match in any spelling. The cast to unsigned char is needed
    // because toupper is undefined for negative values other than EOF.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.rfind("P32MPLC", 0) == 0)
        name.erase(0, 7);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    // Base 10 keeps a leading zero from meaning octal, so "014" gives 14. A name without leading
    // digits gives 0.
    return std::strtol(name.c_str(), nullptr, 10);
}

}  // namespace

CXmlConfigWriter::CXmlConfigWriter(const CString& path, OTagGroup* root) : m_strPath(path), m_pRoot(root) {}

std::string CXmlConfigWriter::Indent() const
{
    // Depth 0 already indents by 4 spaces, depth 2 by 12.
    return std::string(4 * (m_nDepth + 1), ' ');
}

void CXmlConfigWriter::Put(const std::string& text)
{
    m_text += text;
}

// Returns 1 when the file was replaced and 0 when that failed. The root must not be null, and it
// must have no parent, or WriteNode leaves out the header and the closing lines.
int CXmlConfigWriter::Write()
{
    m_nDepth = 0;
    m_text.clear();
    WriteNode(*m_pRoot);
    const bool written = win32::replaceFileContents(m_strPath.GetString(), m_text);
    m_text.clear();
    return written ? 1 : 0;
}

void CXmlConfigWriter::WriteNode(OTagGroup& group)
{
    auto* device = dynamic_cast<ODevice*>(&group);
    const bool root = !group.m_pParent;
    const int depth = m_nDepth;
    if (root) {
        Put(kHeader);
    } else if (device) {
        // A device leaves m_nDepth alone, so its tags and subgroups are named and indented for the
        // device's own level.
        WriteDevice(*device);
    } else {
        const std::string name = escaped(group.m_strName);
        const std::string element = depth == 0 ? "Folders" : "Folders_" + std::to_string(depth);
        Put(Indent() + "<" + element + " " + element + "_Name=\"" + name + "\" " + element + "_Simulate=\"0\">\r\n");
        Put(Indent() + name + "\r\n");
        ++m_nDepth;
    }
    for (auto& sub : group.m_Groups)
        WriteNode(*sub);
    for (auto& tag : group.m_Tags)
        WriteTag(static_cast<OMirNETDemoTag&>(*tag));
    if (root) {
        Put(kClosing);
    } else if (device) {
        Put(fill(kDeviceClose, {{"INDENT", Indent()}}));
    } else {
        // Lowered before the name is built, so the closing element repeats the one opened above.
        --m_nDepth;
        const std::string element = m_nDepth == 0 ? "Folders" : "Folders_" + std::to_string(m_nDepth);
        Put(Indent() + "</" + element + ">\r\n");
    }
}

void CXmlConfigWriter::WriteDevice(ODevice& device)
{
    const ODeviceParams& params = *device.m_pParams;
    const CDeviceDriver* driver = params.m_pDriver.get();
    const DWORD plcType = driver ? driver->m_PlcType : 0;
    // Initialised here because the whole record is dumped as hex even when the device has no
    // driver.
    uPLCSETUP setup{};
    if (driver)
        setup = driver->m_Setup;

    // A manager of its own for the device's controller type, released after.
    CString driverName, dllName;
    long number = 0;
    {
        MECPlcDriver manager;
        // If the driver does not load, the protocol name stays empty and the number stays 0, and
        // the device is still written.
        if (manager.LoadDriver(static_cast<unsigned short>(plcType)) && manager.IsValid()) {
            manager.GetDriverName(driverName);
            if (manager.GetDLLName(dllName))
                number = pluginNumber(dllName);
        }
        manager.FreeDrivers();
    }
    Put(fill(kDeviceOpen, {{"INDENT", Indent()},
                           {"DEVNAME", escaped(device.m_strName)},
                           {"TCPIP", escaped(params.m_strIPAddress)},
                           {"PORT", std::to_string(params.m_nPort)},
                           {"SETUP", hexBytes(&setup, sizeof setup)},
                           {"PROTNAME", escaped(driverName)},
                           {"DLLNUMBER", std::to_string(number)},
                           {"PRJNUMBER", std::to_string(plcType)},
                           {"DPROTO", std::to_string(params.m_nNode)}}));
}

void CXmlConfigWriter::WriteTag(OMirNETDemoTag& tag)
{
    const CMirakTag& reference = tag.m_Reference;
    const int depth = m_nDepth;
    // Depth 0 gives DataItemsOnDevice, depth 1 DataItems and depth 3 DataItems_2.
    const std::string element =
        depth == 0 ? "DataItemsOnDevice" : depth == 1 ? "DataItems" : "DataItems_" + std::to_string(depth - 1);
    // The type decides how the second format entry is read: as the string length for Text, as the
    // bit index for Bit. Other types get 0 for both attributes.
    const BYTE code = reference.TypeCode();
    // The field record, the address record and the format, as they follow
    // each other in the reference.
    std::string field = hexBytes(&reference.m_FieldRecord, sizeof reference.m_FieldRecord) +
                        hexBytes(reference.m_PlcAddress, sizeof reference.m_PlcAddress) +
                        hexBytes(reference.m_Format, sizeof reference.m_Format);
    Put(fill(kTag, {{"INDENT", Indent()},
                    {"DataItems", element},
                    {"NAME", escaped(tag.m_strName)},
                    {"DESC", escaped(tag.m_strDescription)},
                    {"GENADDR", hexBytes(reference.m_PlcAddress, sizeof reference.m_PlcAddress)},
                    {"LOGADDR", escaped(reference.GetAddressText())},
                    {"STRLEN", std::to_string(code == CMirakTag::Text ? reference.m_Format[1] : 0)},
                    {"DATATYPE", hexBytes(reference.m_Format, sizeof reference.m_Format)},
                    {"BITINDEX", std::to_string(code == CMirakTag::Bit ? reference.m_Format[1] : 0)},
                    {"FIELDADDRESS", field}}));
}
