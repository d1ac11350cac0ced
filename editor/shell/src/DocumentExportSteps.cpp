// Steps of the document's build and commit around the chunks: the object
// link tables of export images, the names the bitmaps are stored under, the
// conversion of compatibility alarms and the old-tag step before an image
// is built for the panel.
#include <vector>

#include "controllers/KeptProtocolModule.h"
#include "mec/MECPlcDriver.h"
#include "model/ObjectLinks.h"
#include "model/alarms/CompatAlarms.h"
#include "resource.h"
#include "shell/BitmapNames.h"
#include "shell/ControllerTagsPass.h"
#include "shell/DocumentChunks.h"
#include "shell/PavimoApp.h"
#include "shell/ProjectData.h"
#include "shell/PavimoDoc.h"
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

void CPavimoDoc::importControllerOldTags() {
    if (m_pProject == nullptr) return;
    MECPlcDriver driver;
    const OldTagDriverProbe probe = [&driver](WORD controllerType) {
        OldTagDriverAnswer answer;
        if (!driver.LoadDriver(static_cast<unsigned short>(controllerType)) || !driver.IsValid()) return answer;
        answer.supportsOldTags = driver.IsOldTagSupported() != FALSE;
        answer.downloadsAllTags = answer.supportsOldTags && driver.DownloadAllTags() != FALSE;
        return answer;
    };
    COldTagFolder folder;
    ImportControllerOldTags(*m_pProject, ProjectTagsOfImage(*m_pProject), probe, folder);
    driver.FreeDrivers();
}
