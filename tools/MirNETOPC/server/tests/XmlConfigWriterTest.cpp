// The XML export judged line by line and by expat, which shares no code
// with the writer.
#include "ServerTestSupport.h"

#include <opcserver/XmlConfigWriter.h>
#include <opcserver/resource.h>

#include <afxui/CFileDialog.h>
#include <afxui/MessageMap.h>

#include <expat.h>

#include <map>
#include <sstream>

using namespace opcservertest;

namespace {

// The writer's opening text down to the last byte, CR LF line ends included. The version and date
// are fixed text here, so an export that wrote the current time would fail.
const std::string kHeader =
    "<?xml version=\"1.0\"?>\r\n<Configuration>\r\n"
    "    <info company=\"QUEN\" product=\"MirNetOPCConfigurator\" version=\"3.1.00.00\" date=\"2005-06-29T09:49:58\"/>\r\n"
    "    <AddressSpaceRoot>\r\n    MirNET network\r\n";
const std::string kClosing = "    </AddressSpaceRoot>\r\n</Configuration>\r\n";

// One start tag as expat reports it: attribute values arrive with their escapes already resolved,
// and the root element has depth 0.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    int depth = 0;
};

// Every element with its attributes and nesting depth; empty when expat
// finds the file malformed.
std::vector<Element> parse(const std::string& text)
{
    // Shared by both handlers through expat's user data pointer. Elements are appended at their
    // start tags, so the result is in document order, a parent before its children.
    struct State {
        std::vector<Element> elements;
        int depth = 0;
    } state;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto& s = *static_cast<State*>(data);
            // The element takes the depth before the increment and the end handler counts back
            // down: Configuration gets 0, AddressSpaceRoot 1, a Devices element 2.
            Element element{name, {}, s.depth++};
            // Expat passes names and values alternately in one array ended by a null pointer,
            // hence the step of two.
            for (int k = 0; attributes[k]; k += 2)
                element.attributes[attributes[k]] = attributes[k + 1];
            s.elements.push_back(element);
        },
        [](void* data, const XML_Char*) { --static_cast<State*>(data)->depth; });
    // The final argument 1 marks this as the last piece of the text, so an element left open
    // counts as an error too.
    const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    // Elements gathered before an error are dropped, so a broken file can't pass for a shorter
    // one; the tests' checks on the element count then fail.
    return ok ? state.elements : std::vector<Element>{};
}

// Splits at CR LF and leaves the separators out. Text after the last CR LF is not returned:
// "a\r\nb" gives just "a".
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        out.push_back(text.substr(at, end - at));
    return out;
}

class XmlConfigWriterTest : public DocTest {
protected:
    // Exports the document as it stands and returns the file's text. The path is the same on each
    // call, so a test that calls this repeatedly reads the latest export.
    std::string written()
    {
        const auto path = folder.path() / "config.xml";
        EXPECT_EQ(CXmlConfigWriter(path.c_str(), &doc.m_Root).Write(), 1);
        return readText(path);
    }
};

TEST_F(XmlConfigWriterTest, anEmptyConfigurationIsTheHeaderAndTheClosingText)
{
    EXPECT_EQ(written(), kHeader + kClosing);
}

// Covers the layout twice: first the indentation and order of the lines as text, then the
// attribute values through expat.
TEST_F(XmlConfigWriterTest, devicesKeepTheDepthAndGroupsDeepenIt)
{
    ODevice* device = addDevice(doc, "Dev", 0x1003);
    device->m_Params.m_pDriver = std::make_unique<CDeviceDriver>(0L);
    device->m_Params.m_pDriver->m_PlcType = 9999;  // no installed plug-in has it
    // The two bytes differ so that the byte order shows in the setup dump checked below.
    device->m_Params.m_pDriver->m_Setup.common.nodeCount = 0x0102;
    addTag(*device, "OnDevice");
    OTagGroup* g1 = addGroup(*device, "G1");
    OMirNETDemoTag* tag = addTag(*g1, "T");
    tag->m_strDescription = "d";
    tag->m_Reference.m_AddressText = "DW4";
    tag->m_Reference.m_PlcAddress[0] = 0xab;
    tag->m_Reference.m_Format[0] = 2;
    addTag(*addGroup(*g1, "G2"), "Deep");

    const std::string text = written();
    ASSERT_EQ(text.substr(0, kHeader.size()), kHeader);
    std::vector<std::string> shape;
    for (const std::string& line : lines(text.substr(kHeader.size()))) {
        // Each line shrinks to its indentation and its tag name: four blanks and "<Devices
        // Devices_Name=..." become "4<Devices", while a plain text line such as "Dev" is kept
        // whole. This needs a nonblank character in each line.
        const std::size_t blanks = line.find_first_not_of(' ');
        const std::size_t end = line.find_first_of(" >", blanks + 1);
        shape.push_back(std::to_string(blanks) + line.substr(blanks, line[blanks] == '<' ? end - blanks : std::string::npos));
    }
    // A folder's subfolders come before its own tags, and a device's folders before the tags
    // directly on it, although OnDevice was added first. Folders and tags directly under the
    // device keep its indentation of 4; G2 inside G1 moves to 8 and its tag names gain the suffix
    // _1.
    const std::vector<std::string> expected = {
        "4<Devices",         "4Dev",         "4<Folders",          "4G1",         "8<Folders_1", "8G2",
        "12<DataItems_1",    "12Deep",       "12</DataItems_1",    "8</Folders_1", "8<DataItems", "8T",
        "8</DataItems",      "4</Folders",   "4<DataItemsOnDevice", "4OnDevice",   "4</DataItemsOnDevice",
        "4</Devices",        "4</AddressSpaceRoot", "0</Configuration"};
    EXPECT_EQ(shape, expected);

    const std::vector<Element> elements = parse(text);
    ASSERT_FALSE(elements.empty());
    // Elements 0 to 2 are Configuration, info and AddressSpaceRoot, so the first device is number
    // 3. Folders, Folders_1 and DataItems_1 follow it, then T's DataItems at 7.
    const Element& dev = elements.at(3);
    ASSERT_EQ(dev.name, "Devices");
    EXPECT_EQ(dev.attributes.at("Devices_Name"), "Dev");
    EXPECT_EQ(dev.attributes.at("Devices_TCPIPAddress"), "192.168.0.0");
    EXPECT_EQ(dev.attributes.at("Devices_Port"), "6917");
    EXPECT_EQ(dev.attributes.at("Devices_ProtocolName"), "");
    EXPECT_EQ(dev.attributes.at("Devices_DllNumber"), "0");
    EXPECT_EQ(dev.attributes.at("Devices_PrjNumber"), "9999");
    EXPECT_EQ(dev.attributes.at("Devices_DprotoNode"), std::to_string(0x1003));
    const std::string setup = dev.attributes.at("Devices_DeviceSetup");
    // Two hex digits per byte: 128 digits are 64 bytes. Digits 76 to 79 are bytes 38 and 39, where
    // nodeCount 0x0102 appears low byte first as 0201.
    ASSERT_EQ(setup.size(), 128u);
    EXPECT_EQ(setup.substr(76, 4), "0201");
    const Element& t = elements.at(7);
    ASSERT_EQ(t.name, "DataItems");
    EXPECT_EQ(t.attributes.at("DataItems_GenericAddress"), "AB" + std::string(62, '0'));
    EXPECT_EQ(t.attributes.at("DataItems_LogAddress"), "DW4");
    EXPECT_EQ(t.attributes.at("DataItems_DataType"), "0200");
    const std::string field = t.attributes.at("DataItems_FieldAddress");
    // 290 digits are 145 bytes. The last 68 digits, from 222 on, repeat the 32 address bytes and
    // the two format bytes already checked on their own above.
    ASSERT_EQ(field.size(), 290u);
    EXPECT_EQ(field.substr(222), "AB" + std::string(62, '0') + "0200");
}

TEST_F(XmlConfigWriterTest, bitAndTextTagsGiveTheirBitNumberAndTextLength)
{
    // The second format byte has a meaning that depends on the first: with code 0 it is the bit
    // number, with code 4 the text length, and with code 2 it must show up in neither attribute.
    struct Case {
        BYTE code, second;
        const char* bitIndex;
        const char* stringLen;
    } cases[] = {{0, 5, "5", "0"}, {4, 20, "0", "20"}, {2, 7, "0", "0"}};
    ODevice* device = addDevice(doc, "Dev");
    for (const auto& c : cases) {
        // Starting each round with one tag keeps the count at 5: three elements of the header, the
        // device and its tag, which is therefore the last.
        device->m_Tags.clear();
        OMirNETDemoTag* tag = addTag(*device, "T");
        tag->m_Reference.m_Format[0] = c.code;
        tag->m_Reference.m_Format[1] = c.second;
        const std::vector<Element> elements = parse(written());
        ASSERT_EQ(elements.size(), 5u);
        const Element& item = elements.back();
        ASSERT_EQ(item.name, "DataItemsOnDevice");
        EXPECT_EQ(item.attributes.at("DataItemsOnDevice_BitIndex"), c.bitIndex) << int(c.code);
        EXPECT_EQ(item.attributes.at("DataItemsOnDevice_StringLen"), c.stringLen) << int(c.code);
    }
}

TEST_F(XmlConfigWriterTest, reservedCharactersAreEscapedSoTheFileParses)
{
    ODevice* device = addDevice(doc, "A&B");
    OMirNETDemoTag* tag = addTag(*addGroup(*device, "<G>"), "T&U");
    tag->m_strDescription = "say \"$NAME$\"";
    tag->m_Reference.m_AddressText = "a<b";
    // A bare & or < would make expat reject the text, and parse would return nothing. The
    // comparisons use the plain characters because expat turns the escapes back.
    const std::vector<Element> elements = parse(written());
    ASSERT_EQ(elements.size(), 6u);
    EXPECT_EQ(elements[3].attributes.at("Devices_Name"), "A&B");
    EXPECT_EQ(elements[4].attributes.at("Folders_Name"), "<G>");
    EXPECT_EQ(elements[5].attributes.at("DataItems_Name"), "T&U");
    EXPECT_EQ(elements[5].attributes.at("DataItems_Description"), "say \"$NAME$\"");
    EXPECT_EQ(elements[5].attributes.at("DataItems_LogAddress"), "a<b");
}

TEST_F(XmlConfigWriterTest, theCommandReportsSuccessAndFailure)
{
    std::filesystem::path target = folder.path() / "out.xml";
    // The lambda holds target by reference, so assigning a new path below redirects the second
    // export without installing another presenter.
    auto previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) {
        EXPECT_EQ(dialog.m_strTitle, "Export XML file");
        EXPECT_EQ(dialog.m_strDefExt, "xml");
        dialog.m_strFileName = target.c_str();
        return INT_PTR(IDOK);
    });
    ASSERT_TRUE(doc.OnCmdMsg(ID_EXPORT_XML, CN_COMMAND, nullptr, nullptr));
    // The directory "missing" is never created, so the file can't be opened. The command still
    // counts as handled; the failure shows in the message alone.
    target = folder.path() / "missing" / "out.xml";
    ASSERT_TRUE(doc.OnCmdMsg(ID_EXPORT_XML, CN_COMMAND, nullptr, nullptr));
    // The presenter refers to this test's local variables and must be replaced before they go out
    // of scope.
    AfxSetFileDialogPresenter(previous);
    EXPECT_EQ(texts(messages), (std::vector<std::string>{"Export to XML file finished succesfull", "Error exporting XML file"}));
    EXPECT_EQ(readText(folder.path() / "out.xml"), kHeader + kClosing);
}

}  // namespace

namespace {

TEST_F(XmlConfigWriterTest, theDriverManagerNamesTheDevicesPlugIn)
{
    ODevice* device = addDevice(doc, "Dev");
    // Needs the plug-in numbered 14 to be loadable where the tests run; the two assertions below
    // stop the test early if it isn't. Compare the unknown type 9999 above, whose protocol name is
    // empty and whose number is 0.
    device->m_Params.m_pDriver = std::make_unique<CDeviceDriver>(14L);
    const CDeviceDriver& driver = *device->m_Params.m_pDriver;
    ASSERT_NE(driver.m_Module, nullptr);
    ASSERT_FALSE(driver.m_DriverName.IsEmpty());
    const std::vector<Element> elements = parse(written());
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[3].attributes.at("Devices_ProtocolName"), driver.m_DriverName.GetString());
    EXPECT_EQ(elements[3].attributes.at("Devices_DllNumber"), "14");
    EXPECT_EQ(elements[3].attributes.at("Devices_PrjNumber"), std::to_string(driver.m_PlcType));
}

}  // namespace
