// "Panel Model": the first page of the panel setup sheet. The user chooses
// the panel model, its display type (generic model only), the panel memory
// and the firmware version, and sees the model's description and picture.
// "Choose panel" picks one of several models that share a model code.
#pragma once

#include <optional>
#include <string>

#include "pavimopanelsetup_export.h"
#include "afxui/afxwin.h"
#include "controls/CDibAnimation.h"
#include "model/panel/PanelDisplayData.h"
#include "model/project/TargetSetupData.h"
#include "setup/PanelSetupPpg.h"

namespace setup {

// The packed device-independent bitmap of a "BM" picture file, in movable
// zero-initialised memory the caller takes over; 0 when the file is
// missing, not a bitmap or shorter than its headers.
HGLOBAL LoadPictureFile(const std::string& path);
// A "PictureFile" value names a file of the model file's own folder: a plain
// name, without folders, "..", or wildcards.
bool IsPlainPictureName(const std::string& name);

class PAVIMOPANELSETUP_EXPORT CPanelModelPpg : public CPanelSetupPpg {
    DECLARE_DYNAMIC(CPanelModelPpg)

public:
    CPanelModelPpg(CTargetSetupData* targetSetup, CPanelDisplayData* panelModel, BOOL hasBitmaps);

    BOOL OnInitDialog() override;
    void LoadPage() override;
    BOOL StorePage() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    const std::string& ShownPicture() const { return pictureName_; }

private:
    void FillModelList();
    // The first model of the list whose display is the project's; empty when none.
    std::string FirstModelOfDisplay() const;
    void FillDisplayTypes();
    void ShowGenericControls(bool generic);
    void ChooseMemoryEntry(int proposed);
    std::optional<int> EntryStoringProjectMemory(int count) const;
    LONG BackupBytes() const;
    void FillFirmwareList();
    void ShowPicture();
    void OnModelChanged();
    void AdaptChosenModel();
    void OnFirmwareChanged();
    void OnDisplayTypeChanged();
    void Reload();

    CTargetSetupData* targetSetup_;
    CPanelDisplayData* panelModel_;
    bool colourAtBuild_;
    int columnsAtBuild_;
    BOOL hasBitmaps_;
    bool firmwareListKept_ = false;
    bool modelChangedHere_ = false;
    int acceptedModel_ = -1;
    int acceptedFirmware_ = -1;
    int firmwareAtBuild_ = -1;
    std::string genericName_;
    CDibAnimation picture_{TRUE};  // frees the loaded picture
    std::string pictureName_;
};

// "Choose panel": the caller sets the model code; the result is a brand.
class PAVIMOPANELSETUP_EXPORT CChooseModelDlg : public CDialog {
public:
    // The models come from `panelsFolder` (the "Panels" folder of the
    // program when empty).
    explicit CChooseModelDlg(CWnd* parent = nullptr, std::string panelsFolder = {});

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nModelCode = 0;
    int m_nBrand = 0;

private:
    std::string panelsFolder_;
};

}  // namespace setup
