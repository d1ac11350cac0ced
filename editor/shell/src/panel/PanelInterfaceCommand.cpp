// "Panel Controller &Interface...": the panel/controller interface sheet on
// the current project, with the panel manager's I/O module types.
#include <cstring>

#include "controllers/KeptProtocolModule.h"
#include "interface/PanCtlrIfSheet.h"
#include "model/network/NetNodeImp.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectDataFile.h"
#include "win32/memory.h"

namespace {

constexpr UINT kPanelControllerInterfaceCaption = 9729;

// The module types as one block that the project's I/O record may name; it
// lives as long as the program, as the panel manager's list does.
VADDR ModuleTableBlock(const std::vector<sIOMODULE>& modules) {
    static VADDR block = 0;
    static std::size_t count = 0;
    if (block == 0 || count != modules.size()) {
        if (modules.empty()) return 0;
        // A block an I/O record may still name is left in place.
        block = win32::heapCalloc(modules.size() * sizeof(sIOMODULE));
        if (block == 0) return 0;
        std::memcpy(win32::resolve(block).data(), modules.data(), modules.size() * sizeof(sIOMODULE));
        count = modules.size();
    }
    return block;
}

}  // namespace

void CPanelMgr::OnPanelControllerInterface() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr || doc->GetProject() == nullptr) return;
    const std::vector<sIOMODULE>& modules = GetIOModules();
    panelif::CPanCtlrIfSheet sheet(kPanelControllerInterfaceCaption, AfxGetMainWnd(), 0);
    // A page that cannot read its record starts from zeros; the sheet runs all the same.
    sheet.InitPages(doc->GetProject(), controllers::KeptFirstProtocolModule().Get(), &GetDefaultFieldRecord(),
                    static_cast<WORD>(modules.size()), ModuleTableBlock(modules));
    sheet.DoModal();
}

void CPanelMgr::OnUpdatePanelControllerInterface(CCmdUI* ui) {
    CPavimoDoc* doc = PavGetCurrentDoc();
    const CNetNodeImp* nodes = doc != nullptr && doc->GetChunks() != nullptr ? doc->GetChunks()->netNodes.get() : nullptr;
    bool allowed = false;
    if (nodes != nullptr)
        for (const MDCNetNodeItem* entry : nodes->GetEntries()) allowed |= entry != nullptr && entry->IsRDAPermitted();
    ui->Enable(allowed ? TRUE : FALSE);
}
