// The object menu's dynamic items: the properties of a member of the
// clicked group, or of one of the objects under the click.
#include <algorithm>

#include "model/project/GroupData.h"
#include "pageview/commands/PageEditStrings.h"
#include "pageview/views/PageView.h"

void CPageViewBase::rememberMenuLists(CPavOb* clicked, const std::vector<CPavOb*>& members,
                                      const std::vector<CPavOb*>& covered) {
    m_pMenuGroup = clicked;
    m_menuGroupMembers = members;
    m_menuCoveredObjects = covered;
}

// The group's members belong to the group's object, which must still be
// the one selected object of the page.
void CPageViewBase::EditGroupMemberProperties(std::size_t index) {
    CPavOb* group = HasSingleSelection() ? GetFirstSelectedOb() : nullptr;
    auto* groupChunk = group ? dynamic_cast<CGroupData*>(group->GetChunk()) : nullptr;
    if (!groupChunk || group != m_pMenuGroup || index >= m_menuGroupMembers.size()) return;
    CPavOb* member = m_menuGroupMembers[index];
    SelectOb(member, 0);
    EditObProperties(member, m_lastClick);
    DeselectOb(member);
    groupChunk->RecalcRect();
    group->UpdateFromData();
}

// An object of the list that the page no longer shows is left alone.
void CPageViewBase::EditCoveredObjectProperties(std::size_t index) {
    DeselectOb(nullptr);
    if (index >= m_menuCoveredObjects.size()) return;
    CPavOb* object = m_menuCoveredObjects[index];
    const auto& objects = m_pObjects->GetObjects();
    if (std::find(objects.begin(), objects.end(), object) == objects.end()) return;
    SelectOb(object, 0);
    EditObProperties(object, m_lastClick);
}

void CPageView::OnGroupMemberItem(UINT id) { EditGroupMemberProperties(id - ID_FIRST_GROUP_MEMBER_ITEM); }

void CPageView::OnCoveredObjectItem(UINT id) { EditCoveredObjectProperties(id - ID_FIRST_COVERED_ITEM); }
