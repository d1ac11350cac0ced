// Giving back everything a packed project image holds: every block its root
// record points to, with the tables, texts and sub-blocks they own, and the
// heap parts of packed field records. Every pointer, handle and count is
// resolved through the address table and checked; a bad entry is skipped,
// never followed. Each released pointer or handle and its count become 0.
#pragma once

#include <functional>

#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "pavimomodel_export.h"

namespace model {

// Releases that belong to parts of the editor outside the model core; each
// has a default that frees what the model itself keeps there.
struct ImageReleaseServices {
    // The report image at +834 of the given image (default: the block alone).
    std::function<void(sPROJECT&)> freeReportImage;
    // The document's own project data blocks (default: the object lists,
    // the bitmap table and the page item tables the model keeps).
    std::function<void(sPROJECT&)> freeProjectDataBlocks;
    // The touch-graphics value-text folder of a page (default: nothing).
    std::function<void(int pageIndex)> freeTouchGraphicsFolder;
    // Repaints a field's area in the page view (default: nothing).
    std::function<void(const tagFIELDREC&)> invalidateFieldArea;
};
// Installs the services; an empty member keeps its default.
PAVIMOMODEL_EXPORT void SetImageReleaseServices(const ImageReleaseServices& services);

// Releases every block of the image (not the root record itself); 1, or 0
// when the image had no panel setup extension block.
PAVIMOMODEL_EXPORT int FreeProjectImage(sPROJECT* image);
// The panel setup extension block (+995) with its sub-blocks; 0 for none.
PAVIMOMODEL_EXPORT int FreeSetupExtension(VADDR block);
// The table of pictures rendered for the panel (the cell at setup block +28
// points to it: u32 count at 4, a list of 31-byte entries per language from
// 8, each with a picture handle at 9); a new empty one with a list pointer
// for each of the image's languages, or 0 when memory ran out.
PAVIMOMODEL_EXPORT VADDR NewPanelPictureTable(sPROJECT& image);
// The image's picture table; 0 without one.
PAVIMOMODEL_EXPORT VADDR PanelPictureTable(const sPROJECT& image);
// Gives back the table with its lists and pictures; the cell then points
// to none.
PAVIMOMODEL_EXPORT void FreePanelPictureTable(sPROJECT& image);
// The controller-to-controller job list (a 16-bit count and, unaligned at
// byte 2, the handle of its 310-byte job records, each naming its
// destination block at 302): frees the destinations and the array and sets
// count and handle to 0. A missing list, a count of 0 or a handle that names
// no block leave the list as it is.
PAVIMOMODEL_EXPORT void FreePlc2PlcJobList(BYTE* jobList);
// Every field record of a page and the page's field array; 1.
int FreePageFields(sPROJECT* image, int pageIndex);
void FreeAllPageFields(sPROJECT* image);
// What one field record owns; the record itself stays. 0 for no record.
PAVIMOMODEL_EXPORT int FreeFieldRecordData(sPROJECT* image, tagFIELDREC* record, int pageIndex);
void FreeFieldExtraRecords(sPROJECT* image, tagFIELDREC* record);
void FreeValueTextBlock(tagFIELDREC* record);
// Removes field `field` from page `pageIndex` of the image, releasing what it
// owns; 0 when the index is not below the page's field count. The caller
// lowers the page's field count itself.
PAVIMOMODEL_EXPORT int DeleteFieldFromPage(sPROJECT* image, int pageIndex, int field);

}  // namespace model
