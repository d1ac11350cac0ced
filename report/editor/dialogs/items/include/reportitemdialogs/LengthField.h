// Length fields of the item, page and band dialogs: a millimetre value in an
// edit with a spin button beside it. The value shows as "%.1f" and the unit,
// reads its leading number, is clamped when the edit is left (unless the
// focus goes to Cancel), steps by 0.1 per spin unit, and makes its edit the
// default control while it has the focus, so Enter does not close a dialog.
#pragma once

#include <functional>
#include <vector>

#include "reportitemdialogs_export.h"
#include "afx/CString.h"
#include "afxui/afxwin.h"

// Where one field's value may go, worked out from the page and the item at
// the moment of use.
struct LengthLimits {
    float upper = 0;       // a typed value not below it becomes it
    float typedFloor = 0;  // a typed value not above it becomes it
    float spinLimit = 0;   // the up arrow adds while value + step stays below it
    float spinCap = 0;     // otherwise the value becomes this
    float spinFloor = 0;   // the down arrow subtracts while the result stays above it
};

// The kinds of length the dialogs hold. Each is bounded by an extent (the
// page's, or the item's for internal margins) less what is already taken of
// it (the item's size or edge, the opposite margin, the other bands).
enum class LengthKind { Position, Size, InnerMargin, PageMargin, BandHeight, BitmapSize };

struct LengthRule {
    LengthKind kind;
    float typedFloor;
    float spinFloor;
    // The up arrow may run to the extent itself; the page's OK bounds it later.
    bool spinCapIsExtent;
};

// The rules of every kind, in the order of LengthKind.
extern const LengthRule kLengthRules[6];

// A limit that comes out negative (an item or the bands larger than the
// page) is 0.
REPORTITEMDIALOGS_EXPORT LengthLimits LimitsFor(LengthKind kind, float extent, float taken);

// The typed value within the limits.
REPORTITEMDIALOGS_EXPORT float ClampTyped(float value, const LengthLimits& limits);
// One spin notification's result; delta < 0 is the up arrow.
REPORTITEMDIALOGS_EXPORT float SpinLength(float value, int delta, const LengthLimits& limits);
// The leading number of the text, in the C locale whatever the user's; false
// when the text does not start with one.
REPORTITEMDIALOGS_EXPORT bool ReadLength(const CString& text, float& value);
// "12.5 mm" in the editor's unit.
REPORTITEMDIALOGS_EXPORT CString FormatLength(float value);

// The length fields of one dialog or page, which routes its edit and spin
// notifications here.
class REPORTITEMDIALOGS_EXPORT LengthFields {
public:
    using Limits = std::function<LengthLimits()>;

    // Takes the value the user asked for (typed, or the old value one spin
    // step on) in place of the field's own bounds, for a field whose bounds
    // move another value too.
    using Apply = std::function<void(float wanted)>;

    // The value lives in the dialog; the limits are asked for when needed.
    void Add(UINT editId, UINT spinId, float* value, Limits limits);
    void Add(UINT editId, UINT spinId, float* value, Apply apply);
    // Called when a field changed by typing or by its spin button.
    void SetModifiedHook(std::function<void()> hook) { m_onModified = std::move(hook); }
    // Called after a field's value changed (typed and left, or spun).
    void SetChangedHook(std::function<void(UINT editId)> hook) { m_onChanged = std::move(hook); }

    void ShowAll(CWnd& dialog) const;
    void Show(CWnd& dialog, UINT editId) const;
    // TRUE when the command or notification was one of a field's.
    BOOL OnCommand(CWnd& dialog, WPARAM wParam, LPARAM lParam);
    BOOL OnNotify(CWnd& dialog, LPARAM lParam, LRESULT* result);
    // What leaving the edit does, also for the OK of a page that reads its
    // fields first; false when the text held no number (the focus went back).
    bool Leave(CWnd& dialog, UINT editId);
    // The limits of a field now.
    LengthLimits LimitsOf(UINT editId) const;

private:
    struct Field {
        UINT editId;
        UINT spinId;
        float* value;
        Limits limits;
        Apply apply;
    };
    // The field's new value, and every field shown again.
    void take(CWnd& dialog, const Field& field, float wanted, float bounded);
    const Field* byEdit(UINT id) const;
    const Field* bySpin(UINT id) const;
    void modified() const;

    std::vector<Field> m_fields;
    std::function<void()> m_onModified;
    std::function<void(UINT)> m_onChanged;
};

// A dialog or page class with length fields: their notifications are
// handled before the class's own message map sees them.
template <class Base>
class WithLengthFields : public Base {
public:
    using Base::Base;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        return m_lengths.OnCommand(*this, wParam, lParam) || Base::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        return m_lengths.OnNotify(*this, lParam, result) || Base::OnNotify(wParam, lParam, result);
    }

    LengthFields m_lengths;
};
