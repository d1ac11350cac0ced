#include "transferdialogs/MemoryUseDialogs.h"

#include <algorithm>
#include <cstdio>

#include "DialogWindowPlacement.h"
#include "transferdialogs/resource.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/gdi.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace transferdialogs {

namespace {

HINSTANCE OwnModule() {
    static const int anchor = 0;
    return win32::moduleOfAddress(&anchor);
}

constexpr const char* kHiddenSize = "************";

// The colour of a bar: green below 90, yellow up to 100, red above.
COLORREF BarColour(int value) {
    if (value > 100) return RGB(255, 0, 0);
    if (value >= 90) return RGB(255, 255, 0);
    return RGB(0, 255, 0);
}

RECT ControlRect(HWND dialog, int id) {
    RECT rect{};
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) return rect;
    GetWindowRect(control, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(dialog, &corners[0]);
    ScreenToClient(dialog, &corners[1]);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// One percentage bar over the control's rectangle; a control the resource
// lacks or that is hidden is skipped.
void PaintBar(HDC dc, HWND dialog, int id, int value) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr || !IsWindowVisible(control)) return;
    RECT rect = ControlRect(dialog, id);
    HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &rect, frame);
    DeleteObject(reinterpret_cast<HGDIOBJ>(frame));
    RECT inside{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    char text[16];
    if (value < 0) {
        std::snprintf(text, sizeof text, "???");
    } else {
        std::snprintf(text, sizeof text, "%d %%", value);
        RECT filled = inside;
        filled.right = inside.left + std::min(value, 100) * (inside.right - inside.left) / 100;
        HBRUSH fill = CreateSolidBrush(BarColour(value));
        FillRect(dc, &filled, fill);
        DeleteObject(reinterpret_cast<HGDIOBJ>(fill));
    }
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text, -1, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void ShowRow(HWND dialog, std::initializer_list<int> ids, bool shown) {
    for (int id : ids)
        if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

void EnableRow(HWND dialog, std::initializer_list<int> ids, bool enabled) {
    for (int id : ids)
        if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enabled ? TRUE : FALSE);
}

void SetText(HWND dialog, int id, const std::string& text) {
    if (GetDlgItem(dialog, id) != nullptr) SetDlgItemText(dialog, id, text.c_str());
}

struct SmallDialog {
    const MemoryDialogInput* input = nullptr;
    transfer::MemoryEvaluation evaluation;
};

SmallDialog* SmallDialogOf(HWND dialog) { return reinterpret_cast<SmallDialog*>(GetWindowLongPtr(dialog, DWLP_USER)); }

// On 256-colour panels the project row shows everything the panel holds;
// an image that does not fill whole 64 KB units but whose rounding reaches
// the ROM shows the rounded sum.
DWORD TotalOf256ColourPanel(const sMEMORYUSE& r, const transfer::MemoryPanel& panel, DWORD rom) {
    constexpr DWORD kUnit = 65536;
    const unsigned long long plain = 0ull + r.imageSize + r.extraSize + panel.driverSize;
    if (r.imageSize % kUnit == 0) return static_cast<DWORD>(plain);
    const unsigned long long rounded = (r.imageSize / kUnit + 1ull) * kUnit + r.extraSize + panel.driverSize;
    return static_cast<DWORD>(rounded >= rom ? rounded : plain);
}

void FillSmallDialog(HWND dialog, const SmallDialog& state) {
    const sMEMORYUSE& r = state.input->record;
    const transfer::MemoryPanel& panel = state.input->panel;
    const transfer::MemoryEvaluation& e = state.evaluation;
    SetText(dialog, IDC_MEMORY_RECIPE_SIZE, transfer::SmallDialogSizeText(r.recipeSize));
    std::string project;
    if (e.externalMemory) {
        project = transfer::SmallDialogSizeText(r.imageSize);
        SetText(dialog, IDC_MEMORY_GRAPHICS_SIZE, transfer::SmallDialogSizeText(e.usedMemory));
        SetText(dialog, IDC_MEMORY_GRAPHICS_LABEL, "Used Memory:");
        EnableRow(dialog, {IDC_MEMORY_GRAPHICS_LABEL, IDC_MEMORY_GRAPHICS_SIZE, IDC_MEMORY_GRAPHICS_BAR}, true);
    } else if (panel.support256ColorOnly) {
        project = transfer::SmallDialogSizeText(TotalOf256ColourPanel(r, panel, e.romSize));
    } else {
        project = transfer::SmallDialogSizeText(r.imageSize);
        SetText(dialog, IDC_MEMORY_GRAPHICS_SIZE, transfer::SmallDialogSizeText(r.extraSize));
        EnableRow(dialog, {IDC_MEMORY_GRAPHICS_LABEL, IDC_MEMORY_GRAPHICS_SIZE, IDC_MEMORY_GRAPHICS_BAR},
                  r.extraSize != 0);
    }
    SetText(dialog, IDC_MEMORY_PROJECT_SIZE, e.projectTooLarge ? kHiddenSize : project);
}

BOOL InitSmallDialog(HWND dialog, SmallDialog* state) {
    SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    transfer::MemoryCheckState& check = transfer::CurrentMemoryCheck();
    check.excess = false;
    state->evaluation = transfer::EvaluateMemoryUse(state->input->record, state->input->panel,
                                                    transfer::MemoryArithmetic::Integer, check);
    if (!state->evaluation.valid) {
        MessageBeep(MB_OK);
        EndDialog(dialog, 0);
        return TRUE;
    }
    const transfer::MemoryPanel& panel = state->input->panel;
    if (panel.support256ColorOnly)
        ShowRow(dialog, {IDC_MEMORY_GRAPHICS_LABEL, IDC_MEMORY_GRAPHICS_SIZE, IDC_MEMORY_GRAPHICS_BAR}, false);
    if (panel.largeRecipeSupport)
        ShowRow(dialog, {IDC_MEMORY_RECIPE_LABEL, IDC_MEMORY_RECIPE_SIZE, IDC_MEMORY_RECIPE_BAR}, false);
    FillSmallDialog(dialog, *state);
    const std::string& warning =
        state->evaluation.warning.empty() ? state->input->warning : state->evaluation.warning;
    const bool exceeded = !state->evaluation.warning.empty();
    if (state->input->quiet && !exceeded) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    if (!warning.empty()) SetText(dialog, IDC_MEMORY_WARNING, warning);
    CenterDialogBox(dialog);
    return TRUE;
}

void PaintSmallDialog(HWND dialog) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(dialog, &paint);
    if (const SmallDialog* state = SmallDialogOf(dialog); dc != nullptr && state != nullptr) {
        PaintBar(dc, dialog, IDC_MEMORY_PROJECT_BAR, state->evaluation.project);
        PaintBar(dc, dialog, IDC_MEMORY_RECIPE_BAR, state->evaluation.recipe);
        PaintBar(dc, dialog, IDC_MEMORY_GRAPHICS_BAR, state->evaluation.graphics);
    }
    EndPaint(dialog, &paint);
}

void OpenHelp(const MemoryDialogInput* input) {
    if (input != nullptr && input->openHelp) input->openHelp(kMemoryUseHelpTopic);
}

INT_PTR CALLBACK MemoryUsedDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return InitSmallDialog(dialog, reinterpret_cast<SmallDialog*>(lParam));
    case WM_PAINT: PaintSmallDialog(dialog); return TRUE;
    case WM_HELP:
        if (const SmallDialog* state = SmallDialogOf(dialog)) OpenHelp(state->input);
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wParam) != 0) return FALSE;
        if (LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
        if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
        if (LOWORD(wParam) == IDC_MEMORY_HELP)
            if (const SmallDialog* state = SmallDialogOf(dialog)) OpenHelp(state->input);
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

INT_PTR ShowMemoryUsedDialog(HWND owner, const MemoryDialogInput& input) {
    SmallDialog state;
    state.input = &input;
    return DialogBoxParam(OwnModule(), MAKEINTRESOURCE(IDD_MEMORY_USED), owner, MemoryUsedDlgProc,
                          reinterpret_cast<LPARAM>(&state));
}

INT_PTR ShowMemoryUseDialog(HWND owner, const sMEMORYUSE* record, MemoryDialogInput input, const MemoryCheckRun& run) {
    if (run.stopped) return 0;
    transfer::MemoryCheckState& check = transfer::CurrentMemoryCheck();
    check.SetWarning(input.warning);
    std::optional<sMEMORYUSE> computed;
    if (record == nullptr && run.computeRecord) computed = run.computeRecord();
    const sMEMORYUSE* used = record != nullptr ? record : (computed ? &*computed : nullptr);
    INT_PTR result = 0;
    if (used != nullptr && !(used->flags & kMemoryUseCodecStopped)) {
        input.record = *used;
        result = ShowMemoryUsedDialog(owner, input);
    }
    check.SetWarning({});
    return result;
}

// ---- the command's dialog ----------------------------------------------

CMemUsedDlg::CMemUsedDlg(const sMEMORYUSE* record, std::string helpTopic, HWND parent, MemoryDialogInput input)
    : record_(record), helpTopic_(std::move(helpTopic)), parent_(parent), input_(std::move(input)) {}

INT_PTR CMemUsedDlg::DoModal() {
    return DialogBoxParam(OwnModule(), MAKEINTRESOURCE(IDD_MEMUSED_DETAILS), parent_, Procedure,
                          reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CMemUsedDlg::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CMemUsedDlg*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        self = reinterpret_cast<CMemUsedDlg*>(lParam);
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        return self->OnInitDialog(dialog);
    case WM_PAINT:
        if (self) self->Paint(dialog);
        return TRUE;
    case WM_HELP:
        if (self && self->input_.openHelp) self->input_.openHelp(self->helpTopic_.c_str());
        return TRUE;
    case WM_COMMAND:
        if (!self || HIWORD(wParam) != 0) return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK: EndDialog(dialog, IDOK); break;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
        case IDC_MEMORY_HELP:
            if (self->input_.openHelp) self->input_.openHelp(self->helpTopic_.c_str());
            break;
        case IDC_MEMORY_DETAILS: self->ToggleDetails(dialog); break;
        default: return FALSE;
        }
        return TRUE;
    default: return FALSE;
    }
}

BOOL CMemUsedDlg::OnInitDialog(HWND dialog) {
    if (record_ == nullptr) {
        MessageBeep(MB_OK);
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    transfer::MemoryCheckState& check = transfer::CurrentMemoryCheck();
    evaluation_ = transfer::EvaluateMemoryUse(*record_, input_.panel, transfer::MemoryArithmetic::FloatingPoint, check);
    if (!evaluation_.valid) {
        MessageBeep(MB_OK);
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (input_.panel.support256ColorOnly)
        ShowRow(dialog, {IDC_MEMORY_GRAPHICS_LABEL, IDC_MEMORY_GRAPHICS_SIZE, IDC_MEMORY_GRAPHICS_BAR}, false);
    if (input_.panel.largeRecipeSupport)
        ShowRow(dialog, {IDC_MEMORY_RECIPE_LABEL, IDC_MEMORY_RECIPE_SIZE, IDC_MEMORY_RECIPE_BAR}, false);
    FillTexts(dialog);
    warning_ = evaluation_.warning;
    if (!warning_.empty()) SetText(dialog, IDC_MEMORY_WARNING, warning_);
    CenterDialogBox(dialog);
    const RECT limits = ControlRect(dialog, IDC_MEMORY_LIMITS_FRAME);
    const RECT details = ControlRect(dialog, IDC_MEMORY_DETAILS_FRAME);
    detailsHeight_ = std::max(0, static_cast<int>(limits.top - details.top));
    detailsShown_ = true;
    ToggleDetails(dialog);
    return TRUE;
}

void CMemUsedDlg::FillTexts(HWND dialog) {
    const sMEMORYUSE& r = *record_;
    SetText(dialog, IDC_MEMORY_RECIPE_SIZE, transfer::SizeCellText(r.recipeSize));
    if (evaluation_.externalMemory) {
        SetText(dialog, IDC_MEMORY_GRAPHICS_SIZE, transfer::SizeCellText(evaluation_.usedMemory));
        SetText(dialog, IDC_MEMORY_GRAPHICS_LABEL, "Used Memory:");
    } else {
        SetText(dialog, IDC_MEMORY_GRAPHICS_SIZE, transfer::SizeCellText(r.extraSize));
        EnableRow(dialog, {IDC_MEMORY_GRAPHICS_LABEL, IDC_MEMORY_GRAPHICS_SIZE, IDC_MEMORY_GRAPHICS_BAR},
                  r.extraSize != 0);
    }
    SetText(dialog, IDC_MEMORY_PROJECT_SIZE, evaluation_.projectTooLarge ? kHiddenSize : transfer::SizeCellText(r.imageSize));
    SetText(dialog, IDC_MEMORY_AVAILABLE, transfer::SizeTableLine("Available Memory", evaluation_.availableMemory, true));
    const DWORD recipe = input_.panel.largeRecipeSupport && r.largeRecipeSize != 0 ? r.largeRecipeSize : r.recipeSize;
    const std::pair<const char*, DWORD> lines[] = {
        {"Project Size", r.imageSize},          {"Graphics Size", r.graphicsSize},
        {"Recipe Size", recipe},                {"Font Size\t", r.smoothFontSize},
        {"Truetype Font Size", r.trueTypeFileSize}, {"Protocol Size", input_.panel.driverSize},
        {"MIPS files Size", input_.panel.mipsFilesSize}, {"SVG files Size", input_.svgFilesSize}};
    std::string table;
    for (const auto& [label, bytes] : lines)
        if (bytes != 0) table += transfer::SizeTableLine(label, bytes, table.empty());
    SetText(dialog, IDC_MEMORY_SIZE_TABLE, table);
}

void CMemUsedDlg::ToggleDetails(HWND dialog) {
    detailsShown_ = !detailsShown_;
    ShowRow(dialog, {IDC_MEMORY_AVAILABLE, IDC_MEMORY_SIZE_TABLE, IDC_MEMORY_DETAILS_FRAME}, detailsShown_);
    const int shift = detailsShown_ ? detailsHeight_ : -detailsHeight_;
    for (int id : {IDC_MEMORY_WARNING, IDC_MEMORY_LIMITS_FRAME, IDOK, IDC_MEMORY_HELP, IDC_MEMORY_DETAILS}) {
        HWND control = GetDlgItem(dialog, id);
        if (control == nullptr) continue;
        const RECT rect = ControlRect(dialog, id);
        MoveWindow(control, rect.left, rect.top + shift, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    }
    RECT window{};
    GetWindowRect(dialog, &window);
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + shift,
                 SWP_NOMOVE | SWP_NOZORDER);
    SetText(dialog, IDC_MEMORY_DETAILS, detailsShown_ ? "Less Details" : "More Details");
    if (HWND ok = GetDlgItem(dialog, IDOK)) SetFocus(ok);
}

void CMemUsedDlg::Paint(HWND dialog) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(dialog, &paint);
    if (dc != nullptr) {
        PaintBar(dc, dialog, IDC_MEMORY_PROJECT_BAR, evaluation_.project);
        PaintBar(dc, dialog, IDC_MEMORY_RECIPE_BAR, evaluation_.recipe);
        PaintBar(dc, dialog, IDC_MEMORY_GRAPHICS_BAR, evaluation_.graphics);
    }
    EndPaint(dialog, &paint);
}

// ---- the upload password ------------------------------------------------

namespace {

constexpr int kPasswordLength = 8;

struct PasswordDialog {
    std::string entered;
};

INT_PTR CALLBACK UploadProtectionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        SendDlgItemMessage(dialog, IDC_UPLOAD_PASSWORD, EM_LIMITTEXT, kPasswordLength, 0);
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wParam) != 0) return FALSE;
        if (LOWORD(wParam) == IDOK) {
            char text[kPasswordLength + 1] = {};
            GetDlgItemText(dialog, IDC_UPLOAD_PASSWORD, text, sizeof text);
            reinterpret_cast<PasswordDialog*>(GetWindowLongPtr(dialog, DWLP_USER))->entered = text;
            EndDialog(dialog, IDOK);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        }
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

std::optional<std::string> AskUploadPassword(HWND owner) {
    PasswordDialog state;
    const INT_PTR result = DialogBoxParam(OwnModule(), MAKEINTRESOURCE(IDD_UPLOAD_PROTECTION), owner,
                                          UploadProtectionProc, reinterpret_cast<LPARAM>(&state));
    if (result != IDOK) return std::nullopt;
    return state.entered;
}

}  // namespace transferdialogs
