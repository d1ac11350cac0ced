// The panel key map: the 66 panel keys in the order the key strip shows
// them, each with the text or the image it is drawn with; and the strip's
// selection rules (scrolling and clicking move one selected position, eight
// positions are visible at a time).
#pragma once

#include <optional>
#include <string>

#include "win32/types.h"
#include "pavimomodel_export.h"

#define PANEL_KEY_MAP_SIZE 66
#define PANEL_KEY_LAST_POSITION (PANEL_KEY_MAP_SIZE - 1)
#define PANEL_KEY_VISIBLE 8
// Kind flags of an entry.
#define PANEL_KEY_IMAGE 1
#define PANEL_KEY_TEXT 2
// Key-map variants of the about-box library.
#define PANEL_KEYS_STANDARD 1
#define PANEL_KEYS_INFO_ESC 2

#pragma pack(push, 1)
struct sPANELKEYMAPENTRY {
    SHORT keyCode;
    WORD kind;
    // String id of a text key, image index of an image key.
    LONG id;
};
#pragma pack(pop)
static_assert(sizeof(sPANELKEYMAPENTRY) == 8);

namespace model {

// Fills the map for a variant (variant 2 names the help key "INFO" and
// shows key 99 as the text "ESC").
PAVIMOMODEL_EXPORT void FillPanelKeyMap(sPANELKEYMAPENTRY* map, int variant);
// The variant the about-box library reports; 1 when the library or its
// function is missing.
PAVIMOMODEL_EXPORT int LoadPanelKeyMapVariant();
// Position of the key code in the map; 0 when it is not in the map.
PAVIMOMODEL_EXPORT int PanelKeyPosition(const sPANELKEYMAPENTRY* map, int keyCode);
// The text of a text key at its position ("F %d" filled with position + 1).
PAVIMOMODEL_EXPORT std::string PanelKeyText(const sPANELKEYMAPENTRY& entry, int position);
// Function keys F1 to F36.
PAVIMOMODEL_EXPORT bool IsFunctionKey(const sPANELKEYMAPENTRY& entry);

// The strip's selection and its first visible position.
struct KeyStripView {
    int selected = 0;
    int firstVisible = 0;
};
// The view that shows the position: it is made the last visible one when it
// would otherwise lie beyond the first eight.
PAVIMOMODEL_EXPORT KeyStripView KeyStripStart(int position);
// Moves the selection to a position clamped to 0..65, scrolling so that it
// stays visible; false when the selection does not change.
PAVIMOMODEL_EXPORT bool MoveKeyStripSelection(KeyStripView& view, int position);
// The position a click at x over a drawing area of that width picks: one of
// the eight visible cells, clamped to 0..65; none when the area is narrower
// than eight pixels.
PAVIMOMODEL_EXPORT std::optional<int> KeyStripClickPosition(const KeyStripView& view, int x, int width);

}  // namespace model
