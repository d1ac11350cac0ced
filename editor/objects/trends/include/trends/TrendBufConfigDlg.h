// The "Configure Trend Buffers" dialog: the project's buffers in a list with
// their ids and the page that uses them, a tool bar to insert and delete
// buffers, the memory all buffers take against what the panel offers, and a
// child sheet for the buffer chosen. It edits a working copy of the buffer
// list that its caller hands in and turns into one setup command after OK.
// Also the "Choose Trend Buffer" dialog that gives a new curve its buffer.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pavimotrendobjects_export.h"
#include "afxui/afxwin.h"
#include "controls/CPavToolBarCtrl.h"
#include "model/touch/InternalVarList.h"
#include "trends/TrendBufPages.h"

class CTrendWndData;

// The first language of a buffer's name.
std::string BufferNameText(const CTrendBufferData& buffer);

class CTrendBufferListCtrl : public CListCtrl {
public:
    void SetTrendBufferVector(CTrendBufferVector* buffers) { m_pBuffers = buffers; }
    CTrendBufferData* BufferAt(int item) const;
    // "New Buffer", or "New Buffer (2)", "(3)" ... while the list shows the name.
    std::string MakeUniqueBufferName() const;
    // The item other than `except` whose whole name is `name` (letter case
    // aside, as the list control's search), -1 for none.
    int FindName(const std::string& name, int except = -1) const;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Called for a rename the list accepted; TRUE keeps the edit.
    std::function<BOOL(int item, const std::string& text)> onRename;

private:
    void OnGetDispInfo(NMLVDISPINFO* info);

    CTrendBufferVector* m_pBuffers = nullptr;
    std::string m_text;
};

class PAVIMOTRENDOBJECTS_EXPORT CTrendBufConfigDlg : public CDialog {
public:
    explicit CTrendBufConfigDlg(CWnd* parent = nullptr);
    ~CTrendBufConfigDlg() override;

    // The working list; must be given before DoModal.
    void SetTrendBufferVector(CTrendBufferVector* buffers) { m_pBuffers = buffers; }
    // The ids of the buffers deleted, in the order of deletion.
    const std::vector<LONG>& GetDeletedIds() const { return m_deletedIds; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Also what the tests check.
    BOOL ApplyCurrentBuffer();
    BOOL CheckCurrentBuffer(bool withMessages);
    void UpdateMemoryUsage();
    void UpdateToolButtons();
    CTrendBufPps* GetSheet() const { return m_pSheet.get(); }

private:
    void CreateToolBar();
    void FillList();
    int InsertBufferItem(CTrendBufferData* buffer);
    void MakeCurrent(int item);
    BOOL RenameBuffer(int item, const std::string& text);
    void DestroySheet();
    void ShowCheckFailure(int code);

    void OnInsert();
    void OnDelete();
    void OnHelp();
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnBindingChanged(NMHDR* header, LRESULT* result);
    void OnSampledValueChanged(NMHDR* header, LRESULT* result);
    void OnClose();
    void SelectItem(int item);

    CPavToolBarCtrl m_toolBar;
    HIMAGELIST m_images = nullptr;
    CTrendBufferListCtrl m_list;
    std::unique_ptr<CTrendBufPps> m_pSheet;
    std::unique_ptr<CTrendBufPpgGen> m_pGeneral;
    std::unique_ptr<CTrendBufPpgSmpl> m_pSampling;
    BOOL m_bLastCheck = TRUE;
    unsigned long long m_memoryLimit = 0;
    std::optional<int> m_countLimit;
    CTrendBufferData* m_pCurrent = nullptr;
    CTrendBufferVector* m_pBuffers = nullptr;
    CInternalVarList* m_pDocumentVariables = nullptr;
    CInternalVarList m_dialogVariables;
    std::string m_pageFormat, m_freeText;
    int m_nCurrent = -1;
    std::vector<LONG> m_deletedIds;
    bool m_bBusy = false;

    DECLARE_MESSAGE_MAP()
};

class PAVIMOTRENDOBJECTS_EXPORT CTrendBufferAddDlg : public CDialog {
public:
    // Filters of the buffers offered.
    enum Filter { kEventOrPlc = 1, kCyclic = 2, kAll = 3 };

    explicit CTrendBufferAddDlg(CWnd* parent = nullptr);
    void Setup(const CTrendBufferVector* buffers, int filter, const CTrendWndData* window, int currentPage);
    // After IDOK: the buffer chosen, null for none.
    CTrendBufferData* GetChosenBuffer() const { return m_pChosen; }
    // Whether the buffer is offered for a new curve of the window.
    static bool IsOffered(const CTrendBufferData& buffer, int filter, const CTrendWndData* window, int currentPage);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    static bool IsUsedByWindow(const CTrendWndData* window, LONG id);
    void OnDoubleClick(NMHDR* header, LRESULT* result);

    int m_nCurrentPage = 1;
    CTrendBufferData* m_pChosen = nullptr;
    const CTrendWndData* m_pWindow = nullptr;
    int m_nFilter = kAll;
    const CTrendBufferVector* m_pBuffers = nullptr;
    CListCtrl m_list;

    DECLARE_MESSAGE_MAP()
};
