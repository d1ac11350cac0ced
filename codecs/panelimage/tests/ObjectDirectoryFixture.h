// A project whose page-object directory (version 4 unless changed) holds
// object lists of zero-filled packed records, for the tests of the object
// section and its walks.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ProjectFields.h"
#include "testsupport/ProjectRoot.h"
#include "win32/memory.h"

namespace savegettest {

using saveget::readField;
using saveget::writeField;

class ObjectDirectoryFixture {
public:
    ObjectDirectoryFixture() {
        directory_ = root_.keep(70);
        directory()[6] = 4;
        writeField<BYTE>(&root_.project(), projectrecord::kObjectFlags, 1);
        writeField<VADDR>(&root_.project(), projectrecord::kTouchDescriptor, directory_);
    }
    sPROJECT& project() { return root_.project(); }
    BYTE* bytes(VADDR block) { return win32::resolve(block).data(); }
    BYTE* directory() { return bytes(directory_); }
    VADDR keep(std::size_t size) { return root_.keep(size); }

    // A record of `size` bytes with its kind byte.
    VADDR object(BYTE kind, std::size_t size = 32) {
        const VADDR block = root_.keep(size);
        bytes(block)[0] = kind;
        return block;
    }
    // A list head of page `page` over the objects.
    VADDR list(WORD page, const std::vector<VADDR>& objects) {
        const VADDR head = root_.keep(10);
        writeField<SHORT>(bytes(head), 0, 100);
        writeField<WORD>(bytes(head), 2, page);
        writeField<WORD>(bytes(head), 4, static_cast<WORD>(objects.size()));
        if (!objects.empty()) {
            const VADDR array = root_.keep(4 * objects.size());
            for (std::size_t i = 0; i < objects.size(); ++i) writeField<VADDR>(bytes(array), 4 * i, objects[i]);
            writeField<VADDR>(bytes(head), 6, array);
        }
        return head;
    }
    // The directory's array of page lists, copied from the heads.
    void pageLists(const std::vector<VADDR>& heads) {
        const VADDR array = root_.keep(10 * heads.size());
        for (std::size_t i = 0; i < heads.size(); ++i) std::memcpy(bytes(array) + 10 * i, bytes(heads[i]), 10);
        writeField<WORD>(directory(), 56, static_cast<WORD>(heads.size()));
        writeField<VADDR>(directory(), 58, array);
    }
    void specialList(int k, VADDR head) { writeField<VADDR>(directory(), 16 + 4 * (k - 1), head); }
    void extraList(VADDR head) { writeField<VADDR>(directory(), 62, head); }
    // The internal variable list as its linked nodes {next, name, value}.
    void variables(const std::vector<std::pair<std::string, WORD>>& list) {
        const VADDR head = root_.keep(12);
        writeField<VADDR>(directory(), 66, head);
        // Nodes as the editor keeps them: name, value, next.
        BYTE* link = bytes(head) + 8;
        for (const auto& [name, value] : list) {
            const VADDR node = root_.keep(12);
            const VADDR text = root_.keep(name.size() + 1);
            std::memcpy(bytes(text), name.c_str(), name.size() + 1);
            writeField<VADDR>(bytes(node), 0, text);
            writeField<LONG>(bytes(node), 4, value);
            writeField<VADDR>(link, 0, node);
            link = bytes(node) + 8;
        }
    }

private:
    testsupport::ProjectRoot root_;
    VADDR directory_ = 0;
};

}  // namespace savegettest
