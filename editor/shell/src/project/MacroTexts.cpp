/*
 * Passes the text of each display action in the project's image macros through the panel's forward
 * table (direction 0) or reverse table (otherwise); a zero table entry leaves its byte alone, and
 * the result tells whether such an action was met.
 */
#include "shell/project/MacroTexts.h"

#include "shell/project/KeyMacroLists.h"

namespace {

constexpr WORD kDisplayTextOpcode = 81;
constexpr std::size_t kTextLengthAt = 6;
constexpr std::size_t kTextAt = 7;

}  // namespace

// A text's length byte never carries it past its own action.
BOOL TranslateMacroTexts(sPROJECT* project, int direction, const sPANELWINDOW& panel) {
    if (project == nullptr || (panel.display.displayFlags & SETUP_BITMAP_FONT_DISPLAY) == 0) return FALSE;
    const auto& table = direction == 0 ? panel.keyboardForward : panel.keyboardReverse;
    BOOL translated = FALSE;
    ForEachImageMacroAction(*project, [&](WORD opcode, std::span<BYTE> action) {
        if (opcode != kDisplayTextOpcode || action.size() < kTextAt) return;
        // An action of 10 bytes has room for 3 text bytes, so a length byte of 9 counts as 3.
        const std::size_t length = std::min<std::size_t>(action[kTextLengthAt], action.size() - kTextAt);
        for (BYTE& character : action.subspan(kTextAt, length))
            if (table[character] != 0) character = table[character];
        translated = TRUE;
    });
    return translated;
}
