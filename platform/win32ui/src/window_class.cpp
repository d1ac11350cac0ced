// Window classes: the system classes and the ones modules register.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "system_procedures.h"
#include "text_convert.h"

namespace win32::ui {
namespace {

// Keeps a process-wide table of window classes and answers registration, lookup and query calls
// from it. The table is built with the system classes on first use, and modules' classes are put
// in front of them. Lookups compare names without regard to case and hand out shared pointers, so
// a window can hold on to its class. One mutex guards the table and is not recursive, so the
// lookup functions, which lock it themselves, must not be called while it is held.
std::string lowered(std::string text) {
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can give.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// New classes go to the front of the list, so its order is also the order of precedence. nextAtom
// numbers the classes that have no fixed atom; both are read and changed under the mutex once the
// table is built.
struct ClassTable {
    std::mutex mutex;
    std::vector<std::shared_ptr<const WindowClass>> classes;
    ATOM nextAtom = 0xC100;
};

// CS_GLOBALCLASS is added to each system class, so findClass returns it for any instance. The kind
// given here is never Unknown, which is how the rest of the code tells system classes from
// registered ones.
std::shared_ptr<WindowClass> systemClass(const char* name, WNDPROC procedure, Kind kind, UINT style, int extra) {
    auto c = std::make_shared<WindowClass>();
    c->name = name;
    c->procedure = procedure;
    c->kind = kind;
    c->style = style | CS_GLOBALCLASS;
    c->windowExtra = extra;
    return c;
}

// The table is made once, on the first call, and never deleted, so it outlives static destructors
// that may still look up a class at exit.
ClassTable& classTable() {
    static ClassTable* table = [] {
        auto* t = new ClassTable;
        const UINT redraw = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_PARENTDC;
        t->classes = {
            systemClass("Button", ButtonProcedure, Kind::Button, redraw, 8),
            systemClass("Static", StaticProcedure, Kind::Static, CS_DBLCLKS | CS_PARENTDC, 8),
            systemClass("Edit", EditProcedure, Kind::Edit, CS_DBLCLKS | CS_PARENTDC, 8),
            systemClass("ComboBox", ComboBoxProcedure, Kind::ComboBox, redraw, 8),
            systemClass("ListBox", ListBoxProcedure, Kind::ListBox, CS_DBLCLKS | CS_PARENTDC, 8),
            systemClass("ScrollBar", ScrollBarProcedure, Kind::ScrollBar, redraw, 8),
            systemClass("msctls_updown32", UpDownProcedure, Kind::UpDown, redraw, 8),
            systemClass("msctls_progress32", ProgressProcedure, Kind::Progress, redraw, 8),
            systemClass("#32770", DialogClassProcedure, Kind::Dialog, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA),
            systemClass("SysListView32", ListViewProcedure, Kind::ListView, CS_DBLCLKS, 8),
            systemClass("ToolbarWindow32", ToolbarProcedure, Kind::Toolbar, CS_DBLCLKS, 8),
            systemClass("SysIPAddress32", IpAddressProcedure, Kind::IpAddress, CS_DBLCLKS, 8),
            systemClass("SysTabControl32", TabProcedure, Kind::Tab, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 8),
            systemClass("msctls_trackbar32", TrackbarProcedure, Kind::Trackbar, CS_DBLCLKS, 8),
            systemClass("SysTreeView32", TreeViewProcedure, Kind::TreeView, CS_DBLCLKS, 8),
            systemClass("SysDateTimePick32", DateTimeProcedure, Kind::DateTime, CS_DBLCLKS, 8),
        };
        // The atoms of the classes that templates name by number.
        const ATOM atoms[] = {0x80, 0x82, 0x81, 0x85, 0x83, 0x84, 0, 0, 0x8002, 0, 0, 0, 0, 0, 0, 0};
        // Entries pair with the atoms by position, so both lists must keep the same order and
        // length. A zero takes the next free number: msctls_updown32 gets 0xC100,
        // msctls_progress32 0xC101, and after SysDateTimePick32 with 0xC108 the first registered
        // class gets 0xC109.
        for (std::size_t i = 0; i < t->classes.size(); ++i)
            std::const_pointer_cast<WindowClass>(t->classes[i])->atom = atoms[i] ? atoms[i] : t->nextAtom++;
        return t;
    }();
    return *table;
}

// A name whose value fits in 16 bits is an atom, not a pointer, and must not be read as text: 0x81
// gives "Edit". Null and unknown atoms give an empty string, which callers treat as no class. It
// may take the table's lock through findClassByAtom.
std::string classNameOf(LPCSTR name) {
    if (!name) return {};
    if (IS_INTRESOURCE(name)) {
        const auto found = findClassByAtom(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name)));
        return found ? found->name : std::string();
    }
    return name;
}

// The name is resolved before the lock is taken, because resolving an atom locks the same mutex.
// Returns the new atom, or 0 with the last error set.
ATOM registerClass(const WNDCLASSEX& wc) {
    const std::string name = classNameOf(wc.lpszClassName);
    // Negative sizes must stop here: newWindow casts the window's extra size to size_t, where -1
    // would become an enormous allocation.
    if (name.empty() || !wc.lpfnWndProc || wc.cbWndExtra < 0 || wc.cbClsExtra < 0 || wc.cbWndExtra > 40000) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ClassTable& t = classTable();
    std::lock_guard lock(t.mutex);
    const std::string key = lowered(name);
    for (const auto& existing : t.classes) {
        // Two classes clash when they come from the same instance or are both global. Two modules
        // may thus each have a private class of the same name.
        const bool sameScope = existing->instance == wc.hInstance || ((existing->style & CS_GLOBALCLASS) &&
                                                                       (wc.style & CS_GLOBALCLASS));
        // System classes are passed over, so a module may register its own "Button".
        if (existing->kind == Kind::Unknown && sameScope && lowered(existing->name) == key) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    // The kind is left unset, so it stays Unknown, the mark of a registered class that findClass
    // and UnregisterClass test for.
    auto c = std::make_shared<WindowClass>();
    c->name = name;
    c->style = wc.style;
    c->procedure = wc.lpfnWndProc;
    c->classExtra = wc.cbClsExtra;
    c->windowExtra = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    // A menu is named by text or by number, and only one of the two fields is filled. A null menu
    // name counts as number 0 and leaves both empty.
    c->menuName = IS_INTRESOURCE(wc.lpszMenuName) ? std::string() : textOf(wc.lpszMenuName);
    c->menuId = IS_INTRESOURCE(wc.lpszMenuName) ? LOWORD(reinterpret_cast<ULONG_PTR>(wc.lpszMenuName)) : WORD(0);
    c->atom = t.nextAtom++;
    t.classes.insert(t.classes.begin(), c);  // registered classes hide system ones of the same name
    return c->atom;
}

}  // namespace

// A private class of the asking instance wins at once, even over a global one met earlier in the
// list. Otherwise the first global match is returned, and as registered classes stand in front, a
// registered global class beats a system one. A private class of another instance is never
// returned; with no match the result is null.
std::shared_ptr<const WindowClass> findClass(HINSTANCE instance, const std::string& name) {
    ClassTable& t = classTable();
    std::lock_guard lock(t.mutex);
    const std::string key = lowered(name);
    std::shared_ptr<const WindowClass> global;
    for (const auto& c : t.classes) {
        if (lowered(c->name) != key) continue;
        if (c->kind == Kind::Unknown && !(c->style & CS_GLOBALCLASS) && c->instance == instance) return c;
        if (!global && (c->style & CS_GLOBALCLASS)) global = c;
    }
    return global;
}

std::shared_ptr<const WindowClass> findClassByAtom(ATOM atom) {
    ClassTable& t = classTable();
    std::lock_guard lock(t.mutex);
    for (const auto& c : t.classes)
        if (c->atom == atom) return c;
    return nullptr;
}

// Without a primary screen a size of 1024 by 768 is assumed, so that default window placement
// still has something to work from.
QSize screenSize() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry().size();
    return {1024, 768};
}

}  // namespace win32::ui

using namespace win32::ui;

extern "C" ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The last field, the small icon, has no counterpart in WNDCLASS and stays null.
    WNDCLASSEX ex{sizeof(WNDCLASSEX), wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance,
                  wc->hIcon, wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr};
    return registerClass(ex);
}

extern "C" ATOM RegisterClassEx(const WNDCLASSEX* wc) {
    // The size is checked before any other field is read, as a caller with a different structure
    // layout would have its fields misread.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return registerClass(*wc);
}

extern "C" BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    const std::string name = classNameOf(className);
    const auto found = findClass(instance, name);
    // System classes cannot be unregistered; they are reported as if they did not exist.
    if (!found || found->kind != Kind::Unknown) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    for (HWND handle : allWindows()) {
        const Window* window = peekWindow(handle);
        // Classes are compared by pointer, not by name, so windows of another class with the same
        // name do not block the removal.
        if (window && window->windowClass == found) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    }
    ClassTable& t = classTable();
    std::lock_guard lock(t.mutex);
    std::erase(t.classes, found);
    return TRUE;
}

extern "C" BOOL GetClassInfoEx(HINSTANCE instance, LPCSTR className, LPWNDCLASSEX wc) {
    const auto found = wc ? findClass(instance, classNameOf(className)) : nullptr;
    if (!found) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // The system classes keep the texts of their names for the life of the process.
    *wc = WNDCLASSEX{sizeof(WNDCLASSEX), found->style & ~UINT(CS_GLOBALCLASS), found->procedure,
                     found->classExtra, found->windowExtra, found->instance, found->icon, found->cursor,
                     found->background, nullptr, found->name.c_str(), nullptr};
    // For system classes CS_GLOBALCLASS, which systemClass added, is masked out above; a
    // registered class gets back exactly the style it was registered with.
    if (found->kind == Kind::Unknown) wc->style = found->style;
    return TRUE;
}

extern "C" BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS wc) {
    WNDCLASSEX ex{};
    // The extended query does the lookup and sets the error; wc is written only when it succeeds.
    if (!wc || !GetClassInfoEx(instance, className, &ex)) return FALSE;
    *wc = WNDCLASS{ex.style, ex.lpfnWndProc, ex.cbClsExtra, ex.cbWndExtra, ex.hInstance, ex.hIcon, ex.hCursor,
                   ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
    return TRUE;
}

extern "C" int GetClassName(HWND handle, LPSTR className, int size) {
    const Window* window = findWindow(handle);
    if (!window) return 0;
    return copyToBuffer(window->windowClass->name, className, size);
}

extern "C" DWORD GetClassLong(HWND handle, int index) {
    const Window* window = findWindow(handle);
    if (!window) return 0;
    // Only these three indices are answered. Any other gives 0 with ERROR_INVALID_INDEX, which
    // tells it from a style that is really 0.
    constexpr int GCL_STYLE = -26, GCL_CBWNDEXTRA = -18, GCW_ATOM = -32;
    switch (index) {
    case GCL_STYLE: return window->windowClass->style;
    case GCL_CBWNDEXTRA: return static_cast<DWORD>(window->windowClass->windowExtra);
    case GCW_ATOM: return window->windowClass->atom;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
}
