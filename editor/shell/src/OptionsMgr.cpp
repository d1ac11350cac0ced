#include "shell/OptionsMgr.h"

IMPLEMENT_DYNAMIC(COptionsMgr, CPavMgr)

namespace {

constexpr const char* kOptionsSection = "Options";

// One switch and its value name. Earlier builds of this editor kept three
// of them under names without the type letter; those are still read when
// the current name is missing, so a user's choice survives the change.
struct SwitchValue {
    BOOL COptionsMgr::*member;
    const char* name;
    const char* earlierName;
};

constexpr SwitchValue kSwitches[] = {
    {&COptionsMgr::bButShadeInside, "bButShadeInside", nullptr},
    {&COptionsMgr::bPanelFontForPage, "bPanelFontForPage", nullptr},
    {&COptionsMgr::bInterpolateShapes, "bInterpolateShapes", nullptr},
    {&COptionsMgr::bEnableAllLangs, "bEnableAllLangs", nullptr},
    {&COptionsMgr::bLoadLastProject, "bLoadLastProject", "LoadLastProject"},
    {&COptionsMgr::bPredefinedDirectory, "bPredefinedDirectory", "PredefinedDirectory"},
    {&COptionsMgr::bHangUpOnExit, "bHangUpOnExit", "HangUpOnExit"},
};

// A value that is not there reads as this, which no stored switch holds.
constexpr int kMissing = -1;

}  // namespace

BOOL COptionsMgr::LoadOptions() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return TRUE;
    for (const SwitchValue& option : kSwitches) {
        int stored = static_cast<int>(app->GetProfileInt(kOptionsSection, option.name, kMissing));
        if (stored == kMissing && option.earlierName != nullptr)
            stored = static_cast<int>(app->GetProfileInt(kOptionsSection, option.earlierName, kMissing));
        if (stored != kMissing) this->*option.member = stored != 0;
    }
    return TRUE;
}

BOOL COptionsMgr::SaveOptions() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return TRUE;
    for (const SwitchValue& option : kSwitches)
        if (!app->WriteProfileInt(kOptionsSection, option.name, this->*option.member ? 1 : 0)) break;
    return TRUE;
}
