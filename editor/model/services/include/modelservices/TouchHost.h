// What the touch objects ask of the rest of the editor: the document's
// internal-variable list, whether the user has stopped the message about
// unsupported objects, and the key macros that generic command buttons
// start (the macro classes join through this narrow door, not by name).
#pragma once

#include <string>

#include "pavimoservices_export.h"
#include "win32/types.h"

class CInternalVarList;
class CObDataChunk;
class CPageVector;
class CTrendBufferVector;

namespace model {

class PanelDescription;

class PAVIMOSERVICES_EXPORT TouchHost {
public:
    virtual ~TouchHost() = default;
    // The document's list; null while no document is open.
    virtual CInternalVarList* GetInternalVarList() { return nullptr; }
    // Tells the user an object the panel does not support was dropped;
    // the built-in host shows the message box until the run ends.
    virtual void ReportUnsupportedObject(const std::string& message);
    // Clears the in-use flag of the key macro of a touch object's key code.
    virtual void ReleaseKeyMacro(WORD keyCode) {}
    // Tells the document's observers that a touch object that started a key
    // macro was purged from its list (it is deleted right after).
    virtual void ReportPurgedObject(CObDataChunk& object) {}
    // Loads the TrueType fonts of a panel model (named by its font setting)
    // that text boxes are drawn with; false when they cannot be loaded. The
    // built-in host has no font files to load and answers true.
    virtual bool LoadPanelTrueTypeFonts(const PanelDescription& panel) { return true; }
    // The document's trend buffers and pages that trend windows check their
    // curves against; null while no document is open.
    virtual CTrendBufferVector* GetTrendBuffers() { return nullptr; }
    virtual const CPageVector* GetPages() { return nullptr; }
};

// The host in use; a built-in one (no list, message box) until the editor
// installs its own.
PAVIMOSERVICES_EXPORT TouchHost& CurrentTouchHost();
PAVIMOSERVICES_EXPORT void SetCurrentTouchHost(TouchHost* host);

}  // namespace model
