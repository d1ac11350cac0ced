// Steps around the commit of the document into the project image that work
// on the image alone: the checks that stop a download, the internal
// controller's protocol number, and the page item and page object tables
// (root offsets 975 and 979) allocated for the pages that need them.
#pragma once

#include <array>
#include <vector>

#include "pavimoshell_export.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"

// The field records of each page, page 1 first: as the image holds them or
// as the document's pages hold them before a commit.
using PageFieldRecords = std::vector<std::vector<const tagFIELDREC*>>;
PageFieldRecords ImageFieldRecords(const sPROJECT& project);

// Message 10397 and FALSE when a page holds a recipe-name field (field
// class 6) but no field is marked as the recipe's name.
BOOL CheckRecipeNames(const PageFieldRecords& pages);
PAVIMOSHELL_EXPORT BOOL CheckRecipeNames(const sPROJECT& project);

// The page grid in cells and a cell in panel units.
struct PageGrid {
    int columns = 0;
    int rows = 0;
    int cellWidth = 1;
    int cellHeight = 1;
};
// Message 10396 listing the pages ("1,2") that hold a recipe-name field and
// a recipe item placed outside the page area; FALSE when any is listed.
PAVIMOSHELL_EXPORT BOOL CheckRecipeFieldPlacement(const sPROJECT& project, const PageGrid& grid);

// The internal controller runs under one of two protocol numbers: 214 with
// driver 89 becomes 107, 107 with driver 175 becomes 214 (u16 at 15 and the
// byte at 81).
PAVIMOSHELL_EXPORT void SwapInternalControllerProtocol(sPROJECT& project);

// A page (page number or special page command) and the number of items it
// brings to a per-page table.
struct PageItemCount {
    WORD pageNumber = 0;
    int items = 0;
};
inline constexpr std::size_t kPageItemSize = 10;
inline constexpr std::size_t kPageObjectSize = 6;
// A table {1, count, entries} with one zeroed buffer of items x itemSize per
// page that has items; 0 when no page has any or memory runs out.
PAVIMOSHELL_EXPORT VADDR AllocPageItemTable(const std::vector<PageItemCount>& pages, std::size_t itemSize);
// Frees both tables of the image and clears their pointers.
PAVIMOSHELL_EXPORT void FreePageTables(sPROJECT& project);

// A controller transfer job's destination and the destinations of its items,
// each a 22-byte controller address.
inline constexpr std::size_t kTransferAddressSize = 22;
using TransferAddress = std::array<BYTE, kTransferAddressSize>;
struct TransferJobAddresses {
    TransferAddress address{};
    std::vector<TransferAddress> items;
};
// Message 10398 and FALSE at the first job or item whose address is all
// zero (a job with an address and no items passes).
PAVIMOSHELL_EXPORT BOOL CheckTransferAddresses(const std::vector<TransferJobAddresses>& jobs);
