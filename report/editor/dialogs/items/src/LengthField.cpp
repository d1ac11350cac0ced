#include "reportitemdialogs/LengthField.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <locale.h>

#include "reportshell/CDefault.h"

const LengthRule kLengthRules[6] = {
    {LengthKind::Position, 0.0f, 0.1f, true},
    {LengthKind::Size, 0.0f, 0.1f, false},
    {LengthKind::InnerMargin, 0.0f, 0.0f, false},
    {LengthKind::PageMargin, 0.0f, 0.0f, false},
    {LengthKind::BandHeight, 0.0f, 0.1f, false},
    // A picture keeps at least a tenth of a millimetre, also when typed.
    {LengthKind::BitmapSize, 0.1f, 0.1f, false},
};

namespace {

constexpr float kStep = 0.1f;

const LengthRule& ruleOf(LengthKind kind) {
    for (const LengthRule& rule : kLengthRules)
        if (rule.kind == kind) return rule;
    return kLengthRules[0];
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

LengthLimits LimitsFor(LengthKind kind, float extent, float taken) {
    const LengthRule& rule = ruleOf(kind);
    LengthLimits limits;
    limits.upper = std::max(0.0f, extent - taken);
    limits.typedFloor = rule.typedFloor;
    limits.spinLimit = limits.upper;
    limits.spinCap = rule.spinCapIsExtent ? extent : limits.upper;
    limits.spinFloor = rule.spinFloor;
    return limits;
}

float ClampTyped(float value, const LengthLimits& limits) {
    // Written as "not within" so that a value that is no number at all
    // (NaN from "nan") takes the limit too.
    if (!(limits.upper > value)) return limits.upper;
    if (!(value > limits.typedFloor)) return limits.typedFloor;
    return value;
}

float SpinLength(float value, int delta, const LengthLimits& limits) {
    const float step = kStep * static_cast<float>(std::abs(delta));
    if (delta < 0) return value + step < limits.spinLimit ? value + step : limits.spinCap;
    if (delta > 0) return value - step > limits.spinFloor ? value - step : limits.spinFloor;
    return value;
}

bool ReadLength(const CString& text, float& value) {
    const char* start = text.GetString();
    char* end = nullptr;
    const float read = strtof_l(start, &end, cLocale());
    if (end == start) return false;
    value = read;
    return true;
}

CString FormatLength(float value) {
    CString text;
    text.Format("%.1f", static_cast<double>(value));
    return text + GetDefaults().GetUnitSuffix();
}

void LengthFields::Add(UINT editId, UINT spinId, float* value, Limits limits) {
    m_fields.push_back({editId, spinId, value, std::move(limits), {}});
}

void LengthFields::Add(UINT editId, UINT spinId, float* value, Apply apply) {
    m_fields.push_back({editId, spinId, value, {}, std::move(apply)});
}

void LengthFields::take(CWnd& dialog, const Field& field, float wanted, float bounded) {
    if (field.apply) {
        field.apply(wanted);
        ShowAll(dialog);
    } else {
        *field.value = bounded;
        Show(dialog, field.editId);
    }
    if (m_onChanged) m_onChanged(field.editId);
}

const LengthFields::Field* LengthFields::byEdit(UINT id) const {
    for (const Field& field : m_fields)
        if (field.editId == id) return &field;
    return nullptr;
}

const LengthFields::Field* LengthFields::bySpin(UINT id) const {
    for (const Field& field : m_fields)
        if (field.spinId == id) return &field;
    return nullptr;
}

void LengthFields::modified() const {
    if (m_onModified) m_onModified();
}

void LengthFields::ShowAll(CWnd& dialog) const {
    for (const Field& field : m_fields) Show(dialog, field.editId);
}

void LengthFields::Show(CWnd& dialog, UINT editId) const {
    if (const Field* field = byEdit(editId)) dialog.SetDlgItemText(static_cast<int>(editId), FormatLength(*field->value).GetString());
}

LengthLimits LengthFields::LimitsOf(UINT editId) const {
    const Field* field = byEdit(editId);
    return field != nullptr && field->limits ? field->limits() : LengthLimits{};
}

bool LengthFields::Leave(CWnd& dialog, UINT editId) {
    const Field* field = byEdit(editId);
    if (field == nullptr) return true;
    CString text;
    dialog.GetDlgItemText(static_cast<int>(editId), text);
    float value = 0;
    if (!ReadLength(text, value)) {
        ::SetFocus(::GetDlgItem(dialog.m_hWnd, static_cast<int>(editId)));
        return false;
    }
    take(dialog, *field, value, field->limits ? ClampTyped(value, field->limits()) : value);
    return true;
}

BOOL LengthFields::OnCommand(CWnd& dialog, WPARAM wParam, LPARAM) {
    const UINT id = LOWORD(wParam);
    const Field* field = byEdit(id);
    if (field == nullptr) return FALSE;
    switch (HIWORD(wParam)) {
    case EN_KILLFOCUS: {
        // Going to Cancel checks nothing: the user is leaving the dialog.
        const HWND focus = ::GetFocus();
        if (focus == nullptr || ::GetDlgCtrlID(focus) != IDCANCEL) Leave(dialog, id);
        return TRUE;
    }
    case EN_SETFOCUS: dialog.SendMessage(DM_SETDEFID, id); return TRUE;
    case EN_UPDATE: modified(); return TRUE;
    default: return FALSE;
    }
}

BOOL LengthFields::OnNotify(CWnd& dialog, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->code != UDN_DELTAPOS) return FALSE;
    const Field* field = bySpin(static_cast<UINT>(header->idFrom));
    if (field == nullptr) return FALSE;
    const auto* notice = reinterpret_cast<const NMUPDOWN*>(lParam);
    const float step = kStep * static_cast<float>(notice->iDelta);
    take(dialog, *field, *field->value - step, field->limits ? SpinLength(*field->value, notice->iDelta, field->limits()) : 0);
    modified();
    // The spin button's own position is not used.
    *result = 1;
    return TRUE;
}
