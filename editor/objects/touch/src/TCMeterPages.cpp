// The meter instrument's General page and its sheet.
// The model's touch headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/InternalVarList.h"
#include "model/touch/MeterInstrumentData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <utility>

#include "alarmgrids/MeterGridWnd.h"
#include "drawcore/PanelColours.h"

#include "TouchModule.h"
#include "modelservices/TouchHost.h"
#include "objbase/ObAttribPpg.h"
#include "touchobjects/resource.h"
#include "touchobjects/MeterInstrumentOb.h"
#include "touchobjects/TCGenPages.h"
#include "touchobjects/TCMeterBkgdPpg.h"
#include "touchobjects/TCMeterLayoutPpg.h"
#include "touchobjects/TCMeterPages.h"
#include "touchobjects/TCPageIds.h"

namespace touch {

namespace {

// These match the item data of the Gauge page's origin list (North 1, West 2, South 3), so an
// origin set by a preset can be found and selected there.
constexpr LONG kNorth = 1, kWest = 2, kSouth = 3;
// The first column is the style number that the General page's list carries after the semicolon,
// so "Quarter Circle;22" finds the row starting with 22. A style listed there without a row here,
// such as Custom with 0, has no geometry of its own.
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

// Returns null for a style without a row, which callers use to tell presets from Custom. The
// pointer refers to the constant table and stays valid for the life of the program.
const MeterPreset* FindMeterPreset(int style) {
    for (const MeterPreset& preset : kPresets)
        if (preset.style == style) return &preset;
    return nullptr;
}

// The style number is stored before the lookup, so Custom (0) is recorded too but leaves the
// geometry as it was. A preset overwrites earlier manual settings: style 22 sets origin West,
// start 45 and range 90. Minor ticks, tick size, tick style, needle tail and colours are not part
// of a preset and survive the change.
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

// The two display limits are handled when their edits lose the focus, while the other numbers are
// handled on each change. A limit is checked against its partner, and with a minimum of 100,
// typing 150 would pass through 1 and 15, which are both below it.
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

// Setting an edit's text raises EN_CHANGE just as typing does. m_bInitialised is therefore set
// last: while it is off the change handlers return at once, and filling the page neither writes to
// the meter nor reports a change.
BOOL CTCMeterGenPpg::OnInitDialog() {
    CTCGenPpg::OnInitDialog();
    const sMETERREC& meter = m_pMeter->GetMeterRecord();
    SetDlgItemText(IDC_TC_METER_REFERENCE, ReferenceText(m_pMeter->GetReference()).c_str());
    FillVariableCombo(IDC_TC_METER_VARIABLES, m_pMeter->GetVariableName());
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

// Reads the leading number of an edit. Empty or non-numeric text gives 0, "12ab" gives 12, and a
// number too large for a long gives the nearest limit.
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

// Shows the controls of the active source: the reference edit and its browse button, or the
// variable list. The choice is read from the meter, so a caller changing the source must store it
// before calling.
void CTCMeterGenPpg::ShowSource() {
    const bool variable = m_pMeter->UsesVariable();
    CheckRadioButton(IDC_TC_METER_PLC, IDC_TC_METER_VARIABLE, variable ? IDC_TC_METER_VARIABLE : IDC_TC_METER_PLC);
    if (CWnd* edit = GetDlgItem(IDC_TC_METER_REFERENCE)) edit->ShowWindow(variable ? SW_HIDE : SW_SHOW);
    if (CWnd* browse = GetDlgItem(IDC_TC_METER_BROWSE)) browse->ShowWindow(variable ? SW_HIDE : SW_SHOW);
    if (CWnd* combo = GetDlgItem(IDC_TC_METER_VARIABLES)) combo->ShowWindow(variable ? SW_SHOW : SW_HIDE);
}

// The panel variables in use, and the meter's own selected.
void CTCMeterGenPpg::ApplyStyle(int style) {
    // The preset has to be in the record before the label count is read back for the edit. Once
    // the page is initialised, setting that text raises EN_CHANGE, so OnCountChanged runs, reports
    // the change and recomputes the scaled range.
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
    // The edit takes two characters, so "-5" can be typed and is stored as 0, while 99 is the
    // largest count. The edit itself is not corrected.
    m_pMeter->GetMeterRecord().labelCount = static_cast<BYTE>(std::clamp<LONG>(Value(IDC_TC_METER_COUNT), 0, 99));
    NotifyChanged();
    // ComputeScaledRange takes no arguments and works on the meter's own data, so the new value
    // must be stored before the call. The same holds for the limits, A1, A2 and B.
    m_pMeter->ComputeScaledRange();
}

void CTCMeterGenPpg::OnMaximumLeft() {
    if (!m_bInitialised) return;
    const LONG minimum = Value(IDC_TC_METER_MIN);
    LONG maximum = Value(IDC_TC_METER_MAX);
    // The limit being left gives way and the other one stays: with a minimum of 10, a maximum of 5
    // becomes 10 in both the edit and the record. Equal limits are accepted.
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
    // The mirror case of OnMaximumLeft: with a maximum of 20, a minimum of 50 is pulled down to
    // 20, and the maximum is not touched.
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
        // Setting the text re-enters this handler through EN_CHANGE. The inner call reads 1,
        // stores it and does not come back here, so the recursion ends after one step. An emptied
        // edit also reads as 0 and so turns into 1.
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
    // A false result ends the handler before the edit is refreshed or the sheet is told. After a
    // true one the text is taken afresh from the meter's reference.
    if (!BrowseReference(this, m_pMeter->GetReference(), kFieldUsageMeter)) return;
    SetDlgItemText(IDC_TC_METER_REFERENCE, ReferenceText(m_pMeter->GetReference()).c_str());
    NotifyChanged();
}

void CTCMeterGenPpg::OnPlc() {
    // The source is stored first because ShowSource asks the meter which controls to show.
    m_pMeter->GetMeterRecord().valueSource = METER_SOURCE_REFERENCE;
    ShowSource();
}

void CTCMeterGenPpg::OnVariable() {
    m_pMeter->GetMeterRecord().valueSource = METER_SOURCE_VARIABLE;
    ShowSource();
}

// While a variable is the source the reference edit is hidden, so its tooltip is left empty. Other
// controls get no text from this page either.
CString CTCMeterGenPpg::TooltipOf(UINT control) {
    if (control != IDC_TC_METER_REFERENCE || m_pMeter->UsesVariable()) return {};
    return CTCGenPpg::TooltipOf(control);
}

// Checks the control of the active source only, so an empty reference does not block a meter that
// uses a variable, nor the reverse. A refusal returns before the base class applies anything.
BOOL CTCMeterGenPpg::OnApply() {
    CString text;
    if (m_pMeter->UsesVariable()) {
        GetDlgItemText(IDC_TC_METER_VARIABLES, text);
        if (text.IsEmpty()) return Refuse(IDS_TC_ENTER_REFERENCE, IDC_TC_METER_VARIABLES);
        // Choosing an entry in the variable list has no handler on this page, so the name reaches
        // the meter here and not while the user is choosing. The other branch copies nothing and
        // just requires some reference text.
        m_pMeter->SetVariableName(text.GetString());
    } else {
        GetDlgItemText(IDC_TC_METER_REFERENCE, text);
        if (text.IsEmpty()) return Refuse(IDS_TC_ENTER_REFERENCE, IDC_TC_METER_REFERENCE);
    }
    return CTCGenPpg::OnApply();
}

// ---- the Gauge page ---------------------------------------------------------------

namespace {

// One list entry: the text shown and the value kept in the meter record. The value travels as item
// data because it need not equal the list position; tick styles, for example, start at 1.
struct ComboEntry {
    const char* name;
    LONG value;
};
constexpr ComboEntry kDirections[] = {{"Clockwise", 0}, {"Counter Clockwise", 1}};
constexpr ComboEntry kOrigins[] = {{"East", 0}, {"North", 1}, {"West", 2}, {"South", 3}};
constexpr ComboEntry kTickStyles[] = {{"Outside", 1}, {"Middle", 2}, {"Inside", 3}};
constexpr int kMaxAngle = 360;

template <std::size_t N>
void FillCombo(CWnd& page, UINT id, const ComboEntry (&entries)[N]) {
    for (const ComboEntry& entry : entries) {
        // CB_ADDSTRING returns where the entry landed, and the value must be attached at that
        // index. In a combo with the CBS_SORT style, "South" would land at index 2, before "West",
        // yet still has to carry 3.
        const LRESULT at = page.SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name));
        page.SendDlgItemMessage(id, CB_SETITEMDATA, static_cast<WPARAM>(at), entry.value);
    }
}

// Finds the entry by its value and not by its position. A value that is not in the list leaves the
// selection as it was. CB_SETCURSEL sends no CBN_SELCHANGE, so the page's selection handlers do
// not run from here.
void SelectComboData(CWnd& page, UINT id, LONG value) {
    const int count = static_cast<int>(page.SendDlgItemMessage(id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (static_cast<LONG>(page.SendDlgItemMessage(id, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == value) {
            page.SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
}

// The selected item's data; -1 without a selection.
LONG SelectedComboData(CWnd& page, UINT id) {
    const LRESULT at = page.SendDlgItemMessage(id, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR) return -1;
    return static_cast<LONG>(page.SendDlgItemMessage(id, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

}  // namespace

// WM_HSCROLL is mapped as a plain message, so OnHScroll receives the raw parameters and can tell
// the sliders apart by the window handle in the second one.
BEGIN_MESSAGE_MAP(CTCMeterGaugePpg, CPropertyPageExt)
    ON_EN_CHANGE(IDC_TC_GAUGE_START, OnStartChanged)
    ON_EN_CHANGE(IDC_TC_GAUGE_RANGE, OnRangeChanged)
    ON_EN_CHANGE(IDC_TC_GAUGE_MAJOR, OnMajorChanged)
    ON_EN_CHANGE(IDC_TC_GAUGE_MINOR, OnMinorChanged)
    ON_EN_CHANGE(IDC_TC_GAUGE_TICK_SIZE, OnTickSizeChanged)
    ON_CBN_SELCHANGE(IDC_TC_GAUGE_DIRECTION, OnDirection)
    ON_CBN_SELCHANGE(IDC_TC_GAUGE_ORIGIN, OnOrigin)
    ON_CBN_SELCHANGE(IDC_TC_GAUGE_TICK_STYLE, OnTickStyle)
    ON_MESSAGE(WM_HSCROLL, OnHScroll)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

// The page's template holds the arc grid's "GXWND" control.
CTCMeterGaugePpg::CTCMeterGaugePpg(CMeterInstrumentData* data) : CPropertyPageExt(IDD_TC_METER_GAUGE, 0), m_pMeter(data) {
    // The dialog manager can create the grid control only if its window class is already
    // registered, so this has to run before the page's window is created.
    GXInit();
}

// Defaulted here, where CMeterGridWnd is a complete type, because destroying the object held by
// m_pArcGrid needs the full definition.
CTCMeterGaugePpg::~CTCMeterGaugePpg() = default;

// Sets up lists, limits and the arc grid but shows no meter values; OnSetActive does that, and it
// runs after this when the page is first shown.
BOOL CTCMeterGaugePpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    FillCombo(*this, IDC_TC_GAUGE_DIRECTION, kDirections);
    FillCombo(*this, IDC_TC_GAUGE_ORIGIN, kOrigins);
    FillCombo(*this, IDC_TC_GAUGE_TICK_STYLE, kTickStyles);
    SendDlgItemMessage(IDC_TC_GAUGE_RANGE, EM_LIMITTEXT, 3, 0);
    SendDlgItemMessage(IDC_TC_GAUGE_MAJOR, EM_LIMITTEXT, 2, 0);
    SendDlgItemMessage(IDC_TC_GAUGE_MINOR, EM_LIMITTEXT, 2, 0);
    // The text limit applies to typing and not to text set by the program, so the slider can still
    // put its top value of 100 into this two-character edit.
    SendDlgItemMessage(IDC_TC_GAUGE_TICK_SIZE, EM_LIMITTEXT, 2, 0);
    SendDlgItemMessage(IDC_TC_GAUGE_START_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, kMaxAngle));
    SendDlgItemMessage(IDC_TC_GAUGE_RANGE_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, kMaxAngle));
    SendDlgItemMessage(IDC_TC_GAUGE_TICK_SIZE_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    // The arc grid writes into the meter and has the sheet told of it.
    m_pArcGrid = std::make_unique<CMeterGridWnd>(m_pMeter);
    // The grid is set up only if it could be attached to its control; otherwise the rest of the
    // page works without it. The notifier captures this page, which is sound because the page owns
    // the grid.
    if (m_pArcGrid->SubclassDlgItem(IDC_TC_GAUGE_ARCS, this)) {
        m_pArcGrid->Initialize();
        m_pArcGrid->SetChangeNotifier([this] { NotifyObSheet(this); });
        m_pArcGrid->InitArcGrid();
    }
    m_bInitialised = true;
    return TRUE;
}

// Refills the controls on each activation, since another page may have changed the same record.
// Choosing Half Circle on the General page, for instance, sets origin West, start 0 and range 180,
// which must appear here.
BOOL CTCMeterGaugePpg::OnSetActive() {
    // This is a copy, so the values shown all come from one state of the record, whatever happens
    // to it while the controls are being filled.
    const sMETERREC meter = m_pMeter->GetMeterRecord();
    const bool initialised = m_bInitialised;
    // With the flag off, the EN_CHANGE messages raised below do not write back or report a change.
    // The former value is restored at the end instead of simply setting true, so filling the page
    // cannot switch the handlers on early.
    m_bInitialised = false;
    SelectComboData(*this, IDC_TC_GAUGE_DIRECTION, meter.direction);
    SelectComboData(*this, IDC_TC_GAUGE_ORIGIN, meter.origin);
    SelectComboData(*this, IDC_TC_GAUGE_TICK_STYLE, meter.tickStyle);
    ShowNumber(IDC_TC_GAUGE_START, meter.startAngle);
    MoveSlider(IDC_TC_GAUGE_START_SLIDER, meter.startAngle);
    ShowNumber(IDC_TC_GAUGE_RANGE, meter.angleRange);
    MoveSlider(IDC_TC_GAUGE_RANGE_SLIDER, meter.angleRange);
    ShowNumber(IDC_TC_GAUGE_MAJOR, meter.majorTicks);
    ShowNumber(IDC_TC_GAUGE_MINOR, meter.minorTicks);
    ShowNumber(IDC_TC_GAUGE_TICK_SIZE, meter.tickSize);
    MoveSlider(IDC_TC_GAUGE_TICK_SIZE_SLIDER, meter.tickSize);
    m_bInitialised = initialised;
    return CPropertyPageExt::OnSetActive();
}

long CTCMeterGaugePpg::Number(UINT edit) const {
    CString text;
    GetDlgItemText(edit, text);
    return std::strtol(text.GetString(), nullptr, 10);
}

void CTCMeterGaugePpg::ShowNumber(UINT edit, long value) {
    CString text;
    text.Format("%ld", value);
    SetDlgItemText(edit, text.GetString());
}

void CTCMeterGaugePpg::MoveSlider(UINT slider, long value) { SendDlgItemMessage(slider, TBM_SETPOS, TRUE, value); }

// Limits a typed angle to -360 through 360 and corrects the edit when needed, so 400 becomes 360
// and -400 becomes -360. Call it only while m_bInitialised is on, because a correction leaves the
// flag on. The result always fits a SHORT.
SHORT CTCMeterGaugePpg::HeldAngle(UINT edit) {
    const long typed = Number(edit);
    const long held = std::clamp<long>(typed, -kMaxAngle, kMaxAngle);
    if (held != typed) {
        // Without this, writing the corrected number would re-enter the change handler that is
        // still running.
        m_bInitialised = false;
        ShowNumber(edit, held);
        m_bInitialised = true;
    }
    return static_cast<SHORT>(held);
}

void CTCMeterGaugePpg::OnStartChanged() {
    if (!m_bInitialised) return;
    const SHORT start = HeldAngle(IDC_TC_GAUGE_START);
    m_pMeter->GetMeterRecord().startAngle = start;
    m_bInitialised = false;
    // The slider covers 0 to 360 only. A start of -30 is kept in the record and the edit, while
    // the slider rests at 0.
    MoveSlider(IDC_TC_GAUGE_START_SLIDER, start);
    m_bInitialised = true;
    NotifyObSheet(this);
}

void CTCMeterGaugePpg::OnRangeChanged() {
    if (!m_bInitialised) return;
    const SHORT range = HeldAngle(IDC_TC_GAUGE_RANGE);
    m_pMeter->GetMeterRecord().angleRange = range;
    m_bInitialised = false;
    MoveSlider(IDC_TC_GAUGE_RANGE_SLIDER, range);
    m_bInitialised = true;
    NotifyObSheet(this);
}

// The tick counts are stored as typed (in their byte).
void CTCMeterGaugePpg::OnMajorChanged() {
    if (!m_bInitialised) return;
    m_pMeter->GetMeterRecord().majorTicks = static_cast<BYTE>(Number(IDC_TC_GAUGE_MAJOR));
    NotifyObSheet(this);
}

void CTCMeterGaugePpg::OnMinorChanged() {
    if (!m_bInitialised) return;
    m_pMeter->GetMeterRecord().minorTicks = static_cast<BYTE>(Number(IDC_TC_GAUGE_MINOR));
    NotifyObSheet(this);
}

void CTCMeterGaugePpg::OnTickSizeChanged() {
    if (!m_bInitialised) return;
    const BYTE size = static_cast<BYTE>(Number(IDC_TC_GAUGE_TICK_SIZE));
    m_pMeter->GetMeterRecord().tickSize = size;
    m_bInitialised = false;
    MoveSlider(IDC_TC_GAUGE_TICK_SIZE_SLIDER, size);
    m_bInitialised = true;
    NotifyObSheet(this);
}

void CTCMeterGaugePpg::OnDirection() {
    const LONG value = SelectedComboData(*this, IDC_TC_GAUGE_DIRECTION);
    // Only a missing selection is negative; 0 is a real choice here, namely Clockwise.
    if (value < 0) return;
    m_pMeter->GetMeterRecord().direction = value;
    NotifyObSheet(this);
}

void CTCMeterGaugePpg::OnOrigin() {
    const LONG value = SelectedComboData(*this, IDC_TC_GAUGE_ORIGIN);
    if (value < 0) return;
    m_pMeter->GetMeterRecord().origin = value;
    NotifyObSheet(this);
}

void CTCMeterGaugePpg::OnTickStyle() {
    const LONG value = SelectedComboData(*this, IDC_TC_GAUGE_TICK_STYLE);
    // Tick styles start at 1, so 0 is turned away here along with a missing selection, unlike in
    // the direction and origin handlers.
    if (value <= 0) return;
    m_pMeter->GetMeterRecord().tickStyle = value;
    NotifyObSheet(this);
}

// Takes the new value from the slider itself and not from the message's first parameter, so one
// path serves dragging, clicking and keys alike. The value goes into the record first and is then
// shown in the matching edit.
LRESULT CTCMeterGaugePpg::OnHScroll(WPARAM, LPARAM slider) {
    if (!m_bInitialised) return 0;
    const auto from = reinterpret_cast<HWND>(slider);
    const auto position = [&](UINT id) { return static_cast<long>(SendDlgItemMessage(id, TBM_GETPOS, 0, 0)); };
    sMETERREC& meter = m_pMeter->GetMeterRecord();
    // ShowNumber below raises EN_CHANGE; with the flag on, the edit's handler would store the
    // value again and notify the sheet a second time.
    m_bInitialised = false;
    if (from == ::GetDlgItem(m_hWnd, IDC_TC_GAUGE_TICK_SIZE_SLIDER)) {
        meter.tickSize = static_cast<BYTE>(position(IDC_TC_GAUGE_TICK_SIZE_SLIDER));
        ShowNumber(IDC_TC_GAUGE_TICK_SIZE, meter.tickSize);
    } else if (from == ::GetDlgItem(m_hWnd, IDC_TC_GAUGE_START_SLIDER)) {
        meter.startAngle = static_cast<SHORT>(position(IDC_TC_GAUGE_START_SLIDER));
        ShowNumber(IDC_TC_GAUGE_START, meter.startAngle);
    } else if (from == ::GetDlgItem(m_hWnd, IDC_TC_GAUGE_RANGE_SLIDER)) {
        meter.angleRange = static_cast<SHORT>(position(IDC_TC_GAUGE_RANGE_SLIDER));
        ShowNumber(IDC_TC_GAUGE_RANGE, meter.angleRange);
    } else {
        // A scroll message from some other control changes nothing, but the flag must be switched
        // on again before leaving or the page would ignore further edits.
        m_bInitialised = true;
        return 0;
    }
    m_bInitialised = true;
    NotifyObSheet(this);
    return 0;
}

// ---- the Needle page --------------------------------------------------------------

namespace {

// The list position is itself the stored needle style: Thick 0, Triangle 1, FilledTriangle 2.
// Reordering these names, or sorting the combo, would change the meaning of stored meters.
constexpr const char* kNeedleStyles[] = {"Thick", "Triangle", "FilledTriangle"};
constexpr long kLongestNeedle = 100;

}  // namespace

BEGIN_MESSAGE_MAP(CTCMeterNeedlePpg, CPropertyPageExt)
    ON_EN_CHANGE(IDC_TC_NEEDLE_LENGTH, OnLengthChanged)
    ON_EN_CHANGE(IDC_TC_NEEDLE_TAIL, OnTailChanged)
    ON_EN_CHANGE(IDC_TC_NEEDLE_HUB, OnHubChanged)
    ON_EN_CHANGE(IDC_TC_NEEDLE_THICKNESS, OnThicknessChanged)
    ON_CBN_SELCHANGE(IDC_TC_NEEDLE_STYLE, OnStyle)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_NEEDLE_COLOUR, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_NEEDLE_HUB_COLOUR, OnPicker)
    ON_MESSAGE(WM_HSCROLL, OnHScroll)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CTCMeterNeedlePpg::CTCMeterNeedlePpg(CMeterInstrumentData* data)
    : CPropertyPageExt(IDD_TC_METER_NEEDLE, 0), m_pMeter(data) {}

BOOL CTCMeterNeedlePpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    for (const char* style : kNeedleStyles)
        SendDlgItemMessage(IDC_TC_NEEDLE_STYLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
    SendDlgItemMessage(IDC_TC_NEEDLE_THICKNESS, EM_LIMITTEXT, 2, 0);
    SendDlgItemMessage(IDC_TC_NEEDLE_LENGTH, EM_LIMITTEXT, 3, 0);
    SendDlgItemMessage(IDC_TC_NEEDLE_TAIL, EM_LIMITTEXT, 2, 0);
    SendDlgItemMessage(IDC_TC_NEEDLE_HUB, EM_LIMITTEXT, 3, 0);
    // These ranges bind the sliders only. The edits can hold values beyond them, and the slider
    // then rests at its nearest end.
    SendDlgItemMessage(IDC_TC_NEEDLE_THICKNESS_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, 45));
    SendDlgItemMessage(IDC_TC_NEEDLE_LENGTH_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(50, 100));
    SendDlgItemMessage(IDC_TC_NEEDLE_TAIL_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, 50));
    SendDlgItemMessage(IDC_TC_NEEDLE_HUB_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    const sMETERREC& meter = m_pMeter->GetMeterRecord();
    m_colours = PanelPickerColours(meter.touch.head.paletteKind);
    for (auto [picker, id] : {std::pair{&m_needle, IDC_TC_NEEDLE_COLOUR}, std::pair{&m_hub, IDC_TC_NEEDLE_HUB_COLOUR}}) {
        // If a picker cannot be placed, setup stops with m_bInitialised still off, so the edit and
        // slider handlers stay inactive.
        if (!PlaceColourPicker(this, *picker, id, m_colours)) return FALSE;
        picker->SetFlatMode(FALSE);
    }
    const BYTE palette = meter.touch.head.paletteKind;
    // The record holds a palette index while the picker works with a colour, so the index is
    // resolved through the panel's palette. The mask keeps the three colour bytes and drops the
    // top one. OnPicker goes the opposite way.
    m_needle.SetColour(draw::GetPanelColorRGB(meter.needleColour, palette) & 0xFFFFFFu);
    m_hub.SetColour(draw::GetPanelColorRGB(meter.needleCentreColour, palette) & 0xFFFFFFu);
    m_bInitialised = true;
    return TRUE;
}

// Reloads the values that a preset or another page may have changed. The colours are not reloaded
// here; they are set once in OnInitDialog.
BOOL CTCMeterNeedlePpg::OnSetActive() {
    const sMETERREC meter = m_pMeter->GetMeterRecord();
    const bool initialised = m_bInitialised;
    m_bInitialised = false;
    SendDlgItemMessage(IDC_TC_NEEDLE_STYLE, CB_SETCURSEL, static_cast<WPARAM>(meter.needleStyle), 0);
    // The values are widened to long so that the four tuples have one type, which the braced list
    // needs; the record's own fields differ in width, a WORD for the thickness and a BYTE for the
    // length.
    for (auto [edit, slider, value] : {std::tuple{IDC_TC_NEEDLE_THICKNESS, IDC_TC_NEEDLE_THICKNESS_SLIDER, long{meter.needleThickness}},
                                       std::tuple{IDC_TC_NEEDLE_LENGTH, IDC_TC_NEEDLE_LENGTH_SLIDER, long{meter.needleLength}},
                                       std::tuple{IDC_TC_NEEDLE_TAIL, IDC_TC_NEEDLE_TAIL_SLIDER, long{meter.needleTail}},
                                       std::tuple{IDC_TC_NEEDLE_HUB, IDC_TC_NEEDLE_HUB_SLIDER, long{meter.needleCentreSize}}}) {
        ShowNumber(edit, value);
        MoveSlider(slider, value);
    }
    m_bInitialised = initialised;
    return CPropertyPageExt::OnSetActive();
}

long CTCMeterNeedlePpg::Number(UINT edit) const {
    CString text;
    GetDlgItemText(edit, text);
    return std::strtol(text.GetString(), nullptr, 10);
}

void CTCMeterNeedlePpg::ShowNumber(UINT edit, long value) {
    CString text;
    text.Format("%ld", value);
    SetDlgItemText(edit, text.GetString());
}

// Restores the flag's former value because OnSetActive calls this with the flag off. Setting true
// here would let the next ShowNumber in that loop run a change handler. The Gauge page's version
// has no such guard, so its callers set the flag themselves.
void CTCMeterNeedlePpg::MoveSlider(UINT slider, long value) {
    const bool initialised = m_bInitialised;
    m_bInitialised = false;
    SendDlgItemMessage(slider, TBM_SETPOS, TRUE, value);
    m_bInitialised = initialised;
}

void CTCMeterNeedlePpg::OnLengthChanged() {
    if (!m_bInitialised) return;
    long length = Number(IDC_TC_NEEDLE_LENGTH);
    // Only the upper limit is enforced while typing: 120 becomes 100 in the edit and the record. A
    // length of 30 is stored as it is, although the slider starts at 50 and rests there.
    if (length > kLongestNeedle) {
        length = kLongestNeedle;
        m_bInitialised = false;
        ShowNumber(IDC_TC_NEEDLE_LENGTH, length);
        m_bInitialised = true;
    }
    m_pMeter->GetMeterRecord().needleLength = static_cast<BYTE>(length);
    MoveSlider(IDC_TC_NEEDLE_LENGTH_SLIDER, length);
    NotifyObSheet(this);
}

// Tail, hub and thickness are stored as typed.
void CTCMeterNeedlePpg::OnTailChanged() {
    if (!m_bInitialised) return;
    m_pMeter->GetMeterRecord().needleTail = static_cast<BYTE>(Number(IDC_TC_NEEDLE_TAIL));
    // The slider follows the stored value. Its range ends at 50, so a tail of 80 is kept as 80
    // with the slider at its end.
    MoveSlider(IDC_TC_NEEDLE_TAIL_SLIDER, m_pMeter->GetMeterRecord().needleTail);
    NotifyObSheet(this);
}

void CTCMeterNeedlePpg::OnHubChanged() {
    if (!m_bInitialised) return;
    m_pMeter->GetMeterRecord().needleCentreSize = static_cast<BYTE>(Number(IDC_TC_NEEDLE_HUB));
    MoveSlider(IDC_TC_NEEDLE_HUB_SLIDER, m_pMeter->GetMeterRecord().needleCentreSize);
    NotifyObSheet(this);
}

void CTCMeterNeedlePpg::OnThicknessChanged() {
    if (!m_bInitialised) return;
    m_pMeter->GetMeterRecord().needleThickness = static_cast<WORD>(Number(IDC_TC_NEEDLE_THICKNESS));
    MoveSlider(IDC_TC_NEEDLE_THICKNESS_SLIDER, m_pMeter->GetMeterRecord().needleThickness);
    NotifyObSheet(this);
}

void CTCMeterNeedlePpg::OnStyle() {
    // The position needs no translation through item data, because the names were added in the
    // order of their stored values.
    const LRESULT at = SendDlgItemMessage(IDC_TC_NEEDLE_STYLE, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR) return;
    m_pMeter->GetMeterRecord().needleStyle = static_cast<LONG>(at);
    NotifyObSheet(this);
}

// Serves both colour buttons. The chosen colour is turned into an index of the panel's palette,
// since that is what the record stores.
void CTCMeterNeedlePpg::OnPicker(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    const auto* chosen = reinterpret_cast<const NMCOOLSELECT*>(header);
    if (!chosen) return;
    sMETERREC& meter = m_pMeter->GetMeterRecord();
    const BYTE index = static_cast<BYTE>(draw::GetPaletteIndex(chosen->dwValue, meter.touch.head.paletteKind));
    // The message map sends only the needle and hub pickers here, so anything but the needle's id
    // means the hub. A third picker would need its own branch.
    if (chosen->hdr.idFrom == IDC_TC_NEEDLE_COLOUR) meter.needleColour = index;
    else meter.needleCentreColour = index;
    NotifyObSheet(this);
}

// Works like the Gauge page's slider handler: the source is found by window handle, the record is
// updated, and the edit is refreshed with the flag off so that its change handler stays quiet.
LRESULT CTCMeterNeedlePpg::OnHScroll(WPARAM, LPARAM slider) {
    if (!m_bInitialised) return 0;
    const auto from = reinterpret_cast<HWND>(slider);
    sMETERREC& meter = m_pMeter->GetMeterRecord();
    const auto position = [&](UINT id) { return static_cast<long>(SendDlgItemMessage(id, TBM_GETPOS, 0, 0)); };
    m_bInitialised = false;
    // Cleared when the message came from none of the four sliders. That way the flag is restored
    // on a single path and the sheet is not told of a change that did not happen.
    bool moved = true;
    if (from == ::GetDlgItem(m_hWnd, IDC_TC_NEEDLE_LENGTH_SLIDER)) {
        meter.needleLength = static_cast<BYTE>(position(IDC_TC_NEEDLE_LENGTH_SLIDER));
        ShowNumber(IDC_TC_NEEDLE_LENGTH, meter.needleLength);
    } else if (from == ::GetDlgItem(m_hWnd, IDC_TC_NEEDLE_TAIL_SLIDER)) {
        meter.needleTail = static_cast<BYTE>(position(IDC_TC_NEEDLE_TAIL_SLIDER));
        ShowNumber(IDC_TC_NEEDLE_TAIL, meter.needleTail);
    } else if (from == ::GetDlgItem(m_hWnd, IDC_TC_NEEDLE_HUB_SLIDER)) {
        meter.needleCentreSize = static_cast<BYTE>(position(IDC_TC_NEEDLE_HUB_SLIDER));
        ShowNumber(IDC_TC_NEEDLE_HUB, meter.needleCentreSize);
    } else if (from == ::GetDlgItem(m_hWnd, IDC_TC_NEEDLE_THICKNESS_SLIDER)) {
        meter.needleThickness = static_cast<WORD>(position(IDC_TC_NEEDLE_THICKNESS_SLIDER));
        ShowNumber(IDC_TC_NEEDLE_THICKNESS, meter.needleThickness);
    } else {
        moved = false;
    }
    m_bInitialised = true;
    if (moved) NotifyObSheet(this);
    return 0;
}

// ---- the sheet ----------------------------------------------------------------------

int CMeterInstrumentOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    auto* data = dynamic_cast<CMeterInstrumentData*>(copy);
    if (!data) return IDCANCEL;
    // The preview object is built on the same copy that the pages edit, so the sheet and its pages
    // share one set of data.
    CMeterInstrumentOb preview(copy);
    CTCPps sheet(&preview, copy, parent);
    CTCMeterGenPpg general(data);
    CTCMeterLayoutPpg layout(data);
    CObAttribPpg attributes(copy, true);
    CTCMeterGaugePpg gauge(data);
    CTCMeterNeedlePpg needle(data);
    CTCMeterBkgdPpg background(data);
    // The sheet keeps pointers to the pages, which live on this stack frame; that works because
    // DoModal returns before they are destroyed. The order of these calls is the order of the
    // tabs.
    sheet.AddPage(&general);
    sheet.AddPage(&layout);
    sheet.AddPage(&attributes);
    sheet.AddPage(&gauge);
    sheet.AddPage(&needle);
    sheet.AddPage(&background);
    // Results other than IDOK, including a sheet that failed to open, are reported as IDCANCEL.
    return sheet.DoModal() == IDOK ? IDOK : IDCANCEL;
}
