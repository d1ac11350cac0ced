// The editor started over the shipped settings, with a touch panel of 30 x 40
// cells of 8 x 8 as the display type of new projects (0); the tests make
// their projects through the new-project wizard and fill them.
#pragma once

#include <filesystem>

#include "EditorFixture.h"
#include "model/PanelDisplayData.h"
#include "sDISPLAYREC.h"
#include "shell/PavimoDoc.h"

namespace shelltest {

class TouchProjectFixture : public EditorFixture {
protected:
    void SetUp() override {
        writeIni("DISPLAYS32.INI", shippedFile("DISPLAYS32.INI") +
                                       "\n[DTYPE0]\nNCode=0\nRows=30\nColumns=40\nCharWidth=8\nCharHeight=8\n"
                                       "TSType=1\nTouchscreenSupport=1\n");
        shipIniFiles();
        ASSERT_TRUE(start());
    }

    // A new project "Line1"; a graphic one keeps its objects in pixel z-order.
    CPavimoDoc* NewProject(bool graphic) {
        std::filesystem::create_directories(folder.path() / "projects");
        newProjectThroughWizard("Line1");
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr || doc->GetChunks() == nullptr) return nullptr;
        if (graphic) model::CurrentDisplayRecord().capabilities |= DISPLAY_CAP_PIXEL_ZORDER;
        return doc;
    }
};

}  // namespace shelltest
