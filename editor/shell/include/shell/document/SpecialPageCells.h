// The character cells of a special page stored into its record: only the
// rows from the first to the last used row of the page's own area are coded.
#pragma once

#include <span>

#include "pavimoshell_export.h"
#include "model/project/EditCell.h"
#include "pageview/views/TextPages.h"
#include "sPROJECT.h"

struct SpecialPageStore {
    int fieldFirstRow = -1;  // the page's field area (-1: none)
    int fieldLastRow = -1;
    bool hasMarkedObjects = false;  // an object of the page keeps it even when blank
};

// Codes the grid (panel columns x rows cells) of the special page of the
// code (1-9) for the language. A blank page without marked objects loses its
// planes. 0 on success, 1 when a plane cannot be coded or the grid is short.
PAVIMOSHELL_EXPORT int StoreSpecialPageCells(sPROJECT& project, const TextPanelShape& panel,
                                             std::span<const model::EditCell> cells, int code, int language,
                                             const SpecialPageStore& store = {});
