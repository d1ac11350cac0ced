/*
 * Runs the property sheet of a keypad model: three pages edit copies of its settings, and the
 * changes are written back after OK. The sheet's constructor copies each setting into the pages
 * and keeps some of the opening values for comparison. A page's OnApply reads its controls and
 * sets m_applied, which tells ApplyChanges to take that page over. From there a change goes one of
 * two ways: through undoable into a single undo step, or through setDirect straight into the
 * model's properties.
 */
#include "keypad/ModelSheet.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <variant>

#include "afxui/CDialog.h"
#include "afxui/CFileDialog.h"
#include "afxui/MessageMap.h"
#include "diagram/ODCommands.h"
#include "keypad/MirKeyModel.h"
#include "win32/ini.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/controls.h"

namespace keypad {

namespace {

using M = CMirKeyModel;
// The position matters: entry i is the fallback for string 61471 + i and stands for bit i of the
// associated fields.
constexpr const char* kFieldKinds[] = {"Decimal Numeric Field", "Hex Numeric Field", "ASCII", "Message"};
constexpr int kFieldKindCount = 4;
// The limits of the settings file's reads: all key names, and one value.
constexpr DWORD kModelNamesSize = 10000;
constexpr DWORD kModelValueSize = 100;

CString loadText(UINT id, const char* fallback) {
    CString text;
    if (!text.LoadString(id)) text = fallback;
    return text;
}

void fillCombo(CWnd* page, int id, std::initializer_list<CString> texts) {
    CWnd* list = page->GetDlgItem(id);
    if (list == nullptr) return;
    list->SendMessage(CB_RESETCONTENT);
    for (const CString& text : texts) list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

// The combo shows the second item for a stored 2 and the first otherwise.
int alignmentIndex(int stored) { return stored == 2 ? 1 : 0; }
// Reverses alignmentIndex for 0 and 2. Another stored value, such as 1, shows as the first item
// and comes back as 0.
int alignmentValue(int index) { return index == 1 ? 2 : 0; }

std::filesystem::path programFolder() {
    char path[4096] = "";
    GetModuleFileName(nullptr, path, sizeof path);
    return std::filesystem::path(path).parent_path();
}

}  // namespace

// The combos have to be filled before the closing UpdateData, because DDX_CBIndex can select only
// items that already exist.
BOOL CODMirModelPPGeneral::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    fillCombo(this, ColorsList, {"2", "16", "256"});
    fillCombo(this, HorzAlignList, {loadText(61466, "Left"), loadText(61467, "Right")});
    fillCombo(this, VertAlignList, {loadText(61468, "Top"), loadText(61469, "Bottom")});
    fillCombo(this, HorzFromList, {"Border", "Field"});
    fillCombo(this, VertFromList, {"Border", "Field"});
    if (CWnd* fields = GetDlgItem(FieldList))
        for (int i = 0; i < kFieldKindCount; ++i) {
            fields->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadText(61471 + i, kFieldKinds[i]).GetString()));
            // Bit i selects item i: an m_fields of 5, binary 101, selects the first and third
            // kinds.
            fields->SendMessage(LB_SETSEL, (m_fields >> i) & 1, i);
        }
    // CB_SELECTSTRING matches by prefix from the top of the list, so 2 finds "2" ahead of "256". A
    // count that matches no item leaves the combo without a selection, and OnApply then keeps
    // m_colors as it is.
    if (CWnd* colours = GetDlgItem(ColorsList))
        colours->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(std::to_string(m_colors).c_str()));
    UpdateData(FALSE);
    return TRUE;
}

void CODMirModelPPGeneral::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    DDX_Text(exchange, NameEdit, m_name);
    DDX_Check(exchange, AvoidCheck, m_avoid);
    DDX_CBIndex(exchange, HorzAlignList, m_horzAlign);
    DDX_CBIndex(exchange, VertAlignList, m_vertAlign);
    DDX_CBIndex(exchange, HorzFromList, m_horzFrom);
    DDX_CBIndex(exchange, VertFromList, m_vertFrom);
    DDX_Check(exchange, AbsoluteCheck, m_absolute);
}

// A failed exchange returns FALSE, which keeps the sheet open. Colour count and field kinds are
// read here by hand because DoDataExchange does not cover them.
BOOL CODMirModelPPGeneral::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    if (CWnd* colours = GetDlgItem(ColorsList)) {
        const auto index = colours->SendMessage(CB_GETCURSEL);
        char text[16] = "";
        // The length excludes the terminator, so it must stay below the buffer size for the text
        // to fit.
        if (index >= 0 && colours->SendMessage(CB_GETLBTEXTLEN, index) < LRESULT(sizeof text)) {
            colours->SendMessage(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
            m_colors = std::atoi(text);
        }
    }
    if (CWnd* fields = GetDlgItem(FieldList)) {
        m_fields = 0;
        for (int i = 0; i < kFieldKindCount; ++i)
            if (fields->SendMessage(LB_GETSEL, i) > 0) m_fields |= 1 << i;
    }
    m_applied = true;
    return CPropertyPage::OnApply();
}

BEGIN_MESSAGE_MAP(CODMirModelPPBgnd, CPropertyPage)
    ON_BN_CLICKED(CODMirModelPPBgnd::BrowseButton, OnBrowse)
END_MESSAGE_MAP()

std::array<CODMirModelPPBgnd::ColourChoice, 5> CODMirModelPPBgnd::colourChoices() {
    // OnInitDialog and OnApply both walk this list and pair it with m_openedLine by position, so
    // the order has to be the same for both.
    return {{{m_faceCombo, FaceList, m_face},
             {m_shadowCombo, ShadowList, m_shadow},
             {m_lineCombo, LineList, m_line},
             {m_backCombo, ColorList, m_back},
             {m_transparentCombo, TransparentList, m_transparent}}};
}

BOOL CODMirModelPPBgnd::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    std::size_t at = 0;
    for (ColourChoice& c : colourChoices()) {
        c.combo.SubclassDlgItem(c.id, this);
        c.combo.FillColors(m_palette);
        c.combo.SelectColor(c.colour);
        m_openedLine[at++] = c.combo.GetCurSel();
    }
    UpdateData(FALSE);
    return TRUE;
}

void CODMirModelPPBgnd::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    DDX_Text(exchange, BitmapEdit, m_bitmap);
    DDX_Check(exchange, BorderCheck, m_border);
}

void CODMirModelPPBgnd::OnBrowse() {
    CFileDialog dialog(TRUE, "*.bmp", nullptr, OFN_HIDEREADONLY, loadText(61465, "Bitmaps (*.bmp)|*.bmp|").GetString());
    if (dialog.DoModal() != IDOK) return;
    m_bitmap = dialog.GetPathName();
    // OnApply refills m_bitmap from the edit control, so a path kept in the member alone would be
    // lost.
    SetDlgItemText(BitmapEdit, m_bitmap.GetString());
}

BOOL CODMirModelPPBgnd::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    // A colour is replaced only if its combo now stands on another line than at opening. A stored
    // colour that the list cannot show exactly thus survives an OK that leaves its combo alone.
    std::size_t at = 0;
    for (ColourChoice& c : colourChoices())
        if (c.combo.GetCurSel() != m_openedLine[at++]) c.colour = c.combo.GetSelectedColor();
    m_applied = true;
    return CPropertyPage::OnApply();
}

// The "Panel Model" section maps a display name to the section with its sizes. With Small=P1 there
// and Rows=4, Columns=20, CharWidth=8, CharHeight=8 under [P1], the entry is {Small, 4, 20, 8, 8}.
// A missing size reads as 0.
std::vector<PanelModelEntry> ReadPanelModels(const std::filesystem::path& file) {
    std::vector<PanelModelEntry> models;
    const std::string path = file.string();
    std::vector<char> names(kModelNamesSize, '\0');
    // A null key name asks for the names of all keys in the section, each ended by a NUL. The
    // names "A" and "BC" give a length of 5, and at moves through 0, 2 and 5, where the loop ends.
    const DWORD length = GetPrivateProfileString("Panel Model", nullptr, "", names.data(), kModelNamesSize, path.c_str());
    for (std::size_t at = 0; at < length && names[at] != '\0';) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        char section[kModelValueSize] = "";
        GetPrivateProfileString("Panel Model", name.c_str(), "", section, kModelValueSize, path.c_str());
        auto number = [&](const char* key) { return static_cast<int>(GetPrivateProfileInt(section, key, 0, path.c_str())); };
        models.push_back({name, number("Rows"), number("Columns"), number("CharWidth"), number("CharHeight")});
    }
    return models;
}

BEGIN_MESSAGE_MAP(CODMirModelPPPanel, CPropertyPage)
    ON_CBN_SELCHANGE(CODMirModelPPPanel::ModelList, OnModelChange)
END_MESSAGE_MAP()

BOOL CODMirModelPPPanel::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_models = ReadPanelModels(m_modelsFile.empty() ? programFolder() / "displays.ini" : m_modelsFile);
    // OnModelChange uses the combo index as an index into m_models, so the items have to stand in
    // the same order as the entries.
    if (CWnd* list = GetDlgItem(ModelList))
        for (const PanelModelEntry& model : m_models)
            list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(model.name.c_str()));
    UpdateData(FALSE);
    return TRUE;
}

// Fills the edit controls from the chosen model: 4 rows of 20 characters of 8 by 8 pixels give a
// grid of 8 by 8 and a panel of 160 by 32. The members follow when OnApply reads the controls, so
// the limits in DoDataExchange apply to these values too.
void CODMirModelPPPanel::OnModelChange() {
    CWnd* list = GetDlgItem(ModelList);
    const auto index = list ? list->SendMessage(CB_GETCURSEL) : -1;
    if (index < 0 || index >= static_cast<LRESULT>(m_models.size())) return;
    const PanelModelEntry& model = m_models[static_cast<std::size_t>(index)];
    SetDlgItemInt(GridWidthEdit, model.charWidth, TRUE);
    SetDlgItemInt(GridHeightEdit, model.charHeight, TRUE);
    SetDlgItemInt(PanelWidthEdit, model.columns * model.charWidth, TRUE);
    SetDlgItemInt(PanelHeightEdit, model.rows * model.charHeight, TRUE);
}

// MFC expects a DDV check right after the DDX call of the same control, since a failure returns
// the focus to the control exchanged last. On saving, a value outside its limits makes UpdateData
// fail, and OnApply then refuses.
void CODMirModelPPPanel::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    DDX_Text(exchange, GridWidthEdit, m_gridWidth);
    DDV_MinMaxInt(exchange, m_gridWidth, 4, 1024);
    DDX_Text(exchange, GridHeightEdit, m_gridHeight);
    DDV_MinMaxInt(exchange, m_gridHeight, 4, 1024);
    DDX_Text(exchange, PanelWidthEdit, m_panelWidth);
    DDV_MinMaxInt(exchange, m_panelWidth, 32, 1024);
    DDX_Text(exchange, PanelHeightEdit, m_panelHeight);
    DDV_MinMaxInt(exchange, m_panelHeight, 12, 1024);
}

BOOL CODMirModelPPPanel::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    m_applied = true;
    return CPropertyPage::OnApply();
}

// Adds missing settings to the model at once, outside the undo history, so they stay even if the
// sheet is cancelled. The model has to outlive the sheet, which works on it by reference and gives
// the background page a pointer to its palette.
CODMirModelPropSheet::CODMirModelPropSheet(CMirKeyModel& model, const diagram::CODViewport& viewport)
    : CPropertySheet(loadText(61470, "Model properies").GetString()), m_model(model), m_viewport(viewport) {
    diagram::CODPropertyContainer& p = model.Properties();
    // Files of older versions lack these settings.
    auto ensure = [&](int id, diagram::ODPropertyValue value) {
        if (!p.Has(id)) p.Set(id, std::move(value));
    };
    ensure(M::KeyboardName, std::string("Default Kbd Name"));
    ensure(M::BackgroundBitmap, std::string());
    ensure(M::AbsoluteCoordinates, int32_t{0});
    ensure(M::Border, int32_t{0});
    ensure(M::BorderFaceColor, diagram::ODColor{0xC0C0C0});
    ensure(M::BorderShadowColor, diagram::ODColor{0x505050});
    ensure(M::BorderLineColor, diagram::ODColor{0});
    ensure(M::BackColor, diagram::ODColor{0xFFFFFF});

    // These members keep the values from opening; the apply methods compare the pages with them to
    // find what changed.
    m_colors = p.GetInt(M::NumColors);
    m_gridWidth = p.GetInt(M::GridWidth);
    m_gridHeight = p.GetInt(M::GridHeight);
    m_panelWidth = p.GetInt(M::PanelWidth);
    m_panelHeight = p.GetInt(M::PanelHeight);
    m_name = p.GetText(M::KeyboardName);
    m_bitmap = p.GetText(M::BackgroundBitmap);

    m_general.m_colors = m_colors;
    m_general.m_avoid = p.GetInt(M::AvoidField);
    m_general.m_horzFrom = p.GetInt(M::HorzFrom);
    m_general.m_vertFrom = p.GetInt(M::VertFrom);
    m_general.m_horzAlign = alignmentIndex(p.GetInt(M::HorzAlignment));
    m_general.m_vertAlign = alignmentIndex(p.GetInt(M::VertAlignment));
    m_general.m_fields = p.GetInt(M::AssociatedFields);
    m_general.m_name = m_name.c_str();
    m_general.m_absolute = p.GetInt(M::AbsoluteCoordinates);
    m_background.m_palette = &model.GetPalette();
    m_background.m_bitmap = m_bitmap.c_str();
    m_background.m_border = p.GetInt(M::Border);
    m_background.m_face = static_cast<COLORREF>(p.GetInt(M::BorderFaceColor));
    m_background.m_shadow = static_cast<COLORREF>(p.GetInt(M::BorderShadowColor));
    m_background.m_line = static_cast<COLORREF>(p.GetInt(M::BorderLineColor));
    m_background.m_back = static_cast<COLORREF>(p.GetInt(M::BackColor));
    m_background.m_transparent = static_cast<COLORREF>(p.GetInt(M::TransparentColor));
    m_panel.m_gridWidth = m_gridWidth;
    m_panel.m_gridHeight = m_gridHeight;
    m_panel.m_panelWidth = m_panelWidth;
    m_panel.m_panelHeight = m_panelHeight;
    AddPage(&m_general);
    AddPage(&m_background);
    AddPage(&m_panel);
}

// Needs the m_step that ApplyChanges creates, so it may be called only from the apply methods
// running inside it.
void CODMirModelPropSheet::undoable(int id, diagram::ODPropertyValue value) {
    m_step->Add(std::make_unique<diagram::CODPropertyCommand>(std::vector<diagram::CODComponent*>{&m_model}, id,
                                                              std::move(value)));
}

// These settings bypass the undo history, so the model's Do does not mark
// them; a value other than the one the sheet opened with still leaves a
// keypad to save. A number and a colour of the same value are the same
// setting, as the keypad file and image read them: the one held stays.
void CODMirModelPropSheet::setDirect(int id, diagram::ODPropertyValue value) {
    diagram::CODPropertyContainer& p = m_model.Properties();
    const diagram::ODPropertyValue* held = p.Find(id);
    const auto number = [](const diagram::ODPropertyValue& v) -> std::optional<int32_t> {
        if (const auto* n = std::get_if<int32_t>(&v)) return *n;
        if (const auto* c = std::get_if<diagram::ODColor>(&v)) return static_cast<int32_t>(c->value);
        return std::nullopt;
    };
    // If either side is neither a number nor a colour, as with text, type and value both have to
    // match. A setting the model lacks counts as changed.
    const bool same = held != nullptr && (number(*held) && number(value) ? *number(*held) == *number(value)
                                                                         : *held == value);
    if (same) return;
    m_model.SetModified(true);
    p.Set(id, std::move(value));
}

void CODMirModelPropSheet::ApplyChanges() {
    // Everything one OK changes is one step of the undo history.
    m_step = std::make_unique<diagram::CODMacroCommand>();
    // A page the user never opened gets no OnApply, so its flag stays unset and it is skipped.
    if (m_panel.m_applied) applyPanel();
    if (m_general.m_applied) applyGeneral();
    if (m_background.m_applied) applyBackground();
    // An empty step is dropped, so an OK without undoable changes adds nothing to the history.
    if (!m_step->IsEmpty()) m_model.Do(std::move(m_step));
    m_step.reset();
    // These two are written even if the general page was not applied; it then still holds the
    // values copied by the constructor.
    setDirect(M::AbsoluteCoordinates, int32_t{m_general.m_absolute});
    setDirect(M::AssociatedFields, int32_t{m_general.m_fields});
    m_model.NotifyObservers(nullptr, nullptr);
}

// Where the keys will lie on the grid: a grid change moves and scales every
// key by new / old grid.
PanelRect CODMirModelPropSheet::keypadOnGrid(int gridWidth, int gridHeight) const {
    const PanelRect keys = m_model.GetKeypadRect(m_viewport);
    if (gridWidth == m_gridWidth && gridHeight == m_gridHeight) return keys;
    // The division has to be done in double: going from a grid of 8 to 12 scales by 1.5, so a
    // right edge of 160 moves to 240, while integers would give a factor of 1.
    const double sx = double(gridWidth) / m_gridWidth;
    const double sy = double(gridHeight) / m_gridHeight;
    return {diagram::RoundHalfAway(keys.left * sx), diagram::RoundHalfAway(keys.top * sy),
            diagram::RoundHalfAway(keys.right * sx), diagram::RoundHalfAway(keys.bottom * sy)};
}

// Checks grid and panel together, measuring the keys as they will lie on the new grid. Settings
// that differ from the opening values go into the undo step, and one message reports a refusal of
// either part.
void CODMirModelPropSheet::applyPanel() {
    const bool gridChanged = m_panel.m_gridWidth != m_gridWidth || m_panel.m_gridHeight != m_gridHeight;
    const bool panelChanged = m_panel.m_panelWidth != m_panelWidth || m_panel.m_panelHeight != m_panelHeight;
    if (!gridChanged && !panelChanged) return;
    const PanelRect keys = keypadOnGrid(m_panel.m_gridWidth, m_panel.m_gridHeight);
    // Right and bottom lie one past the last pixel, so keys with a right edge of 160 still fit a
    // panel 160 wide.
    const auto fits = [&](int width, int height) { return keys.right - 1 < width && keys.bottom - 1 < height; };
    // A panel that would cut the keys is refused, and so is a grid on which
    // the keys would leave the panel; what still fits is applied.
    const bool panelFits = panelChanged && fits(m_panel.m_panelWidth, m_panel.m_panelHeight);
    // A grid may rely on the new panel if that is accepted, or else on the old one. If the keys
    // grow to 240, a new panel of 200 is refused, but the grid still goes through when the old
    // panel is 300 wide and tall enough.
    const bool gridFits = gridChanged && (panelFits || fits(m_panelWidth, m_panelHeight));
    if (gridFits) {
        if (m_panel.m_gridWidth != m_gridWidth) undoable(M::GridWidth, int32_t{m_panel.m_gridWidth});
        if (m_panel.m_gridHeight != m_gridHeight) undoable(M::GridHeight, int32_t{m_panel.m_gridHeight});
    }
    if (panelFits) {
        if (m_panel.m_panelWidth != m_panelWidth) undoable(M::PanelWidth, int32_t{m_panel.m_panelWidth});
        if (m_panel.m_panelHeight != m_panelHeight) undoable(M::PanelHeight, int32_t{m_panel.m_panelHeight});
    }
    if (gridChanged != gridFits || panelChanged != panelFits)
        ::MessageBox(nullptr, loadText(61458, "Keyboard too big").GetString(), nullptr, MB_OK);
}

void CODMirModelPropSheet::applyGeneral() {
    // The colour count goes into the undo step and is also passed to the model directly, so both
    // calls belong together.
    if (m_general.m_colors != m_colors) {
        undoable(M::NumColors, int32_t{m_general.m_colors});
        m_model.SetColorCount(m_general.m_colors);
    }
    if (std::string(m_general.m_name.GetString()) != m_name)
        undoable(M::KeyboardName, std::string(m_general.m_name.GetString()));
    setDirect(M::AvoidField, int32_t{m_general.m_avoid});
    setDirect(M::HorzFrom, int32_t{m_general.m_horzFrom});
    setDirect(M::VertFrom, int32_t{m_general.m_vertFrom});
    setDirect(M::HorzAlignment, int32_t{alignmentValue(m_general.m_horzAlign)});
    setDirect(M::VertAlignment, int32_t{alignmentValue(m_general.m_vertAlign)});
}

void CODMirModelPropSheet::applyBackground() {
    const std::string bitmap = m_background.m_bitmap.GetString();
    if (bitmap != m_bitmap) {
        undoable(M::BackgroundBitmap, bitmap);
        // The old image is cleared before loading, so neither an empty path nor a failed load
        // leaves it behind. On failure the new path still goes into the undo step.
        m_model.ClearBackgroundImage();
        if (!bitmap.empty() && !m_model.LoadBackgroundImage(bitmap)) {
            const CString text = loadText(61459, "Can't load bitmap:") + bitmap.c_str();
            ::MessageBox(nullptr, text.GetString(), nullptr, MB_OK);
        }
    }
    setDirect(M::Border, int32_t{m_background.m_border});
    setDirect(M::TransparentColor, diagram::ODColor{m_background.m_transparent});
    setDirect(M::BorderFaceColor, diagram::ODColor{m_background.m_face});
    setDirect(M::BorderShadowColor, diagram::ODColor{m_background.m_shadow});
    setDirect(M::BorderLineColor, diagram::ODColor{m_background.m_line});
    setDirect(M::BackColor, diagram::ODColor{m_background.m_back});
}

// Returns false on cancel, before ApplyChanges has written a page's values to the model; true
// means OK was pressed, even if nothing changed.
bool ShowModelProperties(CMirKeyModel& model, const diagram::CODViewport& viewport) {
    CODMirModelPropSheet sheet(model, viewport);
    if (sheet.DoModal() != IDOK) return false;
    sheet.ApplyChanges();
    return true;
}

}  // namespace keypad
