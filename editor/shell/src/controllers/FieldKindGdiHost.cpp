#include "shell/controllers/FieldKindGdiHost.h"

#include <cstring>

#include "controllers/KeptProtocolModule.h"
#include "controllers/NodeSetups.h"
#include "mdb/MDCTagMgr.h"
#include "fieldref/FieldSheetRunner.h"
#include "fields/FieldRangePpg.h"
#include "mec/MECPlcDriver.h"
#include "model/fields/PlcAddress.h"
#include "model/fields/ValueTextFolder.h"
#include "modelservices/FieldHost.h"
#include "sPROJECT.h"
#include "model/network/NetNodeImp.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "projecttext/KbdTranslation.h"
#include "projecttext/TagBenchDlg.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/project/EditorTagHost.h"
#include "win32ui/application.h"
#include "win32ui/gdi.h"

static_assert(sizeof(LOGFONT) == TTF_LOGFONT_SIZE);

std::optional<model::FontMetrics> CFieldKindGdiHost::GetTrueTypeMetrics(const model::LogFontBytes& bytes) const {
    // Fonts are made by the GUI application, created here when the host has none.
    win32::ensureGuiApplication();
    LOGFONT font;
    std::memcpy(&font, bytes.data(), sizeof font);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HFONT created = CreateFontIndirect(&font);
    std::optional<model::FontMetrics> result;
    if (memory && created) {
        const HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(created));
        TEXTMETRIC metrics{};
        if (GetTextMetrics(memory, &metrics)) result = model::FontMetrics{metrics.tmHeight, metrics.tmAveCharWidth};
        SelectObject(memory, previous);
    }
    if (created) DeleteObject(reinterpret_cast<HGDIOBJ>(created));
    if (memory) DeleteDC(memory);
    if (screen) ReleaseDC(nullptr, screen);
    return result;
}

std::optional<model::TextExtent> CFieldKindGdiHost::MeasureTrueTypeText(const model::LogFontBytes& bytes,
                                                                        std::string_view text) const {
    win32::ensureGuiApplication();
    LOGFONT font;
    std::memcpy(&font, bytes.data(), sizeof font);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HFONT created = CreateFontIndirect(&font);
    std::optional<model::TextExtent> result;
    if (memory && created) {
        const HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(created));
        SIZE extent{};
        // The panel draws TrueType fields with one pixel between characters.
        if (GetTextExtentPoint32(memory, text.data(), static_cast<int>(text.size()), &extent))
            result = model::TextExtent{extent.cx + static_cast<LONG>(text.size()), extent.cy};
        SelectObject(memory, previous);
    }
    if (created) DeleteObject(reinterpret_cast<HGDIOBJ>(created));
    if (memory) DeleteDC(memory);
    if (screen) ReleaseDC(nullptr, screen);
    return result;
}

bool CFieldKindGdiHost::KeyboardTranslationActive() const {
    return (PanelWindow().editOptions & EDIT_KEYBOARD_XLAT) != 0;
}

void CFieldKindGdiHost::TranslateKbdText(int direction, std::string& text) const {
    ::TranslateKbdText(direction, text.data(), static_cast<int>(text.size()), PanelWindow());
}

// --- the field property sheet ------------------------------------------------

BOOL CEditorFieldSheetServices::LoadDriverForProtocol(MECPlcDriver& driver, WORD protocolCode) {
    // The controller manager serves every controller of the project; the
    // kept module alone serves the first protocol (and a field not yet bound
    // to one) where the editor runs without it.
    if (protocolCode != 0 && g_pControllerMgr != nullptr)
        return g_pControllerMgr->LoadDriverForProtocol(PavGetCurrentDoc(), protocolCode, driver) != 0 ? TRUE : FALSE;
    const bool firstProtocol = protocolCode == 0 || (protocolCode & kProtocolFirst) != 0;
    const HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    if (!firstProtocol || kept == nullptr || !driver.SetDriver(kept) || !driver.IsValid()) return FALSE;
    // The sheet works on the project's setup of the first protocol.
    if (const sPROJECT* project = model::CurrentProjectImage())
        driver.SetPlcSetup(reinterpret_cast<const uPLCSETUP*>(project->targetSetup.plcSetup));
    return TRUE;
}

BOOL CEditorFieldSheetServices::LoadSysVarDriver(MECPlcDriver& driver) {
    if (g_pControllerMgr == nullptr) return FieldSheetServices::LoadSysVarDriver(driver);
    return g_pControllerMgr->LoadSysVarDriver(PavGetCurrentDoc(), driver) != 0 ? TRUE : FALSE;
}

MDCGroupMgr* CEditorFieldSheetServices::GetTagGroupManager(WORD protocolCode, WORD nodeCode) {
    return g_pControllerMgr != nullptr ? g_pControllerMgr->GetNodeTagMgr(protocolCode, nodeCode) : nullptr;
}

void CEditorFieldSheetServices::GetFieldPageNodeSetup(_tagDEFIELD& context, WORD nodeCode) {
    controllers::GetFieldPageNodeSetup(&context, nodeCode);
}

bool CEditorFieldSheetServices::HasNetworkNodes() {
    const CPavimoDoc* document = PavGetCurrentDoc();
    const CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
    return chunks != nullptr && chunks->netNodes != nullptr && chunks->netNodes->HasNetworkNodes();
}

const MDCNetNodeVector* CEditorFieldSheetServices::GetNetworkNodes() {
    const CPavimoDoc* document = PavGetCurrentDoc();
    const CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
    return chunks != nullptr && chunks->netNodes != nullptr ? &chunks->netNodes->GetEntries() : nullptr;
}

bool CEditorFieldSheetServices::OffersNodePage(const _tagDEFIELD&) {
    const CPavimoDoc* document = PavGetCurrentDoc();
    const CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
    if (chunks == nullptr || chunks->netNodes == nullptr) return false;
    return chunks->netNodes->HasNetworkNodes() || chunks->secondProtocol.IsInUse() ||
           chunks->netNodes->HasSeveralControllers();
}

bool CEditorFieldSheetServices::UsesTagDictionaries() { return model::CurrentFieldHost().TagsInUse(); }

CString CEditorFieldSheetServices::GetTagListName(WORD tagNumber) {
    return CString(model::CurrentFieldHost().TagName(tagNumber).c_str());
}

std::unique_ptr<model::FieldDialogDriver> CFieldKindGdiHost::LoadDriverForField(const tagFIELDREC& record) {
    return fieldref::LoadDriverForField(record, sheetServices_);
}

model::FieldSheetResult CFieldKindGdiHost::RunFieldSheet(const model::FieldSheetRequest& request, HWND parent) {
    return fieldref::RunFieldSheet(request, parent, sheetServices_, &fields::AddRangeAndScalingPages);
}

bool CEditorFieldSheetServices::EditTags(tagFIELDREC& field, MDCGroupMgr& groups, MECPlcDriver* driver, LONG groupId,
                                         const CString& tag) {
    auto* dictionary = dynamic_cast<MDCTagMgr*>(&groups);
    auto* host = dynamic_cast<CEditorTagHost*>(&model::CurrentTagHost());
    if (dictionary == nullptr || host == nullptr) return false;
    CTagBenchDlg dialog(field, *dictionary, host->GetDbMgr(), driver);
    dialog.SetPreset(groupId, tag);
    dialog.SetAddressEditor([](tagFIELDREC& edited) {
        DWORD flags = 0;
        return EditFieldDefinition(nullptr, 0, nullptr, &edited, flags) != FALSE;
    });
    return dialog.DoModal() == IDOK;
}
