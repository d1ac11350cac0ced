/*
 * Changes the component tree in undoable steps: Execute applies a change and returns 0 when there
 * was nothing it could do, and Unexecute reverses it. State needed for undo is captured during
 * Execute, so a redo captures it afresh. Targets are held as plain pointers, while insert and
 * delete commands own the components that are out of the tree.
 */
#include "diagram/ODCommands.h"

namespace diagram {

int CODPropertyCommand::Execute() {
    m_old.clear();
    for (CODComponent* target : m_targets) {
        const ODPropertyValue* old = target->Properties().Find(m_id);
        m_old.push_back(old ? std::optional<ODPropertyValue>(*old) : std::nullopt);
        target->Properties().Set(m_id, m_value);
    }
    return 1;
}

int CODPropertyCommand::Unexecute() {
    // Runs backwards so that a target listed twice ends with its first value: changing 1 to 5
    // saves {1, 5}, and undo sets 5, then 1.
    for (std::size_t i = m_targets.size(); i-- > 0;) {
        if (i >= m_old.size()) continue;
        if (m_old[i])
            m_targets[i]->Properties().Set(m_id, *m_old[i]);
        else
            m_targets[i]->Properties().Remove(m_id);
    }
    return 1;
}

int CODMoveCommand::Execute() {
    for (CODComponent* target : m_targets) target->MoveBy(m_dx, m_dy);
    return 1;
}

int CODMoveCommand::Unexecute() {
    for (CODComponent* target : m_targets) target->MoveBy(-m_dx, -m_dy);
    return 1;
}

void CODScaleCommand::save(CODComponent* component, std::vector<Saved>& into) {
    into.push_back({component, component->GetBounds()});
    for (std::size_t i = 0; i < component->ChildCount(); ++i) save(component->GetChild(i), into);
}

int CODScaleCommand::Execute() {
    if (m_sx <= 0 || m_sy <= 0) return 0;
    m_saved.clear();
    // All subtrees are saved before the first is scaled, since a target may lie inside another one
    // and would be saved already changed.
    for (CODComponent* target : m_targets) save(target, m_saved);
    for (CODComponent* target : m_targets) target->Scale(m_sx, m_sy);
    return 1;
}

int CODScaleCommand::Unexecute() {
    // Every component of every scaled subtree was saved, so each gets its
    // own bounds back without dragging its children along.
    for (const Saved& saved : m_saved) saved.component->PutBounds(saved.bounds);
    return 1;
}

CODInsertCommand::CODInsertCommand(CODComponent* parent, std::vector<std::unique_ptr<CODComponent>> components)
    : m_parent(parent), m_held(std::move(components)) {
    // These pointers stay valid while ownership passes between m_held and the parent, and they
    // keep the insertion order for undo.
    for (const auto& component : m_held) m_inserted.push_back(component.get());
}

int CODInsertCommand::Execute() {
    if (!m_parent || m_held.empty()) return 0;
    for (auto& component : m_held) m_parent->AppendChild(std::move(component));
    // Moving left null pointers behind; Unexecute refills the list with the components themselves.
    m_held.clear();
    return 1;
}

int CODInsertCommand::Unexecute() {
    for (CODComponent* component : m_inserted) {
        std::unique_ptr<CODComponent> taken = m_parent->RemoveChild(component);
        if (taken) m_held.push_back(std::move(taken));
    }
    return 1;
}

int CODDeleteCommand::Execute() {
    m_taken.clear();
    for (CODComponent* target : m_targets) {
        CODComponent* parent = target->GetParent();
        if (!parent) continue;
        const int index = parent->IndexOf(target);
        m_taken.push_back({parent, index, parent->RemoveChild(target)});
    }
    return m_taken.empty() ? 0 : 1;
}

// Each index was taken after the earlier removals, so reinsertion goes backwards. Deleting A and B
// from A, B, C records 0 twice; undo puts B at 0, then A at 0.
int CODDeleteCommand::Unexecute() {
    for (auto it = m_taken.rbegin(); it != m_taken.rend(); ++it)
        it->parent->InsertChild(static_cast<std::size_t>(it->index), std::move(it->component));
    m_taken.clear();
    return 1;
}

int CODMacroCommand::IsUndoable() const {
    for (const auto& command : m_commands)
        if (command->IsUndoable() != 1) return 0;
    return 1;
}

int CODMacroCommand::Execute() {
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        // When a command refuses, those before it are undone, last first, so the macro takes
        // effect whole or not at all.
        if (!m_commands[i]->Execute()) {
            while (i-- > 0) m_commands[i]->Unexecute();
            return 0;
        }
    }
    return m_commands.empty() ? 0 : 1;
}

int CODMacroCommand::Unexecute() {
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) (*it)->Unexecute();
    return 1;
}

}  // namespace diagram
