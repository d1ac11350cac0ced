/*
 * Runs the general pages of a field's property sheet: a base with the reference, source and size
 * controls, and derived pages for numeric, bargraph and attribute fields. Handlers write straight
 * into the record of the field under edit, then refresh controls and notify the sheet where
 * needed. For each source (controller, recipe, panel variable, index) the base holds the last
 * reference noted, so switching the radio buttons back and forth brings it back. The pages share
 * m_bBusy: handlers that test it return at once while it is set, which lets code fill controls
 * without triggering them. The driver's answers decide which formats and buttons are offered.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fields/FieldPanel.h"
#include "FieldsModule.h"
#include "afxui/ResourceChain.h"
#include "fields/FieldPps.h"
#include "model/chunks/ChunkUtils.h"
#include "model/fields/AttributeField.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/NumericFields.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PavimoDocServices.h"
#include "model/pages/PageData.h"
#include "pageview/views/PageViewBase.h"
#include "pageview/views/PageViewObjects.h"
#include "pageview/trackers/PlacementChecks.h"
#include "fields/resource.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

constexpr int kAsciiMaxWidth = 40;
// Flags A: bit 0 the reference table is in use, bit 1 limits of an indexed
// field, bits 2-7 the minimum, maximum and numerator references; flags B
// bits 0-3 the denominator and offset references.
constexpr BYTE kTableBit = 0x01;
constexpr BYTE kIndexedLimits = 0x02;
// Applied as masks these leave the other bits of their bytes alone: 0xFC spares bits 0 and 1 of
// indexFlags, and 0x0F spares the upper half of hostByte, so references can be swapped without
// touching the rest.
constexpr BYTE kRefFlagsA = 0xFC;
constexpr BYTE kRefFlagsB = 0x0F;
// Despite its name this value goes into the record's fieldClass, in OnPlc; the usage member takes
// the model::kSource values.
constexpr WORD kPlcUsage = 2;
// Values of the base bits inside display.flags. A record can hold a base that is neither of the
// two; SettleShownFormat and the numeric page's UpdateControls deal with that case.
constexpr BYTE kDecimalBase = 2;
constexpr BYTE kHexBase = 3;
constexpr BYTE kDynamicAttribute = 0x80;
constexpr BYTE kBlinkBit = 0x01, kReverseBit = 0x02, kHighlightBit = 0x04;

// The "Style" lists' pictures: 16 pixels wide, green where see-through.
constexpr int kStyleImageWidth = 16;
constexpr COLORREF kStyleImageMask = RGB(0, 255, 0);

// Returns the index the list gave the item, or -1 on failure. Callers attach the item data to that
// index and not to the row they asked for.
int InsertStyle(CListCtrl& list, int row, const char* name, int image) {
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = row;
    item.pszText = const_cast<char*>(name);
    item.iImage = image;
    return list.InsertItem(&item);
}

BYTE BaseOf(const tagFIELDREC& r) { return static_cast<BYTE>((r.display.flags & kDispBaseMask) >> kDispBaseShift); }
// The shifted base is masked again, so a value too large for its bits cannot spill into
// neighbouring flags such as the sign or fixed point bit.
void SetBase(tagFIELDREC& r, BYTE base) {
    r.display.flags = static_cast<BYTE>((r.display.flags & ~kDispBaseMask) | ((base << kDispBaseShift) & kDispBaseMask));
}

// The record's reference table as bytes; a table shorter than its count
// says counts as none.
std::vector<BYTE> TableBytes(const tagFIELDREC& record) {
    if (!record.extraRecords || !record.extraCount) return {};
    // The count is widened before the multiplication, so the product is formed in std::size_t.
    const std::size_t size = std::size_t{record.extraCount} * sizeof(tagFIELDREC);
    const auto bytes = win32::resolve(record.extraRecords, size);
    if (bytes.size() < size) return {};
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)};
}

// The old table is freed before the new one is made, so the bytes must be a separate copy, as
// TableBytes returns, and not a view of the record's own table. The count is set only once the new
// pointer is there; with empty input or a failed copy both stay 0 and agree with each other.
void SetTable(tagFIELDREC& record, const std::vector<BYTE>& bytes) {
    win32::heapFree(record.extraRecords);
    record.extraRecords = 0;
    record.extraCount = 0;
    if (bytes.empty()) return;
    record.extraRecords = model::DupBuffer(bytes.data(), bytes.size());
    if (record.extraRecords) record.extraCount = static_cast<WORD>(bytes.size() / sizeof(tagFIELDREC));
}

// Tells an empty box from a typed 0, since both give the value 0. The width and height handlers
// need the difference: a box the user has just cleared to type a new number must not be forced to
// 1. Text that is not a number reads as 0 through atoi.
int ReadInt(CWnd* page, UINT id, bool& empty) {
    CString text;
    page->GetDlgItemText(id, text);
    text.TrimRight();
    empty = text.IsEmpty();
    return empty ? 0 : std::atoi(text.GetString());
}

void Check(CWnd* page, UINT id, bool on) { page->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
bool IsChecked(CWnd* page, UINT id) { return page->IsDlgButtonChecked(id) == BST_CHECKED; }

}  // namespace

BEGIN_MESSAGE_MAP(CFieldGenPpg, CPropertyPageExt)
    ON_BN_CLICKED(IDC_FIELD_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_FIELD_PLC, OnPlc)
    ON_BN_CLICKED(IDC_FIELD_RECIPE, OnRecipe)
    ON_BN_CLICKED(IDC_FIELD_VARIABLE, OnVariable)
    ON_BN_CLICKED(IDC_FIELD_INDEX, OnIndex)
    ON_EN_CHANGE(IDC_FIELD_WIDTH, OnWidthChanged)
    ON_EN_CHANGE(IDC_FIELD_HEIGHT, OnHeightChanged)
    ON_NOTIFY(TTN_NEEDTEXT, IDC_FIELD_REFERENCE, OnToolTipText)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CFieldGenPpg::CFieldGenPpg(CFieldRec* data, UINT templateId) : CPropertyPageExt(templateId, 0), m_pData(data) {}

// FillStyleList loads the pictures once per page and keeps the handle here, so it is released
// together with the page.
CFieldGenPpg::~CFieldGenPpg() {
    if (m_hStyleImages) ImageList_Destroy(m_hStyleImages);
}

// The size in the unit the user sees: characters for a numeric field drawn in a TrueType font,
// panel cells for everything else. Code that compares or limits what stands in the width box has
// to use this and not GetSizeInCells.
model::Size CFieldGenPpg::ShownSize() const {
    if (model::TrueTypeFieldsInUse() && dynamic_cast<const CNumericField*>(m_pData) &&
        m_pData->GetFontKind() != CHUNK_FONT_PANEL) {
        int columns = 1, rows = 1;
        m_pData->GetTTFSizeInChars(columns, rows);
        return {columns, rows};
    }
    return m_pData->GetSizeInCells();
}

// The condition has to stay the same as in ShownSize; if the two differed, a size read in
// characters would be written back as cells.
void CFieldGenPpg::SetShownSize(model::Size size) {
    if (model::TrueTypeFieldsInUse() && dynamic_cast<CNumericField*>(m_pData) &&
        m_pData->GetFontKind() != CHUNK_FONT_PANEL)
        m_pData->SetTTFSizeInChars(size.cx, size.cy);
    else
        m_pData->SetSizeInCells(size);
}

void CFieldGenPpg::FillSizeEdits() {
    // SetDlgItemInt raises EN_CHANGE, and the size handlers would take the filled-in numbers for
    // user input. The former state is put back instead of FALSE because the derived OnInitDialog
    // methods call this while they hold the flag themselves.
    const BOOL busy = m_bBusy;
    m_bBusy = TRUE;
    const model::Size size = ShownSize();
    // The value is shown as unsigned, so a negative size is raised to 0 first; otherwise -1 would
    // appear as 4294967295.
    SetDlgItemInt(IDC_FIELD_WIDTH, static_cast<UINT>(std::max<LONG>(size.cx, 0)), FALSE);
    SetDlgItemInt(IDC_FIELD_HEIGHT, static_cast<UINT>(std::max<LONG>(size.cy, 0)), FALSE);
    m_bBusy = busy;
}

void CFieldGenPpg::LoadReferenceText() {
    if (!GetDlgItem(IDC_FIELD_REFERENCE)) return;
    SetDlgItemText(IDC_FIELD_REFERENCE, m_driver.ReferenceText(*m_pData).GetString());
}

BOOL CFieldGenPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    tagFIELDREC& record = Record();
    // The text is built from the address, so it is loaded again when Prepare reports true.
    if (m_driver.Prepare(record)) LoadReferenceText();
    // The record's width byte and the shown size are stored apart and may disagree, so either one
    // above 40 brings both down to 40. A height of 0 is raised to 1 on the way.
    if (record.display.displayType == model::kDisplayAscii &&
        (record.width > kAsciiMaxWidth || ShownSize().cx > kAsciiMaxWidth)) {
        record.width = kAsciiMaxWidth;
        SetShownSize({kAsciiMaxWidth, std::max<LONG>(ShownSize().cy, 1)});
    }
    // A field that opens as a panel variable starts with the flag clear. OnVariable sets it when
    // the user switches to that source, and OnBrowse hands it to EditAddress as 1 or 0.
    if (record.usage == model::kSourcePanelVariable) m_bVariableChosen = FALSE;
    FillSizeEdits();
    return TRUE;
}

void CFieldGenPpg::UpdateControls() {
    tagFIELDREC& record = Record();
    if (record.display.displayType == model::kDisplayAscii) {
        // An ASCII field cannot stay indexed, so a checked index button is turned into the
        // controller source. The buttons change before the call because OnPlc runs UpdateControls
        // again, and that looks at the index button.
        if (IsChecked(this, IDC_FIELD_INDEX)) {
            Check(this, IDC_FIELD_INDEX, false);
            Check(this, IDC_FIELD_PLC, true);
            const BOOL busy = m_bBusy;
            // OnPlc returns at once while the page is busy, and the derived pages usually get here
            // with the flag set. It is lifted for this one call and then put back.
            m_bBusy = FALSE;
            OnPlc();
            m_bBusy = busy;
        }
        EnableDlgItem(IDC_FIELD_INDEX, FALSE);
    } else {
        EnableDlgItem(IDC_FIELD_INDEX, TRUE);
    }
    // The plug-ins take the field class before the numeric base.
    const BOOL signedOk = m_driver.Driver().IsSignedUnsignedSupported(m_driver.Setup(), record.display.displayType,
                                                                      &record.address, record.fieldClass,
                                                                      BaseOf(record));
    EnableDlgItem(IDC_FIELD_SIGNED, signedOk);
    EnableDlgItem(IDC_FIELD_UNSIGNED, signedOk);
    // The buttons follow the record's bit even when the driver's answer has just greyed them out.
    const bool isSigned = (record.display.flags & kDispSigned) != 0;
    Check(this, IDC_FIELD_SIGNED, isSigned);
    Check(this, IDC_FIELD_UNSIGNED, !isSigned);
}

void CFieldGenPpg::SelectReferenceRadio() {
    const tagFIELDREC& record = Record();
    UINT id = IDC_FIELD_PLC;
    // Indexed comes first because OnIndex stores the controller as the usage; going by usage
    // alone, an indexed field would show up as a plain controller reference.
    if (model::IsIndexed(record)) id = IDC_FIELD_INDEX;
    else if (record.usage == model::kSourcePanelVariable) id = IDC_FIELD_VARIABLE;
    else if (record.usage == model::kSourceRecipe) id = IDC_FIELD_RECIPE;
    // Buttons that the page's template lacks are passed over.
    for (UINT radio : {IDC_FIELD_PLC, IDC_FIELD_VARIABLE, IDC_FIELD_RECIPE, IDC_FIELD_INDEX})
        if (GetDlgItem(radio)) Check(this, radio, radio == id);
}

// Takes a snapshot of the record under its present source: the text, the address and a copy of the
// reference table. OnSetActive and OnBrowse call it, and the source handlers read it back through
// Restore. The text comes from the caller because the record holds just the address.
void CFieldGenPpg::RememberReference(const CString& text) {
    tagFIELDREC& record = Record();
    const auto keep = [&](Remembered& into) {
        into.text = text;
        into.address = record.address;
        into.set = true;
        into.table = TableBytes(record);
        into.count = static_cast<WORD>(into.table.size() / sizeof(tagFIELDREC));
    };
    if (model::IsIndexed(record)) {
        keep(m_index);
        // The limits of an indexed field are kept in their own pair, and the early return stops
        // them from replacing the limits noted for the other sources.
        m_rememberedIndexMin = record.display.minimum;
        m_rememberedIndexMax = record.display.maximum;
        return;
    }
    switch (record.usage) {
    case model::kSourceController:
    case model::kSourceRecipe:
        keep(record.usage == model::kSourceRecipe ? m_recipe : m_plc);
        // Controller and recipe share one set of reference bits as well as one pair of limits.
        // With indexFlags 0x15 the value kept is 0x15 & 0xFC = 0x14; the table bit is left out
        // because the handlers work it out again.
        m_rememberedFlagsA = record.indexFlags & kRefFlagsA;
        m_rememberedFlagsB = record.hostByte & kRefFlagsB;
        break;
    case model::kSourcePanelVariable: keep(m_variable); break;
    default: break;
    }
    // Reached for every usage except an indexed field, also for one that keeps no reference of its
    // own. From here on OnPlc and OnRecipe bring these limits back.
    m_rememberedMin = record.display.minimum;
    m_rememberedMax = record.display.maximum;
    m_limitsRemembered = true;
}

// Has to run after Prepare, so that the noted address is the one that remains. A source with
// nothing noted blanks the text, keeps the address as Prepare left it and gets an empty table;
// OnApply then turns the page down until a reference is entered.
void CFieldGenPpg::Restore(const Remembered& from) {
    tagFIELDREC& record = Record();
    if (from.set) {
        SetDlgItemText(IDC_FIELD_REFERENCE, from.text.GetString());
        record.address = from.address;
    } else {
        SetDlgItemText(IDC_FIELD_REFERENCE, "");
    }
    SetTable(record, from.table);
}

// Switches to the controller source in a fixed order: source and class first, then Prepare, then
// the noted reference with its flag bits, and the limits last. The limits come after the flags
// because minimum and maximum may themselves be references.
void CFieldGenPpg::OnPlc() {
    if (m_bBusy) return;
    tagFIELDREC& record = Record();
    record.fieldClass = kPlcUsage;
    record.usage = model::kSourceController;
    record.indexFlags = static_cast<BYTE>((record.indexFlags & ~kTableBit) | (model::UsesReferences(record) ? kTableBit : 0));
    m_driver.Prepare(record);
    Restore(m_plc);
    // If indexFlags is 0x03 here and 0x14 was noted, the result is (0x03 & 0x03) | 0x14 = 0x17:
    // bits 0 and 1 survive and the reference bits are replaced.
    record.indexFlags = static_cast<BYTE>((record.indexFlags & ~kRefFlagsA) | m_rememberedFlagsA);
    record.hostByte = static_cast<BYTE>((record.hostByte & ~kRefFlagsB) | m_rememberedFlagsB);
    // The table bit is worked out a second time because the reference bits have just changed.
    // Continuing with 0x17, it stays so if UsesReferences says yes and becomes 0x16 if not.
    record.indexFlags = static_cast<BYTE>((record.indexFlags & ~kTableBit) | (model::UsesReferences(record) ? kTableBit : 0));
    // Limits noted for this page come back, also a range of 0 to 100; only
    // a page that noted none gives the format's full range.
    const BYTE type = record.display.displayType;
    // Message, ASCII and graphic fields take the noted values even if no page has noted limits,
    // and so do not get the full range here.
    if (m_limitsRemembered || type == model::kDisplayMessage || type == model::kDisplayAscii ||
        type == model::kDisplayGraphics) {
        record.display.minimum = m_rememberedMin;
        record.display.maximum = m_rememberedMax;
    } else {
        m_driver.ResetToFullRange(record);
    }
    UpdateControls();
    NotifyFieldChanged();
}

// A click while the source already is the recipe leaves address, table and limits alone, so an
// edited reference is not replaced by an older snapshot. If no limits were noted the present ones
// stay, whereas OnPlc would reset them for a numeric format.
void CFieldGenPpg::OnRecipe() {
    if (m_bBusy) return;
    tagFIELDREC& record = Record();
    record.indexFlags = static_cast<BYTE>((record.indexFlags & ~kTableBit) | (model::UsesReferences(record) ? kTableBit : 0));
    if (record.usage != model::kSourceRecipe) {
        record.usage = model::kSourceRecipe;
        m_driver.Prepare(record);
        Restore(m_recipe);
        record.indexFlags = static_cast<BYTE>((record.indexFlags & ~kRefFlagsA) | m_rememberedFlagsA);
        record.hostByte = static_cast<BYTE>((record.hostByte & ~kRefFlagsB) | m_rememberedFlagsB);
        if (m_limitsRemembered) {
            record.display.minimum = m_rememberedMin;
            record.display.maximum = m_rememberedMax;
        }
    }
    UpdateControls();
    NotifyFieldChanged();
}

void CFieldGenPpg::OnVariable() {
    if (m_bBusy) return;
    tagFIELDREC& record = Record();
    // The mask is 0x01 | 0xFC = 0xFD, so bit 1 is the one bit of indexFlags that stays; hostByte
    // loses its lower four. The minimum, maximum and scaling values of a panel variable are
    // thereby no longer marked as references.
    record.indexFlags &= static_cast<BYTE>(~(kTableBit | kRefFlagsA));
    record.hostByte &= static_cast<BYTE>(~kRefFlagsB);
    if (record.usage == model::kSourcePanelVariable) {
        // A click on the source that is already set does not count as a new choice, and the next
        // browse passes 0.
        m_bVariableChosen = FALSE;
    } else {
        m_bVariableChosen = TRUE;
        record.usage = model::kSourcePanelVariable;
        m_driver.Prepare(record);
        Restore(m_variable);
        record.display.minimum = m_rememberedMin;
        record.display.maximum = m_rememberedMax;
    }
    UpdateControls();
    NotifyFieldChanged();
}

void CFieldGenPpg::OnIndex() {
    if (m_bBusy) return;
    tagFIELDREC& record = Record();
    // An index has no usage of its own; it shares the controller's. With indexFlags 0x17 the next
    // step gives (0x17 & 0x03) | 0x01 = 0x03: the table is in use and no limit or scaling value is
    // marked as a reference.
    record.usage = model::kSourceController;
    record.indexFlags = static_cast<BYTE>((record.indexFlags & ~kRefFlagsA) | kTableBit);
    record.hostByte &= static_cast<BYTE>(~kRefFlagsB);
    m_driver.Prepare(record);
    Restore(m_index);
    // The index has its own pair of limits, so coming from a field with a range of 0 to 100 does
    // not impose that range on the index.
    record.display.minimum = m_rememberedIndexMin;
    record.display.maximum = m_rememberedIndexMax;
    UpdateControls();
    NotifyFieldChanged();
}

// Lets the user edit the address and then brings the rest of the record into line with it. Node,
// limits, data format and scaling are noted beforehand, because the dialog works directly on the
// record and the old state could not be read afterwards.
void CFieldGenPpg::OnBrowse() {
    tagFIELDREC& record = Record();
    const WORD node = record.address.record.nodeKey;
    const DWORD minimum = record.display.minimum, maximum = record.display.maximum;
    unsigned short format = 0, formatAfter = 0;
    m_driver.Driver().GetDataFormat(format, &record.address);
    const bool indexed = model::IsIndexed(record);
    char factors[3][256] = {};
    const DWORD values[3] = {record.display.numerator, record.display.denominator, record.display.offset};
    // The factors are carried over as text: written out under the old address and read back under
    // the new one, so they keep their meaning when the data format changes. The loop index is cast
    // to eSCALETYPE, so the order of values must match that enumeration.
    for (int i = 0; i < 3; ++i)
        m_driver.Driver().ConvertScaleFac2String(static_cast<eSCALETYPE>(i), &record.display, values[i], factors[i],
                                                 &record.address);
    // An indexed field's reference is its selector with the entries: the
    // indirect addressing dialog edits them together.
    const BOOL edited = indexed ? m_pData->EditProperties(GetSafeHwnd())
                                : m_pData->EditAddress(GetSafeHwnd(), m_bVariableChosen ? 1u : 0u);
    // On cancel nothing below may run, or the limits could be reset and a change reported for an
    // edit that did not happen.
    if (!edited) return;
    const bool nodeChanged = record.address.record.nodeKey != node;
    // Another node has to be prepared before its data format is asked for; the comparison with the
    // old format rests on that answer.
    if (nodeChanged) m_driver.Prepare(record);
    m_driver.Driver().GetDataFormat(formatAfter, &record.address);
    const BYTE type = record.display.displayType;
    // Indexed, graphic and message fields keep whatever limits and scaling they have after the
    // dialog.
    if (!indexed && type != model::kDisplayGraphics && type != model::kDisplayMessage) {
        if (nodeChanged || formatAfter != format) {
            // The base is settled before the range is reset, so that ResetToFullRange works on the
            // final display flags.
            SettleShownFormat();
            m_driver.ResetToFullRange(record);
            if (m_driver.Driver().IsScalingSupported(m_driver.Setup(), type, &record.address, record.fieldClass)) {
                DWORD converted[3] = {};
                for (int i = 0; i < 3; ++i)
                    m_driver.Driver().ConvertString2ScaleFac(static_cast<eSCALETYPE>(i), &record.display, &converted[i],
                                                             factors[i], &record.address);
                record.display.numerator = converted[0];
                record.display.denominator = converted[1];
                record.display.offset = converted[2];
            } else {
                // Without scaling support the factors become neutral: times 1, divided by 1, plus
                // 0.
                record.display.flags &= static_cast<BYTE>(~kDispScaling);
                record.display.numerator = 1;
                record.display.denominator = 1;
                record.display.offset = 0;
            }
        } else {
            // Same node and same format: the user's limits still fit, so they are put back over
            // anything the dialog may have left in the record.
            record.display.minimum = minimum;
            record.display.maximum = maximum;
        }
    }
    // The box is filled from the new address first, because the snapshot below takes its text from
    // the box.
    LoadReferenceText();
    CString text;
    GetDlgItemText(IDC_FIELD_REFERENCE, text);
    RememberReference(text);
    UpdateControls();
    NotifyFieldChanged();
}

void CFieldGenPpg::OnWidthChanged() {
    if (m_bBusy) return;
    bool empty = false;
    int value = ReadInt(this, IDC_FIELD_WIDTH, empty);
    if (empty) return;
    tagFIELDREC& record = Record();
    if (record.display.displayType == model::kDisplayAscii && value > kAsciiMaxWidth) {
        // The corrected number is written under the flag, and the handler itself goes on with 40.
        // Without the flag the write would start this handler a second time.
        m_bBusy = TRUE;
        SetDlgItemInt(IDC_FIELD_WIDTH, kAsciiMaxWidth, FALSE);
        m_bBusy = FALSE;
        value = kAsciiMaxWidth;
    } else if (value < 1) {
        // Here the flag is left clear on purpose of the flow: writing 1 raises EN_CHANGE again,
        // and that nested call does the work for a width of 1. After it there is nothing left to
        // do, hence the return.
        SetDlgItemInt(IDC_FIELD_WIDTH, 1, FALSE);
        return;
    }
    const model::Size old = ShownSize();
    // Kept next to the shown size because undoing needs the exact cells; a size in characters
    // might not lead back to the same ones.
    const model::Size oldCells = m_pData->GetSizeInCells();
    SetShownSize({value, old.cy});
    // The record's width is a single byte, so larger values are stored as 255. Graphic panels
    // leave the byte as it is.
    if (!fields::IsGraphicPanel()) record.width = static_cast<BYTE>(std::min(value, 255));
    // Only a wider field can run into a neighbour or over the page edge, so shrinking is accepted
    // without a check. The test comes after the new size is set because it reads the rectangle
    // from the field itself.
    if (value > old.cx && !CheckFieldPlacement(m_pData, TRUE)) {
        m_pData->SetSizeInCells(oldCells);
        m_bBusy = TRUE;
        SetDlgItemInt(IDC_FIELD_WIDTH, static_cast<UINT>(std::max<LONG>(old.cx, 0)), FALSE);
        m_bBusy = FALSE;
        MessageBox(fields::OwnString(IDS_SIZE_INVALID).GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    NotifyFieldChanged();
}

void CFieldGenPpg::OnHeightChanged() {
    if (m_bBusy) return;
    bool empty = false;
    const int value = ReadInt(this, IDC_FIELD_HEIGHT, empty);
    if (empty) return;
    if (value < 1) {
        // As with the width, writing 1 starts this handler again through EN_CHANGE, and the nested
        // call applies it.
        SetDlgItemInt(IDC_FIELD_HEIGHT, 1, FALSE);
        return;
    }
    const model::Size old = m_pData->GetSizeInCells();
    m_pData->SetSizeInCells({old.cx, value});
    if (!fields::IsGraphicPanel()) Record().height = static_cast<BYTE>(std::min(value, 255));
    // As with the width, the check runs just for growth and on the size already set. On refusal
    // the old cells and the old number return before the message box opens.
    if (value > old.cy && !CheckFieldPlacement(m_pData, TRUE)) {
        m_pData->SetSizeInCells(old);
        m_bBusy = TRUE;
        SetDlgItemInt(IDC_FIELD_HEIGHT, static_cast<UINT>(std::max<LONG>(old.cy, 0)), FALSE);
        m_bBusy = FALSE;
        MessageBox(fields::OwnString(IDS_SIZE_INVALID).GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    NotifyFieldChanged();
}

// Only the page view knows the page; a sheet without one places anywhere.
// The object being edited is selected on the page: it is no obstacle to its
// own working copy.
BOOL fields::CheckPlacementOnPage(CWnd* pageWnd, CObDataChunk* data, BOOL messages) {
    auto* sheet = pageWnd ? dynamic_cast<SheetOrigin*>(pageWnd->GetParent()) : nullptr;
    auto* view = sheet ? dynamic_cast<CPageViewBase*>(sheet->GetOpenedFrom()) : nullptr;
    if (!view || !data) return TRUE;
    PageEditHost* host = view->GetEditHost();
    model::PavimoDocServices* services = host ? host->GetServices() : nullptr;
    CObDataChunkVector objects, edited;
    // Without a host or a page entry the list stays empty, and the field is then checked against
    // no other objects.
    if (const CPageData* page = host ? host->FindEntry(view->GetPageShown()) : nullptr) page->CollectObjects(objects);
    for (CPavOb* object : view->GetPageObjects().GetObjects())
        if (view->IsObSelected(object)) edited.push_back(object->GetChunk());
    const PlacementPage page{objects, view->GetPageRectPanel(), view->IsGraphicPanel(),
                             services ? services->GetProject() : nullptr};
    return ValidateObjectPlacement(page, data->GetRect(), *data, messages != FALSE, &edited, true);
}

// The growing argument is handed on as the messages switch; it does not change which objects are
// compared.
BOOL CFieldGenPpg::CheckFieldPlacement(CFieldRec* data, BOOL growing) {
    return fields::CheckPlacementOnPage(this, data, growing);
}

// Notes the reference each time the page comes up, so that the first click on another source
// already has something to return to. The size is filled in again for numeric fields because its
// unit depends on the font kind, which may have changed since the page was last shown.
BOOL CFieldGenPpg::OnSetActive() {
    if (GetDlgItem(IDC_FIELD_REFERENCE)) {
        CString text;
        GetDlgItemText(IDC_FIELD_REFERENCE, text);
        RememberReference(text);
    }
    if (model::TrueTypeFieldsInUse() && dynamic_cast<CNumericField*>(m_pData)) FillSizeEdits();
    return CPropertyPageExt::OnSetActive();
}

BOOL CFieldGenPpg::OnApply() {
    if (GetDlgItem(IDC_FIELD_REFERENCE)) {
        CString text;
        GetDlgItemText(IDC_FIELD_REFERENCE, text);
        if (text.IsEmpty()) {
            MessageBox(fields::OwnString(IDS_ENTER_REFERENCE).GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(IDC_FIELD_REFERENCE)) edit->SetFocus();
            // FALSE keeps the sheet open with the focus in the empty box. Pages whose template has
            // no reference box skip the test.
            return FALSE;
        }
    }
    return CPropertyPageExt::OnApply();
}

void CFieldGenPpg::OnToolTipText(NMHDR* header, LRESULT* result) {
    CString text;
    GetDlgItemText(IDC_FIELD_REFERENCE, text);
    fields::FillTooltip(header, text);
    if (result) *result = 0;
}

void CFieldGenPpg::NotifyFieldChanged() { NotifyObSheet(this); }

// The bargraph page maps its sign buttons to this pair, which changes the bit alone. The numeric
// page has its own handlers, as a change of sign there also affects the limits.
void CFieldGenPpg::OnSignedBit() { Record().display.flags |= kDispSigned; }
void CFieldGenPpg::OnUnsignedBit() { Record().display.flags &= static_cast<BYTE>(~kDispSigned); }

// Each entry is a name and a number split by a semicolon: "Vertical;4" becomes the row "Vertical"
// with item data 4. The entries go through the combo box first and the rows are then built from
// what it holds. Callers must have m_bBusy set, as filling the list sends notifications.
void CFieldGenPpg::FillStyleList(CListCtrl& list, std::initializer_list<const char*> entries, UINT bitmapId,
                                 int grow) {
    SendDlgItemMessage(IDC_FIELD_STYLE_COMBO, CB_RESETCONTENT, 0, 0);
    for (const char* entry : entries)
        SendDlgItemMessage(IDC_FIELD_STYLE_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    list.SubclassDlgItem(IDC_FIELD_STYLE_LIST, this);
    list.DeleteAllItems();
    if (!m_hStyleImages) {
        const LPCSTR name = MAKEINTRESOURCE(bitmapId);
        m_hStyleImages = ImageList_LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name, kStyleImageWidth, grow,
                                              kStyleImageMask);
    }
    if (m_hStyleImages) list.SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_hStyleImages));
    // One column as wide as the list, less room for its scroll bar.
    RECT client{};
    list.GetClientRect(&client);
    const int width = static_cast<int>(client.right - client.left) - 16;
    // A column width of 0 is taken to mean that the column does not exist yet; on a later call the
    // existing one is just resized.
    if (list.GetColumnWidth(0) == 0) list.InsertColumn(0, "", LVCFMT_LEFT, width);
    else list.SendMessage(LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(width, 0));
    const int count = static_cast<int>(SendDlgItemMessage(IDC_FIELD_STYLE_COMBO, CB_GETCOUNT, 0, 0));
    int row = 0;
    for (int i = 0; i < count; ++i) {
        char entry[128] = {};
        const auto length = SendDlgItemMessage(IDC_FIELD_STYLE_COMBO, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // The length does not count the terminating zero, so at most 127 characters fit the
        // buffer; longer and empty entries are skipped.
        if (length <= 0 || length >= static_cast<LRESULT>(sizeof entry)) continue;
        SendDlgItemMessage(IDC_FIELD_STYLE_COMBO, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
        // The last semicolon counts, so a name may contain one itself.
        const char* separator = std::strrchr(entry, ';');
        if (!separator) continue;
        const long value = std::strtol(separator + 1, nullptr, 10);
        // A negative number marks an entry that is not to be listed, such as ";-1" on the
        // attribute page.
        if (value < 0) continue;
        const std::string name(entry, static_cast<std::size_t>(separator - entry));
        // The row also serves as picture number. It advances for accepted entries alone, so a
        // skipped one leaves no gap in the pictures.
        const int index = InsertStyle(list, row, name.c_str(), row);
        ++row;
        list.SetItemData(index, static_cast<DWORD_PTR>(value));
    }
}

// Looks for the item data and not the row, since values and rows differ: on the bargraph page the
// values are 4 and 3. Selecting sends LVN_ITEMCHANGED, so callers hold m_bBusy. If no row has the
// value, the selection stays as it is and -1 is returned.
int CFieldGenPpg::SelectStyleValue(CListCtrl& list, int value) {
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (static_cast<int>(list.GetItemData(i)) == value) {
            list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            return i;
        }
    return -1;
}

// ---- numeric ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFieldNumericGenPpg, CFieldGenPpg)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FIELD_STYLE_LIST, OnStyleChanged)
    ON_BN_CLICKED(IDC_FIELD_DECIMAL, OnDecimal)
    ON_BN_CLICKED(IDC_FIELD_FIXED_POINT, OnFixedPoint)
    ON_BN_CLICKED(IDC_FIELD_LEADING_ZEROS, OnLeadingZeros)
    ON_BN_CLICKED(IDC_FIELD_HEXADECIMAL, OnHexadecimal)
    ON_BN_CLICKED(IDC_FIELD_SIGNED, OnSigned)
    ON_BN_CLICKED(IDC_FIELD_UNSIGNED, OnUnsigned)
    ON_EN_CHANGE(IDC_FIELD_PLACEMENT, OnPlacementChanged)
    ON_EN_CHANGE(IDC_FIELD_WIDTH, OnNumericWidthChanged)
END_MESSAGE_MAP()

CFieldNumericGenPpg::CFieldNumericGenPpg(CFieldRec* data) : CFieldGenPpg(data, IDD_FIELD_NUMERIC_GENERAL) {}

BOOL CFieldNumericGenPpg::OnInitDialog() {
    // The flag is not cleared in this method: UpdateControls at the end does that.
    m_bBusy = TRUE;
    CFieldGenPpg::OnInitDialog();
    FillStyleList(m_styles, {"Numeric;0"}, IDB_STYLE_NUMERIC, 2);
    tagFIELDREC& record = Record();
    MECPlcDriver& driver = m_driver.Driver();
    // ASCII is offered as a second style when the driver can show it for this address and the
    // usage is not 3. Its name comes from the driver's own string table; with no module handle or
    // no such string the style is left out.
    if (driver.IsFormatSupported(m_driver.Setup(), model::kDisplayAscii, &record.address, record.fieldClass,
                                 record.usage == 3) &&
        record.usage != 3) {
        char name[33] = {};
        if (driver.GetHandle() && LoadString(driver.GetHandle(), 102, name, sizeof name) > 0) {
            bool listed = false;
            for (int i = 0; i < m_styles.GetItemCount(); ++i) listed |= m_styles.GetItemText(i, 0) == CString(name);
            if (!listed) {
                // The item data is the display type, which OnStyleChanged later copies into the
                // record; the style "Numeric;0" works the same way.
                const int index = InsertStyle(m_styles, 1, name, 1);
                m_styles.SetItemData(index, model::kDisplayAscii);
            }
        }
    }
    SelectStyleValue(m_styles, record.display.displayType);
    UpdateControls();
    return TRUE;
}

// Brings the controls into line with the record and also corrects the record where width, base and
// decimals do not fit together. It ends with m_bBusy FALSE whatever the state was before, so a
// caller that needs the flag for longer has to set it again.
void CFieldNumericGenPpg::UpdateControls() {
    m_bBusy = TRUE;
    tagFIELDREC& record = Record();
    MECPlcDriver& driver = m_driver.Driver();
    if (record.display.displayType == model::kDisplayAscii) {
        if (ShownSize().cx > kAsciiMaxWidth) {
            SetShownSize({kAsciiMaxWidth, ShownSize().cy});
            record.width = kAsciiMaxWidth;
            SetDlgItemInt(IDC_FIELD_WIDTH, kAsciiMaxWidth, FALSE);
        }
        // The panel's special ASCII variable is always four characters wide.
        if (record.usage == model::kSourcePanelVariable && record.address.bytes[3] == 6) {
            SetShownSize({4, ShownSize().cy});
            record.width = 4;
            SetDlgItemInt(IDC_FIELD_WIDTH, 4, FALSE);
            EnableDlgItem(IDC_FIELD_WIDTH, FALSE);
        }
    }
    // The driver is asked about base 3, the hexadecimal one. Without it there is nothing to choose
    // between, so both buttons are greyed together.
    const BOOL bases =
        driver.IsNumericBaseSupported(m_driver.Setup(), record.display.displayType, 3, &record.address, record.fieldClass);
    EnableDlgItem(IDC_FIELD_DECIMAL, bases);
    EnableDlgItem(IDC_FIELD_HEXADECIMAL, bases);
    const BYTE base = BaseOf(record);
    // A base that is neither decimal nor hexadecimal counts as decimal as long as there is a
    // choice: base 0 checks the decimal button if bases is TRUE and neither button if it is FALSE.
    Check(this, IDC_FIELD_DECIMAL, base == kDecimalBase || (base != kHexBase && bases));
    Check(this, IDC_FIELD_HEXADECIMAL, base == kHexBase);

    const int width = ShownSize().cx;
    const BOOL fixed = driver.IsFixedPointSupported(m_driver.Setup(), record.display.displayType, &record.address,
                                                    base, record.fieldClass);
    EnableDlgItem(IDC_FIELD_FIXED_POINT, fixed);
    if (fixed != 1) {
        record.display.decimals = 0;
        record.display.flags &= static_cast<BYTE>(~kDispFixedPoint);
    } else if (width < 3) {
        record.display.flags &= static_cast<BYTE>(~kDispFixedPoint);
        record.display.decimals = 0;
    } else if ((record.display.flags & kDispFixedPoint) && record.display.decimals > width - 2) {
        // With a width of 6, at most 6 - 2 = 4 decimals fit, as in 1.2345; a stored 5 is cut to 4.
        record.display.decimals = static_cast<BYTE>(width - 2);
    }
    const bool fixedOn = (record.display.flags & kDispFixedPoint) != 0;
    Check(this, IDC_FIELD_FIXED_POINT, fixedOn);
    EnableDlgItem(IDC_FIELD_PLACEMENT, fixedOn);
    EnableDlgItem(IDC_FIELD_PLACEMENT_LABEL, fixedOn);
    if (fixed == 1 && width < 3) {
        EnableDlgItem(IDC_FIELD_FIXED_POINT, FALSE);
        EnableDlgItem(IDC_FIELD_PLACEMENT, FALSE);
        EnableDlgItem(IDC_FIELD_PLACEMENT_LABEL, FALSE);
    }
    SetDlgItemInt(IDC_FIELD_PLACEMENT, record.display.decimals, FALSE);
    // Must come before the base class's UpdateControls, which reads the index button to decide
    // whether an ASCII field has to leave the index source.
    SelectReferenceRadio();

    const bool zeros = (record.hostByte & model::kLeadingZeros) != 0;
    if (!fields::PanelShowsLeadingZeros()) {
        EnableDlgItem(IDC_FIELD_LEADING_ZEROS, FALSE);
    } else {
        // The box is free for plain numeric fields in a base other than hexadecimal. Elsewhere it
        // shows the record's bit but cannot be changed; OnHexadecimal sets the bit itself.
        const bool fixedByFormat = record.display.displayType != model::kDisplayNumeric || base == kHexBase;
        Check(this, IDC_FIELD_LEADING_ZEROS, zeros);
        EnableDlgItem(IDC_FIELD_LEADING_ZEROS, !fixedByFormat);
    }
    CFieldGenPpg::UpdateControls();
    m_bBusy = FALSE;
}

void CFieldNumericGenPpg::OnStyleChanged(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (result) *result = 0;
    // The list also reports lost selection and focus changes. Just the step from not selected to
    // selected counts, and selections made by code are held off by m_bBusy.
    if (m_bBusy || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    tagFIELDREC& record = Record();
    const auto value = static_cast<BYTE>(m_styles.GetItemData(change->iItem));
    if (value == record.display.displayType) return;
    record.display.displayType = value;
    // The new display type has to be in the record first, because the driver receives the display
    // settings along with the address. The reference text is loaded afterwards, from the address
    // as the driver left it.
    m_driver.Driver().ResetDataFormat(&record.address, m_driver.Setup(), &record.display, record.fieldClass);
    SettleShownFormat();
    LoadReferenceText();
    UpdateControls();
    NotifyFieldChanged();
}

// Gives a record with some other base the decimal one, but only where the driver also offers
// hexadecimal and the base is therefore a real choice. Otherwise the record stays as it is.
void CFieldNumericGenPpg::SettleShownFormat() {
    tagFIELDREC& record = Record();
    const BYTE base = BaseOf(record);
    if (base == kDecimalBase || base == kHexBase) return;
    if (m_driver.Driver().IsNumericBaseSupported(m_driver.Setup(), record.display.displayType, kHexBase, &record.address,
                                                 record.fieldClass))
        SetBase(record, kDecimalBase);
}

// A format change that put the limits out of order gives the full range.
void CFieldNumericGenPpg::OrderLimitsAfterFormatChange() {
    tagFIELDREC& record = Record();
    // With the reference table in use the limits may be references and not values, so their order
    // says nothing.
    if (record.indexFlags & kTableBit) return;
    const DWORD minimum = record.display.minimum, maximum = record.display.maximum;
    // ValidateLimits serves as a test here: if it had to alter either limit, its correction is
    // dropped and the full range of the new format is taken instead.
    m_driver.ValidateLimits(record, false);
    if (record.display.minimum != minimum || record.display.maximum != maximum) m_driver.ResetToFullRange(record);
}

void CFieldNumericGenPpg::OnDecimal() {
    if (m_bBusy) return;
    tagFIELDREC& record = Record();
    SetBase(record, kDecimalBase);
    // Choosing decimal also makes the field signed and choosing hexadecimal makes it unsigned.
    // Both are set before the limits are checked, as the valid range depends on them.
    record.display.flags |= kDispSigned;
    OrderLimitsAfterFormatChange();
    UpdateControls();
    NotifyFieldChanged();
}

void CFieldNumericGenPpg::OnHexadecimal() {
    if (m_bBusy) return;
    tagFIELDREC& record = Record();
    SetBase(record, kHexBase);
    record.display.flags &= static_cast<BYTE>(~kDispSigned);
    // Hexadecimal brings leading zeros with it, and UpdateControls greys the box while that base
    // is chosen. OnDecimal does not take the bit back, so the zeros stay on until the user clears
    // them.
    record.hostByte |= model::kLeadingZeros;
    OrderLimitsAfterFormatChange();
    UpdateControls();
    NotifyFieldChanged();
}

void CFieldNumericGenPpg::OnFixedPoint() {
    if (m_bBusy) return;
    tagFIELDREC& record = Record();
    // The bit is flipped and not read from the button, so the two must agree beforehand;
    // UpdateControls sees to that.
    record.display.flags ^= kDispFixedPoint;
    const bool on = (record.display.flags & kDispFixedPoint) != 0;
    EnableDlgItem(IDC_FIELD_PLACEMENT, on);
    EnableDlgItem(IDC_FIELD_PLACEMENT_LABEL, on);
    if (on) {
        // Keeps OnPlacementChanged from taking the stored number for new input.
        m_bBusy = TRUE;
        SetDlgItemInt(IDC_FIELD_PLACEMENT, record.display.decimals, FALSE);
        m_bBusy = FALSE;
    }
    m_driver.Driver().OnFixedPointChanged(&record, on ? 1 : 0);
    NotifyFieldChanged();
}

void CFieldNumericGenPpg::OnLeadingZeros() {
    if (m_bBusy) return;
    Record().hostByte ^= model::kLeadingZeros;
    NotifyFieldChanged();
}

void CFieldNumericGenPpg::OnPlacementChanged() {
    if (m_bBusy) return;
    tagFIELDREC& record = Record();
    bool empty = false;
    // An empty box counts as 0 decimals, and negative input is raised to 0.
    const int value = std::max(0, ReadInt(this, IDC_FIELD_PLACEMENT, empty));
    if (value == record.display.decimals) return;
    const int width = ShownSize().cx;
    // With a width of 6 and 7 typed in, min(7, 4) gives 4. With a width of 1 the limit would be
    // -1, which the clamp turns into 0.
    record.display.decimals = static_cast<BYTE>(width == 0 ? 0 : std::clamp(std::min(value, width - 2), 0, 255));
    m_driver.Driver().OnPrecChanged(&record, record.display.decimals);
    NotifyFieldChanged();
}

// Both message maps name the width box, and the derived class's entry is found first, so the base
// handler has to be called here. The width is read afterwards because that handler may have capped
// it or put the old one back.
void CFieldNumericGenPpg::OnNumericWidthChanged() {
    if (m_bBusy) return;
    CFieldGenPpg::OnWidthChanged();
    tagFIELDREC& record = Record();
    const int width = ShownSize().cx;
    const BOOL fixed = m_driver.Driver().IsFixedPointSupported(m_driver.Setup(), record.display.displayType,
                                                               &record.address, BaseOf(record), record.fieldClass);
    if (!fixed) return;
    // The steps below write to the decimals box, which would otherwise run OnPlacementChanged.
    // That is why the driver and the sheet are told directly further down.
    m_bBusy = TRUE;
    if (width <= 2) {
        record.display.flags &= static_cast<BYTE>(~kDispFixedPoint);
        for (UINT id : {IDC_FIELD_FIXED_POINT, IDC_FIELD_PLACEMENT, IDC_FIELD_PLACEMENT_LABEL}) EnableDlgItem(id, FALSE);
        Check(this, IDC_FIELD_FIXED_POINT, false);
        SetDlgItemInt(IDC_FIELD_PLACEMENT, 0, FALSE);
    } else if (record.display.flags & kDispFixedPoint) {
        for (UINT id : {IDC_FIELD_FIXED_POINT, IDC_FIELD_PLACEMENT, IDC_FIELD_PLACEMENT_LABEL}) EnableDlgItem(id, TRUE);
        bool empty = false;
        // Going from width 6 with 3 decimals to width 4 leaves 4 - 2 = 2, as in 1.23; box, record
        // and driver all get the 2.
        if (ReadInt(this, IDC_FIELD_PLACEMENT, empty) > width - 2) {
            SetDlgItemInt(IDC_FIELD_PLACEMENT, static_cast<UINT>(width - 2), FALSE);
            record.display.decimals = static_cast<BYTE>(width - 2);
            m_driver.Driver().OnPrecChanged(&record, record.display.decimals);
            NotifyFieldChanged();
        }
    } else {
        EnableDlgItem(IDC_FIELD_FIXED_POINT, TRUE);
    }
    m_bBusy = FALSE;
}

void CFieldNumericGenPpg::OnSigned() {
    if (m_bBusy) return;
    tagFIELDREC& record = Record();
    record.display.flags |= kDispSigned;
    // The limits are put in order before the driver hears of the new sign, so it sees a consistent
    // record.
    OrderLimitsAfterFormatChange();
    m_driver.Driver().OnSignedUnsigned(&record, 1);
}

void CFieldNumericGenPpg::OnUnsigned() {
    if (m_bBusy) return;
    tagFIELDREC& record = Record();
    record.display.flags &= static_cast<BYTE>(~kDispSigned);
    OrderLimitsAfterFormatChange();
    if (record.display.flags & kDispScaling) {
        DWORD low = 0, high = 0;
        m_driver.FullRange(record, low, high);
        // The limits are stored as DWORD but compared as signed numbers: -5 is kept as 0xFFFFFFFB,
        // which unsigned would look larger than any lower bound. Compared as signed it lies below
        // a bound of 0 and is raised to it.
        if (static_cast<LONG>(record.display.minimum) < static_cast<LONG>(low)) record.display.minimum = low;
    }
    m_driver.Driver().OnSignedUnsigned(&record, 0);
}

// ---- bargraph -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFieldBargraphGenPpg, CFieldGenPpg)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FIELD_STYLE_LIST, OnStyleChanged)
    ON_BN_CLICKED(IDC_FIELD_SIGNED, OnSignedBit)
    ON_BN_CLICKED(IDC_FIELD_UNSIGNED, OnUnsignedBit)
END_MESSAGE_MAP()

CFieldBargraphGenPpg::CFieldBargraphGenPpg(CFieldRec* data) : CFieldGenPpg(data, IDD_FIELD_BARGRAPH_GENERAL) {}

BOOL CFieldBargraphGenPpg::OnInitDialog() {
    m_bBusy = TRUE;
    CFieldGenPpg::OnInitDialog();
    // The numbers are display types, which OnStyleChanged writes into the record unchanged.
    FillStyleList(m_styles, {"Vertical;4", "Horizontal;3"}, IDB_STYLE_BARGRAPH, 2);
    SelectStyleValue(m_styles, Record().display.displayType);
    UpdateControls();
    // Unlike the numeric page's version, UpdateControls here leaves m_bBusy alone, so it is
    // cleared at this point.
    m_bBusy = FALSE;
    return TRUE;
}

void CFieldBargraphGenPpg::UpdateControls() {
    SelectReferenceRadio();
    CFieldGenPpg::UpdateControls();
}

void CFieldBargraphGenPpg::OnStyleChanged(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (result) *result = 0;
    if (m_bBusy || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    const auto value = static_cast<BYTE>(m_styles.GetItemData(change->iItem));
    // Choosing the present style again ends here, so the sheet hears of real changes only.
    if (value == Record().display.displayType) return;
    Record().display.displayType = value;
    NotifyFieldChanged();
}


// ---- attribute ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFieldAttributeGenPpg, CFieldGenPpg)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FIELD_STYLE_LIST, OnStyleChanged)
    ON_BN_CLICKED(IDC_FIELD_BLINK, OnBlink)
    ON_BN_CLICKED(IDC_FIELD_HIGHLIGHT, OnHighlight)
    ON_BN_CLICKED(IDC_FIELD_REVERSE, OnReverse)
END_MESSAGE_MAP()

CFieldAttributeGenPpg::CFieldAttributeGenPpg(CFieldRec* data) : CFieldGenPpg(data, IDD_FIELD_ATTRIBUTE_GENERAL) {}

// The style is bit 7 of the attribute byte and is read from the record each time, so the page
// holds no second copy that could differ.
bool CFieldAttributeGenPpg::IsDynamic() const { return (m_pData->GetFieldRecord()->attribute & kDynamicAttribute) != 0; }

BOOL CFieldAttributeGenPpg::OnInitDialog() {
    m_bBusy = TRUE;
    CFieldGenPpg::OnInitDialog();
    // The third entry has a negative value and is dropped by FillStyleList, so the list shows two
    // rows with the values 0 and 1.
    FillStyleList(m_styles, {"Static;0", "Dynamic;1", ";-1"}, IDB_STYLE_ATTRIBUTE, 2);
    SelectStyleValue(m_styles, IsDynamic() ? 1 : 0);
    UpdateControls();
    LoadReferenceText();
    // One button ends up checked in every case: highlight goes before reverse, and blink is the
    // fallback even if the field has no attribute set. CheckDlgButton sends no click, so showing
    // it does not change the field.
    if (m_pData->IsHighlight()) Check(this, IDC_FIELD_HIGHLIGHT, true);
    else if (m_pData->IsReverse()) Check(this, IDC_FIELD_REVERSE, true);
    else Check(this, IDC_FIELD_BLINK, true);
    m_bBusy = FALSE;
    return TRUE;
}

// The two styles exclude each other: a static field uses the three attribute buttons, a dynamic
// one the reference box and its browse button. The base class's version is not called, as it deals
// with index and sign.
void CFieldAttributeGenPpg::UpdateControls() {
    const bool dynamic = IsDynamic();
    if (dynamic) {
        for (UINT id : {IDC_FIELD_BLINK, IDC_FIELD_REVERSE, IDC_FIELD_HIGHLIGHT}) EnableDlgItem(id, FALSE);
    } else {
        // Each attribute the panel's display can show, by its own bit.
        const WORD shown = PanelWindow().display.displayFlags;
        EnableDlgItem(IDC_FIELD_HIGHLIGHT, (shown & DISPLAY_FLAG_HIGHLIGHT) != 0);
        EnableDlgItem(IDC_FIELD_BLINK, (shown & DISPLAY_FLAG_BLINK) != 0);
        EnableDlgItem(IDC_FIELD_REVERSE, (shown & DISPLAY_FLAG_REVERSE) != 0);
    }
    EnableDlgItem(IDC_FIELD_REFERENCE, dynamic);
    EnableDlgItem(IDC_FIELD_BROWSE, dynamic);
}

void CFieldAttributeGenPpg::OnStyleChanged(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (result) *result = 0;
    if (m_bBusy || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    const auto value = static_cast<BYTE>(m_styles.GetItemData(change->iItem));
    tagFIELDREC& record = Record();
    if ((value != 0) != IsDynamic()) {
        // Just bit 7 changes: a static 0x02 becomes 0x82 as dynamic and 0x02 again on the way
        // back, so the other bits outlast the switch.
        record.attribute = static_cast<BYTE>((record.attribute & ~kDynamicAttribute) | (value ? kDynamicAttribute : 0));
        UpdateControls();
        NotifyFieldChanged();
    }
    // The shape style is written even when bit 7 already matched, which keeps both places that
    // hold the style in step.
    m_pData->GetRecord()->shapeStyle = value;
}

// Each of these three handlers sets its own attribute and clears the other two, so after a click
// exactly one is requested, like the radio buttons on the page.
void CFieldAttributeGenPpg::OnBlink() {
    m_pData->SetBlink(true);
    m_pData->SetReverse(false);
    m_pData->SetHighlight(false);
}

void CFieldAttributeGenPpg::OnReverse() {
    m_pData->SetReverse(true);
    m_pData->SetBlink(false);
    m_pData->SetHighlight(false);
}

void CFieldAttributeGenPpg::OnHighlight() {
    m_pData->SetHighlight(true);
    m_pData->SetBlink(false);
    m_pData->SetReverse(false);
}

BOOL CFieldAttributeGenPpg::OnApply() {
    CString text;
    GetDlgItemText(IDC_FIELD_REFERENCE, text);
    // An empty reference is a reason to refuse for dynamic fields alone; a static field has its
    // reference box disabled.
    if (IsDynamic() && text.IsEmpty()) {
        MessageBox(fields::OwnString(IDS_ENTER_REFERENCE).GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* edit = GetDlgItem(IDC_FIELD_REFERENCE)) edit->SetFocus();
        return FALSE;
    }
    if (!CheckFieldPlacement(m_pData, TRUE)) return FALSE;
    // Goes past CFieldGenPpg::OnApply on purpose of the rule above: that method refuses any empty
    // reference and would keep a static field from being applied.
    return CPropertyPage::OnApply();
}
