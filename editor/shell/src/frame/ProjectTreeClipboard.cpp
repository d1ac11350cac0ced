// Key macros copied, pasted and dragged between the project tree's nodes.
// Every change is one macro command; a paste or drop with nothing suitable
// changes nothing.
#include <memory>

#include "model/macros/MacroKeyDataVector.h"
#include "model/macros/PrimitiveDataVector.h"
#include "pageview/commands/MacroCmds.h"
#include "shell/project/KeyMacroClipboard.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/frame/ProjectTreeWnd.h"

namespace {

constexpr UINT kSameKeyQuestion = 33291;
constexpr const char* kSameKeysQuestion =
    "The Same key already present in the list, Press Yes to Overwrite, NO to skip copying the particular key";

MacroAddress addressOf(const MacroListPlace& place) { return MacroAddress{place.page, place.keyCode, place.eventType}; }

bool isKeyList(int kind) {
    return kind == kNodePageKeyList || kind == kNodeSpecialPageKeyList || kind == kNodeGlobalKeyList;
}

bool isMacroList(int kind) {
    return kind == kNodeKeyPressed || kind == kNodeKeyReleased || kind == kNodeFastAutorepeat || kind == kNodePowerUp;
}

CString questionText(bool singleKey) {
    if (!singleKey) return kSameKeysQuestion;
    CString text;
    text.LoadString(kSameKeyQuestion);
    return text;
}

}  // namespace

// A working copy of the target with the pasted keys merged in; null when
// the user cancels. The question comes only when a panel key of the target
// is among the pasted ones.
std::unique_ptr<CMacroKeyDataVector> CProjectTreeWnd::mergedKeys(const CMacroKeyDataVector& pasted,
                                                                 const CMacroKeyDataVector& target, int listId,
                                                                 bool singleKey) {
    auto working = std::make_unique<CMacroKeyDataVector>();
    working->CopyFrom(target);
    int mode = COPY_KEYS_APPEND;
    if (working->HasPanelKeyOf(pasted)) {
        CPavimoApp* app = PavGetApp();
        const CString caption = app != nullptr ? app->GetCaption() : CString();
        CWnd* main = AfxGetMainWnd();
        switch (::MessageBox(main != nullptr ? main->m_hWnd : m_hWnd, questionText(singleKey).GetString(),
                             caption.GetString(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES: mode = COPY_KEYS_OVERWRITE; break;
        case IDNO: mode = COPY_KEYS_SKIP; break;
        default: return nullptr;
        }
    }
    working->CopyKeysFrom(pasted, mode, listId, -1);
    return working;
}

void CProjectTreeWnd::OnCopyKeystateMacros() {
    MacroListPlace place;
    if (m_pDoc == nullptr || !LocateMacroList(GetSelectedItem(), place)) return;
    if (CPrimitiveDataVector* list = findMacroList(place))
        PutOnClipboard(m_hWnd, KeyMacroFormat::MacroVector, ArchiveOf(*list));
}

void CProjectTreeWnd::OnCopyKeys() {
    int listId = 0;
    HTREEITEM node = GetSelectedItem();
    if (m_pDoc == nullptr || !isKeyList(GetNodeKind(node))) return;
    if (CMacroKeyDataVector* list = LocateKeyList(node, listId))
        PutOnClipboard(m_hWnd, KeyMacroFormat::MacroKeyVector, ArchiveOf(*list));
}

void CProjectTreeWnd::OnCopyKey() {
    int listId = 0;
    HTREEITEM node = GetSelectedItem();
    if (m_pDoc == nullptr || GetNodeKind(node) != kNodeKey) return;
    CMacroKeyDataVector* list = LocateKeyList(node, listId);
    CMacroKeyData* key = list != nullptr ? list->FindKey(static_cast<WORD>(NodeWordValue(GetItemData(node))), FALSE)
                                         : nullptr;
    if (key == nullptr) return;
    CMacroKeyDataVector single;
    single.AppendCopy(key);
    PutOnClipboard(m_hWnd, KeyMacroFormat::MacroKey, ArchiveOf(single));
}

// The pasted macros come first, then the list's own; each primitive decides
// whether it may live in the target.
void CProjectTreeWnd::OnPasteKeystateMacros() {
    MacroListPlace place;
    if (m_pDoc == nullptr || !LocateMacroList(GetSelectedItem(), place)) return;
    CPrimitiveDataVector* target = findMacroList(place);
    if (target == nullptr || !ClipboardOffers(KeyMacroFormat::MacroVector)) return;
    auto pasted = std::make_unique<CPrimitiveDataVector>();
    if (!ReadArchive(TakeFromClipboard(m_hWnd, KeyMacroFormat::MacroVector), *pasted)) return;
    pasted->RemoveNotAllowed(place.page, place.eventType);
    pasted->AppendCopies(target);
    m_pDoc->DoCommand(new CChangePrimitiveVectorCmd(m_pDoc, pasted.release(), *target, addressOf(place)));
}

void CProjectTreeWnd::pasteKeys(KeyMacroFormat format) {
    int listId = 0;
    HTREEITEM node = GetSelectedItem();
    const int kind = GetNodeKind(node);
    if (m_pDoc == nullptr || !(isKeyList(kind) || (kind == kNodeKey && format == KeyMacroFormat::MacroKey))) return;
    CMacroKeyDataVector* target = LocateKeyList(node, listId);
    if (target == nullptr || !ClipboardOffers(format)) return;
    CMacroKeyDataVector pasted;
    if (!ReadArchive(TakeFromClipboard(m_hWnd, format), pasted)) return;
    std::unique_ptr<CMacroKeyDataVector> working =
        mergedKeys(pasted, *target, listId, format == KeyMacroFormat::MacroKey);
    if (working) m_pDoc->DoCommand(new CChangeMacroKeyVectorCmd(m_pDoc, working.release(), *target, listId));
}

void CProjectTreeWnd::OnPasteKeys() { pasteKeys(KeyMacroFormat::MacroKeyVector); }
void CProjectTreeWnd::OnPasteKey() { pasteKeys(KeyMacroFormat::MacroKey); }

void CProjectTreeWnd::OnUpdatePasteKeystateMacros(CCmdUI* ui) { ui->Enable(ClipboardOffers(KeyMacroFormat::MacroVector)); }

// ---- drag and drop ----

void CProjectTreeWnd::OnBeginDrag(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (m_bDragging) return;
    const auto* notice = reinterpret_cast<NMTREEVIEW*>(header);
    m_hDragSource = notice->itemNew.hItem;
    m_hDropTarget = nullptr;
    m_bDragging = m_hDragSource != nullptr;
    if (!m_bDragging) return;
    // The picture hangs from its top left corner at the cursor.
    m_hDragImage = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(m_hDragSource)));
    if (m_hDragImage != nullptr && ImageList_BeginDrag(m_hDragImage, 0, 0, 0))
        ImageList_DragEnter(m_hWnd, notice->ptDrag.x, notice->ptDrag.y);
    ::SetCapture(m_hWnd);
}

void CProjectTreeWnd::dragMoved(POINT point) {
    TVHITTESTINFO hit{};
    hit.pt = point;
    HTREEITEM node = HitTest(&hit);
    ::SetCursor(::LoadCursor(nullptr, node != nullptr ? IDC_ARROW : IDC_NO));
    if (m_hDragImage != nullptr) ImageList_DragMove(point.x, point.y);
    if (node != nullptr) {
        SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(node));
        m_hDropTarget = node;
    }
}

void CProjectTreeWnd::dragEnded() {
    HTREEITEM source = m_hDragSource;
    HTREEITEM target = m_hDropTarget;
    m_bDragging = false;
    m_hDragSource = m_hDropTarget = nullptr;
    if (m_hDragImage != nullptr) {
        ImageList_DragLeave(m_hWnd);
        ImageList_EndDrag();
        ImageList_Destroy(m_hDragImage);
        m_hDragImage = nullptr;
    }
    ::ReleaseCapture();
    SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, 0);
    if (source != nullptr && target != nullptr) OnDropItem(source, target, (::GetKeyState(VK_SHIFT) & 0x8000) != 0);
}

void CProjectTreeWnd::OnDropItem(HTREEITEM source, HTREEITEM target, bool copy) {
    if (m_pDoc == nullptr || source == nullptr || target == nullptr) return;
    const int from = GetNodeKind(source);
    const int to = GetNodeKind(target);
    if (isMacroList(from) && isMacroList(to)) dropMacroList(source, target, copy);
    else if ((isKeyList(from) || from == kNodeKey) && isKeyList(to)) dropKeys(source, target, copy);
    else if (from == kNodeMacro && isMacroList(to)) dropMacro(source, target, copy);
}

void CProjectTreeWnd::dropMacroList(HTREEITEM source, HTREEITEM target, bool copy) {
    MacroListPlace from, to;
    if (!LocateMacroList(source, from) || !LocateMacroList(target, to)) return;
    CPrimitiveDataVector* sourceList = findMacroList(from);
    CPrimitiveDataVector* targetList = findMacroList(to);
    if (sourceList == nullptr || targetList == nullptr || (!copy && sourceList == targetList)) return;
    auto working = std::make_unique<CPrimitiveDataVector>();
    working->CopyFrom(*targetList);
    working->AppendCopies(sourceList);
    working->RemoveNotAllowed(to.page, to.eventType);
    if (copy) {
        m_pDoc->DoCommand(new CChangePrimitiveVectorCmd(m_pDoc, working.release(), *targetList, addressOf(to)));
        return;
    }
    m_pDoc->DoCommand(new CDragPrimitiveVectorCmd(m_pDoc, addressOf(from), *sourceList, working.release(), *targetList,
                                                  addressOf(to)));
}

void CProjectTreeWnd::dropKeys(HTREEITEM source, HTREEITEM target, bool copy) {
    int sourceId = 0, targetId = 0;
    CMacroKeyDataVector* sourceList = LocateKeyList(source, sourceId);
    CMacroKeyDataVector* targetList = LocateKeyList(target, targetId);
    if (sourceList == nullptr || targetList == nullptr) return;
    const bool singleKey = GetNodeKind(source) == kNodeKey;
    CMacroKeyData* key = nullptr;
    CMacroKeyDataVector dragged;
    if (singleKey) {
        const WORD code = static_cast<WORD>(NodeWordValue(GetItemData(source)));
        key = sourceList->FindKey(code, FALSE);
        if (key == nullptr || (!copy && model::IsTouchKey(code))) return;
        dragged.AppendCopy(key);
    } else {
        dragged.AppendCopiesOf(*sourceList);
    }
    if (!copy && sourceId == targetId) return;
    std::unique_ptr<CMacroKeyDataVector> working = mergedKeys(dragged, *targetList, targetId, singleKey);
    if (!working) return;
    if (copy) {
        m_pDoc->DoCommand(new CChangeMacroKeyVectorCmd(m_pDoc, working.release(), *targetList, targetId));
        return;
    }
    m_pDoc->DoCommand(new CDragMacroKeyCmd(m_pDoc, key, sourceId, key != nullptr ? key->GetKeyCode() : 0,
                                           working.release(), *targetList, targetId, *sourceList));
}

void CProjectTreeWnd::dropMacro(HTREEITEM source, HTREEITEM target, bool copy) {
    MacroListPlace from, to;
    if (!LocateMacroList(GetParentItem(source), from) || !LocateMacroList(target, to)) return;
    CPrimitiveDataVector* sourceList = findMacroList(from);
    CPrimitiveDataVector* targetList = findMacroList(to);
    CPrimitiveData* primitive = liveMacro(source);
    if (sourceList == nullptr || targetList == nullptr || primitive == nullptr ||
        !primitive->IsAllowedIn(to.page, to.eventType))
        return;
    const int position = sourceList->IndexOf(primitive);
    if (position < 0 || (!copy && sourceList == targetList)) return;
    auto working = std::make_unique<CPrimitiveDataVector>();
    working->CopyFrom(*targetList);
    working->Primitives().push_back(primitive->Clone());
    if (copy) {
        m_pDoc->DoCommand(new CChangePrimitiveVectorCmd(m_pDoc, working.release(), *targetList, addressOf(to)));
        return;
    }
    const int length = working->GetCount();
    m_pDoc->DoCommand(new CDragPrimitiveCmd(m_pDoc, *primitive, addressOf(from), position, *targetList, addressOf(to),
                                            length));
}
