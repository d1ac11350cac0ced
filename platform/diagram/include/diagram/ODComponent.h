// A diagram component: a node of the model's component tree with bounds in
// logical units, numbered properties and an identifier. A parent owns its
// children; a component taken out of the tree is owned by whoever took it
// (a delete command keeps it for undo, a clipboard keeps its copy).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagram/ODProperty.h"

#include "platform_diagram_export.h"

class CArchive;

namespace diagram {

struct ODGuid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};
    bool operator==(const ODGuid&) const = default;
};

// The interfaces every component or model can be asked for.
inline constexpr ODGuid IID_IODComponent{0x6F1C2A10, 0x0001, 0x4D0B, {0x9A, 0x01, 0, 0, 0, 0, 0, 0x01}};
inline constexpr ODGuid IID_IODBounds{0x6F1C2A10, 0x0002, 0x4D0B, {0x9A, 0x01, 0, 0, 0, 0, 0, 0x02}};
inline constexpr ODGuid IID_IODPropertyContainer{0x6F1C2A10, 0x0003, 0x4D0B, {0x9A, 0x01, 0, 0, 0, 0, 0, 0x03}};
inline constexpr ODGuid IID_IODVisual{0x6F1C2A10, 0x0004, 0x4D0B, {0x9A, 0x01, 0, 0, 0, 0, 0, 0x04}};
inline constexpr ODGuid IID_IODModel{0x6F1C2A10, 0x0005, 0x4D0B, {0x9A, 0x01, 0, 0, 0, 0, 0, 0x05}};
inline constexpr ODGuid IID_IODUndoRedo{0x6F1C2A10, 0x0006, 0x4D0B, {0x9A, 0x01, 0, 0, 0, 0, 0, 0x06}};
inline constexpr ODGuid IID_IODIdGenerator{0x6F1C2A10, 0x0007, 0x4D0B, {0x9A, 0x01, 0, 0, 0, 0, 0, 0x07}};
inline constexpr ODGuid IID_IODGraph{0x6F1C2A10, 0x0008, 0x4D0B, {0x9A, 0x01, 0, 0, 0, 0, 0, 0x08}};

// Bounds in logical units; right and bottom are exclusive.
struct ODRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const ODRect&) const = default;
};

class PLATFORM_DIAGRAM_EXPORT CODComponent {
public:
    CODComponent() = default;
    virtual ~CODComponent();
    CODComponent& operator=(const CODComponent&) = delete;

    // The class name a file or the clipboard records for the component.
    virtual const char* GetClassName() const { return "CODComponent"; }
    // The component as the asked interface, or null when it has none.
    // Derived classes answer their own interfaces and pass the rest on.
    virtual void* QueryGuid(const ODGuid& iid);
    // A deep copy: properties, bounds and children; no parent, same id.
    virtual std::unique_ptr<CODComponent> Clone() const;
    // The kit's data of the component: identifier, bounds, properties and
    // its children as plain components. Bad input raises the archive's
    // exception and nothing is read past the data.
    virtual void Serialize(CArchive& ar);

    const ODRect& GetBounds() const { return m_bounds; }
    // Children move with their parent and keep their place inside it.
    virtual void SetBounds(const ODRect& bounds);
    // Sets the component's own bounds alone; its children stay where they are.
    void PutBounds(const ODRect& bounds) { m_bounds = bounds; }
    void MoveBy(int32_t dx, int32_t dy);
    // Multiplies the size by sx and sy, keeping the top-left corner.
    void Scale(double sx, double sy);

    CODPropertyContainer& Properties() { return m_properties; }
    const CODPropertyContainer& Properties() const { return m_properties; }

    uint32_t GetId() const { return m_id; }
    void SetId(uint32_t id) { m_id = id; }

    CODComponent* GetParent() const { return m_parent; }
    std::size_t ChildCount() const { return m_children.size(); }
    CODComponent* GetChild(std::size_t index) const;
    // -1 when child is not one of ours.
    int IndexOf(const CODComponent* child) const;
    // Puts child at index (clamped to the end) and returns it.
    CODComponent* InsertChild(std::size_t index, std::unique_ptr<CODComponent> child);
    CODComponent* AppendChild(std::unique_ptr<CODComponent> child);
    // Null when child is not one of ours.
    std::unique_ptr<CODComponent> RemoveChild(const CODComponent* child);
    void RemoveAllChildren() { m_children.clear(); }

protected:
    CODComponent(const CODComponent& other);

private:
    ODRect m_bounds;
    CODPropertyContainer m_properties;
    uint32_t m_id = 0;
    CODComponent* m_parent = nullptr;
    std::vector<std::unique_ptr<CODComponent>> m_children;
};

// Rounds half away from zero: the rule for every conversion to panel pixels
// and grid cells.
PLATFORM_DIAGRAM_EXPORT int32_t RoundHalfAway(double value);

}  // namespace diagram
