#include "shell/project/ProjectTagResolver.h"

#include "model/network/NetNodeImp.h"
#include "shell/app/Managers.h"

WORD CProjectTagResolver::NodeNumber(WORD protocolCode, WORD nodeCode) {
    return static_cast<WORD>(nodes_.GetImageNodeIndex(protocolCode, nodeCode));
}

uPLCADR CProjectTagResolver::ResolveAddress(const std::string& fullName, WORD protocolCode, WORD nodeCode) {
    // Without the controller manager (a document outside the editor) no name resolves.
    return g_pControllerMgr ? g_pControllerMgr->ResolveTagAddress(fullName, protocolCode, nodeCode) : uPLCADR{};
}
