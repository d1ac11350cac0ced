// "RDA Setup": the reserved data areas through which panel and controller
// exchange status without data fields. The key area carries the panel's
// keys; the panel area its time, status and current page; the PLC area the
// controller's page request, LEDs and control word. The page edits a copy of
// the panel setup; after every change the controller's plug-in places the
// areas in the copy.
#pragma once

#include <array>

#include "pavimopanelinterface_export.h"
#include "mec/CPropertySheetExt.h"
#include "mec/MECTimerMgr.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"

namespace panelif {

class PAVIMOPANELINTERFACE_EXPORT CRDASetupPpg : public CPropertyPageExt {
    DECLARE_DYNAMIC(CRDASetupPpg)

public:
    CRDASetupPpg();

    // Writes the defaults of unused areas and zero update times into the
    // project itself, then takes the copy.
    BOOL Init(sPROJECT* project, HMODULE keptModule, tagFIELDREC* defaults);
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    // Puts the copy into the controls.
    void ShowAreas();
    // Lets the plug-in place the areas from the reference typed for the
    // edit `id` (1001, 1002, 1003; 0: the lead area in continuous mode).
    void RelayoutAreas(UINT id);
    // The bytes of the area of `id`, with the areas behind it when continuous.
    int GetAreaSize(UINT id, BOOL continuous) const;
    void UpdateContinuousOption();

    const sTARGSETUP& Copy() const { return setup_; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // One area's pieces: its reference, its off word and its controls.
    struct Area {
        UINT check, edit, browse;
        WORD code;
    };
    static const std::array<Area, 3> kAreas;
    uPLCADR& Reference(int area);
    WORD OffWord(int area) const;
    void SetOffWord(int area, WORD value);
    bool Used(int area) const;
    int AreaOfEdit(UINT id) const;
    // The first area in use; -1 when none is.
    int LeadArea() const;
    bool Checked(UINT id) const;
    void SetCheck(UINT id, bool checked);
    void Enable(UINT id, bool enable);
    void SelectByValue(UINT combo, int value);
    void ShowReferenceTexts(bool tagArray);
    void Refresh(UINT relayoutId);

    void OnEnableRda();
    void OnArea(int area);
    void OnElement(UINT id);
    bool TurnOffWhenEmpty(int area);
    void OnKeyCount();
    void OnLedCount();
    void OnReferenceKillFocus(UINT id);
    void OnBrowse(int area);

    sPROJECT* project_ = nullptr;
    HMODULE kept_ = nullptr;
    sTARGSETUP setup_{};
    std::array<MECTimerMgr, 3> timers_;
    bool leds64_ = false;
};

}  // namespace panelif
