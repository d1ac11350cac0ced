// The undoable text replacements of the project string import: one text of
// one language of a page object, or of an alarm. The new text goes through
// the object's import form (escapes, keyboard translation, code page); undo
// puts the replaced text back as it was stored, so an undone import leaves
// every byte as before.
#pragma once

#include <string>

#include "pavimotext_export.h"
#include "afx/CString.h"
#include "pageview/commands/PavCmd.h"

class CObDataChunk;
class PageCmdHost;

#define PAVCMD_REPLACE_STRING 352
#define PAVCMD_REPLACE_ALARM_STRING 369
#define IDS_LABEL_REPLACE_STRING 10235

// `position` is the selector-switch position or the message of a message
// field (its line), `second` the message list of an indexed message field.
// A page or object that is not there changes nothing.
class PAVIMOTEXT_EXPORT CReplaceStringCmd : public CPavCmd {
public:
    CReplaceStringCmd(PageCmdHost* document, int language, int page, DWORD object, const CString& text,
                      int position = 0, int second = 0);
    CReplaceStringCmd(PageCmdHost* document, int language, int page, DWORD object, const std::u16string& text,
                      int position = 0, int second = 0);
    UINT GetTypeID() const override { return PAVCMD_REPLACE_STRING; }
    int Execute() override;
    int Unexecute() override;
    const std::string& GetReplacedText() const { return m_replaced; }

private:
    CObDataChunk* findObject() const;
    PageCmdHost* m_pDoc;
    int m_nLanguage;
    int m_nPage;
    DWORD m_nObject;
    CString m_strText;
    std::u16string m_wideText;
    bool m_bWide;
    int m_nPosition;
    int m_nSecond;
    std::string m_replaced;
    bool m_bApplied = false;
};

// The alarm of the document's alarm data by block (from 1) and alarm (from
// 1); a missing alarm changes nothing.
class PAVIMOTEXT_EXPORT CReplaceAlarmStringCmd : public CPavCmd {
public:
    CReplaceAlarmStringCmd(PageCmdHost* document, int language, int block, int alarm, const CString& text);
    CReplaceAlarmStringCmd(PageCmdHost* document, int language, int block, int alarm, const std::u16string& text);
    UINT GetTypeID() const override { return PAVCMD_REPLACE_ALARM_STRING; }
    int Execute() override;
    int Unexecute() override;

private:
    PageCmdHost* m_pDoc;
    int m_nLanguage;
    int m_nBlock;
    int m_nAlarm;
    CString m_strText;
    std::u16string m_wideText;
    bool m_bWide;
    CString m_replaced;
    bool m_bApplied = false;
};
