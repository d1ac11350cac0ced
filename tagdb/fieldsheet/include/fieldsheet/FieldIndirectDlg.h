// The indirect addressing dialog: a field whose address is chosen at run
// time by the value of a selector address. The field's own record is the
// selector; one entry record per selector value from Min to Min + Count - 1
// lives in its extra-record list. The caller's field sheet is embedded to
// edit the record chosen in the tree.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "fieldsheet_export.h"
#include "afxui/afxwin.h"
#include "FieldRecordFollower.h"
#include "fieldsheet/FieldPropertySheet.h"
#include "win32ui/commctrl.h"


namespace fieldsheet {
// At most this many entries.
inline constexpr int kMaxIndirectEntries = 256;
}  // namespace fieldsheet

class FIELDSHEET_EXPORT CFieldIndirectDlg : public CDialog {
    DECLARE_DYNAMIC(CFieldIndirectDlg)

public:
    CFieldIndirectDlg(_tagDEFIELD* context, MECPlcDriver* driver, CFieldPropertySheet* sheet, CWnd* parent,
                      FieldRecordFollower* refField);
    ~CFieldIndirectDlg() override;

    // 1 OK, 0 Cancel, any other result (0x8000: delete the field) unchanged.
    INT_PTR DoModal() override;

    // Copies the record and gives the target its own copy of the source's
    // extra records; a list that runs past its block, or a failed
    // allocation, gives none.
    static void CopyRecord(tagFIELDREC& target, const tagFIELDREC& source);

    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    tagFIELDREC* GetEntry(int index) const;
    tagFIELDREC* GetWorkingSelector() const;
    HWND GetTree() const { return ::GetDlgItem(m_hWnd, 1079); }
    // Shows the record of a tree item (0 the selector, i entry i - 1).
    void ShowEntry(LPARAM itemValue);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* message) override;

    void fitLayout();
    void BuildTree();
    void SyncRange();
    void ValidateRange();
    void ResizeEntries(int count);
    CString FormatSelectorText(tagFIELDREC& record, bool retitle);
    CString FormatEntryText(int index, bool retitle);
    void retitleEntries();
    void retitleSelected();
    HTREEITEM insertEntryItem(int index);
    // A new entry: the selector with the driver's default limits, shown as
    // an entry, without extras or tag.
    HGLOBAL makeEntry(const tagFIELDREC& selector);
    void defaultLimits(tagFIELDREC& record);
    MECPlcDriver* driverFor(WORD protocolCode);
    void onMinChanged();
    void onCountLeft();
    void freeEntries();
    void setPages(bool selector);
    int minimum() const;
    int entryCountWanted() const;

    _tagDEFIELD* m_pContext;
    MECPlcDriver* m_pDriver;
    CFieldPropertySheet* m_pSheet;
    FieldRecordFollower* m_pRefField;
    HIMAGELIST m_hImages = nullptr;
    VADDR m_initialSelector = 0;
    HGLOBAL m_workingSelector = 0;
    std::vector<HGLOBAL> m_entries;
    std::vector<CString> m_entryTagNames;
    std::vector<HTREEITEM> m_entryItems;
    HTREEITEM m_hSelectorItem = nullptr;
    HTREEITEM m_hSelectedItem = nullptr;
    WORD m_wLastProtocol = 0;
    WORD m_wLastNode = 0;
    LONG m_lMinimum = 0;
    bool m_bInitialising = false;
    bool m_bSelecting = false;
    bool m_bNoRefresh = false;
    std::map<WORD, std::unique_ptr<MECPlcDriver>> m_drivers;
};
