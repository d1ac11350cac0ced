// The root of a diagram: owns the component tree, hands out identifiers,
// runs the undoable commands and tells its observers what changed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "diagram/ODCommands.h"
#include "diagram/ODComponent.h"
#include "mvc/MvcTransactionModel.h"

#include "platform_diagram_export.h"

namespace diagram {

// Identifiers for components and for the records built from them; 0 is
// never handed out, so it can mean "none".
class CODIdGenerator {
public:
    uint32_t NextId() { return ++m_last == 0 ? ++m_last : m_last; }
    uint32_t LastId() const { return m_last; }
    void Reset(uint32_t last = 0) { m_last = last; }

private:
    uint32_t m_last = 0;
};

// What observers of a model receive with each change. The command is the one
// that ran (or the hint sent with NotifyObservers).
class PLATFORM_DIAGRAM_EXPORT CODModel : public CODComponent {
public:
    CODModel();
    ~CODModel() override;

    const char* GetClassName() const override { return "CODModel"; }
    void* QueryGuid(const ODGuid& iid) override;

    // Resets the kit's own state: no components, no history, identifiers
    // from the start, not modified.
    virtual void Initialize();

    CODIdGenerator& GetIdGenerator() { return m_ids; }
    MvcTransactionModel& GetTransactions() { return m_transactions; }

    // Runs a command, keeps it for undo when it ran and is undoable, marks
    // the model modified and notifies the observers. Returns what Execute
    // returned; a command that did not run is deleted here.
    int Do(std::unique_ptr<MvcCommand> command, void* sender = nullptr);
    BOOL Undo(void* sender = nullptr);
    BOOL Redo(void* sender = nullptr);

    // Observers hear every change except the ones they sent themselves.
    void AddObserver(IMvcObserver* observer);
    void RemoveObserver(IMvcObserver* observer);
    void NotifyObservers(void* sender, MvcCommand* hint);

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // The model's settings, properties and bounds, then every component
    // as a framework object. When loading, the archive's object schema is
    // the model's stored schema afterwards.
    void Serialize(CArchive& ar) override;
    // The schema the model records for itself.
    virtual UINT GetSerialSchema() const { return 1; }

    // Inserts the components that StoreComponents made, with fresh
    // identifiers, as one undoable step. How many were pasted: 0 when the
    // bytes do not read whole.
    int PasteComponents(std::vector<BYTE> bytes, void* sender = nullptr);

    // Components in the tree, depth first, the model itself left out.
    std::vector<CODComponent*> AllComponents() const;

private:
    CODIdGenerator m_ids;
    MvcTransactionModel m_transactions;
    std::vector<IMvcObserver*> m_observers;
    bool m_modified = false;
};

// The copy of components the clipboard carries: a count, then each
// component as a framework object (plain kit components are left out).
PLATFORM_DIAGRAM_EXPORT std::vector<BYTE> StoreComponents(const std::vector<CODComponent*>& components);
// The components of such a copy; none when it does not read whole.
std::vector<std::unique_ptr<CODComponent>> LoadComponents(std::vector<BYTE> bytes);

}  // namespace diagram
