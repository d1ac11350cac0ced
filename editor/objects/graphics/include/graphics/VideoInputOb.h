// A video input window: the object and the General and Layout pages of its
// sheet, which edit the working copy of its chunk.
#pragma once

#include "pavimographicobjects_export.h"
#include "afxui/Controls.h"
#include "draw/ColourWell.h"
#include "mec/CPropertySheetExt.h"
#include "kernel/objects/PavOb.h"

class CVideoInputData;

#define IDD_VIDEO_GENERAL 518
#define IDC_VIDEO_CHANNEL 6193
#define IDC_VIDEO_NO_RELOAD 1277
#define IDC_VIDEO_DISPLAY_MODE 6197
#define IDC_VIDEO_FLAG_NAME 6195
#define IDC_VIDEO_INPUT_NAME 6194

#define IDD_VIDEO_LAYOUT 519
#define IDC_VIDEO_BRIGHTNESS 1095
#define IDC_VIDEO_CONTRAST 1096
#define IDC_VIDEO_X_SCALE 1098
#define IDC_VIDEO_Y_SCALE 1097
#define IDC_VIDEO_X_OFFSET 1100
#define IDC_VIDEO_Y_OFFSET 1101
#define IDC_VIDEO_BRIGHTNESS_EDIT 2108
#define IDC_VIDEO_CONTRAST_EDIT 2109
#define IDC_VIDEO_X_SCALE_EDIT 2110
#define IDC_VIDEO_Y_SCALE_EDIT 2111
#define IDC_VIDEO_X_OFFSET_EDIT 2112
#define IDC_VIDEO_Y_OFFSET_EDIT 2113
#define IDC_VIDEO_FIXED_ASPECT 6196
#define IDC_VIDEO_FIT_TO_SCALE 6197
#define IDC_VIDEO_FILL_WELL 1290
#define IDC_VIDEO_BORDER_WELL 1291
#define IDC_VIDEO_TRANSPARENT_WELL 1292

#define IDD_VIDEO_ATTRIBUTES 3443
#define IDC_VIDEO_OBJECT_NAME 2108
#define IDC_VIDEO_LAYER_NAME 2109
#define IDC_VIDEO_DYNAMIC 6423
#define IDC_VIDEO_FROM_PLC 2320
#define IDC_VIDEO_FROM_VARIABLE 2321
#define IDC_VIDEO_ADDRESS 2324
#define IDC_VIDEO_CHOOSE_ADDRESS 2325
#define IDC_VIDEO_VARIABLES 6424

class PAVIMOGRAPHICOBJECTS_EXPORT CVideoInputOb : public CPavOb {
public:
    using CPavOb::CPavOb;
    UINT GetKind() const override { return 33185; }
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void UpdateFromData() override { AttachData(m_pChunk); }
    // The sheet runs on the new window; Cancel cancels the insertion.
    BOOL InitNew(CPageViewBase* view) override;
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;

    CVideoInputData* GetData() const;

private:
    static void PlayWindowPicture(CDC* dc, const model::Rect& r);
};

class CVideoInputGenPpg : public CPropertyPageExt {
public:
    explicit CVideoInputGenPpg(CVideoInputData* data);
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnChannelChanged();

    DECLARE_MESSAGE_MAP()

private:
    CVideoInputData* m_pData;
};

class CVideoInputLayPpg : public CPropertyPageExt {
public:
    explicit CVideoInputLayPpg(CVideoInputData* data);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    LRESULT OnSliderMoved(WPARAM code, LPARAM slider);
    void OnEditChanged(UINT id);
    void OnBrightnessEdit() { OnEditChanged(IDC_VIDEO_BRIGHTNESS_EDIT); }
    void OnContrastEdit() { OnEditChanged(IDC_VIDEO_CONTRAST_EDIT); }
    void OnXScaleEdit() { OnEditChanged(IDC_VIDEO_X_SCALE_EDIT); }
    void OnYScaleEdit() { OnEditChanged(IDC_VIDEO_Y_SCALE_EDIT); }
    void OnXOffsetEdit() { OnEditChanged(IDC_VIDEO_X_OFFSET_EDIT); }
    void OnYOffsetEdit() { OnEditChanged(IDC_VIDEO_Y_OFFSET_EDIT); }
    void OnScaleOption();
    LRESULT OnColourChosen(WPARAM control, LPARAM colour);

    DECLARE_MESSAGE_MAP()

private:
    struct Setting;
    static const Setting* SettingOfSlider(UINT id);
    static const Setting* SettingOfEdit(UINT id);
    int Value(const Setting& setting) const;
    void Store(const Setting& setting, int value);
    void ApplyEnabling();

    CVideoInputData* m_pData;
    SECColorWellButton m_wells[3];
    bool m_bBusy = false;
};

// The window's name and layer, and whether a controller address or a panel
// variable shows and hides it. The variables of video windows and trend
// windows are the panel's own and are not offered.
class CVideoAttribPpg : public CPropertyPageExt {
public:
    explicit CVideoAttribPpg(CVideoInputData* data);
    BOOL OnInitDialog() override;
    void OnDynamic();
    void OnFromPlc();
    void OnFromVariable();
    void OnChooseAddress();
    void OnVariableChosen();

    DECLARE_MESSAGE_MAP()

private:
    // Offered on ordinary pages of panels that show and hide objects.
    bool OffersDynamicVisibility() const;
    void ApplyVisibilityControls();
    void ShowAddress();
    void FillVariables();
    void SetVisibilityBit(BYTE bit, bool on);

    CVideoInputData* m_pData;
};
