// One keypad document: the keyboard model it owns, and the modified state
// that both the document and the model's edits set.
#pragma once

#include "afxui/CDocument.h"
#include "keypad/MirKeyModel.h"

namespace keypad {

class CMirKeyDoc : public CDocument {
    DECLARE_DYNCREATE(CMirKeyDoc)

public:
    CMirKeyDoc() = default;

    CMirKeyModel& GetModel() { return m_model; }
    const CMirKeyModel& GetModel() const { return m_model; }

    // Settings back to their defaults and no components.
    void DeleteContents() override;
    // An edit through the model counts as a change of the document.
    BOOL IsModified() override { return CDocument::IsModified() || m_model.IsModified(); }

private:
    CMirKeyModel m_model;
};

}  // namespace keypad
