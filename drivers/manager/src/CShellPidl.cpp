#include "mec/CShellPidl.h"

#include "win32ui/shellapi.h"

#include <cstdlib>
#include <cstring>

namespace {

WORD idSize(LPCITEMIDLIST id) {
    WORD size = 0;
    std::memcpy(&size, id, sizeof size);
    return size;
}

}  // namespace

UINT CShellPidl::GetSize(LPCITEMIDLIST list) {
    if (list == nullptr) return 0;
    UINT size = sizeof(WORD);
    for (LPCITEMIDLIST id = list; idSize(id) != 0; id += idSize(id)) size += idSize(id);
    return size;
}

LPITEMIDLIST CShellPidl::Next(LPCITEMIDLIST id) {
    if (id == nullptr || idSize(id) == 0) return nullptr;
    return const_cast<LPITEMIDLIST>(id + idSize(id));
}

LPITEMIDLIST CShellPidl::Create(UINT size) {
    return static_cast<LPITEMIDLIST>(std::calloc(size == 0 ? 1 : size, 1));
}

void CShellPidl::Free(LPITEMIDLIST list) { std::free(list); }

LPITEMIDLIST CShellPidl::ConcatPidls(LPCITEMIDLIST first, LPCITEMIDLIST second) {
    const UINT head = first ? GetSize(first) - sizeof(WORD) : 0;
    const UINT tail = second ? GetSize(second) : sizeof(WORD);
    LPITEMIDLIST list = Create(head + tail);
    if (list == nullptr) return nullptr;
    if (first) std::memcpy(list, first, head);
    if (second) std::memcpy(list + head, second, tail);
    return list;
}

LPITEMIDLIST CShellPidl::CopyItemID(LPCITEMIDLIST id) {
    if (id == nullptr) return nullptr;
    const WORD size = idSize(id);
    LPITEMIDLIST copy = Create(size + sizeof(WORD));
    if (copy) std::memcpy(copy, id, size);
    return copy;
}

LPITEMIDLIST CShellPidl::CreateItemID(const CString& name) {
    const UINT length = static_cast<UINT>(name.GetLength());
    if (length == 0 || length + sizeof(WORD) > 0xFFFF) return nullptr;
    const WORD size = static_cast<WORD>(length + sizeof(WORD));
    LPITEMIDLIST id = Create(size + sizeof(WORD));
    if (id == nullptr) return nullptr;
    std::memcpy(id, &size, sizeof size);
    std::memcpy(id + sizeof size, static_cast<LPCSTR>(name), length);
    return id;
}

BOOL CShellPidl::GetName(LPCITEMIDLIST id, CString& name) {
    if (id == nullptr || idSize(id) <= sizeof(WORD)) return FALSE;
    const UINT length = idSize(id) - sizeof(WORD);
    if (length >= MAX_PATH) return FALSE;
    name = CString(reinterpret_cast<LPCSTR>(id + sizeof(WORD)), static_cast<int>(length));
    return TRUE;
}

BOOL CShellPidl::GetPathFromIDList(LPCITEMIDLIST list, CString& path) {
    CString result;
    CString name;
    for (LPCITEMIDLIST id = list; id != nullptr && idSize(id) != 0; id = Next(id)) {
        if (!GetName(id, name)) return FALSE;
        if (result.IsEmpty()) result = name;
        else result += (result.Right(1) == "/" ? "" : "/") + name;
    }
    if (result.IsEmpty()) return FALSE;
    path = result;
    return TRUE;
}

int CShellPidl::ShowContextMenu(HWND, const CString&, LPCITEMIDLIST, POINT) { return 0; }

int CShellPidl::GetItemIcon(LPCITEMIDLIST absolute, UINT flags) {
    CString path;
    return GetPathFromIDList(absolute, path) ? GetItemIcon(path, flags) : -1;
}

int CShellPidl::GetItemIcon(const CString& path, UINT flags) {
    SHFILEINFO info{};
    if (SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_SYSICONINDEX | flags) == 0) return -1;
    return info.iIcon;
}
