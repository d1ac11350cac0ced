#include "controllers/NodeSetups.h"

#include <cstring>

#include "NetworkFolder.h"
#include "sNETNODEREC.h"
#include "win32/memory.h"

namespace controllers {

namespace {

constexpr std::size_t kProjectCodeAt = 50;
constexpr WORD kSecondProtocolBit = 0x2000;

const sNETNODEREC* Folder(const uPLCSETUP& setup) { return reinterpret_cast<const sNETNODEREC*>(&setup); }

void CopyProjectCode(const uPLCSETUP& from, uPLCSETUP& to) {
    std::memcpy(to.bytes + kProjectCodeAt, from.bytes + kProjectCodeAt, sizeof(WORD));
}

// The node of `code`, else the first node with `code` changed to its code.
bool NodeOrFirst(const uPLCSETUP& setup, WORD& code, uPLCSETUP& out) {
    sNETNODEREC node{};
    if (!ExpGetNetNodeData(Folder(setup), TRUE, code, &node)) {
        if (!ExpGetNetNodeData(Folder(setup), FALSE, 0, &node)) return false;
        code = node.nodeId;
    }
    std::memcpy(&out, &node, sizeof out);
    CopyProjectCode(setup, out);
    return true;
}

// The record's node code, kept unaligned where it lies.
bool NodeForCode(const uPLCSETUP& setup, BYTE* codeBytes, uPLCSETUP& out) {
    if (!SetupHasNodes(setup)) {
        out = setup;
        return true;
    }
    WORD code = 0;
    std::memcpy(&code, codeBytes, sizeof code);
    if (!NodeOrFirst(setup, code, out)) return false;
    std::memcpy(codeBytes, &code, sizeof code);
    return true;
}

}  // namespace

bool SetupHasNodes(const uPLCSETUP& setup) {
    const sNETNODEREC* folder = Folder(setup);
    return (folder->flags & 0x01) != 0 && folder->children != 0 && folder->childCount != 0;
}

bool GetNodeSetup(const uPLCSETUP& setup, WORD code, uPLCSETUP& out) {
    if (!SetupHasNodes(setup)) {
        out = setup;
        return true;
    }
    sNETNODEREC node{};
    if (!ExpGetNetNodeData(Folder(setup), TRUE, code, &node)) return false;
    std::memcpy(&out, &node, sizeof out);
    CopyProjectCode(setup, out);
    return true;
}

bool GetFieldNodeSetup(const uPLCSETUP& setup, tagFIELDREC& field, uPLCSETUP& out) {
    return NodeForCode(setup, reinterpret_cast<BYTE*>(&field.address.record.nodeKey), out);
}

bool GetAddressNodeSetup(const uPLCSETUP& setup, uPLCADR& address, uPLCSETUP& out) {
    return NodeForCode(setup, reinterpret_cast<BYTE*>(&address.record.nodeKey), out);
}

bool GetFieldPageNodeSetup(_tagDEFIELD* context, WORD code) {
    if (context == nullptr) return false;
    const auto parentBytes = win32::resolve(context->plcSetup, sizeof(uPLCSETUP));
    if (parentBytes.empty()) return false;
    uPLCSETUP parent{};
    std::memcpy(&parent, parentBytes.data(), sizeof parent);
    uPLCSETUP node{};
    if (!SetupHasNodes(parent)) {
        node = parent;
    } else {
        const WORD asked = code;
        if (!NodeOrFirst(parent, code, node)) return false;
        // The field the page edits follows the node it fell back to.
        if (code != asked)
            if (auto* field = win32::resolveAs<tagFIELDREC>(context->field)) field->address.record.nodeKey = code;
    }
    CopyProjectCode(parent, node);
    context->nodeSetup = node;
    return true;
}

void UpdateDefaultFieldNode(DriverProject& project, tagFIELDREC& field) {
    const WORD protocol = field.address.record.protocolCode;
    uPLCSETUP setup{};
    if (project.HasNetworkNodes()) {
        const std::optional<sNETNODEREC> node = project.NetworkNode(protocol);
        if (!node) return;
        std::memcpy(&setup, &*node, sizeof setup);
    } else if (const SecondProtocolSetup second = project.SecondProtocol();
               second.enabled && (protocol & kSecondProtocolBit) != 0) {
        setup = second.setup;
    } else {
        std::memcpy(&setup, project.TargetSetup().plcSetup, sizeof setup);
    }
    if (!SetupHasNodes(setup)) return;
    uPLCSETUP out{};
    GetFieldNodeSetup(setup, field, out);
}

}  // namespace controllers
