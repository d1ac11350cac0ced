// What the page, transfer-job and alarm-block commands ask of the document
// they change beyond the reports every command makes: the page list and the
// current page, the data that names pages by number, the alarm documents,
// the views and the project tree.
#pragma once

#include <vector>

#include "pavimopageview_export.h"
#include "pageview/commands/PavCmd.h"

class CAlarmBlock;
class CAlarmData;
class CMirakWindow;
class CMacroKeyData;
class CMLImp;
class CMultiPageRecipeData;
class CPageVector;
class CTransferPlcData;
struct sPROJECT;
namespace model {
class KeyMacroLists;
class PavimoDocServices;
}  // namespace model

// The command reports come from the one PavCommandHost the document is,
// whichever other host interfaces it also implements.
class PAVIMOPAGEVIEW_EXPORT PageCmdHost : public virtual PavCommandHost {
public:
    // Runs the command through the transaction model: nonzero when it
    // executed. A command that did not run stays with its creator.
    virtual int DoCommand(CPavCmd* command) = 0;
    // A page number from 1, or the command id (32812 up) of the special
    // page shown.
    virtual int GetCurrentPage() const = 0;
    virtual void SetCurrentPage(int page) = 0;
    virtual CPageVector* GetPageVector() = 0;
    virtual sPROJECT* GetProject() = 0;

    virtual CAlarmData* GetAlarmData() { return nullptr; }
    virtual model::KeyMacroLists* GetKeyMacroLists() { return nullptr; }
    // The keys of each table of the project's packed key-macro block, in its
    // order: a table's position and a key's position within it name the
    // macros that the string files refer to.
    virtual std::vector<std::vector<CMacroKeyData*>> GetKeyMacroTableKeys() { return {}; }
    virtual model::PavimoDocServices* GetDocServices() { return nullptr; }
    virtual CMultiPageRecipeData* GetMultiPageRecipe() { return nullptr; }
    virtual CTransferPlcData* GetTransferData() { return nullptr; }
    virtual CMLImp* GetTextTable() { return nullptr; }
    virtual CMirakWindow* GetMirakWindow() const { return nullptr; }

    // Every open alarm document shows the command (its views with the type
    // number as hint, then its model's observers).
    virtual void TellAlarmDocuments(CPavCmd* command) {}
    // An alarm document that shows the block comes forward and closes.
    virtual void CloseAlarmBlockDocument(CAlarmBlock* block) {}
    // Every page view ends its pending in-place edit.
    virtual void CommitPendingEdits() {}
    // The document's page frame comes forward.
    virtual void ActivatePageFrame() {}
    // The project tree's selected item (0: none or no tree) and selecting an
    // item again or the node of a page.
    virtual long GetSelectedTreeItem() { return 0; }
    virtual void SelectTreeItem(long item) {}
    virtual void SelectPageNode(int page) {}
    // The zoom at which the page fits the view.
    virtual int GetFitZoom() { return 100; }
    // The text table takes the page names again.
    virtual void RefreshPageNames() {}
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}

    // The display state: the ordinary page being edited (kept while a
    // special page is shown) and the number of pages.
    virtual int GetDisplayPage() const;
    virtual int GetDisplayPageCount();
    // The panel offers the special-page menu (bit 4 of byte 34 of the panel
    // display setup).
    virtual bool SpecialPageMenusEnabled() const { return false; }
    // The current page has a recipe (an object of the page is a recipe
    // menu field).
    virtual bool CurrentPageHasRecipe() { return false; }
    // Opens the page's recipe under the title; the workspace node value the
    // recipe yields (0: none).
    virtual int OpenPageRecipe(int page, const CString& title) { return 0; }
};
