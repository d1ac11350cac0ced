// The page view's commands on one selected object: its own edit, the
// conversion of character shapes into texts, and finding the key macro a
// touch key starts in the workspace tree.
#include "model/pages/CharShapeData.h"
#include "model/macros/MacroKeyData.h"
#include "model/touch/OldTouchCellData.h"
#include "pageview/commands/ArrangeCmds.h"
#include "pageview/commands/NotificationCmds.h"
#include "pageview/views/PageView.h"
#include "kernel/objects/PanelWindow.h"
#include "pageview/views/ViewCommandIds.h"
#include "sOLDTOUCHREC.h"
#include "win32/messagebox.h"

namespace {

// The touch key of the object when it starts a key macro.
COldTouchCellData* MacroTouchKey(const CPavOb* object) {
    auto* key = object ? dynamic_cast<COldTouchCellData*>(object->GetChunk()) : nullptr;
    return key && key->GetButtonRecord().action == OLDTOUCH_ACTION_MACRO ? key : nullptr;
}

}  // namespace

void CPageView::OnEditObject() {
    if (HasSingleSelection()) EditOb(GetFirstSelectedOb());
}

void CPageView::OnUpdateEditObject(CCmdUI* ui) {
    ui->Enable(HasSingleSelection() && GetFirstSelectedOb()->OffersEdit());
}

// Only when the first selected object is a character shape; the command
// converts the character shapes among the selection.
void CPageView::OnConvertToText() {
    const CPavOb* first = GetFirstSelectedOb();
    if (!first || !dynamic_cast<CCharShapeData*>(first->GetChunk())) return;
    CObDataChunkVector selection = m_pObjects->GetSelection().GetChunks();
    run(new CRectObToCharObCmd(GetEditHost(), GetPageShown(), selection, PanelWindow().languageCount));
    selection.clear();
}

void CPageView::OnLocateMacro() {
    PageEditHost* host = GetEditHost();
    COldTouchCellData* key = MacroTouchKey(GetFirstSelectedOb());
    if (!host || !key) return;
    const CMacroKeyData* macro = key->GetKeyMacro();
    if (!macro) {
        MessageBox(kUndefinedMacroText, nullptr, MB_OK);
        return;
    }
    if (macro->GetNumber() == 0) return;
    CSelectNodeMsg message(host, static_cast<int>(macro->GetNumber()));
    host->NotifyObservers(this, &message);
}

void CPageView::OnUpdateLocateMacro(CCmdUI* ui) { ui->Enable(MacroTouchKey(GetFirstSelectedOb()) != nullptr); }
