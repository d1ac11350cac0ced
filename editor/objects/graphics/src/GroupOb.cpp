/*
 * Presents a group to the editor as one object that owns its members. AttachData builds an editor
 * object for each member chunk, and drawing, language changes, rectangle updates and searches then
 * walk that list, reaching into nested groups. m_owned keeps the members alive while m_members
 * holds plain pointers in walking order, so the two are emptied and filled together. Attaching
 * again destroys the members, so pointers handed out by the searches last only until the next
 * AttachData or UpdateFromData.
 */
#include <algorithm>

#include "GraphicsModule.h"
#include "graphics/SVGOb.h"
#include "model/project/GroupData.h"
#include "modelservices/PanelDescription.h"
#include "kernel/objects/ObjectKindTable.h"
#include "kernel/objects/PavObList.h"
#include "graphics/resource.h"

namespace {

// What a sheet's Cancel button answers: a group has no sheet, so nothing
// ever changes.
constexpr int kNoSheet = 32904;

// A member's rectangle placed into a target as the group's rectangle is.
model::Rect MapInto(const model::Rect& member, const model::Rect& group, const model::Rect& target) {
    // A group without width or height would otherwise divide by zero below.
    const LONG gw = std::max<LONG>(1, group.Width()), gh = std::max<LONG>(1, group.Height());
    // Multiplies before dividing to keep precision in whole numbers. With a group at 10 and 40
    // wide, and a target at 100 and 80 wide, a member edge at 30 lands at 100 + 20 * 80 / 40 =
    // 140.
    auto x = [&](LONG v) { return target.left + (v - group.left) * target.Width() / gw; };
    auto y = [&](LONG v) { return target.top + (v - group.top) * target.Height() / gh; };
    return {x(member.left), y(member.top), x(member.right), y(member.bottom)};
}

}  // namespace

void CGroupOb::AttachData(CObDataChunk* chunk) {
    CSVGOb::AttachData(chunk);
    // The plain pointers go before the objects they point to.
    m_members.clear();
    m_owned.clear();
    const auto* group = dynamic_cast<const CGroupData*>(chunk);
    if (!group) return;
    const bool graphic = model::CurrentPanelDescription().IsPixelAddressed();
    for (CObDataChunk* memberChunk : group->GetMembers()) {
        std::unique_ptr<CPavOb> member = CreateEditorObject(memberChunk);
        // A chunk for which no editor object can be made is left out of the group's display; the
        // chunk itself stays in the data.
        if (!member) continue;
        member->SetLanguage(m_nLanguage);
        if (graphic) InsertByOrder(m_members, member.get());
        else InsertByLayout(m_members, member.get());
        m_owned.push_back(std::move(member));
    }
}

// Members draw at their own places; a target other than the group's own
// rectangle takes them along in proportion.
void CGroupOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    // The members come first and the group's own drawing last, so it lies over them. For a nested
    // group the placed rectangle becomes its target, and the scaling repeats one level down.
    for (CPavOb* member : m_members) {
        if (!target) {
            member->Draw(dc, nullptr, flags);
            continue;
        }
        const model::Rect placed = MapInto(member->GetRect(), m_rect, *target);
        member->Draw(dc, &placed, flags);
    }
    CSVGOb::Draw(dc, target, flags);
}

void CGroupOb::DrawShaded(CDC* dc, const model::Rect* target) {
    for (CPavOb* member : m_members) {
        if (!target) {
            member->DrawShaded(dc, nullptr);
            continue;
        }
        const model::Rect placed = MapInto(member->GetRect(), m_rect, *target);
        member->DrawShaded(dc, &placed);
    }
}

void CGroupOb::SetLanguage(int language) {
    CSVGOb::SetLanguage(language);
    for (CPavOb* member : m_members) member->SetLanguage(language);
}

void CGroupOb::RectFromData() {
    CSVGOb::RectFromData();
    for (CPavOb* member : m_members) member->RectFromData();
}

void CGroupOb::UpdateFromData() {
    // Rebuilds the members from the chunk, so added or removed ones are picked up before each is
    // updated.
    AttachData(m_pChunk);
    for (CPavOb* member : m_members) member->UpdateFromData();
}

int CGroupOb::EditProperties(CWnd*, CObDataChunk*) { return kNoSheet; }

void CGroupOb::GetDescription(CString& text) const { text = graphics::OwnString(IDS_GROUPED_OBJECTS); }

// Appends to the list without clearing it and returns how many were added. A nested group is
// searched without a hit test of its own and is never added itself, only its members.
int CGroupOb::CollectHitMembers(std::vector<CPavOb*>& out, int x, int y) const {
    int count = 0;
    for (CPavOb* member : m_members) {
        if (const auto* nested = dynamic_cast<const CGroupOb*>(member)) {
            count += nested->CollectHitMembers(out, x, y);
            continue;
        }
        if (member->HitTest({x, y})) {
            out.push_back(member);
            ++count;
        }
    }
    return count;
}

CPavOb* CGroupOb::FindMemberById(DWORD id) const {
    // Depth first: a member is compared before its own members, and the first match wins. The
    // group itself is not compared.
    for (CPavOb* member : m_members) {
        if (member->GetId() == id) return member;
        if (const auto* nested = dynamic_cast<const CGroupOb*>(member))
            if (CPavOb* found = nested->FindMemberById(id)) return found;
    }
    return nullptr;
}

CPavOb* CGroupOb::FindMemberByChunk(const CObDataChunk* chunk) const {
    for (CPavOb* member : m_members) {
        // Compares addresses, so a copy of a member's chunk is not found.
        if (member->GetChunk() == chunk) return member;
        if (const auto* nested = dynamic_cast<const CGroupOb*>(member))
            if (CPavOb* found = nested->FindMemberByChunk(chunk)) return found;
    }
    return nullptr;
}
