// TOOLBAR resources (type 241) and the toolbars made from them. The resource
// is four words (version 1, button width, button height, count) and a command
// per button, 0 for a separator; the bitmap of the same name holds one image
// per button, side by side.
#include <cstring>

#include "win32ui/commctrl.h"

#include "win32/resources.h"

namespace win32 {
namespace {

WORD wordAt(std::span<const BYTE> bytes, std::size_t offset) {
    WORD value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

}  // namespace

std::optional<ToolbarResource> parseToolbarResource(std::span<const BYTE> bytes) {
    constexpr std::size_t kHead = 4 * sizeof(WORD);
    if (bytes.size() < kHead || wordAt(bytes, 0) != 1) return std::nullopt;
    ToolbarResource toolbar;
    toolbar.buttonWidth = wordAt(bytes, 2);
    toolbar.buttonHeight = wordAt(bytes, 4);
    const std::size_t count = wordAt(bytes, 6);
    if (toolbar.buttonWidth == 0 || toolbar.buttonHeight == 0 || bytes.size() < kHead + count * sizeof(WORD))
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) toolbar.commands.push_back(wordAt(bytes, kHead + i * sizeof(WORD)));
    return toolbar;
}

std::optional<ToolbarResource> loadToolbarResource(HINSTANCE instance, LPCSTR name) {
    const HRSRC found = FindResource(instance, name, RT_TOOLBAR);
    if (!found) return std::nullopt;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    if (!data) return std::nullopt;
    return parseToolbarResource({data, SizeofResource(instance, found)});
}

HWND createToolbarFromResource(HWND parent, DWORD style, UINT id, HINSTANCE instance, LPCSTR name) {
    const auto resource = loadToolbarResource(instance, name);
    const HBITMAP bitmap = resource ? LoadBitmap(instance, name) : nullptr;
    if (!bitmap) {
        SetLastError(ERROR_RESOURCE_NOT_PRESENT);
        return nullptr;
    }
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (WORD command : resource->commands) {
        TBBUTTON button{};
        button.idCommand = command;
        button.fsStyle = command ? TBSTYLE_BUTTON : TBSTYLE_SEP;
        button.fsState = command ? TBSTATE_ENABLED : 0;
        button.iBitmap = command ? image++ : 0;
        buttons.push_back(button);
    }
    // The toolbar belongs to the module, whose strings give the tips.
    const HWND toolbar = CreateWindowEx(0, TOOLBARCLASSNAME, "", style | WS_CHILD, 0, 0, 0, 0, parent,
                                        reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), instance, nullptr);
    if (toolbar) {
        SendMessage(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        SendMessage(toolbar, TB_SETBITMAPSIZE, 0, MAKELONG(resource->buttonWidth, resource->buttonHeight));
        // Windows pads each button by 7 pixels around its picture.
        SendMessage(toolbar, TB_SETBUTTONSIZE, 0, MAKELONG(resource->buttonWidth + 7, resource->buttonHeight + 7));
        TBADDBITMAP source{nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
        SendMessage(toolbar, TB_ADDBITMAP, static_cast<WPARAM>(image), reinterpret_cast<LPARAM>(&source));
        SendMessage(toolbar, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
        SendMessage(toolbar, TB_AUTOSIZE, 0, 0);
    }
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return toolbar;
}

}  // namespace win32
