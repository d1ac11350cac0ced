#include "projecttext/ReplaceStringCmds.h"

#include "model/pages/PageData.h"
#include "model/text/StaticText.h"
#include "model/alarms/AlarmData.h"
#include "model/fields/MsgTextField.h"
#include "model/touch/SwitchTouchCellData.h"
#include "pageview/commands/PageCmdHost.h"
#include "pageview/commands/PageEditHost.h"
#include "model/pages/PageVector.h"

namespace {

CPageData* FindAnyPage(PageCmdHost* document, int page) {
    if (auto* edit = dynamic_cast<PageEditHost*>(document)) return edit->FindEntry(page);
    CPageVector* pages = document->GetPageVector();
    return pages ? pages->FindPage(page) : nullptr;
}

CLightMLStringBasic* MessageOf(CMsgTextField& field, int list, int message) {
    auto& lists = field.GetMessageLists();
    if (list < 0 || static_cast<std::size_t>(list) >= lists.size() || !lists[static_cast<std::size_t>(list)])
        return nullptr;
    CMLStringVector& messages = lists[static_cast<std::size_t>(list)]->GetStringVector();
    if (message < 0 || static_cast<std::size_t>(message) >= messages.size()) return nullptr;
    return messages[static_cast<std::size_t>(message)];
}

}  // namespace

CReplaceStringCmd::CReplaceStringCmd(PageCmdHost* document, int language, int page, DWORD object,
                                     const CString& text, int position, int second)
    : m_pDoc(document), m_nLanguage(language), m_nPage(page), m_nObject(object), m_strText(text), m_bWide(false),
      m_nPosition(position), m_nSecond(second) {
    m_nLabelId = IDS_LABEL_REPLACE_STRING;
    m_bUndoable = 1;
}

CReplaceStringCmd::CReplaceStringCmd(PageCmdHost* document, int language, int page, DWORD object,
                                     const std::u16string& text, int position, int second)
    : m_pDoc(document), m_nLanguage(language), m_nPage(page), m_nObject(object), m_wideText(text), m_bWide(true),
      m_nPosition(position), m_nSecond(second) {
    m_nLabelId = IDS_LABEL_REPLACE_STRING;
    m_bUndoable = 1;
}

CObDataChunk* CReplaceStringCmd::findObject() const {
    CPageData* page = FindAnyPage(m_pDoc, m_nPage);
    return page ? page->FindObject(m_nObject) : nullptr;
}

int CReplaceStringCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    CObDataChunk* object = findObject();
    m_bApplied = object != nullptr;
    if (!object) return 1;
    const std::string text = m_strText.str();
    if (auto* sw = dynamic_cast<CSwitchTouchCellData*>(object)) {
        m_replaced = m_bWide ? sw->SetTextFromUnicode(m_nLanguage, m_wideText, m_nPosition)
                             : sw->SetTextFromImport(m_nLanguage, text, m_nPosition);
    } else if (auto* touch = dynamic_cast<CTouchCellData*>(object)) {
        m_replaced = m_bWide ? touch->SetTextFromUnicode(m_nLanguage, m_wideText)
                             : touch->SetTextFromImport(m_nLanguage, text);
    } else if (auto* field = dynamic_cast<CMsgTextField*>(object)) {
        m_bApplied = MessageOf(*field, m_nSecond, m_nPosition) != nullptr;
        m_replaced = m_bWide ? field->SetTextFromUnicode(m_nSecond, m_nPosition, m_nLanguage, m_wideText)
                             : field->SetTextFromImport(m_nSecond, m_nPosition, m_nLanguage, text);
    } else if (auto* label = dynamic_cast<CStaticText*>(object)) {
        m_replaced = m_bWide ? label->SetTextFromUnicode(m_nLanguage, m_wideText)
                             : label->SetTextFromImport(m_nLanguage, text);
    } else {
        m_bApplied = false;
    }
    if (m_bApplied) m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}

// The replaced text is stored back as it was, not through the import form:
// its escapes and translation would change a text that was never exported.
int CReplaceStringCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    CObDataChunk* object = m_bApplied ? findObject() : nullptr;
    if (!object) return 1;
    if (auto* sw = dynamic_cast<CSwitchTouchCellData*>(object)) {
        sw->ReplaceLabelEntry(m_nLanguage, m_nPosition, m_replaced);
    } else if (auto* touch = dynamic_cast<CTouchCellData*>(object)) {
        touch->SetText(m_nLanguage, m_replaced);
    } else if (auto* field = dynamic_cast<CMsgTextField*>(object)) {
        if (CLightMLStringBasic* message = MessageOf(*field, m_nSecond, m_nPosition))
            message->PutLanguage(m_nLanguage, CString(m_replaced.c_str()));
    } else if (auto* label = dynamic_cast<CStaticText*>(object)) {
        label->SetText(m_nLanguage, m_replaced);
    }
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}

CReplaceAlarmStringCmd::CReplaceAlarmStringCmd(PageCmdHost* document, int language, int block, int alarm,
                                               const CString& text)
    : m_pDoc(document), m_nLanguage(language), m_nBlock(block), m_nAlarm(alarm), m_strText(text), m_bWide(false) {
    m_bUndoable = 1;
}

CReplaceAlarmStringCmd::CReplaceAlarmStringCmd(PageCmdHost* document, int language, int block, int alarm,
                                               const std::u16string& text)
    : m_pDoc(document), m_nLanguage(language), m_nBlock(block), m_nAlarm(alarm), m_wideText(text), m_bWide(true) {
    m_bUndoable = 1;
}

int CReplaceAlarmStringCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    CAlarmData* alarms = m_pDoc->GetAlarmData();
    CAlarmRecord* alarm = alarms ? alarms->GetRecordAt(m_nBlock, m_nAlarm) : nullptr;
    m_bApplied = alarm != nullptr;
    if (!alarm) return 1;
    m_replaced = m_bWide ? alarm->PutImportTextWide(m_nLanguage, m_wideText) : alarm->PutImportText(m_nLanguage, m_strText);
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}

int CReplaceAlarmStringCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    CAlarmData* alarms = m_bApplied ? m_pDoc->GetAlarmData() : nullptr;
    CAlarmRecord* alarm = alarms ? alarms->GetRecordAt(m_nBlock, m_nAlarm) : nullptr;
    if (!alarm) return 1;
    alarm->text.PutLanguage(m_nLanguage, m_replaced);
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}
