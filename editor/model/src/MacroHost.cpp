/*
 * Keeps one current macro host for the program; setting null brings the built-in one back.
 */
#include "model/services/MacroHost.h"

namespace model {
namespace {

MacroHost builtIn;
MacroHost* installed = nullptr;

}  // namespace

MacroHost& CurrentMacroHost() { return installed ? *installed : builtIn; }
void SetCurrentMacroHost(MacroHost* host) { installed = host; }

}  // namespace model
