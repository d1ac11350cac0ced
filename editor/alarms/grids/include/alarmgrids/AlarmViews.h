// The views of the alarm editors: the "Message" grid of an alarm list, the
// "Classes" grid of the alarm classes and the "Preview" of every alarm as
// the panel's alarm list shows it.
#pragma once

#include <memory>

#include "pavimoalarmgrids_export.h"
#include "afxui/afxwin.h"
#include "alarmgrids/CellControls.h"
#include "controls/CDropEdit.h"
#include "grid/CGXGridView.h"

class CAlarmData;
class CAlarmGridDoc;
class CAlarmClassDoc;
class CColorButtonCtrl;

namespace model {
class AlarmCanvas;
}

// Hands the grid's pointer moves and timers to the tips; TRUE when the
// message was the tips' own.
BOOL FollowTips(CMultiLineTooltipsPlugin& tips, CGXGridWnd& grid, UINT message, WPARAM wParam, LPARAM lParam);

class PAVIMOALARMGRIDS_EXPORT CAlarmGridView : public CGXGridView, public ICharInsertTarget {
    DECLARE_DYNCREATE(CAlarmGridView)

public:
    CAlarmGridDoc* GetAlarmDoc() const;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void SetAlarmLanguage(int language);

    BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) override;
    BOOL StoreStyleRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type) override;
    BOOL OnLButtonHitRowCol(ROWCOL row, ROWCOL col, UINT flags) override;
    BOOL OnDeleteKey() override;
    // On a message cell: the pop-up of Cut, Copy and Paste; the grid then
    // goes on with the click.
    BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags) override;
    // Cut (57635), Copy (57634) and Paste (57637) of the current message
    // cell through the message edit; FALSE when it cannot.
    BOOL RunClipboardCommand(UINT command);

    // The picker's characters are typed into the current cell.
    void InsertCharacters(const std::string& text) override;
    // Messages follow the panel's text font (font mode 1, or no alarm set).
    bool IsTextPanelMode() const;
    // Most characters of a message: the panel's columns in text-panel mode.
    int MessageLimit() const;
    int GetLanguage() const { return m_nLanguage; }
    // The message column's font: face, character set and size in points
    // (0: the grid's size).
    struct MessageFont {
        CString face;
        BYTE charSet = 0;
        int points = 0;
        int weight = 400;
    };
    const MessageFont& GetMessageFont() const { return m_font; }
    CIMEEdit* GetEdit() const { return m_pEdit; }
    const CGXRangeList& GetRememberedSelection() const { return m_remembered; }

    void OnSpecialCharacters();
    BOOL OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    CMultiLineTooltipsPlugin* GetTips() const { return m_pTips.get(); }
    DECLARE_MESSAGE_MAP()

private:
    CAlarmData* m_pAlarms = nullptr;
    int m_nLanguage = 0;
    void computeMessageFont();
    CIMEEdit* m_pEdit = nullptr;
    MessageFont m_font;
    std::unique_ptr<CMultiLineTooltipsPlugin> m_pTips;
    CGXRangeList m_remembered;
    bool m_bCopying = false;
};

class PAVIMOALARMGRIDS_EXPORT CAlarmClassView : public CGXGridView {
    DECLARE_DYNCREATE(CAlarmClassView)

public:
    CAlarmClassDoc* GetClassDoc() const;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    void ApplyColumnVisibility();
    void ShowColorColumns(bool show);

    BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) override;
    BOOL StoreStyleRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type) override;
    BOOL OnValidateCell(ROWCOL row, ROWCOL col) override;
    // Deletes the classes of the selected rows; the new-class row stays.
    BOOL OnDeleteKey() override;
    BOOL OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // "Display Columns": each command toggles its column.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    // The column a "Display Columns" command toggles; 0 for none.
    static ROWCOL ColumnOfCommand(UINT id);
    CMultiLineTooltipsPlugin* GetTips() const { return m_pTips.get(); }
    void ToggleColumn(UINT id);
    void ToggleAllColumns();

private:
    bool graphicAlarms() const;
    CColorButtonCtrl* m_pWell = nullptr;
    std::unique_ptr<CMultiLineTooltipsPlugin> m_pTips;
};

class PAVIMOALARMGRIDS_EXPORT CAlarmPreview : public CScrollView {
    DECLARE_DYNCREATE(CAlarmPreview)

public:
    void AttachAlarmSet();
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    // Every alarm of every block, one line each, numbered from 1.
    void DrawAlarms(model::AlarmCanvas& canvas);

private:
    void setSizes();
    CAlarmData* m_pAlarms = nullptr;
    int m_nLanguage = 0;
};
