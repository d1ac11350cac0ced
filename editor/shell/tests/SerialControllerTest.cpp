// The serial controllers of the other-controller drivers in the started
// editor: "Configure Controller" lists each plug-in, and choosing one makes
// it the project's first protocol, after its own setup dialog.
#include "ControllerChoiceFixture.h"

namespace {

using shelltest::ControllerChoice;

class SerialControllerTest : public shelltest::ControllerChoiceFixture {};

TEST_F(SerialControllerTest, EachSerialPlugInBecomesTheProjectsFirstProtocol) {
    const ControllerChoice plugins[] = {
        {"P32MPLC051.dll", 69, "ABB T200 Series - PLC Setup"}, {"P32MPLC062.dll", 80, "ALTUS Setup"},
        {"P32MPLC013.dll", 33, "Westinghouse PC Setup"},       {"P32MPLC065.dll", 83, "Philips PPCCOM Controller Setup"},
        {"P32MPLC144.dll", 162, "Entrelec PLC Setup"},         {"P32MPLC033.dll", 51, "TECOMAT ns950 Panel Setup"},
        {"P32MPLC027.dll", 45, "VT100 Setup"},
    };
    for (const ControllerChoice& plugin : plugins) expectChosenAsFirstProtocol(plugin);
}

}  // namespace
