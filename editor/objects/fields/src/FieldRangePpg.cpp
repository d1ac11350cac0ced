/*
 * Two property pages edit one field record in place: the first its minimum, maximum and access,
 * the second its scaling factors A1, A2 and B. Radio buttons make each of these five values a
 * constant, kept in the record, or a reference, whose address record sits in a page's own
 * ReferenceCache. A page loads its cache from the field when it becomes active and stores it when
 * it is left or applied. Cache entries 0 and 1 belong to the range page and 2 to 4 to the scaling
 * page, so each page stores just its own slice over the shared table. Text conversion and
 * validation go through the driver link, which both pages prepare in OnInitDialog before anything
 * else uses it.
 */
#include "fields/FieldRangePpg.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "FieldsModule.h"
#include "fieldsheet/FieldPropertySheet.h"
#include "model/chunks/ChunkUtils.h"
#include "model/fields/FieldDefaults.h"
#include "model/fields/FieldDialogs.h"
#include "model/fields/FieldRecord.h"
#include "fields/resource.h"
#include "win32/memory.h"

namespace {

// A bit of indexFlags: Store sets it when it attaches a table of extra records and clears it when
// it frees the table. UpdateAccess picks the group caption by it.
constexpr BYTE kTableBit = 0x01;
// Also a bit of indexFlags. On an indexed field it keeps the limit edits enabled, and it locks the
// access radios.
constexpr BYTE kIndexedLimits = 0x02;
// Has the same value as kTableBit but belongs to display.access, so the two must not be mixed up.
constexpr BYTE kReadWrite = 0x01;
// Compared with an entry's fieldClass: an entry that holds this value counts as already set up.
constexpr WORD kPlcUsage = 2;
constexpr std::size_t kEntry = sizeof(tagFIELDREC);

bool IsBargraph(const tagFIELDREC& r) {
    return r.display.displayType == model::kDisplayBarHorizontal || r.display.displayType == model::kDisplayBarVertical;
}

// Decides whether the radios for references may be used and, through the release argument of
// Store, whether an unused table may be freed.
bool ReferencesAllowed(const tagFIELDREC& r) {
    return r.usage != model::kSourcePanelVariable && !model::IsIndexed(r);
}

void Check(CWnd* page, UINT id, bool on) { page->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }

// The edit's text, at most 255 characters.
CString EditText(CWnd* page, UINT id) {
    CString text;
    page->GetDlgItemText(id, text);
    return text.GetLength() > 255 ? text.Left(255) : text;
}

// Used for values held by reference: their edit shows an address that is chosen through Browse,
// not typed.
void SetEditReadOnly(CWnd* page, UINT id, bool readOnly) {
    page->SendDlgItemMessage(id, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

}  // namespace

namespace fields {

// Zeroes the cache first, so entries that the field does not supply have fieldClass 0 and
// SetUpEntry later treats them as new.
void ReferenceCache::Load(const tagFIELDREC& record) {
    bytes_.fill(0);
    if (!model::UsesReferences(record)) return;
    const auto table = model::ExtraRecords(record);
    // A table shorter than its count says counts as none.
    if (table.size() < record.extraCount) return;
    // The smaller count wins: surplus records in a long table are ignored, and a short table
    // leaves the remaining entries zero.
    const std::size_t count = std::min<std::size_t>(table.size(), model::kReferenceRecords);
    if (count) std::memcpy(bytes_.data(), table.data(), count * kEntry);
}

// The result points into bytes_, so a change made through it is in the cache at once but reaches
// the field only with Store. The index is not checked; the pages use 0 to 4.
tagFIELDREC& ReferenceCache::Entry(int index) {
    return *reinterpret_cast<tagFIELDREC*>(bytes_.data() + static_cast<std::size_t>(index) * kEntry);
}

void ReferenceCache::SetUpEntry(int index, tagFIELDREC& field, FieldDriverLink& link) {
    tagFIELDREC& entry = Entry(index);
    // An entry that is already set up keeps its address, so a switch from Reference to Constant
    // and back does not lose the user's choice.
    if (entry.fieldClass == kPlcUsage) return;
    model::GetDefaultFieldRecord(entry);
    DWORD minimum = 0, maximum = 0;
    // The entry gets the full range of the owning field and the neutral factors 1, 1 and 0, so it
    // does not take over the field's own limits or scaling.
    link.FullRange(field, minimum, maximum);
    entry.display.minimum = minimum;
    entry.display.maximum = maximum;
    entry.display.numerator = 1;
    entry.display.denominator = 1;
    entry.display.offset = 0;
    // Copies one bit from the field, the sign, and leaves the entry's other flags as the defaults
    // set them.
    entry.display.flags = static_cast<BYTE>((entry.display.flags & ~kDispSigned) | (field.display.flags & kDispSigned));
}

// Merges entries first to first + count - 1 into a new table when the field uses references;
// otherwise it frees the table if release allows it. The range page passes 0 and 2, the scaling
// page 2 and 3.
void ReferenceCache::Store(tagFIELDREC& field, int first, int count, bool release) {
    if (model::UsesReferences(field)) {
        // Starts zeroed, so slots that neither the old table nor the cache fills stay empty
        // instead of holding stray bytes.
        std::array<BYTE, kReferenceCacheSize> table{};
        auto old = model::ExtraRecords(field);
        // The same rule as in Load: a table shorter than its count is not used as a source.
        if (old.size() < field.extraCount) old = {};
        if (!old.empty())
            std::memcpy(table.data(), old.data(), std::min<std::size_t>(old.size(), model::kReferenceRecords) * kEntry);
        // The cached slice goes over the copy of the old table. Storing entries 0 and 1 therefore
        // keeps 2 to 4 as the other page left them.
        for (int i = first; i < first + count; ++i) {
            // The sign may have changed since the entry was set up, so it is taken from the field
            // again at each store.
            tagFIELDREC& entry = Entry(i);
            entry.display.flags =
                static_cast<BYTE>((entry.display.flags & ~kDispSigned) | (field.display.flags & kDispSigned));
            std::memcpy(table.data() + static_cast<std::size_t>(i) * kEntry, &entry, kEntry);
        }
        // The old table is freed only now, because old is a view of that memory and had to be
        // copied first.
        win32::heapFree(field.extraRecords);
        field.extraRecords = model::DupBuffer(table.data(), table.size());
        // The count follows the handle: if no buffer was made, extraRecords is 0 and the count is
        // 0 too.
        field.extraCount = field.extraRecords ? model::kReferenceRecords : 0;
        field.indexFlags |= kTableBit;
        return;
    }
    // With release false, the table and its bit stay as they are. The pages ask for this when
    // references are not allowed, as on an indexed field.
    if (!release) return;
    win32::heapFree(field.extraRecords);
    field.extraRecords = 0;
    field.extraCount = 0;
    field.indexFlags &= static_cast<BYTE>(~kTableBit);
}

void AddRangeAndScalingPages(CFieldPropertySheet& sheet, const model::FieldSheetRequest& request, bool entries) {
    if (request.field == nullptr) return;
    // Pages are created with new and passed to OwnPage right after they are added; nothing here
    // deletes them.
    const auto add = [&sheet](CPropertyPageExt* page) {
        sheet.AddPage(page);
        sheet.OwnPage(page);
    };
    if (request.limitsPage) add(new CFieldMinMaxPpg(request.field));
    // With entries set, the page runs in entry mode: constant factors can be edited, but
    // references are neither loaded nor stored and their radios stay disabled.
    if (request.scalingPage) add(new CFieldScalePpg2(request.field, entries ? 1 : 0));
}

}  // namespace fields

// ---- the range page ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFieldMinMaxPpg, CPropertyPageExt)
    ON_BN_CLICKED(IDC_RANGE_READ_ONLY, OnReadOnly)
    ON_BN_CLICKED(IDC_RANGE_READ_WRITE, OnReadWrite)
    ON_BN_CLICKED(IDC_RANGE_MIN_BROWSE, OnMinBrowse)
    ON_BN_CLICKED(IDC_RANGE_MAX_BROWSE, OnMaxBrowse)
    ON_BN_CLICKED(IDC_RANGE_MIN_CONSTANT, OnMinConstant)
    ON_BN_CLICKED(IDC_RANGE_MAX_CONSTANT, OnMaxConstant)
    ON_BN_CLICKED(IDC_RANGE_MIN_REFERENCE, OnMinReference)
    ON_BN_CLICKED(IDC_RANGE_MAX_REFERENCE, OnMaxReference)
    ON_EN_KILLFOCUS(IDC_RANGE_MIN_EDIT, OnMinKillFocus)
    ON_EN_KILLFOCUS(IDC_RANGE_MAX_EDIT, OnMaxKillFocus)
    ON_NOTIFY(TTN_NEEDTEXT, IDC_RANGE_MIN_EDIT, OnToolTipText)
    ON_NOTIFY(TTN_NEEDTEXT, IDC_RANGE_MAX_EDIT, OnToolTipText)
    ON_MESSAGE(kFieldReload, OnReload)
    ON_MESSAGE(kFieldCommitEdits, OnCommit)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CFieldMinMaxPpg::CFieldMinMaxPpg(CFieldRec* data) : CPropertyPageExt(IDD_FIELD_RANGE, 0), m_pData(data) {}

BOOL CFieldMinMaxPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    tagFIELDREC& record = Record();
    m_driver.Prepare(record);
    // A field without extra records has nothing to refer to, so bits 2 to 5 are cleared before the
    // roles are read below.
    if (record.extraCount == 0) record.indexFlags &= static_cast<BYTE>(~0x3C);
    const bool minRef = model::IsRoleInUse(record, model::RefRole::Minimum);
    const bool maxRef = model::IsRoleInUse(record, model::RefRole::Maximum);
    Check(this, minRef ? IDC_RANGE_MIN_REFERENCE : IDC_RANGE_MIN_CONSTANT, true);
    SetEditReadOnly(this, IDC_RANGE_MIN_EDIT, minRef);
    // A referenced limit has no fixed bound to show, so its bound and label are hidden.
    if (minRef) ShowDlgItems(SW_HIDE, 2, IDC_RANGE_MIN_LIMIT, IDC_RANGE_MIN_LIMIT_LABEL);
    Check(this, maxRef ? IDC_RANGE_MAX_REFERENCE : IDC_RANGE_MAX_CONSTANT, true);
    SetEditReadOnly(this, IDC_RANGE_MAX_EDIT, maxRef);
    if (maxRef) ShowDlgItems(SW_HIDE, 2, IDC_RANGE_MAX_LIMIT, IDC_RANGE_MAX_LIMIT_LABEL);
    // OnReload and OnCommit return at once until this is set, as before that the controls and the
    // driver link are not ready.
    m_bInitialised = TRUE;
    return TRUE;
}

void CFieldMinMaxPpg::LoadReferences() {
    m_cache.Load(Record());
    // Worked out again at each load, since usage and indexing may have changed while another page
    // was in front.
    m_bReferencesAllowed = ReferencesAllowed(Record());
}

void CFieldMinMaxPpg::StoreReferences() {
    // A page that was never active has not loaded its cache; storing it would replace good entries
    // with unloaded ones.
    if (!m_bActivated) return;
    m_cache.Store(Record(), 0, 2, m_bReferencesAllowed != FALSE);
}

void CFieldMinMaxPpg::EnableLimitControls(BOOL enable) {
    EnableDlgItems(enable, 10, IDC_RANGE_MIN_CONSTANT, IDC_RANGE_MIN_REFERENCE, IDC_RANGE_MAX_CONSTANT,
                   IDC_RANGE_MAX_REFERENCE, IDC_RANGE_MIN_BROWSE, IDC_RANGE_MAX_BROWSE, IDC_RANGE_MIN_EDIT,
                   IDC_RANGE_MAX_EDIT, IDC_RANGE_MIN_LABEL, IDC_RANGE_MAX_LABEL);
}

// Sets the enabled state from display type, access and indexing, in that order. The two early
// returns skip UpdateLimitTexts, so the limits are then neither validated nor shown anew.
void CFieldMinMaxPpg::UpdateControls() {
    tagFIELDREC& record = Record();
    const bool bargraph = IsBargraph(record);
    // Returning here leaves the stored limits of an ASCII field untouched, ready for a return to a
    // numeric style.
    if (record.display.displayType == model::kDisplayAscii) {
        EnableLimitControls(FALSE);
        UpdateAccess();
        return;
    }
    // Bargraphs only show values: they are always read only, but keep limits.
    if ((record.display.access & kReadWrite) && bargraph) record.display.access &= static_cast<BYTE>(~kReadWrite);
    // A read-only field takes no input, so its limits cannot be edited. Bargraphs are the
    // exception and go on to the code below.
    if (!(record.display.access & kReadWrite) && !bargraph) {
        EnableLimitControls(FALSE);
        UpdateAccess();
        return;
    }
    // Without an index, the edits are enabled in any case, while the radios depend on whether
    // references are allowed.
    if (!model::IsIndexed(record)) {
        EnableDlgItems(m_bReferencesAllowed, 4, IDC_RANGE_MIN_CONSTANT, IDC_RANGE_MIN_REFERENCE,
                       IDC_RANGE_MAX_CONSTANT, IDC_RANGE_MAX_REFERENCE);
        EnableDlgItems(TRUE, 4, IDC_RANGE_MIN_LABEL, IDC_RANGE_MAX_LABEL, IDC_RANGE_MIN_EDIT, IDC_RANGE_MAX_EDIT);
        EnableDlgItems(TRUE, 4, IDC_RANGE_MIN_LIMIT, IDC_RANGE_MIN_LIMIT_LABEL, IDC_RANGE_MAX_LIMIT,
                       IDC_RANGE_MAX_LIMIT_LABEL);
        // Browse needs more than permission: the limit must be a reference at this moment.
        EnableDlgItem(IDC_RANGE_MIN_BROWSE,
                      m_bReferencesAllowed && model::IsRoleInUse(record, model::RefRole::Minimum));
        EnableDlgItem(IDC_RANGE_MAX_BROWSE,
                      m_bReferencesAllowed && model::IsRoleInUse(record, model::RefRole::Maximum));
    } else {
        EnableDlgItems(FALSE, 6, IDC_RANGE_MIN_CONSTANT, IDC_RANGE_MIN_REFERENCE, IDC_RANGE_MAX_CONSTANT,
                       IDC_RANGE_MAX_REFERENCE, IDC_RANGE_MIN_BROWSE, IDC_RANGE_MAX_BROWSE);
        // An indexed field cannot switch between constant and reference; its edits are open only
        // if its flags say that it has limits.
        const BOOL limits = (record.indexFlags & kIndexedLimits) != 0;
        EnableDlgItems(limits, 4, IDC_RANGE_MIN_LABEL, IDC_RANGE_MAX_LABEL, IDC_RANGE_MIN_EDIT, IDC_RANGE_MAX_EDIT);
        EnableDlgItems(FALSE, 4, IDC_RANGE_MIN_LIMIT, IDC_RANGE_MIN_LIMIT_LABEL, IDC_RANGE_MAX_LIMIT,
                       IDC_RANGE_MAX_LIMIT_LABEL);
    }
    UpdateLimitTexts(true);
    UpdateAccess();
}

// Matches the access radios to what the driver supports and may clear the read-write bit in the
// record. It runs last in UpdateControls, after the bargraph rule has settled the access.
void CFieldMinMaxPpg::UpdateAccess() {
    tagFIELDREC& record = Record();
    const BOOL possible = m_driver.Driver().IsReadWriteSupported(m_driver.Setup(), record.display.displayType,
                                                                 &record.address, record.fieldClass);
    const bool indexedLimits = (record.indexFlags & kIndexedLimits) != 0;
    // There are two reasons to lock the radios. Indexed limits keep the current access, while a
    // driver that cannot write forces the field to read only.
    if (indexedLimits || !possible) {
        EnableDlgItems(FALSE, 2, IDC_RANGE_READ_ONLY, IDC_RANGE_READ_WRITE);
        if (!indexedLimits) record.display.access &= static_cast<BYTE>(~kReadWrite);
    } else {
        EnableDlgItems(TRUE, 2, IDC_RANGE_READ_ONLY, IDC_RANGE_READ_WRITE);
    }
    // Read after the possible change above, so the radios show the access that is really stored.
    const bool readWrite = (record.display.access & kReadWrite) != 0;
    Check(this, IDC_RANGE_READ_ONLY, !readWrite);
    Check(this, IDC_RANGE_READ_WRITE, readWrite);
    const CString captions = fields::OwnString(IDS_ACCESS_CAPTIONS);
    // One string resource holds two captions with a semicolon between them. With "Access;Extra"
    // Find gives 6, so Left(6) is "Access" and Mid(7) is "Extra"; the table bit selects the
    // second.
    const int separator = captions.Find(';');
    const CString caption = (record.indexFlags & kTableBit) ? captions.Mid(separator + 1) : captions.Left(separator);
    UpdateDlgItemText(IDC_RANGE_ACCESS_GROUP, caption.GetString());
}

// Validates the limits in the record and then rewrites both edits from it, so what the user sees
// is the corrected value and not the typed one.
void CFieldMinMaxPpg::UpdateLimitEdits(bool raise) {
    tagFIELDREC& record = Record();
    m_driver.ValidateLimits(record, raise);
    // Gets pointers to both limits. The array below copies their values afterwards, so it must
    // stay behind this call and the validation.
    OnLimitsChanged((record.display.flags & kDispSigned) != 0, &record.display.minimum, &record.display.maximum);
    const struct {
        model::RefRole role;
        int entry;
        UINT edit;
        DWORD value;
    } limits[] = {{model::RefRole::Minimum, 0, IDC_RANGE_MIN_EDIT, record.display.minimum},
                  {model::RefRole::Maximum, 1, IDC_RANGE_MAX_EDIT, record.display.maximum}};
    for (const auto& limit : limits) {
        CString text;
        if (model::IsRoleInUse(record, limit.role)) {
            // While this is set, Commit and the access handlers return at once, so writing an
            // address into the edit is not taken for user input.
            m_bBusy = TRUE;
            text = m_driver.AddressText(m_cache.Entry(limit.entry).address);
        } else {
            text = m_driver.LimitText(record, limit.value);
        }
        // The caret goes to the end of a changed text: position 255 is past or at the end of the
        // longest text that EditText accepts.
        if (UpdateDlgItemText(limit.edit, text.GetString())) {
            SendDlgItemMessage(limit.edit, EM_SETSEL, 255, 255);
        }
        m_bBusy = FALSE;
    }
}

void CFieldMinMaxPpg::UpdateLimitTexts(bool raise) {
    UpdateLimitEdits(raise);
    // In a dialog without the controls for the bounds, the work ends with the edits.
    if (!GetDlgItem(IDC_RANGE_MIN_LIMIT)) return;
    tagFIELDREC& record = Record();
    DWORD minimum = 0, maximum = 0;
    // These are the widest limits for the field as it is now, shown beside the edits; the record's
    // own limits are not changed by them.
    m_driver.FullRange(record, minimum, maximum);
    const bool maxRef = model::IsRoleInUse(record, model::RefRole::Maximum);
    ShowDlgItems(maxRef ? SW_HIDE : SW_SHOW, 2, IDC_RANGE_MAX_LIMIT, IDC_RANGE_MAX_LIMIT_LABEL);
    if (!maxRef) SetDlgItemText(IDC_RANGE_MAX_LIMIT, m_driver.LimitText(record, maximum).GetString());
    const bool minRef = model::IsRoleInUse(record, model::RefRole::Minimum);
    ShowDlgItems(minRef ? SW_HIDE : SW_SHOW, 2, IDC_RANGE_MIN_LIMIT, IDC_RANGE_MIN_LIMIT_LABEL);
    if (!minRef) SetDlgItemText(IDC_RANGE_MIN_LIMIT, m_driver.LimitText(record, minimum).GetString());
}

void CFieldMinMaxPpg::OnReadOnly() {
    if (m_bBusy) return;
    Record().display.access &= static_cast<BYTE>(~kReadWrite);
    // The records in the field's table take the same access as the field itself.
    for (tagFIELDREC& entry : model::ExtraRecords(Record())) entry.display.access &= static_cast<BYTE>(~kReadWrite);
    UpdateControls();
}

void CFieldMinMaxPpg::OnReadWrite() {
    if (m_bBusy) return;
    Record().display.access |= kReadWrite;
    for (tagFIELDREC& entry : model::ExtraRecords(Record())) entry.display.access |= kReadWrite;
    UpdateControls();
}

void CFieldMinMaxPpg::OnMinConstant() {
    tagFIELDREC& record = Record();
    model::SetRoleInUse(record, model::RefRole::Minimum, false);
    // The table bit goes only if nothing else needs it, that is, if bits 4 to 7 and the low half
    // of hostByte are clear. Flags of 0x01 become 0x00, but 0x11 is 17, not below 16, and keeps
    // the bit.
    if (record.indexFlags < 16 && (record.hostByte & 0x0F) == 0) record.indexFlags &= static_cast<BYTE>(~kTableBit);
    SetEditReadOnly(this, IDC_RANGE_MIN_EDIT, false);
    UpdateLimitTexts(true);
    // Needed after the text update as well, since Browse must be disabled and the caption depends
    // on the table bit.
    UpdateControls();
}

void CFieldMinMaxPpg::OnMaxConstant() {
    tagFIELDREC& record = Record();
    model::SetRoleInUse(record, model::RefRole::Maximum, false);
    // The counterpart for the maximum tests bits 2, 3, 6 and 7 instead. Flags of 0x01 pass the
    // test, while 0x05 leaves 0x04 under the mask and keeps the table bit.
    if ((record.indexFlags & 0xCC) == 0 && (record.hostByte & 0x0F) == 0)
        record.indexFlags &= static_cast<BYTE>(~kTableBit);
    SetEditReadOnly(this, IDC_RANGE_MAX_EDIT, false);
    UpdateLimitTexts(true);
    UpdateControls();
}

void CFieldMinMaxPpg::OnMinReference() {
    tagFIELDREC& record = Record();
    model::SetRoleInUse(record, model::RefRole::Minimum, true);
    // Changes the cache alone; the field's table follows when the page is left or applied.
    m_cache.SetUpEntry(0, record, m_driver);
    SetEditReadOnly(this, IDC_RANGE_MIN_EDIT, true);
    UpdateControls();
}

void CFieldMinMaxPpg::OnMaxReference() {
    tagFIELDREC& record = Record();
    model::SetRoleInUse(record, model::RefRole::Maximum, true);
    m_cache.SetUpEntry(1, record, m_driver);
    SetEditReadOnly(this, IDC_RANGE_MAX_EDIT, true);
    UpdateControls();
}

void CFieldMinMaxPpg::OnMinBrowse() {
    // The result 1 is IDOK. After a cancel the role stays as it was, and the texts are refreshed
    // in either case.
    if (model::RunExtraAddressDialog(m_cache.Entry(0), GetSafeHwnd()) == 1)
        model::SetRoleInUse(Record(), model::RefRole::Minimum, true);
    UpdateLimitTexts(true);
}

void CFieldMinMaxPpg::OnMaxBrowse() {
    if (model::RunExtraAddressDialog(m_cache.Entry(1), GetSafeHwnd()) == 1)
        model::SetRoleInUse(Record(), model::RefRole::Maximum, true);
    UpdateLimitTexts(true);
}

// Takes a typed limit into the record when its edit loses the focus or when kFieldCommitEdits
// arrives.
void CFieldMinMaxPpg::Commit(bool maximum) {
    if (m_bBusy) return;
    tagFIELDREC& record = Record();
    // The edit of a reference holds an address; parsing that as a number would overwrite the
    // constant kept behind it.
    if (model::IsRoleInUse(record, maximum ? model::RefRole::Maximum : model::RefRole::Minimum)) return;
    const CString text = EditText(this, maximum ? IDC_RANGE_MAX_EDIT : IDC_RANGE_MIN_EDIT);
    const DWORD value = m_driver.LimitValue(record, text);
    (maximum ? record.display.maximum : record.display.minimum) = value;
    // Validates the new value and writes it back, so an entry out of range is replaced on screen
    // at once.
    UpdateLimitTexts(true);
}

void CFieldMinMaxPpg::OnToolTipText(NMHDR* header, LRESULT* result) {
    const UINT edit = static_cast<UINT>(header->idFrom);
    // The message map sends just the two limit edits here, so an id other than the minimum means
    // the maximum.
    const UINT reference = edit == IDC_RANGE_MIN_EDIT ? IDC_RANGE_MIN_REFERENCE : IDC_RANGE_MAX_REFERENCE;
    // A tooltip helps with addresses that are longer than the edit; a constant gets an empty text.
    fields::FillTooltip(header, IsDlgButtonChecked(reference) == BST_CHECKED ? EditText(this, edit) : CString());
    if (result) *result = 0;
}

void CFieldMinMaxPpg::OnMinKillFocus() { Commit(false); }
void CFieldMinMaxPpg::OnMaxKillFocus() { Commit(true); }

BOOL CFieldMinMaxPpg::OnSetActive() {
    m_bActivated = TRUE;
    // Loads at each activation, because the other page may have stored a new table meanwhile.
    // UpdateControls shows addresses from the cache and so has to come second.
    LoadReferences();
    UpdateControls();
    return CPropertyPageExt::OnSetActive();
}

BOOL CFieldMinMaxPpg::OnKillActive() {
    // Stores before another page becomes active, so that page loads a table that already holds
    // these entries.
    StoreReferences();
    return TRUE;
}

BOOL CFieldMinMaxPpg::OnApply() {
    StoreReferences();
    return TRUE;
}

LRESULT CFieldMinMaxPpg::OnReload(WPARAM, LPARAM) {
    if (!m_bInitialised) return 0;
    // Rereads the cache from the record, so reference entries that were not yet stored are
    // dropped.
    LoadReferences();
    UpdateControls();
    return 0;
}

LRESULT CFieldMinMaxPpg::OnCommit(WPARAM, LPARAM) {
    if (!m_bInitialised) return 0;
    Commit(true);
    Commit(false);
    return 0;
}

// ---- the scaling page ---------------------------------------------------------------

namespace {

// Ties one factor to its role, cache entry, driver type, four controls and place in the display
// format, so one set of functions serves all three factors.
struct FactorControls {
    model::RefRole role;
    int entry;
    eSCALETYPE type;
    UINT constant, reference, edit, browse;
    std::size_t offset;  // of the factor in the display format
    // The value that leaves the shown number unchanged: 1 for a multiplier or divisor, 0 for an
    // offset.
    DWORD neutral;
};

// The display format is packed: its factors are read and written bytewise.
DWORD FactorOf(const tagFIELDREC& record, const FactorControls& factor) {
    DWORD value = 0;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&record.display) + factor.offset, sizeof value);
    return value;
}

void SetFactor(tagFIELDREC& record, const FactorControls& factor, DWORD value) {
    std::memcpy(reinterpret_cast<BYTE*>(&record.display) + factor.offset, &value, sizeof value);
}

// The order is fixed: the handlers pass 0, 1 and 2 for A1, A2 and B. Entries 2 to 4 must match the
// slice given to Store in StoreReferences.
const FactorControls kFactors[3] = {
    {model::RefRole::A1, 2, SCALE_NUMERATOR, IDC_SCALE_A1_CONSTANT, IDC_SCALE_A1_REFERENCE, IDC_SCALE_A1_EDIT,
     IDC_SCALE_A1_BROWSE, offsetof(sDISPFORMAT, numerator), 1},
    {model::RefRole::A2, 3, SCALE_DENOMINATOR, IDC_SCALE_A2_CONSTANT, IDC_SCALE_A2_REFERENCE, IDC_SCALE_A2_EDIT,
     IDC_SCALE_A2_BROWSE, offsetof(sDISPFORMAT, denominator), 1},
    {model::RefRole::B, 4, SCALE_OFFSET, IDC_SCALE_B_CONSTANT, IDC_SCALE_B_REFERENCE, IDC_SCALE_B_EDIT,
     IDC_SCALE_B_BROWSE, offsetof(sDISPFORMAT, offset), 0},
};

}  // namespace

// The edits are read at each change and not when they lose the focus. Texts set by the page itself
// also raise EN_CHANGE, which is why m_bUpdating guards those writes.
BEGIN_MESSAGE_MAP(CFieldScalePpg2, CPropertyPageExt)
    ON_EN_CHANGE(IDC_SCALE_A1_EDIT, OnA1Changed)
    ON_EN_CHANGE(IDC_SCALE_A2_EDIT, OnA2Changed)
    ON_EN_CHANGE(IDC_SCALE_B_EDIT, OnBChanged)
    ON_BN_CLICKED(IDC_SCALE_A1_BROWSE, OnA1Browse)
    ON_BN_CLICKED(IDC_SCALE_A2_BROWSE, OnA2Browse)
    ON_BN_CLICKED(IDC_SCALE_B_BROWSE, OnBBrowse)
    ON_BN_CLICKED(IDC_SCALE_A1_CONSTANT, OnA1Constant)
    ON_BN_CLICKED(IDC_SCALE_A2_CONSTANT, OnA2Constant)
    ON_BN_CLICKED(IDC_SCALE_B_CONSTANT, OnBConstant)
    ON_BN_CLICKED(IDC_SCALE_A1_REFERENCE, OnA1Reference)
    ON_BN_CLICKED(IDC_SCALE_A2_REFERENCE, OnA2Reference)
    ON_BN_CLICKED(IDC_SCALE_B_REFERENCE, OnBReference)
    ON_NOTIFY(TTN_NEEDTEXT, IDC_SCALE_A1_EDIT, OnToolTipText)
    ON_NOTIFY(TTN_NEEDTEXT, IDC_SCALE_A2_EDIT, OnToolTipText)
    ON_NOTIFY(TTN_NEEDTEXT, IDC_SCALE_B_EDIT, OnToolTipText)
    ON_MESSAGE(kFieldReload, OnReload)
    ON_MESSAGE(kFieldCommitEdits, OnCommit)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CFieldScalePpg2::CFieldScalePpg2(CFieldRec* data, int entryMode)
    : CPropertyPageExt(IDD_FIELD_SCALING, 0), m_nEntryMode(entryMode), m_pData(data) {}

BOOL CFieldScalePpg2::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    tagFIELDREC& record = Record();
    m_bReferencesAllowed = ReferencesAllowed(record);
    m_driver.Prepare(record);
    // Clears the low half of hostByte and the top two bits of indexFlags before the roles are
    // read, and leaves the other bits alone. Index flags of 0xC5 become 0x05.
    if (record.extraCount == 0 || !m_bReferencesAllowed) {
        record.hostByte &= static_cast<BYTE>(~0x0F);
        record.indexFlags &= static_cast<BYTE>(~0xC0);
    }
    for (const FactorControls& factor : kFactors) {
        const bool reference = model::IsRoleInUse(record, factor.role);
        Check(this, reference ? factor.reference : factor.constant, true);
        SetEditReadOnly(this, factor.edit, reference);
    }
    m_bInitialised = TRUE;
    return TRUE;
}

void CFieldScalePpg2::LoadReferences() {
    if (m_nEntryMode) return;
    m_cache.Load(Record());
}

void CFieldScalePpg2::StoreReferences() {
    // Entry mode never loads the cache and an inactive page has not loaded it yet; in both cases a
    // store would overwrite entries 2 to 4.
    if (m_nEntryMode || !m_bActivated) return;
    m_cache.Store(Record(), 2, 3, m_bReferencesAllowed != FALSE);
}

void CFieldScalePpg2::UpdateControls() {
    tagFIELDREC& record = Record();
    uPLCSETUP setup{};
    m_driver.Driver().GetPlcSetup(&setup);
    // Support depends on display type, address and class, which other pages can change, so the
    // driver is asked each time.
    m_bScalingSupported =
        m_driver.Driver().IsScalingSupported(&setup, record.display.displayType, &record.address, record.fieldClass);
    // The radios need all three conditions but the edits just the first, so constants can still be
    // typed in entry mode or where references are not allowed.
    const BOOL radios = m_bScalingSupported && m_bReferencesAllowed && !m_nEntryMode;
    for (const FactorControls& factor : kFactors) {
        EnableDlgItem(factor.constant, radios);
        EnableDlgItem(factor.reference, radios);
        EnableDlgItem(factor.edit, m_bScalingSupported);
        if (!m_bScalingSupported) {
            // Emptying the edit raises EN_CHANGE; the flag keeps FactorChanged from reading the
            // empty text as a factor.
            m_bUpdating = TRUE;
            SetDlgItemText(factor.edit, "");
            m_bUpdating = FALSE;
        }
    }
    UpdateTexts();
}

// Shows each factor from one of three sources: the neutral value while scaling is off, the cached
// address for a reference, or the validated constant.
void CFieldScalePpg2::UpdateTexts() {
    tagFIELDREC& record = Record();
    for (const FactorControls& factor : kFactors)
        EnableDlgItem(factor.browse, m_bScalingSupported && model::IsRoleInUse(record, factor.role));
    if (!m_bScalingSupported) return;
    m_bUpdating = TRUE;
    for (const FactorControls& factor : kFactors) {
        CString text;
        // This test comes first, so a reference chosen while scaling is off shows 1 or 0 until
        // Browse is confirmed and sets the flag.
        if (!(record.display.flags & kDispScaling)) {
            text = factor.neutral ? "1" : "0";
        } else if (model::IsRoleInUse(record, factor.role)) {
            text = m_driver.AddressText(m_cache.Entry(factor.entry).address);
        } else {
            // The driver's corrected value is stored as well as shown, so record and edit agree.
            const DWORD value =
                m_driver.Driver().ValidateScaleFac(factor.type, &record.display, FactorOf(record, factor), &record.address);
            SetFactor(record, factor, value);
            char shown[256] = {};
            m_driver.Driver().ConvertScaleFac2String(factor.type, &record.display, value, shown, &record.address);
            // Ends the text inside the buffer even if the driver has filled all 256 bytes.
            shown[sizeof shown - 1] = 0;
            text = shown;
        }
        UpdateDlgItemText(factor.edit, text.GetString());
    }
    m_bUpdating = FALSE;
}

// Converts the edit's text into a factor at each keystroke. It ignores the page's own writes and
// factors held by reference, whose edit shows an address.
void CFieldScalePpg2::FactorChanged(int index) {
    const FactorControls& factor = kFactors[index];
    tagFIELDREC& record = Record();
    if (m_bUpdating || model::IsRoleInUse(record, factor.role)) return;
    if (factor.type == SCALE_DENOMINATOR) {
        const CString typed = EditText(this, factor.edit);
        // atoi reads the leading integer, so "0", "0.5" and "x" all give 0 and are replaced by
        // "1". An empty edit is left alone, so the user can clear it before typing a new value.
        if (std::atoi(typed.GetString()) == 0 && !typed.IsEmpty()) {
            // A zero divisor cannot be entered.
            m_bUpdating = TRUE;
            SetDlgItemText(factor.edit, "1");
            m_bUpdating = FALSE;
        }
    }
    char text[256] = {};
    // Reads the edit again, so a divisor replaced by "1" above is converted in its new form.
    std::strncpy(text, EditText(this, factor.edit).GetString(), sizeof text - 1);
    DWORD value = 0;
    m_driver.Driver().ConvertString2ScaleFac(factor.type, &record.display, &value, text, &record.address);
    // An unchanged value ends here, so a commit of all factors does not switch scaling on by
    // itself.
    if (!m_bScalingSupported || value == FactorOf(record, factor)) return;
    SetFactor(record, factor, value);
    // The first factor that is not neutral switches scaling on. Going from 1 to 10 sets the flag;
    // going back to 1 stores 1 but leaves the flag set.
    if (value != factor.neutral) record.display.flags |= kDispScaling;
}

void CFieldScalePpg2::OnA1Changed() { FactorChanged(0); }
void CFieldScalePpg2::OnA2Changed() { FactorChanged(1); }
void CFieldScalePpg2::OnBChanged() { FactorChanged(2); }

void CFieldScalePpg2::Constant(int index) {
    const FactorControls& factor = kFactors[index];
    tagFIELDREC& record = Record();
    model::SetRoleInUse(record, factor.role, false);
    // Asks about the field's references as a whole, because the limits on the other page may still
    // need the table.
    if (!model::UsesReferences(record)) record.indexFlags &= static_cast<BYTE>(~kTableBit);
    SetEditReadOnly(this, factor.edit, false);
    UpdateTexts();
}

void CFieldScalePpg2::OnA1Constant() { Constant(0); }
void CFieldScalePpg2::OnA2Constant() { Constant(1); }
void CFieldScalePpg2::OnBConstant() { Constant(2); }

// A factor that becomes a reference keeps the neutral constant behind it:
// 1 for A1 and A2, 0 for the offset B, so that "Constant" later starts
// from no scaling at all.
void CFieldScalePpg2::Reference(int index) {
    const FactorControls& factor = kFactors[index];
    tagFIELDREC& record = Record();
    SetFactor(record, factor, factor.neutral);
    model::SetRoleInUse(record, factor.role, true);
    m_cache.SetUpEntry(factor.entry, record, m_driver);
    SetEditReadOnly(this, factor.edit, true);
    UpdateTexts();
}

void CFieldScalePpg2::OnA1Reference() { Reference(0); }
void CFieldScalePpg2::OnA2Reference() { Reference(1); }
void CFieldScalePpg2::OnBReference() { Reference(2); }

void CFieldScalePpg2::Browse(int index) {
    const FactorControls& factor = kFactors[index];
    if (model::RunExtraAddressDialog(m_cache.Entry(factor.entry), GetSafeHwnd()) == 1) {
        model::SetRoleInUse(Record(), factor.role, true);
        // Without this flag UpdateTexts would show the neutral value in place of the address just
        // chosen.
        Record().display.flags |= kDispScaling;
    }
    UpdateTexts();
}

void CFieldScalePpg2::OnToolTipText(NMHDR* header, LRESULT* result) {
    CString text;
    // The edits have different ids, so at most one factor matches; for a constant the tooltip
    // stays empty.
    for (const FactorControls& factor : kFactors)
        if (header->idFrom == factor.edit && IsDlgButtonChecked(factor.reference) == BST_CHECKED)
            text = EditText(this, factor.edit);
    fields::FillTooltip(header, text);
    if (result) *result = 0;
}

void CFieldScalePpg2::OnA1Browse() { Browse(0); }
void CFieldScalePpg2::OnA2Browse() { Browse(1); }
void CFieldScalePpg2::OnBBrowse() { Browse(2); }

BOOL CFieldScalePpg2::OnSetActive() {
    m_bActivated = TRUE;
    LoadReferences();
    UpdateControls();
    return CPropertyPageExt::OnSetActive();
}

// An ASCII field shows no limits (the Range page leaves them alone): they stay
// as the user last set them, for a return to a numeric style, instead of
// being cut to the text format's range by a Scaling page only looked at.
static bool ShowsNoLimits(const tagFIELDREC& record) { return record.display.displayType == model::kDisplayAscii; }

// New factors or a new sign can put the old limits out of range, so leaving this page refits them.
// Indexed and ASCII fields are left out.
BOOL CFieldScalePpg2::OnKillActive() {
    StoreReferences();
    tagFIELDREC& record = Record();
    if (model::IsIndexed(record) || ShowsNoLimits(record)) return TRUE;
    // Limits are compared as signed numbers just in this case. As a LONG, a maximum of 0xFFFFFFFF
    // is -1 and thus lies below a minimum of 0.
    const bool signedOrScaled = (record.display.flags & (kDispSigned | kDispScaling)) != 0;
    if (signedOrScaled &&
        static_cast<LONG>(record.display.maximum) < static_cast<LONG>(record.display.minimum)) {
        // The driver works on copies, and just the maximum is taken back; the minimum stays as the
        // user set it.
        DWORD minimum = record.display.minimum, maximum = record.display.maximum;
        m_driver.Driver().ValidateMaxMin(&record.display, &maximum, &minimum, &record.address, 1, 1);
        record.display.maximum = maximum;
    }
    m_driver.ValidateLimits(record, true);
    if (signedOrScaled) {
        DWORD minimum = 0, maximum = 0;
        m_driver.FullRange(record, minimum, maximum);
        // The ends of the full range may come in either order, so the larger one is the cap. With
        // ends of 0 and -100 the cap is 0, and a maximum of 50 becomes 0.
        const LONG larger = std::max(static_cast<LONG>(maximum), static_cast<LONG>(minimum));
        if (static_cast<LONG>(record.display.maximum) > larger) record.display.maximum = static_cast<DWORD>(larger);
    }
    return TRUE;
}

BOOL CFieldScalePpg2::OnApply() {
    StoreReferences();
    // Apply validates the limits without the signed comparison and the cap that OnKillActive adds.
    if (!ShowsNoLimits(Record())) m_driver.ValidateLimits(Record(), true);
    return TRUE;
}

LRESULT CFieldScalePpg2::OnReload(WPARAM, LPARAM) {
    if (!m_bInitialised) return 0;
    LoadReferences();
    UpdateControls();
    return 0;
}

LRESULT CFieldScalePpg2::OnCommit(WPARAM, LPARAM) {
    if (!m_bInitialised) return 0;
    // Safe to repeat for all three, since references and unchanged values are skipped inside.
    for (int i = 0; i < 3; ++i) FactorChanged(i);
    return 0;
}
