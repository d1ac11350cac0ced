#include "projecttext/PavFontDlg.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "FileFind.h"
#include "model/panel/PanelFile.h"
#include "pageview/commands/PageCmds.h"
#include "kernel/objects/PanelWindow.h"
#include "projecttext/resource.h"
#include "projecttext/NiceFont.h"
#include "projecttext/PanelFontBlock.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/path.h"

namespace {

constexpr WORD kDoubleSizeModel = 0x0020;
constexpr const char* kSimpleFontQuestion =
    "You have selected a simple font.\nSome parts of your project are using enhanced fonts\nand will be deleted if you "
    "choose OK";
// Character size codes in the display state word and their buttons.
constexpr int kSizeButtons[4] = {IDC_FONT_REGULAR, IDC_FONT_LARGE, IDC_FONT_EXTRA_LARGE, IDC_FONT_DOUBLE};

std::string displaySection() {
    const sDISPLAYREC& display = PanelWindow().display;
    return std::string(display.sectionName, strnlen(display.sectionName, sizeof display.sectionName));
}

int sizeCode() { return (PanelWindow().editOptions & EDIT_TEXT_SIZE_MASK) >> 1; }

void setSizeCode(int code) {
    WORD& options = PanelWindow().editOptions;
    options = static_cast<WORD>((options & ~EDIT_TEXT_SIZE_MASK) | ((code << 1) & EDIT_TEXT_SIZE_MASK));
}

// The key names of a section in file order (a 1,024-byte list).
std::vector<std::string> sectionKeys(const std::string& section) {
    std::vector<char> buffer(1024, '\0');
    const DWORD length = GetPrivateProfileString(section.c_str(), nullptr, "", buffer.data(),
                                                 static_cast<DWORD>(buffer.size()), model::DisplaysFileName().c_str());
    std::vector<std::string> keys;
    for (DWORD at = 0; at < length && buffer[at] != '\0';) {
        keys.emplace_back(buffer.data() + at);
        at += static_cast<DWORD>(keys.back().size()) + 1;
    }
    return keys;
}

bool fontFileFound(const std::string& section, const std::string& name) {
    char file[MAX_PATH] = "";
    const char missing[] = "\x01";
    GetPrivateProfileString(section.c_str(), name.c_str(), missing, file, MAX_PATH - 1, model::DisplaysFileName().c_str());
    if (std::strcmp(file, missing) == 0 || file[0] == '\0') return false;
    return FindPanelFontFile(file, MAX_PATH - 1) != FALSE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPavFontDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_FONT_NAME, OnFontChanged)
END_MESSAGE_MAP()

CPavFontDlg::CPavFontDlg(CWnd* parent, PageCmdHost* document) : CDialog(IDD_PAV_FONT, parent), m_pDoc(document) {}

int CPavFontDlg::CurrentBigCharStart() const {
    sPROJECT* project = m_pDoc != nullptr ? m_pDoc->GetProject() : nullptr;
    if (project == nullptr) return 0;
    const BYTE* record = reinterpret_cast<const BYTE*>(project);
    if ((PanelWindow().display.displayFlags & SETUP_BITMAP_FONT_DISPLAY) == 0) return record[text::kDownloadBigStartAt];
    const auto block = win32::resolve(project->graphicFont);
    if (block.size() < text::kBlockGlyphsAt) return 0;
    WORD start = 0;
    std::memcpy(&start, block.data() + text::kBlockBigCharAt, sizeof start);
    return start;
}

BOOL CPavFontDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_originalSize = PanelWindow().editOptions & EDIT_TEXT_SIZE_MASK;
    EnableSizes(CurrentBigCharStart());
    FillFontList();
    const LRESULT found = SendDlgItemMessage(IDC_FONT_NAME, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(PanelWindow().fonts[0].faceName));
    if (found != CB_ERR) SendDlgItemMessage(IDC_FONT_NAME, CB_SETCURSEL, static_cast<WPARAM>(found));
    return TRUE;
}

// The first ten fonts of the display type whose files are found; an
// enhanced font the panel cannot show is passed over without counting.
void CPavFontDlg::FillFontList() {
    const std::string section = displaySection() + " Fonts";
    const bool enhancedShown = text::IsEnhancedFontSupported() != FALSE;
    int examined = 0;
    for (const std::string& name : sectionKeys(section)) {
        if (name.empty() || examined == kMostFonts) break;
        if (!enhancedShown && fontFileFound(section, name) && text::IsEnhancedFont(name.c_str())) continue;
        ++examined;
        if (!fontFileFound(section, name)) continue;
        SendDlgItemMessage(IDC_FONT_NAME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
}

void CPavFontDlg::EnableSizes(int bigCharStart) {
    const bool doubleSize = (PanelWindow().display.displayFlags & kDoubleSizeModel) != 0;
    GetDlgItem(IDC_FONT_LARGE)->EnableWindow(bigCharStart != 0);
    GetDlgItem(IDC_FONT_EXTRA_LARGE)->EnableWindow(bigCharStart != 0);
    GetDlgItem(IDC_FONT_DOUBLE)->EnableWindow(doubleSize);
    if (bigCharStart == 0 && !doubleSize) setSizeCode(0);
    CheckRadioButton(IDC_FONT_REGULAR, IDC_FONT_EXTRA_LARGE, kSizeButtons[sizeCode()]);
}

void CPavFontDlg::OnFontChanged() {
    const std::string font = SelectedFont();
    if (font.empty()) return;
    EnableSizes(text::GetPanelFontIniValue(text::kBigCharStart, font.c_str()));
}

int CPavFontDlg::SelectedSize() const {
    for (int code = 0; code < 4; ++code)
        if (IsDlgButtonChecked(kSizeButtons[code]) == BST_CHECKED) return code;
    return 0;
}

std::string CPavFontDlg::SelectedFont() const {
    const LRESULT index = SendDlgItemMessage(IDC_FONT_NAME, CB_GETCURSEL);
    if (index == CB_ERR) return {};
    char name[64] = "";
    const LRESULT length = SendDlgItemMessage(IDC_FONT_NAME, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length <= 0 || length >= static_cast<LRESULT>(sizeof name)) return {};
    SendDlgItemMessage(IDC_FONT_NAME, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
    return name;
}

// The user's panel settings when the program folder has "Panels", else the
// display description itself.
void CPavFontDlg::StoreChoice(const std::string& font) const {
    const std::string displays = model::DisplaysFileName();
    const std::string panels = win32::joinPath(win32::folderOf(displays), "Panels");
    std::error_code error;
    if (std::filesystem::is_directory(win32::resolvePath(panels), error))
        WritePrivateProfileString(displaySection().c_str(), "DefaultFont", font.c_str(),
                                  win32::joinPath(panels, "userset.dat").c_str());
    else
        WritePrivateProfileString(displaySection().c_str(), "Font", font.c_str(), displays.c_str());
}

void CPavFontDlg::OnOK() {
    const std::string oldFont(PanelWindow().fonts[0].faceName, strnlen(PanelWindow().fonts[0].faceName, 32));
    setSizeCode(SelectedSize());
    const std::string font = SelectedFont();
    if (!font.empty()) {
        if (!text::IsEnhancedFont(font.c_str()) && text::IsNiceFontSupported() && text::IsEnhancedFontInUse() &&
            MessageBox(kSimpleFontQuestion, nullptr, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
            return;
        StoreChoice(font);
        if (font != oldFont && m_pDoc != nullptr)
            m_pDoc->DoCommand(new CChangeFontCmd(m_pDoc, oldFont.c_str(), font.c_str()));
    }
    EndDialog(IDOK);
}

// The character size stays as it was, also after the enhanced-font question
// or a reset of the enable step.
void CPavFontDlg::OnCancel() {
    WORD& options = PanelWindow().editOptions;
    options = static_cast<WORD>((options & ~EDIT_TEXT_SIZE_MASK) | m_originalSize);
    CDialog::OnCancel();
}
