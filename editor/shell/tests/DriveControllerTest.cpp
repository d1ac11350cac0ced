// The drives addressed by parameter and by menu in the started editor:
// "Configure Controller" lists each plug-in, and choosing one makes it the
// project's first protocol, after its own setup dialog.
#include "ControllerChoiceFixture.h"

namespace {

using shelltest::ControllerChoice;

class DriveControllerTest : public shelltest::ControllerChoiceFixture {};

TEST_F(DriveControllerTest, EachDrivePlugInBecomesTheProjectsFirstProtocol) {
    const ControllerChoice plugins[] = {
        {"P32MPLC093.dll", 111, "SEW Eurodrive - Controller Setup"},
        {"P32MPLC118.dll", 136, "SEW Movilink - Controller Setup"},
        {"P32MPLC073.dll", 91, "Control Techniques - Setup"},
        {"P32MPLC067.dll", 85, "Control Techniques - Setup"},
        {"P32MPLC128.dll", 146, "API IDRIVE Setup"},
        {"P32MPLC077.dll", 95, "API - Setup"},
        {"P32MPLC125.dll", 143, "Danfoss FC Series - Controller Setup"},
        {"P32MPLC056.dll", 74, "IPM - Setup"},
    };
    for (const ControllerChoice& plugin : plugins) expectChosenAsFirstProtocol(plugin);
}

}  // namespace
