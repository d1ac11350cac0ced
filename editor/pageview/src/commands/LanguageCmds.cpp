#include "pageview/commands/LanguageCmds.h"

#include <algorithm>

#include "model/project/MLImp.h"
#include "model/chunks/ObDataChunk.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/alarms/AlarmData.h"
#include "model/fields/MsgTextField.h"
#include "model/touch/MeterInstrumentData.h"
#include "model/touch/TouchCellData.h"
#include "model/macros/MacroChangeWalks.h"
#include "model/macros/MacroKeyDataVector.h"
#include "pageview/commands/PageEditHost.h"
#include "kernel/objects/PanelWindow.h"
#include "sDISPLAYREC.h"

namespace {

// Every page of both page lists.
template <typename Edit>
void ForEachPage(LanguageCmdHost& document, Edit edit) {
    for (CPageVector* pages : {document.GetPageVector(), document.GetSpecialPageVector()})
        if (pages != nullptr)
            for (CPageData* page : *pages)
                if (page != nullptr) edit(*page);
}

// The global keys, the keys of every page and of every special page.
template <typename Edit>
void ForEachKeyList(LanguageCmdHost& document, Edit edit) {
    model::KeyMacroLists* lists = document.GetKeyMacroLists();
    if (lists == nullptr) return;
    std::vector<int> contexts;
    for (int page = 0; page <= lists->PageCount(); ++page) contexts.push_back(page);
    if (CPageVector* special = document.GetSpecialPageVector())
        for (CPageData* page : *special)
            if (page != nullptr) contexts.push_back(page->GetPageNumber());
    for (int context : contexts)
        if (CMacroKeyDataVector* keys = lists->GetKeyMacros(context)) edit(*keys);
}

void Finish(LanguageCmdHost& document, CMLImp& table, CPavCmd* command) {
    PanelWindow().languageCount = static_cast<WORD>(table.GetLanguageCount());
    document.OnCommandExecuted(&table, command, nullptr, 1);
}

}  // namespace

int CInitLangCmd::Execute() {
    CMLImp* table = m_pDoc != nullptr ? m_pDoc->GetTextTable() : nullptr;
    if (table == nullptr) return 0;
    table->LoadLanguageTexts();
    m_nLanguage = table->GetCurrentLanguage();
    m_pDoc->BroadcastCommand(this);
    m_pDoc->TellAlarmDocuments(this);
    return 1;
}

int CInsertLangCmd::Execute() {
    CMLImp* table = m_pDoc != nullptr ? m_pDoc->GetTextTable() : nullptr;
    if (table == nullptr) return 0;
    table->LoadLanguageTexts();
    m_nIndex = m_nPosition == -1 ? table->GetLanguageCount() - 1 : m_nPosition;
    const int option = table->GetLanguageOption();
    ForEachPage(*m_pDoc, [&](CPageData& page) { page.InsertLanguage(m_nIndex, option); });
    ForEachKeyList(*m_pDoc, [&](CMacroKeyDataVector& keys) { keys.OnLanguageInserted(m_nIndex, option); });
    if (CAlarmData* alarms = m_pDoc->GetAlarmData()) alarms->InsertLanguage(m_nIndex, option);
    Finish(*m_pDoc, *table, this);
    return 1;
}

int CDeleteLangCmd::Execute() {
    CMLImp* table = m_pDoc != nullptr ? m_pDoc->GetTextTable() : nullptr;
    if (table == nullptr) return 0;
    table->LoadLanguageTexts();
    ForEachPage(*m_pDoc, [&](CPageData& page) { page.DeleteLanguage(m_nIndex); });
    ForEachKeyList(*m_pDoc, [&](CMacroKeyDataVector& keys) { keys.OnLanguageDeleted(m_nIndex); });
    if (CAlarmData* alarms = m_pDoc->GetAlarmData()) alarms->DeleteLanguage(m_nIndex);
    Finish(*m_pDoc, *table, this);
    return 1;
}

int CMovLangCmd::Execute() {
    CMLImp* table = m_pDoc != nullptr ? m_pDoc->GetTextTable() : nullptr;
    if (table == nullptr) return 0;
    table->LoadLanguageTexts();
    ForEachPage(*m_pDoc, [&](CPageData& page) { page.MoveLanguage(m_nFrom, m_nTo, m_nMode); });
    if (CAlarmData* alarms = m_pDoc->GetAlarmData()) alarms->MoveLanguage(m_nFrom, m_nTo, m_nMode != 0);
    m_pDoc->OnCommandExecuted(table, this, nullptr, 1);
    return 1;
}

// ---- the batch ----

int CMLConfRenameCmd::Execute() { return m_pTable != nullptr && m_pTable->RenameLanguage(m_nIndex, m_strNew); }

int CMLConfMovlangCmd::Execute() { return m_pTable != nullptr && m_pTable->MoveLanguage(m_nFrom, m_nTo, m_strName); }

int CMLConfDelLangCmd::Execute() {
    if (m_pTable == nullptr) return 0;
    int index = m_nIndex;
    if (index == -1) {
        const std::vector<std::string>& names = m_pTable->GetLanguageNames();
        const auto found = std::find(names.begin(), names.end(), m_strName);
        if (found == names.end()) return 0;
        index = static_cast<int>(found - names.begin());
    }
    return m_pTable->DeleteLanguage(index);
}

int CMLConfInslangCmd::Execute() {
    return m_pTable != nullptr && m_pTable->InsertLanguageCopyingStart(m_nPosition, m_strName);
}

int CMLConfSetDLangCmd::Execute() { return m_pTable != nullptr && m_pTable->SetStartLanguage(m_nIndex); }

namespace {

// A meter drawn in the panel's fixed font takes the configured font instead.
void LeaveFixedFont(CTouchCellData& touch) {
    auto* meter = dynamic_cast<CMeterInstrumentData*>(&touch);
    if (meter != nullptr && (meter->GetTouchRecord().verticalAlign & TOUCHREC_FIXED_FONT) != 0)
        meter->GetTouchRecord().verticalAlign = 1;
}

// Graphic panels that draw TrueType texts show those in the configured
// fonts as well.
bool PanelDrawsTrueTypeTexts() {
    const sDISPLAYREC& display = PanelWindow().display;
    return (display.capabilities & SETUP_GRAPHIC_PANEL) != 0 && (display.displayFlags & DISPLAY_FLAG_TRUETYPE_TEXT) != 0;
}

void UseLanguageFonts(CPageData& page, bool meters, bool trueType) {
    for (CObDataChunk* object : page.GetList(model::PageList::TouchCells))
        if (auto* touch = dynamic_cast<CTouchCellData*>(object)) {
            touch->UseLanguageFonts();
            if (meters) LeaveFixedFont(*touch);
        }
    if (!trueType) return;
    for (int kind = 0; kind < static_cast<int>(model::PageList::Count); ++kind)
        for (CObDataChunk* object : page.GetList(static_cast<model::PageList>(kind)))
            if (object != nullptr && (object->GetFontKind() == CHUNK_FONT_TRUETYPE || dynamic_cast<CMsgTextField*>(object)))
                object->SetFontKind(CHUNK_FONT_LANGUAGE);
}

}  // namespace

int CMLConfSetObFlagCmd::Execute() {
    if (m_pDoc == nullptr) return 0;
    const bool trueType = PanelDrawsTrueTypeTexts();
    for (CPageVector* pages : {m_pDoc->GetPageVector(), m_pDoc->GetSpecialPageVector()}) {
        if (pages == nullptr) continue;
        const bool meters = pages == m_pDoc->GetPageVector();
        for (CPageData* page : *pages)
            if (page != nullptr) UseLanguageFonts(*page, meters, trueType);
    }
    if (CAlarmData* alarms = m_pDoc->GetAlarmData()) alarms->SetFontKind(CHUNK_FONT_LANGUAGE);
    return 1;
}

CMLConfLangCmd::CMLConfLangCmd(LanguageCmdHost* document, int option, std::vector<std::unique_ptr<CPavCmd>> changes,
                               std::map<std::string, model::LogFontBytes> fonts)
    : m_pDoc(document), m_nOption(option), m_changes(std::move(changes)), m_fonts(std::move(fonts)) {}

int CMLConfLangCmd::Execute() {
    CMLImp* table = m_pDoc != nullptr ? m_pDoc->GetTextTable() : nullptr;
    if (table == nullptr) return 0;
    if (table->GetLanguageCount() < 2) table->EnableLanguages();
    m_nExecuted = 0;
    for (const auto& change : m_changes) {
        if (!change->Execute()) break;
        ++m_nExecuted;
    }
    if (table->GetLanguageCount() < 2) table->DisableLanguages();
    if (auto* fonts = dynamic_cast<CEnhMLImp*>(table)) fonts->CopyFontsByName(m_fonts);
    m_pDoc->OnCommandExecuted(m_pDoc, this, nullptr, 1);
    return 1;
}
