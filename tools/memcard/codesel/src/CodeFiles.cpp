#include "codesel/CodeFiles.h"

#include <cstring>

#include "afxui/Controls.h"
#include "win32/file.h"

CCodeFiles::CCodeFiles() = default;

CCodeFiles::~CCodeFiles() { deleteDescriptors(); }

void CCodeFiles::SetPath(const CString& folder) { m_path = folder; }

void CCodeFiles::deleteDescriptors() {
    for (INT_PTR i = 0; i < GetSize(); ++i) delete descriptor(i);
    RemoveAll();
}

// --- searching ---------------------------------------------------------------

namespace {

bool fillRecord(HANDLE search, const WIN32_FIND_DATA& found, _find_t* record) {
    record->handle = search;
    record->size = found.nFileSizeLow;
    std::strncpy(record->name, found.cFileName, sizeof record->name - 1);
    record->name[sizeof record->name - 1] = '\0';
    return false;
}

bool isFolder(const WIN32_FIND_DATA& found) { return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

}  // namespace

bool CCodeFiles::FindFirst(const char* path, _find_t* record) {
    if (path == nullptr || record == nullptr) return true;
    record->handle = nullptr;
    if (std::strlen(path) > kMaxSearchPath) return true;
    WIN32_FIND_DATA found{};
    HANDLE search = FindFirstFile(path, &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    while (isFolder(found)) {
        if (!FindNextFile(search, &found)) {
            FindClose(search);
            return true;
        }
    }
    return fillRecord(search, found, record);
}

bool CCodeFiles::FindNext(_find_t* record) {
    if (record == nullptr || record->handle == nullptr) return true;
    WIN32_FIND_DATA found{};
    do {
        if (!FindNextFile(record->handle, &found)) return true;
    } while (isFolder(found));
    return fillRecord(record->handle, found, record);
}

void CCodeFiles::FindProcessClose(_find_t* record) {
    if (record == nullptr || record->handle == nullptr) return;
    FindClose(record->handle);
    record->handle = nullptr;
}

bool CCodeFiles::collect(const char* pattern) {
    const CString path = m_path + (pattern != nullptr ? pattern : "");
    _find_t record;
    bool any = false;
    for (bool none = FindFirst(path.GetString(), &record); !none; none = FindNext(&record)) {
        Add(new CCodeFileDesc(record.name));
        any = true;
    }
    FindProcessClose(&record);
    return any;
}

// --- filling the list box ----------------------------------------------------

void CCodeFiles::FillItStart(CComboBox& box) {
    box.ResetContent();
    deleteDescriptors();
}

void CCodeFiles::FillIt(CComboBox& box, const char* pattern) {
    if (pattern == nullptr || *pattern == '\0') return;
    if (collect(pattern)) box.EnableWindow(TRUE);
}

void CCodeFiles::showSorted(CComboBox& box, const CCodeFileDesc& card, bool required) {
    if (GetSize() == 0) {
        box.SetCurSel(box.AddString(kDoNotUpdate));
        box.EnableWindow(FALSE);
        return;
    }
    Sort();
    if (!required) box.SetItemData(box.AddString(kDoNotUpdate), 0);
    for (INT_PTR i = 0; i < GetSize(); ++i)
        box.SetItemData(box.AddString(descriptor(i)->m_versionText), reinterpret_cast<DWORD_PTR>(descriptor(i)));
    int selected = SetAfterMostRecent(card, required);
    if (card.m_version == -1) selected = required ? 0 : 1;
    box.SetCurSel(selected);
}

void CCodeFiles::FillItClose(CComboBox& box, CCodeFileDesc card, unsigned char required) {
    showSorted(box, card, required != 0 && card.m_version == -1);
}

void CCodeFiles::Create(CComboBox& box, const char* pattern, CWnd* control, CCodeFileDesc card, unsigned char required) {
    const bool needed = required != 0 && card.m_version == -1;
    FillItStart(box);
    const bool found = collect(pattern);
    if (control != nullptr) control->EnableWindow(found ? TRUE : FALSE);
    showSorted(box, card, needed);
}

// --- order -------------------------------------------------------------------

void CCodeFiles::Swap(int i) {
    CObject* first = GetAt(i);
    SetAt(i, GetAt(i + 1));
    SetAt(i + 1, first);
    m_swapped = true;
}

namespace {

// Exchanges the pair when the first value is the smaller; true when they differ.
template <typename Value>
bool orderPair(CCodeFiles& files, int i, Value first, Value second) {
    if (first < second) files.Swap(i);
    return first != second;
}

}  // namespace

bool CCodeFiles::SwapVer(int i) { return orderPair(*this, i, descriptor(i)->m_version, descriptor(i + 1)->m_version); }
bool CCodeFiles::SwapSubver(int i) {
    return orderPair(*this, i, descriptor(i)->m_subversion, descriptor(i + 1)->m_subversion);
}
bool CCodeFiles::SwapMark(int i) { return orderPair(*this, i, descriptor(i)->m_mark, descriptor(i + 1)->m_mark); }
bool CCodeFiles::SwapBuild(int i) { return orderPair(*this, i, descriptor(i)->m_build, descriptor(i + 1)->m_build); }
bool CCodeFiles::SwapFW(int i) {
    return orderPair(*this, i, descriptor(i)->m_firmwareType, descriptor(i + 1)->m_firmwareType);
}

void CCodeFiles::Sort() {
    do {
        m_swapped = false;
        for (int i = 0; i + 1 < GetSize(); ++i) {
            if (SwapVer(i) || SwapSubver(i) || SwapMark(i) || SwapBuild(i)) continue;
            SwapFW(i);
        }
    } while (m_swapped);
}

int CCodeFiles::SetAfterMostRecent(CCodeFileDesc card, unsigned char required) {
    if (required != 0 || GetSize() == 0) return 0;
    return *descriptor(0) > card ? 1 : 0;
}

// --- reading the choice --------------------------------------------------------

CString CCodeFiles::GetDiskFilename(const CString& entry) const {
    if (entry == kDoNotUpdate) return kDoNotUpdate;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (descriptor(i)->m_versionText == entry) return descriptor(i)->m_source;
    return kDoNotUpdate;
}

CCodeFileDesc* CCodeFiles::GetSelectedFile(int index, unsigned char withoutDoNotUpdate) const {
    const int position = withoutDoNotUpdate != 0 ? index : index - 1;
    if (position < 0 || position >= GetSize()) return nullptr;
    return descriptor(position);
}

int CCodeFiles::GetFWType(int index) const {
    const CCodeFileDesc* found = GetSelectedFile(index, 0);
    return found != nullptr ? found->m_firmwareType : 0;
}

int CCodeFiles::GetCompID(int index) const {
    const CCodeFileDesc* found = GetSelectedFile(index, 0);
    return found != nullptr ? found->m_compatibility : 0;
}
