// The two modeless dialogs (compose symbol, rectangle characters) share the
// main message loop; the one last activated takes the characters that are
// double-clicked in the list (command 1019).
#include "GlyphBenchApp.h"

namespace glyphs::app {

void sendCharacterToDialog(int code) {
    if (app().modeless && IsWindow(app().modeless))
        SendMessage(app().modeless, WM_COMMAND, MAKEWPARAM(kCharacterChosenCommand, code), 0);
}

void forgetModelessDialog(HWND dialog) {
    GlyphBench& g = app();
    if (g.composeDialog == dialog) g.composeDialog = nullptr;
    if (g.rectanglesDialog == dialog) g.rectanglesDialog = nullptr;
    if (g.modeless == dialog) g.modeless = g.composeDialog ? g.composeDialog : g.rectanglesDialog;
}

}  // namespace glyphs::app
