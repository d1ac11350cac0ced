// Walking and relinking the doubly linked lists of the report image. A walk
// yields the records it can resolve, in order, and stops at a null link, an
// address that names no record, a record it has seen, or its limit.
#pragma once

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "sREPORTIMAGE.h"
#include "win32/heaptext.h"
#include "win32/memory.h"

namespace reportimage {

inline constexpr std::size_t kNoLimit = 0x10000;

template <typename Node>
std::vector<VADDR> Walk(VADDR first, std::size_t limit = kNoLimit) {
    std::vector<VADDR> nodes;
    std::set<VADDR> seen;
    for (VADDR at = first; at != 0 && nodes.size() < limit; ) {
        const Node* node = win32::resolveAs<Node>(at);
        if (node == nullptr || !seen.insert(at).second) break;
        nodes.push_back(at);
        at = node->next;
    }
    return nodes;
}

template <typename Node>
Node* At(VADDR address) { return win32::resolveAs<Node>(address); }

// The two ends of a list as its owner holds them.
struct Ends {
    VADDR first;
    VADDR last;
};

template <typename Node>
Ends Append(Ends ends, VADDR address) {
    Node* node = At<Node>(address);
    node->previous = ends.last;
    node->next = 0;
    if (Node* last = At<Node>(ends.last)) last->next = address;
    else ends.first = address;
    ends.last = address;
    return ends;
}

template <typename Node>
Ends Unlink(Ends ends, VADDR address) {
    Node* node = At<Node>(address);
    Node* previous = At<Node>(node->previous);
    Node* next = At<Node>(node->next);
    if (previous != nullptr) previous->next = node->next;
    else ends.first = node->next;
    if (next != nullptr) next->previous = node->previous;
    else ends.last = node->previous;
    node->previous = node->next = 0;
    return ends;
}

// A heap copy of a text with its zero; 0 when memory runs out.
inline VADDR CopyText(const std::string& text) {
    const VADDR block = win32::heapAlloc(text.size() + 1);
    if (auto bytes = win32::resolve(block, text.size() + 1); !bytes.empty()) {
        std::memcpy(bytes.data(), text.c_str(), text.size() + 1);
        return block;
    }
    return 0;
}

// A heap copy of a record with its links cleared; 0 when memory runs out.
template <typename Node>
VADDR CopyNode(const Node& source) {
    const VADDR block = win32::heapCalloc(sizeof(Node));
    Node* node = At<Node>(block);
    if (node == nullptr) return 0;
    *node = source;
    node->previous = node->next = 0;
    return block;
}

}  // namespace reportimage
