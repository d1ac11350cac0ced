// One keypad document: the keyboard model it owns, and the modified state
// that both the document and the model's edits set.
#pragma once

#include "afxui/CDocument.h"
#include "diagram/ODViewport.h"
#include "keypad/MirKeyModel.h"

class CArchive;

// The command that writes the keypad image to a file of the user's choice.
#define ID_EXPORT_ROM 32779

namespace keypad {

class CMirKeyDoc : public CDocument {
    DECLARE_DYNCREATE(CMirKeyDoc)

public:
    CMirKeyDoc() = default;

    CMirKeyModel& GetModel() { return m_model; }
    const CMirKeyModel& GetModel() const { return m_model; }
    // The measure of the document's last view, which places the symbols'
    // stored geometry; one unit a pixel until a view gives its own.
    diagram::CODViewport& GetViewport() { return m_viewport; }

    // Settings back to their defaults and no components.
    void DeleteContents() override;
    // An edit through the model counts as a change of the document.
    BOOL IsModified() override { return CDocument::IsModified() || m_model.IsModified(); }

    // The keypad file: the model with the symbols' geometry stored before
    // it and restored after it.
    virtual void Serialize(CArchive& ar);
    // A file that does not read whole leaves the document empty after the
    // framework's message; nothing of it stays half read.
    BOOL OnOpenDocument(LPCSTR path) override;
    // The model's edits count as saved only when the file was written.
    BOOL OnSaveDocument(LPCSTR path) override;

    // The keypad image to a file the user chooses.
    void OnExportRom();
    // A canvas whose transfer still talks to the panel stays open.
    BOOL SaveModified() override;

private:
    CMirKeyModel m_model;
    diagram::CODViewport m_viewport;
    DECLARE_MESSAGE_MAP()
};

}  // namespace keypad
