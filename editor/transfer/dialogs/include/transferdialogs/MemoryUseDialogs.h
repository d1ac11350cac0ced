// The two dialogs of the memory use check: the small "Memory used" dialog
// that an encoding raises before a download or an EPROM file (silent in
// quiet mode while every limit holds), and the "Memory Use" command's dialog
// with its size table behind "Show Details". Both evaluate the record when
// they open and paint one percentage bar per limit. The password dialog of
// a protected upload lives here too.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pavimotransferdialogs_export.h"
#include "transfer/MemoryUse.h"
#include "win32/types.h"

namespace transferdialogs {

inline constexpr const char* kMemoryUseHelpTopic = "Reference/Project_Menu/Trend_Buffers/Project_Memory_Use.htm";

// What the dialogs show besides the evaluation.
struct MemoryDialogInput {
    sMEMORYUSE record{};
    transfer::MemoryPanel panel;
    // The caller's warning, shown when the check finds none.
    std::string warning;
    bool quiet = false;
    // The command's dialog: the sizes of the project's SVG files.
    DWORD svgFilesSize = 0;
    // Opens a help topic on the main window.
    std::function<void(const char* topic)> openHelp;
};

// "Memory used": IDOK, or 0 when it closed at once (quiet within the
// limits, or no panel memory to compare with).
PAVIMOTRANSFERDIALOGS_EXPORT INT_PTR ShowMemoryUsedDialog(HWND owner, const MemoryDialogInput& input);

// The stop flag of the transfers; the record computed when none is given.
struct MemoryCheckRun {
    bool stopped = false;
    std::function<std::optional<sMEMORYUSE>()> computeRecord;
};
// The check of an encoder: keeps the caller's warning as the current one,
// shows "Memory used" on a copy of the record unless the codec stopped the
// encoding, and clears the warning afterwards. The dialog's result.
PAVIMOTRANSFERDIALOGS_EXPORT INT_PTR ShowMemoryUseDialog(HWND owner, const sMEMORYUSE* record, MemoryDialogInput input,
                                                    const MemoryCheckRun& run);

// The "Memory Use" command's dialog.
class PAVIMOTRANSFERDIALOGS_EXPORT CMemUsedDlg {
public:
    CMemUsedDlg(const sMEMORYUSE* record, std::string helpTopic, HWND parent, MemoryDialogInput input);
    INT_PTR DoModal();

    // What the dialog evaluated (after it opened).
    const transfer::MemoryEvaluation& Evaluation() const { return evaluation_; }
    const std::string& Warning() const { return warning_; }

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog(HWND dialog);
    void FillTexts(HWND dialog);
    void ToggleDetails(HWND dialog);
    void Paint(HWND dialog);

    const sMEMORYUSE* record_;
    std::string helpTopic_;
    HWND parent_;
    MemoryDialogInput input_;
    transfer::MemoryEvaluation evaluation_;
    std::string warning_;
    bool detailsShown_ = true;
    int detailsHeight_ = 0;
};

// "Upload Protection": the password entered, none when cancelled.
PAVIMOTRANSFERDIALOGS_EXPORT std::optional<std::string> AskUploadPassword(HWND owner);

}  // namespace transferdialogs
