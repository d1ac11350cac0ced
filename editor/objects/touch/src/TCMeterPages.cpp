// The meter instrument's General page and its sheet.
// The model's touch headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/InternalVarList.h"
#include "model/touch/MeterInstrumentData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "TouchModule.h"
#include "model/services/TouchHost.h"
#include "objbase/ObAttribPpg.h"
#include "resource.h"
#include "touch/MeterInstrumentOb.h"
#include "touch/TCGenPages.h"
#include "touch/TCMeterPages.h"
#include "touch/TCPageIds.h"

namespace touch {

namespace {

constexpr LONG kNorth = 1, kWest = 2, kSouth = 3;
constexpr MeterPreset kPresets[] = {
    {20, kNorth, 0, 360, 0, 50, 50, 50, 15, 20, 90, 5, 5},   // Full Circle
    {21, kWest, 0, 180, 0, 50, 70, 60, 15, 20, 90, 5, 5},    // Half Circle
    {22, kWest, 45, 90, 0, 50, 70, 75, 15, 15, 90, 2, 2},    // Quarter Circle
    {23, kSouth, 45, 270, 0, 50, 50, 50, 15, 20, 90, 5, 5},  // Three-Quarter Circle
    {24, kNorth, 0, 180, 0, 50, 50, 60, 15, 20, 90, 4, 4},   // Right Side
};

// The field dialog's usage bit of a meter's reference (27).
constexpr DWORD kFieldUsageMeter = 0x08000000;

}  // namespace

const MeterPreset* FindMeterPreset(int style) {
    for (const MeterPreset& preset : kPresets)
        if (preset.style == style) return &preset;
    return nullptr;
}

void ApplyMeterStyle(CMeterInstrumentData& data, int style) {
    sMETERREC& meter = data.GetMeterRecord();
    meter.touch.head.subKind = static_cast<BYTE>(style);
    meter.touch.style = static_cast<BYTE>(style);
    const MeterPreset* preset = FindMeterPreset(style);
    if (!preset) return;
    meter.origin = preset->origin;
    meter.startAngle = preset->start;
    meter.angleRange = preset->range;
    meter.direction = preset->direction;
    meter.gaugeX = preset->gaugeX;
    meter.gaugeY = preset->gaugeY;
    meter.gaugeSize = preset->gaugeSize;
    meter.needleThickness = preset->needleThickness;
    meter.needleLength = preset->needleLength;
    meter.needleCentreSize = preset->hubSize;
    meter.labelCount = preset->labelCount;
    meter.majorTicks = preset->majorTicks;
}

}  // namespace touch

using namespace touch;

BEGIN_MESSAGE_MAP(CTCMeterGenPpg, CTCGenPpg)
    ON_EN_CHANGE(IDC_TC_METER_DECIMALS, OnDecimalsChanged)
    ON_EN_CHANGE(IDC_TC_METER_COUNT, OnCountChanged)
    ON_EN_KILLFOCUS(IDC_TC_METER_MAX, OnMaximumLeft)
    ON_EN_KILLFOCUS(IDC_TC_METER_MIN, OnMinimumLeft)
    ON_EN_CHANGE(IDC_TC_METER_A1, OnA1Changed)
    ON_EN_CHANGE(IDC_TC_METER_A2, OnA2Changed)
    ON_EN_CHANGE(IDC_TC_METER_B, OnBChanged)
    ON_BN_CLICKED(IDC_TC_METER_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_TC_METER_PLC, OnPlc)
    ON_BN_CLICKED(IDC_TC_METER_VARIABLE, OnVariable)
    ON_NOTIFY(TTN_NEEDTEXT, IDC_TC_METER_REFERENCE, OnToolTipText)
END_MESSAGE_MAP()

CTCMeterGenPpg::CTCMeterGenPpg(CMeterInstrumentData* data)
    : CTCGenPpg(data, IDD_TC_METER_GENERAL, IDB_TC_STYLES_METER,
                {"Custom;0", "Full Circle;20", "Half Circle;21", "Quarter Circle;22", "Three-Quarter Circle;23",
                 "Right Side;24"}),
      m_pMeter(data) {}

BOOL CTCMeterGenPpg::OnInitDialog() {
    CTCGenPpg::OnInitDialog();
    const sMETERREC& meter = m_pMeter->GetMeterRecord();
    SetDlgItemText(IDC_TC_METER_REFERENCE, ReferenceText(m_pMeter->GetReference()).c_str());
    FillVariables();
    ShowSource();
    ShowValue(IDC_TC_METER_MAX, meter.displayMax);
    ShowValue(IDC_TC_METER_MIN, meter.displayMin);
    ShowValue(IDC_TC_METER_COUNT, meter.labelCount);
    ShowValue(IDC_TC_METER_DECIMALS, MeterDecimals(meter));
    ShowValue(IDC_TC_METER_A1, meter.a1);
    ShowValue(IDC_TC_METER_A2, meter.a2);
    ShowValue(IDC_TC_METER_B, meter.b);
    SendDlgItemMessage(IDC_TC_METER_COUNT, EM_LIMITTEXT, 2, 0);
    SendDlgItemMessage(IDC_TC_METER_DECIMALS, EM_LIMITTEXT, 2, 0);
    m_bInitialised = true;
    return TRUE;
}

LONG CTCMeterGenPpg::Value(UINT control) const {
    CString text;
    GetDlgItemText(control, text);
    return std::strtol(text.GetString(), nullptr, 10);
}

void CTCMeterGenPpg::ShowValue(UINT control, LONG value) {
    CString text;
    text.Format("%ld", static_cast<long>(value));
    SetDlgItemText(control, text.GetString());
}

void CTCMeterGenPpg::ShowSource() {
    const bool variable = m_pMeter->UsesVariable();
    CheckRadioButton(IDC_TC_METER_PLC, IDC_TC_METER_VARIABLE, variable ? IDC_TC_METER_VARIABLE : IDC_TC_METER_PLC);
    if (CWnd* edit = GetDlgItem(IDC_TC_METER_REFERENCE)) edit->ShowWindow(variable ? SW_HIDE : SW_SHOW);
    if (CWnd* browse = GetDlgItem(IDC_TC_METER_BROWSE)) browse->ShowWindow(variable ? SW_HIDE : SW_SHOW);
    if (CWnd* combo = GetDlgItem(IDC_TC_METER_VARIABLES)) combo->ShowWindow(variable ? SW_SHOW : SW_HIDE);
}

// The panel variables in use, and the meter's own selected.
void CTCMeterGenPpg::FillVariables() {
    model::TouchHost* host = &model::CurrentTouchHost();
    CInternalVarList* list = host ? host->GetInternalVarList() : nullptr;
    std::vector<std::string> names;
    if (list) list->GetNames(names);
    for (const std::string& name : names)
        SendDlgItemMessage(IDC_TC_METER_VARIABLES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    const std::string own = m_pMeter->GetVariableName();
    if (own.empty()) return;
    const LRESULT at =
        SendDlgItemMessage(IDC_TC_METER_VARIABLES, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(own.c_str()));
    if (at != CB_ERR) SendDlgItemMessage(IDC_TC_METER_VARIABLES, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    else SetDlgItemText(IDC_TC_METER_VARIABLES, own.c_str());
}

void CTCMeterGenPpg::ApplyStyle(int style) {
    ApplyMeterStyle(*m_pMeter, style);
    if (FindMeterPreset(style)) ShowValue(IDC_TC_METER_COUNT, m_pMeter->GetMeterRecord().labelCount);
}

// Decimals beyond 9 do not fit the labels' divisor; negative ones make no
// format. The edit keeps what was typed, the meter the kept value.
void CTCMeterGenPpg::OnDecimalsChanged() {
    if (!m_bInitialised) return;
    m_pMeter->GetMeterRecord().labelDecimals = static_cast<BYTE>(std::clamp<LONG>(Value(IDC_TC_METER_DECIMALS), 0, kMeterMaxDecimals));
    NotifyChanged();
}

void CTCMeterGenPpg::OnCountChanged() {
    if (!m_bInitialised) return;
    m_pMeter->GetMeterRecord().labelCount = static_cast<BYTE>(std::clamp<LONG>(Value(IDC_TC_METER_COUNT), 0, 99));
    NotifyChanged();
    m_pMeter->ComputeScaledRange();
}

void CTCMeterGenPpg::OnMaximumLeft() {
    if (!m_bInitialised) return;
    const LONG minimum = Value(IDC_TC_METER_MIN);
    LONG maximum = Value(IDC_TC_METER_MAX);
    if (maximum < minimum) {
        maximum = minimum;
        ShowValue(IDC_TC_METER_MAX, maximum);
    }
    m_pMeter->GetMeterRecord().displayMax = maximum;
    NotifyChanged();
    m_pMeter->ComputeScaledRange();
}

void CTCMeterGenPpg::OnMinimumLeft() {
    if (!m_bInitialised) return;
    LONG minimum = Value(IDC_TC_METER_MIN);
    const LONG maximum = Value(IDC_TC_METER_MAX);
    if (maximum < minimum) {
        minimum = maximum;
        ShowValue(IDC_TC_METER_MIN, minimum);
    }
    m_pMeter->GetMeterRecord().displayMin = minimum;
    NotifyChanged();
    m_pMeter->ComputeScaledRange();
}

void CTCMeterGenPpg::OnA1Changed() {
    if (!m_bInitialised) return;
    m_pMeter->GetMeterRecord().a1 = Value(IDC_TC_METER_A1);
    m_pMeter->ComputeScaledRange();
}

// A2 divides: 0 becomes 1, in the edit too.
void CTCMeterGenPpg::OnA2Changed() {
    if (!m_bInitialised) return;
    LONG a2 = Value(IDC_TC_METER_A2);
    if (a2 == 0) {
        a2 = 1;
        ShowValue(IDC_TC_METER_A2, a2);
    }
    m_pMeter->GetMeterRecord().a2 = a2;
    m_pMeter->ComputeScaledRange();
}

void CTCMeterGenPpg::OnBChanged() {
    if (!m_bInitialised) return;
    m_pMeter->GetMeterRecord().b = Value(IDC_TC_METER_B);
    m_pMeter->ComputeScaledRange();
}

void CTCMeterGenPpg::OnBrowse() {
    if (!BrowseReference(this, m_pMeter->GetReference(), kFieldUsageMeter)) return;
    SetDlgItemText(IDC_TC_METER_REFERENCE, ReferenceText(m_pMeter->GetReference()).c_str());
    NotifyChanged();
}

void CTCMeterGenPpg::OnPlc() {
    m_pMeter->GetMeterRecord().valueSource = METER_SOURCE_REFERENCE;
    ShowSource();
}

void CTCMeterGenPpg::OnVariable() {
    m_pMeter->GetMeterRecord().valueSource = METER_SOURCE_VARIABLE;
    ShowSource();
}

CString CTCMeterGenPpg::TooltipOf(UINT control) {
    if (control != IDC_TC_METER_REFERENCE || m_pMeter->UsesVariable()) return {};
    return CTCGenPpg::TooltipOf(control);
}

BOOL CTCMeterGenPpg::OnApply() {
    CString text;
    if (m_pMeter->UsesVariable()) {
        GetDlgItemText(IDC_TC_METER_VARIABLES, text);
        if (text.IsEmpty()) return Refuse(IDS_TC_ENTER_REFERENCE, IDC_TC_METER_VARIABLES);
        m_pMeter->SetVariableName(text.GetString());
    } else {
        GetDlgItemText(IDC_TC_METER_REFERENCE, text);
        if (text.IsEmpty()) return Refuse(IDS_TC_ENTER_REFERENCE, IDC_TC_METER_REFERENCE);
    }
    return CTCGenPpg::OnApply();
}

// ---- the sheet ----------------------------------------------------------------------

int CMeterInstrumentOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    auto* data = dynamic_cast<CMeterInstrumentData*>(copy);
    if (!data) return IDCANCEL;
    CMeterInstrumentOb preview(copy);
    CTCPps sheet(&preview, copy, parent);
    CTCMeterGenPpg general(data);
    CObAttribPpg attributes(copy, true);
    sheet.AddPage(&general);
    sheet.AddPage(&attributes);
    return sheet.DoModal() == IDOK ? IDOK : IDCANCEL;
}
