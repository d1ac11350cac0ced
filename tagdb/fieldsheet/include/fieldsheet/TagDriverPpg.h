// The tag reference page: the controller page of a project that binds its
// fields to tag dictionaries. A tag chosen from the dictionary writes its
// address into the field through the plug-in, which then shows it read-only.
#pragma once

#include <string>

#include "fieldsheet_export.h"
#include "fieldsheet/FieldPropertySheet.h"

class MDCGroupMgr;
class MDCTagMgr;
class MDCTagItem;

class FIELDSHEET_EXPORT CTagDriverPpg : public CFieldDriverPpg {
    DECLARE_DYNAMIC(CTagDriverPpg)

public:
    // The group manager of the field's controller (not owned; null when the
    // project has no tag database for it).
    CTagDriverPpg(_tagDEFIELD* context, MECPlcDriver* driver, MDCGroupMgr* groups, BOOL showSigned);

    unsigned long GetPageType() override { return fieldsheet::kTagPage; }
    void OnInitPage() override;
    void RecreateDriverDialog() override;
    CString GetTagName() override;
    BOOL OnSetActive() override;

    void SetGroupManager(MDCGroupMgr* groups) { m_pGroupMgr = groups; }
    bool TagsEnabled() const { return m_bTagsOn; }
    const CString& GetGroupName() const { return m_strGroup; }
    const CString& GetTagOnlyName() const { return m_strTag; }
    const CString& GetPendingMessage() const { return m_strPending; }

    // Internal groups of the tag database, never offered.
    static bool IsInternalGroup(const CString& name);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The tips of the group and tag combos show their current text.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void BindFieldTag(bool first);
    void FillGroups();
    void FillTags(LONG groupId);
    void FillAllTags();
    void SelectTag(int index);
    void ApplyTag();
    void OnEnableTag();
    void OnGroupChanged();
    void OnTagChanged();
    // The "..." button: "Edit Tags" on the dictionary; after OK the tag
    // lists are read again.
    void OnEditTags();

    MDCTagMgr* tagManager() const;
    // The tag is offered for the field: its format and address fit.
    bool acceptsTag(const MDCTagItem& tag);
    // The field's address still is what the tag says.
    bool matchesField(const MDCTagItem& tag, bool first);
    void addTag(MDCTagItem* tag, const CString& text);
    void showTagControls(bool show);
    void enableTagControls(bool enable);
    void enableSheetOk(bool enable);
    void notifySheet();
    void pend(UINT id);
    WORD formatIdOf(const CString& name);

    MDCGroupMgr* m_pGroupMgr;
    CString m_strTag;
    CString m_strAddress;
    CString m_strComment;
    LONG m_lGroupId = -1;
    CString m_strGroup;
    CString m_strDataFormat;
    BYTE m_bLastFormat = 0;
    bool m_bTagsOn = false;
    CString m_strPending;
    std::u16string m_wideTip;
};
