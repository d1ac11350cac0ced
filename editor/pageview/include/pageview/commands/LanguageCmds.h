// The commands of the project's language list. The language table edits the
// image first; the insert, delete and move commands then bring every page,
// special page, key macro and the alarm list in line with it. The languages
// dialog collects its changes as sub-commands of one batch. None of them
// can be undone.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pavimopageview_export.h"
#include "modelservices/ObjectFont.h"
#include "pageview/commands/PavCmd.h"

class CAlarmData;
class CMLImp;
class CPageVector;
class PageEditHost;
namespace model {
class KeyMacroLists;
}

#define PAVCMD_INIT_LANGUAGES 8
#define PAVCMD_INSERT_LANGUAGE 10
#define PAVCMD_DELETE_LANGUAGE 11
#define PAVCMD_MOVE_LANGUAGE 13
#define PAVCMD_ML_CONF 329
#define PAVCMD_ML_CONF_RENAME 336
#define PAVCMD_ML_CONF_MOVE 337
#define PAVCMD_ML_CONF_DELETE 338
#define PAVCMD_ML_CONF_INSERT 339
#define PAVCMD_ML_CONF_DEFAULT 340
#define PAVCMD_ML_CONF_OBJECT_FONTS 357

// What the language commands ask of the document.
class LanguageCmdHost : public virtual PavCommandHost {
public:
    virtual CMLImp* GetTextTable() = 0;
    virtual CPageVector* GetPageVector() = 0;
    virtual CPageVector* GetSpecialPageVector() = 0;
    virtual CAlarmData* GetAlarmData() = 0;
    virtual model::KeyMacroLists* GetKeyMacroLists() = 0;
    // Every open alarm document hears of the command.
    virtual void TellAlarmDocuments(CPavCmd* command) {}
};

// After the languages dialog: the table's names are read again and every
// view shows them.
class PAVIMOPAGEVIEW_EXPORT CInitLangCmd : public CPavCmd {
public:
    explicit CInitLangCmd(LanguageCmdHost* document) : m_pDoc(document) {}
    UINT GetTypeID() const override { return PAVCMD_INIT_LANGUAGES; }
    int Execute() override;
    int Unexecute() override { return 1; }
    int GetLanguage() const { return m_nLanguage; }

private:
    int m_nLanguage = 0;
    LanguageCmdHost* m_pDoc;
};

// A language inserted at `position` (-1: appended) of the table.
class PAVIMOPAGEVIEW_EXPORT CInsertLangCmd : public CPavCmd {
public:
    CInsertLangCmd(LanguageCmdHost* document, int position, std::string name)
        : m_pDoc(document), m_nPosition(position), m_strName(std::move(name)) {}
    UINT GetTypeID() const override { return PAVCMD_INSERT_LANGUAGE; }
    int Execute() override;
    int Unexecute() override { return 1; }
    // The index the language took (valid once executed).
    int GetIndex() const { return m_nIndex; }

private:
    LanguageCmdHost* m_pDoc;
    int m_nPosition;
    std::string m_strName;
    int m_nIndex = -1;
};

class PAVIMOPAGEVIEW_EXPORT CDeleteLangCmd : public CPavCmd {
public:
    CDeleteLangCmd(LanguageCmdHost* document, int index) : m_pDoc(document), m_nIndex(index) {}
    UINT GetTypeID() const override { return PAVCMD_DELETE_LANGUAGE; }
    int Execute() override;
    int Unexecute() override { return 1; }

private:
    LanguageCmdHost* m_pDoc;
    int m_nIndex;
};

class PAVIMOPAGEVIEW_EXPORT CMovLangCmd : public CPavCmd {
public:
    CMovLangCmd(LanguageCmdHost* document, int from, int to, std::string name, int mode = 0)
        : m_pDoc(document), m_nFrom(from), m_nTo(to), m_strName(std::move(name)), m_nMode(mode) {}
    UINT GetTypeID() const override { return PAVCMD_MOVE_LANGUAGE; }
    int Execute() override;
    int Unexecute() override { return 1; }

private:
    LanguageCmdHost* m_pDoc;
    int m_nFrom;
    int m_nTo;
    std::string m_strName;
    int m_nMode;
};

// ---- the languages dialog's batch ----

// One change the user made in the languages dialog: a call of the language
// table, whose result it returns.
class CMLConfSubCmd : public CPavCmd {
public:
    explicit CMLConfSubCmd(CMLImp* table) : m_pTable(table) {}
    int Unexecute() override { return 1; }

protected:
    CMLImp* m_pTable;
};

class PAVIMOPAGEVIEW_EXPORT CMLConfRenameCmd : public CMLConfSubCmd {
public:
    CMLConfRenameCmd(CMLImp* table, int index, std::string oldName, std::string newName)
        : CMLConfSubCmd(table), m_nIndex(index), m_strOld(std::move(oldName)), m_strNew(std::move(newName)) {}
    UINT GetTypeID() const override { return PAVCMD_ML_CONF_RENAME; }
    int Execute() override;

private:
    int m_nIndex;
    std::string m_strOld, m_strNew;
};

class PAVIMOPAGEVIEW_EXPORT CMLConfMovlangCmd : public CMLConfSubCmd {
public:
    CMLConfMovlangCmd(CMLImp* table, int from, int to, std::string name)
        : CMLConfSubCmd(table), m_nFrom(from), m_nTo(to), m_strName(std::move(name)) {}
    UINT GetTypeID() const override { return PAVCMD_ML_CONF_MOVE; }
    int Execute() override;

private:
    int m_nFrom, m_nTo;
    std::string m_strName;
};

// Index -1: the language is looked up by its name; an unknown name fails.
class PAVIMOPAGEVIEW_EXPORT CMLConfDelLangCmd : public CMLConfSubCmd {
public:
    CMLConfDelLangCmd(CMLImp* table, int index, std::string name)
        : CMLConfSubCmd(table), m_nIndex(index), m_strName(std::move(name)) {}
    UINT GetTypeID() const override { return PAVCMD_ML_CONF_DELETE; }
    int Execute() override;

private:
    int m_nIndex;
    std::string m_strName;
};

class PAVIMOPAGEVIEW_EXPORT CMLConfInslangCmd : public CMLConfSubCmd {
public:
    CMLConfInslangCmd(CMLImp* table, int position, std::string name)
        : CMLConfSubCmd(table), m_nPosition(position), m_strName(std::move(name)) {}
    UINT GetTypeID() const override { return PAVCMD_ML_CONF_INSERT; }
    int Execute() override;

private:
    int m_nPosition;
    std::string m_strName;
};

// The language shown when the panel starts.
class PAVIMOPAGEVIEW_EXPORT CMLConfSetDLangCmd : public CMLConfSubCmd {
public:
    CMLConfSetDLangCmd(CMLImp* table, int index) : CMLConfSubCmd(table), m_nIndex(index) {}
    UINT GetTypeID() const override { return PAVCMD_ML_CONF_DEFAULT; }
    int Execute() override;

private:
    int m_nIndex;
};

// Every object of the project takes its fonts from the language
// configuration: the touch objects of all pages (a meter drawn in the
// panel's fixed font leaves it), the alarm list and, on graphic panels
// that draw TrueType texts, the TrueType objects and message texts.
class PAVIMOPAGEVIEW_EXPORT CMLConfSetObFlagCmd : public CPavCmd {
public:
    explicit CMLConfSetObFlagCmd(LanguageCmdHost* document) : m_pDoc(document) {}
    UINT GetTypeID() const override { return PAVCMD_ML_CONF_OBJECT_FONTS; }
    int Execute() override;
    int Unexecute() override { return 1; }

private:
    LanguageCmdHost* m_pDoc;
};

// The dialog's changes in the order made, run as one: the table is made
// multi-lingual first, the changes run until one fails, a single language
// left gives the table up again, and the languages take the dialog's fonts.
class PAVIMOPAGEVIEW_EXPORT CMLConfLangCmd : public CPavCmd {
public:
    CMLConfLangCmd(LanguageCmdHost* document, int option, std::vector<std::unique_ptr<CPavCmd>> changes,
                   std::map<std::string, model::LogFontBytes> fonts);
    UINT GetTypeID() const override { return PAVCMD_ML_CONF; }
    int Execute() override;
    int Unexecute() override { return 1; }
    // How many of the changes ran (the first that failed is not counted).
    std::size_t ExecutedCount() const { return m_nExecuted; }
    // The dialog's language option byte.
    int GetOption() const { return m_nOption; }

private:
    LanguageCmdHost* m_pDoc;
    int m_nOption;
    std::vector<std::unique_ptr<CPavCmd>> m_changes;
    std::map<std::string, model::LogFontBytes> m_fonts;
    std::size_t m_nExecuted = 0;
};
