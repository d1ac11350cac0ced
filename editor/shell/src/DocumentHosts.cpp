/*
 * Connects one open document to the model's global access points. The constructor registers the
 * document's chunks and the host objects held here, and the destructor takes them out again. Model
 * code reaches the document through these globals, so the chunks must outlive this object.
 */
#include "shell/DocumentHosts.h"

#include "model/PanelDisplayData.h"
#include "model/SecProtocolData.h"
#include "model/fields/MultiPageRecipeData.h"
#include "model/services/PanelDescription.h"
#include "shell/PanelDisplaySync.h"
#include "shell/PanelFontSwitches.h"
#include "shell/PavimoApp.h"
#include "win32/messagebox.h"

CDocumentHosts::CDocumentHosts(CDocumentChunks& chunks, std::function<void()> onModified)
    : chunks_(chunks),
      panel_(model::CurrentDisplayRecord()),
      fields_(chunks),
      touch_(chunks),
      languages_(std::move(onModified)) {
    model::SetCurrentDoc(&chunks_);
    model::SetCurrentPanelDescription(&panel_);
    model::SetCurrentFieldHost(&fields_);
    model::SetCurrentTouchHost(&touch_);
    model::SetCurrentAlarmHost(&alarms_);
    model::SetCurrentLanguageHost(&languages_);
    model::SetCurrentProtocolHost(&protocols_);
    model::SetCurrentSecProtocol(&chunks_.secondProtocol);
    model::SetCurrentMultiPageRecipe(&chunks_.recipes);
    model::SetCurrentPanelModel(&chunks_.chunks.panelModel);
    // The builder holds a reference to the chunks, so the destructor has to remove it before they
    // go away.
    SetPanelFontBitmapBuilder([&chunks](sPROJECT& project) { chunks.BuildPanelFontBitmap(project); });
}

CDocumentHosts::~CDocumentHosts() {
    // Without a project the panel offers nothing beyond the defaults.
    model::CurrentPanelDisplayProperties() = {};
    SetPanelFontBitmapBuilder(nullptr);
    // Cleared only while it still points into this document. If another document's hosts have
    // registered in the meantime, their entry stays. The protocol entries and the current document
    // are compared in the same way.
    if (model::CurrentPanelModel() == &chunks_.chunks.panelModel) model::SetCurrentPanelModel(nullptr);
    if (model::CurrentMultiPageRecipe() == &chunks_.recipes) model::SetCurrentMultiPageRecipe(nullptr);
    if (model::CurrentSecProtocol() == &chunks_.secondProtocol) model::SetCurrentSecProtocol(nullptr);
    if (&model::CurrentProtocolHost() == &protocols_) model::SetCurrentProtocolHost(nullptr);
    model::SetCurrentLanguageHost(nullptr);
    model::SetCurrentAlarmHost(nullptr);
    model::SetCurrentTouchHost(nullptr);
    model::SetCurrentFieldHost(nullptr);
    model::SetCurrentPanelDescription(nullptr);
    if (model::GetCurrentDoc() == &chunks_) model::SetCurrentDoc(nullptr);
}

// The box has no owner window, so it can also appear when there is no main window.
void CDocumentHosts::Alarms::ShowMessage(const std::string& text) {
    MessageBox(nullptr, text.c_str(), PavGetCaption(), MB_OK | MB_ICONINFORMATION);
}
