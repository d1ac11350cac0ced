#pragma once

#include "CLightMLStringBasic.h"
#include "controls/CDropEdit.h"
#include "controls/CProjLangSelectedMsg.h"
#include "controls/CTextToolBarCtrl.h"
#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 260 "Display Text": row, column and the text of one
// language at a time; the tool bar switches the language shown and opens
// the special-character picker. OK checks that row and column lie on the
// panel and that the text of every language fits from the column on.
class CDisplayMacroStringDlg : public CMacroParamDlgBase {
public:
    explicit CDisplayMacroStringDlg(CWnd* parent);

    CDropEdit m_editText;
    int m_nColumn = 1;
    int m_nRow = 1;
    CString m_strText;
    int m_nCurrentLanguage = 0;
    CLightMLStringBasic m_text;
    CTextToolBarCtrl m_toolbar;
    CEditDropTarget m_dropTarget;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnSpecialCharacters();
    void OnSelectLanguage();
    LRESULT OnLanguageSelected(WPARAM, LPARAM notice);

private:
    // Characters left on the line from the column on.
    int RoomFromColumn() const;
    void ShowLanguage(int language);

    DECLARE_MESSAGE_MAP()
};
