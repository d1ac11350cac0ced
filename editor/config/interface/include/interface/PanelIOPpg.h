// "Panel I/O": the panel's local I/O modules (which module types are
// connected, in which order) and the two controller areas through which the
// panel passes their data: the input area it writes and the output area it
// reads, each with its reference and update cycle.
#pragma once

#include <memory>
#include <span>

#include "mec/CPropertySheetExt.h"
#include "mec/MECTimerMgr.h"
#include "sIOMODULE.h"
#include "sPANELIO.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"

namespace panelif {

// The most input or output bytes the connected modules may have together.
inline constexpr int kPanelIoMaxBytes = 16;

#pragma pack(push, 1)
// What the page works on between Init and ReleaseWork.
struct sPANELIOWORK {
    WORD inputCycle;        // 0: tens of milliseconds, 0 no input area
    WORD outputCycle;       // 2
    sPANELIO panelIo;       // 4: the page's copy of the project's record
    BYTE unused28[8];       // 28
    uPLCSETUP setup;        // 36: the controller setup while a plug-in places a default
    uPLCADR input;          // 100
    uPLCADR output;         // 132
};
#pragma pack(pop)
static_assert(sizeof(sPANELIOWORK) == 164);

class CPanelIOPpg : public CPropertyPageExt {
    DECLARE_DYNAMIC(CPanelIOPpg)

public:
    CPanelIOPpg();

    // Makes the project's sPANELIO when it has none (it stays, whatever the
    // sheet's result) and takes the copy.
    BOOL Init(sPROJECT* project, HMODULE keptModule, tagFIELDREC* defaults, WORD moduleCount, VADDR moduleTable);
    void ReleaseWork();
    // The module type of that identifier; null when the table has none.
    const sIOMODULE* FindModule(WORD code) const;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    const sPANELIOWORK* Work() const { return work_.get(); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    std::span<const sIOMODULE> Table() const;
    bool PlaceDefault(uPLCADR& reference, long offset);
    void ShowDirections();
    void EnableInput(bool enable);
    void EnableOutput(bool enable);
    void OnDirection(bool input);
    void AddModule();
    void RemoveModule();
    void MoveModule(bool up);
    void OnBrowse(bool input);
    void OnReferenceKillFocus(bool input);
    void ShowReference(bool input);

    sPROJECT* project_ = nullptr;
    HMODULE kept_ = nullptr;
    WORD moduleCount_ = 0;
    VADDR moduleTable_ = 0;
    std::unique_ptr<sPANELIOWORK> work_;
    MECTimerMgr inputTimer_;
    MECTimerMgr outputTimer_;
};

}  // namespace panelif
