/*
 * Turns the table items of a report into the tree of printable data sets, and converts panel page
 * choices between numbers and typed text. BuildPrintSelection walks the report's sections, makes
 * one node for each listed item and then lays the remembered check marks over the nodes. Marks are
 * matched to nodes by position alone: a set first, then its sub data sets, the order in which
 * CheckStatesOf writes them, so the two walks must change together. FormatPageList shortens page
 * numbers to ranges, and ParsePageList reads such text back as ascending numbers without
 * duplicates.
 */
#include "reportprint/PrintSelection.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <string>

#include "reportitemdialogs/TableDialogs.h"
#include "reportlayout/ReportTree.h"
#include "reportshell/ReportText.h"
#include "reportshell/SECFileSystem.h"
#include "reporttableitems/DisplayPreviewItem.h"
#include "reporttableitems/TableItems.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"

namespace {

constexpr int kFirstTableCode = tableitems::kFirstTableCode;
// Inclusive. The sub data set codes 220 to 224 lie above it, so an item of such a kind gets no
// node of its own.
constexpr int kLastListedCode = 219;
constexpr int kDisplayPreviewCode = kFirstTableCode + CTableMirakPageViewItem::kKind;
// The obsolete macro definitions table prints nothing.
constexpr int kObsoleteCode = 217;
// The report's first section (cover) and last two (closing pages, headers
// and footers) hold no data sets.
constexpr int kLeadingSections = 1;
constexpr int kTrailingSections = 2;
constexpr int kBodyPage = 1;

// The sub data sets of a display preview in their printed order: the flag
// of the item's record, the kind code and the name.
struct SubDataSet {
    // Index into the flags array of the item's record, not a bit mask.
    int flag;
    int kind;
    UINT name;
};
constexpr SubDataSet kSubDataSets[] = {
    {CTableMirakPageViewItem::kPagePicture, 213, IDS_KIND_DISPLAY_PREVIEW},
    {CTableMirakPageViewItem::kKeyMacros, 220, IDS_KIND_PANEL_KEY_MACROS},
    {CTableMirakPageViewItem::kPictures, 221, IDS_KIND_PICTURES},
    {CTableMirakPageViewItem::kTouchCells, 222, IDS_KIND_GRAPHICS_COMPONENTS},
    {CTableMirakPageViewItem::kVariables, 223, IDS_KIND_DATA_FIELDS},
    {CTableMirakPageViewItem::kRecipes, 224, IDS_KIND_RECIPES},
};

// Returns null for an unlisted kind, which the caller skips. The node keeps a plain pointer to the
// item, so the item has to outlive the selection's use of it.
std::unique_ptr<CItemDesc> DataSetOf(CBasicItem& item, int section, int index) {
    const int kind = item.GetType();
    const bool listed = kind >= kFirstTableCode && kind <= kLastListedCode && kind != kObsoleteCode;
    if (!listed) return nullptr;
    auto set = std::make_unique<CItemDesc>();
    set->m_nSectionIndex = section;
    set->m_nItemIndex = index;
    set->m_nKind = kind;
    set->m_pTableItem = &item;
    if (kind != kDisplayPreviewCode) {
        set->m_strName = GetTableTypeName(kind - kFirstTableCode);
        return set;
    }
    set->m_strName = LoadReportText(IDS_PANEL_DISPLAY_PREVIEW);
    auto* preview = dynamic_cast<CTableMirakPageViewItem*>(&item);
    if (preview == nullptr) return set;
    const PageViewDataSets& flags = preview->GetDataSets();
    // A sub data set with a zero flag gets no node, so changing the flags also shifts the
    // positions of remembered marks.
    for (const SubDataSet& sub : kSubDataSets)
        if (flags.flags[sub.flag] != 0)
            set->m_subitems.push_back(std::make_unique<CSubitemDesc>(sub.kind, LoadReportText(sub.name)));
    return set;
}

void CollectDataSets(CPrintSelection& selection, const CReport& report) {
    // Exclusive bound: with five sections it is 3, so sections 1 and 2 are walked; with three or
    // fewer the loop does not run.
    const int last = report.GetSectionCount() - kTrailingSections;
    for (int s = kLeadingSections; s < last; ++s) {
        const CPage* page = report.GetSection(s)->GetPage(kBodyPage);
        const CElement* band = page != nullptr ? page->GetElement(0) : nullptr;
        if (band == nullptr) continue;
        // The index counts unlisted items too, so the stored item indexes can have gaps.
        for (int i = 0; i < band->GetItemCount(); ++i)
            if (auto set = DataSetOf(*band->GetItem(i), s, i)) selection.m_dataSets.push_back(std::move(set));
    }
}

// Takes the remembered marks one after another; a list shorter than the
// selection (a template edited since) leaves the rest checked.
void ApplyRememberedStates(CPrintSelection& selection, const std::vector<BYTE>& states) {
    std::size_t next = 0;
    // The position runs on from one set to the next. With alarms first and a preview of three sub
    // data sets, {0,1,0,1,1} clears alarms and the preview's first sub data set.
    auto take = [&](auto& checked) {
        if (next < states.size()) checked = states[next++] != 0 ? 1 : 0;
    };
    for (auto& set : selection.m_dataSets) {
        take(set->m_bChecked);
        for (auto& sub : set->m_subitems) take(sub->m_bChecked);
    }
}

}  // namespace

// Compares the top-level sets and does not descend into their sub data sets.
bool CPrintSelection::HasDataSetOfKind(int kind) const {
    return std::any_of(m_dataSets.begin(), m_dataSets.end(), [kind](const auto& set) { return set->m_nKind == kind; });
}

int BuildPrintSelection(std::unique_ptr<CPrintSelection>& selection, const PrintSelectionSources& sources,
                        bool remembered) {
    // Replaces the earlier selection at once, so pointers into that one are dead from here on.
    selection = std::make_unique<CPrintSelection>();
    if (remembered) {
        selection->m_strTemplateName = SECFileSystem::GetFileName(sources.templatePath);
        const int pages = sources.project != nullptr ? sources.project->GetNumOfPages() : 0;
        for (int p = 0; p < pages; ++p) selection->m_panelPageNames.push_back(sources.project->GetPageName(p));
    }
    if (sources.panelPages != nullptr) {
        for (const int number : sources.panelPages->GetSelectedNumbers())
            selection->m_panelPages.push_back(static_cast<UINT>(number));
        selection->m_nPanelPageCount = sources.panelPages->GetCount();
    }
    if (sources.report != nullptr) CollectDataSets(*selection, *sources.report);
    // Has to follow CollectDataSets, since the marks are written into nodes that already exist.
    if (remembered && sources.graph != nullptr && sources.graph->IsPrintSelectionValid())
        ApplyRememberedStates(*selection, sources.graph->GetPrintSelection());
    return kSelectionBuilt;
}

std::vector<BYTE> CheckStatesOf(const CPrintSelection& selection) {
    std::vector<BYTE> states;
    for (const auto& set : selection.m_dataSets) {
        states.push_back(set->m_bChecked);
        for (const auto& sub : set->m_subitems) states.push_back(static_cast<BYTE>(sub->m_bChecked));
    }
    return states;
}

CString FormatPageList(const std::vector<UINT>& pages) {
    std::string text;
    for (std::size_t i = 0; i < pages.size();) {
        // Extends the run while the next number is exactly one higher, so {1,2,3,5} gives "1-3,5".
        // Ranges are found only where the numbers ascend.
        std::size_t end = i;
        while (end + 1 < pages.size() && pages[end + 1] == pages[end] + 1) ++end;
        if (!text.empty()) text += ',';
        text += std::to_string(pages[i]);
        if (end > i) text += '-' + std::to_string(pages[end]);
        i = end + 1;
    }
    // A lone page is written as "4,". PiecesOf drops the empty piece after the comma, so the text
    // still parses back to page 4.
    if (pages.size() == 1) text += ',';
    return CString(text.c_str());
}

namespace {

// The non-empty pieces of a text between separators, as strtok finds them.
std::vector<std::string> PiecesOf(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// A typed number as atoi reads it, with numbers too long for an int read as
// the largest one (always above the page count) instead of overflowing.
long NumberOf(const std::string& text) {
    // Text without leading digits reads as 0, which MarkEntry refuses.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return std::clamp(value, 0L, static_cast<long>(INT_MAX));
}

// A single number is both front and back piece, making a range of one page. Reversed ranges such
// as "5-3" and entries of three numbers are refused.
bool MarkEntry(const std::string& entry, int pageCount, std::set<UINT>& marked) {
    const std::vector<std::string> numbers = PiecesOf(entry, '-');
    if (numbers.empty() || numbers.size() > 2) return false;
    const long first = NumberOf(numbers.front());
    const long last = NumberOf(numbers.back());
    if (first <= 0 || last <= 0 || first > pageCount || last > pageCount || last < first) return false;
    for (long page = first; page <= last; ++page) marked.insert(static_cast<UINT>(page));
    return true;
}

}  // namespace

bool ParsePageList(const CString& text, int pageCount, std::vector<UINT>& pages) {
    const std::vector<std::string> entries = PiecesOf(text.GetString(), ',');
    if (entries.empty()) return false;
    // Collected apart from the result, so a refused entry leaves the caller's pages untouched. The
    // set also sorts and merges: "3,1-2,2" becomes 1, 2, 3.
    std::set<UINT> marked;
    for (const std::string& entry : entries)
        if (!MarkEntry(entry, pageCount, marked)) return false;
    pages.assign(marked.begin(), marked.end());
    return true;
}
