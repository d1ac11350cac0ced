// Commands, windows and messages of the report editor's main frame.
#pragma once

#include "win32/types.h"

// The document template's resources: caption, menu and main tool bar.
constexpr UINT IDR_REPORT_MAINFRAME = 124;
constexpr UINT IDR_NAVIGATION_BAR = 510;
constexpr UINT IDR_TREE_MENU = 175;

// Frame commands.
constexpr UINT ID_SECTION_LIST = 399;
constexpr UINT ID_PAGE_LIST = 400;
constexpr UINT ID_ZOOM_LIST = 401;
constexpr UINT ID_NEXT_PAGE = 402;
constexpr UINT ID_PREVIOUS_PAGE = 403;
constexpr UINT ID_ZOOM_IN = 407;
constexpr UINT ID_ZOOM_OUT = 408;
constexpr UINT ID_ZOOM_IN_MENU = 409;
constexpr UINT ID_ZOOM_OUT_MENU = 410;
constexpr UINT ID_FULL_PAGE = 421;
constexpr UINT ID_PAGE_WIDTH = 422;
constexpr UINT ID_VIEW_GRIDLINES = 426;
constexpr UINT ID_DISABLE_PAGE_BREAKS = 604;
constexpr UINT ID_VIEW_TREE = 606;
constexpr UINT ID_FULL_SCREEN = 607;
constexpr UINT ID_CLOSE_FULL_SCREEN = 0x7F00;
constexpr UINT ID_HIDE_EMPTY_TABLES = 632;
constexpr UINT ID_PAPER_LIST = 347;
constexpr UINT ID_STATUS_FLAG = 59393;
constexpr UINT ID_APP_ABOUT_REPORT = 57664;
// The view's print commands (the view answers them).
constexpr UINT ID_PRINT = 343;
constexpr UINT ID_PRINT_SETUP = 344;
constexpr UINT ID_PRINT_PREVIEW_BUTTON = 345;
constexpr UINT ID_FILE_PRINT_COMMAND = 57607;
constexpr UINT ID_FILE_PRINT_PREVIEW_COMMAND = 57609;

// Status panes.
constexpr UINT ID_INDICATOR_STATUS_LINE = 484;
constexpr UINT ID_INDICATOR_LANGUAGE = 61446;
constexpr UINT ID_INDICATOR_PRINTER = 483;
constexpr UINT ID_INDICATOR_PROGRESS = 119;

// Bars.
constexpr UINT ID_MAIN_BARS = 59392;
constexpr UINT ID_REPORT_TREE = 801;

// Messages to the main frame.
constexpr UINT WM_SELECT_SECTION_PAGE = 9217;   // wParam section, lParam page
constexpr UINT WM_REFILL_SECTIONS = 9218;
constexpr UINT WM_FILL_PAGE_LIST = 9297;        // wParam page count (negative: a cover), lParam current page
constexpr UINT WM_PROGRESS_POSITION = 9984;
constexpr UINT WM_PROGRESS_CREATE = 9985;
constexpr UINT WM_PROGRESS_RANGE = 9986;        // wParam low, lParam high
constexpr UINT WM_PAPER_LIST_CHANGED = 9987;    // wParam the selected paper
constexpr UINT WM_PAPER_NOTICE_UNUSED = 9988;
constexpr UINT WM_PAPER_SELECTED = 9989;        // wParam the paper
constexpr UINT WM_PAPER_NOTICE_UNUSED2 = 9990;
constexpr UINT WM_STATUS_TEXT = 9991;           // wParam part 0 to 2, lParam the text

// Messages to the layout view.
constexpr UINT WM_FULL_PAGE_VIEW = 9732;
constexpr UINT WM_PAGE_WIDTH_VIEW = 9733;
