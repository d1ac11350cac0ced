// The dynamic graphic field: one picture per controller value from the
// field's minimum to its maximum (at most 1024). Its page object shows the
// picture of its state; its sheet has a general page and a frames page that
// plays the pictures as an animation and edits the range and the set.
#pragma once

#include <memory>

#include "pavimofieldobjects_export.h"
#include "controls/CDibAnimation.h"
#include "controls/CDlgToolBar.h"
#include "fields/FieldOb.h"
#include "fields/FieldPps.h"

class CDynGraphicField;
class CBitmapData;

#define IDD_FIELD_DYNGRAPH_GENERAL 425
#define IDD_FIELD_FRAMES 426

#define IDC_FRAMES_AREA 1094
#define IDC_FRAMES_MINIMUM 2326
#define IDC_FRAMES_COUNT 2327
#define IDC_FRAMES_SPIN 2328
#define IDC_FRAMES_SPEED_SLIDER 1095
#define IDC_FRAMES_SPEED 2108
#define IDC_FRAMES_SPEED_LABEL 1102
#define IDC_FRAMES_EDIT 1096
#define IDC_FRAMES_TOOLBAR 1093
#define IDC_FRAMES_NAME 1097
#define IDC_FRAMES_VALUE 1098
#define IDC_FRAMES_SIZE 1103
#define IDC_FRAMES_RESAMPLE 1277

// Animation commands.
#define ID_FRAMES_PLAY 32957
#define ID_FRAMES_STOP 32958
#define ID_FRAMES_PREVIOUS 32959
#define ID_FRAMES_NEXT 32960
#define ID_FRAMES_REPEAT 32961

// Attribute flag of a picture resampled when the field is resized.
inline constexpr WORD kResampleOnResize = 16;
inline constexpr int kMaxFrames = 1024;

namespace fields {
// The picture at a size: resampled or stretched to the panel as the
// picture asks; null without one. The caller owns the result.
HGLOBAL RenderFrame(const CBitmapData* picture, model::Size size);
}  // namespace fields

class PAVIMOFIELDOBJECTS_EXPORT CFieldDynGraphOb : public CFieldOb {
public:
    explicit CFieldDynGraphOb(CObDataChunk* chunk = nullptr);
    ~CFieldDynGraphOb() override;

    UINT GetKind() const override { return kDynGraphFieldTool; }
    model::Size GetDefaultSize() const override;
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void RectFromData() override;
    void OnZoomChanged() override {}
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    BOOL CanApplyCommand(UINT command) const override;
    // In the preview a click shows the next frame.
    BOOL OnLButtonDown(UINT flags, int x, int y) override;
    void GetDescription(CString& text) const override;

    int GetFrameCount() const { return m_nFrames; }

private:
    CDynGraphicField* GetGraphic() const;
    void RenderFirstFrame();

    HGLOBAL m_hFirstFrame = 0;
    int m_nFrames = 0;
};

class CFieldDynGraphGenPpg : public CFieldGenPpg {
public:
    explicit CFieldDynGraphGenPpg(CFieldRec* data);
    BOOL OnInitDialog() override;
    void OnStyleChanged(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    CListCtrl m_styles;
};

class PAVIMOFIELDOBJECTS_EXPORT CFieldAnimatePpg2 : public CPropertyPageExt {
public:
    explicit CFieldAnimatePpg2(CDynGraphicField* data);
    ~CFieldAnimatePpg2() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    virtual void UpdateControls() {}

    void OnPlay();
    void OnStop();
    void OnPrevious();
    void OnNext();
    void OnRepeat();
    void OnEditPictures();
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    void OnSpeedChanged();
    void OnCountChanged();
    void OnMinimumChanged();
    void OnResample();
    LRESULT OnIdleUpdate(WPARAM, LPARAM);

    CDibAnimation* GetAnimation() { return m_pAnimation.get(); }
    CDlgToolBar& GetToolBar() { return m_toolBar; }
    // The tool-bar resource for a screen of the width: the small bar on
    // screens at most 640 pixels wide.
    static UINT ToolBarResourceFor(int screenWidth);
    // The speed a slider position gives: whole 10 ms steps.
    static int SpeedOfSlider(int position) { return position / 10 * 10; }

    DECLARE_MESSAGE_MAP()

private:
    tagFIELDREC& Record();
    BOOL RenderFrames();
    void UpdateFrameInfo();
    // Puts the range in order through the driver and keeps it to 1024 values.
    void ClampFrameRange(DWORD& minimum, DWORD& maximum);
    void StoreRange(DWORD minimum, DWORD maximum);
    // "Minimum Value": the range moves with the typed minimum.
    void ApplyMinimum();
    void EnableFrameControls(BOOL enable);
    void CreateToolBar();

    CDlgToolBar m_toolBar;
    // The "Edit" button's picture; the page owns it.
    HBITMAP m_hEditPicture = nullptr;
    CDynGraphicField* m_pData;
    std::unique_ptr<CDibAnimation> m_pAnimation;
    fields::FieldDriverLink m_driver;
    int m_nFrames = 0;
    BOOL m_bPlaying = FALSE;
    BOOL m_bRepeat = TRUE;
    int m_nSpeed = CDibAnimation::kDefaultDelay;
    BOOL m_bInitialising = TRUE;
    BOOL m_bSpeedBusy = FALSE;
    model::Size m_objectSize{0, 0};
};
