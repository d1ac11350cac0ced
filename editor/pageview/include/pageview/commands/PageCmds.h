// The commands that change the page list (insert, delete, rename, select,
// page options) and the zoom. Each finds its pages by number on every run.
#pragma once

#include <memory>

#include "pavimopageview_export.h"
#include "afx/CString.h"
#include "pageview/commands/PageCmdHost.h"
#include "pageview/dialogs/PageProps.h"

// Type numbers.
#define PAVCMD_CHANGE_FONT 1
#define PAVCMD_INSERT_PAGE 32
#define PAVCMD_DELETE_PAGE 33
#define PAVCMD_RENAME_PAGE 34
#define PAVCMD_SELECT_PAGE 36
#define PAVCMD_PAGE_OPTIONS 38
#define PAVCMD_ZOOM_CHANGE 345
#define PAVCMD_CHANGE_LANGUAGE 9

// Labels.
#define IDS_LABEL_CHANGE_FONT 10235
#define IDS_LABEL_INSERT_PAGE 10255
#define IDS_LABEL_DELETE_PAGE 10247
#define IDS_LABEL_RENAME_PAGE 10277
#define IDS_LABEL_SELECT_PAGE 10283
#define IDS_LABEL_PAGE_OPTIONS 10270

// The zoom value that asks for the zoom at which the page fits the view.
inline constexpr int kZoomBestFit = 0xFFFF;
inline constexpr int kZoomMinimum = 50;
inline constexpr int kZoomMaximum = 800;

// A blank page at a 0-based position; it becomes the current page and every
// reference to it or a later page moves up by one.
class PAVIMOPAGEVIEW_EXPORT CInsertPageCmd : public CPavCmd {
public:
    CInsertPageCmd(PageCmdHost* document, int position);
    UINT GetTypeID() const override { return PAVCMD_INSERT_PAGE; }
    int Execute() override;
    int GetPosition() const { return m_nPosition; }

private:
    PageCmdHost* m_pDoc;
    int m_nPosition;
};

// Deletes a page unless it is the only one; references to later pages move
// down, references to it go to page 1.
class PAVIMOPAGEVIEW_EXPORT CDeletePageCmd : public CPavCmd {
public:
    CDeletePageCmd(PageCmdHost* document, int page);
    UINT GetTypeID() const override { return PAVCMD_DELETE_PAGE; }
    int Execute() override;

private:
    void followCurrentPage(int remaining);
    PageCmdHost* m_pDoc;
    int m_nPage;
};

class PAVIMOPAGEVIEW_EXPORT CRenamePageCmd : public CPavCmd {
public:
    // Language -1: the text table's current one.
    CRenamePageCmd(PageCmdHost* document, int page, const CString& name, int language = -1);
    UINT GetTypeID() const override { return PAVCMD_RENAME_PAGE; }
    int Execute() override;
    int Unexecute() override;

private:
    void applyName(const CString& name);
    PageCmdHost* m_pDoc;
    int m_nPage;
    CString m_strNewName;
    CString m_strOldName;
    int m_nLanguage;
};

// Shows a page (number) or special page (command id); undo shows the page
// that was current when the command was made.
class PAVIMOPAGEVIEW_EXPORT CSelectPageCmd : public CPavCmd {
public:
    CSelectPageCmd(PageCmdHost* document, int page, bool withTree = false);
    UINT GetTypeID() const override { return PAVCMD_SELECT_PAGE; }
    int Execute() override;
    int Unexecute() override;
    int GetTargetPage() const { return m_nTarget; }
    int GetPreviousPage() const { return m_nPrevious; }

private:
    void selectPage(int page);
    PageCmdHost* m_pDoc;
    int m_nTarget;
    int m_nPrevious;
    bool m_bWithTree;
    long m_treeItem = 0;
};

// Writes one options record per page; undo writes the records as they were.
// Owns both arrays.
class PAVIMOPAGEVIEW_EXPORT CPageOptionsCmd : public CPavCmd {
public:
    CPageOptionsCmd(PageCmdHost* document, std::unique_ptr<CPageProps[]> oldProps,
                    std::unique_ptr<CPageProps[]> newProps, int count);
    UINT GetTypeID() const override { return PAVCMD_PAGE_OPTIONS; }
    int Execute() override;
    int Unexecute() override;

private:
    void apply(const CPageProps* records);
    PageCmdHost* m_pDoc;
    std::unique_ptr<CPageProps[]> m_oldProps;
    std::unique_ptr<CPageProps[]> m_newProps;
    int m_nCount;
};

// Sets the zoom of the panel display. Execute answers 0, so the history
// never keeps it: its creator runs it as a local object.
class PAVIMOPAGEVIEW_EXPORT CZoomChangeCmd : public CPavCmd {
public:
    CZoomChangeCmd(PageCmdHost* document, int zoom);
    UINT GetTypeID() const override { return PAVCMD_ZOOM_CHANGE; }
    int Execute() override;
    int GetZoom() const { return m_nZoom; }

private:
    PageCmdHost* m_pDoc;
    int m_nZoom;
};

// Makes another font of the panel model the panel font; undo makes the old
// one current again. The display model loads the font each time, which
// rebuilds the project's panel characters.
class PAVIMOPAGEVIEW_EXPORT CChangeFontCmd : public CPavCmd {
public:
    CChangeFontCmd(PageCmdHost* document, const CString& oldFont, const CString& newFont);
    UINT GetTypeID() const override { return PAVCMD_CHANGE_FONT; }
    int Execute() override;
    int Unexecute() override;
    const CString& GetOldFont() const { return m_strOldFont; }
    const CString& GetNewFont() const { return m_strNewFont; }

private:
    int load(const CString& font);
    PageCmdHost* m_pDoc;
    CString m_strOldFont;
    CString m_strNewFont;
};

// Makes a project language current for editing; the page names follow.
// Undoable ("Select Language"): undo makes the language current again that
// was current when the command was made. It does not mark the project
// modified; an index past the languages changes nothing and is not kept.
class PAVIMOPAGEVIEW_EXPORT CChangeLangCmd : public CPavCmd {
public:
    CChangeLangCmd(PageCmdHost* document, int language);
    UINT GetTypeID() const override { return PAVCMD_CHANGE_LANGUAGE; }
    int Execute() override;
    int Unexecute() override;
    // The language the views are to show: the new one, or the previous one
    // once the command is undone.
    int GetLanguage() const { return m_nState == PAVCMD_UNDONE ? m_nPrevious : m_nLanguage; }

private:
    int apply(int language);

    PageCmdHost* m_pDoc;
    int m_nLanguage;
    int m_nPrevious = 0;
};
