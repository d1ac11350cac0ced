/*
 * Checks the XML export of the working network, both as the string from Text and as the file from
 * Write. CXmlExport holds a path, a pointer to the network, a port and a driver lookup, so
 * StartWith has to fill data_ first. The tests search the result for exact pieces of markup, which
 * ties them to the order and spacing of the attributes. Text ends its lines with a bare line feed,
 * while the written file has CR and LF.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "NetworkFixture.h"
#include "confignetwork/XmlExport.h"

using namespace network;

namespace {

std::optional<DriverIdentity> Drivers(WORD code) {
    // The name carries an ampersand, angle brackets and quotes so that the export has to escape
    // it, and the lower-case file name has to give number 14 all the same.
    if (code == 14) return DriverIdentity{"Alpha & <Beta> \"S7\"", "p32mplc014.dll"};
    if (code == kInternalControllerCode) return DriverIdentity{"dORO", "P32MPLC107.DLL"};
    return std::nullopt;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Node 5 at 192.168.0.10 on driver 14.
sSETUPNETINFO NodeFive() {
    sSETUPNETINFO node = NodeRecord(5, 14);
    const BYTE address[] = {192, 168, 0, 10};
    std::copy(std::begin(address), std::end(address), node.ipAddress);
    return node;
}

class XmlExport : public NetworkFixture {
protected:
    std::filesystem::path Path(const char* name) {
        const auto folder = std::filesystem::path(::testing::TempDir()) / "network-xml";
        std::filesystem::create_directories(folder);
        return folder / name;
    }
};

}  // namespace

TEST(XmlExportNames, DriverNumbersAndEscapes) {
    // The number is read from the digits after P32MPLC, whatever the case of the letters or the
    // extension; a name without that prefix gives 0.
    const std::pair<const char*, int> numbers[] = {
        {"P32MPLC014.DLL", 14}, {"p32mplc107.dll", 107}, {"P32MPLC930.so", 930}, {"other.dll", 0}, {"", 0}};
    for (auto [name, number] : numbers) EXPECT_EQ(DriverNumberOf(name), number) << name;
    EXPECT_EQ(EscapeXml("a&b<c>\"d'"), "a&amp;b&lt;c&gt;&quot;d'");
}

TEST_F(XmlExport, ANodeBecomesADeviceWithItsAddressDriverAndRecord) {
    StartWith({NodeFive()});
    const auto text = CXmlExport("", &data_.network, 6917, Drivers).Text();
    const std::string device =
        "    <Devices Devices_Name=\"Node0005\" Devices_Simulate=\"0\" Devices_TCPIPAddress=\"192.168.0.10\" "
        "Devices_Port=\"6917\" Devices_DeviceSetup=\"";
    const auto at = text.find(device);
    ASSERT_NE(at, std::string::npos) << text;
    // The setup is 128 hex digits, which is 64 bytes, and the quote checked below proves that it
    // ends there.
    const std::string setup = text.substr(at + device.size(), 128);
    EXPECT_EQ(setup.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(text.substr(at + device.size() + 128, 2), "\" ");
    // Two digits make a byte, so position 68 is byte 34 of the record; key 5 as a little-endian
    // word reads 05 00.
    EXPECT_EQ(setup.substr(68, 4), "0500");  // the key, low byte first
    EXPECT_NE(text.find("Devices_DllNumber=\"14\" Devices_PrjNumber=\"14\" Devices_DprotoNode=\"0\">\n    Node0005\n"
                        "    </Devices>\n"),
              std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this tests how the text
    // begins.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\n<Configuration>\n", 0), 0u);
    EXPECT_NE(text.find("    MirNET network\n    <Devices"), std::string::npos);
    const std::string tail = "    </Devices>\n    </AddressSpaceRoot>\n</Configuration>\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(XmlExport, AnInternalControllerAddsItsOwnDevice) {
    sSETUPNETINFO five = NodeFive();
    five.internalFlags = 1;
    StartWith({five, NodeRecord(6, 99)});
    const auto text = CXmlExport("", &data_.network, 6917, Drivers).Text();
    const auto node = text.find("Devices_Name=\"Node0005\"");
    // The extra device takes the node's key plus 0x8000 as its name. It has to follow its own node
    // and come before node 6, and it repeats the node's address.
    const auto internal = text.find("Devices_Name=\"Node8005\"");
    const auto six = text.find("Devices_Name=\"Node0006\"");
    ASSERT_NE(internal, std::string::npos);
    EXPECT_LT(node, internal);
    EXPECT_LT(internal, six);
    const auto device = text.substr(internal);
    EXPECT_NE(device.find("Devices_TCPIPAddress=\"192.168.0.10\""), std::string::npos);
    EXPECT_NE(device.find("Devices_DeviceSetup=\"170100000003"), std::string::npos);
    EXPECT_NE(device.find("Devices_ProtocolName=\"dORO\" Devices_DllNumber=\"107\" Devices_PrjNumber=\"107\""),
              std::string::npos);
    // A driver that is not installed: no name, number 0.
    EXPECT_NE(text.find("Devices_ProtocolName=\"\" Devices_DllNumber=\"0\" Devices_PrjNumber=\"99\""),
              std::string::npos);
}

TEST_F(XmlExport, TheFileEndsLinesWithCrLfAndIsWellFormed) {
    StartWith({NodeFive(), NodeRecord(0x1001, 14), NodeRecord(0x2001, 14)});
    const auto path = Path("NET.XML");
    ASSERT_TRUE(CXmlExport(path.string(), &data_.network, 6917, Drivers).Write());
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\"?>\r\n<Configuration>\r\n", 0), 0u);
    // The first line feed has to sit directly behind the first carriage return; a bare line feed
    // before it would break the equation.
    EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
    EXPECT_NE(bytes.find("Node1001"), std::string::npos);
    EXPECT_NE(bytes.find("Node2001"), std::string::npos);
    EXPECT_NE(bytes.find("Alpha &amp; &lt;Beta&gt; &quot;S7&quot;"), std::string::npos);
    const std::string lint = "xmllint --noout '" + path.string() + "'";
    // The shell has to find xmllint; without it the command returns non-zero and the test fails
    // even when the XML is well formed.
    EXPECT_EQ(std::system(lint.c_str()), 0) << bytes;
}

// Without nodes Write still succeeds, and it has to empty a file that is already there, not leave
// the old contents. A path in a folder that does not exist makes it return false.
TEST_F(XmlExport, ANetworkWithoutNodesGivesAnEmptyFile) {
    StartWith({});
    const auto path = Path("empty.xml");
    {
        std::ofstream old(path);
        old << "old contents";
    }
    EXPECT_TRUE(CXmlExport(path.string(), &data_.network, 6917, Drivers).Write());
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_FALSE(CXmlExport((Path("") / "no-such-folder" / "x.xml").string(), &data_.network, 1, Drivers).Write());
}
