/*
 * Looks up the project's panel variables in a linked list and gives back their names, positions
 * and values. The lookups share one visitor loop, walk, which starts again from the list head on
 * each call, since nothing is cached. Addresses are resolved together with the size needed before
 * a byte is read, so a link that does not resolve ends the walk and leaves what was found so far.
 */
#include "InternalVariables.h"

#include <cstddef>
#include <cstring>

#include "ProjectFields.h"
#include "sINTVARBLOCK.h"
#include "win32/memory.h"

namespace saveget {
namespace {

// Just enough to reach the list address at byte 66: 66 + 4 = 70.
constexpr DWORD kDirectorySize = 70;
constexpr std::size_t kVariableList = 66;
constexpr std::size_t kFirstNode = 8;
// The nodes are those the editor keeps and the disk project holds.
constexpr DWORD kNodeSize = sizeof(sINTVARNODE);

// Two hops: the project names the directory, and the directory names the list record. Null at
// either hop means there is no list.
const BYTE* listHead(const sPROJECT& project) {
    const BYTE* directory = win32::resolve(projectDword(project, project::kTouchDescriptor), kDirectorySize).data();
    if (!directory) return nullptr;
    return win32::resolve(readField<VADDR>(directory, kVariableList), kFirstNode + 4).data();
}

// Calls visit(index, name, value) for each node until it answers true; a
// damaged link ends the walk.
template <class Visit>
void walk(const sPROJECT& project, Visit visit) {
    const BYTE* head = listHead(project);
    if (!head) return;
    VADDR node = readField<VADDR>(head, kFirstNode);
    // The bound ends the walk of a list linked in a circle and keeps the index within a WORD.
    for (DWORD index = 0; node && index < 0xFFFF; ++index) {
        const BYTE* bytes = win32::resolve(node, kNodeSize).data();
        if (!bytes) return;
        const auto text = win32::resolve(readField<VADDR>(bytes, offsetof(sINTVARNODE, name)));
        const auto* chars = reinterpret_cast<const char*>(text.data());
        // The name is cut at the end of its resolved memory when no null byte comes first.
        const std::string name = text.empty() ? std::string() : std::string(chars, strnlen(chars, text.size()));
        if (visit(static_cast<WORD>(index), name, readField<WORD>(bytes, offsetof(sINTVARNODE, useCount)))) return;
        node = readField<VADDR>(bytes, offsetof(sINTVARNODE, next));
    }
}

}  // namespace

// The first variable also answers 0, like a missing one; InternalVariableNumber tells the two
// apart.
WORD InternalVariableIndex(const sPROJECT& project, const char* name) {
    WORD found = 0;
    if (!name || !name[0]) return 0;
    walk(project, [&](WORD index, const std::string& text, WORD) {
        if (text != name) return false;
        found = index;
        return true;
    });
    return found;
}

WORD InternalVariableNumber(const sPROJECT& project, const std::string& name) {
    if (name.empty()) return 0;
    WORD found = 0;
    walk(project, [&](WORD index, const std::string& text, WORD) {
        if (text != name) return false;
        found = static_cast<WORD>(index + 1);
        return true;
    });
    return found;
}

std::string InternalVariableName(const sPROJECT& project, WORD index) {
    std::string found;
    walk(project, [&](WORD at, const std::string& text, WORD) {
        if (at != index) return false;
        found = text;
        return true;
    });
    return found;
}

bool HasInternalVariableList(const sPROJECT& project) { return listHead(project) != nullptr; }

std::vector<InternalVariable> InternalVariables(const sPROJECT& project) {
    std::vector<InternalVariable> variables;
    walk(project, [&](WORD, const std::string& name, WORD value) {
        variables.push_back({name, value});
        return false;
    });
    return variables;
}

}  // namespace saveget
