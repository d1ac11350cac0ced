// "Edit Tags": the groups of a dictionary in a tree and the tags of the
// chosen group in a grid, edited in the project's tag database inside one
// transaction that OK commits and Cancel rolls back.
#pragma once

#include <functional>
#include <memory>

#include "pavimotext_export.h"
#include "afxui/afxwin.h"
#include "grid/CGXDaoGrid.h"
#include "tagFIELDREC.h"

class CDaoDatabase;
class MDCDbMgr;
class MDCTagMgr;
class MDCTagsOfGroupSet;
class MECPlcDriver;

// Edits a field record's controller address ("Data Field Properties");
// true after OK.
using TagAddressEditor = std::function<bool(tagFIELDREC& field)>;

class PAVIMOTEXT_EXPORT CTagGridWnd : public CGXDaoGrid {
public:
    // Grid columns: the record set's, in its order.
    enum Column : ROWCOL { kGroupId = 1, kTag = 2, kAddress = 3, kFormat = 4, kComment = 5 };

    CTagGridWnd();
    ~CTagGridWnd() override;

    // (Re)creates and opens the record set of a group's tags on the database.
    void Init(CDaoDatabase* database, const tagFIELDREC& field, MECPlcDriver* driver);
    void ShowGroup(LONG groupId);
    // Makes the row of the first tag of that name current (the name is a
    // bound value, never part of a criterion text); FALSE when none.
    BOOL FindTag(const CString& name);
    LONG GetGroupId() const { return groupId_; }
    MDCTagsOfGroupSet* GetTagSet() const { return tags_.get(); }
    void SetAddressEditor(TagAddressEditor editor) { editAddress_ = std::move(editor); }

    // The address button of a row: the driver's address dialog on a copy of
    // the field record; after OK the row's address and data format cells
    // take the driver's texts. FALSE when nothing changed.
    BOOL EditAddress(ROWCOL row);

    CDaoRecordset* OnGetRecordset() override;
    void OnInitColumn(ROWCOL col, const CString& field) override;
    void OnColumnsInitialized() override;
    void OnAddNewRecord(CDaoRecordset* recordset) override;

protected:
    BOOL OnPushButton(ROWCOL row, ROWCOL col) override;

private:
    std::unique_ptr<MDCTagsOfGroupSet> tags_;
    tagFIELDREC field_{};
    MECPlcDriver* driver_ = nullptr;
    LONG groupId_ = 0;
    TagAddressEditor editAddress_;
};

class PAVIMOTEXT_EXPORT CTagBenchDlg : public CDialog {
public:
    CTagBenchDlg(const tagFIELDREC& field, MDCTagMgr& groups, MDCDbMgr& database, MECPlcDriver* driver,
                 CWnd* parent = nullptr);
    ~CTagBenchDlg() override;

    void SetPreset(LONG groupId, const CString& tagName) {
        presetGroup_ = groupId;
        presetTag_ = tagName;
    }
    void SetAddressEditor(TagAddressEditor editor) { grid_.SetAddressEditor(std::move(editor)); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    CTagGridWnd& GetGrid() { return grid_; }
    CTreeCtrl& GetTree() { return tree_; }
    // Shows the tags of the group of a tree item.
    void ShowGroupOf(HTREEITEM item);

protected:
    void OnTreeSelChanged(NMHDR* header, LRESULT* result);

private:
    void fillTree();

    MDCTagMgr& groups_;
    MDCDbMgr& database_;
    tagFIELDREC field_;
    MECPlcDriver* driver_;
    CTreeCtrl tree_;
    // The tree's pictures: 0 the dictionary, 1 a group.
    HIMAGELIST images_ = nullptr;
    CTagGridWnd grid_;
    LONG presetGroup_ = 0;
    CString presetTag_;
    bool inTransaction_ = false;
    DECLARE_MESSAGE_MAP()
};
