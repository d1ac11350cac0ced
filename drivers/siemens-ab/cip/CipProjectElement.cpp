// The tag export read straight into the project's tag table
// (GetProjectElement, element type 2): the controller tags go under one
// folder entry, named after the configured controller they are meant for.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "CipFamily.h"
#include "NetworkFolder.h"
#include "TagFolder.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/SetupDialog.h"
#include "sELEMENTREQUEST.h"
#include "sPROJECT.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace plc::cip {
namespace {

constexpr WORD kTagElement = 2;
constexpr DWORD kAnswerQuery = 0xFFFFFFFF;
constexpr UINT kTableFullText = 602;
constexpr std::size_t kLongestName = 40;
constexpr const char* kControllerGroup = "ControllerTags";
constexpr BYTE kGroupEntry = 1, kTagEntry = 0;

// Entries of one controller carry the same node copy.
DWORD sameNodeCopy(const uPLCADR* wanted, const uPLCADR* candidate, const BYTE*) {
    return wanted && candidate && wanted->record.nodeKey == candidate->record.nodeKey ? 1 : 0;
}

// The setup of the station's panel node, or the project's.
uPLCSETUP setupFor(const sPROJECT& project, WORD station) {
    uPLCSETUP setup;
    std::memcpy(&setup, project.targetSetup.plcSetup, sizeof setup);
    sNETNODEREC node;
    if (project.network.childCount > 0 && ExpGetNetNodeData(&project.network, TRUE, station, &node)) {
        const auto& nodeSetup = *reinterpret_cast<const uPLCSETUP*>(&node);
        if (nodeSetup.common.model != 0) setup = nodeSetup;
    }
    return setup;
}

struct Target {
    std::string folder = kControllerGroup;
    WORD nodeCopy = 0;
};

// With several configured controllers the user picks the one the tags are for.
Target targetOf(const uPLCSETUP& setup) {
    Target target;
    if ((setup.common.flags & kPlcSetupMultipleControllers) == 0 || setup.common.nodeCount == 0) return target;
    NodeSelectContext context{setup, 0};
    if (!ExecNodeSelectDlg(nullptr, nullptr, &context)) return target;
    target.nodeCopy = static_cast<WORD>(context.chosenKey);
    sNETNODEREC node;
    if (ExpGetNetNodeData(reinterpret_cast<const sNETNODEREC*>(&setup), TRUE, target.nodeCopy, &node)) {
        char text[32] = {};
        AddressTextOfNode(*reinterpret_cast<const uPLCSETUP*>(&node), text, sizeof text);
        target.folder = text;
    }
    return target;
}

uPLCADR entryAddress(WORD type, WORD format, WORD station, WORD nodeCopy) {
    uPLCADR address{};
    SetAddressArea(address, type);
    SetAddressFormat(address, format);
    SetAddressBitField(address, 1);
    address.record.protocolCode = station;
    address.record.nodeKey = nodeCopy;
    return address;
}

// Adds the text's controller tags; 1 when they are kept, 0 when the user
// gave up a full table (which is then emptied).
DWORD importTags(std::span<const char> text, sTAGFOLDER& table, sPROJECT& names, const sPROJECT& project,
                 WORD station) {
    const Target target = targetOf(setupFor(project, station));
    enum class Outcome { Done, Full } outcome = Outcome::Done;
    uPLCADR folderAddress = entryAddress(kInteger, kWordBin, station, target.nodeCopy);
    WORD folder = ScanForExistingTag(&table, &names, target.folder.c_str(), &folderAddress, nullptr, nullptr,
                                     sameNodeCopy);
    if (folder == 0)
        folder = AddTagElement(&table, &names, target.folder.c_str(), &folderAddress, 0, kGroupEntry, sameNodeCopy);
    if (folder == 0) outcome = Outcome::Full;
    ForEachTextLine(text.data(), text.size(), [&](std::string_view line) {
        if (outcome == Outcome::Full) return;
        const auto tag = ReadTagLine(line, false);
        if (!tag || !tag->scope.empty() || tag->name.size() > kLongestName) return;
        TagMember members[3];
        const std::size_t n = TagMembers(tag->type, tag->array, kWordBin, members);
        for (std::size_t i = 0; i < n && outcome != Outcome::Full; ++i) {
            const uPLCADR address = entryAddress(members[i].type, members[i].format, station, target.nodeCopy);
            const std::string name = tag->name + members[i].suffix;
            if (AddTagElement(&table, &names, name.c_str(), &address, static_cast<SHORT>(folder), kTagEntry,
                              sameNodeCopy) == 0)
                outcome = Outcome::Full;
        }
    });
    if (outcome == Outcome::Done) return 1;
    const std::string question = LoadDriverString(kTableFullText);
    if (MessageBox(nullptr, question.c_str(), "", MB_YESNO | MB_ICONQUESTION) == IDYES) return 1;
    DeleteTagFolder(&table, &names);
    return 0;
}

}  // namespace
}  // namespace plc::cip

DWORD GetProjectElement(DWORD data, WORD isPointer, WORD type, DWORD request) {
    using namespace plc::cip;
    if (type != kTagElement) return 0;
    if (isPointer && data == kAnswerQuery) return 1;
    const auto* element = win32::resolveAs<sELEMENTREQUEST>(request);
    if (element == nullptr) return 0;
    const auto* tags = win32::resolveAs<sTAGELEMENT>(element->element);
    auto* project = win32::resolveAs<sPROJECT>(element->project);
    auto* table = tags ? win32::resolveAs<sTAGFOLDER>(tags->tagTable) : nullptr;
    auto* names = tags ? win32::resolveAs<sPROJECT>(tags->project) : nullptr;
    if (project == nullptr || table == nullptr || names == nullptr) return 0;
    // The data: an address, or a global block locked for the import.
    const HGLOBAL handle = isPointer ? HGLOBAL{0} : static_cast<HGLOBAL>(data);
    const char* text = isPointer ? nullptr : static_cast<const char*>(GlobalLock(handle));
    const auto bytes = isPointer ? win32::resolve(data) : std::span<BYTE>();
    if (isPointer) text = bytes.empty() ? nullptr : reinterpret_cast<const char*>(bytes.data());
    if (text == nullptr) return 0;
    const std::size_t available = isPointer ? bytes.size() : GlobalSize(handle);
    const std::size_t length = std::min<std::size_t>(element->length, available);
    const DWORD result = importTags({text, length}, *table, *names, *project, element->station);
    if (!isPointer) GlobalUnlock(handle);
    return result;
}
