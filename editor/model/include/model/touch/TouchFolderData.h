// CTouchFolderData: the touch folder of the project image (the 70-byte block
// at root offset 706): the panel's touch words, the folder version, the
// page entries of touch records and the internal-variable block at 66.
#pragma once

#include <vector>

#include "model/chunks/DataChunk.h"
#include "model/touch/TouchCellVector.h"
#include "sDISPLAYREC.h"
#include "sPROJECT.h"
#include "sOBLISTREC.h"
#include "sPROJECTEXT.h"
#include "pavimomodel_export.h"

class CInternalVarList;

// Offsets in the folder block that the extension record keeps as reserved.
inline constexpr std::size_t kTouchFolderTrendBuffers = 62;
inline constexpr std::size_t kTouchFolderVariables = offsetof(sPROJECTEXT, variables);

class PAVIMOMODEL_EXPORT CTouchFolderData : public CDataChunk {
public:
    CTouchFolderData() = default;
    ~CTouchFolderData() override = default;
    DWORD GetTypeTag() const override { return 0x54470044; }

    // Takes the folder's flags and a copy of its block, and loads the
    // variable list from the block's variable block.
    void LoadFromImage(const sPROJECT& project, CInternalVarList& variables);
    // Replaces the folder of the image: a new block with the panel's touch
    // words (from the display record when given), the version, and a new
    // variable block filled from the list. False when memory runs out.
    bool StoreToImage(sPROJECT& project, WORD version, const sDISPLAYREC* display, const CInternalVarList& variables);
    // Releases the folder block of the image: the variable block, the
    // special-page and page tables with their touch records (only the
    // record arrays in a folder of version 0), then the block.
    static void FreeImageFolder(sPROJECT& project);

    BYTE GetFlags() const { return flags_; }
    const sPROJECTEXT& GetBlock() const { return block_; }

private:
    BYTE flags_ = 0;
    sPROJECTEXT block_{};
};

namespace model {

// One page's touch list with the page it belongs to (0-based index). The
// kind is OBLIST_KIND_PAGE for a page, a special page's type code for the
// touch list of a special page.
struct TouchPage {
    WORD pageIndex = 0;
    CTouchCellVector* list = nullptr;
    WORD kind = OBLIST_KIND_PAGE;
};

// Stores the touch lists into the image's folder block: page entries for
// the pages, a table of its own for each special page (one list per special
// page; a kind that names no page is skipped).
PAVIMOMODEL_EXPORT bool StoreTouchPages(sPROJECT& project, std::vector<TouchPage>& pages);
// Builds a touch list per page entry and per special-page table of the
// image's folder block; the caller owns the lists.
PAVIMOMODEL_EXPORT std::vector<TouchPage> LoadTouchPages(const sPROJECT& project);

}  // namespace model
