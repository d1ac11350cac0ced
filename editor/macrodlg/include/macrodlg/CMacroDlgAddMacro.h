#pragma once

#include <memory>
#include <vector>

#include "pavimomacrodlg_export.h"
#include "controls/CPavToolBarCtrl.h"
#include "macrodlg/CMacroToolBar.h"
#include "mec/CDialogEx.h"

class CMacroKeyData;
class CPrimitiveDataVector;

// Dialog template 622 "Edit Macro List": the macro's actions one line each,
// the commands the context offers on up to three tool bars, and the edit
// tool bar (delete, move up, move down). In key-state mode the radio
// buttons switch between the key's pressed, released and fast-autorepeat
// macros. The dialog edits the caller's copy.
class PAVIMOMACRODLG_EXPORT CMacroDlgAddMacro : public CDialogEx {
public:
    CMacroDlgAddMacro(CPrimitiveDataVector* macro, int listKind, int context, int keyCode, int eventType,
                      CWnd* parent);
    ~CMacroDlgAddMacro() override;

    int m_nKeyStateMode = 0;
    int m_nTouchKeyMode = 0;
    CMacroKeyData* m_pKeyMacro = nullptr;
    CPrimitiveDataVector* m_pMacro = nullptr;
    CPavToolBarCtrl m_editToolBar;
    int m_nListKind = 0;
    int m_nKeyCode = 0;
    int m_nContext = 0;
    int m_nEventType = 0;
    int m_nToolBars = 0;
    std::unique_ptr<CMacroToolBar> m_toolBars[3];
    int m_toolBarIds[3]{};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();
    void OnEditAction();
    void OnKeyState(int eventType);
    void OnPressed() { OnKeyState(2); }
    void OnReleased() { OnKeyState(6); }
    void OnFastAutorepeat() { OnKeyState(5); }
    void OnHelp();
    LRESULT OnCommandHelp(WPARAM, LPARAM);

private:
    void InsertCommand(int commandId);
    bool CreateToolBars();
    void ArrangeControls();
    void FillList();
    void MoveAction(int from, int to);

    CListBox m_list;

    DECLARE_MESSAGE_MAP()
};
