// An edit box with a browse button at its right end that asks for a file
// with the file dialog and puts the chosen path into the edit.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "afxui/afxwin.h"

#include "platform_grid_export.h"

namespace grid {

struct FileDialogRequest {
    std::string title;
    // "Text (*.ext)|*.ext||" as the edit was given it.
    std::string filter;
    std::string defaultExtension;
    std::string initialPath;
};

// Answers a file dialog: the chosen path, or nothing when cancelled.
using FileDialogPresenter = std::function<std::optional<std::string>(const FileDialogRequest&)>;

// Replaces the presenter (tests answer through it); an empty function
// restores the Qt file dialog. Returns the presenter in place.
PLATFORM_GRID_EXPORT FileDialogPresenter setFileDialogPresenter(FileDialogPresenter presenter);
// Asks through the presenter in place.
std::optional<std::string> askForFile(const FileDialogRequest& request);

}  // namespace grid

class PLATFORM_GRID_EXPORT CBrowseFileEdit : public CEdit {
    DECLARE_DYNAMIC(CBrowseFileEdit)
public:
    // The control id of the browse button (a child of the edit).
    static constexpr int kBrowseButtonId = 0x7F01;

    // Takes over the dialog's edit control and adds the browse button.
    BOOL Initialize(UINT editId, CWnd* parent);
    void SetFileFilter(LPCSTR filter) { m_strFilter = filter; }
    void SetDefaultExtension(LPCSTR extension) { m_strExtension = extension; }
    // The file dialog's title ("Browse" unless set).
    void SetDialogTitle(LPCSTR title) { m_strTitle = title; }
    // What the browse button does.
    virtual void OnBrowse();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    CString m_strFilter;
    CString m_strExtension;
    CString m_strTitle = "Browse";
    HWND m_hButton = nullptr;
};
