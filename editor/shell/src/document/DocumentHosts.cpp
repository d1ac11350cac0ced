/*
 * Ties the model layer to one open document by filling the model's "current" slots with the
 * addresses of members of a single object. The constructor does the filling, and the destructor
 * takes the addresses out again before the members go. In between, model code reaches the nested
 * host classes through those slots, and they answer from the document's chunks, the panel window
 * record, the controller manager and the protocol plug-ins. Changes to the language table leave
 * here as commands, handed to a runner that may refuse them. The slots hold plain pointers, so the
 * object and the chunks it refers to must outlive their use.
 */
#include "shell/document/DocumentHosts.h"

#include "model/pages/PictureServices.h"

#include <cstring>

#include "controllers/KeptProtocolModule.h"
#include "mec/LogicalAddressText.h"
#include "mec/MECPlcDriver.h"
#include "model/panel/PanelDisplayData.h"
#include "model/project/TransferPlcData.h"
#include "model/panel/SecProtocolData.h"
#include "model/fields/MultiPageRecipeData.h"
#include "modelservices/PanelDescription.h"
#include "kernel/objects/LayerData.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/app/Managers.h"
#include "shell/panel/PanelDisplaySync.h"
#include "shell/panel/PanelFontSwitches.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "projecttext/KbdTranslation.h"
#include "projecttext/LightMLString.h"
#include "projecttext/PanelFontBlock.h"
#include "win32/messagebox.h"
#include "win32/module.h"

// The chunks are kept by reference and belong to the caller, who must keep them alive until the
// destructor has run. The editor host is handed the panel description as well, so it depends on
// that member.
CDocumentHosts::CDocumentHosts(CDocumentChunks& chunks, std::function<void()> onModified,
                               std::function<int()> currentPage)
    : chunks_(chunks),
      panel_(model::CurrentDisplayRecord()),
      editor_(chunks, panel_, std::move(currentPage)),
      fields_(chunks),
      touch_(chunks),
      languages_(std::move(onModified)) {
    // From here on the model can call into this object. A slot added to this list needs its
    // counterpart in the destructor, or it is left pointing at freed memory.
    model::SetCurrentDoc(&chunks_);
    model::SetCurrentPanelDescription(&panel_);
    model::SetCurrentPanelTextHost(&text_);
    model::SetCurrentEditorState(&editor_);
    model::SetCurrentFieldHost(&fields_);
    model::SetCurrentTransferJobHost(&transferJobs_);
    model::SetCurrentTouchHost(&touch_);
    model::SetCurrentAlarmHost(&alarms_);
    model::SetCurrentLanguageHost(&languages_);
    model::SetCurrentProtocolHost(&protocols_);
    model::SetCurrentSecProtocol(&chunks_.secondProtocol);
    model::SetCurrentMultiPageRecipe(&chunks_.recipes);
    model::SetCurrentPanelModel(&chunks_.chunks.panelModel);
    // The lambda holds a reference to the chunks and reads the language count and the current
    // language at the time of the call, so a later change of language needs no new registration.
    SetProjectLanguageSource([&chunks] {
        return ProjectLanguages{chunks.chunks.languages.GetLanguageCount(), chunks.chunks.languages.GetCurrentLanguage()};
    });
    // Font setup and edit options are fetched when the bitmap is built, not when the builder is
    // registered, so changed options take effect at the next build.
    SetPanelFontBitmapBuilder([](sPROJECT& project) {
        text::BuildPanelFontBitmap(project, text::CurrentPanelFontSetup(), PanelWindow().editOptions);
    });
    // The dialog is asked for at some later time, when the managers may not exist. Both pointers
    // are therefore tested on the call, and the request does nothing without them.
    fontServices_.runDialog = [] {
        if (g_pProjectMgr != nullptr && g_pProjectMgr->GetPanelMgr() != nullptr) g_pProjectMgr->GetPanelMgr()->OnPanelFont();
    };
    SetPanelFontServices(&fontServices_);
    model::SetGlyphRenderer(&glyphRenderer_);
}

// Takes ownership of the command. When the runner returns true the command is no longer touched
// here; a missing runner counts as a refusal.
void CDocumentHosts::Languages::runCommand(CPavCmd* command) {
    // A command that did not run stays with its creator.
    if (!run_ || !run_(command)) delete command;
}

// Without a document no command is created and the request is dropped silently; the same holds for
// deleting and moving.
void CDocumentHosts::Languages::PushInsertLanguage(int index, const std::string& name) {
    if (document_ != nullptr) runCommand(new CInsertLangCmd(document_, index, name));
}

void CDocumentHosts::Languages::PushDeleteLanguage(int index) {
    if (document_ != nullptr) runCommand(new CDeleteLangCmd(document_, index));
}

// The last argument tells on which side of the target the texts land: a move from 1 to 3 passes 1,
// a move from 3 to 1 passes 0.
void CDocumentHosts::Languages::PushMoveLanguage(int from, int to, const std::string& name) {
    // The texts move as the table moved its records: the language ends at
    // `to`, so a move down goes after the target.
    if (document_ != nullptr) runCommand(new CMovLangCmd(document_, from, to, name, to > from ? 1 : 0));
}

// Slots that are compared first are emptied only while they still hold this object's member, so a
// replacement installed there in the meantime stays. The other slots are emptied whatever they
// hold.
CDocumentHosts::~CDocumentHosts() {
    // Without a project the panel offers nothing beyond the defaults.
    model::CurrentPanelDisplayProperties() = {};
    SetPanelFontBitmapBuilder(nullptr);
    if (&CurrentPanelFontServices() == &fontServices_) SetPanelFontServices(nullptr);
    model::SetGlyphRenderer(nullptr);
    // The source installed by the constructor refers to the chunks, so it has to go before they
    // do.
    SetProjectLanguageSource({});
    if (model::CurrentPanelModel() == &chunks_.chunks.panelModel) model::SetCurrentPanelModel(nullptr);
    if (model::CurrentMultiPageRecipe() == &chunks_.recipes) model::SetCurrentMultiPageRecipe(nullptr);
    if (model::CurrentSecProtocol() == &chunks_.secondProtocol) model::SetCurrentSecProtocol(nullptr);
    if (&model::CurrentProtocolHost() == &protocols_) model::SetCurrentProtocolHost(nullptr);
    model::SetCurrentLanguageHost(nullptr);
    model::SetCurrentAlarmHost(nullptr);
    model::SetCurrentTouchHost(nullptr);
    model::SetCurrentFieldHost(nullptr);
    if (&model::CurrentTransferJobHost() == &transferJobs_) model::SetCurrentTransferJobHost(nullptr);
    if (&model::CurrentEditorState() == &editor_) model::SetCurrentEditorState(nullptr);
    model::SetCurrentPanelTextHost(nullptr);
    model::SetCurrentPanelDescription(nullptr);
    if (model::GetCurrentDoc() == &chunks_) model::SetCurrentDoc(nullptr);
}

namespace {

// Export 31 of the plug-ins: the data form of an address.
using DataFormProc = DWORD (*)(uPLCADR* address, int isSigned, int bit, int length, BYTE* form);

// Yields nothing when the plug-in does not export the function. The driver must already have its
// module loaded, since the lookup goes through its handle.
std::optional<model::TransferDataForm> DataFormOf(MECPlcDriver& driver, const uPLCADR& address) {
    auto dataForm = reinterpret_cast<DataFormProc>(GetProcAddress(driver.GetHandle(), MAKEINTRESOURCE(31)));
    if (dataForm == nullptr) return std::nullopt;
    // The plug-in takes a pointer it could write through, so it gets a copy and the caller's
    // address stays unchanged. The form starts zeroed, so bytes the plug-in leaves alone have a
    // defined value.
    uPLCADR copy = address;
    model::TransferDataForm form{};
    dataForm(&copy, 0, 0, 0, form.data());
    return form;
}

// The plug-in of one end: in compatibility mode outside a network the
// first protocol's module serves both ends, else each end's protocol code
// chooses (a network node with its node setup).
bool LoadEndDriver(MECPlcDriver& driver, const uPLCADR& address, int transferMode) {
    // The controller manager is required even on the path that would only use the kept module.
    if (g_pControllerMgr == nullptr) return false;
    CPavimoDoc* document = PavGetCurrentDoc();
    const sPROJECT* project = document != nullptr ? document->GetProject() : nullptr;
    const bool network = project != nullptr && project->targetSetup.networkKind != 0;
    // A project with a network kind other than 0 takes the per-protocol path even in compatible
    // mode, because its two ends may name different protocols. With no document open the project
    // counts as having no network.
    if (!network && transferMode == kTransferModeCompatible) {
        HMODULE kept = controllers::KeptFirstProtocolModule().Get();
        return kept != nullptr && driver.SetDriver(kept) != FALSE;
    }
    return g_pControllerMgr->LoadDriverForProtocol(document, address.record.protocolCode, driver) != 0;
}

}  // namespace

// The result is all or nothing: if one end has no driver or its plug-in has no data form, the
// caller gets no forms, not half a pair.
std::optional<model::TransferDataForms> CDocumentHosts::TransferJobs::DataForms(const uPLCADR& source,
                                                                               const uPLCADR& destination,
                                                                               int transferMode) {
    MECPlcDriver sourceDriver;
    MECPlcDriver destinationDriver;
    std::optional<model::TransferDataForms> forms;
    // The destination's driver is not loaded when the source's fails. Both forms are read while
    // the drivers are still held, as reading them runs plug-in code.
    if (LoadEndDriver(sourceDriver, source, transferMode) && LoadEndDriver(destinationDriver, destination, transferMode)) {
        const auto a = DataFormOf(sourceDriver, source);
        const auto b = DataFormOf(destinationDriver, destination);
        if (a && b) forms = model::TransferDataForms{*a, *b};
    }
    // Reached on success and failure alike, so a source driver that loaded is released even if the
    // destination's did not.
    sourceDriver.FreeDrivers();
    destinationDriver.FreeDrivers();
    return forms;
}

// A tag name found for the address wins, and only without one is a plug-in loaded to spell the
// address out. The text is empty when there is no controller manager or the driver cannot be
// loaded.
std::string CDocumentHosts::TransferJobs::AddressText(const uPLCADR& address) {
    if (g_pControllerMgr == nullptr) return {};
    std::string text = g_pControllerMgr->FindTagNameForAddress(address).GetString();
    if (!text.empty()) return text;
    uPLCADR copy = address;
    MECPlcDriver driver;
    if (g_pControllerMgr->LoadDriverForProtocol(nullptr, copy.record.protocolCode, driver) != 0) {
        // The text is built before the driver is released, since its setup and functions are
        // needed for it.
        text = LogicalAddressText(driver, driver.GetPlcSetupPtr(), copy);
    }
    driver.FreeDrivers();
    return text;
}

void CDocumentHosts::TransferJobs::ShowMessage(const std::string& text) {
    MessageBox(nullptr, text.c_str(), PavGetCaption(), MB_OK | MB_ICONINFORMATION);
}

void CDocumentHosts::Alarms::ShowMessage(const std::string& text) {
    MessageBox(nullptr, text.c_str(), PavGetCaption(), MB_OK | MB_ICONINFORMATION);
}

HGLOBAL CDocumentHosts::Alarms::ResizeDib(HGLOBAL dib, int width, int height) {
    return model::CurrentPictureServices().ResizeDib(dib, model::Size{width, height}, false);
}

// The old progress display is destroyed first. Assignment alone would construct the new one while
// the old one still existed and destroy the old one afterwards.
void CDocumentHosts::Alarms::BeginProgress(const std::string& text, int low, int high) {
    progress_.reset();
    progress_ = std::make_unique<CStatusProgress>(CString(text.c_str()), low, high);
}

// A position reported before the start or after the end of a progress display is ignored.
void CDocumentHosts::Alarms::SetProgress(int position) {
    if (progress_) progress_->Set(position);
}

void CDocumentHosts::Alarms::EndProgress() { progress_.reset(); }

// ObjectsFont copies as many bytes as the model's array holds, so the two sizes must match or the
// copy would cut the font short or read past it.
static_assert(sizeof(PanelLogFont) == std::tuple_size_v<model::LogFontBytes>);

// The objects font is the touch font of the panel window record, kept in
// section "Touch Font" of the main INI file; it counts once it was made.
std::optional<model::LogFontBytes> CDocumentHosts::PanelText::ObjectsFont() const {
    // An invalid font is reported as no value, so callers can tell it from a font whose bytes
    // happen to be zero.
    const sPANELWINDOW& window = PanelWindow();
    if (!window.touchFontValid) return std::nullopt;
    model::LogFontBytes bytes{};
    std::memcpy(bytes.data(), &window.touchFont, bytes.size());
    return bytes;
}

// Bits 1 and 2 of the edit options hold the text size code less one.
int CDocumentHosts::PanelText::CurrentTextSize() const { return (PanelWindow().editOptions & EDIT_TEXT_SIZE_MASK) >> 1; }

bool CDocumentHosts::PanelText::KeyboardTranslationOn() const {
    return (PanelWindow().editOptions & EDIT_KEYBOARD_XLAT) != 0;
}

// Works on a copy, in place and with a fixed length, so the result has exactly as many characters
// as the text passed in.
std::string CDocumentHosts::PanelText::TranslateKbdText(int direction, const std::string& text) const {
    std::string translated = text;
    ::TranslateKbdText(direction, translated.data(), static_cast<int>(translated.size()), PanelWindow());
    return translated;
}

unsigned CDocumentHosts::Editor::CurrentLayer() const { return EditorLayerState().currentLayer; }

// A step of 0 means that snapping is switched off; otherwise the horizontal grid size is the step.
int CDocumentHosts::Editor::SnapGridStep() const {
    const sPANELWINDOW& window = PanelWindow();
    return (window.editOptions & EDIT_SNAP_TO_GRID) != 0 ? window.gridSizeX : 0;
}

bool CDocumentHosts::Editor::IsPixelMode() const {
    return (PanelWindow().display.capabilities & DISPLAY_CAP_PIXEL_ZORDER) != 0;
}

// Page numbers from FIRST_SPECIAL_PAGE_NUMBER upwards are looked up in the special page list,
// lower ones in the ordinary list, so the number alone decides where to search.
CPageData* CDocumentHosts::Editor::CurrentPage() const {
    const int page = CurrentPageNumber();
    if (page < FIRST_SPECIAL_PAGE_NUMBER) return chunks_.chunks.pages.FindPage(page);
    return chunks_.chunks.specialPages.FindPage(page);
}

// Counts the ordinary page list only; special pages are not included.
int CDocumentHosts::Editor::UsedPageCount() const { return chunks_.chunks.pages.GetPageCount(); }
