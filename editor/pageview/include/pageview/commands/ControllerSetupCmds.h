// The project's controller settings changed as commands of the document:
// the panel setup record with the first protocol, and the second protocol.
// With the network-folder flag the document's record gives up its own node
// tree and takes a separate copy of the command's, so the caller's working
// copy keeps (and frees) its own.
#pragma once

#include "pavimopageview_export.h"
#include "model/panel/SecProtocolData.h"
#include "pageview/commands/PavCmd.h"
#include "sTARGSETUP.h"

#define PAVCMD_TARGET_SETUP 113
#define PAVCMD_SEC_PROTOCOL_SETUP 129

class PAVIMOPAGEVIEW_EXPORT CTargetSetupCmd : public CPavCmd {
public:
    // `record` is the document's panel setup record; `changed` must live
    // until the command has run.
    CTargetSetupCmd(PavCommandHost* document, sTARGSETUP* record, const sTARGSETUP* changed, int networkFolder);
    UINT GetTypeID() const override { return PAVCMD_TARGET_SETUP; }
    int Execute() override;

private:
    PavCommandHost* m_pDoc;
    sTARGSETUP* m_pRecord;
    const sTARGSETUP* m_pChanged;
    int m_bNetworkFolder;
};

class PAVIMOPAGEVIEW_EXPORT CSecProtocolSetupCmd : public CPavCmd {
public:
    CSecProtocolSetupCmd(PavCommandHost* document, CSecProtocolData* chunk, const CSecProtocolData* changed,
                         int networkFolder);
    UINT GetTypeID() const override { return PAVCMD_SEC_PROTOCOL_SETUP; }
    int Execute() override;

private:
    PavCommandHost* m_pDoc;
    CSecProtocolData* m_pChunk;
    const CSecProtocolData* m_pChanged;
    int m_bNetworkFolder;
};
