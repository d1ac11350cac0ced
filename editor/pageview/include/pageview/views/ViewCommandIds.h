// Menu and tool bar command ids the page view serves beyond the clipboard,
// arrangement and layer commands, and the string ids their handlers show.
#pragma once

#include "pavimopageview_export.h"
#include "win32/types.h"

// Colours of the selection, and the colour buttons' notifications.
inline constexpr UINT ID_LINE_COLOUR = 33069;
inline constexpr UINT ID_FILL_COLOUR = 33070;
inline constexpr UINT ID_TEXT_COLOUR = 33078;
inline constexpr UINT ID_BACKGROUND_COLOUR = 33103;
inline constexpr UINT NC_COLOUR_CHOSEN = 1978;
inline constexpr UINT NC_COLOUR_AUTOMATIC = 1980;
inline constexpr UINT NC_COLOUR_ASKED = 1984;

// Text alignment; every object is asked with the right-alignment id.
inline constexpr UINT ID_TEXT_ALIGN_RIGHT = 32991;
inline constexpr UINT ID_TEXT_ALIGN_CENTER = 32992;
inline constexpr UINT ID_TEXT_ALIGN_LEFT = 32993;

// Commands each selected object applies to a copy of itself.
inline constexpr UINT ID_SIZE_TO_FIT = 33043;
inline constexpr UINT ID_ENABLE_ALL_LANGUAGES = 33123;
inline constexpr UINT ID_OBJECT_COMMAND_33169 = 33169;
inline constexpr UINT ID_DISABLE_FOR_LANGUAGE = 33177;

inline constexpr UINT ID_EDIT_OBJECT = 32976;
inline constexpr UINT ID_CONVERT_TO_TEXT = 33168;
inline constexpr UINT ID_LOCATE_MACRO = 33288;

// View switches.
inline constexpr UINT ID_SHOW_GRID = 33050;
inline constexpr UINT ID_SHOW_CROP_MARKS = 33092;
inline constexpr UINT ID_SHOW_ALL_LAYERS = 33094;

inline constexpr UINT ID_OBJECTS_FONT = 32811;
inline constexpr UINT ID_IMPORT_BITMAP = 32800;
inline constexpr UINT ID_TREND_WINDOW_TOOL = 32995;

// The data-entry page's old, minimum and maximum value items.
inline constexpr UINT ID_SHOW_OLD_VALUE = 33163;
inline constexpr UINT ID_SHOW_MAX_VALUE = 33165;

// A touch key whose macro is gone.
inline constexpr const char* kUndefinedMacroText = "Undefined Macro. Pl delete the tocuh cell and redefine it";

// The message the font tools send when a panel font was saved.
PAVIMOPAGEVIEW_EXPORT UINT MirakFontMessage();
