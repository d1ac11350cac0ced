/*
 * Puts an edited set of trend buffers into the project as one command. Execute first moves the
 * variable reference counts from the current buffers to the edited ones, then replaces the current
 * buffers with copies, and finally lets trend windows and key macros adjust and broadcasts itself
 * through the document. The edited set stays with the command until it is destroyed.
 */
#include "model/touch/TrendBufferVector.h"

#include "pageview/commands/TrendBufferSetupCmd.h"

#include <cstddef>
#include <string>

#include "model/pages/PageVector.h"
#include "model/macros/MacroChangeWalks.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/touch/InternalVarList.h"

namespace {

// Copies of the buffers; null entries stay null.
void CloneInto(const CTrendBufferVector& source, CTrendBufferVector& target) {
    for (CTrendBufferData* buffer : source.Buffers()) target.Append(buffer ? new CTrendBufferData(*buffer) : nullptr);
}

}  // namespace

CTrendBufferSetupCmd::CTrendBufferSetupCmd(PavCommandHost* document, const TrendBufferSetupTarget& target,
                                           std::unique_ptr<CTrendBufferVector> edited, std::vector<LONG> deletedIds)
    : m_pDoc(document), m_target(target), m_pEdited(std::move(edited)), m_deletedIds(std::move(deletedIds)) {}

CTrendBufferSetupCmd::~CTrendBufferSetupCmd() {
    if (m_pEdited) m_pEdited->DeleteAll();
}

// A name is listed when its slot is in use and the slot's IS_PLC flag is clear. With
// TRENDBUF_MODE_EVENT set and TRENDBUF_EVENT_IS_PLC clear, for example, eventName is listed;
// without the mode flag it is left out, whatever text it holds.
std::vector<std::string> CTrendBufferSetupCmd::CountedVariableNames(const CTrendBufferData& buffer) {
    const WORD flags = buffer.GetFlags();
    std::vector<std::string> names;
    auto add = [&](bool counted, std::size_t slot) {
        if (counted) names.push_back(buffer.GetVariableName(slot));
    };
    add(!(flags & TRENDBUF_SAMPLED_IS_PLC), offsetof(sTRENDBUFREC, sampledName));
    add((flags & TRENDBUF_MODE_EVENT) && !(flags & TRENDBUF_EVENT_IS_PLC), offsetof(sTRENDBUFREC, eventName));
    add((flags & TRENDBUF_STOP_GATED) && !(flags & TRENDBUF_STOP_IS_PLC), offsetof(sTRENDBUFREC, stopName));
    add((flags & TRENDBUF_CLEAR_MASK) == TRENDBUF_CLEAR_ON_VARIABLE && !(flags & TRENDBUF_CLEAR_IS_PLC),
        offsetof(sTRENDBUFREC, clearName));
    return names;
}

int CTrendBufferSetupCmd::Execute() {
    if (!m_target.buffers || !m_pEdited) return 0;
    CTrendBufferVector& current = *m_target.buffers;
    if (m_target.variables) {
        for (const CTrendBufferData* buffer : current.Buffers())
            if (buffer)
                for (const std::string& name : CountedVariableNames(*buffer)) m_target.variables->ReleaseReference(name);
        for (const CTrendBufferData* buffer : m_pEdited->Buffers())
            if (buffer)
                for (const std::string& name : CountedVariableNames(*buffer))
                    if (!name.empty()) m_target.variables->AddReference(name);
    }
    // The old buffers are copied because DeleteAll destroys them, while CheckTrendWindows still
    // has to compare the new set with the previous one.
    CTrendBufferVector previous;
    CloneInto(current, previous);
    current.DeleteAll();
    CloneInto(*m_pEdited, current);
    if (m_target.pages) m_target.pages->CheckTrendWindows(current, &previous);
    if (m_target.keyMacros) {
        // The loop below includes pageCount itself: with 3 pages it visits contexts 0, 1, 2 and 3.
        // Contexts without key macros give null and are skipped.
        const int pageCount = m_target.pages ? static_cast<int>(m_target.pages->size()) : m_target.keyMacros->PageCount();
        for (LONG id : m_deletedIds)
            for (int context = 0; context <= pageCount; ++context)
                if (CMacroKeyDataVector* keys = m_target.keyMacros->GetKeyMacros(context)) keys->OnTrendBufferDeleted(id);
    }
    if (m_pDoc) m_pDoc->BroadcastCommand(this);
    previous.DeleteAll();
    return 1;
}
