// Start-up: the optional three-dimensional look, the texts, the window classes,
// the main window and its children, the command line, the first font, the
// accelerators and the message loop.
#include <filesystem>

#include "GlyphBenchApp.h"
#include "glyphs/resource.h"
#include "win32/ini.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32/sysinfo.h"
#include "win32ui/findwindow.h"
#include "win32ui/menus.h"

namespace glyphs::app {

namespace {

using Ctl3dProc = BOOL (*)(HINSTANCE);

// Windows after 3.9 may ask for the three-dimensional dialog controls library.
void loadThreeDimensionalLook() {
    const DWORD version = GetVersion();
    // GetVersion holds the major number in the lowest byte and the minor one above it. They are
    // swapped so that versions compare in order: 3.10 becomes 0x030A and passes, 3.9 becomes
    // 0x0309 and does not.
    if (((LOBYTE(version) << 8) | HIBYTE(LOWORD(version))) <= 0x0309) return;
    if (GetPrivateProfileInt("Look", "Look", 0, "pavimo32.ini") != 1) return;
    HMODULE library = LoadLibrary("CTL3D32.DLL");
    if (!library) return;  // absent here: the dialogs keep the layer's own look
    app().ctl3d = library;
    // Registering comes before subclassing, and an entry point the library lacks is skipped.
    if (auto reg = reinterpret_cast<Ctl3dProc>(GetProcAddress(library, "Ctl3dRegister"))) reg(app().instance);
    if (auto sub = reinterpret_cast<Ctl3dProc>(GetProcAddress(library, "Ctl3dAutoSubclass"))) sub(app().instance);
}

void unloadThreeDimensionalLook() {
    if (!app().ctl3d) return;
    // The library has to be told before it is freed, as its code may be gone afterwards. The null
    // handle set at the end makes a second call harmless.
    if (auto unreg = reinterpret_cast<Ctl3dProc>(GetProcAddress(app().ctl3d, "Ctl3dUnregister"))) unreg(app().instance);
    FreeLibrary(app().ctl3d);
    app().ctl3d = nullptr;
}

std::string loadText(UINT id, const std::string& fallback) {
    char text[256] = {};
    // The fallback also stands in for an empty text, since LoadString answers 0 for both.
    return LoadString(app().instance, id, text, sizeof text) > 0 ? std::string(text) : fallback;
}

void findProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    std::string folder = path;
    // Keeps the last separator, so file names can simply be appended: "C:\Tools\bench.exe" becomes
    // "C:\Tools\". Without a separator, npos + 1 is 0 and the folder becomes empty.
    folder.erase(folder.find_last_of("/\\") + 1);
    app().programFolder = folder;
    app().dialogFolder = folder;
    app().displaysPath = folder + "displays32.ini";
}

bool registerClass(const char* name, UINT style, HBRUSH background, WNDPROC procedure, const char* menu) {
    WNDCLASS windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = app().instance;
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszMenuName = menu;
    windowClass.lpszClassName = name;
    // A class left from an earlier start in the same process counts as success, as
    // shutDownGlyphBench does not unregister the classes.
    return RegisterClass(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool registerClasses() {
    // Windows takes a system colour number plus 1 in place of a brush handle.
    const auto window = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    return registerClass(app().className.c_str(), 0, stockBrush(GRAY_BRUSH),
                         mainWindowProcedure, "GBENCH") &&
           registerClass("CharWndClass", CS_DBLCLKS, window, gridProcedure, nullptr) &&
           registerClass("SmallCharDisplay", CS_HREDRAW | CS_VREDRAW,
                         stockBrush(LTGRAY_BRUSH), smallDisplayProcedure, nullptr) &&
           registerClass("ListFrameWindow", CS_HREDRAW | CS_VREDRAW, window, listFrameProcedure, nullptr) &&
           registerClass("AllCharsList", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, window, listProcedure, nullptr);
}

HWND child(const char* className, DWORD style, HWND parent, int id) {
    // The size of 10 x 10 only serves until the windows are laid out. For a child window the menu
    // argument carries its id.
    return CreateWindow(className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), app().instance, nullptr);
}

void createChildren() {
    GlyphBench& g = app();
    g.grid = child("CharWndClass", 0, g.main, kGridId);
    g.info = child("SmallCharDisplay", 0, g.main, kInfoId);
    g.smallPreview = child("SmallCharDisplay", 0, g.main, kSmallPreviewId);
    g.largePreview = child("SmallCharDisplay", 0, g.main, kLargePreviewId);
    // The frame must exist before the scroll bar and the list, which are its children.
    g.listFrame = child("ListFrameWindow", WS_THICKFRAME | WS_CLIPCHILDREN, g.main, kListFrameId);
    g.scrollBar = child("ScrollBar", SBS_HORZ, g.listFrame, kScrollBarId);
    g.list = child("AllCharsList", 0, g.listFrame, kListId);
}

// Arguments are examined from the last to the first; the first character of
// each (its option sign) is not looked at.
void readCommandLine(const std::vector<std::string>& arguments) {
    // Going backwards lets the first of several equal options win, because it is stored last:
    // "-fa.fon -fb.fon" leaves a.fon.
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) {
        const std::string& argument = *it;
        if (argument.size() < 2) continue;
        if (argument[1] == 'f' && argument.size() > 2) app().commandLineFont = argument.substr(2);
        // The cast keeps characters above 127 from turning negative, where -1 stands for no start
        // character. "-cA" gives 65.
        if (argument[1] == 'c' && argument.size() > 2) app().startCharacter = static_cast<unsigned char>(argument[2]);
    }
}

// The "f" argument names the font: a path, or a file in the program folder.
std::string commandLineFontPath() {
    const std::string& name = app().commandLineFont;
    if (name.empty()) return {};
    std::error_code error;
    // The name is tried as given first, which for a relative one means the current folder, then in
    // the program folder. An empty answer makes startGlyphBench ask for a file.
    if (std::filesystem::is_regular_file(name, error)) return name;
    const std::string inFolder = app().programFolder + name;
    if (std::filesystem::is_regular_file(inFolder, error)) return inFolder;
    return {};
}

}  // namespace

GlyphBench& app() {
    // Created at the first call and never deleted, so it has no destructor to run at exit.
    // shutDownGlyphBench therefore resets the fields one by one.
    static GlyphBench* instance = new GlyphBench;
    return *instance;
}

bool startGlyphBench(const std::vector<std::string>& arguments) {
    GlyphBench& g = app();
    // The instance comes first, because the texts, the classes and the windows are all loaded or
    // created with it.
    g.instance = GetModuleHandle(nullptr);
    loadThreeDimensionalLook();
    g.className = loadText(IDS_CLASS_NAME, "GBENCH");
    g.caption = loadText(IDS_CAPTION, "GlyphBench");
    g.labelCode = loadText(IDS_LABEL_CODE, g.labelCode);
    g.labelHeight = loadText(IDS_LABEL_HEIGHT, g.labelHeight);
    g.labelWidth = loadText(IDS_LABEL_WIDTH, g.labelWidth);
    // Gives the editor a size to work with until a font is opened.
    g.editor.reset(6, 8, 255);
    g.caretX = g.caretY = g.firstShown = 0;
    findProgramFolder();
    if (!registerClasses()) {
        MessageBox(nullptr, "Error registering window class.", g.caption.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    g.main = CreateWindow(g.className.c_str(), g.caption.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, g.instance, nullptr);
    if (!g.main) {
        MessageBox(nullptr, "Window creation failed.", g.caption.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    g.menu = GetMenu(g.main);  // the class's menu "GBENCH", which the window shows
    createChildren();
    layOutWindows();
    // No font is open yet, so its commands and child windows start disabled; openFont enables
    // them.
    enableFontCommands(false);
    BringWindowToTop(g.listFrame);
    ShowWindow(g.main, SW_SHOWNORMAL);
    UpdateWindow(g.main);
    readCommandLine(arguments);
    // Looked up once. When the project editor is not running, this is null and notifyProjectEditor
    // does nothing.
    g.mainEditor = FindWindow("QENMirMain", nullptr);
    const std::string named = commandLineFontPath();
    if (!named.empty()) {
        g.dialogFolder = named.substr(0, named.find_last_of("/\\") + 1);
        g.commandLineFont = named;
    } else {
        g.commandLineFont.clear();
    }
    // Shows the file dialog only when the command line named no usable font. The result is
    // ignored: after a cancel the program runs on with its font commands disabled.
    openFont(named.empty());
    SetFocus(g.grid);
    // Every program that registers this same text gets the same number, which is how two separate
    // processes can agree on a message.
    g.fontSavedMessage = RegisterWindowMessage("WM_MIRAKFONT");
    g.accelerators = LoadAccelerators(g.instance, "Gbench");
    return true;
}

int runMessageLoop() {
    MSG message{};
    // Comparing with 0 also ends the loop on -1, which GetMessage returns for an error.
    while (GetMessage(&message, nullptr, 0, 0) > 0) {
        // The current modeless dialog sees the message first, so that Tab, Enter and Escape work
        // in it before the main window's accelerators are tried.
        if (app().modeless && IsDialogMessage(app().modeless, &message)) continue;
        if (TranslateAccelerator(app().main, app().accelerators, &message)) continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return static_cast<int>(message.wParam);
}

void shutDownGlyphBench() {
    GlyphBench& g = app();
    // After an ordinary close the window is already gone. If it still exists, destroying it runs
    // onDestroy, which uses the shared state and so must come before the resets below.
    if (g.main && IsWindow(g.main)) DestroyWindow(g.main);  // with its menu
    if (g.accelerators) DestroyAcceleratorTable(g.accelerators);
    unloadThreeDimensionalLook();
    g.accelerators = nullptr;
    g.menu = nullptr;
    g.main = nullptr;
    // Nothing of this run is left for a next start in the same process.
    g.font = PanelFontFile();
    g.editor.reset(6, 8, 255);
    g.ranges = DownloadRanges();
    g.codes = FontCodes();
    g.rectangles = RectangleCharacters();
    g.symbolSize = SymbolSize();
    g.drawingMode = g.viewing = g.largerPreviewHidden = false;
    g.symbolName.clear();
    g.pixelSize = 20;
    g.editor.setSpan(1, 1);
    g.modified = false;
    g.mainEditor = nullptr;
    g.commandLineFont.clear();
    g.startCharacter = -1;
}

int GlyphBenchMain(int argc, char** argv) {
    // The program's own name in argv[0] is left out, so argc must be at least 1.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!startGlyphBench(arguments)) return 0;
    const int result = runMessageLoop();
    shutDownGlyphBench();
    return result;
}

}  // namespace glyphs::app
