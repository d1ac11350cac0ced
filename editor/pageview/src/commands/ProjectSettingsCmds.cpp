/*
 * Changes project-wide settings: the Forth transfer file, the passwords and the pictures of
 * bitmaps. Each command keeps what it replaces, so that running the other way restores it, and
 * reports to the document only when it has one. The settings objects are reached through plain
 * pointers and must outlive the command.
 */
#include "pageview/commands/ProjectSettingsCmds.h"

#include "model/chunks/ChunkUtils.h"
#include "win32/memory.h"
#include "modelservices/ControllerMgr.h"
#include "pageview/commands/PageEditStrings.h"

CForthConfigureCmd::CForthConfigureCmd(PavCommandHost* document, CForthTransferData* settings, std::string fileName,
                                       int enabled)
    : m_pDoc(document), m_pSettings(settings), m_strFileName(std::move(fileName)), m_nEnabled(enabled) {
    m_nLabelId = IDS_LABEL_CONFIGURE_FORTH;
}

int CForthConfigureCmd::Execute() {
    // The previous values are taken on each Execute, so Unexecute is meaningful only after an
    // Execute.
    m_strPreviousFileName = m_pSettings->GetFileName();
    m_nPreviousEnabled = m_pSettings->GetTransfer();
    m_pSettings->SetFileName(m_strFileName);
    m_pSettings->SetTransfer(m_nEnabled);
    if (model::ControllerMgr* controllers = model::CurrentControllerMgr()) controllers->OnControllerChanged();
    if (m_pDoc) m_pDoc->BroadcastCommand(this);
    return 1;
}

int CForthConfigureCmd::Unexecute() {
    m_pSettings->SetFileName(m_strPreviousFileName);
    m_pSettings->SetTransfer(m_nPreviousEnabled);
    return 1;
}

// The present passwords are copied here through the pointer, which therefore must not be null.
CPasswordChangeCmd::CPasswordChangeCmd(PavCommandHost* document, CPasswordData* passwords,
                                       std::unique_ptr<CPasswordData> changed)
    : m_pDoc(document), m_pPasswords(passwords), m_before(*passwords), m_pAfter(std::move(changed)) {
    m_bUndoable = 1;
}

int CPasswordChangeCmd::Execute() { return take(*m_pAfter); }

int CPasswordChangeCmd::Unexecute() { return take(m_before); }

int CPasswordChangeCmd::take(const CPasswordData& set) {
    m_pPasswords->Copy(set);
    if (m_pDoc) m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}

CReplaceBmpData::~CReplaceBmpData() {
    if (m_hDib) GlobalFree(m_hDib);
}

// Swapping is its own inverse: the chain gets copies of the record's picture and the record keeps
// the chain's, so a second call brings the old picture back.
void CReplaceBmpData::Swap() {
    if (m_pFirst == nullptr || m_hDib == 0) return;
    // Every bitmap of the chain gets its own copy; a picture that cannot be
    // copied (a damaged one) leaves the whole chain as it was rather than
    // some bitmaps without a picture.
    std::vector<HGLOBAL> copies;
    for (CBitmapData* link = m_pFirst; link; link = link->nextSamePicture) {
        HGLOBAL copy = model::CopyDibHandle(m_hDib);
        if (copy == 0) {
            for (HGLOBAL made : copies) GlobalFree(made);
            return;
        }
        copies.push_back(copy);
    }
    // The record keeps the picture the chain had.
    GlobalFree(m_hDib);
    // The first bitmap's picture stands for the whole chain, whose members share the same picture.
    m_hDib = m_pFirst->ReleaseDibHandle();
    std::size_t next = 0;
    // The chain is walked in the same order as above, so there is exactly one copy for each
    // bitmap.
    for (CBitmapData* link = m_pFirst; link; link = link->nextSamePicture) link->SetDibHandle(copies[next++]);
}

CReplaceBmpListCmd::CReplaceBmpListCmd(PavCommandHost* document, CReplaceBmpDataVector records)
    : m_pDoc(document), m_records(std::move(records)) {
    m_bUndoable = 1;
    m_nLabelId = IDS_LABEL_REPLACE_IMAGES;
}

int CReplaceBmpListCmd::swapAll() {
    for (const auto& record : m_records)
        if (record) record->Swap();
    if (m_pDoc) m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}
