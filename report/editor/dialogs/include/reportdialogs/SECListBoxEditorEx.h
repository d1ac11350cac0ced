// A list box with editing commands (new, delete, rename, move up and down)
// whose first entries are built in: they may not be renamed or deleted, and a
// flag forbids every move. Each change is reported to the owner window by
// message, so the owner keeps its own array in step with the list.
#pragma once

#include "reportdialogs_export.h"
#include "afxui/afxwin.h"

// Messages to the owner.
// wParam: index of the entry about to be deleted (the refusals come first).
constexpr UINT LBE_ENTRY_DELETING = 10240;
// wParam: index of the entry just added; lParam: its text (const char*).
constexpr UINT LBE_ENTRY_ADDED = 10241;
// wParam: index of the entry just renamed; lParam: the new text (const char*).
constexpr UINT LBE_ENTRY_RENAMED = 10242;

// The style flags the report pages hand to Initialize; every command is
// offered whatever the flags.
constexpr DWORD LBE_REPORT_STYLE_FLAGS = 3902;

class REPORTDIALOGS_EXPORT SECListBoxEditorEx : public CWnd {
public:
    SECListBoxEditorEx(int firstRenamable, int protectedCount, BOOL noMove);
    ~SECListBoxEditorEx() override;

    void SetProtection(int firstRenamable, int protectedCount, BOOL noMove);
    int GetFirstRenamable() const { return m_nFirstRenamable; }
    int GetProtectedCount() const { return m_nProtectedCount; }
    BOOL GetNoMove() const { return m_bNoMove; }

    // Takes over list `listId` of `owner`: the editing bar goes above it and
    // the messages go to the owner.
    BOOL Initialize(CWnd* owner, UINT listId, DWORD styleFlags);
    void SetCaption(LPCSTR caption);
    CListBox* GetListBox() { return &m_list; }
    DWORD GetStyleFlags() const { return m_dwStyleFlags; }

    // The commands as the bar and the list run them, each under the rules:
    // the index of the new entry, or -1 for an empty text;
    int NewEntry(LPCSTR text);
    BOOL DeleteEntry(int index);
    // opens the entry's in-place edit when it may be renamed;
    BOOL StartRename(int index);
    BOOL RenameEntry(int index, LPCSTR text);
    BOOL MoveEntry(int index, BOOL up);
    // Opens the in-place edit for a new entry below the last one.
    void StartNew();
    // Ends the in-place edit, taking its text when `commit`.
    void EndEdit(BOOL commit);
    BOOL IsEditing() const { return m_editIndex != kNotEditing; }
    HWND GetEditWindow() const { return m_edit.m_hWnd; }

    // Ids of the bar's buttons.
    static constexpr UINT kNewButton = 1;
    static constexpr UINT kDeleteButton = 2;
    static constexpr UINT kUpButton = 3;
    static constexpr UINT kDownButton = 4;

protected:
    void OnNew() { StartNew(); }
    void OnDelete();
    void OnUp();
    void OnDown();
    // Whether entry `index` exists and may change; a refused change shows
    // the refusal and leaves the list as it is.
    BOOL mayChange(int index, bool refused, UINT refusal);
    // Opens the in-place edit over a line of the list (list coordinates).
    BOOL openEdit(CRect line, LPCSTR text, int editIndex);
    void notifySelectionChanged();

    class EntryList : public CListBox {
    public:
        SECListBoxEditorEx* m_pEditor = nullptr;
        void OnDoubleClick();
        DECLARE_MESSAGE_MAP()
    };
    class InPlaceEdit : public CWnd {
    public:
        SECListBoxEditorEx* m_pEditor = nullptr;
        void OnLostFocus();
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
        DECLARE_MESSAGE_MAP()
    };

    static constexpr int kNotEditing = -2;
    static constexpr int kEditingNew = -1;

    int m_nFirstRenamable;
    int m_nProtectedCount;
    BOOL m_bNoMove;
    DWORD m_dwStyleFlags = 0;
    CWnd* m_pOwner = nullptr;
    UINT m_nListId = 0;
    EntryList m_list;
    CWnd m_caption;
    CWnd m_buttons[4];
    InPlaceEdit m_edit;
    int m_editIndex = kNotEditing;

    DECLARE_MESSAGE_MAP()
};
