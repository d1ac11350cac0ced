// The editing side of a diagram view: which components are selected, the
// component waiting to be placed by the next click, scaling through the
// model's undo, and the listeners that window events are routed to.
// Positions are logical units of the viewport.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "diagram/ODModel.h"
#include "diagram/ODViewport.h"

namespace diagram {

// Something that wants the window events of a controller.
class IODEventListener {
public:
    virtual ~IODEventListener() = default;
    // True when the listener handled the event.
    virtual bool OnEvent(unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
};

class CODController {
public:
    CODController(CODModel& model, CODViewport& viewport) : m_model(model), m_viewport(viewport) {}
    virtual ~CODController() = default;
    CODController(const CODController&) = delete;
    CODController& operator=(const CODController&) = delete;

    CODModel& GetModel() { return m_model; }
    CODViewport& GetViewport() { return m_viewport; }

    const std::vector<CODComponent*>& GetSelection() const { return m_selection; }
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
    // placing is refused); otherwise it selects the component under it.
    virtual void OnLButtonDown(int32_t x, int32_t y);
    virtual void OnMouseMove(int32_t /*x*/, int32_t /*y*/) {}

    // Scales the components as one undoable step; false when nothing ran.
    virtual bool ScaleComponents(const std::vector<CODComponent*>& components, double sx, double sy);

    // Listeners are called in the order they were added; one listener is
    // kept once.
    void AddListener(IODEventListener* listener);
    void RemoveListener(IODEventListener* listener);
    // True when at least one listener handled the event (all of them hear it).
    bool RouteEvent(unsigned message, uintptr_t wParam, intptr_t lParam);

protected:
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
    CODModel& m_model;
    CODViewport& m_viewport;
    std::vector<CODComponent*> m_selection;
    std::unique_ptr<CODComponent> m_pending;
    std::vector<IODEventListener*> m_listeners;
};

}  // namespace diagram
