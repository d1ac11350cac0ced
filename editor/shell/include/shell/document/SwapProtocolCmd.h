// The exchange of the project's first and second controller protocol: their
// controller setups and protocol numbers change places, the first
// protocol's plug-in is loaded again and every controller reference of the
// project that names one of the two names the other. It cannot be undone
// (a second swap gives the project back).
#pragma once

#include "pageview/commands/PavCmd.h"

class CPavimoDoc;

#define PAVCMD_SWAP_PROTOCOL 358

class CSwapProtocolCmd : public CPavCmd {
public:
    explicit CSwapProtocolCmd(CPavimoDoc* document) : m_pDoc(document) {}
    UINT GetTypeID() const override { return PAVCMD_SWAP_PROTOCOL; }
    // Answers 0 although the swap is made: the history keeps nothing of it.
    int Execute() override;
    int Unexecute() override { return 0; }

private:
    CPavimoDoc* m_pDoc;
};
