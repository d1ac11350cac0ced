// The changes of the "Configure Languages" dialog as commands: each edit of
// the language list is one sub-command, and OK runs all of them, the fonts
// per language and the object font switch as one undoable command of the
// document. A sub-command works on the project's language table and on
// every multi-language text of the project: the page objects, the alarms,
// the page titles and the reports.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pageview/PavCmd.h"
#include "win32ui/gdi.h"

class CDataChunk;
class PageCmdHost;

#define PAVCMD_CONFIGURE_LANGUAGES 371
#define IDS_LABEL_CONFIGURE_LANGUAGES 10128

// The fonts of the languages by name.
using LanguageFontMap = std::map<std::string, LOGFONT>;

class CMLConfSubCmd {
public:
    explicit CMLConfSubCmd(PageCmdHost* document) : m_pDoc(document) {}
    virtual ~CMLConfSubCmd() = default;
    // FALSE when the change could not be made; nothing is changed then.
    virtual BOOL Execute() = 0;
    virtual BOOL Unexecute() = 0;

protected:
    PageCmdHost* m_pDoc;
};

// A new language (-1: after the last) whose texts start as copies of the
// default language's.
class CMLConfInslangCmd : public CMLConfSubCmd {
public:
    CMLConfInslangCmd(PageCmdHost* document, int position, const std::string& name)
        : CMLConfSubCmd(document), m_nPosition(position), m_strName(name) {}
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    int m_nPosition;
    std::string m_strName;
    int m_nInsertedAt = -1;
};

// Removes a language from the table and from every text. Undo brings the
// language back at its place with its name, its texts again copies of the
// default language's.
class CMLConfDelLangCmd : public CMLConfSubCmd {
public:
    CMLConfDelLangCmd(PageCmdHost* document, int index, const std::string& name)
        : CMLConfSubCmd(document), m_nIndex(index), m_strName(name) {}
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    int m_nIndex;
    std::string m_strName;
};

class CMLConfMovlangCmd : public CMLConfSubCmd {
public:
    CMLConfMovlangCmd(PageCmdHost* document, int from, int to, const std::string& name)
        : CMLConfSubCmd(document), m_nFrom(from), m_nTo(to), m_strName(name) {}
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    int m_nFrom, m_nTo;
    std::string m_strName;
};

class CMLConfRenameCmd : public CMLConfSubCmd {
public:
    CMLConfRenameCmd(PageCmdHost* document, int index, const std::string& name, const std::string& oldName)
        : CMLConfSubCmd(document), m_nIndex(index), m_strName(name), m_strOldName(oldName) {}
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    int m_nIndex;
    std::string m_strName, m_strOldName;
};

class CMLConfSetDLangCmd : public CMLConfSubCmd {
public:
    CMLConfSetDLangCmd(PageCmdHost* document, int index) : CMLConfSubCmd(document), m_nIndex(index) {}
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    int m_nIndex;
    int m_nPrevious = 0;
};

// Every TrueType object of the project takes its font from the language
// configuration.
class CMLConfSetObFlagCmd : public CMLConfSubCmd {
public:
    explicit CMLConfSetObFlagCmd(PageCmdHost* document) : CMLConfSubCmd(document) {}
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    std::vector<CDataChunk*> m_changed;
};

// The whole configuration change: a one-language project first becomes a
// multi-language one, the sub-commands run in order (the first that fails
// ends the run and the rest are dropped), a project left with one language
// becomes a one-language project again, the fonts go to the languages by
// name and the views hear of it. Undo takes every step back.
class CMLConfLangCmd : public CPavCmd {
public:
    CMLConfLangCmd(PageCmdHost* document, std::vector<std::unique_ptr<CMLConfSubCmd>> commands,
                   LanguageFontMap fonts);
    UINT GetTypeID() const override { return PAVCMD_CONFIGURE_LANGUAGES; }
    int Execute() override;
    int Unexecute() override;
    std::size_t GetSubCommandCount() const { return m_commands.size(); }

private:
    void applyFonts(const std::map<std::string, LOGFONT>& fonts);
    std::map<std::string, LOGFONT> currentFonts() const;

    PageCmdHost* m_pDoc;
    std::vector<std::unique_ptr<CMLConfSubCmd>> m_commands;
    LanguageFontMap m_fonts;
    LanguageFontMap m_oldFonts;
    std::size_t m_nRan = 0;
    bool m_bEnabled = false;
    bool m_bDisabled = false;
};
