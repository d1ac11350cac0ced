// A temporary folder that stands in for the program folder's DISPLAYS32.INI
// and Pavimo32.ini while it lives; the names the process used before come
// back when it goes.
#pragma once

#include <string>

#include "model/panel/PanelFile.h"
#include "testsupport/TempFolder.h"

class PanelSettingsFolder {
public:
    PanelSettingsFolder() : previousDisplays_(model::DisplaysFileName()), previousMain_(model::MainIniFileName()) {
        model::SetDisplaysFileName((folder.path() / "DISPLAYS32.INI").string());
        model::SetMainIniFileName((folder.path() / "Pavimo32.ini").string());
    }
    ~PanelSettingsFolder() {
        model::SetDisplaysFileName(previousDisplays_);
        model::SetMainIniFileName(previousMain_);
    }
    PanelSettingsFolder(const PanelSettingsFolder&) = delete;
    PanelSettingsFolder& operator=(const PanelSettingsFolder&) = delete;

    void displays(const std::string& text) { folder.write("DISPLAYS32.INI", text); }
    void main(const std::string& text) { folder.write("Pavimo32.ini", text); }

    testsupport::TempFolder folder;

private:
    std::string previousDisplays_, previousMain_;
};
