// The project's trend buffers replaced by the list the trend buffer dialog
// edited, as a command of the document. Counts of the panel variables the
// buffers name move from the old buffers to the new ones, the trend windows
// are checked against the new buffers, and key macros forget deleted
// buffers. Not undoable, like every setup command.
#pragma once

#include <memory>
#include <vector>

#include "pavimopageview_export.h"
#include "pageview/commands/PavCmd.h"
#include "win32/types.h"

class CInternalVarList;
class CPageVector;
class CTrendBufferData;
class CTrendBufferVector;
namespace model {
class KeyMacroLists;
}

#define PAVCMD_TREND_BUFFER_SETUP 128

// What of the document the command changes.
struct TrendBufferSetupTarget {
    CTrendBufferVector* buffers = nullptr;
    CInternalVarList* variables = nullptr;
    CPageVector* pages = nullptr;
    model::KeyMacroLists* keyMacros = nullptr;
};

class PAVIMOPAGEVIEW_EXPORT CTrendBufferSetupCmd : public CPavCmd {
public:
    // Takes over `edited` and its buffers.
    CTrendBufferSetupCmd(PavCommandHost* document, const TrendBufferSetupTarget& target,
                         std::unique_ptr<CTrendBufferVector> edited, std::vector<LONG> deletedIds);
    ~CTrendBufferSetupCmd() override;
    UINT GetTypeID() const override { return PAVCMD_TREND_BUFFER_SETUP; }
    int Execute() override;

    // The panel variables a buffer names and counts: the sampled value
    // unless it is an address, the trigger of event sampling, the enable
    // variable of gated sampling and the clear variable, each unless it is
    // an address.
    static std::vector<std::string> CountedVariableNames(const CTrendBufferData& buffer);

private:
    PavCommandHost* m_pDoc;
    TrendBufferSetupTarget m_target;
    std::unique_ptr<CTrendBufferVector> m_pEdited;
    std::vector<LONG> m_deletedIds;
};
