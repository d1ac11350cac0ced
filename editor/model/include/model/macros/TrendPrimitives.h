// The trend commands. Trend buffer print (opcode 155, length 4): the LONG id
// of the buffer whose samples the panel prints. Trend window (opcode 156,
// length 8): action (WORD), 1-based number of the trend window among the
// page's trend windows (WORD), the action's value (DWORD). Both keep the
// macro's context, which the macro editor sets before it opens their
// dialogs; the context is not stored.
#pragma once

#include "model/macros/PrimitiveData.h"
#include "pavimomodel_export.h"

// The trend-window actions; names are string 9943 + action, value labels
// string 9959 + action.
enum TrendWindowAction : WORD {
    kTrendResetTime = 0,
    kTrendScrollForward = 1,
    kTrendScrollBackward = 2,
    kTrendAutoScroll = 3,
    kTrendCursorOnOff = 4,
    kTrendCursorForward = 5,
    kTrendCursorBackward = 6,
    kTrendZoomX = 7,
    kTrendZoomY = 8,
    kTrendActionCount = 9
};

namespace model::trend {
// The action carries a value.
PAVIMOMODEL_EXPORT bool HasValue(int action);
// The value is a step (seconds on a window with a time axis).
PAVIMOMODEL_EXPORT bool IsStep(int action);
PAVIMOMODEL_EXPORT bool IsZoom(int action);
// Seconds as "%02d:%02d:%02d".
std::string ClockText(DWORD seconds);
}  // namespace model::trend

class PAVIMOMODEL_EXPORT CPrimitiveTrendBuffer : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveTrendBuffer)

public:
    CPrimitiveTrendBuffer();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override { bufferId_ = 1; }
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display) override;
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;
    BOOL OnTrendBufferDeleted(LONG bufferId) override;

    void SetContext(int context) { context_ = context; }
    int GetContext() const { return context_; }
    LONG GetBufferId() const { return bufferId_; }
    void SetBufferId(LONG id) { bufferId_ = id; }

private:
    LONG bufferId_ = 0;
    int context_ = -1;
};

class PAVIMOMODEL_EXPORT CPrimitiveTrendWindow : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveTrendWindow)

public:
    CPrimitiveTrendWindow();
    void CopyFrom(const CPrimitiveData& source) override;
    void SetDefaults() override;
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL CheckPanelCapabilities(model::PavimoDocServices*, const sDISPLAYREC*) override { return TRUE; }
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;

    void SetContext(int context) { context_ = context; }
    int GetContext() const { return context_; }
    WORD GetAction() const { return action_; }
    WORD GetWindowNumber() const { return number_; }
    DWORD GetValue() const { return value_; }
    void SetParameters(WORD action, WORD number, DWORD value) {
        action_ = action;
        number_ = number;
        value_ = value;
    }

private:
    WORD action_ = 0;
    WORD number_ = 0;
    DWORD value_ = 0;
    int context_ = -1;
};
