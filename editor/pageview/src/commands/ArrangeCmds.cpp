#include "pageview/commands/ArrangeCmds.h"

#include <algorithm>

#include "model/pages/CharShapeData.h"
#include "model/project/GroupData.h"
#include "model/text/StaticText.h"
#include "model/pages/PageData.h"
#include "modelservices/PanelDescription.h"
#include "pageview/commands/PageEditStrings.h"

namespace {

bool PanelDrawsByRank() { return model::CurrentPanelDescription().IsPixelAddressed(); }

CObDataChunkVector SortedByRank(const CObDataChunkVector& list) {
    CObDataChunkVector sorted(list);
    sorted.SortByZOrder();
    return sorted;
}

std::unique_ptr<CObAttribSnapshot> SnapshotLayersAndRanks(CPageData* page) {
    return std::make_unique<CObAttribSnapshot>(page ? CollectPageObjectsExpanded(*page) : CObDataChunkVector{},
                                               SNAP_LAYER | SNAP_RANK);
}

// The objects of the list that overlap the object, the object included, in
// list order.
CObDataChunkVector OverlapList(const CObDataChunkVector& list, const CObDataChunk* object) {
    CObDataChunkVector overlap;
    list.CollectOverlapping(object, &overlap);
    return overlap;
}

int IndexOf(const CObDataChunkVector& list, const CObDataChunk* object) {
    auto it = std::find(list.begin(), list.end(), object);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

// ---- text alignment ----------------------------------------------------------

CChangeObTextAlignCmd::CChangeObTextAlignCmd(PageEditHost* document, int pageNumber,
                                             const CObDataChunkVector& selection, BYTE alignment)
    : CPageObjectCmd(document, pageNumber), m_alignment(alignment), m_snapshot(selection, SNAP_ALIGNMENT) {
    m_bUndoable = 1;
    m_nLabelId = IDS_LABEL_CHANGE_TEXT_ALIGN;
}

int CChangeObTextAlignCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    if (!findPage()) return 1;
    for (CObDataChunk* object : m_snapshot.GetChunks())
        if (sOBHDR* record = object ? object->GetRecord() : nullptr) record->alignment = m_alignment;
    reportChange();
    return 1;
}

int CChangeObTextAlignCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    if (!findPage()) return 1;
    m_snapshot.Restore();
    reportChange();
    return 1;
}

// ---- drawing order -----------------------------------------------------------

CChangeObZOrderCmd::CChangeObZOrderCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& selection,
                                       int move)
    : CPageObjectCmd(document, pageNumber),
      m_selection(selection),
      m_nMove(move),
      m_snapshot(SnapshotLayersAndRanks(findPage())) {
    m_bUndoable = 1;
    m_nLabelId = IDS_LABEL_CHANGE_ZORDER;
}

void CChangeObZOrderCmd::moveOne(CObDataChunkVector& list, CObDataChunk* object) const {
    const bool byRank = PanelDrawsByRank();
    if (m_nMove == ZORDER_TO_BACK && byRank) {
        list.Remove(object);
        list.insert(list.begin(), object);
        return;
    }
    if (m_nMove == ZORDER_TO_FRONT && byRank) {
        list.Remove(object);
        list.push_back(object);
        return;
    }
    const CObDataChunkVector overlap = OverlapList(list, object);
    const int at = IndexOf(overlap, object);
    CObDataChunk* anchor = nullptr;
    switch (m_nMove) {
        case ZORDER_TO_BACK:  // without drawing by rank: under the next lower overlapping object only
        case ZORDER_BACK:
            if (at > 0) anchor = overlap[at - 1];
            break;
        case ZORDER_TO_FRONT:
            // An object already highest among those it overlaps stays put.
            if (!overlap.empty() && overlap.back() != object) anchor = overlap.back();
            break;
        case ZORDER_FORWARD:
            if (at >= 0 && at + 1 < static_cast<int>(overlap.size())) anchor = overlap[at + 1];
            break;
        default:
            break;
    }
    if (!anchor) return;
    list.Remove(object);
    const bool before = m_nMove == ZORDER_TO_BACK || m_nMove == ZORDER_BACK;
    if (before)
        list.InsertBefore(anchor, object);
    else
        list.InsertAfter(anchor, object);
}

int CChangeObZOrderCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    CPageData* page = findPage();
    if (!page) return 1;
    CObDataChunkVector list = SortedByRank(page->GetDrawingList());
    const CObDataChunkVector selection = SortedByRank(m_selection);
    for (auto it = selection.rbegin(); it != selection.rend(); ++it)
        if (IndexOf(list, *it) >= 0) moveOne(list, *it);
    list.ExpandGroups();
    list.RenumberZOrder();
    page->RebuildDrawList();
    reportChange();
    return 1;
}

int CChangeObZOrderCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    CPageData* page = findPage();
    if (!page) return 1;
    m_snapshot->Restore();
    page->RebuildDrawList();
    reportChange();
    return 1;
}

// ---- group -------------------------------------------------------------------

CGroupObCmd::CGroupObCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& selection)
    : CPageObjectCmd(document, pageNumber),
      m_selection(selection),
      m_pGroup(new CGroupData),
      m_snapshot(SnapshotLayersAndRanks(findPage())) {
    // A group that holds members.
    m_pGroup->GetRecord()->subKind = 1;
    m_bUndoable = 1;
    m_nLabelId = IDS_LABEL_GROUP;
}

CGroupObCmd::~CGroupObCmd() {
    if (m_nState != PAVCMD_EXECUTED) delete m_pGroup;
}

int CGroupObCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    CPageData* page = findPage();
    if (!page || m_selection.empty()) return 1;
    const WORD layer = static_cast<WORD>(EditorLayerState().currentLayer);
    // Every object of the page, members of groups included, so that the
    // renumbering from the end has a rank for each.
    CObDataChunkVector list;
    page->CollectObjects(list);
    list.SortByZOrder();
    const CObDataChunkVector selection = SortedByRank(m_selection);
    // Each group of a page needs its own number for its members to name.
    const int number = CGroupData::FirstFreeGroupNumber(list, 1);
    if (number > 0) m_pGroup->SetGroupNumber(number);
    m_pGroup->ClearMembers();
    for (CObDataChunk* member : selection) {
        member->GetRecord()->layer = layer;
        m_pGroup->AddMember(member, false);
    }
    m_pGroup->RecalcRect();
    m_pGroup->GetRecord()->layer = layer;
    list.InsertAfter(selection.back(), m_pGroup);
    list.AssignZOrder();
    page->AddObject(m_pDoc->GetServices(), m_pGroup, true, true);
    reportChange();
    return 1;
}

int CGroupObCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    CPageData* page = findPage();
    if (!page || m_selection.empty()) return 1;
    m_pGroup->Ungroup();
    page->RemoveObject(m_pDoc->GetServices(), m_pGroup->GetNumber(), false, false);
    m_snapshot->Restore();
    page->RebuildDrawList();
    reportChange();
    return 1;
}

// ---- ungroup -----------------------------------------------------------------

CUnGroupObCmd::CUnGroupObCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& selection)
    : CPageObjectCmd(document, pageNumber), m_snapshot(SnapshotLayersAndRanks(findPage())) {
    for (CObDataChunk* object : selection) {
        auto* group = object && object->GetKindCode() == OBTYPE_GROUP ? dynamic_cast<CGroupData*>(object) : nullptr;
        if (!group) continue;
        m_groups.push_back(group);
        m_members.push_back(group->GetMembers());
    }
    m_bUndoable = 1;
    m_nLabelId = IDS_LABEL_UNGROUP;
}

CUnGroupObCmd::~CUnGroupObCmd() {
    if (m_nState == PAVCMD_EXECUTED)
        for (CGroupData* group : m_groups) delete group;
}

int CUnGroupObCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    CPageData* page = findPage();
    if (!page) return 1;
    for (CGroupData* group : m_groups) {
        group->Ungroup();
        page->RemoveObject(m_pDoc->GetServices(), group->GetNumber(), false, false);
    }
    page->RebuildDrawList();
    reportChange();
    return 1;
}

int CUnGroupObCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    CPageData* page = findPage();
    if (!page) return 1;
    m_snapshot->Restore();
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        m_groups[i]->ClearMembers();
        for (CObDataChunk* member : SortedByRank(m_members[i])) m_groups[i]->AddMember(member, false);
        page->AddObject(m_pDoc->GetServices(), m_groups[i], true, true);
    }
    reportChange();
    return 1;
}

// ---- character rectangles to text ----------------------------------------------

namespace {

CTTFText* TextForShape(CCharShapeData& shape, int languageCount) {
    auto* text = new CTTFText;
    text->SetLanguageCount(languageCount);
    const std::string characters = shape.BoxText();
    for (int language = 0; language < languageCount; ++language) text->SetText(language, characters);
    text->SetRectExact(shape.GetRect());
    text->SetNumber(shape.GetNumber());
    sOBHDR& to = *text->GetRecord();
    const sOBHDR& from = *shape.GetRecord();
    to.layer = from.layer;
    to.drawMode = from.drawMode;
    to.colour2 = from.colour2;
    to.colour4 = from.colour2;
    to.colour3 = from.colour1;
    return text;
}

}  // namespace

CRectObToCharObCmd::CRectObToCharObCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& selection,
                                       int languageCount)
    : CPageObjectCmd(document, pageNumber) {
    for (CObDataChunk* object : selection) {
        auto* shape = dynamic_cast<CCharShapeData*>(object);
        if (!shape || !shape->GetRecord()) continue;
        m_shapes.push_back(shape);
        m_texts.push_back(TextForShape(*shape, std::max(1, languageCount)));
    }
    m_nLabelId = IDS_LABEL_CONVERT_RECTANGLE;
}

CRectObToCharObCmd::~CRectObToCharObCmd() {
    // Whatever is off the page belongs to the command: the shapes once it
    // ran, the new texts before and after it was undone.
    if (m_bConverted) {
        for (CCharShapeData* shape : m_shapes) delete shape;
    } else {
        for (CTTFText* text : m_texts) delete text;
    }
}

int CRectObToCharObCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    CPageData* page = findPage();
    if (!page) return 1;
    for (CCharShapeData* shape : m_shapes) page->GetList(model::PageList::SvgObjects).Remove(shape);
    for (CTTFText* text : m_texts) page->GetList(model::PageList::StaticTexts).push_back(text);
    m_bConverted = true;
    page->RebuildDrawList();
    m_pDoc->BroadcastCommand(this);
    m_bUndoable = 1;
    return 1;
}

int CRectObToCharObCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    CPageData* page = findPage();
    if (!page) return 1;
    for (CTTFText* text : m_texts) page->GetList(model::PageList::StaticTexts).Remove(text);
    for (CCharShapeData* shape : m_shapes) page->GetList(model::PageList::SvgObjects).push_back(shape);
    m_bConverted = false;
    page->RebuildDrawList();
    m_pDoc->BroadcastCommand(this);
    return 1;
}
