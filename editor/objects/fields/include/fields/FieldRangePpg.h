// The range and scaling pages of data fields: access, the limits and the
// linear scaling y = A1 / A2 x + B, each a constant or a reference to
// another controller value. A field with any reference keeps five 111-byte
// reference records: minimum, maximum, A1, A2, B; the range page owns the
// first two, the scaling page the other three.
#pragma once

#include <array>

#include "pavimofieldobjects_export.h"
#include "fields/FieldPps.h"
#include "modelservices/FieldKindHost.h"

class CFieldPropertySheet;

#define IDD_FIELD_RANGE 422
#define IDD_FIELD_SCALING 428

#define IDC_RANGE_READ_ONLY 432
#define IDC_RANGE_READ_WRITE 433
#define IDC_RANGE_ACCESS_GROUP 6121
#define IDC_RANGE_MIN_LABEL 6039
#define IDC_RANGE_MIN_CONSTANT 6033
#define IDC_RANGE_MIN_REFERENCE 6034
#define IDC_RANGE_MIN_EDIT 445
#define IDC_RANGE_MIN_BROWSE 6037
#define IDC_RANGE_MIN_LIMIT 457
#define IDC_RANGE_MIN_LIMIT_LABEL 1412
#define IDC_RANGE_MAX_LABEL 6040
#define IDC_RANGE_MAX_CONSTANT 6035
#define IDC_RANGE_MAX_REFERENCE 6036
#define IDC_RANGE_MAX_EDIT 444
#define IDC_RANGE_MAX_BROWSE 6038
#define IDC_RANGE_MAX_LIMIT 458
#define IDC_RANGE_MAX_LIMIT_LABEL 1076

#define IDC_SCALE_A1_CONSTANT 1321
#define IDC_SCALE_A1_REFERENCE 1322
#define IDC_SCALE_A1_EDIT 540
#define IDC_SCALE_A1_BROWSE 1270
#define IDC_SCALE_A2_CONSTANT 1323
#define IDC_SCALE_A2_REFERENCE 1318
#define IDC_SCALE_A2_EDIT 541
#define IDC_SCALE_A2_BROWSE 1271
#define IDC_SCALE_B_CONSTANT 1319
#define IDC_SCALE_B_REFERENCE 1320
#define IDC_SCALE_B_EDIT 542
#define IDC_SCALE_B_BROWSE 1272

namespace fields {

// The five reference records of a field (555 bytes).
inline constexpr std::size_t kReferenceCacheSize = 5 * sizeof(tagFIELDREC);
static_assert(kReferenceCacheSize == 555);

class ReferenceCache {
public:
    // Cleared, then the field's table when it has limit or scaling
    // references and a table of five records.
    void Load(const tagFIELDREC& record);
    tagFIELDREC& Entry(int index);
    // An entry never set up gets the project's default record with the
    // full range of the field's own format, scaling 1, 1, 0 and the
    // field's signed bit.
    void SetUpEntry(int index, tagFIELDREC& field, FieldDriverLink& link);
    // Writes the page's own entries [first, first + count) into a new
    // table, the others from the field's old one; without references,
    // and when `release` allows it, the table goes.
    void Store(tagFIELDREC& field, int first, int count, bool release);

private:
    std::array<BYTE, kReferenceCacheSize> bytes_{};
};

// The range page (when the request asks for it) and the scaling page of a
// field's controller sheet, on the request's field; the sheet owns them.
// For the entries of an indirect field the scaling page offers no
// references: an entry has no reference table of its own.
PAVIMOFIELDOBJECTS_EXPORT void AddRangeAndScalingPages(CFieldPropertySheet& sheet, const model::FieldSheetRequest& request, bool entries);

}  // namespace fields

class CFieldMinMaxPpg : public CPropertyPageExt {
public:
    explicit CFieldMinMaxPpg(CFieldRec* data);

    unsigned long GetPageType() override { return 8; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    virtual void UpdateControls();
    virtual void OnLimitsChanged(BOOL isSigned, DWORD* minimum, DWORD* maximum) {}

    void OnReadOnly();
    void OnReadWrite();
    void OnMinConstant();
    void OnMaxConstant();
    void OnMinReference();
    void OnMaxReference();
    void OnMinBrowse();
    void OnMaxBrowse();
    void OnMinKillFocus();
    void OnMaxKillFocus();
    // A reference edit's tooltip shows its address; a constant's none.
    void OnToolTipText(NMHDR* header, LRESULT* result);
    LRESULT OnReload(WPARAM, LPARAM);
    LRESULT OnCommit(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    tagFIELDREC& Record() { return *m_pData->GetFieldRecord(); }
    void LoadReferences();
    void StoreReferences();
    void UpdateAccess();
    void UpdateLimitTexts(bool raise);
    void UpdateLimitEdits(bool raise);
    void EnableLimitControls(BOOL enable);
    void Commit(bool maximum);

    BOOL m_bReferencesAllowed = FALSE;
    BOOL m_bBusy = FALSE;
    BOOL m_bInitialised = FALSE;
    BOOL m_bActivated = FALSE;
    fields::ReferenceCache m_cache;
    CFieldRec* m_pData;
    fields::FieldDriverLink m_driver;
};

class PAVIMOFIELDOBJECTS_EXPORT CFieldScalePpg2 : public CPropertyPageExt {
public:
    CFieldScalePpg2(CFieldRec* data, int entryMode);

    unsigned long GetPageType() override { return 7; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    virtual void UpdateTexts();
    virtual void UpdateControls();

    void OnA1Changed();
    void OnA2Changed();
    void OnBChanged();
    void OnA1Constant();
    void OnA2Constant();
    void OnBConstant();
    void OnA1Reference();
    void OnA2Reference();
    void OnBReference();
    void OnA1Browse();
    void OnA2Browse();
    void OnBBrowse();
    void OnToolTipText(NMHDR* header, LRESULT* result);
    LRESULT OnReload(WPARAM, LPARAM);
    LRESULT OnCommit(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    tagFIELDREC& Record() { return *m_pData->GetFieldRecord(); }
    void LoadReferences();
    void StoreReferences();
    void FactorChanged(int factor);
    void Constant(int factor);
    void Reference(int factor);
    void Browse(int factor);

    int m_nEntryMode;
    BOOL m_bScalingSupported = FALSE;
    BOOL m_bReferencesAllowed = FALSE;
    BOOL m_bUpdating = FALSE;
    BOOL m_bInitialised = FALSE;
    BOOL m_bActivated = FALSE;
    fields::ReferenceCache m_cache;
    CFieldRec* m_pData;
    fields::FieldDriverLink m_driver;
};
