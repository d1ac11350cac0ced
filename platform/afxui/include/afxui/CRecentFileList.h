// A list of recently used files kept in a section of the application's
// profile, newest first, shown as numbered items of a menu. Each list has a
// section, an entry name format with one %d (numbered from 1) and a width
// beyond which a path is shortened in the menu.
#pragma once

#include <vector>

#include "afx/CString.h"
#include "platform_afxui_export.h"

class CCmdUI;

class PLATFORM_AFXUI_EXPORT CRecentFileList {
public:
    // `start` is the number of the first menu item's command offset, as
    // commands are first id + start + index.
    CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size, int maxDisplayLength);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    // The path at the index; empty past the end.
    CString operator[](int index) const;
    // Puts the path at the top; an entry with the same path (whatever its
    // case) moves there, the oldest drops out when the list is full.
    virtual void Add(LPCSTR path);
    virtual void Remove(int index);

    virtual void ReadList();
    virtual void WriteList();

    // The path as a menu shows it: the whole path when it fits, else its
    // first folder, "\...\" and the file name, else the file name alone cut
    // to the width.
    CString GetDisplayName(int index) const;
    // The menu item of the command stands for the list: it becomes one item
    // per file ("&1 name" on) with the following commands, or, with no file,
    // keeps its text and is greyed.
    virtual void UpdateMenu(CCmdUI* ui, UINT firstId) const;

protected:
    UINT m_nStart;
    CString m_strSection;
    CString m_strEntryFormat;
    int m_nSize;
    int m_nMaxDisplayLength;
    std::vector<CString> m_files;
};
