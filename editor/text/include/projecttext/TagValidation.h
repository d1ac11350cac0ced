// The tag validation's windows: the comparison list of the rows the tag
// check found (the addresses whose tag binding no longer agrees with the
// tag database), the "TagValidation" sheet with a page for the data fields
// and one for every other address, and the "Tag Incompatibility" dialog
// that asks how to reconcile them.
#pragma once

#include <string>
#include <vector>

#include "pavimotext_export.h"
#include "afxui/afxwin.h"
#include "mec/CResize.h"
#include "modelservices/TagServices.h"

class COleDataSource;

// Texts and references of one comparison row.
namespace tagcompare {

inline constexpr int kColumnCount = 8;
enum Column { kDictionary, kTag, kDbReference, kProjectReference, kObjectType, kPage, kRow, kCol };

// "Doesn't exist" for a tag the database lacks; the database's address,
// with "\" and its data format when that differs from the address's.
PAVIMOTEXT_EXPORT std::string DbReference(const model::TagChangeRecord& row);
// "Invalid Address" for an empty address whose tag exists; the address,
// with "\" and its data format unless the formats agree.
PAVIMOTEXT_EXPORT std::string ProjectReference(const model::TagChangeRecord& row);
PAVIMOTEXT_EXPORT bool IsInvalid(const model::TagChangeRecord& row);
// The name of an object type ("Unknown" for none of the table).
PAVIMOTEXT_EXPORT std::string ObjectTypeName(int type);
std::string ColumnTitle(int column);
std::string ColumnText(const model::TagChangeRecord& row, int column);
// The reference a row speaks of: for the object types of a field's extra
// address records the record of the row's index, for another field row the
// field's main address, else the row's address; null when there is none.
PAVIMOTEXT_EXPORT const uPLCADR* RowReference(const model::TagChangeRecord& row);

}  // namespace tagcompare

// What the sheet and the options dialog need of the validation manager.
class TagValidationRows {
public:
    virtual ~TagValidationRows() = default;
    virtual std::vector<model::TagChangeRecord*> FieldRows() = 0;
    virtual std::vector<model::TagChangeRecord*> OtherRows() = 0;
    // Writes the marked rows of a page.
    virtual void ApplyRows(const std::vector<model::TagChangeRecord*>& rows) = 0;
    // The project's tag database file, shown on the pages.
    virtual std::string DatabasePath() = 0;
};

class PAVIMOTEXT_EXPORT CTagCompareList : public CListCtrl {
public:
    // Copies the rows (not owned), makes the eight columns and fills the
    // list; rows whose formats agree are left out when `hideCompatible`.
    void SetRows(const std::vector<model::TagChangeRecord*>& rows, bool hideCompatible);
    // A click on a column header: a second click on the sort column
    // reverses the direction; the items are sorted by that column's texts.
    void SortByColumn(int column);
    // The rows of the selected items, in list order.
    std::vector<model::TagChangeRecord*> SelectedRows() const;
    // Removes the items of these rows.
    void RemoveRows(const std::vector<model::TagChangeRecord*>& rows);
    // The column titles, each followed by a tab, "\r\n\n", then each
    // selected item's texts, each followed by a tab, and "\r\n".
    std::string SelectedText() const;
    void CopySelected(COleDataSource& source) const;

protected:
    void OnColumnClick(NMHDR* header, LRESULT* result);

private:
    void fill();
    static int CALLBACK compareItems(LPARAM first, LPARAM second, LPARAM list);

    std::vector<model::TagChangeRecord*> rows_;
    int sortColumn_ = -1;
    bool ascending_ = false;
    DECLARE_MESSAGE_MAP()
};

// The page of the data field rows and the page of the others: both show
// their rows in a comparison list that fills the page.
class PAVIMOTEXT_EXPORT CTagRowsPage : public CResizePropertyPage {
public:
    CTagRowsPage(TagValidationRows& manager, std::vector<model::TagChangeRecord*> rows, bool hideCompatible,
                 UINT captionId, bool fieldPage);
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    CTagCompareList& GetList() { return list_; }
    const std::vector<model::TagChangeRecord*>& Rows() const { return rows_; }

    void OnUpdateField();
    void OnUpdateDatabase();
    void OnCopyToClipboard();
    bool CanUpdateField() const;
    bool CanUpdateDatabase() const;

protected:
    void OnListRightClick(NMHDR* header, LRESULT* result);

private:
    TagValidationRows& manager_;
    std::vector<model::TagChangeRecord*> rows_;
    bool hideCompatible_;
    bool fieldPage_;
    CTagCompareList list_;
    DECLARE_MESSAGE_MAP()
};

class CFieldTagsPpg : public CTagRowsPage {
public:
    CFieldTagsPpg(TagValidationRows& manager, bool hideCompatible);
};

class CGlobalTagsPpg : public CTagRowsPage {
public:
    explicit CGlobalTagsPpg(TagValidationRows& manager);
};

class PAVIMOTEXT_EXPORT CTagValidationSheet : public CResizePropertySheet {
public:
    // The field page only when there are field rows, the global page only
    // when there are others.
    CTagValidationSheet(TagValidationRows& manager, bool hideCompatible, CWnd* parent = nullptr, UINT firstPage = 0);
    ~CTagValidationSheet() override;
    CFieldTagsPpg* GetFieldPage() { return fieldPage_; }
    CGlobalTagsPpg* GetGlobalPage() { return globalPage_; }

private:
    CFieldTagsPpg* fieldPage_ = nullptr;
    CGlobalTagsPpg* globalPage_ = nullptr;
};

class CTagOptionDlg : public CDialog {
public:
    enum Choice { kUpdateAll = 0, kUpdateSelected = 1 };
    explicit CTagOptionDlg(TagValidationRows& manager, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    int m_nChoice = kUpdateAll;

protected:
    void OnChoice();

private:
    TagValidationRows& manager_;
    DECLARE_MESSAGE_MAP()
};

// For the validation flow: "Tag Incompatibility" modally; the choice, or -1
// when cancelled.
PAVIMOTEXT_EXPORT int RunTagOptionDialog(TagValidationRows& manager, CWnd* parent);
// The "TagValidation" sheet modally; its result (IDOK or IDCANCEL).
PAVIMOTEXT_EXPORT INT_PTR RunTagValidationSheet(TagValidationRows& manager, bool hideCompatible, CWnd* parent);
