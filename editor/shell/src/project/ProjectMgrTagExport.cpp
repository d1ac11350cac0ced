// The project manager's tag database commands: "Export to &TagDB" with its
// choice of the database file, the exports the connection dialog runs, and
// the passes over the controller addresses the project keeps outside its
// pages.
#include <cstring>

#include "afxui/CFileDialog.h"
#include "model/fields/PlcAddress.h"
#include "model/network/NetNodeImp.h"
#include "modelservices/TagServices.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectTagAddresses.h"
#include "shell/project/TagDatabaseExport.h"
#include "win32/file.h"
#include "win32/memory.h"
#include "shell/TagExportIds.h"

namespace {

// The reserved areas of the target setup that may name tags, then the
// controller address of the block at 466 (at its offset 8).
constexpr std::size_t kTaggedReservedAreas[] = {83, 116, 151, 187, 221, 264};
constexpr std::size_t kAddressBlock = 466;
constexpr std::size_t kAddressBlockAddress = 8;

// What the exports read of the current document; empty without one.
tagexport::ExportSource SourceOfCurrentDocument() {
    // Stays empty unless the current document has its chunks; an additional file alone is not
    // enough, because the chunks are tested before the project is read.
    tagexport::ExportSource source;
    CPavimoDoc* document = PavGetCurrentDoc();
    CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
    if (chunks == nullptr) return source;
    if (chunks->netNodes)
        source.controllers.assign(chunks->netNodes->GetEntries().begin(), chunks->netNodes->GetEntries().end());
    const CTagVector& tags = *chunks->GetTagVector();
    // Tags are numbered from 1, so the last index equals the count: with three tags the loop asks
    // for 1, 2 and 3. An index that yields no tag is passed over, so the source may hold fewer
    // tags than the count.
    for (int index = 1; index <= tags.GetCount(); ++index)
        if (auto tag = tags.GetTag(index)) source.tags.push_back({tag->name, tag->address});
    if (const sPROJECT* project = document->GetProject()) source.additionalFile = project->driverData;
    return source;
}

std::string ProgramFolder() {
    CPavimoApp* app = PavGetApp();
    return app != nullptr ? std::string(app->GetProgramFolder().GetString()) : std::string();
}

// A file the dialog may not choose: one that exists read-only.
bool IsReadOnlyFile(const std::string& path) {
    const DWORD attributes = GetFileAttributes(path.c_str());
    // A missing file gives INVALID_FILE_ATTRIBUTES, which has every bit set, the read-only bit
    // included. Without the first test a new name would look read-only and be refused.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// FALSE makes this a save dialog, so a name that does not exist yet is accepted. Cancel and a
// read-only choice both return an empty string, and the caller cannot tell them apart.
std::string AskNewDatabaseName() {
    CFileDialog dialog(FALSE, "mdb", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Tag db (*.mdb)|*.MDB|");
    dialog.m_strTitle.LoadString(IDS_TAG_DB_NAME);
    if (dialog.DoModal() != IDOK) return {};
    const std::string path = dialog.GetPathName().GetString();
    return IsReadOnlyFile(path) ? std::string() : path;
}

}  // namespace

// Finds or adds a tag for each address that nameOf can name and writes the tag's index back into
// that address. The project image and the jobs are changed in place, the jobs even through a
// pointer to const, because GetJob hands out a modifiable job.
void RegisterReservedAreaTags(sPROJECT& project, const CTransferPlcData* jobs, CTagVector& tags,
                              const TagNameOfAddress& nameOf) {
    auto* root = reinterpret_cast<BYTE*>(&project);
    const auto registerAddress = [&](BYTE* at) {
        auto* address = reinterpret_cast<uPLCADR*>(at);
        const std::string name = nameOf(*address);
        // An address without a name adds no tag and keeps the tagListIndex it had.
        if (name.empty()) return;
        const int index =
            tags.FindOrAddTag(name, address->record.protocolCode, address->record.nodeKey, *address, 0);
        // The record holds the index in 16 bits, so it must not exceed 65535.
        address->record.tagListIndex = static_cast<WORD>(index);
    };
    for (const std::size_t area : kTaggedReservedAreas) registerAddress(root + area);
    DWORD block = 0;
    // Offset 466 is not a multiple of four, so the block's address is copied out instead of being
    // read through a DWORD pointer.
    std::memcpy(&block, root + kAddressBlock, sizeof block);
    // The request covers the 8 bytes before the address and the whole address behind them. When
    // that range does not resolve, the block is skipped.
    const auto bytes = win32::resolve(block, kAddressBlockAddress + sizeof(uPLCADR));
    if (!bytes.empty()) registerAddress(bytes.data() + kAddressBlockAddress);
    // Job positions start at 1. Without a job list the loop does not run, and the areas above are
    // still registered.
    for (int position = 1; jobs != nullptr && position <= jobs->GetJobCount(); ++position) {
        CPlc2PlcJob* job = jobs->GetJob(position);
        if (job == nullptr) continue;
        registerAddress(job->source.address.data());
        for (CPlc2PlcDest& destination : job->destinations) registerAddress(destination.address.data());
    }
}

std::string TagNameOfPlcAddress(const uPLCADR& address) {
    // CPlcAddress takes a pointer to a modifiable address, so it works on a copy and the caller's
    // address stays untouched.
    uPLCADR copy = address;
    return CPlcAddress(&copy).GetTagName();
}

std::string CProjectMgr::GetTagDatabaseTemplate() { return tagexport::GetTagDatabaseTemplate(ProgramFolder()); }

std::string CProjectMgr::ChooseTagDatabaseFile() {
    tagexport::DatabaseChoice choice;
    CPavimoDoc* document = PavGetCurrentDoc();
    // Without a node list projectDatabase stays at its default, and the choice rests on the
    // program folder and the question to the user.
    if (document != nullptr && document->GetChunks() != nullptr && document->GetChunks()->netNodes)
        choice.projectDatabase = document->GetChunks()->netNodes->GetTagDatabasePath();
    choice.programFolder = ProgramFolder();
    choice.askFileName = &AskNewDatabaseName;
    return tagexport::ChooseTagDatabaseFile(choice);
}

int CProjectMgr::ExportTagsToDatabase(const std::string& path) {
    return tagexport::ExportTagsToDatabase(path, SourceOfCurrentDocument(), tagexport::EditorPlugins());
}

int CProjectMgr::ExportNodeTagsToDatabase(const std::string& path) {
    return tagexport::ExportNodeTagsToDatabase(path, SourceOfCurrentDocument(), tagexport::EditorPlugins());
}

int CProjectMgr::ImportAdditionalFileTags(const std::string& path) {
    return tagexport::ImportAdditionalFileTags(path, SourceOfCurrentDocument(), tagexport::EditorPlugins());
}

// Runs the free function over the current document. The leading :: in the call is needed, because
// inside the class the plain name finds this one-argument member first.
void CProjectMgr::RegisterReservedAreaTags(CTagVector& tags) {
    CPavimoDoc* document = PavGetCurrentDoc();
    if (document == nullptr || document->GetProject() == nullptr || document->GetChunks() == nullptr) return;
    ::RegisterReservedAreaTags(*document->GetProject(), &document->GetChunks()->transferJobs, tags,
                               &TagNameOfPlcAddress);
}

void CProjectMgr::ValidateAllAddresses(WORD code) {
    CPavimoDoc* document = PavGetCurrentDoc();
    if (document == nullptr || document->GetProject() == nullptr) return;
    // Only the project is required here. Without chunks the addresses are still validated, with a
    // null job list.
    const CDocumentChunks* chunks = document->GetChunks();
    ValidateProjectAddresses(document->GetProject(), code, chunks != nullptr ? &chunks->transferJobs : nullptr,
                             CurrentAddressContext(*document->GetProject()));
}

void CProjectMgr::OnExportToTagDb() { ExportTagsToDatabase(ChooseTagDatabaseFile()); }

void CProjectMgr::OnUpdateExportToTagDb(CCmdUI* ui) {
    CPavimoDoc* document = PavGetCurrentDoc();
    CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
    // The command needs an active tag database and at least one tag; a document without chunks
    // counts as having none.
    const bool holdsTags = chunks != nullptr && model::CurrentTagHost().IsTagDatabaseActive() &&
                           chunks->GetTagVector()->GetCount() > 0;
    ui->Enable(holdsTags);
}

void CProjectMgr::OnKeyboardMacroEditor() {}
