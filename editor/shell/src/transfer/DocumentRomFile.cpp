// A save under a name with the ROM extension: the project becomes a ROM file
// of the panel's memory card instead of the project files. The checks every
// image for the panel passes come first; the commit and the image builder
// then write the file.
#include <filesystem>
#include <string>

#include "images/RomImageBuilder.h"
#include "model/pages/PageData.h"
#include "modelservices/PanelDescription.h"
#include "model/touch/TimeBoxData.h"
#include "model/touch/TouchCellData.h"
#include "shell/document/DocumentChunks.h"
#include "shell/transfer/DocumentRomImages.h"
#include "shell/app/Managers.h"
#include "shell/options/OptionsMgr.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectSideFiles.h"
#include "shell/transfer/RomFileWrite.h"
#include "transferdialogs/TransferCommands.h"
#include "win32/messagebox.h"
#include "shell/TagExportIds.h"

namespace {

// The touch record's flag of a cell drawn in the panel's fixed font.
constexpr WORD kFixedFontCell = 0x4000;

void ShowText(UINT id) {
    CString text;
    text.LoadString(id);
    MessageBox(nullptr, text.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

bool CanBeRead(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

bool IsTooLowFixedFontCell(const CTouchCellData& cell, int cellHeight) {
    return cell.GetRect().Height() <= cellHeight && (cell.GetTouchRecord().verticalAlign & kFixedFontCell) != 0;
}

BOOL CheckTouchCellHeights(const CPageVector& pages) {
    const int cellHeight = std::max(1, model::CurrentPanelDescription().CharHeight());
    for (const CPageData* page : pages) {
        if (page == nullptr) continue;
        for (CObDataChunk* object : const_cast<CPageData*>(page)->GetList(model::PageList::TouchCells)) {
            const auto* cell = dynamic_cast<const CTouchCellData*>(object);
            if (cell == nullptr || dynamic_cast<const CTimeBoxData*>(cell) != nullptr) continue;
            if (IsTooLowFixedFontCell(*cell, cellHeight)) return FALSE;
        }
    }
    return TRUE;
}

std::string RomFileOfSaveTarget(const std::string& target) {
    if (CanBeRead(target)) return target;
    const std::filesystem::path inside = std::filesystem::path(target) / (BaseNameOfPath(target) + ".rom");
    std::error_code error;
    // The folder an earlier save made takes the file again.
    if (std::filesystem::is_directory(target, error)) return inside.string();
    if (!std::filesystem::create_directory(target, error) || error) return target;
    return inside.string();
}

BOOL CPavimoDoc::CheckImageWrite() {
    if (g_pControllerMgr != nullptr && g_pControllerMgr->IsS5OldDriver()) {
        ShowText(IDS_S5_OLD_NOT_DOWNLOADABLE);
        return FALSE;
    }
    if (m_pProject == nullptr || !m_pChunks) return FALSE;
    // The recipe names and transfer addresses are checked by the commit of
    // an image that leaves the editor.
    CPageVector& pages = m_pChunks->chunks.pages;
    if (!pages.CheckTrendWindows(m_pChunks->trendBuffers)) return FALSE;
    pages.UpdateMeterScales();
    if (!pages.CheckTrendBufferMemory(m_pChunks->trendBuffers)) return FALSE;
    if (!CheckTouchCellHeights(pages)) {
        ShowText(IDS_TOUCH_CELLS_INVALID_HEIGHT);
        return FALSE;
    }
    CPageVector& special = m_pChunks->chunks.specialPages;
    if (!special.CheckTrendWindows(m_pChunks->trendBuffers)) return FALSE;
    special.UpdateMeterScales();
    return TRUE;
}

BOOL CPavimoDoc::WriteRomFile(LPCSTR name) {
    if (name == nullptr || !CheckImageWrite()) return FALSE;
    // The commit of an exported image runs the controller-tag step itself.
    SetImageExport(TRUE, name);
    if (GetCommitTarget() == kCommitGraphicPanel) LinkAttributeFields();
    BOOL written = CommitToImage(GetCommitTarget());
    if (written) {
        CDocumentRomHost host(*this);
        images::CRomImageBuilder builder(host, RomPanelOfDocument(*this), name);
        if (builder.Proceed() && !(builder.Prepare(images::ROM_TARGET_CARD) && builder.BuildCardImage())) {
            builder.ReportError();
            written = FALSE;
        }
    }
    // The end of the export releases the image's tag folder.
    SetImageExport(FALSE);
    RemoveCommitTouchCells();
    return written;
}

BOOL CPavimoDoc::SaveAsRomFile(const std::string& target) {
    if (g_pOptionsMgr != nullptr && g_pOptionsMgr->bDisableUpload &&
        MessageBox(nullptr, transferdialogs::kUploadDisabledQuestion, nullptr, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return FALSE;
    const std::string romFile = RomFileOfSaveTarget(target);
    // For the write the document is named as the ROM file, so that the
    // files written beside the image take its name; then it is named as before.
    const std::string previous = m_strPathName.GetString();
    const std::string base = BaseNameOfPath(target);
    const bool renamed = base != BaseNameOfPath(previous);
    if (renamed) SetPathName((FolderOfPath(previous) + base + ".ppr").c_str(), FALSE);
    const BOOL written = WriteRomFile(romFile.c_str());
    if (renamed) SetPathName(previous.c_str(), FALSE);
    return written;
}
