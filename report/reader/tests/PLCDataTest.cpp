/*
 * Checks how CPLCData and CProject turn controller addresses and values into text with the help of
 * plug-in libraries. The first tests cover version numbers, hex groups, the protocol-to-file table
 * and the notice about an absent driver. InstalledPlugins then scans the program folder into the
 * user's registry, and SyntheticAddresses adds an entry for protocol 108, enumerates the list,
 * attaches a generated project and loads one plug-in directly. Its tests compare formatted text
 * with what that plug-in's own export writes for the same address. The registry list outlives a
 * test, so the order of scan, extra entry and enumeration matters.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IniRangeNumbers.h"
#include "LibVersion.h"
#include "ProjectFixture.h"
#include "rpproject/CPLCData.h"
#include "testsupport/SyntheticProject.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/registry.h"

namespace {

using namespace projectrecord;

// Reads the default value of a key below the driver list; an empty subKey reads the list's own
// key. The buffer has one byte more than the size passed in, so a value that fills all 256 bytes
// still ends in a zero. A key that cannot be read gives "<missing>", which the tests can tell from
// an empty value.
std::string registryText(const std::string& subKey) {
    char data[257] = {};
    LONG size = 256;
    const std::string path = "Software\\Quen\\Report\\PLCDrivers\\" + subKey;
    if (RegQueryValue(HKEY_CURRENT_USER, path.c_str(), data, &size) != ERROR_SUCCESS) return "<missing>";
    return data;
}

// Every message box text shown while it lives.
class ShownMessages {
public:
    // The presenter answers IDOK at once, so no box waits for a user. The lambda holds this
    // object's address, so the object has to stay where it was built until the destructor puts the
    // former presenter back.
    ShownMessages() {
        saved_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            texts.push_back(request.text);
            return IDOK;
        });
    }
    ~ShownMessages() { win32::setMessageBoxPresenter(saved_); }
    std::vector<std::string> texts;

private:
    win32::MessageBoxPresenter saved_;
};

// The version word carries the protocol in its high byte and the firmware in its low byte, one hex
// digit for each part of the firmware number. 71 is 0x47 and prints as "4.07", 23 is 0x17 and
// prints as "1.07". The two-part text "1.23" gives the same layout as the three-part ones.
TEST(PLCDataTest, FirmwareVersionOfStringOne) {
    const struct {
        const char* text;
        const char* firmware;
        int protocol;
    } cases[] = {{"119.119.64", "4.00", 119}, {"101.101.71", "4.07", 101}, {"230.230.0", "0.00", 230},
                 {"1.23", "1.07", 1},         {"30.30.64", "4.00", 30}};
    for (const auto& c : cases) {
        const WORD version = pavutil1::decodeVersionText(c.text);
        EXPECT_STREQ(CPLCData::FirmwareVersionText(version), c.firmware) << c.text;
        EXPECT_EQ(version >> 8, c.protocol) << c.text;
    }
}

TEST(PLCDataTest, RawHexGroups) {
    uPLCADR address{};
    auto* bytes = reinterpret_cast<BYTE*>(&address);
    bytes[0] = 0x0A;
    bytes[1] = 0xFF;
    EXPECT_STREQ(CPLCData::GetRawHex(address, 2), "0a, ff");
    EXPECT_STREQ(CPLCData::GetRawHex(address, 5), "0a, ff, 00, 00, 00");
    // Counts outside 1 to 32 fall back to the whole 32 bytes: 64 hex digits and 31 separators of
    // two characters, 126 in total.
    for (int count : {0, -1, 33}) {
        const std::string text = CPLCData::GetRawHex(address, count).GetString();
        EXPECT_EQ(text.size(), 32u * 2 + 31u * 2) << count;
    }
}

// The file number cannot be computed from the protocol number: 20 maps to 002 but 23 to 004 and 34
// to 016. Protocols without a plug-in, such as 12 and 172, give an empty string and not a null
// pointer, which EXPECT_STREQ would tell apart.
TEST(PLCDataTest, PluginFileNamesOfProtocols) {
    const struct {
        int protocol;
        const char* file;
    } cases[] = {{11, "P32MPLC001.DLL"}, {20, "P32MPLC002.DLL"}, {23, "P32MPLC004.DLL"}, {33, "P32MPLC013.DLL"},
                 {34, "P32MPLC016.DLL"}, {119, "P32MPLC101.DLL"}, {171, "P32MPLC153.DLL"}, {172, ""}, {12, ""}};
    for (const auto& c : cases) EXPECT_STREQ(PLCDllNameOfProtocol(c.protocol), c.file) << c.protocol;
}

TEST(PLCDataTest, MissingPluginIsReportedOnce) {
    ShownMessages shown;
    CProject project;
    // The answer tells whether the notice had been given before, so the first call returns false
    // and shows the box. The memory is kept per protocol: 5000 is still new after 119. Three calls
    // therefore leave two texts, and the second names the index because no file name belongs to
    // 5000.
    EXPECT_FALSE(project.IsPLC_DLLNotFoundErrorReported(119));
    EXPECT_TRUE(project.IsPLC_DLLNotFoundErrorReported(119));
    EXPECT_FALSE(project.IsPLC_DLLNotFoundErrorReported(5000));
    ASSERT_EQ(shown.texts.size(), 2u);
    EXPECT_EQ(shown.texts[0], "Cannot find P32MPLC101.DLL. Data field addresses would not be decoded properly.");
    EXPECT_EQ(shown.texts[1],
              "Controller driver with index 5000 cannot be found. Data field addresses would not be decoded properly.");
}

// The plug-in list is rebuilt from the program folder, where the build puts the plug-ins.
class InstalledPlugins : public ::testing::Test {
protected:
    void SetUp() override {
        project_.GetPLCData().FindAllLibraries((win32::programFolder() + "/").c_str());
    }
    CProject project_;
};

TEST_F(InstalledPlugins, ScanWritesTheRegistryList) {
    EXPECT_EQ(registryText(""), "Quen 32-bit PLC Drivers");
    EXPECT_EQ(registryText("P32MPLC014.DLL\\Firmware_Ver"), "4.00");
    EXPECT_EQ(registryText("P32MPLC014.DLL\\Project_Code"), "30");
    EXPECT_NE(registryText("P32MPLC014.DLL\\FullPath"), "<missing>");

    CPLCData& data = project_.GetPLCData();
    const int count = data.EnumDLLs();
    ASSERT_GT(count, 0);
    const int index = data.GetIndexOfPLCType(30);
    ASSERT_GE(index, 0);
    EXPECT_STREQ(data.GetDLLName(index), "P32MPLC014.DLL");
    EXPECT_STREQ(data.GetFirmwareVersion(index), "4.00");
    // Enumerating reads the list without opening the libraries. The plug-in is loaded when an
    // address is first formatted, which PrintsAsThePluginWritesIt checks.
    EXPECT_FALSE(data.IsLoaded(index));
    // By its name in the program folder, so that another program folder
    // sharing the user's registry loads its own.
    const std::string stored = registryText("P32MPLC014.DLL\\FullPath");
    EXPECT_TRUE(win32::isBareFileName(stored)) << stored;
    EXPECT_EQ(std::string(data.GetFullPath(index).GetString()), win32::joinPath(win32::programFolder(), stored));
    // The count is one past the last index and must answer "Unknown". This has to stand before the
    // second EnumDLLs, which appends entries and so makes the same index a valid one.
    EXPECT_STREQ(data.GetPLCName(count), "Unknown");
    // A second enumeration appends the list again; the first entry still answers.
    EXPECT_EQ(data.EnumDLLs(), count);
    EXPECT_EQ(data.GetIndexOfPLCType(30), index);
}

// A project of protocol 30 whose field addresses the plug-in of that protocol wrote.
class SyntheticAddresses : public InstalledPlugins {
protected:
    void SetUp() override {
        InstalledPlugins::SetUp();
        // An entry of protocol 108 (the internal controller's own variables) served by the same plug-in,
        // listed before every installed plug-in, one of which may answer the same project code.
        const std::string path = project_.GetPLCData().GetFullPath(0).GetString();
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Quen\\Report\\PLCDrivers\\AAINTERNAL.DLL", &key), 0);
        const std::string plugin = registryText("P32MPLC014.DLL\\FullPath");
        // RegSetValue writes the default value of the named subkey, the same place registryText
        // reads. The lengths leave out the terminating zero: 3 for "108".
        RegSetValue(key, "FullPath", REG_SZ, plugin.c_str(), static_cast<DWORD>(plugin.size()));
        RegSetValue(key, "Project_Code", REG_SZ, "108", 3);
        RegCloseKey(key);
        // The enumeration comes after the extra key is written, otherwise protocol 108 would not
        // be in this project's list.
        ASSERT_GT(project_.GetPLCData().EnumDLLs(), 0);

        testsupport::SyntheticProjectSpec spec;
        spec.pages = 1;
        spec.fieldsPerPage = 4;
        spec.languages = 1;
        handle_ = testsupport::BuildSyntheticProject(spec);
        root_ = static_cast<sPROJECT*>(GlobalLock(handle_));
        project_.setProjectHandle(root_);

        // Follows the image by hand: the page table holds 76-byte records, offset 52 of a page
        // leads to its 111-byte field records, and the controller address starts at byte 63 of a
        // field. The emptiness check stops the set-up before anything is copied from a field that
        // does not exist.
        const rpproject::ImageView image(root_);
        const rpproject::BlockView page = image.follow(kPages).record(0, 76);
        const rpproject::BlockView field = page.follow(52).record(0, 111);
        ASSERT_FALSE(field.empty());
        std::memcpy(&address_, field.data() + 63, sizeof address_);
        std::memcpy(&setup_, bytesOf(*root_) + kCommRecord, sizeof setup_);

        // This handle is the test's own, apart from the one CPLCData opens, so the export can be
        // called directly to get the reference text. Tests of IsLoaded look at CPLCData's entry
        // and not at this handle.
        module_ = LoadLibrary("P32MPLC014.DLL");
        ASSERT_NE(module_, nullptr);
        write_ = reinterpret_cast<CPLCParam::WriteAddressProc>(GetProcAddress(module_, "ExpWriteLogicalAddressString"));
        ASSERT_NE(write_, nullptr);
    }
    // Also runs when an assertion cut SetUp short, so the module may still be null. The block is
    // unlocked before it is released, undoing the steps of SetUp.
    void TearDown() override {
        if (module_) FreeLibrary(module_);
        GlobalUnlock(handle_);
        testsupport::ReleaseProject(handle_);
    }

    // What the plug-in itself writes for the address.
    std::string pluginText(uPLCADR address) {
        char text[256] = {};
        uPLCSETUP setup = setup_;
        EXPECT_TRUE(write_(text, root_, &setup, &address, 0, 0, 0));
        return text;
    }
    CString formatted(const uPLCADR& address) {
        return project_.GetPLCData().GetPLCAddress(30, root_, &setup_, address, true, 0, 0, true, &project_, 0);
    }

    HGLOBAL handle_ = 0;
    sPROJECT* root_ = nullptr;
    uPLCADR address_{};
    uPLCSETUP setup_{};
    HMODULE module_ = nullptr;
    CPLCParam::WriteAddressProc write_ = nullptr;
};

TEST_F(SyntheticAddresses, PrintsAsThePluginWritesIt) {
    const std::string expected = pluginText(address_);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(std::string(formatted(address_)), expected);
    EXPECT_TRUE(project_.GetPLCData().IsLoaded(project_.GetPLCData().GetIndexOfPLCType(30)));
}

TEST_F(SyntheticAddresses, MixedInternalAddressGoesThroughProtocol108) {
    // Clears bits 1 and 2 of the option byte and then sets bit 2, so the two-bit choice is 2
    // whatever the generated project had. The node word then gets bits 13 and 15. Only with both
    // changes is the second part, ", dORO", expected after the plug-in's text.
    writeField<BYTE>(root_, kTransferOptions, static_cast<BYTE>((projectByte(*root_, kTransferOptions) & ~0x06) | 0x04));
    uPLCADR address = address_;
    writeField<WORD>(&address, kAddressNodeWord, static_cast<WORD>(readField<WORD>(&address, kAddressNodeWord) | 0xA000));
    const std::string text = formatted(address).GetString();
    EXPECT_EQ(text, pluginText(address) + ", dORO");
    const int internal = project_.GetPLCData().GetIndexOfPLCType(108);
    EXPECT_TRUE(project_.GetPLCData().IsLoaded(internal));
}

TEST_F(SyntheticAddresses, NetworkNodeNamesItsPlugin) {
    // The records are deliberately out of order, node 5 before node 3, so a lookup that took the
    // node number for an index would be noticed. Node 5 gets no IP address, node 3 gets 10.1.2.3.
    HGLOBAL nodes = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2 * kNodeRecordSize);
    auto* records = static_cast<BYTE*>(GlobalLock(nodes));
    writeField<WORD>(records, kNodeNumber, 5);
    writeField<WORD>(records, kNodeProtocol, 30);
    writeField<WORD>(records + kNodeRecordSize, kNodeNumber, 3);
    writeField<WORD>(records + kNodeRecordSize, kNodeProtocol, 30);
    const BYTE ip[] = {10, 1, 2, 3};
    std::memcpy(records + kNodeRecordSize + kNodeIpAddress, ip, 4);
    GlobalUnlock(nodes);
    writeField<WORD>(root_, kNetworkNodeCount, 2);
    writeField<DWORD>(root_, kNetworkNodes, nodes);
    writeField<BYTE>(root_, kPanelNetwork, 1);
    writeField<WORD>(root_, kNetworkPort, 6918);

    uPLCADR address = address_;
    writeField<WORD>(&address, kAddressNodeWord, 3);
    const std::string text = formatted(address).GetString();
    const std::string name = project_.GetPLCData().GetPLCName(project_.GetPLCData().GetIndexOfPLCType(30)).GetString();
    EXPECT_EQ(text, pluginText(address) + ", node 3, " + name);

    // No record carries number 4, so the whole text is replaced by the notice; the address is not
    // printed without its node.
    writeField<WORD>(&address, kAddressNodeWord, 4);
    EXPECT_STREQ(formatted(address), "Cannot find node");

    ASSERT_EQ(project_.RIZAVIEnumNodes(), 2);
    const auto* first = dynamic_cast<CNetPLCDesc*>(project_.RIZAVIGetNextDescriptor());
    const auto* second = dynamic_cast<CNetPLCDesc*>(project_.RIZAVIGetNextDescriptor());
    ASSERT_TRUE(first && second);
    // The descriptor walk ends in null and stays there; it does not start over as the touch list
    // does.
    EXPECT_EQ(project_.RIZAVIGetNextDescriptor(), nullptr);
    EXPECT_EQ(project_.RIZAVIGetNextDescriptor(), nullptr);
    EXPECT_EQ(first->node, 5u);
    EXPECT_EQ(first->ipConfigured, 0);  // an address byte 0
    EXPECT_EQ(second->networkPort, 6918u);
    EXPECT_EQ(second->ipConfigured, 1);
    EXPECT_STREQ(second->ipAddress, "10.1.2.3");
    EXPECT_STREQ(second->port, "Network communication port");
    // The address still carries node word 4 from the failed lookup above. The node text is taken
    // from that word alone, with no matching record needed.
    EXPECT_STREQ(project_.GetPLCData().GetMirNETNode(root_, address), "4");

    // The project goes on living until TearDown, so its reference is cleared before the block it
    // names is freed.
    writeField<DWORD>(root_, kNetworkNodes, 0);
    GlobalFree(nodes);
}

TEST_F(SyntheticAddresses, MissingPluginPrintsRawBytes) {
    // Protocol 4000 has no driver. The eighth argument picks the answer: true prints the first
    // five address bytes in hex, false gives the notice text.
    EXPECT_STREQ(project_.GetPLCData().GetPLCAddress(4000, root_, &setup_, address_, true, 0, 0, true, nullptr, 0),
                 CPLCData::GetRawHex(address_, 5));
    EXPECT_STREQ(project_.GetPLCData().GetPLCAddress(4000, root_, &setup_, address_, true, 0, 0, false, nullptr, 0),
                 "PLCAddr: Can not find driver!");
}

}  // namespace

namespace {

// A write command on a field of the project prints the value as the plug-in
// shows it for that field, not by the value's size: 40000 on a double-word
// field is 40000, not the float the size rule would print.
TEST_F(SyntheticAddresses, WriteCommandValueComesFromThePlugin) {
    const rpproject::ImageView image(root_);
    const rpproject::BlockView field = image.follow(kPages).record(0, 76).follow(52).record(2, 111);
    // The command is a 4-byte header, a 111-byte field record and 12 bytes that begin with the
    // value. The header's second word is 123, the length without the header itself.
    std::vector<BYTE> command(4 + 111 + 12, 0);
    const WORD header[2] = {91, 111 + 12};
    std::memcpy(command.data(), header, sizeof header);
    std::memcpy(command.data() + 4, field.data(), 111);
    command[4 + 7] = 0x10;  // decimal, unscaled: the plug-in prints the value as it is
    const DWORD value = 40000;
    std::memcpy(command.data() + 4 + 111, &value, sizeof value);
    CString* description = nullptr;
    CString* variable = nullptr;
    // Both strings come back through reference parameters and belong to the caller, hence the two
    // deletes at the end.
    project_.GetPrimitiveStringDefinition(command.data(), command.size(), description, variable);
    tagFIELDREC record{};
    std::memcpy(&record, command.data() + 4, 111);
    const CString shown = project_.GetPLCData().GetValue2StringFromPLC(30, root_, nullptr, &record, value, &project_);
    EXPECT_STREQ(*description, "Write " + shown + " to " + *variable);
    uPLCADR address{};
    std::memcpy(&address, command.data() + 4 + 63, sizeof address);
    EXPECT_STREQ(*variable, formatted(address));
    // Without this check, a missing driver could put the same notice on both sides of the
    // comparison above and let it pass.
    EXPECT_STRNE(shown, "PLC not found!");
    EXPECT_STREQ(*description, "Write 40000 to " + *variable);
    delete description;
    delete variable;
}

}  // namespace
