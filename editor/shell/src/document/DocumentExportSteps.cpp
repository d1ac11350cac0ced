// Steps of the document's build and commit around the chunks: the object
// link tables of export images, the names the bitmaps are stored under, the
// conversion of compatibility alarms and the old-tag step before an image
// is built for the panel.
#include <vector>

#include "controllers/KeptProtocolModule.h"
#include "mec/MECPlcDriver.h"
#include "model/chunks/ObjectLinks.h"
#include "model/alarms/CompatAlarms.h"
#include "shell/resource.h"
#include "shell/project/BitmapNames.h"
#include "shell/controllers/ControllerTagsPass.h"
#include "shell/project/LegacyTagReferences.h"
#include "projecttext/AddFileTags.h"
#include "sADDFILE.h"
#include "win32/memory.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/PavimoApp.h"
#include "shell/project/ProjectData.h"
#include "shell/document/PavimoDoc.h"
#include "win32/messagebox.h"

namespace {

std::vector<const CPageData*> PagesOfBothLists(const CDocumentChunks& chunks) {
    std::vector<const CPageData*> pages(chunks.chunks.pages.begin(), chunks.chunks.pages.end());
    pages.insert(pages.end(), chunks.chunks.specialPages.begin(), chunks.chunks.specialPages.end());
    return pages;
}

// Every object of both lists: the page list first, each page's objects in
// its own order.
std::vector<CObDataChunk*> ObjectsOfBothLists(const CDocumentChunks& chunks) {
    CObDataChunkVector all;
    chunks.chunks.pages.CollectObjects(all);
    chunks.chunks.specialPages.CollectObjects(all);
    std::vector<CObDataChunk*> objects(all.begin(), all.end());
    all.clear();
    return objects;
}

void ShowInformation(UINT id) {
    CString text;
    text.LoadString(id);
    MessageBox(nullptr, text.GetString(), PavGetCaption(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace

void CPavimoDoc::StoreObjectLinks(int target) {
    if (m_pChunks && m_pProject != nullptr) model::StoreObjectLinks(*m_pProject, target, PagesOfBothLists(*m_pChunks));
}

void CPavimoDoc::LoadObjectLinks() {
    if (m_pChunks && m_pProject != nullptr) model::LoadObjectLinks(*m_pProject, ObjectsOfBothLists(*m_pChunks));
}

void CPavimoDoc::AssignBitmapNames() {
    if (m_pChunks) ::AssignBitmapNames(m_pChunks->chunks.bitmaps);
}

// The old S5 plug-in edits the compatibility list itself and its panel
// driver reads it there: the list of such a project stays as it is. The
// user is told only of a conversion that took place (a list the image
// cannot convert stays in it).
void CPavimoDoc::convertCompatAlarms(sPROJECT& project) {
    if (!model::HasCompatAlarms(project)) return;
    if (HMODULE kept = controllers::KeptFirstProtocolModule().Get(); kept != nullptr && MECPlcDriver(kept).IsSimaticS5OldDriver()) return;
    if (model::ConvertCompatAlarmsToBlocks(project)) ShowInformation(IDS_COMPAT_ALARMS_CONVERTED);
}

// The old S5 plug-in's panel driver reads the list, which the commit makes
// again from the block the editor edits.
void CPavimoDoc::settleCompatAlarms(sPROJECT& project) {
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    model::SettleCompatAlarmsForCommit(project, kept != nullptr && MECPlcDriver(kept).IsSimaticS5OldDriver());
}

namespace {

// Whether the first protocol's plug-in reads the image's tag folder: then a
// released folder leaves the image.
bool FirstProtocolReadsOldTags() {
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    return kept != nullptr && MECPlcDriver(kept).IsOldTagSupported() != FALSE;
}

// The symbol file of the first protocol's CoDeSys plug-in, asked for the
// tag names of the addresses.
class KeptDriverSymbolFile : public CAddFileTags::SymbolFile {
public:
    KeptDriverSymbolFile(MECPlcDriver& driver, sADDFILE& file) : driver_(driver), file_(file) {
        driver_.GetPlcSetup(&setup_);
    }
    std::optional<std::string> TagNameOf(const uPLCADR& reference) override {
        char name[kTagNameSize] = {};
        uPLCADR address = reference;
        if (!driver_.GetTagnameFromGA(&file_, &address, name, sizeof name - 1, &setup_)) return std::nullopt;
        return std::string(name);
    }
    void AdaptAddress(uPLCADR& reference) override { driver_.UpdateGAforCodesys(&file_, &reference, &setup_); }

private:
    static constexpr int kTagNameSize = 257;
    MECPlcDriver& driver_;
    sADDFILE& file_;
    uPLCSETUP setup_{};
};

}  // namespace

BOOL CPavimoDoc::importControllerOldTags() {
    if (m_pProject == nullptr || !m_pChunks) return TRUE;
    MECPlcDriver driver;
    const OldTagDriverProbe probe = [&driver](WORD controllerType) {
        OldTagDriverAnswer answer;
        if (!driver.LoadDriver(static_cast<unsigned short>(controllerType)) || !driver.IsValid()) return answer;
        answer.supportsOldTags = driver.IsOldTagSupported() != FALSE;
        answer.downloadsAllTags = answer.supportsOldTags && driver.DownloadAllTags() != FALSE;
        return answer;
    };
    CTagVector& tags = *m_pChunks->GetTagVector();
    COldTagFolder folder;
    const OldTagFolderBuild built = ImportControllerOldTags(*m_pProject, FolderTagsOf(tags), probe, folder);
    driver.FreeDrivers();
    if (built == OldTagFolderBuild::Failed) {
        ShowInformation(IDS_TAG_FOLDER_FULL);
        return FALSE;
    }
    if (built == OldTagFolderBuild::Built) {
        LegacyTagReferences references = GatherLegacyTagReferences(*m_pChunks, *m_pProject);
        folder.SetFolder(&m_pProject->tagFolder, m_pProject);
        folder.AssignLegacyIndices(references.set, tags);
    }
    return TRUE;
}

void CPavimoDoc::ReleaseControllerTags() {
    if (m_pProject == nullptr || !m_pChunks) return;
    LegacyTagReferences references = GatherLegacyTagReferences(*m_pChunks, *m_pProject);
    COldTagFolder folder;
    folder.SetFolder(&m_pProject->tagFolder, m_pProject);
    folder.Release(references.set, FirstProtocolReadsOldTags());
}

void CPavimoDoc::importLegacyTags(sPROJECT& project) {
    if (!m_pChunks) return;
    CTagVector& tags = *m_pChunks->GetTagVector();
    if (project.tagFolder.records != 0) {
        LegacyTagReferences references = GatherLegacyTagReferences(*m_pChunks, project);
        COldTagFolder folder;
        folder.SetFolder(&project.tagFolder, &project);
        folder.Run(references.set, tags);
        folder.Release(references.set, FirstProtocolReadsOldTags());
    }
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    if (kept == nullptr || project.driverData == 0) return;
    MECPlcDriver driver(kept);
    if (!driver.IsCodeSysDriver()) return;
    auto* file = win32::resolveAs<sADDFILE>(project.driverData);
    if (file) {
        LegacyTagReferences references = GatherLegacyTagReferences(*m_pChunks, project);
        KeptDriverSymbolFile symbols(driver, *file);
        CAddFileTags(symbols).Run(references.set, tags);
    }
    GlobalFree(project.driverData);
    project.driverData = 0;
}
