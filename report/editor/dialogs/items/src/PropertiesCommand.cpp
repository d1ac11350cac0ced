/*
 * Opens the properties dialog that belongs to a menu command for the object behind a tree node.
 * RunPropertiesCommand fetches the object from the node's item data, casts it to the type the
 * command expects and passes it to a helper that sets up one dialog and runs it modally. The
 * result is that dialog's own, or IDCANCEL where no dialog is opened.
 */
#include "reportitemdialogs/PropertiesCommand.h"

#include "ItemDialogSupport.h"
#include "reportitemdialogs/BitmapItemSheet.h"
#include "reportitemdialogs/LineItemSheet.h"
#include "reportitemdialogs/PageBandDialogs.h"
#include "reportitemdialogs/StampDialogs.h"
#include "reportitemdialogs/TextItemSheet.h"
#include "reportlayout/ContentItems.h"
#include "reportlayout/ReportTree.h"
#include "reportshell/CStoredSetting.h"
#include "reporteditor/resource.h"

namespace {

// Gives null for a null node or for a node without data. The cast is unchecked, so item data in
// this tree must be either zero or an ITreeItem pointer.
CObject* objectOf(CTreeCtrl& tree, HTREEITEM node) {
    auto* data = node != nullptr ? reinterpret_cast<ITreeItem*>(tree.GetItemData(node)) : nullptr;
    return data != nullptr ? data->GetObject() : nullptr;
}

INT_PTR runTextSheet(CTextItem* item, CWnd* parent) {
    CBoxProperty sheet(itemdialogs::Text(IDS_TEXT_PROPERTIES).GetString(), parent);
    sheet.SetItem(item, 1);
    return sheet.DoModal();
}

// Serves dialogs that share a parent constructor, SetItem and DoModal. A null item is passed on as
// well: the date and time dialogs then report it and return IDCANCEL.
template <class Dialog, class Item>
INT_PTR runStampDialog(Item* item, CWnd* parent) {
    Dialog dialog(parent);
    dialog.SetItem(item);
    return dialog.DoModal();
}

// The item's two choices go in and, after OK, come back: what it counts
// (report or section) is its scope, whether it shows the total or the
// current page its style.
INT_PTR runPagenumDialog(CPagenumItem* item, CWnd* parent) {
    CPagenumPropertiesDialog dialog(parent);
    // A null item skips only the copying; the dialog still runs so that its DoModal can report the
    // null pointer.
    if (item != nullptr) {
        dialog.m_nType = item->GetScope();
        dialog.m_nScope = item->GetStyle();
    }
    dialog.SetItem(item);
    const INT_PTR result = dialog.DoModal();
    // The item changes only after OK, since the dialog edits its own two members. Section and
    // total, for instance, come back as type 1 and scope 0.
    if (result == IDOK && item != nullptr) {
        item->SetStyle(dialog.m_nScope);
        item->SetScope(dialog.m_nType);
    }
    return result;
}

INT_PTR runBitmapSheet(CBitmapItem* item, CWnd* parent) {
    // The sheet is given the address of this local, so it must outlive the sheet. It is declared
    // first and therefore destroyed last.
    CStoredSetting settings;
    CBitmapPropertiesDialog sheet(itemdialogs::Text(IDS_BITMAP_PROPERTIES).GetString(), parent);
    sheet.SetItem(item);
    sheet.SetSettings(&settings);
    return sheet.DoModal();
}

INT_PTR runLineSheet(CLineItem* item, CWnd* parent) {
    CLineBoxProperty sheet(itemdialogs::Text(IDS_LINE_PROPERTIES).GetString(), parent);
    sheet.SetItem(item);
    return sheet.DoModal();
}

INT_PTR runPageDialog(CPage* page, CTreeCtrl& tree, CWnd* parent) {
    CPagePropertiesDialog dialog(parent);
    dialog.SetPage(page);
    dialog.SetTree(&tree);
    return dialog.DoModal();
}

// Report bands and section bands have dialogs of their own; other bands none.
INT_PTR runBandDialog(CElement* band, CTreeCtrl& tree, CWnd* parent) {
    // Must come before GetKind, because a node that holds something other than a CElement arrives
    // here as null.
    if (band == nullptr) return IDCANCEL;
    const int kind = band->GetKind();
    if (kind == CElement::kReportHeader || kind == CElement::kReportFooter) {
        CReportHeadFootProperties dialog(parent);
        dialog.SetBand(band);
        dialog.SetTree(&tree);
        return dialog.DoModal();
    }
    if (kind == CElement::kSectionHeader || kind == CElement::kSectionFooter) {
        CSectionHeadFootProperties dialog(parent);
        dialog.SetBand(band);
        dialog.SetTree(&tree);
        return dialog.DoModal();
    }
    return IDCANCEL;
}

}  // namespace

// A node whose object does not fit the command gives a null pointer from dynamic_cast, which the
// helper receives. Derived types do fit: date items are text items too, so ID_TEXT_PROPERTIES on a
// date node opens the ordinary text sheet. The caller cannot tell an unknown command from a
// cancelled dialog, as both give IDCANCEL.
INT_PTR RunPropertiesCommand(UINT command, CTreeCtrl& tree, HTREEITEM node, CWnd* parent) {
    CObject* object = objectOf(tree, node);
    switch (command) {
    case ID_TEXT_PROPERTIES: return runTextSheet(dynamic_cast<CTextItem*>(object), parent);
    case ID_DATE_PROPERTIES: return runStampDialog<CDatePropertiesDialog>(dynamic_cast<CDateItem*>(object), parent);
    case ID_TIME_PROPERTIES: return runStampDialog<CTimePropertiesDialog>(dynamic_cast<CTimeItem*>(object), parent);
    case ID_BITMAP_PROPERTIES: return runBitmapSheet(dynamic_cast<CBitmapItem*>(object), parent);
    case ID_LINE_PROPERTIES: return runLineSheet(dynamic_cast<CLineItem*>(object), parent);
    case ID_PAGE_PROPERTIES: return runPageDialog(dynamic_cast<CPage*>(object), tree, parent);
    case ID_BAND_PROPERTIES: return runBandDialog(dynamic_cast<CElement*>(object), tree, parent);
    case ID_PAGENUM_PROPERTIES: return runPagenumDialog(dynamic_cast<CPagenumItem*>(object), parent);
    default: return IDCANCEL;
    }
}
