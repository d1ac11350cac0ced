// The window that manages the catalogues of one folder: its catalogue list
// (at most one open, the active one), the header strip at its top where
// subclasses put their catalogue choice, the catalogue window below it, and
// one step of undo over the active catalogue's objects.
#pragma once

#include <memory>
#include <vector>

#include "mcat_export.h"
#include "afxui/CWnd.h"
#include "mcat/CCatAttributes.h"
#include "mcat/CCatalogue.h"

class CCatWnd;
class CCmdUI;
class COleDataObject;

// The catalogue commands of the catalogue window's menu.
#define ID_CAT_COPY 60672
#define ID_CAT_PASTE 60673
#define ID_CAT_DELETE 60674
#define ID_CAT_IMPORT 60675
#define ID_CAT_EXPORT 60676
#define ID_CAT_NEW 60677
#define ID_CAT_OPEN 60678
#define ID_CAT_CLOSE 60679
#define ID_CAT_EDIT_ICON 60680
#define ID_CAT_RENAME 60692
// The catalogue window's child id inside its manager.
#define IDC_CAT_WINDOW 100

class MCAT_EXPORT CCatManager : public CWnd {
public:
    CCatManager();
    ~CCatManager() override;

    BOOL Create(LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetAttributes(const CCatAttributes& attributes) { m_attributes = attributes; }
    const CCatAttributes& GetAttributes() const { return m_attributes; }

    // The operations subclasses replace, in the order of the interface.
    // Whether the icon editor is offered.
    virtual BOOL CanEditIcons() { return FALSE; }
    virtual BOOL EditIcon(CCatalogue* catalogue, int index, int unused) { return FALSE; }
    virtual void UpdateUI(UINT id, CCmdUI* cmdUI);
    // Opens the catalogue at the index; FALSE when it cannot.
    virtual BOOL Activate(int index);
    virtual BOOL NewCatalogue();
    virtual BOOL OpenCatalogue(LPCSTR path);
    // Takes the catalogue out of the list (its file stays); TRUE when it went.
    virtual BOOL Close(int index);
    virtual BOOL CanPaste(COleDataObject* data) { return FALSE; }
    // What a paste from the clipboard reads: the formats worth asking for.
    virtual std::vector<UINT> GetPasteFormats() const { return {}; }
    virtual void PaintButton(CDC* dc, const RECT& rect) {}
    // The command the library runs on a double click of an object; -1: none.
    virtual int GetObjectCommand(int index, int flags) { return -1; }

    BOOL IsNew(int index) const;
    // Every catalogue is locked for the moment (another program holds them).
    BOOL IsLockedAllTemp() const { return m_bLockedAllTemp; }
    void SetLockedAllTemp(BOOL locked) { m_bLockedAllTemp = locked; }
    CString GetCatTitle(int index) const;
    // Remembers the active catalogue's objects before a change.
    void PrepareForUndo();
    // Writes the catalogue (-1: the active one); negative on failure.
    int Save(int index);
    // Returns the active catalogue to the remembered objects.
    BOOL Undo();
    BOOL CanUndo() const { return m_undo.valid; }

    CCatWnd* GetCatWnd() const { return m_pCatWnd; }
    int GetCatCount() const { return static_cast<int>(m_catalogues.size()); }
    CCatalogue* GetCatalogue(int index) const;
    int GetActiveIndex() const { return m_nActive; }
    CCatalogue* GetActiveCatalogue() const { return GetCatalogue(m_nActive); }
    int GetHeaderHeight() const { return m_nHeaderHeight; }

    // New, open and close of the catalogue window's menu.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The library's handlers, which replacements call first.
    virtual int OnCreate(LPCREATESTRUCT create);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnPaint();

    // The list: owned catalogues; the manager's catalogue window (owned, set
    // by the subclass before the window is created).
    void AppendCatalogue(CCatalogue* catalogue);
    void RemoveCatalogueAt(int index);
    void DeleteAllCatalogues();
    void SetCatWnd(CCatWnd* window) { m_pCatWnd = window; }

    CCatWnd* m_pCatWnd = nullptr;
    std::vector<CCatalogue*> m_catalogues;
    int m_nActive = -1;
    int m_nHeaderHeight = 22;
    // Set: the manager takes no new catalogues.
    BOOL m_bNoNewCatalogues = FALSE;
    BOOL m_bLockedAllTemp = FALSE;
    CCatAttributes m_attributes;

private:
    struct UndoState {
        bool valid = false;
        CCatalogue* catalogue = nullptr;
        std::vector<std::unique_ptr<CCatalogueOb>> objects;
    } m_undo;
};
