// "Miscellaneous": the page shown on a communication error, the panel's
// time-outs and screen saver, the access to its command menu, the upload
// protection password and the character numeric fields show without data.
#pragma once

#include <array>
#include <string>

#include "pavimopanelsetup_export.h"
#include "mec/MECTimerMgr.h"
#include "model/project/TargetSetupData.h"
#include "setup/PanelSetupPpg.h"

namespace setup {

// The project's command menu byte: bit 2 "macro command only", bits 3-7 the
// delay in seconds.
inline constexpr BYTE kMenuMacroOnly = 0x04;
inline constexpr int kMenuDelayShift = 3;
inline constexpr int kDefaultMenuDelay = 2;

// The model's "CmdMenuMacroSupport" when it is a plain number; 0 for a list,
// an absent key or no model file.
LONG CmdMenuMacroOption();

class PAVIMOPANELSETUP_EXPORT CPanelMiscPpg : public CPanelSetupPpg {
    DECLARE_DYNAMIC(CPanelMiscPpg)

public:
    CPanelMiscPpg(CTargetSetupData* targetSetup, std::string* uploadPassword);

    BOOL OnInitDialog() override;
    void LoadPage() override;
    BOOL StorePage() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // A time-out or the screen saver: its box, its time control and the
    // model key that allows it.
    struct TimeSetting {
        UINT box, edit, spin;
        const char* key;
        int maximum;
    };
    static const std::array<TimeSetting, 4> kTimeSettings;

    int StoredSeconds(int index) const;
    void StoreSeconds(int index, int seconds);
    void EnableTimeControl(int index);
    void EnableCommPage();
    void EnableMenuDelay();
    bool MenuChoiceOffered() const;
    bool IsChecked(UINT id) const;

    CTargetSetupData* targetSetup_;
    std::string* uploadPassword_;
    std::string fillingText_;
    std::array<MECTimerMgr, 4> timers_;
    MECTimerMgr menuDelay_;
    WORD loadedCommPage_ = 0;
    std::array<int, 4> loadedSeconds_{};
};

}  // namespace setup
