// The attributes of a list of page objects that edits of other objects may
// change (layer, drawing rank, object number, text alignment), held so that
// an undo can put them back.
#pragma once

#include <vector>

#include "model/chunks/ObDataChunkVector.h"
#include "win32/types.h"

// Which attributes a snapshot holds.
inline constexpr BYTE SNAP_LAYER = 0x01;
inline constexpr BYTE SNAP_RANK = 0x02;
inline constexpr BYTE SNAP_NUMBER = 0x04;
inline constexpr BYTE SNAP_ALIGNMENT = 0x08;

class CObAttribSnapshot {
public:
    CObAttribSnapshot(const CObDataChunkVector& chunks, BYTE flags);

    // Change the flag bits and capture the attributes again; those whose
    // flag is now clear are dropped.
    void SetFlags(BYTE flags);
    void ClearFlags(BYTE flags);
    BYTE GetFlags() const { return m_flags; }
    const CObDataChunkVector& GetChunks() const { return m_chunks; }
    // Writes back the held attributes, chunk by chunk in list order.
    void Restore();

private:
    void capture();

    CObDataChunkVector m_chunks;
    BYTE m_flags;
    std::vector<WORD> m_layers;
    // The rank is held in 16 bits, as the page keeps it small.
    std::vector<WORD> m_ranks;
    std::vector<DWORD> m_numbers;
    std::vector<BYTE> m_alignments;
};

// Every object of the page, each group preceded by its members.
CObDataChunkVector CollectPageObjectsExpanded(const class CPageData& page);
