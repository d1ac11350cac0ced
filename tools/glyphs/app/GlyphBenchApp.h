// GlyphBench, the panel font editor program: its one-per-process state and the
// parts of the program that share it (start-up, the main window and its
// commands, the child windows, the dialogs).
#pragma once

#include <string>
#include <vector>

#include "glyphs/CharacterEditor.h"
#include "glyphs/FontSettings.h"
#include "glyphs/PanelFontFile.h"
#include "glyphs/RectangleCharacters.h"
#include "glyphs/SymbolSize.h"
#include "win32ui/accelerators.h"
#include "win32ui/windows.h"

namespace glyphs::app {

// Child window ids.
constexpr int kGridId = 1;
constexpr int kSmallPreviewId = 2;
constexpr int kLargePreviewId = 3;
constexpr int kListFrameId = 4;
constexpr int kScrollBarId = 9;
constexpr int kListId = 10;
constexpr int kInfoId = 11;

constexpr const char* kVersion = "2.01 (01)";

struct GlyphBench {
    HINSTANCE instance = nullptr;
    HWND main = nullptr;
    HWND grid = nullptr;
    HWND smallPreview = nullptr;
    HWND largePreview = nullptr;
    HWND info = nullptr;
    HWND listFrame = nullptr;
    HWND scrollBar = nullptr;
    HWND list = nullptr;
    HWND mainEditor = nullptr;  // the project editor's frame, when it runs
    UINT fontSavedMessage = 0;
    HACCEL accelerators = nullptr;
    HMENU menu = nullptr;
    HBITMAP shadowBitmap = nullptr;
    HMODULE ctl3d = nullptr;
    // The open modeless dialogs, and the one that takes command 1019 and
    // sees the main loop's messages first.
    HWND composeDialog = nullptr;
    HWND rectanglesDialog = nullptr;
    HWND modeless = nullptr;

    std::string className = "GBENCH";
    std::string caption = "GlyphBench";
    std::string labelCode = "Character code: ";
    std::string labelHeight = "Height: ";
    std::string labelWidth = " Width: ";
    std::string programFolder;  // with its trailing separator
    std::string displaysPath;
    std::string dialogFolder;   // where the file dialogs start

    PanelFontFile font;
    CharacterEditor editor{font.cells()};
    DownloadRanges ranges;
    FontCodes codes;
    RectangleCharacters rectangles;

    SymbolSize symbolSize;
    bool drawingMode = false;   // the grid shows columns x rows characters
    bool viewing = false;       // the compose dialog shows a stored symbol
    bool largerPreviewHidden = false;
    std::string symbolName;     // the symbol being named or viewed

    int firstShown = 0;
    int shown = 1;
    int caretX = 0;
    int caretY = 0;
    int confirmedX = 0;
    int confirmedY = 0;
    int pixelSize = 20;
    bool modified = false;
    bool mouseDrew = false;
    bool shiftWasDown = false;

    std::string commandLineFont;  // "f" argument
    int startCharacter = -1;      // "c" argument

    int width() const { return editor.width(); }
    int height() const { return editor.height(); }
    int lastIndex() const { return editor.lastIndex(); }
    int currentCode() const { return editor.current() + font.firstCode(); }
    std::string settingsFace() const { return font.faceName(); }
};

GlyphBench& app();

// GDI handles of every kind as the generic object handle, and back.
template <class Handle>
HGDIOBJ gdiObject(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}
inline HBRUSH stockBrush(int which) { return reinterpret_cast<HBRUSH>(GetStockObject(which)); }

// Start-up without the message loop (tests drive the program from here), the
// loop, and the end.
bool startGlyphBench(const std::vector<std::string>& arguments);
int runMessageLoop();
void shutDownGlyphBench();
int GlyphBenchMain(int argc, char** argv);

// Window procedures.
LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK gridProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK smallDisplayProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK listFrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK listProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The main window's work.
bool openFont(bool askForFile);
// Installing a font the editor would not find by its file name: a Save As
// proposed into the user's fonts folder, keeping the face name.
void offerFontForTheEditor();
void layOutWindows();
void layOutList();
void loadCurrentCharacter();
void repaintCharacter();
void repaintList();
void setModified();
void enableFontCommands(bool enabled);
void selectCharacter(int index);
void scrollList(int code, int thumb);
bool mayEditCurrentCharacter();
void commandPixel(int x, int y, PixelEdit how, bool repaintPreviews);
std::string helpFolderPath(const char* page);
int messageBox(const std::string& text, UINT type);
std::string format(const char* pattern, const std::string& value);

// Symbols: the commands of the Define Symbol menu and the browser.
bool symbolCommandEnabled(int command);
void updateSymbolMenu(HMENU popup);
void showSymbolSizeDialog();
void drawNewSymbol();
void exitSymbolMode();
void showSymbolNameDialog();
void composeSymbol();
void showSymbolBrowser();
// The columns and rows the edit area spans: the symbol size in drawing mode.
void applyEditSpan();
// Command 1019: a character double-clicked in the list.
constexpr int kCharacterChosenCommand = 1019;
// The low word of WM_ACTIVATE's first parameter when a window loses activation.
constexpr WORD kDeactivated = 0;
void sendCharacterToDialog(int code);
// The modeless dialog that closes hands 1019 to the other one, if open.
void forgetModelessDialog(HWND dialog);

// Rectangle characters.
void showRectanglesDialog();

// Font import from a panel ROM file.
void importRomFont();

// Picture controls: static controls that paint a bitmap stretched into their
// client area, inset by 2, and a focus rectangle around the selected cell of
// a grid. The control owns the bitmap from then on.
void attachPicture(HWND control, int columns, int rows);
void setPictureBitmap(HWND control, HBITMAP bitmap);
// -1 for no selected cell.
void selectPictureCell(HWND control, int cell);
// The cell of the grid under a point of the dialog, -1 outside the picture.
int pictureCellAt(HWND control, POINT dialogPoint);
// A monochrome-looking bitmap of the given size, white, with glyphs drawn into
// it at a scale.
HBITMAP createWhiteBitmap(int width, int height);
void drawGlyph(HBITMAP bitmap, const GlyphCell& cell, int left, int top, int scale);

// Clipboard.
bool copyCharacter();
bool pasteCharacter();

// Dialogs.
void showHeaderDialog();
void showSizeDialog();
void showWidthDialog();
void showAbout();
void showInstallDialog();
void showCodeDialog(int command);
void showLargeCharactersDialog();
void showNewFontDialog();
void centreOverMainWindow(HWND dialog);

}  // namespace glyphs::app
