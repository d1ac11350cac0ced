#include "reportitemdialogs/PropertiesCommand.h"

#include "ItemDialogSupport.h"
#include "reportitemdialogs/StampDialogs.h"
#include "reportitemdialogs/TextItemSheet.h"
#include "reportlayout/ContentItems.h"
#include "reportlayout/ReportTree.h"
#include "resource.h"

namespace {

CObject* objectOf(CTreeCtrl& tree, HTREEITEM node) {
    auto* data = node != nullptr ? reinterpret_cast<ITreeItem*>(tree.GetItemData(node)) : nullptr;
    return data != nullptr ? data->GetObject() : nullptr;
}

INT_PTR runTextSheet(CTextItem* item, CWnd* parent) {
    CBoxProperty sheet(itemdialogs::Text(IDS_TEXT_PROPERTIES).GetString(), parent);
    sheet.SetItem(item, 1);
    return sheet.DoModal();
}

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
    if (item != nullptr) {
        dialog.m_nType = item->GetScope();
        dialog.m_nScope = item->GetStyle();
    }
    dialog.SetItem(item);
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK && item != nullptr) {
        item->SetStyle(dialog.m_nScope);
        item->SetScope(dialog.m_nType);
    }
    return result;
}

}  // namespace

INT_PTR RunPropertiesCommand(UINT command, CTreeCtrl& tree, HTREEITEM node, CWnd* parent) {
    CObject* object = objectOf(tree, node);
    switch (command) {
    case ID_TEXT_PROPERTIES: return runTextSheet(dynamic_cast<CTextItem*>(object), parent);
    case ID_DATE_PROPERTIES: return runStampDialog<CDatePropertiesDialog>(dynamic_cast<CDateItem*>(object), parent);
    case ID_TIME_PROPERTIES: return runStampDialog<CTimePropertiesDialog>(dynamic_cast<CTimeItem*>(object), parent);
    case ID_PAGENUM_PROPERTIES: return runPagenumDialog(dynamic_cast<CPagenumItem*>(object), parent);
    default: return IDCANCEL;
    }
}
