/*
 * Lists the variable fields of one page in a four-column grid. FillFromProject prepares the page's
 * list, and writeField takes one descriptor per counted field, writes two basic rows and branches
 * on the kind of field. Controller fields branch again on their display format in
 * writeControllerField, whose helpers append limits, selector lists, messages or graph bitmaps.
 * Rows are only ever added at the end, so the first row index of a field stays valid while its
 * details are written. Once a dynamic graph has looked up a bitmap, the table is frozen and later
 * fills keep the finished grid.
 */
#include "reporttables/CTableVariableList.h"

#include <cmath>
#include <cstring>

#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CProject.h"
#include "win32/memory.h"

IMPLEMENT_SERIAL(CTableVariableList, CRpTable, 1)

namespace {

// Kinds without a value here, such as 4 and 5, fall through to the "unknown field" text in
// writeField.
enum FieldKind { kDateField = 0, kTimeField = 1, kControllerField = 2, kAttributeField = 3, kRecipeMenuField = 6 };
// The values must stay consecutive: writeControllerField subtracts kAscii or kTouchGraph from the
// format to index its arrays of names.
enum DisplayFormat {
    kNumeric = 0,
    kMessage = 1,
    kAscii = 2,
    kHorizontalBar = 3,
    kVerticalBar = 4,
    kDynamicGraph = 5,
    kTouchGraph = 6,
    kHorizontalTrend = 7,
    kVerticalTrend = 8,
};

// Bytes of the field record copy the table reads.
constexpr std::size_t kIndexFlags = offsetof(tagFIELDREC, indexFlags);  // bit 0 selector, 2-3 / 4-5 limits as text
// Two offsets are added because the format is a member of the address structure, which itself lies
// inside the field record.
constexpr std::size_t kDataFormat = offsetof(tagFIELDREC, address) + offsetof(sPLCADRCOMMON, format);
// The kind byte of a TrueType text object, whose font the message cells take.
constexpr BYTE kTrueTypeText = 37;
constexpr BYTE kLanguageFontFlag = 0x02;

constexpr float kRowHeight = 6;
constexpr int kTopLine = 1, kBottomLine = 2;
// Separates the two ways scaling values are held, judged by the first of them. Below this bound
// all three are printed as integers; from it upwards all three are read as the bits of a float.
constexpr unsigned kFloatScaling = 0xFFFFFF;

// Indexed directly by the data format code, so the order is fixed: code 4 gives "Word". Code 0 has
// no name.
const char* const kDataFormats[] = {"", "Bit", "Byte", "BCD", "Word", "BCD Word", "Double Word", "BCD Double Word", "ASCII"};

const BYTE* fieldBytes(const CVariableDesc& field) { return reinterpret_cast<const BYTE*>(&field.field); }
bool isSelector(const CVariableDesc& field) { return fieldBytes(field)[kIndexFlags] & 0x01; }
bool minimumIsText(const CVariableDesc& field) { return fieldBytes(field)[kIndexFlags] & 0x0C; }
bool maximumIsText(const CVariableDesc& field) { return fieldBytes(field)[kIndexFlags] & 0x30; }
WORD dataFormat(const CVariableDesc& field) {
    WORD format = 0;
    // Copied bytewise, since the offset into the record need not suit the alignment of a WORD.
    std::memcpy(&format, fieldBytes(field) + kDataFormat, sizeof format);
    return format;
}
// Read/write is bit 1 of the format flags, the fixed decimal point bit 0.
bool readWrite(const CVariableDesc& field) { return field.flag7bit1 != 0; }
bool fixedPoint(const CVariableDesc& field) { return field.floatingPoint != 0; }

CString accessText(const CVariableDesc& field) { return LoadReportText(readWrite(field) ? IDS_READ_WRITE : IDS_READ_ONLY); }

// Each attribute after the first uses a separate "next" text, chosen by whether the list is still
// empty. Blink with reverse therefore joins IDS_ATTR_BLINK and IDS_ATTR_REVERSE_NEXT, and a field
// with no attribute gives an empty string.
CString attributeList(const CVariableDesc& field) {
    CString list;
    if (field.flags62[0]) list = LoadReportText(IDS_ATTR_BLINK);
    if (field.flags62[1]) list += LoadReportText(list.IsEmpty() ? IDS_ATTR_HIGHLIGHT : IDS_ATTR_HIGHLIGHT_NEXT);
    if (field.flags62[2]) list += LoadReportText(list.IsEmpty() ? IDS_ATTR_REVERSE : IDS_ATTR_REVERSE_NEXT);
    return list;
}

// Reinterprets the bits and does not convert the number: 0x3F800000 becomes 1.0. Copying the bytes
// avoids reading a DWORD through a float pointer, which the language does not allow.
float asFloat(DWORD bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

CString scalingText(const CVariableDesc& field) {
    CString text;
    // A first value of 100 is printed as an integer, while 0x3F800000 lies above the bound and is
    // printed as 1.000000.
    if (field.scaling[0] < kFloatScaling)
        text.Format("Scaling: %ld,%ld,%ld", static_cast<long>(static_cast<LONG>(field.scaling[0])),
                    static_cast<long>(static_cast<LONG>(field.scaling[1])),
                    static_cast<long>(static_cast<LONG>(field.scaling[2])));
    else
        text.Format("Scaling: %f,%f,%f", static_cast<double>(asFloat(field.scaling[0])),
                    static_cast<double>(asFloat(field.scaling[1])), static_cast<double>(asFloat(field.scaling[2])));
    return text;
}

// A fixed-point limit: the signed stored number over 10 to the decimals.
float fixedLimit(DWORD stored, DWORD decimals) {
    // The cast to LONG comes before the division so that negative limits keep their sign:
    // 0xFFFFFF9C is -100 and gives -1.0 with two decimals, and 12345 gives 123.45.
    return static_cast<float>(static_cast<double>(static_cast<LONG>(stored)) / std::pow(10.0, static_cast<double>(decimals)));
}

CString limitsText(const CVariableDesc& field) {
    CString text;
    // The fixed point takes precedence over the radix. Radix 3 is the hexadecimal base, padded to
    // at least four digits, so 255 reads h00ff; other radixes print signed decimals.
    if (fixedPoint(field))
        text.Format("Min/max: %10.5f/%10.5f", static_cast<double>(fixedLimit(field.minimum, field.decimals)),
                    static_cast<double>(fixedLimit(field.maximum, field.decimals)));
    else if (field.radix == 3)
        text.Format("Min/max: h%04x/h%04x", static_cast<unsigned>(field.minimum), static_cast<unsigned>(field.maximum));
    else
        text.Format("Min/max: %ld/%ld", static_cast<long>(static_cast<LONG>(field.minimum)),
                    static_cast<long>(static_cast<LONG>(field.maximum)));
    return text;
}

// A limit held as text shows its reference unchanged, and value is then ignored. Minimum and
// maximum are decided separately, so a bar can mix a reference with a number.
CString limitText(bool isText, const CString& reference, DWORD value) {
    if (isText) return reference;
    CString text;
    text.Format("%ld", static_cast<long>(static_cast<LONG>(value)));
    return text;
}

// The list of language k of a message-list entry; null when there is none.
const CStringArray* messageList(const CVariableDesc& field, int entry, int k) {
    if (entry < 0 || entry >= field.messages.GetSize()) return nullptr;
    // The nesting is entry, then language, then the strings. Each level is range-checked and its
    // type tested at run time, so a missing or different element comes back as null, which
    // writeMessages treats as an empty list.
    const auto* perLanguage = dynamic_cast<const CObArray*>(field.messages.GetAt(entry));
    if (!perLanguage || k < 0 || k >= perLanguage->GetSize()) return nullptr;
    return dynamic_cast<const CStringArray*>(perLanguage->GetAt(k));
}

}  // namespace

CTableVariableList::CTableVariableList() { m_nNotFilled = 1; }

BOOL CTableVariableList::CheckEmpty(CProject* project) {
    // The page list is prepared only when a project is loaded and a page is set; the earlier tests
    // shield that call.
    m_bEmpty = !datatable::IsLoaded(project) || m_nPage == -1 || project->PreparePageVariablesList(m_nPage, false) == 0
                   ? 1
                   : 0;
    return m_bEmpty;
}

// Used when no page is set. It completes the grid and its settings by itself, so the caller
// returns straight after it.
void CTableVariableList::FillPlaceholder() {
    m_strTitle = GetTableTypeName(kKind);
    datatable::FillNotLoadedGrid(*this, kRowHeight);
    SetKeepWithNext(0, 0, 0, 1);
    m_bEmpty = 1;
    datatable::FinishSettings(*this, 0);
}

void CTableVariableList::FillFromProject(CProject* project) {
    m_nNotFilled = 0;
    // writeDynamicGraph sets m_bFrozen, and from then on a built table is left untouched by later
    // calls.
    if (m_bBuilt == 1 && m_bFrozen == 1) return;
    m_bBuilt = 1;
    m_pProject = project;
    m_bEmpty = 0;
    if (m_nPage == -1) {
        FillPlaceholder();
        return;
    }
    const bool loaded = datatable::IsLoaded(project);
    int count = 0;
    if (loaded) {
        project->PreparePageTouchesList(m_nPage, true);
        count = project->PreparePageVariablesList(m_nPage, false);
    }
    m_nContentsLevel = 2;
    datatable::PostTitle(*this, GetTableTypeName(kKind));
    // With fields to list, only the title row is created, since writeField appends everything
    // else. Without any, a second row is made along with the notice.
    m_nInitialRows = count > 0 ? 1 : 2;
    CreateGrid(m_nInitialRows, 4);
    for (int row = 0; row < m_nInitialRows; ++row) SetRowHeight(row, kRowHeight, 0);
    SetColumnWidth(0, 12);
    for (int column = 1; column < 4; ++column) SetColumnWidth(column, 40);
    datatable::BordersOff(*this);
    SetTextAlignment(kScopeAll, 0, 0, 36);
    MergeCells(0, 0, 0, 3);
    datatable::FinishTitleRow(*this, 1);
    SetKeepWithNext(0, 0, 0, 1);
    SetRowHeight(0, 20, 0);
    // A count of zero covers two situations, an unloaded project and a page without variables, and
    // the notice tells them apart.
    if (count == 0) {
        datatable::WriteMergedNotice(*this,
                                     loaded ? LoadReportText(IDS_VARIABLES_NOT_DEFINED).GetString() : kNotLoadedText);
    } else {
        m_bNoFields = 0;
        for (int i = 0; i < count; ++i) writeField(*project, i);
    }
    datatable::FinishSettings(*this, 0);
}

// index counts from 0 and is printed from 001. r is the first of the two basic rows; further
// details go to r + 1 or to appended rows.
void CTableVariableList::writeField(CProject& project, int index) {
    SetStatusText(2, datatable::FormatNumber(IDS_FIELD_STATUS, index));
    const CVariableDesc* field = project.GetNextVariableDescriptor();
    // A missing descriptor is passed over before any row is appended, so it leaves no empty entry,
    // though its number is not reused.
    if (!field) return;
    const int r = AppendRows(2, static_cast<int>(kRowHeight));
    if (index > 0)
        for (int column = 1; column <= 3; ++column) SetCellBorders(r, column, kTopLine, 0, 1, 0);
    CString text;
    text.Format("%03d", index + 1);
    SetCellText(r, 0, text.GetString());
    // Column and row are stored counting from 0 and shown counting from 1, while the size below is
    // printed as stored.
    text.Format(LoadReportText(IDS_FIELD_POSITION), static_cast<int>(field->column + 1), static_cast<int>(field->row + 1));
    SetCellText(r, 1, text.GetString());
    text.Format(LoadReportText(IDS_FIELD_SIZE), static_cast<int>(field->width), static_cast<int>(field->height));
    SetCellText(r + 1, 1, text.GetString());
    switch (field->fieldKind) {
        case kDateField:
        case kTimeField: {
            const bool date = field->fieldKind == kDateField;
            SetCellTextId(r, 2, date ? IDS_DATE_FIELD : IDS_TIME_FIELD);
            SetCellText(r, 3, (date ? project.GPIDateFormat() : project.GPITimeFormat()).GetString());
            SetTextStyle(kScopeCell, r, 2, 7);
            break;
        }
        case kControllerField: writeControllerField(project, *field, index, r); break;
        case kAttributeField:
            // The fourth flag selects between an attribute driven by an address, which is shown,
            // and fixed attributes, which are listed from the first three flags.
            if (field->flags62[3]) {
                SetCellTextId(r, 2, IDS_ATTRIBUTE_DYNAMIC);
                SetCellText(r, 3, field->address.GetString());
            } else {
                SetCellTextId(r, 2, IDS_ATTRIBUTE_STATIC);
                SetCellText(r, 3, attributeList(*field).GetString());
            }
            break;
        case kRecipeMenuField:
            SetCellTextId(r, 2, IDS_RECIPE_MENU_FIELD);
            SetTextStyle(kScopeCell, r, 2, 7);
            SetCellText(r, 3, attributeList(*field).GetString());
            // For a recipe menu, format is a yes or no about record numbers and not one of the
            // DisplayFormat values.
            SetCellTextId(r + 1, 2, field->format == 1 ? IDS_RECORD_NUMBERS_YES : IDS_RECORD_NUMBERS_NO);
            break;
        default:
            SetCellTextId(r, 2, IDS_UNKNOWN_FIELD);
            SetTextStyle(kScopeCell, r, 2, 7);
            break;
    }
}

void CTableVariableList::writeControllerField(CProject& project, const CVariableDesc& field, int index, int r) {
    const UINT kinds[] = {IDS_CONTROLLER_DATA, IDS_CONTROL_VARIABLE, IDS_RECIPE_FIELD_KIND};
    const bool selector = isSelector(field);
    // Storage kinds 0 to 2 have names of their own; the bound check keeps larger values from
    // indexing past the array.
    CString kind = LoadReportText(field.storageKind < 3 ? kinds[field.storageKind] : IDS_PLC_FIELD);
    if (selector) kind += LoadReportText(IDS_SELECTOR_SUFFIX);
    SetCellText(r, 2, kind.GetString());
    SetTextStyle(kScopeCell, r, 2, 7);
    switch (field.format) {
        case kNumeric: {
            const UINT bases[] = {IDS_NUMERIC_BINARY, IDS_NUMERIC_OCTAL, IDS_NUMERIC_DECIMAL, IDS_NUMERIC_HEXADECIMAL};
            // The mask keeps the index within the four names; radix 2 selects decimal.
            SetCellTextId(r + 1, 2, bases[field.radix & 3]);
            SetCellText(r, 3, field.address.GetString());
            SetCellText(r + 1, 3, accessText(field).GetString());
            writeNumericFacts(field, selector);
            if (selector) writeSelectorList(field, true);
            writeDataFormat(field);
            break;
        }
        case kMessage: {
            SetCellTextId(r + 1, 2, IDS_MESSAGE_FORMAT);
            SetCellText(r, 3, field.address.GetString());
            SetCellText(r + 1, 3, accessText(field).GetString());
            // Column 3 of both basic rows is already taken by the address and the access text, so
            // the limits need a row of their own. Bars show no access text and put theirs in r +
            // 1.
            const int m = AppendRows(1, -1);
            CString limits;
            limits.Format("Min/max: %ld/%ld", static_cast<long>(static_cast<LONG>(field.minimum)),
                          static_cast<long>(static_cast<LONG>(field.maximum)));
            SetCellText(m, 3, limits.GetString());
            if (selector) writeSelectorList(field, false);
            writeMessages(project, field, index, selector);
            break;
        }
        case kAscii:
        case kHorizontalBar:
        case kVerticalBar: {
            const UINT names[] = {IDS_ASCII_FIELD, IDS_HORIZONTAL_BAR, IDS_VERTICAL_BAR};
            SetCellTextId(r + 1, 2, names[field.format - kAscii]);
            SetCellText(r, 3, field.address.GetString());
            if (field.format != kAscii) {
                CString limits;
                limits.Format("Min/max: %s/%s",
                              limitText(minimumIsText(field), field.limitReference[0], field.minimum).GetString(),
                              limitText(maximumIsText(field), field.limitReference[1], field.maximum).GetString());
                SetCellText(r + 1, 3, limits.GetString());
            }
            if (selector) writeSelectorList(field, false);
            break;
        }
        case kDynamicGraph: writeDynamicGraph(project, field, r); break;
        case kTouchGraph:
        case kHorizontalTrend:
        case kVerticalTrend: {
            const UINT names[] = {IDS_TOUCH_GRAPH, IDS_HORIZONTAL_TREND, IDS_VERTICAL_TREND};
            SetCellTextId(r + 1, 2, names[field.format - kTouchGraph]);
            break;
        }
        default: SetCellTextId(r + 1, 2, IDS_UNKNOWN_FORMAT); break;
    }
}

// Scaling, limits and decimals, two to a row pair: column 2, then column 3.
void CTableVariableList::writeNumericFacts(const CVariableDesc& field, bool selector) {
    // column is the place of the next fact and f the first row of the current group. New rows are
    // appended only when a fact starts in column 2; one in column 3 shares the rows made for its
    // left neighbour.
    int column = 2, f = -1;
    // A group must be tall enough for the fact that may follow in column 3. With fixed scaling and
    // limits from variables, the scaling text fills one cell but reserves three rows, because the
    // limits beside it use f to f + 2. Scaling from variables takes four rows, which is enough for
    // either form.
    const int rows = field.limitsFromVariables ? 3 : 1;
    auto rowsFor = [&](int count) {
        if (column == 2) f = AppendRows(count, static_cast<int>(kRowHeight));
    };
    auto advance = [&column] { column = column == 3 ? 2 : 3; };
    if (field.scalingEnabled || field.scalingFromVariables) {
        if (field.scalingFromVariables) {
            rowsFor(4);
            SetCellTextId(f, column, IDS_SCALING_REFERENCE);
            SetCellText(f + 1, column, (CString("A1 = ") + field.scalingReference[0]).GetString());
            SetCellText(f + 2, column, (CString("A2 = ") + field.scalingReference[1]).GetString());
            SetCellText(f + 3, column, (CString("B = ") + field.scalingReference[2]).GetString());
        } else {
            rowsFor(rows);
            SetCellText(f, column, scalingText(field).GetString());
        }
        advance();
    }
    // Limits are shown only for fields that can be written. For a read-only field the next fact
    // moves up into the free column.
    if (readWrite(field)) {
        rowsFor(rows);
        if (field.limitsFromVariables) {
            SetCellText(f, column, "Min/max (ref):");
            SetCellText(f + 1, column, (CString("Min = ") + field.limitReference[0]).GetString());
            SetCellText(f + 2, column, (CString("Max = ") + field.limitReference[1]).GetString());
        } else {
            SetCellText(f, column, limitsText(field).GetString());
        }
        advance();
    }
    // A selector omits the decimals even when its point is fixed.
    if (fixedPoint(field) && !selector) {
        rowsFor(1);
        SetCellText(f, column, datatable::FormatNumber(IDS_FIXED_DECIMALS, static_cast<int>(field.decimals)).GetString());
        advance();
    }
}

// fromZero changes both the heading and the numbering: three addresses are numbered 0 to 2 for
// numeric fields and 1 to 3 for the others.
void CTableVariableList::writeSelectorList(const CVariableDesc& field, bool fromZero) {
    const int s = AppendRows(1, -1);
    SetCellTextId(s, 2, fromZero ? IDS_SELECTED_FIELDS : IDS_SELECTED_FIELDS_OTHER);
    MergeCells(s, 2, s, 3);
    SetCellBorders(s, 2, kBottomLine, 0, 1, 0);
    SetTextStyle(kScopeCell, s, 2, 2);
    const int count = field.indexAddresses ? static_cast<int>(field.indexAddresses->GetSize()) : 0;
    // A missing or empty address list leaves just the heading, and no rows are requested.
    if (count == 0) return;
    const int first = AppendRows(count, -1);
    for (int j = 0; j < count; ++j) {
        CString text;
        text.Format("%d.) %s", fromZero ? j : j + 1, field.indexAddresses->GetAt(j).GetString());
        SetCellText(first + j, 2, text.GetString());
    }
}

void CTableVariableList::writeDataFormat(const CVariableDesc& field) {
    const int f = AppendRows(1, static_cast<int>(kRowHeight));
    const WORD format = dataFormat(field);
    CString text = "Data format: ";
    // Code 0 and codes past the end of the table leave the text after the colon empty.
    if (format >= 1 && format < std::size(kDataFormats)) text += kDataFormats[format];
    SetCellText(f, 2, text.GetString());
}

void CTableVariableList::writeMessageHeading(CProject& project, int language) {
    const int h = AppendRows(1, -1);
    CString text;
    text.Format(LoadReportText(IDS_MESSAGE_LIST), project.GetLanguageName(language, false).GetString());
    SetCellText(h, 2, text.GetString());
    MergeCells(h, 2, h, 3);
    SetCellBorders(h, 2, kBottomLine, 0, 1, 0);
    SetTextStyle(kScopeCell, h, 2, 2);
}

void CTableVariableList::writeMessage(CProject& project, const CVariableDesc& field, int row, int language,
                                      const CString& text) {
    MergeCells(row, 2, row, 3);
    SetCellText(row, 2, text.GetString());
    // Only fields of the TrueType text kind get a font of their own. The language flag takes
    // precedence over the field's font, and a language without a font leaves the cell as it is.
    if (field.fontKind != kTrueTypeText) return;
    if (field.fontFlags & kLanguageFontFlag) {
        if (const LOGFONT* font = project.GetLangFont(language)) SetCellFont(row, 2, *font);
    } else if (field.hasFont) {
        SetCellFont(row, 2, field.font);
    }
}

// Writes one block per list entry and, inside it, one list per selected language. A selector has
// an entry for each of its addresses; other fields have just entry 0.
void CTableVariableList::writeMessages(CProject& project, const CVariableDesc& field, int index, bool selector) {
    auto messageText = [&](int v, const CString& message) {
        SetStatusText(2, [&] {
            CString status;
            status.Format(LoadReportText(IDS_MESSAGE_STATUS), index, v);
            return status;
        }());
        CString text;
        // The number is the value that selects the message, padded to three digits, so value 5
        // starts with 005.
        text.Format("\t%03d = %s", v, message.GetString());
        return text;
    };
    const int entries = selector ? (field.indexAddresses ? static_cast<int>(field.indexAddresses->GetSize()) : 0) : 1;
    for (int c = 0; c < entries; ++c) {
        if (selector) {
            // An empty row sets the block apart from the rows above it.
            AppendRows(1, -1);
            const int h = AppendRows(1, -1);
            CString attached;
            attached.Format(LoadReportText(IDS_ATTACHED_TO), field.indexAddresses->GetAt(c).GetString());
            SetCellText(h, 2, attached.GetString());
            for (int column = 2; column <= 3; ++column) SetCellBorders(h, column, kTopLine | kBottomLine, 0, 1, 0);
            SetTextStyle(kScopeCell, h, 2, 2);
        }
        // Enumerated anew for each entry, because the inner loop then draws the languages one by
        // one. k must advance together with GetNextSelectedLanguage, since it also picks the
        // language's list inside the entry.
        const int languages = project.EnumSelectedLanguages();
        for (int k = 0; k < languages; ++k) {
            const int language = project.GetNextSelectedLanguage();
            writeMessageHeading(project, language);
            const CStringArray* list = messageList(field, c, k);
            const int size = list ? static_cast<int>(list->GetSize()) : 0;
            if (selector) {
                // Every value of a selected field's list gets its row.
                const int first = size > 0 ? AppendRows(size, -1) : 0;
                for (int v = 0; v < size; ++v) writeMessage(project, field, first + v, language, messageText(v, list->GetAt(v)));
                continue;
            }
            for (int v = 0; v < size; ++v) {
                const CString text = messageText(v, list->GetAt(v));
                // Empty messages get no row here, but the others keep their value: "Off", "" and
                // "On" print as 000 and 002. The text is built before this test so that the status
                // line also advances over skipped entries.
                if (list->GetAt(v).IsEmpty()) continue;
                writeMessage(project, field, AppendRows(1, -1), language, text);
            }
        }
    }
}

void CTableVariableList::writeDynamicGraph(CProject& project, const CVariableDesc& field, int r) {
    SetCellTextId(r + 1, 2, IDS_DYNAMIC_GRAPH);
    SetCellText(r, 3, field.address.GetString());
    SetCellText(r + 1, 3, accessText(field).GetString());
    const int m = AppendRows(1, static_cast<int>(kRowHeight));
    CString text;
    text.Format(LoadReportText(IDS_MAX_BITMAPS), static_cast<long>(static_cast<LONG>(field.maximum)));
    SetCellText(m, 3, text.GetString());
    const int a = AppendRows(1, -1);
    SetCellTextId(a, 1, IDS_GRAPH_BITMAPS);
    MergeCells(a, 1, a, 3);
    for (int column = 1; column <= 3; ++column) SetCellBorders(a, column, kBottomLine, 0, 1, 0);
    SetTextStyle(kScopeCell, a, 1, 2);
    // Leaves before the picture list is prepared, so there is nothing to free on this path; the
    // table then ends with the bitmap heading.
    if (!field.messageList) return;
    project.PreparePagePicturesList(0xFFFF, 0xFFFF, true, true);
    // Starting at 3 makes the first picture found open a group. A group is three rows high, for
    // picture, value and name, and holds three pictures side by side, so a fourth starts the next
    // group.
    int column = 3, group = -1;
    LONG value = static_cast<LONG>(field.minimum);
    // value advances with every name, including names without a picture, so each bitmap keeps the
    // value that selects it. With a minimum of 10 and the second name not found, the third picture
    // is labelled 12.
    for (int k = 0; k < field.messageList->GetSize(); ++k, ++value) {
        const CString name = field.messageList->GetAt(k);
        const bmp_desc* picture = project.GetBitmapDescByName(name);
        // The grid refers to the project's picture data and is kept for later passes.
        m_bFrozen = 1;
        if (!picture) continue;
        if (++column > 3) {
            column = 1;
            group = AppendRows(3, -1);
            SetRowHeight(group, 35, 0);
            SetRowHeight(group + 1, kRowHeight, 0);
            SetRowHeight(group + 2, kRowHeight, 0);
            if (k > 0)
                for (int c = 1; c <= 3; ++c) SetCellBorders(group, c, kTopLine, 0, 1, 0);
        }
        const HGLOBAL handle = static_cast<HGLOBAL>(picture->pictureHandle);
        // The lock only tests that the handle still leads to memory and is released at once, since
        // the cell receives the handle itself. If the test fails, the picture is left out but its
        // value and name are still written.
        if (handle && GlobalLock(handle)) {
            GlobalUnlock(handle);
            SetCellDib(group, column, handle, 1, 0);
        }
        SetKeepProportions(kScopeCell, group, column, 1);
        text.Format("[%s] = %d", field.address.GetString(), static_cast<int>(value));
        SetCellText(group + 1, column, text.GetString());
        SetCellText(group + 2, column, name.GetString());
        SetTextAlignment(kScopeRow, group + 1, 0, 36);
        SetTextAlignment(kScopeRow, group + 2, 0, 36);
        SetAutoHeight(kScopeRow, group, 0, 0);
        SetCellMargins(kScopeCell, group, column, 5, 5, 5, 5, 0);
    }
    // Ends the use of the list prepared before the loop. The loop has no early exit, so this call
    // is reached whenever the list was prepared.
    project.FreeBitmapsList();
}
