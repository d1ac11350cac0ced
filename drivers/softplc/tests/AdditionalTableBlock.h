// An additional symbol table in a movable global block, as the project hands
// it to the CoDeSys v2 plug-ins.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "sADDFILE.h"
#include "win32/memory.h"

namespace {

// An additional symbol table in a global block: head, `entries` entries and
// the name pool.
struct TableBlock {
    HGLOBAL handle = 0;
    sADDFILE* head = nullptr;

    TableBlock(std::size_t entries, const std::string& pool, DWORD magic = kAddFileMagic, DWORD poolClaim = 0) {
        handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(sADDFILE) + entries * 13 + pool.size());
        head = static_cast<sADDFILE*>(GlobalLock(handle));
        head->magic = magic;
        head->entryTableSize = static_cast<DWORD>(entries * 13);
        head->namePoolSize = poolClaim ? poolClaim : static_cast<DWORD>(pool.size());
        std::memcpy(reinterpret_cast<BYTE*>(head) + sizeof(sADDFILE) + entries * 13, pool.data(), pool.size());
    }
    ~TableBlock() {
        GlobalUnlock(handle);
        GlobalFree(handle);
    }
    void entry(std::size_t index, DWORD name, BYTE flags, BYTE segment, WORD offset) {
        sADDFILEENTRY e{};
        e.nameOffset = name;
        e.flags = flags;
        e.segment = segment;
        e.segmentOffset = offset;
        std::memcpy(reinterpret_cast<BYTE*>(head) + sizeof(sADDFILE) + index * 13, &e, sizeof e);
    }
};

}  // namespace
