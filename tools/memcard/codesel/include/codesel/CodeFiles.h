// CCodeFiles: the panel code files of one kind (boot, firmware, MIPS code or
// MIPS service) found in a code folder, ordered newest first, shown in a
// drop-down list with "<Do not update>" where leaving the kind unchanged is
// allowed, and the entry proposed for writing preselected.
#pragma once

#include "p32codesel_export.h"
#include "afx/CString.h"
#include "afx/TypedArrays.h"
#include "memcard/CodeFileDesc.h"
#include "win32/types.h"

class CComboBox;
class CWnd;

// The entry that writes no file of a kind.
inline constexpr const char* kDoNotUpdate = "<Do not update>";

// One running search of a folder.
struct _find_t {
    DWORD size = 0;  // low 32 bits of the file size
    char name[260] = {};
    HANDLE handle = nullptr;
};

class P32CODESEL_EXPORT CCodeFiles : public CObArray {
public:
    CCodeFiles();
    ~CCodeFiles() override;
    CCodeFiles(const CCodeFiles&) = delete;
    CCodeFiles& operator=(const CCodeFiles&) = delete;

    // A search path (folder and pattern) holds at most this many characters.
    static constexpr int kMaxSearchPath = 255;

    void SetPath(const CString& folder);
    const CString& GetPath() const { return m_path; }

    // False when a file was found (the record holds it), true when none
    // matches, the path is too long or the search cannot start.
    static bool FindFirst(const char* path, _find_t* record);
    static bool FindNext(_find_t* record);
    static void FindProcessClose(_find_t* record);

    void FillItStart(CComboBox& box);
    void FillIt(CComboBox& box, const char* pattern);
    void FillItClose(CComboBox& box, CCodeFileDesc card, unsigned char required);
    void Create(CComboBox& box, const char* pattern, CWnd* control, CCodeFileDesc card, unsigned char required);

    void Sort();
    void Swap(int i);
    bool SwapVer(int i);
    bool SwapSubver(int i);
    bool SwapMark(int i);
    bool SwapBuild(int i);
    bool SwapFW(int i);
    int SetAfterMostRecent(CCodeFileDesc card, unsigned char required);

    CString GetDiskFilename(const CString& entry) const;
    CCodeFileDesc* GetSelectedFile(int index, unsigned char withoutDoNotUpdate) const;
    int GetFWType(int index) const;
    int GetCompID(int index) const;

    CCodeFileDesc* descriptor(INT_PTR i) const { return static_cast<CCodeFileDesc*>(GetAt(i)); }

private:
    void deleteDescriptors();
    // Appends a descriptor for every file of the pattern; false when none matched.
    bool collect(const char* pattern);
    void showSorted(CComboBox& box, const CCodeFileDesc& card, bool required);

    CString m_path;
    bool m_swapped = false;
};
