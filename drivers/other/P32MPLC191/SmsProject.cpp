// The project root as the SMS GSM plug-in reads it.
#include "SmsProject.h"

#include <cstring>
#include <span>

#include "plcframework/ProtocolNumbers.h"
#include "sPROJECT.h"
#include "win32/memory.h"

namespace plc::sms {
namespace {

// Byte positions in the project root; the next two groups count from the start of the second
// protocol's record, and from the node list block and a node's record.
constexpr std::size_t kFirstProtocol = 15, kFirstSetup = 17, kOptionByte = 405, kSecondRecord = 971,
                      kNodeListBlock = 995;
constexpr std::size_t kSecondFlag = 11, kSecondCode = 12, kSecondSetup = 16;
constexpr std::size_t kFirstNodeEntry = 20, kNodeDriver = 2, kNodeSetup = 4;
constexpr WORD kSmsDriver = 191, kOldNodeDriver = 175, kNodeDriverNow = 196;

// Put together from single bytes, as several of these positions are odd, such as 15 and 971.
WORD word(std::span<const BYTE> b, std::size_t at) { return static_cast<WORD>(b[at] | b[at + 1] << 8); }
DWORD dword(std::span<const BYTE> b, std::size_t at) {
    DWORD v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

struct ProjectView {
    std::span<BYTE> root;
    std::span<BYTE> second;     // empty when there is none
    std::span<BYTE> firstNode;  // empty when there is none
    bool nodeList = false;
};

// Gathers the parts the functions below need. Each part is resolved with the length they read from
// it, so a part that is not empty can be indexed at the positions used here; one that cannot be
// resolved stays empty and must be tested first.
std::optional<ProjectView> viewOf(VADDR project) {
    ProjectView view;
    view.root = win32::resolve(project, sizeof(sPROJECT));
    if (view.root.empty()) return std::nullopt;
    view.second = win32::resolve(dword(view.root, kSecondRecord), kSecondSetup + sizeof(uPLCSETUP));
    view.nodeList = ((view.root[kOptionByte] >> 1) & 3) == 2;
    // Two hops: the node list block holds the first node's address at byte 20, and that address
    // leads to the node's record.
    const std::span<BYTE> nodes = win32::resolve(dword(view.root, kNodeListBlock), kFirstNodeEntry + 4);
    if (!nodes.empty()) view.firstNode = win32::resolve(dword(nodes, kFirstNodeEntry), kNodeSetup + sizeof(uPLCSETUP));
    return view;
}

uPLCSETUP setupAt(std::span<const BYTE> b, std::size_t at) {
    uPLCSETUP setup;
    std::memcpy(&setup, b.data() + at, sizeof setup);
    return setup;
}

}  // namespace

WORD DriverOfProtocol(WORD protocol) { return DriverNumberFromProtocol(protocol); }

// A project in node list form counts as having a second protocol, even without a second record.
bool HasSecondProtocol(VADDR project) {
    const auto view = viewOf(project);
    if (!view) return false;
    return view->nodeList || (!view->second.empty() && view->second[kSecondFlag] != 0);
}

std::optional<OtherController> OtherControllerOf(VADDR project) {
    const auto view = viewOf(project);
    if (!view) return std::nullopt;
    OtherController other;
    // The first protocol's setup is the fallback. The first node's setup goes before it in node
    // list form; otherwise a second record whose protocol is not the SMS one does.
    other.setup = setupAt(view->root, kFirstSetup);
    if (view->nodeList && !view->firstNode.empty()) other.setup = setupAt(view->firstNode, kNodeSetup);
    else if (!view->second.empty() && word(view->second, kSecondCode) != kSmsProtocol)
        other.setup = setupAt(view->second, kSecondSetup);
    other.driver = DriverOfProtocol(word(view->root, kFirstProtocol));
    // When the first protocol is this plug-in itself, the other controller is looked up in the
    // first node or the second record. With neither the result is kNoDriver.
    if (other.driver == kSmsDriver) {
        if (view->nodeList && !view->firstNode.empty()) {
            other.driver = word(view->firstNode, kNodeDriver);
            // Driver number 175 in a node is reported as 196.
            if (other.driver == kOldNodeDriver) other.driver = kNodeDriverNow;
        } else {
            other.driver = view->second.empty() ? kNoDriver : DriverOfProtocol(word(view->second, kSecondCode));
        }
    }
    return other;
}

}  // namespace plc::sms
