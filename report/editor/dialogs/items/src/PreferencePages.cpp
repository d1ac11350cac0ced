/*
 * Runs three property pages of a preferences sheet: general options, start folders and paper. The
 * first two load a CStoredSetting into their controls when they open and write it back in OnOK;
 * where no settings object was given, they share one fallback held here. The paper page works on a
 * device object instead, passing each choice to it at once and redrawing a scaled preview from the
 * sizes it reports. List positions double as stored values on these pages, whether style numbers,
 * template indexes or paper indexes, so lists are filled before a selection is set and their order
 * must not change.
 */
#include "reportitemdialogs/PreferencePages.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "ItemDialogSupport.h"
#include "grid/CBrowseDirEdit.h"
#include "reportitemdialogs/StampDialogs.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CStoredSetting.h"
#include "reporteditor/resource.h"

using namespace itemdialogs;

IMPLEMENT_DYNAMIC(CPrefDlgGeneral, CPropertyPage)
IMPLEMENT_DYNAMIC(CPrefDlgInitDirs, CPropertyPage)
IMPLEMENT_DYNAMIC(CPrefDlgPaper, CPropertyPage)

namespace {

constexpr float kMillimetresPerInch = 25.4f;
constexpr int kPortrait = 1, kLandscape = 2;
// The platform's "device fonts first" output precision.
constexpr BYTE kDevicePrecision = 5;

// Returns the page's own settings object if it has one, else a single static object. Because that
// object is shared, what one page stores in it is what another page without settings reads.
CStoredSetting& settingsOr(CStoredSetting* settings) {
    static CStoredSetting own;
    return settings != nullptr ? *settings : own;
}

// Fills a drop-down of the page with a helper that takes a combo box object.
void fillCombo(CWnd& page, UINT id, void (*fill)(CComboBox*)) {
    // The combo object only borrows the control's window. Detach must come before the end of the
    // function, or the CComboBox destructor would destroy the drop-down on the page.
    CComboBox combo;
    combo.Attach(::GetDlgItem(page.m_hWnd, static_cast<int>(id)));
    fill(&combo);
    combo.Detach();
}

// The integer settings take 1 or 0, while the check boxes give a bool.
int flagOf(bool checked) { return checked ? 1 : 0; }

// One folder of the page: its edit, its Browse button and the title of the folder dialog.
struct FolderField {
    // The browse id is also the key by which OnBrowse finds the row for a clicked button.
    UINT browse;
    UINT edit;
    UINT title;
    // A pointer to member, so one constant table serves whichever page object is applied to it,
    // and code can both read and replace that page's folder through it.
    CString CPrefDlgInitDirs::*value;
};

// Loading the button pictures, filling the edits and browsing all run over this table, so a new
// folder needs a row here, and also its own message map entry and its own lines for loading and
// storing the setting.
constexpr FolderField kFolderFields[] = {
    {IDC_PREF_BROWSE_TEMPLATES, IDC_PREF_TEMPLATE_DIR, IDS_SELECT_TEMPLATE_FOLDER, &CPrefDlgInitDirs::m_strTemplateFolder},
    {IDC_PREF_BROWSE_PROJECTS, IDC_PREF_PROJECT_DIR, IDS_SELECT_PROJECT_FOLDER, &CPrefDlgInitDirs::m_strProjectFolder},
    {IDC_PREF_BROWSE_BITMAPS, IDC_PREF_BITMAP_DIR, IDS_SELECT_BITMAP_FOLDER, &CPrefDlgInitDirs::m_strBitmapFolder},
    {IDC_PREF_BROWSE_FONTS, IDC_PREF_FONT_DIR, IDS_SELECT_FONT_FOLDER, &CPrefDlgInitDirs::m_strFontFolder}};

// Compares the last four characters without regard to case, so "Invoice.TPL" passes and "tpl" is
// turned away by the length test, which also keeps substr from starting before the string.
bool isTemplateName(const std::string& name) {
    if (name.size() < 4) return false;
    std::string extension = name.substr(name.size() - 4);
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char gives for characters above 127 where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".tpl";
}

// The error_code overload makes a missing or unreadable path come back as false instead of
// throwing.
bool folderExists(const CString& folder) {
    std::error_code error;
    return !folder.IsEmpty() && std::filesystem::is_directory(folder.GetString(), error);
}

}  // namespace

// General page.

CPrefDlgGeneral::CPrefDlgGeneral() : CPropertyPage(IDD_PREF_GENERAL) {}

BOOL CPrefDlgGeneral::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    CStoredSetting& settings = settingsOr(m_pSettings);
    // Everything starts at 0, so a getter that leaves its argument untouched means "off", or the
    // first style in a list.
    int time = 0, date = 0, covers = 0, mark = 0, after = 0, refresh = 0, panelFont = 0;
    settings.GetTimeFormat(time);
    settings.GetDateFormat(date);
    settings.GetSuppressCoverPages(covers);
    settings.GetMarkLanguageName(mark);
    settings.GetAddLanguageNameAfterString(after);
    settings.GetEnableAutoRefresh(refresh);
    settings.GetUsePanelFont(panelFont);
    CheckControl(*this, IDC_PREF_SUPPRESS_PAGEBREAKS, settings.GetSupressPagebreak());
    CheckControl(*this, IDC_PREF_GRID_LINES, settings.GetViewPageGridlines());
    CheckControl(*this, IDC_PREF_HIDE_EMPTY_TABLES, settings.GetHideEmptyTables());
    CheckControl(*this, IDC_PREF_SUPPRESS_COVERS, covers != 0);
    // One check box stands for two settings and is ticked if either is set. OnOK writes the same
    // value to both, so a stored pair of 1 and 0 opens as ticked and becomes 1 and 1 after OK.
    CheckControl(*this, IDC_PREF_LANGUAGE_NAME, mark != 0 || after != 0);
    CheckControl(*this, IDC_PREF_AUTO_REFRESH, refresh != 0);
    CheckControl(*this, IDC_PREF_PANEL_FONT, panelFont != 0);
    // The lists must be filled before CB_SETCURSEL, which fails on an empty combo box. The stored
    // style number is the position in the list.
    fillCombo(*this, IDC_PREF_TIME_FORMAT, &FillTimeStyleCombo);
    fillCombo(*this, IDC_PREF_DATE_FORMAT, &FillDateStyleCombo);
    SendDlgItemMessage(IDC_PREF_TIME_FORMAT, CB_SETCURSEL, static_cast<WPARAM>(time));
    SendDlgItemMessage(IDC_PREF_DATE_FORMAT, CB_SETCURSEL, static_cast<WPARAM>(date));
    return TRUE;
}

void CPrefDlgGeneral::OnOK() {
    CStoredSetting& settings = settingsOr(m_pSettings);
    // A list with nothing chosen keeps the first style rather than storing -1.
    const auto chosen = [&](UINT id) { return std::max(0, static_cast<int>(SendDlgItemMessage(id, CB_GETCURSEL))); };
    settings.SetDateFormat(chosen(IDC_PREF_DATE_FORMAT));
    settings.SetTimeFormat(chosen(IDC_PREF_TIME_FORMAT));
    settings.SetViewPageGridlines(IsControlChecked(*this, IDC_PREF_GRID_LINES));
    settings.SetSupressPagebreak(IsControlChecked(*this, IDC_PREF_SUPPRESS_PAGEBREAKS));
    const int languageName = flagOf(IsControlChecked(*this, IDC_PREF_LANGUAGE_NAME));
    settings.SetMarkLanguageName(languageName);
    settings.SetAddLanguageNameAfterString(languageName);
    settings.SetSuppressCoverPages(flagOf(IsControlChecked(*this, IDC_PREF_SUPPRESS_COVERS)));
    settings.SetEnableAutoRefresh(flagOf(IsControlChecked(*this, IDC_PREF_AUTO_REFRESH)));
    settings.SetUsePanelFont(flagOf(IsControlChecked(*this, IDC_PREF_PANEL_FONT)));
    const bool hideEmpty = IsControlChecked(*this, IDC_PREF_HIDE_EMPTY_TABLES);
    settings.SetHideEmptyTables(hideEmpty);
    // The choice lives in two places, the stored setting and this global flag, and both have to
    // change together.
    HideEmptyTablesFlag = flagOf(hideEmpty);
    CPropertyPage::OnOK();
}

// Folders page.

std::vector<std::string> ListTemplates(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overloads a failed open yields no entries, and a failed increment ends
    // the walk with the names collected so far.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (entry->is_regular_file(error) && isTemplateName(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The Browse entries are ranges of a single id each. ON_COMMAND_RANGE is used because it hands the
// control id to the handler, so one OnBrowse serves four buttons whose ids need not be
// consecutive.
BEGIN_MESSAGE_MAP(CPrefDlgInitDirs, CPropertyPage)
    ON_COMMAND_RANGE(IDC_PREF_LAST_TEMPLATE, IDC_PREF_EMPTY_TEMPLATE, OnChoiceClicked)
    ON_CBN_SELCHANGE(IDC_PREF_TEMPLATE_LIST, OnTemplateChosen)
    ON_COMMAND_RANGE(IDC_PREF_BROWSE_TEMPLATES, IDC_PREF_BROWSE_TEMPLATES, OnBrowse)
    ON_COMMAND_RANGE(IDC_PREF_BROWSE_PROJECTS, IDC_PREF_BROWSE_PROJECTS, OnBrowse)
    ON_COMMAND_RANGE(IDC_PREF_BROWSE_BITMAPS, IDC_PREF_BROWSE_BITMAPS, OnBrowse)
    ON_COMMAND_RANGE(IDC_PREF_BROWSE_FONTS, IDC_PREF_BROWSE_FONTS, OnBrowse)
    ON_BN_CLICKED(IDC_PREF_DEFAULT_FONTS, OnDefaultFonts)
END_MESSAGE_MAP()

CPrefDlgInitDirs::CPrefDlgInitDirs() : CPropertyPage(IDD_PREF_DIRECTORIES) {}

BOOL CPrefDlgInitDirs::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (const FolderField& field : kFolderFields) {
        // BM_SETIMAGE does not hand the bitmap over to the button, so the page keeps the CBitmap
        // objects alive for as long as the buttons show them.
        m_browsePictures.push_back(std::make_unique<CBitmap>());
        m_browsePictures.back()->LoadBitmap(IDB_BROWSE_FOLDER);
        SendDlgItemMessage(field.browse, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(*m_browsePictures.back())));
    }
    CStoredSetting& settings = settingsOr(m_pSettings);
    m_nInitialTemplate = settings.GetInitialTemplateSelection();
    // The choice is used below as an offset from IDC_PREF_LAST_TEMPLATE, so it has to lie in 0 to
    // 2, and the radio button ids have to be consecutive. A stored 7, for example, becomes 2.
    if (m_nInitialTemplate < 0 || m_nInitialTemplate > 2) m_nInitialTemplate = 2;
    settings.GetDefaultTemplate(m_strDefaultTemplate);
    settings.GetTemplateDirectory(m_strTemplateFolder);
    settings.GetProjectDirectory(m_strProjectFolder);
    settings.GetBitmapDirectory(m_strBitmapFolder);
    settings.GetFontDirectory(m_strFontFolder);
    for (const FolderField& field : kFolderFields) SetDlgItemText(field.edit, (this->*field.value).GetString());
    ::CheckRadioButton(m_hWnd, IDC_PREF_LAST_TEMPLATE, IDC_PREF_EMPTY_TEMPLATE, IDC_PREF_LAST_TEMPLATE + m_nInitialTemplate);
    // Needs the template folder and the default template name, so it comes after both have been
    // read from the settings.
    fillTemplates();
    // Choice 1 is the one that uses a named template; with the others the list stays visible but
    // disabled.
    EnableControls(*this, {IDC_PREF_TEMPLATE_LIST}, m_nInitialTemplate == 1);
    return TRUE;
}

// Rebuilds the template list from the current folder and makes m_strDefaultTemplate agree with it.
// m_templates and the drop-down hold the same names in the same order, which lets OnTemplateChosen
// turn a list position into a name.
void CPrefDlgInitDirs::fillTemplates() {
    SendDlgItemMessage(IDC_PREF_TEMPLATE_LIST, CB_RESETCONTENT);
    m_templates = ListTemplates(m_strTemplateFolder.GetString());
    for (const std::string& name : m_templates)
        SendDlgItemMessage(IDC_PREF_TEMPLATE_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // With no templates the default name is cleared too, so that OnOK does not store a name from
    // the previous folder.
    if (m_templates.empty()) {
        m_strDefaultTemplate.Empty();
        return;
    }
    const auto found = std::find(m_templates.begin(), m_templates.end(), std::string(m_strDefaultTemplate.GetString()));
    // If the default name is not in the folder, the first template takes its place. With "a.tpl"
    // and "b.tpl" present and a default of "c.tpl", the index is 0 and the default becomes
    // "a.tpl". The comparison is case-sensitive.
    const std::size_t index = found == m_templates.end() ? 0 : static_cast<std::size_t>(found - m_templates.begin());
    m_strDefaultTemplate = m_templates[index].c_str();
    SendDlgItemMessage(IDC_PREF_TEMPLATE_LIST, CB_SETCURSEL, index);
}

void CPrefDlgInitDirs::OnChoiceClicked(UINT id) {
    // Reverses the offset used in OnInitDialog: the first radio button gives 0, the last gives 2.
    m_nInitialTemplate = static_cast<int>(id - IDC_PREF_LAST_TEMPLATE);
    EnableControls(*this, {IDC_PREF_TEMPLATE_LIST}, m_nInitialTemplate == 1);
}

void CPrefDlgInitDirs::OnTemplateChosen() {
    const int index = static_cast<int>(SendDlgItemMessage(IDC_PREF_TEMPLATE_LIST, CB_GETCURSEL));
    // CB_GETCURSEL returns -1 when nothing is chosen; the range check then leaves the default
    // template as it was.
    if (index >= 0 && index < static_cast<int>(m_templates.size()))
        m_strDefaultTemplate = m_templates[static_cast<std::size_t>(index)].c_str();
}

void CPrefDlgInitDirs::OnBrowse(UINT id) {
    for (const FolderField& field : kFolderFields) {
        if (field.browse != id) continue;
        // A reference into the page object, so assigning to it below changes the folder member
        // that OnOK stores.
        CString& value = this->*field.value;
        // The folder dialog's title is the field's; the presenter is asked for the start folder only.
        const std::string start = folderExists(value) ? value.GetString() : "c:\\";
        const std::optional<std::string> chosen = grid::AskForFolder(start);
        // Cancelling the folder dialog leaves the member, the edit and the template list
        // untouched.
        if (!chosen) return;
        value = chosen->c_str();
        SetDlgItemText(field.edit, value.GetString());
        // A new template folder makes the old list and default name obsolete, so both are rebuilt.
        // The folder is kept even if it holds no template; the user is only told about it.
        if (id == IDC_PREF_BROWSE_TEMPLATES) {
            fillTemplates();
            if (m_templates.empty())
                ::MessageBox(m_hWnd, Text(IDS_NO_TEMPLATE_IN_FOLDER).GetString(), nullptr, MB_OK | MB_ICONINFORMATION);
        } else if (id == IDC_PREF_BROWSE_FONTS) {
            takeFontFolder(value);
        }
        return;
    }
}

// Puts the fonts folder back to the program folder after a confirmation, by the same path as
// browsing: member, edit, then takeFontFolder.
void CPrefDlgInitDirs::OnDefaultFonts() {
    if (::MessageBox(m_hWnd, Text(IDS_RESET_FONT_FOLDER).GetString(), nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_strFontFolder = GetProgramFolder();
    SetDlgItemText(IDC_PREF_FONT_DIR, m_strFontFolder.GetString());
    takeFontFolder(m_strFontFolder);
}

// The fonts folder is stored at once, so Cancel keeps it.
void CPrefDlgInitDirs::takeFontFolder(const CString& folder) {
    settingsOr(m_pSettings).SetFontDirectory(folder);
    // The sink is optional. It is called after the setting is stored, so a receiver that reads the
    // settings already finds the new folder.
    if (m_fontFolderSink) m_fontFolderSink(folder);
}

// Stores the members as the handlers left them. The fonts folder is absent because takeFontFolder
// has already written it.
void CPrefDlgInitDirs::OnOK() {
    CStoredSetting& settings = settingsOr(m_pSettings);
    settings.SetInitialTemplateSelection(m_nInitialTemplate);
    settings.SetDefaultTemplate(m_strDefaultTemplate);
    settings.SetTemplateDirectory(m_strTemplateFolder);
    settings.SetProjectDirectory(m_strProjectFolder);
    settings.SetBitmapDirectory(m_strBitmapFolder);
    CPropertyPage::OnOK();
}

// Paper page.

BEGIN_MESSAGE_MAP(CPrefDlgPaper, CPropertyPage)
    ON_COMMAND_RANGE(IDC_PAPER_PORTRAIT, IDC_PAPER_PORTRAIT, OnOrientationClicked)
    ON_COMMAND_RANGE(IDC_PAPER_LANDSCAPE, IDC_PAPER_LANDSCAPE, OnOrientationClicked)
    ON_LBN_SELCHANGE(IDC_PAPER_LIST, OnPaperChosen)
    ON_BN_CLICKED(IDC_PAPER_PRINTER_SETUP, OnPrinterSetup)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
END_MESSAGE_MAP()

CPrefDlgPaper::CPrefDlgPaper() : CPropertyPage(IDD_PREF_PAPER) {}

CPrefDlgPaper::~CPrefDlgPaper() = default;

// Unit 1 means inches and every other value means millimetres. A length of 297 mm becomes 297 /
// 25.4, about 11.69, in inches. The string resources supply the printf-style pattern, so each
// needs exactly one floating-point placeholder.
CString CPrefDlgPaper::FormatSize(float millimetres, int unit) {
    CString text;
    if (unit == 1)
        text.Format(Text(IDS_SIZE_INCH).GetString(), millimetres / kMillimetresPerInch);
    else
        text.Format(Text(IDS_SIZE_MM).GetString(), millimetres);
    return text;
}

BOOL CPrefDlgPaper::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Index 0 is portrait and 1 is landscape, the order refresh relies on. The pictures must be
    // loaded before fill, because refresh dereferences them.
    const UINT pictures[2] = {IDB_PORTRAIT, IDB_LANDSCAPE};
    for (int k = 0; k < 2; ++k) {
        m_orientationPictures[k] = std::make_unique<CBitmap>();
        m_orientationPictures[k]->LoadBitmap(pictures[k]);
    }
    // The size boxes only display the size of the chosen paper, so they and their spin buttons are
    // disabled.
    EnableControls(*this, {IDC_PAPER_HEIGHT, IDC_PAPER_WIDTH, IDC_PAPER_HEIGHT_SPIN, IDC_PAPER_WIDTH_SPIN}, false);
    fill();
    return TRUE;
}

// Reloads the whole page from the device: paper names, current paper, orientation and, through
// refresh, the sizes and preview. It runs when the page opens and again after the printer setup.
// Without a device it does nothing.
void CPrefDlgPaper::fill() {
    if (m_pDevice == nullptr) return;
    SendDlgItemMessage(IDC_PAPER_LIST, LB_RESETCONTENT);
    for (int i = 0; i < m_pDevice->GetPaperCount(); ++i) {
        const CString name = m_pDevice->GetPaperName(i);
        // Entries are added in device order, and the handlers pass a list position back to the
        // device as the paper index, so the list box must not sort them.
        SendDlgItemMessage(IDC_PAPER_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    }
    // A custom paper is shown as the last entry: with 5 papers that is index 4. Any other paper
    // uses the device's own index.
    const int index = m_pDevice->IsCustomPaper() ? m_pDevice->GetPaperCount() - 1 : m_pDevice->GetPaperIndex();
    SendDlgItemMessage(IDC_PAPER_LIST, LB_SETCURSEL, static_cast<WPARAM>(index));
    const bool portrait = m_pDevice->GetOrientation() == kPortrait;
    ::CheckRadioButton(m_hWnd, IDC_PAPER_PORTRAIT, IDC_PAPER_LANDSCAPE, portrait ? IDC_PAPER_PORTRAIT : IDC_PAPER_LANDSCAPE);
    refresh();
}

bool CPrefDlgPaper::landscape() const { return IsControlChecked(*this, IDC_PAPER_LANDSCAPE); }

// Derives the sizes, picture, printer name and preview from what the list and radio buttons show
// at that moment. The selection must therefore be set before this is called.
void CPrefDlgPaper::refresh() {
    const int index = static_cast<int>(SendDlgItemMessage(IDC_PAPER_LIST, LB_GETCURSEL));
    // The device gives tenths of a millimetre, so 2970 becomes 297.0. With no device or no
    // selected paper both sizes are 0, and drawPreview then draws nothing.
    const float length = m_pDevice != nullptr && index >= 0 ? m_pDevice->GetPaperLength(index) / 10.0f : 0;
    const float width = m_pDevice != nullptr && index >= 0 ? m_pDevice->GetPaperWidth(index) / 10.0f : 0;
    // The device's length and width are taken as portrait sizes and swapped for landscape: a 297
    // by 210 paper gets height 210 and width 297.
    m_fHeight = landscape() ? width : length;
    m_fWidth = landscape() ? length : width;
    SetDlgItemText(IDC_PAPER_HEIGHT, FormatSize(m_fHeight, m_nUnit).GetString());
    SetDlgItemText(IDC_PAPER_WIDTH, FormatSize(m_fWidth, m_nUnit).GetString());
    const HBITMAP picture = *m_orientationPictures[landscape() ? 1 : 0];
    SendDlgItemMessage(IDC_PAPER_ORIENTATION_PICTURE, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    if (m_pDevice != nullptr) SetDlgItemText(IDC_PAPER_PRINTER, m_pDevice->GetDescription().GetString());
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// The clicked id is not needed, as landscape() reads the button itself. The device is told at
// once, before OK.
void CPrefDlgPaper::OnOrientationClicked(UINT) {
    if (m_pDevice != nullptr) m_pDevice->SetOrientation(landscape() ? kLandscape : kPortrait);
    refresh();
}

void CPrefDlgPaper::OnPaperChosen() {
    const int index = static_cast<int>(SendDlgItemMessage(IDC_PAPER_LIST, LB_GETCURSEL));
    if (m_pDevice != nullptr && index >= 0) m_pDevice->SelectPaper(index);
    refresh();
}

void CPrefDlgPaper::OnPrinterSetup() {
    if (m_pDevice == nullptr) return;
    // The user may have picked another printer with other papers, so on success the list is
    // rebuilt, not just refreshed.
    if (m_pDevice->PrintSetup(1, 1, PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_NOSELECTION, 0, 0)) fill();
}

LRESULT CPrefDlgPaper::OnPaintMessage(WPARAM, LPARAM) {
    // BeginPaint also validates the invalid region. Without it Windows would keep sending
    // WM_PAINT, so it is called even when drawPreview returns early.
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    drawPreview(dc);
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

// The paper at most 85 % of the area's width and height, centred, with a
// shadow and its width and height written along its edges.
void CPrefDlgPaper::drawPreview(HDC dc) {
    const HWND frame = ::GetDlgItem(m_hWnd, IDC_PAPER_PREVIEW);
    // Sizes of zero would lead to a division by zero in the scaling below.
    if (frame == nullptr || m_fWidth <= 0 || m_fHeight <= 0) return;
    // GetWindowRect gives screen coordinates, while the device context draws in the page's client
    // coordinates. The mapping handles the RECT as two points.
    RECT area;
    ::GetWindowRect(frame, &area);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    // Fits the width first and falls back to the height if the paper gets too tall. For a 200 by
    // 200 area and paper of 210 by 297, w is 170 and h is 240; that exceeds 170, so h becomes 170
    // and w becomes 120, placed 40 from the left and 15 from the top.
    int w = static_cast<int>(0.85 * areaWidth);
    int h = static_cast<int>(w * m_fHeight / m_fWidth);
    if (h > 0.85 * areaHeight) {
        h = static_cast<int>(0.85 * areaHeight);
        w = static_cast<int>(h * m_fWidth / m_fHeight);
    }
    const int left = area.left + (areaWidth - w) / 2, top = area.top + (areaHeight - h) / 2;
    const HBRUSH background = ::GetSysColorBrush(COLOR_MENU);
    ::FillRect(dc, &area, background);
    // The shadow is the paper's rectangle moved by a thirtieth of its size, 4 right and 5 down for
    // a 120 by 170 sheet. It is painted first so that the white sheet covers all but its right and
    // lower edges.
    const RECT shadow = {left + w / 30, top + h / 30, left + w + w / 30, top + h + h / 30};
    const HBRUSH black = reinterpret_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    ::FillRect(dc, &shadow, black);
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
    const HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::Rectangle(dc, left, top, left + w, top + h);
    LOGFONT face{};
    // A negative height asks for a character height of 12 units rather than a cell height, in
    // keeping with the 12-unit text strips below.
    face.lfHeight = -12;
    face.lfWeight = FW_NORMAL;
    face.lfCharSet = ANSI_CHARSET;
    face.lfOutPrecision = kDevicePrecision;
    face.lfPitchAndFamily = FF_ROMAN;
    // Copies at most LF_FACESIZE - 1 characters into the zeroed structure, so the name stays
    // terminated.
    std::strncpy(face.lfFaceName, "Helvetica", LF_FACESIZE - 1);
    // This font is the only drawing object created here, so it alone is deleted at the end, after
    // the old font has been selected back. The system and stock brushes and the stock pen must not
    // be deleted.
    const HFONT font = ::CreateFontIndirect(&face);
    const HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    CString width, height;
    width.Format(Text(IDS_SIZE_MM).GetString(), m_fWidth);
    height.Format(Text(IDS_SIZE_MM).GetString(), m_fHeight);
    RECT top_strip = {left, top + 2, left + w, top + 14};
    ::DrawText(dc, width.GetString(), -1, &top_strip, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    // A strip 12 units high around the middle of the left edge: for h = 170 it runs from top + 79
    // to top + 91.
    RECT side_strip = {left + 2, top + h / 2 - 6, left + w, top + h / 2 + 6};
    ::DrawText(dc, height.GetString(), -1, &side_strip, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(font));
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
}

void CPrefDlgPaper::OnOK() {
    // Without a window there are no controls to read, so the device keeps its state.
    if (m_pDevice != nullptr && m_hWnd != nullptr) {
        m_pDevice->SetOrientation(landscape() ? kLandscape : kPortrait);
        const int index = static_cast<int>(SendDlgItemMessage(IDC_PAPER_LIST, LB_GETCURSEL));
        if (index >= 0) m_pDevice->SelectPaper(index);
        // Called last, once both the orientation and the paper have reached the device.
        m_pDevice->ComputePageSize();
    }
    CPropertyPage::OnOK();
}
