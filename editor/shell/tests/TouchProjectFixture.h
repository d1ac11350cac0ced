// The editor started over the shipped settings, with a touch panel of 30 x 40
// cells of 8 x 8 as the display type of new projects (0); the tests make
// their projects through the new-project wizard and fill them.
#pragma once

#include <cstring>
#include <filesystem>
#include <span>

#include "EditorFixture.h"
#include "model/panel/PanelDisplayData.h"
#include "sDISPLAYREC.h"
#include "shell/document/PavimoDoc.h"
#include "sPROJECT.h"
#include "shell/project/ProjectData.h"
#include "win32/memory.h"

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

// The open project's controller slot (setup block +20) names a controller
// record of the given internal driver while this lives; the record that was
// there comes back after.
class InternalControllerSlot {
public:
    explicit InternalControllerSlot(WORD driver)
        : setup_(win32::resolve(g_pProject->setupBlock, 24)), controller_(win32::heapCalloc(16)) {
        if (setup_.size() < 24) return;
        std::memcpy(&previous_, setup_.data() + 20, sizeof previous_);
        std::memcpy(win32::resolve(controller_).data() + 2, &driver, sizeof driver);
        std::memcpy(setup_.data() + 20, &controller_, sizeof controller_);
    }
    ~InternalControllerSlot() {
        if (setup_.size() >= 24) std::memcpy(setup_.data() + 20, &previous_, sizeof previous_);
        win32::heapFree(controller_);
    }
    InternalControllerSlot(const InternalControllerSlot&) = delete;
    InternalControllerSlot& operator=(const InternalControllerSlot&) = delete;

    bool installed() const { return setup_.size() >= 24; }

private:
    std::span<BYTE> setup_;
    VADDR controller_ = 0;
    VADDR previous_ = 0;
};

}  // namespace shelltest
