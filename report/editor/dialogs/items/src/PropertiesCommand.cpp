#include "reportitemdialogs/PropertiesCommand.h"

#include "ItemDialogSupport.h"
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

}  // namespace

INT_PTR RunPropertiesCommand(UINT command, CTreeCtrl& tree, HTREEITEM node, CWnd* parent) {
    CObject* object = objectOf(tree, node);
    switch (command) {
    case ID_TEXT_PROPERTIES: return runTextSheet(dynamic_cast<CTextItem*>(object), parent);
    default: return IDCANCEL;
    }
}
