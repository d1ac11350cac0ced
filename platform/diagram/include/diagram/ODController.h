// The editing side of a diagram view: which components are selected, the
// component waiting to be placed by the next click, scaling through the
// model's undo, and the listeners that window events are routed to.
// Positions are logical units of the viewport.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "diagram/ODCommands.h"
#include "diagram/ODModel.h"
#include "diagram/ODViewport.h"

#include "platform_diagram_export.h"

namespace diagram {

struct ODPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ODPoint&) const = default;
};

// Something that wants the window events of a controller.
class PLATFORM_DIAGRAM_EXPORT IODEventListener {
public:
    virtual ~IODEventListener() = default;
    // True when the listener handled the event.
    virtual bool OnEvent(unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
};

class PLATFORM_DIAGRAM_EXPORT CODController {
public:
    CODController(CODModel& model, CODViewport& viewport) : m_model(model), m_viewport(viewport) {}
    virtual ~CODController() = default;
    CODController(const CODController&) = delete;
    CODController& operator=(const CODController&) = delete;

    CODModel& GetModel() { return m_model; }
    CODViewport& GetViewport() { return m_viewport; }

    // A component that left the model (an undone insert, a delete) leaves
    // the selection too.
    const std::vector<CODComponent*>& GetSelection() const;
    // Components not in the model are left out of the selection.
    void Select(std::vector<CODComponent*> components);
    void ClearSelection() { Select({}); }
    // The topmost component of the model whose bounds hold the point, or null.
    CODComponent* HitTest(int32_t x, int32_t y) const;

    // The component waits for the next left click, which places it.
    void StartInsert(std::unique_ptr<CODComponent> component) { m_pending = std::move(component); }
    bool IsInserting() const { return m_pending != nullptr; }
    void CancelInsert() { m_pending.reset(); }

    // A left click places a waiting component (the component is dropped when
    // placing is refused). Otherwise a press on a handle of the one selected
    // component starts resizing it, and a press on a component starts moving
    // the selection (the component joins it when it was not selected).
    virtual void OnLButtonDown(int32_t x, int32_t y);
    // While the button is down the drag follows the pointer.
    virtual void OnMouseMove(int32_t x, int32_t y);
    // The button's release ends the drag as one undoable step; a release
    // where the press was changes nothing.
    virtual void OnLButtonUp(int32_t x, int32_t y);
    // A drag whose release never came (the window lost the mouse) ends
    // without a change.
    void CancelDrag() { m_drag = {}; }
    bool IsDragging() const { return m_drag.mode != DragMode::None; }
    // Where the dragged components would go now, for the drag's outline.
    std::vector<ODRect> GetDragRects() const;

    // The corners of a component that resize it, in the order of ODHandle.
    enum ODHandle { TopLeft, TopRight, BottomLeft, BottomRight, NoHandle };
    static ODPoint HandlePoint(const ODRect& bounds, ODHandle handle);
    // The handle of the one selected component near the point (within the
    // handle's half size, in logical units), or NoHandle.
    ODHandle HandleAt(int32_t x, int32_t y) const;

    // Scales the components as one undoable step; false when nothing ran.
    bool ScaleComponents(const std::vector<CODComponent*>& components, double sx, double sy);
    // Gives one component the bounds as one undoable step (scaled, then
    // moved); false when the scaling is refused or nothing changes.
    bool ResizeComponent(CODComponent* component, const ODRect& bounds);
    // Moves the components as one undoable step; false when nothing moved.
    bool MoveComponents(const std::vector<CODComponent*>& components, int32_t dx, int32_t dy);

    // The Edit commands on the selection. A copy is what StoreComponents
    // makes of the selected components (empty with nothing selected). Delete
    // takes them out as one undoable step; false when nothing was selected.
    // Paste inserts a copy as one undoable step and selects what it pasted;
    // how many components that were (0 for a copy that does not read).
    std::vector<BYTE> CopySelection() const;
    bool DeleteSelection();
    int PasteCopy(std::vector<BYTE> copy);

    // Listeners are called in the order they were added; one listener is
    // kept once.
    void AddListener(IODEventListener* listener);
    void RemoveListener(IODEventListener* listener);
    // True when at least one listener handled the event (all of them hear it).
    bool RouteEvent(unsigned message, uintptr_t wParam, intptr_t lParam);

protected:
    // The undoable step that scales the components, or null when scaling
    // them is refused; derived controllers add their own rules and edits.
    virtual std::unique_ptr<CODMacroCommand> MakeScaleStep(const std::vector<CODComponent*>& components, double sx,
                                                           double sy);
    // Places an inserted component with its top-left corner at the point,
    // as one undoable insert; the inserted component, or null when refused.
    virtual CODComponent* PlaceInsert(std::unique_ptr<CODComponent> component, int32_t x, int32_t y);
    // The components a command of the controller changed.
    virtual void OnComponentsChanged(const std::vector<CODComponent*>& /*components*/) {}
    virtual void OnSelectionChange() {}
    // The kit's insertion: moves the component to the point and inserts it
    // into the model through its undo.
    CODComponent* InsertAt(std::unique_ptr<CODComponent> component, int32_t x, int32_t y);

private:
    enum class DragMode { None, Move, Resize };
    struct Drag {
        DragMode mode = DragMode::None;
        ODHandle handle = NoHandle;
        int32_t startX = 0;
        int32_t startY = 0;
        int32_t x = 0;
        int32_t y = 0;
    };
    // The move of the drag so far, snapped so that the first dragged
    // component's corner lands on the grid and nothing leaves the canvas's
    // top or left edge.
    void dragOffset(int32_t& dx, int32_t& dy) const;
    // The bounds the resized component would get: the opposite corner
    // stays, the dragged one snaps to the grid, at least one grid cell.
    ODRect resizedBounds() const;
    int32_t snapX(int32_t x) const;
    int32_t snapY(int32_t y) const;

    CODModel& m_model;
    CODViewport& m_viewport;
    mutable std::vector<CODComponent*> m_selection;
    std::unique_ptr<CODComponent> m_pending;
    std::vector<IODEventListener*> m_listeners;
    Drag m_drag;
};

}  // namespace diagram
