// The "Project" page of the workspace: a tree of the open project (pages,
// special pages, key macros, transfer jobs, alarm blocks, page recipes). It
// observes the document's model and follows every command by its type
// number; what the user does on a node becomes a command of the document.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "pavimoshell_export.h"
#include "afxui/Controls.h"
#include "mvc/MvcCommand.h"

class CPavimoDoc;
class CMacroKeyDataVector;
class CMacroKeyData;
class CPrimitiveDataVector;
class CPrimitiveData;
class CMenu;
class CCmdUI;
enum class KeyMacroFormat;

// The kind bits (16-30) of a node's word.
enum ProjectTreeNodeKind : int {
    kNodeSpecialPagesFolder = 0,
    kNodePage = 2,
    kNodeSpecialPage = 3,
    kNodeInterfaceFolder = 5,
    kNodeDataTransfer = 6,
    kNodeTransferJob = 7,
    kNodeAlarms = 8,
    kNodeAlarmBlock = 9,
    kNodeAlarmClasses = 10,
    kNodeProjectRoot = 11,
    kNodePages = 12,
    kNodePageKeyList = 14,
    kNodeSpecialPageKeyList = 15,
    kNodeGlobalKeyList = 16,
    kNodeKeyPressed = 17,
    kNodeKeyReleased = 18,
    kNodeFastAutorepeat = 19,
    kNodeKey = 20,
    kNodeMacro = 21,
    kNodeAllPages = 24,
    kNodePowerUp = 25,
    kNodeSpecialPageMacros = 26,
    kNodePageRecipe = 27,
};

// A node's word: value in bits 0-15, kind in 16-30, bit 31 on containers.
inline constexpr DWORD kContainerMark = 0x80000000u;
inline DWORD MakeNodeWord(int kind, int value, bool container) {
    return (static_cast<DWORD>(kind & 0x7FFF) << 16) | static_cast<DWORD>(value & 0xFFFF) |
           (container ? kContainerMark : 0u);
}
inline int NodeWordKind(DWORD_PTR word) { return static_cast<int>((word >> 16) & 0x7FFF); }
inline int NodeWordValue(DWORD_PTR word) { return static_cast<int>(word & 0xFFFF); }

// Where a macro list lives: the key-macro list (0 global, a page number, a
// special page's command id), the key code and the event type.
struct MacroListPlace {
    int container = 0;
    int page = 0;
    int keyCode = 0;
    int eventType = 0;
};

class PAVIMOSHELL_EXPORT CProjectTreeWnd : public CTreeCtrl, public IMvcObserver {
    DECLARE_DYNAMIC(CProjectTreeWnd)

public:
    CProjectTreeWnd();
    ~CProjectTreeWnd() override;

    // The image list and the "No Project Loaded" node, once the control exists.
    void OnCreated();
    void OnUpdate(void* sender, MvcCommand* message) override;
    // Adds the entries of the node under the cursor to the workspace's menu;
    // nonzero to show it.
    virtual BOOL OnExtendContextMenu(CMenu* menu);
    // The last notification heard.
    MvcCommand* GetLastNotification() const { return m_pLastNotification; }

    int GetNodeKind(HTREEITEM node) const;
    void SelectPageNode(int page);
    void DeleteAllNodes();
    void ClearTree();
    // Builds the tree of the document's project.
    void BuildTree(CPavimoDoc* document);
    // Double click and "Open"; true when the control's own expand or
    // collapse follows a double click.
    bool OpenNode(HTREEITEM node);
    // A node dropped on another; `copy`: the Shift key was held.
    virtual void OnDropItem(HTREEITEM source, HTREEITEM target, bool copy);

    CPavimoDoc* GetDocument() const { return m_pDoc; }
    HTREEITEM GetPagesNode() const { return m_hPages; }
    HTREEITEM GetSpecialPagesNode() const { return m_hSpecialPages; }
    HTREEITEM FindPageNode(int page) const;
    // The displayed label of a node (on-demand labels included).
    CString GetNodeLabel(HTREEITEM node) const;
    // The location of a macro-list node; false for other nodes.
    bool LocateMacroList(HTREEITEM node, MacroListPlace& place) const;
    // The key list above a key-list or key node, with its list id.
    CMacroKeyDataVector* LocateKeyList(HTREEITEM node, int& listId) const;

    static constexpr int kImageWidth = 18;
    static constexpr int kImageHeight = 16;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnGetDispInfo(NMHDR* header, LRESULT* result);
    virtual void OnSelChanged(NMHDR* header, LRESULT* result);
    virtual void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    virtual void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    void OnItemExpanded(NMHDR* header, LRESULT* result);

    // ---- building (ProjectTreeWnd.cpp) ----
    HTREEITEM insertNode(const char* label, HTREEITEM parent, DWORD_PTR word, int image, int selectedImage,
                         HTREEITEM after = TVI_LAST);
    HTREEITEM insertPageNode(int page, HTREEITEM after);
    void updateRecipeNode(int page, HTREEITEM pageNode);
    void buildSpecialPagesFolder();
    void fillKeyList(CMacroKeyDataVector* list, HTREEITEM node, int page);
    void fillKey(CMacroKeyData* key, HTREEITEM node);
    void fillMacroList(CPrimitiveDataVector* list, HTREEITEM folder);
    void refreshKeyList(int listId);
    void refreshKeyLists(int first, int second);
    void renumberPageNodes();
    void deleteChildren(HTREEITEM node);
    // Every node goes and the remembered ones are forgotten.
    void forgetNodes();
    void updateSpecialPagesFolder();
    void buildJobs();
    void buildAlarmBlocks();
    void repaint();
    HTREEITEM findChildByKind(HTREEITEM parent, int kind) const;
    HTREEITEM findKeyListNode(int listId) const;
    CMacroKeyDataVector* keyMacros(int listId) const;
    // A key's label: its name, or for a touch key the touch object on the page.
    std::string keyLabel(const CMacroKeyData& key, int page) const;
    void onPageInserted(MvcCommand* message);
    void onPageDeleted();
    void onJobChanged(MvcCommand* message, bool inserted);
    void onObjectsChanged(MvcCommand* message);

    // ---- node actions and commands (ProjectTreeCommands.cpp) ----
    void openOnSelection(HTREEITEM node);
    void OnRename();
    void OnOpen();
    void OnDeletePage();
    void OnInsertPage();
    void OnPageOptions();
    void OnAddBlock();
    void OnUpdateAddBlock(CCmdUI* ui);
    void OnDeleteBlock();
    void OnDeleteJob();
    void openTouchKey(HTREEITEM node);
    void openAlarmDocument(HTREEITEM node);
    void addJobAt(int index);
    void OnAddJob();
    void OnInsertJob();
    void OnEditJob();
    void OnTransferProperties();
    void OnEditBlock();
    void OnAlarmProperties();
    // The recipe properties of the selected recipe node's page.
    void OnRecipeProperties();
    void appendKindEntries(CMenu* menu, HTREEITEM node);

    // ---- key-macro nodes (ProjectTreeMacroCommands.cpp) ----
    void appendMacroEntries(CMenu* menu, HTREEITEM node);
    CPrimitiveDataVector* findMacroList(const MacroListPlace& place) const;
    CPrimitiveData* selectedMacro(MacroListPlace& place, int& position) const;
    CPrimitiveData* liveMacro(HTREEITEM node) const;
    bool clipboardOffers(const char* format) const;
    void OnConfigureKeys();
    void OnEditMacroList();
    void OnEditMacro();
    void OnDeleteMacro();

    // ---- clipboard and drag and drop (ProjectTreeClipboard.cpp) ----
    std::unique_ptr<CMacroKeyDataVector> mergedKeys(const CMacroKeyDataVector& pasted,
                                                    const CMacroKeyDataVector& target, int listId, bool singleKey);
    void OnCopyKeystateMacros();
    void OnCopyKeys();
    void OnCopyKey();
    void OnPasteKeystateMacros();
    void OnUpdatePasteKeystateMacros(CCmdUI* ui);
    void pasteKeys(KeyMacroFormat format);
    void OnPasteKeys();
    void OnPasteKey();
    virtual void OnBeginDrag(NMHDR* header, LRESULT* result);
    void dragMoved(POINT point);
    void dragEnded();
    void dropMacroList(HTREEITEM source, HTREEITEM target, bool copy);
    void dropKeys(HTREEITEM source, HTREEITEM target, bool copy);
    void dropMacro(HTREEITEM source, HTREEITEM target, bool copy);
    int selectedValue() const;

    HIMAGELIST m_hImages = nullptr;
    CPavimoDoc* m_pDoc = nullptr;
    HTREEITEM m_hRoot = nullptr;
    HTREEITEM m_hPages = nullptr;
    HTREEITEM m_hSpecialPages = nullptr;
    HTREEITEM m_hLastSelected = nullptr;
    HTREEITEM m_hInterface = nullptr;
    HTREEITEM m_hDataTransfer = nullptr;
    HTREEITEM m_hAlarms = nullptr;
    HTREEITEM m_hAllPages = nullptr;
    HTREEITEM m_hPowerUp = nullptr;
    HTREEITEM m_hSpecialPageMacros = nullptr;
    bool m_bShowPageNumbers = true;
    bool m_bOpenOnSelect = true;
    bool m_bOpening = false;
    bool m_bDragging = false;
    HTREEITEM m_hDragSource = nullptr;
    // The source node's picture, moved with the cursor while dragging.
    HIMAGELIST m_hDragImage = nullptr;
    HTREEITEM m_hDropTarget = nullptr;
    // The page node whose label is being edited.
    HTREEITEM m_hBareLabel = nullptr;
    // The text handed to the control for an on-demand label lives here.
    std::string m_labelBuffer;
    MvcCommand* m_pLastNotification = nullptr;

    DECLARE_MESSAGE_MAP()
};
