// The controller setup of a node of a setup's node list.
#include <gtest/gtest.h>

#include <cstring>

#include "NetworkFolder.h"
#include "controllers/NodeSetups.h"
#include "win32/memory.h"

namespace {

using namespace controllers;

// The same index is used for writing a node's own data and for reading the resulting setup, so a
// test can tell which node a setup came from.
constexpr BYTE kMarker = 1;  // a byte of the node's own setup

class NodeList : public ::testing::Test {
protected:
    // Builds the node list inside an ordinary setup: nodes 3 and 5 carry the markers 0x33 and
    // 0x35, and the parent has project code 77 in bytes 50 and 51. The registered nodes have no
    // project code of their own, so a 77 in a result comes from the parent.
    NodeList() {
        WORD parentCode = 77;
        std::memcpy(parent.bytes + 50, &parentCode, sizeof parentCode);
        for (const WORD id : {3, 5}) {
            sNETNODEREC node{};
            node.nodeId = id;
            node.ownerData[kMarker] = static_cast<BYTE>(0x30 + id);
            EXPECT_TRUE(ExpRegisterNetNodeData(Folder(), &node));
        }
        Folder()->flags |= 0x01;
    }
    // The nodes hang on the parent and are deleted once, here. Tests that copy the parent's bytes
    // share this same list and must not delete it through their copy.
    ~NodeList() override { ExpDeleteNetworkFolder(Folder()); }
    // A view of the parent's own bytes and not a copy, so what is registered or flagged through it
    // becomes part of the setup under test.
    sNETNODEREC* Folder() { return reinterpret_cast<sNETNODEREC*>(&parent); }
    static WORD ProjectCode(const uPLCSETUP& setup) {
        WORD code = 0;
        std::memcpy(&code, setup.bytes + 50, sizeof code);
        return code;
    }

    uPLCSETUP parent{};
};

TEST_F(NodeList, ByCodeAndByRecord) {
    ASSERT_TRUE(SetupHasNodes(parent));
    uPLCSETUP out{};
    ASSERT_TRUE(GetNodeSetup(parent, 5, out));
    EXPECT_EQ(out.bytes[kMarker], 0x35);
    EXPECT_EQ(ProjectCode(out), 77);
    // Lookup by code alone does not fall back: 9 is not in the list, so the call fails. The calls
    // that take a field or an address behave differently, as shown further down.
    EXPECT_FALSE(GetNodeSetup(parent, 9, out));

    uPLCSETUP bare{};
    bare.bytes[kMarker] = 0x99;
    // A setup without nodes is itself the result, whatever code is asked for, and the call still
    // succeeds.
    ASSERT_TRUE(GetNodeSetup(bare, 5, out));
    EXPECT_EQ(out.bytes[kMarker], 0x99);

    // A code the list lacks falls back to the first node, which the record takes.
    struct Case {
        WORD code;
        BYTE marker;
        WORD after;
    } cases[] = {{5, 0x35, 5}, {9, 0x33, 3}};
    for (const Case& c : cases) {
        tagFIELDREC field{};
        field.address.record.nodeKey = c.code;
        ASSERT_TRUE(GetFieldNodeSetup(parent, field, out));
        EXPECT_EQ(out.bytes[kMarker], c.marker);
        EXPECT_EQ(WORD{field.address.record.nodeKey}, c.after);
        uPLCADR address{};
        address.record.nodeKey = c.code;
        ASSERT_TRUE(GetAddressNodeSetup(parent, address, out));
        EXPECT_EQ(WORD{address.record.nodeKey}, c.after);
    }
}

TEST_F(NodeList, FieldPageContext) {
    const VADDR setupBlock = win32::heapCalloc(sizeof parent);
    const VADDR fieldBlock = win32::heapCalloc(sizeof(tagFIELDREC));
    // A bytewise copy, so the block refers to the fixture's node list; freeing the block at the
    // end leaves that list alone.
    std::memcpy(win32::resolve(setupBlock, sizeof parent).data(), &parent, sizeof parent);
    auto* field = win32::resolveAs<tagFIELDREC>(fieldBlock);
    ASSERT_NE(field, nullptr);
    field->address.record.nodeKey = 9;
    _tagDEFIELD context{};
    context.plcSetup = setupBlock;
    context.field = fieldBlock;
    // The context holds handles, and the corrected code is written through the field's handle. It
    // therefore shows up in the block that the pointer above looks into, where 9 has become 3.
    ASSERT_TRUE(GetFieldPageNodeSetup(&context, 9));
    EXPECT_EQ(context.nodeSetup.bytes[kMarker], 0x33);
    EXPECT_EQ(ProjectCode(context.nodeSetup), 77);
    EXPECT_EQ(WORD{field->address.record.nodeKey}, 3);
    // An address that names no block gives nothing, not a crash.
    context.plcSetup = 0;
    EXPECT_FALSE(GetFieldPageNodeSetup(&context, 5));
    win32::heapFree(fieldBlock);
    win32::heapFree(setupBlock);
}

// Reports no network nodes of its own, so any node found must come from the two protocol setups it
// holds.
class Project : public DriverProject {
public:
    const sTARGSETUP& TargetSetup() override { return target; }
    bool HasNetworkNodes() override { return false; }
    std::optional<sNETNODEREC> NetworkNode(WORD) override { return std::nullopt; }
    WORD FindProtocolNetNode() override { return 0; }
    std::optional<std::string> ForthProgram() override { return std::nullopt; }
    DWORD InternalMemorySize() override { return 0; }
    const uPLCSETUP* InternalControllerSetup() override { return nullptr; }
    SecondProtocolSetup SecondProtocol() override { return second; }

    sTARGSETUP target{};
    SecondProtocolSetup second;
};

TEST_F(NodeList, DefaultFieldFollowsTheProtocolsNodes) {
    Project project;
    // Gives the node list to the first protocol; the second protocol's setup stays zeroed and has
    // no nodes.
    std::memcpy(project.target.plcSetup, &parent, sizeof parent);
    project.second.enabled = true;
    struct Case {
        WORD protocol;
        WORD after;
    } cases[] = {{0x1000, 3}, {0x0000, 3}, {0x2000, 9}};
    for (const Case& c : cases) {
        tagFIELDREC field{};
        field.address.record.protocolCode = c.protocol;
        field.address.record.nodeKey = 9;
        UpdateDefaultFieldNode(project, field);
        EXPECT_EQ(WORD{field.address.record.nodeKey}, c.after) << c.protocol;
    }
}

}  // namespace
