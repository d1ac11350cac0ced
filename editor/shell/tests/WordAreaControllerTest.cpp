// The word-area controllers in the started editor: "Configure Controller"
// lists each of the six plug-ins, and choosing one makes it the project's
// first protocol, after its own setup dialog.
#include "ControllerChoiceFixture.h"

namespace {

using shelltest::ControllerChoice;

class WordAreaControllerTest : public shelltest::ControllerChoiceFixture {};

TEST_F(WordAreaControllerTest, EachWordAreaPlugInBecomesTheProjectsFirstProtocol) {
    const ControllerChoice plugins[] = {
        {"P32MPLC153.dll", 171, "Festo EasyIP - Setup"},   {"P32MPLC023.dll", 41, "Festo FPC - PLC Setup"},
        {"P32MPLC084.dll", 102, "SuperSEL - Setup"},       {"P32MPLC046.dll", 64, "SattCon COMLI PLC Setup"},
        {"P32MPLC011.dll", 31, "Square D SY/MAX - PLC Setup"}, {"P32MPLC074.dll", 92, "Crouzet RPX - PLC Setup"},
    };
    for (const ControllerChoice& plugin : plugins) expectChosenAsFirstProtocol(plugin);
}

}  // namespace
