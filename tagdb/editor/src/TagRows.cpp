// Tag rows from pasted text and their records in a dictionary.
#include <memory>

#include "mdb/MDCTagItem.h"
#include "tagbench/resource.h"
#include "tagbench/DicMgr.h"
#include "tagbench/Dialogs.h"
#include "tagbench/GroupManager.h"
#include "tagbench/TagBench.h"
#include "tagbench/TagAddressConversion.h"
#include "tagbench/TagStrings.h"
#include "win32/codepage.h"

MDCTagItem* CDicMgr::MakeTagItem(const CString& dictionary, const CTagStrings* row, int, TagConversionReport* report) {
    if (row == nullptr || (*row)[kTagName].IsEmpty()) return nullptr;
    CGroupManager* manager = FindGroupManager(dictionary);
    if (manager == nullptr) return nullptr;
    return MakeTagItem(*manager, manager->GetModelId(), *row, report);
}

MDCTagItem* CDicMgr::MakeTagItem(CGroupManager& manager, int model, const CTagStrings& row,
                                 TagConversionReport* report) {
    const CTagStrings& fields = row;
    if (fields[kTagName].IsEmpty()) return nullptr;
    const TagAddressText text = ConvertTagAddress(manager.GetPlcMgr(), model, fields[kTagAddress], fields[kTagFormat]);
    // A row without an address stays without one, as a tag typed into the
    // grid by its name alone does. A row whose address the driver refused is
    // left out: the driver's own text would bind it to another address.
    if (fields[kTagAddress].IsEmpty())
        return new MDCTagItem(fields[kTagName], CString(), fields[kTagComment], text.dataFormat, fields[kTagGroup]);
    if (text.addressReplaced) {
        if (report != nullptr) report->refused.push_back({fields[kTagName], fields[kTagAddress]});
        return nullptr;
    }
    return new MDCTagItem(fields[kTagName], text.address, fields[kTagComment], text.dataFormat, fields[kTagGroup]);
}

CString RefusedAddressMessage(const TagConversionReport& report) {
    if (report.refused.empty()) return CString();
    // A long list is cut: the box must still fit the screen.
    constexpr std::size_t kNamed = 10;
    CString rows;
    for (std::size_t i = 0; i < report.refused.size() && i < kNamed; ++i) {
        if (i > 0) rows += ", ";
        rows += report.refused[i].tag + " (" + report.refused[i].address + ")";
    }
    if (report.refused.size() > kNamed) rows += ", ...";
    CString text;
    text.Format(tagbench::loadText(IDS_ADDRESSES_REFUSED).GetString(), static_cast<int>(report.refused.size()),
                rows.GetString());
    return text;
}

BOOL CDicMgr::CreateTagsFromRows(const CString& dictionary, const std::vector<CTagStrings>* rows,
                                 std::vector<MDCTagItem*>* items, int columns, TagConversionReport* report) {
    CGroupManager* manager = FindGroupManager(dictionary);
    const int model = manager != nullptr ? manager->GetModelId() : -1;
    CString prefix;
    UINT counter = 0;
    for (CTagStrings row : *rows) {
        if (row[kTagName].IsEmpty()) {
            if (counter == 0) {
                CTagNameInp dialog(AfxGetMainWnd());
                if (dialog.DoModal() != IDOK) return FALSE;
                prefix = dialog.m_strPrefix;
                counter = dialog.m_nStart;
            }
            row[kTagName].Format("%s%d", prefix.GetString(), counter);
            ++counter;
        }
        if (manager == nullptr) continue;
        if (MDCTagItem* item = MakeTagItem(*manager, model, row, report)) items->push_back(item);
    }
    return TRUE;
}

std::vector<CTagStrings> CDicMgr::SplitTagText(const char* text, std::size_t length, int columns) {
    std::vector<CTagStrings> rows;
    if (text == nullptr) return rows;
    CTagStrings row;
    int column = 1;
    CString field;
    auto store = [&] {
        if (column >= kTagName && column <= kTagComment) row[column] = field;
        field.Empty();
    };
    auto addRow = [&] {
        store();
        rows.push_back(row);
        row.Clear();
        column = 1;
    };
    bool pending = false;  // text (or a started row) since the last break
    std::size_t i = 0;
    while (i < length) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\0') {
            addRow();
            return rows;
        }
        if (c == '\t') {
            store();
            pending = true;
            ++i;
            if (++column >= columns) {
                // The row is full: the rest of its line is not read.
                rows.push_back(row);
                row.Clear();
                column = 1;
                pending = false;
                while (i < length && text[i] != '\n' && text[i] != '\r' && text[i] != '\0') ++i;
                if (i < length && text[i] == '\r') ++i;
                if (i < length && text[i] == '\n') ++i;
                if (i < length && text[i] == '\0') return rows;
            }
            continue;
        }
        if (c == '\r' || c == '\n') {
            addRow();
            pending = false;
            ++i;
            if (c == '\r' && i < length && text[i] == '\n') ++i;
            if (i < length && text[i] == '\0') return rows;
            continue;
        }
        // A lead byte takes its trail byte with it, when both are there.
        const std::size_t step = IsDBCSLeadByte(c) && i + 1 < length && text[i + 1] != '\0' ? 2 : 1;
        field += CString(text + i, static_cast<int>(step));
        pending = true;
        i += step;
    }
    // Text that ends without a break still is a line.
    if (pending) addRow();
    return rows;
}

BOOL CDicMgr::ParseTagText(const CString& dictionary, std::vector<MDCTagItem*>& items, const char* text,
                           std::size_t length, int columns, TagConversionReport* report) {
    const std::vector<CTagStrings> rows = SplitTagText(text, length, columns);
    return CreateTagsFromRows(dictionary, &rows, &items, columns, report);
}
