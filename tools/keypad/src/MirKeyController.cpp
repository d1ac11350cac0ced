/*
 * Turns menu commands and mouse events of the keypad editor into changes to the key model, and
 * keeps the canvas and status panes in line with it. Panel and grid sizes are held by the model in
 * pixels, while the canvas works in logical units, so sizes and positions are converted through
 * the viewport. Commands that can alter the grid share one pattern: note the old grid, store the
 * symbol geometry, change the model, then let followGrid rescale the symbols. Insertion runs in
 * two steps, startInsert to prepare a symbol and PlaceInsert to drop it.
 */
#include "keypad/MirKeyController.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

#include "afx/CString.h"
#include "win32/messagebox.h"
#include "win32/resources.h"
#include "keypad/MirButton.h"
#include "keypad/SymValue.h"

namespace keypad {

namespace {

constexpr UINT kOutOfBounds = 61449;
constexpr UINT kScaleOneOnly = 61452;
// Value box font sizes.
constexpr int32_t kFontDouble = 1;
constexpr int32_t kFontLarge = 2;
constexpr int32_t kFontExtraLarge = 3;

void showMessage(UINT id, const char* fallback) {
    CString text;
    if (!text.LoadString(id)) text = fallback;
    MessageBox(nullptr, text.GetString(), nullptr, MB_OK);
}

// Gives null for a null component or one that is no symbol; the interface check is what makes the
// static cast valid.
CODMirSymbol* asSymbol(diagram::CODComponent* component) {
    return component && component->QueryGuid(IID_IODMirSymbol) ? static_cast<CODMirSymbol*>(component) : nullptr;
}

// The nearest multiple of grid, halves away from zero.
int32_t nearestMultiple(int32_t value, int32_t grid) { return diagram::RoundHalfAway(double(value) / grid) * grid; }

// A value box's font size for its new height in grid cells: a box too low
// for its font takes the next smaller one, step by step.
int32_t fontForRows(int32_t font, int32_t rows) {
    // The largest font is tested first, so one pass can drop several steps: font 3 in 3 rows
    // becomes 2, then 1, and stays there because 3 rows are enough for it.
    if (rows < 8 && font == kFontExtraLarge) font = kFontLarge;
    if (rows < 4 && font == kFontLarge) font = kFontDouble;
    if (rows < 2 && font == kFontDouble) font = 0;
    return font;
}

}  // namespace

// Prepares the canvas for a loaded model. The measure comes first because the ruler units and the
// panel size are converted with it.
void CMirKeyViewport::OnInitialUpdate() {
    SetMeasure(1.0, 1.0);
    SetGridFromModel();
    // The rulers measure as the viewport does and never show, so the canvas
    // starts at the window's corner.
    for (diagram::ODRuler* ruler : {&HorzRuler(), &VertRuler()}) {
        ruler->unitsPerPixel = PixelToLogicalX(1);
        ruler->visible = false;
    }
    SetPanelSize(m_model.GetIntProperty(CMirKeyModel::PanelWidth), m_model.GetIntProperty(CMirKeyModel::PanelHeight));
    m_model.RestoreSymbolGeometry(*this);
    // Cleared after the geometry is restored, so that merely opening a document does not count as
    // changing it.
    m_model.SetModified(false);
    HorzRuler().upperDetail = 100;
    HorzRuler().lowerDetail = 10;
}

void CMirKeyViewport::SetGridFromModel() {
    SetGridSpacing(m_model.GetIntProperty(CMirKeyModel::GridWidth), m_model.GetIntProperty(CMirKeyModel::GridHeight));
}

// Takes pixels and makes the canvas one pixel larger each way: a 240 by 64 panel gets the logical
// size of 241 by 65 pixels.
void CMirKeyViewport::SetPanelSize(int width, int height) {
    SetVirtualSize(diagram::RoundHalfAway(PixelToLogicalX(width + 1)), diagram::RoundHalfAway(PixelToLogicalY(height + 1)));
}

CMirKeyController::CMirKeyController(CMirKeyViewport& viewport)
    : diagram::CODController(viewport.GetModel(), viewport), m_viewport(viewport) {}

void CMirKeyController::OnInsertButton() { startInsert(std::make_unique<CMirButton>()); }

void CMirKeyController::OnInsertValue() { startInsert(std::make_unique<CSymValue>()); }

// Starts every new symbol at 6 by 2 grid cells; a grid of 8 by 8 gives 48 by 16. InitSymbol takes
// that size in pixels, whereas the bounds are set in logical units. Ownership passes on to
// StartInsert.
void CMirKeyController::startInsert(std::unique_ptr<CODMirSymbol> symbol) {
    CMirKeyModel& model = GetKeyModel();
    const int32_t width = 6 * model.GetIntProperty(CMirKeyModel::GridWidth);
    const int32_t height = 2 * model.GetIntProperty(CMirKeyModel::GridHeight);
    symbol->InitSymbol(width, height);
    symbol->SetBounds({0, 0, diagram::RoundHalfAway(m_viewport.PixelToLogicalX(width)),
                       diagram::RoundHalfAway(m_viewport.PixelToLogicalY(height))});
    StartInsert(std::move(symbol));
}

// Drops the prepared symbol at a logical position and snaps it to the grid. When the place is
// refused, the method returns null and the component, which it owns, is destroyed.
diagram::CODComponent* CMirKeyController::PlaceInsert(std::unique_ptr<diagram::CODComponent> component, int32_t x,
                                                      int32_t y) {
    CMirKeyModel& model = GetKeyModel();
    const auto px = static_cast<int32_t>(m_viewport.LogicalToPixelX(x));
    const auto py = static_cast<int32_t>(m_viewport.LogicalToPixelY(y));
    if (px + 6 > model.GetIntProperty(CMirKeyModel::PanelWidth) ||
        py + 2 > model.GetIntProperty(CMirKeyModel::PanelHeight)) {
        showMessage(kOutOfBounds, "Out of bounds!");
        return nullptr;
    }
    diagram::CODComponent* placed = InsertAt(std::move(component), x, y);
    if (placed == nullptr) return nullptr;
    // A grid of 0 would divide by zero in nearestMultiple.
    const int32_t gridWidth = std::max(1, model.GetIntProperty(CMirKeyModel::GridWidth));
    const int32_t gridHeight = std::max(1, model.GetIntProperty(CMirKeyModel::GridHeight));
    // With a grid of 8, pixel 43 snaps to 40 and pixel 44, exactly halfway, to 48.
    const int32_t left = diagram::RoundHalfAway(m_viewport.PixelToLogicalX(nearestMultiple(px, gridWidth)));
    const int32_t top = diagram::RoundHalfAway(m_viewport.PixelToLogicalY(nearestMultiple(py, gridHeight)));
    // MoveBy takes a distance, so the target is compared with where the symbol really lies after
    // insertion.
    placed->MoveBy(left - placed->GetBounds().left, top - placed->GetBounds().top);
    OnComponentsChanged({placed});
    return placed;
}

void CMirKeyController::OnComponentProperties() {
    // The properties are those of a single symbol; with none or several selected the command does
    // nothing.
    if (GetSelection().size() != 1) return;
    if (CODMirSymbol* symbol = asSymbol(GetSelection().front())) symbol->ShowProperties(GetSelection(), m_viewport);
    GetKeyModel().NotifyObservers(this, nullptr);
}

void CMirKeyController::OnToggleState() {
    for (diagram::CODComponent* component : GetSelection())
        if (CODMirSymbol* symbol = asSymbol(component)) symbol->ToggleState();
    GetKeyModel().NotifyObservers(this, nullptr);
}

// Lets the user edit the model's settings and then brings the canvas after them. The old grid has
// to be read before the sheet opens, since the model holds just the new values afterwards.
void CMirKeyController::OnKeyboardProperties() {
    CMirKeyModel& model = GetKeyModel();
    const int oldGridWidth = model.GetIntProperty(CMirKeyModel::GridWidth);
    const int oldGridHeight = model.GetIntProperty(CMirKeyModel::GridHeight);
    model.StoreSymbolGeometry(m_viewport);
    // Without a sheet attached nothing changes, and the steps below find the grid as it was.
    if (m_sheet) m_sheet(model);
    followGrid(oldGridWidth, oldGridHeight);
    followPanel();
}

void CMirKeyController::followPanel() {
    const CMirKeyModel& model = GetKeyModel();
    m_viewport.SetPanelSize(model.GetIntProperty(CMirKeyModel::PanelWidth),
                            model.GetIntProperty(CMirKeyModel::PanelHeight));
}

// Expects the model to hold the new grid already, with the old one passed in. Going from 8 to 10
// scales by 10 / 8; an unchanged grid skips the rescaling but still refreshes the viewport and the
// observers.
void CMirKeyController::followGrid(int oldGridWidth, int oldGridHeight) {
    CMirKeyModel& model = GetKeyModel();
    const int gridWidth = model.GetIntProperty(CMirKeyModel::GridWidth);
    const int gridHeight = model.GetIntProperty(CMirKeyModel::GridHeight);
    // RescaleSymbols moves the symbols and scales them by new / old grid.
    if (gridWidth != oldGridWidth || gridHeight != oldGridHeight)
        model.RescaleSymbols(m_viewport, oldGridWidth, gridWidth, oldGridHeight, gridHeight);
    m_viewport.SetGridFromModel();
    model.NotifyObservers(this, nullptr);
}

void CMirKeyController::OnUndo() {
    CMirKeyModel& model = GetKeyModel();
    const int oldGridWidth = model.GetIntProperty(CMirKeyModel::GridWidth);
    const int oldGridHeight = model.GetIntProperty(CMirKeyModel::GridHeight);
    const int oldPanelWidth = model.GetIntProperty(CMirKeyModel::PanelWidth);
    const int oldPanelHeight = model.GetIntProperty(CMirKeyModel::PanelHeight);
    // The geometry is stored before the model changes, while the symbols still match the old grid.
    model.StoreSymbolGeometry(m_viewport);
    // With nothing undone, the canvas is left alone.
    if (!model.Undo(this)) return;
    followGrid(oldGridWidth, oldGridHeight);
    const int panelWidth = model.GetIntProperty(CMirKeyModel::PanelWidth);
    const int panelHeight = model.GetIntProperty(CMirKeyModel::PanelHeight);
    if (panelWidth != oldPanelWidth || panelHeight != oldPanelHeight) m_viewport.SetPanelSize(panelWidth, panelHeight);
}

void CMirKeyController::OnRedo() {
    CMirKeyModel& model = GetKeyModel();
    const int oldGridWidth = model.GetIntProperty(CMirKeyModel::GridWidth);
    const int oldGridHeight = model.GetIntProperty(CMirKeyModel::GridHeight);
    model.StoreSymbolGeometry(m_viewport);
    if (!model.Redo(this)) return;
    followGrid(oldGridWidth, oldGridHeight);
    // A redone panel size is the canvas's too, as an undone one is.
    followPanel();
}

// Builds the undoable step for scaling one symbol, or returns null after a message when the
// components do not contain exactly one. Scale and font change go into one macro command, so they
// are undone together.
std::unique_ptr<diagram::CODMacroCommand> CMirKeyController::MakeScaleStep(
    const std::vector<diagram::CODComponent*>& components, double sx, double sy) {
    std::vector<CODMirSymbol*> symbols;
    for (diagram::CODComponent* component : components)
        if (CODMirSymbol* symbol = asSymbol(component)) symbols.push_back(symbol);
    if (symbols.size() != 1) {
        showMessage(kScaleOneOnly, "Can not scale more components at once!");
        return nullptr;
    }
    auto step = std::make_unique<diagram::CODMacroCommand>();
    step->Add(std::make_unique<diagram::CODScaleCommand>(components, sx, sy));
    if (auto* box = dynamic_cast<CSymValue*>(symbols.front())) {
        // A box of 8 rows scaled by 0.4 comes to 3.2, rounded to 3 rows, which takes font 3 down
        // to 1. A box that grows keeps its font.
        const int32_t rows = diagram::RoundHalfAway(box->GetGridRows(m_viewport) * sy);
        const int32_t font = box->Properties().GetInt(CSymValue::FontSize);
        const int32_t smaller = fontForRows(font, rows);
        if (smaller != font)
            step->Add(std::make_unique<diagram::CODPropertyCommand>(std::vector<diagram::CODComponent*>{box},
                                                                    CSymValue::FontSize, smaller));
    }
    return step;
}

void CMirKeyController::OnComponentsChanged(const std::vector<diagram::CODComponent*>& components) {
    for (diagram::CODComponent* component : components)
        if (CODMirSymbol* symbol = asSymbol(component)) {
            // The returned sizes are not used; the calls matter for what they update in the
            // symbol.
            symbol->GetPanelWidth(m_viewport);
            symbol->GetPanelHeight(m_viewport);
        }
    // A key moved or resized by a drag is shown where it went, before the
    // pointer moves again.
    status(2, SelectionText());
}

// Describes the one selected symbol in panel pixels. No selection, several components or one that
// is no symbol give the placeholder.
std::string CMirKeyController::SelectionText() {
    CODMirSymbol* symbol = GetSelection().size() == 1 ? asSymbol(GetSelection().front()) : nullptr;
    if (symbol == nullptr) return "-  -";
    char text[80];
    std::snprintf(text, sizeof text, "x:%d y:%d w:%d h:%d", symbol->GetPanelX(m_viewport), symbol->GetPanelY(m_viewport),
                  symbol->GetPanelWidth(m_viewport), symbol->GetPanelHeight(m_viewport));
    return text;
}

void CMirKeyController::OnRButtonDown(int32_t x, int32_t y) {
    diagram::CODComponent* hit = HitTest(x, y);
    const auto& selection = GetSelection();
    // A right click on a selected component keeps the whole selection, so the context menu applies
    // to it; elsewhere the click selects what it hits or clears the selection.
    if (hit != nullptr && std::find(selection.begin(), selection.end(), hit) != selection.end()) return;
    Select(hit ? std::vector<diagram::CODComponent*>{hit} : std::vector<diagram::CODComponent*>{});
}

// Picks the menu for the current selection: the model's when nothing is selected, the symbol's for
// one symbol, and -1 for several components or one of another kind.
int CMirKeyController::GetContextMenuPopup() const {
    constexpr int kSymbolMenu = 0;
    constexpr int kModelMenu = 2;
    const auto& selection = GetSelection();
    if (selection.empty()) return kModelMenu;
    if (selection.size() == 1 && selection.front()->QueryGuid(IID_IODMirSymbol)) return kSymbolMenu;
    return -1;
}

void CMirKeyController::OnSelectionChange() { status(2, SelectionText()); }

void CMirKeyController::OnMouseMove(int32_t x, int32_t y) {
    // The base class goes first, as it may be dragging a symbol; the selection text below then
    // shows the new position.
    diagram::CODController::OnMouseMove(x, y);
    char text[40];
    std::snprintf(text, sizeof text, "x:%d y:%d", static_cast<int>(m_viewport.LogicalToPixelX(x)),
                  static_cast<int>(m_viewport.LogicalToPixelY(y)));
    status(1, text);
    status(2, SelectionText());
}

}  // namespace keypad
