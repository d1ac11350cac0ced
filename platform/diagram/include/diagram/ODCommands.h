// The undoable edits of a diagram model. Each command remembers what it
// changed when it ran, so Unexecute restores exactly that, whatever ran in
// between and was undone before it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "diagram/ODComponent.h"
#include "mvc/MvcCommand.h"

#include "platform_diagram_export.h"

namespace diagram {

enum ODCommandType : UINT {
    OD_CMD_PROPERTY = 0x4F01,
    OD_CMD_MOVE,
    OD_CMD_SCALE,
    OD_CMD_INSERT,
    OD_CMD_DELETE,
    OD_CMD_MACRO,
};

// Sets one property on every target; undo gives each target its old value
// back, or removes the property where it did not exist.
class PLATFORM_DIAGRAM_EXPORT CODPropertyCommand : public MvcCommand {
public:
    CODPropertyCommand(std::vector<CODComponent*> targets, int id, ODPropertyValue value)
        : m_targets(std::move(targets)), m_id(id), m_value(std::move(value)) {}
    UINT GetTypeID() const override { return OD_CMD_PROPERTY; }
    int IsUndoable() const override { return 1; }
    int Execute() override;
    int Unexecute() override;
    int GetPropertyId() const { return m_id; }

private:
    std::vector<CODComponent*> m_targets;
    int m_id;
    ODPropertyValue m_value;
    std::vector<std::optional<ODPropertyValue>> m_old;
};

// Moves every target by (dx, dy) logical units.
class PLATFORM_DIAGRAM_EXPORT CODMoveCommand : public MvcCommand {
public:
    CODMoveCommand(std::vector<CODComponent*> targets, int32_t dx, int32_t dy)
        : m_targets(std::move(targets)), m_dx(dx), m_dy(dy) {}
    UINT GetTypeID() const override { return OD_CMD_MOVE; }
    int IsUndoable() const override { return 1; }
    int Execute() override;
    int Unexecute() override;

private:
    std::vector<CODComponent*> m_targets;
    int32_t m_dx;
    int32_t m_dy;
};

// Scales every target's size by (sx, sy), keeping its top-left corner;
// undo puts the exact old bounds back rather than dividing, which would
// lose what rounding took.
class PLATFORM_DIAGRAM_EXPORT CODScaleCommand : public MvcCommand {
public:
    CODScaleCommand(std::vector<CODComponent*> targets, double sx, double sy)
        : m_targets(std::move(targets)), m_sx(sx), m_sy(sy) {}
    UINT GetTypeID() const override { return OD_CMD_SCALE; }
    int IsUndoable() const override { return 1; }
    int Execute() override;
    int Unexecute() override;

private:
    struct Saved {
        CODComponent* component;
        ODRect bounds;
    };
    static void save(CODComponent* component, std::vector<Saved>& into);

    std::vector<CODComponent*> m_targets;
    double m_sx;
    double m_sy;
    std::vector<Saved> m_saved;
};

// Adds components to a parent; owns them while they are not in the tree.
class PLATFORM_DIAGRAM_EXPORT CODInsertCommand : public MvcCommand {
public:
    CODInsertCommand(CODComponent* parent, std::vector<std::unique_ptr<CODComponent>> components);
    UINT GetTypeID() const override { return OD_CMD_INSERT; }
    int IsUndoable() const override { return 1; }
    int Execute() override;
    int Unexecute() override;
    // The inserted components (valid while the command lives).
    const std::vector<CODComponent*>& Components() const { return m_inserted; }

private:
    CODComponent* m_parent;
    std::vector<std::unique_ptr<CODComponent>> m_held;
    std::vector<CODComponent*> m_inserted;
};

// Takes components out of their parents; owns them until undo puts each
// back at its old place.
class PLATFORM_DIAGRAM_EXPORT CODDeleteCommand : public MvcCommand {
public:
    explicit CODDeleteCommand(std::vector<CODComponent*> targets) : m_targets(std::move(targets)) {}
    UINT GetTypeID() const override { return OD_CMD_DELETE; }
    int IsUndoable() const override { return 1; }
    int Execute() override;
    int Unexecute() override;

private:
    struct Taken {
        CODComponent* parent;
        int index;
        std::unique_ptr<CODComponent> component;
    };
    std::vector<CODComponent*> m_targets;
    std::vector<Taken> m_taken;
};

// Runs its commands in order as one step; undo runs them backwards. When
// one fails the ones before it are taken back and the whole step fails.
class PLATFORM_DIAGRAM_EXPORT CODMacroCommand : public MvcCommand {
public:
    void Add(std::unique_ptr<MvcCommand> command) { m_commands.push_back(std::move(command)); }
    bool IsEmpty() const { return m_commands.empty(); }
    UINT GetTypeID() const override { return OD_CMD_MACRO; }
    int IsUndoable() const override;
    int Execute() override;
    int Unexecute() override;

private:
    std::vector<std::unique_ptr<MvcCommand>> m_commands;
};

}  // namespace diagram
