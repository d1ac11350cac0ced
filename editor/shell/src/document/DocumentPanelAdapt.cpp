// The document under the setup commands: its panel model and report chunks,
// the display model and the project following a changed panel model, and
// the panel resources of a connected panel taken over as one panel change.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "mec/MECPlcDriver.h"
#include "controllers/KeptProtocolModule.h"
#include "model/panel/PanelFile.h"
#include "model/chunks/ProjectChunks.h"
#include "model/fields/FieldDefaults.h"
#include "model/panel/DisplayRecordPanel.h"
#include "shell/document/DocumentHosts.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/document/CommitChecks.h"
#include "shell/project/KeyMacroLists.h"
#include "shell/app/Managers.h"
#include "shell/panel/PanelAdaptation.h"
#include "shell/panel/PanelFontSwitches.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/SpecialPageTable.h"
#include "afxui/afxwin.h"

namespace {

// Filled with the column count before the panel's display type is read and the count after it, in
// that order.
constexpr const char* kColumnsReduced =
    "You are changing from %d to %d column display.Some data will be lost, Do you want to Continue?";
constexpr const char* kFirmwareReplaced =
    "\"Firmware Version\" %s. %s\" is not defined in the internal Panel Database. So, FW version is set as "
    "\"%s.%s\". Please select the appropriate Firmware Version  as some information may be different from "
    "the target Panel. ";

// Bits of the display record the adaptation reads.
constexpr WORD kSpecialPagesFlag = 0x0080;       // display flags: the panel has special pages
constexpr WORD kFontBitmapFlag = DISPLAY_FLAG_SEMIGRAPHICS;
constexpr WORD kColourPlaneFlag = DISPLAY_FLAG_FOUR_COLOURS;
constexpr WORD kGraphicPanelFlag = 0x0080;       // capabilities: pixel-addressed pages
constexpr WORD kTouchBits = 0x1008;              // display flags the identification sets
constexpr WORD kTouchObjectBits = 0x0038;        // capabilities the identification sets
constexpr WORD k256ColourObjects = DISPLAY_CAP_256_COLOUR_OBJECTS;

// Looks at the one bit alone, so other changes in the same flags word do not count as a
// difference.
bool Differs(WORD before, WORD after, WORD bit) { return (before & bit) != (after & bit); }

void SetBit(BYTE& byte, BYTE bit, bool on) { byte = static_cast<BYTE>(on ? (byte | bit) : (byte & ~bit)); }

// The Panels folder is looked for beside the program's ini file. Without an application object the
// ini name stays empty and the result is a path relative to the current directory.
std::string ProgramPanelsFile(const std::string& name) {
    CString ini;
    if (CPavimoApp* app = PavGetApp()) app->GetIniFileName(ini);
    return (std::filesystem::path(ini.GetString()).parent_path() / "Panels" / name).string();
}

}  // namespace

// Codes 0 and 128 give 1, 129 gives 2, and 131 to 138 give 4 to 11 (131 - 127 = 4). Whatever is
// left, 130 included, falls through to 3.
BYTE PanelMemoryCode(BYTE panelCode) {
    if (panelCode == 0 || panelCode == 128) return 1;
    if (panelCode == 129) return 2;
    if (panelCode >= 131 && panelCode <= 138) return static_cast<BYTE>(panelCode - 127);
    return 3;
}

// A version the panel file lists is kept as it is. Otherwise NextVersion decides, and the latest
// version stands in when that gives none. The user is to be warned only if more than the last
// digit changes: 612 settled to 615 stays quiet (61 and 61), 618 settled to 620 warns (61 and 62).
int SettleFirmwareVersion(const model::CPanelFile& file, int version, bool& warn) {
    warn = false;
    if (file.IsVersionListed(version)) return version;
    const int settled = file.NextVersion(version).value_or(file.LatestVersion());
    warn = version / 10 != settled / 10;
    return settled;
}

// Versions are packed as major * 100 + minor, so 605 is split into "6" and "05"; the two-digit
// format keeps the leading zero of the minor part.
std::string FirmwareReplacedMessage(int panelVersion, int projectVersion) {
    char majorFrom[8], minorFrom[8], majorTo[8], minorTo[8], text[512];
    std::snprintf(majorFrom, sizeof majorFrom, "%d", panelVersion / 100);
    std::snprintf(minorFrom, sizeof minorFrom, "%02d", panelVersion % 100);
    std::snprintf(majorTo, sizeof majorTo, "%d", projectVersion / 100);
    std::snprintf(minorTo, sizeof minorTo, "%02d", projectVersion % 100);
    std::snprintf(text, sizeof text, kFirmwareReplaced, majorFrom, minorFrom, majorTo, minorTo);
    return text;
}

CPanelDisplayData* CPavimoDoc::GetPanelModelChunk() {
    return m_pMirakWindow != nullptr ? m_pMirakWindow->GetPanelDisplayData() : nullptr;
}

// The pointer leads into the document's chunks and holds only as long as they do; callers must
// expect null while there are none.
CPageVector* CPavimoDoc::GetSpecialPageVector() {
    return m_pChunks != nullptr ? &m_pChunks->chunks.specialPages : nullptr;
}

CPanelRPTData* CPavimoDoc::GetReportChunk() { return m_pChunks != nullptr ? &m_pChunks->report : nullptr; }

// The panel chunk already holds the new model when this runs, so the caller must pass a copy of
// the record taken before the change. A reference to the live record would compare equal to
// itself, and neither the font nor the colour switch would follow.
void CPavimoDoc::FollowPanelModel(const sDISPLAYREC& before) {
    CPanelDisplayData* panel = GetPanelModelChunk();
    if (panel == nullptr || m_pProject == nullptr || m_pChunks == nullptr) return;
    const sDISPLAYREC& now = *panel->GetRecord();
    // Bounded by the field's size, so that a name filling the whole field without a terminator is
    // not read past its end.
    const bool modelChanged = std::strncmp(before.modelName, now.modelName, sizeof now.modelName) != 0;
    m_pMirakWindow->ReopenPanelFile();
    // The project takes the new model first, because the font and colour switches below work on
    // that same project. Each switch runs only if its own flag changed.
    if (BYTE* block = model::GetPanelModelBlock(*m_pProject)) panel->StoreIntoProject(block);
    if (Differs(before.displayFlags, now.displayFlags, kFontBitmapFlag))
        SetPanelFontBitmapMode((now.displayFlags & kFontBitmapFlag) != 0, *m_pProject, now.touchType);
    if (Differs(before.displayFlags, now.displayFlags, kColourPlaneFlag))
        SetColourPlaneMode((now.displayFlags & kColourPlaneFlag) != 0, *m_pProject, false);
    // The data model's chunk shares the record; it takes the rest of the
    // model (file name, capabilities beside the record) too.
    m_pChunks->chunks.panelModel = *panel;
    // The objects were laid out in the cell of the model before the change.
    if (m_pHosts) m_pHosts->SetPreviousCell(model::CellSize{before.charWidth, before.charHeight});
    // The previous cell is in force for this call alone. It is cleared right afterwards, so that a
    // later adaptation does not start from an outdated cell size.
    AdaptToDisplaySetup();
    if (m_pHosts) m_pHosts->SetPreviousCell(std::nullopt);
    // The page that fits is the new model's, with its cells and font.
    if (modelChanged) PanelWindow().zoom = GetFitZoom();
    // Comes last, when the pages have been adapted and their invalid objects removed.
    RecheckPages();
}

// Brings the display and then the project's contents in line with the current display record. The
// order matters: fonts and cell grid come first, then pages and key macros are adapted, and only
// then is invalid content removed. The record is a reference into the panel window, so whatever
// the font steps change in it is seen by the later steps.
void CPavimoDoc::AdaptToDisplaySetup() {
    if (m_pProject == nullptr || m_pChunks == nullptr || m_pMirakWindow == nullptr) return;
    sPANELWINDOW& window = PanelWindow();
    const sDISPLAYREC& record = window.display;
    // Fonts: the display type's default font, its colours and cell grid.
    const CString fontName = m_pMirakWindow->GetFontName();
    // The font name was copied beforehand and is put back next, so the choice of a default font
    // does not replace the name the window was using. The load further down asks for the name
    // again and thus respects a change made by the display setup.
    m_pMirakWindow->SelectDefaultFont(true);
    m_pMirakWindow->SetFontName(fontName.GetString());
    m_pMirakWindow->ApplyDisplaySetup(true);
    m_pMirakWindow->LoadPanelFont(m_pMirakWindow->GetFontName().GetString());
    model::ProjectChunks& chunks = m_pChunks->chunks;
    // The font chunk's glyphs are those of the image's font for the panel.
    chunks.font.LoadFromImage(*m_pProject);

    CheckRecipeFieldPlacement(*m_pProject, PageGrid{record.columns, record.rows, record.charWidth, record.charHeight});

    const model::DisplayRecordPanel description(record);
    chunks.pages.AdaptAllToPanelModel(m_pChunks.get(), description, true);
    CKeyMacroLists& keys = m_pChunks->KeyMacros();
    keys.CheckPanelCapabilities(m_pChunks.get(), record);
    // Three cases: a panel with special pages and a project without them gets a new table, loaded
    // from the project; existing special pages are adapted; a panel without them loses both pages
    // and table. The last case also applies when only the table is marked present and no page is
    // loaded.
    if ((record.displayFlags & kSpecialPagesFlag) != 0) {
        if (chunks.specialPages.empty()) {
            CreateSpecialPageTable(*m_pProject);
            m_pProject->overlayTablePresent = 1;
            chunks.specialPages.LoadSpecialPages(*m_pProject);
        } else {
            chunks.specialPages.AdaptAllToPanelModel(m_pChunks.get(), description, true);
        }
    } else if (!chunks.specialPages.empty() || m_pProject->overlayTablePresent != 0) {
        // The panel has no special pages: they go, and the editor shows page 1.
        chunks.specialPages.DeleteAllPages();
        FreeSpecialPageTable(*m_pProject, TRUE);
        // The editor may have been showing one of the pages just deleted. Edit mode, special page
        // number, display page, row count and current page are therefore all reset together; one
        // left behind could still refer to a deleted page.
        window.editOptions &= static_cast<WORD>(~EDIT_SPECIAL_PAGE);
        window.specialPage = 100;
        m_nDisplayPage = 1;
        CurrentPageRowCount() = m_pMirakWindow->GetPageRowCount();
        SetCurrentPage(1);
    }
    // What the panel cannot show or run was only marked: it goes now, with
    // the actions of the key macros.
    chunks.pages.RemoveInvalidObjects(m_pChunks.get());
    chunks.specialPages.RemoveInvalidObjects(m_pChunks.get());
    keys.DeleteInvalid(m_pChunks.get());
    // Character panels: the pages' stored cells, laid out for the new grid,
    // carry none of the panel's large-text and touch-area marks (the next
    // export puts them in again).
    if (!description.IsPixelAddressed()) {
        m_bTextMarks = TRUE;
        UpdateTextModeCells(FALSE);
    }

    m_pChunks->alarms.AdaptToPanel(m_pChunks.get(), record, 0);
    m_pChunks->passwords.AdaptToPanel(record);
    // A panel with fewer cyclic transfers turns the excess ones into
    // on-request jobs (the user is told).
    if (const CPanelDisplayData* panel = GetPanelModelChunk())
        m_pChunks->transferJobs.CheckPanelModel(panel->cyclicDataTransfers);
    // Packs the version the way the macro adaptation is given it: major 6 and minor 5 become 605.
    AdaptMacrosToFirmware(*m_pProject, record.firmwareMajor * 100 + record.firmwareMinor);
    // Only a protocol module that is being kept has a driver to inform; it gets the feature set of
    // the new panel model.
    if (HMODULE kept = controllers::KeptFirstProtocolModule().Get()) {
        sMPIFEATURESET features{};
        GetPanelModelChunk()->GetMPIFeatureSet(features);
        MECPlcDriver(kept).SetMPIFeatureSet(features);
    }
}

// FALSE also stands for a missing panel manager or project, so a caller cannot tell these from a
// reload that failed.
BOOL CPavimoDoc::ReloadProtocolDrivers(WORD protocolCode) {
    CPanelMgr* panels = g_pProjectMgr != nullptr ? g_pProjectMgr->GetPanelMgr() : nullptr;
    return panels != nullptr && m_pProject != nullptr ? panels->ReloadProtocolDrivers(*m_pProject, protocolCode) : FALSE;
}

BOOL CPavimoDoc::ApplyNetworkChange(WORD protocolWord, BYTE networkEnabled, WORD panelCode) {
    CPanelMgr* panels = g_pProjectMgr != nullptr ? g_pProjectMgr->GetPanelMgr() : nullptr;
    if (panels == nullptr || m_pProject == nullptr) return FALSE;
    return panels->ApplyNetworkChange(*m_pProject, protocolWord, networkEnabled, panelCode);
}

// The default field record makes a round trip: read into a local, updated by the controller
// manager, then stored again. The tag dictionaries follow last, when the new defaults are in
// place.
void CPavimoDoc::FollowNetworkChange() {
    CControllerMgr* controllers = g_pProjectMgr != nullptr ? g_pProjectMgr->GetControllerMgr() : nullptr;
    if (controllers == nullptr) return;
    tagFIELDREC field{};
    model::GetDefaultFieldRecord(field);
    controllers->UpdateDefaultFieldNode(field);
    model::SetDefaultFieldRecord(field);
    if (controllers->AreTagDictionariesConfigured()) controllers->OnConfigureTagDictionaries();
}

// Works on copies of the display data and the target setup, which reach the document through one
// command at the end. Two steps act outside the copies: the touch level update on the current
// record and the second protocol on the controller manager. Both come after the column question,
// so a refusal leaves everything as it was.
void CPavimoDoc::ApplyPanelResources(const PanelResources& resources) {
    CPanelDisplayData* current = GetPanelModelChunk();
    if (current == nullptr || m_pProject == nullptr || m_pChunks == nullptr) return;
    const PanelResourceDescription& panel = resources.description;
    CPanelDisplayData display(*current);
    sDISPLAYREC& record = *display.GetRecord();
    // Must be read before the display type is, since the record is a reference into the copy that
    // ReadDisplayType fills.
    const int columnsBefore = record.columns;
    display.ReadDisplayType(panel.modelNumber);
    record.touchType = panel.touchMode;
    // Only a loss of columns needs consent: 40 to 20 asks, 20 to 40 goes on without a question.
    if (record.columns < columnsBefore) {
        char text[256];
        std::snprintf(text, sizeof text, kColumnsReduced, columnsBefore, int(record.columns));
        if (::MessageBox(AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr, text, PavGetCaption(),
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    CTargetSetupData target(m_pChunks->chunks.targetSetup);
    sTARGSETUP& setup = *target.GetRecord();
    if (resources.HasMemoryCode()) setup.memoryCardCode = PanelMemoryCode(resources.MemoryCode());

    // Without a model file the firmware version and the model description are not read, and the
    // copy goes on with what it already holds.
    if (!panel.modelFile.empty()) {
        auto file = std::make_unique<model::CPanelFile>(ProgramPanelsFile(panel.modelFile), panel.modelNumber);
        bool warn = false;
        const int version = SettleFirmwareVersion(*file, panel.firmwareVersion, warn);
        if (warn)
            ::MessageBox(AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr,
                         FirmwareReplacedMessage(panel.firmwareVersion, version).c_str(), PavGetCaption(),
                         MB_OK | MB_ICONINFORMATION);
        record.firmwareMajor = static_cast<BYTE>(version / 100);
        record.firmwareMinor = static_cast<BYTE>(version % 100);
        // Both values are saved here because reading the model description writes to the same
        // record.
        const bool had256Colours = (record.capabilities & k256ColourObjects) != 0;
        const WORD coloursBefore = record.colourCode;
        display.ReadModelDescription(*file, version, FALSE);
        // The four-colour flag is dropped only when the description has just changed the colour
        // code to 1; a code that was 1 before leaves the flag alone.
        if (record.colourCode != coloursBefore && record.colourCode == 1)
            record.displayFlags &= static_cast<WORD>(~DISPLAY_FLAG_FOUR_COLOURS);
        // For a model that had 256-colour objects the file decides anew: the bit stays only if the
        // entry is found for this version and its value is not zero. For other models the bit
        // stays as the description left it.
        if (had256Colours) {
            LONG declared = 0;
            const bool supported = file->GetSupport("Object256ColorSupport", version, declared, true) && declared != 0;
            record.capabilities = static_cast<WORD>(supported ? (record.capabilities | k256ColourObjects)
                                                              : (record.capabilities & ~k256ColourObjects));
        }
        target.ReadModelDescription(*file, version, FALSE);
        display.SyncWithTargetSetup(target);
    }

    // The touch bits the panel reports reach the current record; the copy
    // takes them from there.
    CPanelMgr::UpdateTouchLevel(resources.identification.data());
    // Refers to the live record, which the call above has just updated; with the order reversed,
    // the copy would take over the old touch bits.
    const sDISPLAYREC& reported = PanelWindow().display;
    // Replaces only the masked bits: a copy with 0x1080 and a reported 0x0008 give 0x0080 | 0x0008
    // = 0x0088.
    record.displayFlags = static_cast<WORD>((record.displayFlags & ~kTouchBits) | (reported.displayFlags & kTouchBits));
    record.capabilities =
        static_cast<WORD>((record.capabilities & ~kTouchObjectBits) | (reported.capabilities & kTouchObjectBits));

    // Bit 0x40 of the panel's flags sets or clears the double protocol; a second controller
    // further down switches it on regardless.
    record.capabilities = static_cast<WORD>((resources.Flags() & 0x40) ? (record.capabilities | DISPLAY_CAP_DOUBLE_PROTOCOL)
                                                                       : (record.capabilities & ~DISPLAY_CAP_DOUBLE_PROTOCOL));
    // The setup repeats the touch bits in its own layout. Capabilities of 0x18, for example, set
    // 0x80 in features1 and 0x01 in features2 and clear 0x02 there.
    SetBit(setup.features1, 0x40, (record.displayFlags & DISPLAY_FLAG_TOUCH_OBJECTS) != 0);
    SetBit(setup.features2, 0x01, (record.capabilities & 0x10) != 0);
    SetBit(setup.features1, 0x80, (record.capabilities & 0x08) != 0);
    SetBit(setup.features2, 0x02, (record.capabilities & 0x20) != 0);
    // Needed even after the sync in the model file branch, because the setup's feature bits have
    // changed since then.
    display.SyncWithTargetSetup(target);

    if (panel.secondProtocolController != 0) {
        record.capabilities |= DISPLAY_CAP_DOUBLE_PROTOCOL;
        if (CControllerMgr* controllers = g_pProjectMgr != nullptr ? g_pProjectMgr->GetControllerMgr() : nullptr)
            controllers->SetSecondProtocol(panel.secondProtocolController);
    }
    // Both arguments are locals of this method. A command that DoCommand turns down is still owned
    // here and is deleted.
    auto* command = new CPanelChangeCmd(this, &target, &display);
    if (!DoCommand(command)) delete command;
}
