// MENU and MENUEX templates (resource type 4) read into menus. The reader
// checks every field against the end of the data and limits the nesting; a
// damaged template gives no menu, never a partial one.
#include <QString>
#include <cstring>

#include "menu_object.h"
#include "text_convert.h"

#include "win32/memory.h"
#include "win32/resources.h"

namespace win32::ui {
namespace {

constexpr int kDeepest = 32;
constexpr WORD kExtendedPopup = 0x01;
constexpr WORD kExtendedLast = 0x80;

class TemplateReader {
public:
    explicit TemplateReader(std::span<const BYTE> bytes) : bytes_(bytes) {}

    bool word(WORD& value) { return read(&value, sizeof value); }
    bool dword(DWORD& value) { return read(&value, sizeof value); }
    // A zero-terminated UTF-16 text, in the ANSI code page.
    bool text(std::string& value) {
        std::u16string wide;
        for (WORD unit = 0;;) {
            if (!word(unit)) return false;
            if (unit == 0) break;
            wide.push_back(static_cast<char16_t>(unit));
        }
        value = fromQString(QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size())));
        return true;
    }
    bool alignToDword() {
        const std::size_t aligned = (at_ + 3) & ~std::size_t(3);
        if (aligned > bytes_.size()) return false;
        at_ = aligned;
        return true;
    }
    bool seek(std::size_t offset) {
        if (offset > bytes_.size()) return false;
        at_ = offset;
        return true;
    }

private:
    bool read(void* out, std::size_t size) {
        if (bytes_.size() - at_ < size) return false;
        std::memcpy(out, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }

    std::span<const BYTE> bytes_;
    std::size_t at_ = 0;
};

bool readItems(TemplateReader& reader, HMENU menu, int depth) {
    if (depth > kDeepest) return false;
    for (;;) {
        WORD flags = 0;
        WORD id = 0;
        std::string text;
        if (!reader.word(flags)) return false;
        const UINT kept = flags & ~UINT(MF_END);
        if (flags & MF_POPUP) {
            if (!reader.text(text)) return false;
            const HMENU popup = CreatePopupMenu();
            if (!readItems(reader, popup, depth + 1) || !AppendMenu(menu, kept, reinterpret_cast<UINT_PTR>(popup), text.c_str())) {
                DestroyMenu(popup);
                return false;
            }
        } else {
            if (!reader.word(id) || !reader.text(text)) return false;
            const bool separator = (kept & MF_SEPARATOR) || (kept == 0 && id == 0 && text.empty());
            AppendMenu(menu, separator ? MF_SEPARATOR : kept, id, text.c_str());
        }
        if (flags & MF_END) return true;
    }
}

UINT flagsOfExtended(DWORD type, DWORD state) {
    UINT flags = (type & MFT_SEPARATOR) ? MF_SEPARATOR : MF_STRING;
    if ((state & MFS_GRAYED) != 0) flags |= MF_GRAYED;
    if (state & MFS_CHECKED) flags |= MF_CHECKED;
    if (state & MFS_DEFAULT) flags |= MF_DEFAULT;
    return flags;
}

bool readExtendedItems(TemplateReader& reader, HMENU menu, int depth) {
    if (depth > kDeepest) return false;
    for (;;) {
        DWORD type = 0, state = 0, id = 0, helpId = 0;
        WORD info = 0;
        std::string text;
        if (!reader.dword(type) || !reader.dword(state) || !reader.dword(id) || !reader.word(info) ||
            !reader.text(text) || !reader.alignToDword())
            return false;
        const UINT flags = flagsOfExtended(type, state);
        if (info & kExtendedPopup) {
            const HMENU popup = CreatePopupMenu();
            if (!reader.dword(helpId) || !readExtendedItems(reader, popup, depth + 1) ||
                !AppendMenu(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str())) {
                DestroyMenu(popup);
                return false;
            }
        } else {
            AppendMenu(menu, flags, id, text.c_str());
        }
        if (info & kExtendedLast) return true;
    }
}

}  // namespace
}  // namespace win32::ui

namespace win32 {

HMENU menuFromTemplate(std::span<const BYTE> bytes) {
    ui::TemplateReader reader(bytes);
    WORD version = 0, offset = 0;
    if (!reader.word(version) || !reader.word(offset) || version > 1 || !reader.seek(4u + offset)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const HMENU menu = CreateMenu();
    const bool read = version == 0 ? ui::readItems(reader, menu, 0) : ui::readExtendedItems(reader, menu, 0);
    if (read) return menu;
    DestroyMenu(menu);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
}

}  // namespace win32

extern "C" HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    const HRSRC found = FindResource(instance, name, RT_MENU);
    if (!found) return nullptr;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    if (!data) return nullptr;
    return win32::menuFromTemplate({data, SizeofResource(instance, found)});
}

extern "C" HMENU LoadMenuIndirect(const void* menuTemplate) {
    if (!menuTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The caller's template carries no size. In a block of the address table
    // (resources, global memory) it is read no further than its block;
    // elsewhere the caller vouches for it, up to a bound.
    const auto* bytes = static_cast<const BYTE*>(menuTemplate);
    if (const VADDR address = win32::addressOf(bytes))
        return win32::menuFromTemplate({bytes, win32::resolve(address).size()});
    return win32::menuFromTemplate({bytes, 0x10000});
}
