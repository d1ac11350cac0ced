// The keypad canvas's viewport and controller: one logical unit is one panel
// pixel, the snap grid is the keyboard's grid, the canvas is the panel plus
// one pixel each way, and every edit keeps the keys on the grid.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diagram/ODController.h"
#include "diagram/ODViewport.h"
#include "keypad/MirKeyModel.h"
#include "keypad/Transfer.h"

// The commands of the keypad canvas.
#define ID_INSERT_BUTTON 32771
#define ID_KEY_PROPERTIES 32775
#define ID_KEYBOARD_PROPERTIES 32778
#define ID_INSERT_VALUE 32780

namespace keypad {

class CMirKeyViewport : public diagram::CODViewport {
public:
    explicit CMirKeyViewport(CMirKeyModel& model) : m_model(model) {}

    CMirKeyModel& GetModel() { return m_model; }
    // Once per view: one unit a pixel, the keyboard's grid and panel, every
    // symbol back at its stored geometry, and the document not modified.
    void OnInitialUpdate();
    void SetGridFromModel();
    // The scrollable canvas covers the panel's last pixel row and column too.
    void SetPanelSize(int width, int height);

private:
    CMirKeyModel& m_model;
};

class CMirKeyController : public diagram::CODController {
public:
    // Texts for the status bar: pane 1 the pointer, pane 2 the selection.
    using StatusSink = std::function<void(int pane, const std::string& text)>;
    // The keyboard property sheet; true when it ran.
    using ModelSheet = std::function<bool(CMirKeyModel&)>;

    explicit CMirKeyController(CMirKeyViewport& viewport);

    CMirKeyModel& GetKeyModel() { return m_viewport.GetModel(); }
    void SetStatusSink(StatusSink sink) { m_status = std::move(sink); }
    void SetModelSheet(ModelSheet sheet) { m_sheet = std::move(sheet); }
    // The transfer state of the canvas; null for a canvas that transfers nothing.
    void AttachTransfer(std::unique_ptr<CKeypadTransfer> transfer) { m_transfer = std::move(transfer); }
    CKeypadTransfer* GetTransfer() { return m_transfer.get(); }

    // A key or a value box of 6 x 2 grid cells waits for the next click.
    void OnInsertButton();
    void OnInsertValue();
    // The property sheet of the one selected component.
    void OnComponentProperties();
    // The keyboard property sheet, then the keys follow a changed grid.
    void OnKeyboardProperties();
    void OnUndo();
    void OnRedo();
    // Every selected symbol shows its other state.
    void OnToggleState();

    void OnMouseMove(int32_t x, int32_t y) override;

    // A right click on a component outside the selection selects it; on the
    // empty canvas it clears the selection.
    void OnRButtonDown(int32_t x, int32_t y);
    // The pop-up of context menu resource 133 for the selection: the
    // symbols' menu for one symbol, the keyboard's with none, and -1 (no
    // menu) for several.
    int GetContextMenuPopup() const;

    // "x:%d y:%d w:%d h:%d" of the one selected symbol, else "-  -".
    std::string SelectionText();

protected:
    // Only one keypad symbol is scaled at a time (by the scaling command and
    // by a handle's drag); a value box's font shrinks with its height.
    std::unique_ptr<diagram::CODMacroCommand> MakeScaleStep(const std::vector<diagram::CODComponent*>& components,
                                                            double sx, double sy) override;
    diagram::CODComponent* PlaceInsert(std::unique_ptr<diagram::CODComponent> component, int32_t x,
                                       int32_t y) override;
    void OnComponentsChanged(const std::vector<diagram::CODComponent*>& components) override;
    void OnSelectionChange() override;

private:
    void startInsert(std::unique_ptr<CODMirSymbol> symbol);
    // Keys keep their place in grid cells when the grid went from old to the
    // model's current one; the viewport takes the current grid.
    void followGrid(int oldGridWidth, int oldGridHeight);
    // The canvas takes the model's panel size (plus its last pixel).
    void followPanel();
    void status(int pane, const std::string& text) {
        if (m_status) m_status(pane, text);
    }

    CMirKeyViewport& m_viewport;
    StatusSink m_status;
    ModelSheet m_sheet;
    std::unique_ptr<CKeypadTransfer> m_transfer;
};

}  // namespace keypad
