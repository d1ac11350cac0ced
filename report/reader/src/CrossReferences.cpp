// Every controller variable of the project with the pages and global users
// that refer to it. A variable is its address text: two references merge when
// their texts are equal byte for byte.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ProjectRecordOffsets.h"
#include "rpproject/CProject.h"

using rpproject::BlockView;
using namespace projectrecord;

namespace {

// The address formatter's text for an address it cannot resolve.
const char kUnresolved[] = "PLCAddr: ?";
// Set in the number given to PreparePageTouchesListEx and GetSpecialPageName to mark a special
// page: special page 3 is 0x8003.
constexpr WORD kSpecialPageBit = 0x8000;
constexpr int kSpecialPageCount = 9;
constexpr int kCommonObjects = 0xEE00;

// The table is indexed by the distance from XREF_ALARMS, so its order must follow the order of the
// XREF codes: XREF_ALARMS + 2 gives "Transfer jobs". A code outside the range gives null, which
// the caller has to test.
const char* categoryText(unsigned code) {
    static const char* const kCategories[] = {"Alarms", "RDA", "Transfer jobs", "Trend buffers", "Key macros"};
    return code >= XREF_ALARMS && code <= XREF_KEY_MACROS ? kCategories[code - XREF_ALARMS] : nullptr;
}

CString decimal(unsigned value) {
    CString text;
    text.Format("%d", value);
    return text;
}

}  // namespace

// ---- CMacroPosDescArray

void CMacroPosDescArray::AddMacroDesc(CString name, CString position) {
    // A linear search by name keeps one entry per variable, in the order in which the names first
    // arrive. A position already held is ignored, so collectors may report the same place
    // repeatedly without producing "Page: 4, 4".
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        auto* desc = static_cast<CMacroPosDesc*>(GetAt(i));
        if (desc->name != name) continue;
        for (INT_PTR p = 0; p < desc->positions.GetSize(); ++p)
            if (desc->positions.GetAt(p) == position) return;
        desc->positions.Add(position);
        return;
    }
    auto* desc = new CMacroPosDesc;
    desc->name = name;
    desc->positions.Add(position);
    // The array now holds the new entry by pointer, and later calls with the same name extend that
    // same object.
    Add(desc);
}

// Page numbers and XREF codes are both stored as decimal text, beside the names of special pages.
// CompactData turns the text back into a number to tell them apart, so page numbers must stay
// below XREF_ALARMS.
void CMacroPosDescArray::AddMacroDesc(CString name, unsigned int position) { AddMacroDesc(name, decimal(position)); }

// Turns the collected entries into display lines, at most two per variable: one for pages and one
// for global users. The result is the number of variables, not of lines; with a null list it is
// just that count and nothing is built.
int CMacroPosDescArray::CompactData(CObArray* lines, CString) {
    if (!lines) return static_cast<int>(GetSize());
    // The list owns its lines, so those of an earlier call are deleted before the pointers are
    // dropped. RemoveAll by itself would leak them.
    for (INT_PTR i = 0; i < lines->GetSize(); ++i) delete lines->GetAt(i);
    lines->RemoveAll();
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const auto* desc = static_cast<CMacroPosDesc*>(GetAt(i));
        // Both lines are built up front because one pass over the positions can feed either. A
        // line that received no item is deleted below instead of being added.
        auto* pageLine = new CVarPagesList;
        auto* globalLine = new CVarPagesList;
        pageLine->name = globalLine->name = desc->name;
        pageLine->text = "Page: ";
        globalLine->text = "Global: ";
        bool pageItems = false, globalItems = false;
        for (INT_PTR p = 0; p < desc->positions.GetSize(); ++p) {
            const CString& position = desc->positions.GetAt(p);
            // Text that does not start with a digit reads as 0, which puts a special page's name
            // on the page side. Its name, not the number, is what gets printed.
            const auto code = static_cast<unsigned>(std::atoi(position));
            if (code < XREF_ALARMS) {
                if (pageItems) pageLine->text += ", ";
                pageLine->text += position;
                pageItems = true;
            } else {
                if (globalItems) globalLine->text += ", ";
                globalItems = true;
                if (const char* category = categoryText(code)) globalLine->text += category;
            }
        }
        // The page line goes in before the global line of the same variable. SortReferencesList
        // never swaps equal names, so this order survives sorting.
        if (pageItems) lines->Add(pageLine);
        else delete pageLine;
        if (globalItems) lines->Add(globalLine);
        else delete globalLine;
    }
    return static_cast<int>(GetSize());
}

// ---- collecting

void CProject::FreeCrossReferenceData() {
    // The list owns its entries, and RemoveAll merely forgets the pointers, so the objects have to
    // be deleted first.
    for (INT_PTR i = 0; i < variableList_.GetSize(); ++i) delete variableList_.GetAt(i);
    variableList_.RemoveAll();
}

// Builds variableList_ from the data fields of the given pages, then copies the result into refs.
// The numbers in pages count from 1, while the lists and the stored page numbers count from 0.
// Without a loaded project or a page list it returns before clearing, so the previous result
// stays.
void CProject::PrepareVariablesCrossReference(CUIntArray* pages, CMacroPosDescArray& refs) {
    if (!loaded_ || !pages) return;
    FreeCrossReferenceData();
    // Finds the entry for an address without scanning variableList_. The map borrows the pointers;
    // the list owns the objects.
    std::map<std::string, CVarPagesList*> byName;
    for (INT_PTR n = 0; n < pages->GetSize(); ++n) {
        const UINT page = pages->GetAt(n) - 1;
        PreparePageVariablesList(static_cast<int>(page), true);
        while (const CVariableDesc* desc = GetNextVariableDescriptor()) {
            // The whole descriptor is skipped here, including its scaling, limit and index
            // addresses.
            if (desc->address == kUnresolved || (desc->fieldKind == 3 && desc->flags62[3] == 0)) continue;
            // One field can refer to several variables. They are gathered first and entered
            // afterwards, because a single unresolved scaling or limit reference discards the
            // field's own address too.
            std::vector<CString> candidates{desc->address};
            bool dropped = false;
            auto take = [&](const CString& text) {
                if (text == kUnresolved) dropped = true;
                else candidates.push_back(text);
            };
            if (desc->format == 0) {
                if (desc->scalingFromVariables)
                    for (int s = 0; s < 3 && !dropped; ++s) take(desc->scalingReference[s]);
                // Reference 1 is taken before reference 0. The order shows in the result, since
                // new entries are appended as their names first turn up.
                if (desc->limitsEnabled && desc->limitsFromVariables && !dropped) {
                    take(desc->limitReference[1]);
                    if (!dropped) take(desc->limitReference[0]);
                }
            }
            if (dropped) continue;
            // Index addresses are added without the unresolved test that take applies to the
            // scaling and limit references.
            if (desc->indexAddresses && (reinterpret_cast<const BYTE*>(&desc->field)[96] & 1))
                for (INT_PTR i = 0; i < desc->indexAddresses->GetSize(); ++i)
                    candidates.push_back(desc->indexAddresses->GetAt(i));
            for (const CString& name : candidates) {
                auto found = byName.find(name.GetString());
                if (found != byName.end()) {
                    CUIntArray& list = found->second->pages;
                    // Comparing with the last page is enough to drop repeats within a page,
                    // because all fields of one page are handled in one run.
                    if (list.GetSize() == 0 || list.GetAt(list.GetSize() - 1) != page) list.Add(page);
                    continue;
                }
                auto* entry = new CVarPagesList;
                entry->name = name;
                entry->text = "Data field on page(s): ";
                entry->pages.Add(page);
                variableList_.Add(entry);
                byName.emplace(name.GetString(), entry);
            }
        }
        // The descriptors are read from the list prepared for this page, so it is released only
        // after the last one has been used, and before the next page is prepared.
        FreeVariablesList();
    }
    for (INT_PTR i = 0; i < variableList_.GetSize(); ++i) {
        const auto* entry = static_cast<CVarPagesList*>(variableList_.GetAt(i));
        // Back to numbering from 1 for display: stored page 0 is reported as page 1.
        for (INT_PTR p = 0; p < entry->pages.GetSize(); ++p) refs.AddMacroDesc(entry->name, entry->pages.GetAt(p) + 1);
    }
}

void CProject::AddTouchesReferencesToList(CMacroPosDescArray& refs) {
    // Without touch objects no list is prepared, so none is read.
    if (!loaded_ || !IsTouches()) return;
    const int pages = GetNumOfPages();
    // One index runs through ordinary pages, then special pages, then the common objects as its
    // last step. With 5 ordinary pages, index 4 is page 5 and index 5 is special page 0x8001.
    for (int i = 0; i <= pages + kSpecialPageCount + 1; ++i) {
        CString position;
        bool common = false;
        int count = 0;
        if (i < pages) {
            count = PreparePageTouchesListEx(i, false);
            position = decimal(static_cast<unsigned>(i + 1));
        } else if (i < pages + kSpecialPageCount + 1) {
            const int special = (i - pages + 1) | kSpecialPageBit;
            count = PreparePageTouchesListEx(special, false);
            position = GetSpecialPageName(special);
        } else {
            // Common objects come last, so leaving the loop here skips nothing else and still
            // reaches the final FreeTouchesList.
            if (!IsTouch() || !AreTrendBuffersSupported()) break;
            count = PreparePageTouchesListEx(kCommonObjects, true);
            common = true;
        }
        auto add = [&](const CString& text, const CString& where) {
            // An empty text means there is nothing to list; without this test all such objects
            // would merge under one empty name.
            if (!text.IsEmpty()) refs.AddMacroDesc(text, where);
        };
        // The list cursors wrap around, so the walk goes by the count.
        for (int n = 0; n < count; ++n) {
            CTouchDesc* desc = common ? GetNextCommonObject() : GetNextTouchDescriptor();
            if (!desc) break;
            bool used = false;
            switch (desc->touchKind) {
                case 2: add(desc->GetButtonReferenceStr(), position); break;
                case 3:
                    add(desc->GetButtonReferenceStr(), position);
                    add(desc->GetLightReferenceStr(), position);
                    break;
                case 4:
                    for (int p = 0; p < desc->GetSwitchPositions(); ++p) add(desc->GetSwitchReferenceStr(p), position);
                    break;
                case 5: add(desc->GetLightReferenceStr(), position); break;
                case 6: {
                    const CString text = desc->GetButtonReferenceStr();
                    // These two texts are messages in place of an address and would otherwise be
                    // listed as variables.
                    if (text != "PLCAddr: Unknown error!" && text != "Not attached.") add(text, position);
                    break;
                }
                case 7:
                    for (trBufferReferenceType type : {TRB_CONTROL_SOURCE, TRB_START, TRB_STOP, TRB_CLEAR, TRB_SAMPLING}) {
                        const CString text = desc->GetTrendBufferReferenceStr(type, used, false);
                        // Trend buffer references are filed under the global category, not under
                        // the page being walked. The call reports through used whether the
                        // reference applies.
                        if (used) add(text, decimal(XREF_TREND_BUFFERS));
                    }
                    break;
                case 8:
                    for (trReferenceType type : {TR_X_AXIS_MIN, TR_X_AXIS_MAX}) {
                        const CString text = desc->GetTrendReferenceStr(type, 0, used);
                        if (used) add(text, position);
                    }
                    break;
                case 9: add(desc->GetMeterInstrumentReferenceStr(), position); break;
                default: break;
            }
        }
        // The common list has its own release call, separate from the one for page lists after the
        // loop.
        if (common) FreeCommonTouchesList();
    }
    FreeTouchesList();
}

void CProject::AddMacrosReferencesToList(CMacroPosDescArray& refs) {
    if (!loaded_) return;
    for (int pass = 0; pass < 2; ++pass) {
        // Special pages are numbered 1 to 9 whatever the number of ordinary pages.
        const int last = pass == 0 ? GetNumOfPages() : kSpecialPageCount;
        // Only the numbers that the macro table holds can be selected: going by
        // them, not by every page number up to the stated count, keeps the walk
        // to what the file holds, in the same page order.
        for (const int page : macroPageNumbers(pass)) {
            // The table may hold numbers beyond the stated range, so they are checked before
            // selection.
            if (page < 1 || page > last) continue;
            if (!SelectPage(page, pass)) continue;
            // Macros on ordinary pages are all reported as the one category "Key macros"; those on
            // special pages keep the page's name.
            const CString position = pass == 0 ? decimal(XREF_KEY_MACROS) : GetSpecialPageName(page);
            for (int key = 0; key < GetNumOfKeysOnPage(); ++key) {
                // The selection goes from page to key to Update, and the states and primitives are
                // read from what was selected last. A key that fails either step is passed over.
                if (!SelectKey(key) || !Update()) continue;
                for (int state = 0; state < GetNumOfKeyStates(); ++state)
                    for (int n = 0; n < GetNumberOfDefinedPrimitives(state); ++n) {
                        const CString variable = GetPrimitiveVariableName(state, n);
                        if (!variable.IsEmpty()) refs.AddMacroDesc(variable, position);
                    }
            }
        }
    }
}

void CProject::AddRecipeReferencesToList(CMacroPosDescArray& refs) {
    if (!loaded_) return;
    // The two arrays run in parallel, so the walk ends with the shorter one. The first string of a
    // field is its reference, and the page index counts from 0.
    for (INT_PTR r = 0; r < recipePages.GetSize() && r < recipePageIndexes.GetSize(); ++r) {
        const auto* fields = static_cast<CObArray*>(recipePages.GetAt(r));
        for (INT_PTR f = 0; f < fields->GetSize(); ++f) {
            const auto* values = static_cast<CStringArray*>(fields->GetAt(f));
            if (values->GetSize() > 0 && !values->GetAt(0).IsEmpty())
                refs.AddMacroDesc(values->GetAt(0), static_cast<unsigned>(recipePageIndexes.GetAt(r)) + 1);
        }
    }
}

void CProject::AddAlarmReferencesToList(CMacroPosDescArray& refs) {
    if (!loaded_) return;
    for (int block = 0; block < GetNumOfAlarmBlocks(); ++block) {
        alarm_block_desc desc;
        if (GetAlarmBlockData(block, &desc) && !desc.reference.IsEmpty()) refs.AddMacroDesc(desc.reference, XREF_ALARMS);
    }
}

void CProject::AddRDAReferencesToList(CMacroPosDescArray& refs) {
    if (!loaded_) return;
    auto add = [&](const CString& reference, const CString& node) {
        if (reference.IsEmpty()) return;
        // The node becomes part of the name, so the same address on two nodes stays two variables:
        // "D10" with node "3" is listed as "D10 3".
        refs.AddMacroDesc(node.IsEmpty() ? reference : reference + " " + node, XREF_RDA);
    };
    for (int type : {RDA_ALARM, RDA_KEYS, RDA_PANEL, RDA_PLC}) {
        const RDASectionData area = RDAGetReservedArea(type);
        if (area.enabled) add(area.reference, area.node);
    }
    const BlockView mailbox = image_.follow(kReservedArea);
    // The size is checked first because the mailbox reference is read straight from the project
    // image.
    if (mailbox.holds(kMailboxReference, sizeof(uPLCADR))) {
        const auto reference = mailbox.read<uPLCADR>(kMailboxReference);
        add(referenceText(reference), plcData_.GetMirNETNode(project_, reference));
    }
}

void CProject::AddTJobReferencesToList(CMacroPosDescArray& refs) {
    if (!loaded_) return;
    for (int job = 0; job < TJOBGetJobs(); ++job)
        for (const CString& text : {TJOBSourceReference(job), TJOBDestinationReference(job)})
            if (!text.IsEmpty()) refs.AddMacroDesc(text, XREF_TRANSFER_JOBS);
}

// ---- the display lines

bool CProject::isStringBefore(CString a, CString b) {
    // Only the common length is compared, so a text and its own prefix count as equal: neither
    // "D1" nor "D10" is before the other. Digits compare as characters, which puts "D10" before
    // "D9".
    const std::size_t length = std::min<std::size_t>(a.GetLength(), b.GetLength());
    const char* left = a.GetString();
    const char* right = b.GetString();
    for (std::size_t i = 0; i < length; ++i) {
        // Compared as signed bytes: accented letters sort before plain ones.
        const auto x = static_cast<signed char>(left[i]), y = static_cast<signed char>(right[i]);
        if (x != y) return x < y;
    }
    return false;
}

void CProject::SortReferencesList(CObArray* lines) {
    if (!lines || lines->GetSize() < 2) return;
    // Passes repeat until one makes no swap. The test must stay strict: if equal names were
    // swapped as well, each pass would report a swap and the loop would not end.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (INT_PTR i = 0; i + 1 < lines->GetSize(); ++i) {
            auto* first = static_cast<CVarPagesList*>(lines->GetAt(i));
            auto* second = static_cast<CVarPagesList*>(lines->GetAt(i + 1));
            if (!isStringBefore(second->name, first->name)) continue;
            // The contents change places while the objects stay where they are. Name and text are
            // all that CompactData fills in.
            std::swap(first->name, second->name);
            std::swap(first->text, second->text);
            swapped = true;
        }
    }
}

int CProject::GetNumOfDiffVariables() const { return loaded_ ? static_cast<int>(variableList_.GetSize()) : 0; }

CString CProject::GetDiffVariableName(int i) const {
    // Indexes follow the order in which the variables were found and are valid until the list is
    // next rebuilt or freed. Anything out of range gives an empty text.
    if (!loaded_ || i < 0 || i >= variableList_.GetSize()) return "";
    return static_cast<CVarPagesList*>(variableList_.GetAt(i))->name;
}

CString CProject::GetDiffVariablePages(int i) const {
    if (!loaded_ || i < 0 || i >= variableList_.GetSize()) return "";
    return static_cast<CVarPagesList*>(variableList_.GetAt(i))->text;
}
