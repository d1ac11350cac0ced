/*
 * Places a device-independent bitmap on a page as a new bitmap object. ImportedBitmapRect works
 * out the rectangle from the selected block, the caret and the picture size, and ImportBitmap
 * fits, checks and adapts the object before running the insert command.
 */
#include "pageview/clipboard/BitmapImport.h"

#include <filesystem>
#include <memory>

#include "model/pages/BitmapData.h"
#include "modelservices/PanelDescription.h"
#include "kernel/objects/LayerData.h"
#include "pageview/commands/ObjectCmds.h"
#include "pageview/trackers/PlacementChecks.h"

namespace {

constexpr std::size_t kBitmapNameLength = 8;

// Whole cells: half a cell added, then down to the cell.
LONG RoundToCells(LONG value, LONG cell) { return cell > 0 ? (value + cell / 2) / cell * cell : value; }
// With a cell of 8, a size of 12 rounds to 16 while a position of 12 drops to 8. A cell of zero or
// less leaves the value unchanged.
LONG SnapToCell(LONG value, LONG cell) { return cell > 0 ? value / cell * cell : value; }

}  // namespace

// Folder and extension are dropped before the cut: pics/background.bmp gives backgrou.
std::string BitmapObjectName(const std::string& path) {
    return std::filesystem::path(path).stem().string().substr(0, kBitmapNameLength);
}

model::Rect ImportedBitmapRect(const model::Rect& block, model::Size cell, model::Point caret,
                               model::Size pictureSize, bool graphicPanel) {
    // A block narrower or lower than 2 still sets the position if it is not empty, but the size
    // then comes from the picture.
    const bool inBlock = !block.IsEmpty() && block.Width() >= 2 && block.Height() >= 2;
    model::Point at = block.IsEmpty() ? caret : model::Point{block.left, block.top};
    model::Size size = inBlock ? model::Size{block.Width(), block.Height()} : pictureSize;
    if (!graphicPanel) {
        size = {RoundToCells(size.cx, cell.cx), RoundToCells(size.cy, cell.cy)};
        at = {SnapToCell(at.x, cell.cx), SnapToCell(at.y, cell.cy)};
    }
    return {at.x, at.y, at.x + size.cx, at.y + size.cy};
}

BOOL ImportBitmap(const PasteTarget& target, HGLOBAL dib, const std::string& name, model::Point caret,
                  model::PavimoDocServices* services) {
    auto bitmap = std::make_unique<CBitmapData>();
    bitmap->SetDibHandle(dib);
    bitmap->SetBitmapName(name.substr(0, kBitmapNameLength));
    bitmap->SetPageNumber(target.pageNumber);
    const bool graphic = target.placement.graphicPanel;
    // The handle has to be set before this, because the rectangle may depend on the picture's
    // size.
    bitmap->SetRectExact(ImportedBitmapRect(target.block, target.cell, caret, bitmap->GetDibSize(), graphic));
    if (!FitObjectInPage(target.placement.pageRect, *bitmap, true, false)) return FALSE;
    if (!ValidateObjectPlacement(target.placement, bitmap->GetRect(), *bitmap, true, nullptr, true)) return FALSE;
    if (!bitmap->AdaptToPanelModel(services, model::CurrentPanelDescription(), true)) return FALSE;
    if (sOBHDR* record = bitmap->GetRecord()) record->layer = static_cast<WORD>(EditorLayerState().currentLayer);
    auto* insert = new CInsertObCmd(target.document, bitmap.get(), target.pageNumber);
    if (!target.document || !target.document->RunCommand(insert)) {
        delete insert;
        return FALSE;
    }
    // After a successful run the object belongs to the command, so the local pointer lets go
    // without deleting it.
    bitmap.release();
    return TRUE;
}
