// "Settings": the panel's features as a check list, each one bit of the
// panel setup record, of the display record or a member of the panel model,
// within what the model file offers, forces or lacks; beside it the colour
// depth, memory type, recipe size, alarm count, event list size, time and
// date formats, trend buffer memory and the memory left for the project.
#pragma once

#include <string>

#include "pavimopanelsetup_export.h"
#include "afxui/afxwin.h"
#include "mec/MECTrendMemoryMgr.h"
#include "model/panel/PanelDisplayData.h"
#include "model/project/TargetSetupData.h"
#include "setup/PanelSetupPpg.h"

namespace setup {

// A list control with drawn check boxes that can be disabled item by item.
// A click or double click on an enabled item toggles it and tells the parent
// (NM_CLICK); keys do not toggle.
class PAVIMOPANELSETUP_EXPORT CSettingsListCtrl : public CListCtrl {
public:
    static constexpr UINT kEnabledState = 0x40;

    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    int AddSetting(const std::string& text, int setting, bool checked, bool enabled);
    bool IsItemChecked(int index) const;
    void SetItemChecked(int index, bool checked);
    bool IsItemEnabled(int index) const;
    int SettingOf(int index) const { return static_cast<int>(GetItemData(index)); }
    int FindSetting(int setting) const;
    // The state image of an item: 0 unchecked and disabled, 1 checked and
    // disabled, 2 unchecked and enabled, 3 checked and enabled.
    int StateImage(int index) const;
    bool m_bChanged = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void SetItemLook(int index, bool checked, bool enabled);
    HIMAGELIST images_ = nullptr;
};

class PAVIMOPANELSETUP_EXPORT CPanelDisplayPpg : public CPanelSetupPpg {
    DECLARE_DYNAMIC(CPanelDisplayPpg)

public:
    CPanelDisplayPpg(CPanelDisplayData* panelModel, CTargetSetupData* targetSetup);
    ~CPanelDisplayPpg() override;

    void SetForthItemOption(int option) { forthOption_ = option; }
    BOOL OnInitDialog() override;
    void LoadPage() override;
    BOOL StorePage() override;
    void OnSetupChanged(int code) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    BOOL IsTca11On(BOOL force);
    BOOL IsProgrammableInterfaceOn(BOOL force);
    CSettingsListCtrl& SettingsList() { return list_; }

private:
    // Reads the stored bit of a setting into `value` or writes it; false
    // when the setting is not listed.
    bool AccessSetting(int setting, int& value, bool write);
    void FillList();
    void FillColours();
    int AvailableKb() const;
    bool TrendsOn() const;
    bool TrendsShownOn() const;
    // One rule wherever the project memory is shown: the trend memory is the
    // chosen amount, or the model's default while none is chosen (0).
    int TrendKb() const;
    void SetUpTrendControl();
    void StoreTrendMemory();
    void ShowProjectMemory(int lessKb);
    void SetUpMemoryType();
    void OnListClick(int item);
    void UpdateBackupMemory(int clicked);

    CPanelDisplayData* panelModel_;
    CTargetSetupData* targetSetup_;
    CSettingsListCtrl list_;
    MECTrendMemoryMgr trendMemory_;
    CStaticComboBox colours_, memoryType_, alarms_, recipeSize_;
    std::string colourText_, memoryTypeText_, alarmsText_, recipeText_;
    int forthOption_ = 1;
    int timeIndex_ = -1, dateIndex_ = -1;
    // The trend control's position as the page set it up: a position the
    // user left there keeps the chunk's own value (0 stays the default).
    int trendShown_ = -1;
    bool filled_ = false;
};

}  // namespace setup
