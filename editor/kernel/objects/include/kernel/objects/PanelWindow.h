// The process-wide panel window record: what the page views and page objects
// read about the panel the open project is made for (geometry, the current
// display record, scroll and zoom, fonts, colours, grid, edit options). The
// editor shows one project at a time, so there is one record per process.
// It lives in memory only; the display record inside it is the packed one of
// the project image.
#pragma once

#include <array>
#include <vector>

#include "pavimoobjectcore_export.h"
#include "sDISPLAYREC.h"
#include "win32/types.h"

// Colour table entries, in the order of their keys.
enum PanelColour : int {
    PANEL_SCREEN_TEXT = 0,
    PANEL_GRID,
    PANEL_SCREEN_DATA,
    PANEL_PAGE_BACKGROUND,
    PANEL_SCREEN_BACKGROUND,
    PANEL_ATTRIBUTE,
    PANEL_TOUCH_GRID,
    PANEL_COLOUR_COUNT
};

// Edit options word.
inline constexpr WORD EDIT_TEXT_SIZE_MASK = 0x0006;    // text size code - 1
inline constexpr WORD EDIT_SPECIAL_PAGE = 0x0008;
inline constexpr WORD EDIT_KEYBOARD_XLAT = 0x0010;
inline constexpr WORD EDIT_OPENED_ZOOMED_OUT = 0x0400;
inline constexpr WORD EDIT_SNAP_TO_GRID = 0x2000;
inline constexpr WORD EDIT_WORD_WRAP = 0x4000;
inline constexpr WORD EDIT_SHOW_CROP_MARKS = 0x8000;
inline constexpr WORD EDIT_RESET_BITS = 0x0080 | 0x0800 | 0x1000;

// Display record bits read here: the low byte of the capability word at
// offset 102 and the flags word at offset 116.
inline constexpr WORD SETUP_TOUCH_USED = 0x0008;
inline constexpr WORD SETUP_BITMAP_FONT_DISPLAY = 0x0010;
inline constexpr WORD SETUP_256_COLOURS = 0x0200;
inline constexpr WORD SETUP_TRUETYPE_SUPPORTED = 0x0002;
inline constexpr WORD SETUP_TRUETYPE_LOADED = 0x0004;
inline constexpr WORD SETUP_GRAPHIC_PANEL = 0x0080;
inline constexpr WORD SETUP_RIGHT_TO_LEFT = 0x1000;

inline constexpr int kPanelFontSlots = 4;
inline constexpr std::size_t kPanelWorkBufferSize = 77760;

struct PanelLogFont {
    LONG height = 8;
    LONG width = 6;
    LONG escapement = 0;
    LONG orientation = 0;
    LONG weight = 0;
    BYTE italic = 0;
    BYTE underline = 0;
    BYTE strikeOut = 0;
    BYTE charSet = 0;
    BYTE outPrecision = 2;
    BYTE clipPrecision = 1;
    BYTE quality = 1;
    BYTE pitchAndFamily = 1;
    char faceName[32] = {};
};

struct LOGFONT;
// The window layer's font description of a panel font, and back; the face
// name is cut to the shorter of the two buffers and always ends in a zero.
PAVIMOOBJECTCORE_EXPORT LOGFONT ToLogFont(const PanelLogFont& font);
PAVIMOOBJECTCORE_EXPORT PanelLogFont FromLogFont(const LOGFONT& font);

struct PanelRect {
    LONG left = 0, top = 0, right = 0, bottom = 0;
};

// Every value of the record but the display record, so that a reset can
// assign them all at once.
struct PanelWindowValues {
    void* viewWindow = nullptr;
    int screenWidth = 0, screenHeight = 0;
    int verticalScrollBar = 0, horizontalScrollBar = 0;
    PanelRect visible, screenFrame;
    LONG caretX = 0, caretY = 0;
    int scrollX = 0, scrollY = 0;
    int zoom = 100;
    int fontCount = 1;
    int currentFont = 0;
    std::array<PanelLogFont, kPanelFontSlots> fonts{};
    char fontFile[260] = {};
    int zoomedCellWidth = 0, zoomedCellHeight = 0;
    int gridMode = 1;  // 0 none, 1 dots, 2 lines
    std::array<std::array<int, 3>, PANEL_COLOUR_COUNT> colours{};
    PanelRect markedBlock;
    std::vector<BYTE> workBuffer;
    char fileFilter[16] = "*.prj";
    WORD specialPage = 100;
    WORD editLanguage = 0;
    WORD languageCount = 1;
    WORD editOptions = 0;
    WORD showAllLayers = 0;
    int gridSizeX = 0, gridSizeY = 0;
    std::array<BYTE, 256> keyboardForward{}, keyboardReverse{};
    BOOL touchFontValid = FALSE;
    PanelLogFont touchFont;
};

struct sPANELWINDOW : PanelWindowValues {
    // The application's one current display record, which every reader of
    // the panel in use shares.
    sDISPLAYREC& display;
};

// The one record of the process.
PAVIMOOBJECTCORE_EXPORT sPANELWINDOW& PanelWindow();
// Beside the record: the palette-device flag (set at start-up when the
// screen has a palette with room for the panel's colours).
PAVIMOOBJECTCORE_EXPORT BOOL& PaletteDeviceFlag();
// Rows of the page being edited.
PAVIMOOBJECTCORE_EXPORT int& CurrentPageRowCount();
