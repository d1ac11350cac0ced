// The meter instrument's sheet pages.
#pragma once

#include <memory>

#include "pavimotouchobjects_export.h"
#include "mdutil/CCoolControls.h"
#include "objbase/PagePickers.h"
#include "touchobjects/TCPps.h"

class CMeterGridWnd;
class CMeterInstrumentData;

namespace touch {

// The gauge a meter style brings: origin, angles, direction, centre and
// size, needle and hub, label count and major ticks. Custom (0) brings none.
struct MeterPreset {
    int style;
    LONG origin;
    SHORT start, range;
    LONG direction;
    BYTE gaugeX, gaugeY, gaugeSize;
    WORD needleThickness;
    BYTE hubSize, needleLength, labelCount, majorTicks;
};
const MeterPreset* FindMeterPreset(int style);
// The style, and the preset's gauge when the style has one.
PAVIMOTOUCHOBJECTS_EXPORT void ApplyMeterStyle(CMeterInstrumentData& meter, int style);

}  // namespace touch

// General: style with its presets, the value's reference or panel variable,
// the scale's range, label count and decimals, and the scaling.
class CTCMeterGenPpg : public CTCGenPpg {
public:
    explicit CTCMeterGenPpg(CMeterInstrumentData* data);
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    void OnDecimalsChanged();
    void OnCountChanged();
    void OnMaximumLeft();
    void OnMinimumLeft();
    void OnA1Changed();
    void OnA2Changed();
    void OnBChanged();
    void OnBrowse();
    void OnPlc();
    void OnVariable();
    DECLARE_MESSAGE_MAP()

protected:
    // The style and its preset; the touch cells' style rule does not apply.
    void ApplyStyle(int style) override;
    CString TooltipOf(UINT control) override;

private:
    LONG Value(UINT control) const;
    void ShowValue(UINT control, LONG value);
    void ShowSource();

    CMeterInstrumentData* m_pMeter;
    bool m_bInitialised = false;
};

// Gauge: the scale's angles, direction and origin, its ticks, and the
// coloured arcs of its value ranges.
class PAVIMOTOUCHOBJECTS_EXPORT CTCMeterGaugePpg : public CPropertyPageExt {
public:
    explicit CTCMeterGaugePpg(CMeterInstrumentData* data);
    ~CTCMeterGaugePpg() override;
    CMeterGridWnd* GetArcGrid() const { return m_pArcGrid.get(); }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    void OnStartChanged();
    void OnRangeChanged();
    void OnMajorChanged();
    void OnMinorChanged();
    void OnTickSizeChanged();
    void OnDirection();
    void OnOrigin();
    void OnTickStyle();
    LRESULT OnHScroll(WPARAM code, LPARAM slider);
    DECLARE_MESSAGE_MAP()

private:
    // An angle edit's value held to -360..360, the edit corrected.
    SHORT HeldAngle(UINT edit);
    void ShowNumber(UINT edit, long value);
    void MoveSlider(UINT slider, long value);
    long Number(UINT edit) const;

    CMeterInstrumentData* m_pMeter;
    std::unique_ptr<CMeterGridWnd> m_pArcGrid;
    bool m_bInitialised = false;
};

// Needle: its style, thickness, length and tail, the hub's size, and the
// colours of both.
class PAVIMOTOUCHOBJECTS_EXPORT CTCMeterNeedlePpg : public CPropertyPageExt {
public:
    explicit CTCMeterNeedlePpg(CMeterInstrumentData* data);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    void OnLengthChanged();
    void OnTailChanged();
    void OnHubChanged();
    void OnThicknessChanged();
    void OnStyle();
    void OnPicker(NMHDR* header, LRESULT* result);
    LRESULT OnHScroll(WPARAM code, LPARAM slider);
    CColourPicker& NeedlePicker() { return m_needle; }
    CColourPicker& HubPicker() { return m_hub; }
    DECLARE_MESSAGE_MAP()

private:
    long Number(UINT edit) const;
    void ShowNumber(UINT edit, long value);
    // Moves the slider to the value without taking it back as an edit.
    void MoveSlider(UINT slider, long value);

    CColourPicker m_needle, m_hub;
    PickerColours m_colours;
    CMeterInstrumentData* m_pMeter;
    bool m_bInitialised = false;
};
