#include "diagram/ODModel.h"

#include <algorithm>

namespace diagram {

CODModel::CODModel() {
    // Enough steps for an editing session; an owner with a history setting
    // sets its own through GetTransactions().
    m_transactions.SetHistorySize(64);
}

CODModel::~CODModel() {
    // The history may own components that were taken out of the tree;
    // drop it before the tree goes so no command outlives what it points to.
    m_transactions.ClearHistory();
}

void* CODModel::QueryGuid(const ODGuid& iid) {
    if (iid == IID_IODModel || iid == IID_IODUndoRedo || iid == IID_IODIdGenerator || iid == IID_IODGraph)
        return this;
    return CODComponent::QueryGuid(iid);
}

void CODModel::Initialize() {
    m_transactions.ClearHistory();
    RemoveAllChildren();
    Properties().Clear();
    m_ids.Reset();
    m_modified = false;
}

int CODModel::Do(std::unique_ptr<MvcCommand> command, void* sender) {
    if (!command) return 0;
    MvcCommand* raw = command.get();
    const bool kept = raw->IsUndoable() == 1;
    // The transaction model keeps an undoable command that ran and deletes
    // one that ran and is not undoable; one that failed stays ours.
    const int result = m_transactions.Do(command.release());
    if (!result) {
        delete raw;
        return 0;
    }
    m_modified = true;
    if (kept) NotifyObservers(sender, raw);
    else NotifyObservers(sender, nullptr);
    return result;
}

BOOL CODModel::Undo(void* sender) {
    MvcCommand* command = m_transactions.PeekUndo();
    if (!m_transactions.Undo()) return FALSE;
    m_modified = true;
    NotifyObservers(sender, command);
    return TRUE;
}

BOOL CODModel::Redo(void* sender) {
    MvcCommand* command = m_transactions.PeekRedo();
    if (!m_transactions.Redo()) return FALSE;
    m_modified = true;
    NotifyObservers(sender, command);
    return TRUE;
}

void CODModel::AddObserver(IMvcObserver* observer) {
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CODModel::RemoveObserver(IMvcObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CODModel::NotifyObservers(void* sender, MvcCommand* hint) {
    // An observer may remove itself or another while hearing the news.
    const std::vector<IMvcObserver*> snapshot = m_observers;
    for (IMvcObserver* observer : snapshot) {
        if (observer == sender) continue;
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->OnUpdate(sender, hint);
    }
}

namespace {
void collect(const CODComponent* parent, std::vector<CODComponent*>& out) {
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        out.push_back(parent->GetChild(i));
        collect(parent->GetChild(i), out);
    }
}
}  // namespace

std::vector<CODComponent*> CODModel::AllComponents() const {
    std::vector<CODComponent*> out;
    collect(this, out);
    return out;
}

}  // namespace diagram
