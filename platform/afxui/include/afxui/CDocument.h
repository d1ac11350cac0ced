// Documents and their templates: a document holds the data that its views
// show; a template makes documents with their frames and views; the document
// manager holds the templates and answers file-new and file-open.
#pragma once

#include <vector>

#include "afx/CFile.h"
#include "afx/CString.h"
#include "afxui/CCmdTarget.h"
#include "platform_afxui_export.h"

class CException;
class CView;
class CFrameWnd;
class CDocTemplate;

class PLATFORM_AFXUI_EXPORT CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument() = default;
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    // Stores the path; the title becomes its file name. addToRecent puts it
    // on the application's recent-file list.
    virtual void SetPathName(LPCSTR path, BOOL addToRecent = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    // Views, in the order they were added.
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    // OnUpdate of every view but the sender.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCSTR path);
    // Serializes the document into a new file beside the target and puts it
    // in the target's place only once it is whole and on the disk, so a
    // failed save leaves the file that was there as it was.
    virtual BOOL OnSaveDocument(LPCSTR path);
    // Tells the user that a save or an open failed; `failure` is what was
    // thrown, or null. A document that reports elsewhere overrides it.
    virtual void ReportSaveLoadException(LPCSTR path, CException* failure, BOOL saving, UINT defaultPrompt);
    // Closes the frames of the views, empties the document and deletes it
    // when it deletes itself.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    // Asks to save a modified document: TRUE to go on (saved or not), FALSE
    // when the user cancelled or the save failed.
    virtual BOOL SaveModified();
    virtual BOOL DoFileSave();
    virtual BOOL DoSave(LPCSTR path, BOOL replace = TRUE);
    // Opens a file of the document; the caller deletes it. Documents that
    // keep their files open answer with their own.
    virtual CFile* GetFile(LPCSTR path, UINT openFlags, CFileException* error);
    virtual void ReleaseFile(CFile* file, BOOL abort);

    // The standard File commands of every document (ID_FILE_SAVE,
    // ID_FILE_SAVE_AS, ID_FILE_CLOSE in the document's map): Save writes to
    // the document's path, or asks for one as Save As does; Close asks to
    // save a modified document first.
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileClose();

    BOOL m_bAutoDelete = TRUE;

protected:
    friend class CDocTemplate;
    friend class CSingleDocTemplate;

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    BOOL m_bModified = FALSE;
    DECLARE_MESSAGE_MAP()
};

// What a frame needs to make its view.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
};

class PLATFORM_AFXUI_EXPORT CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)

public:
    // The parts of the template's document string, separated by '\n'.
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
    ~CDocTemplate() override;

    UINT GetResourceId() const { return m_nIDResource; }
    // Loads the document string from the string table (once).
    virtual void LoadTemplate();
    virtual BOOL GetDocString(CString& text, DocStringIndex index) const;
    void SetDocStrings(LPCSTR strings) { m_strDocStrings = strings ? strings : ""; }

    const std::vector<CDocument*>& GetDocuments() const { return m_docList; }
    virtual void AddDocument(CDocument* doc);
    virtual void RemoveDocument(CDocument* doc);
    virtual CDocument* CreateNewDocument();
    // A frame of the frame class for the document, with its view.
    virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
    // A new document from the file (null: an untitled new one), in a new
    // frame; null when it could not be made or read.
    virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);

protected:
    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
    std::vector<CDocument*> m_docList;
    int m_nUntitledCount = 0;
};

// Documents in MDI child frames of the main frame.
class PLATFORM_AFXUI_EXPORT CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)

public:
    using CDocTemplate::CDocTemplate;
    ~CMultiDocTemplate() override;
    // Also loads the menu of the template's resource id, which the main frame
    // shows while one of the template's frames is active.
    void LoadTemplate() override;
    HMENU m_hMenuShared = nullptr;
};

// One document at a time in the main frame: opening or making another
// replaces the contents of the one document, whose frame and views stay.
class PLATFORM_AFXUI_EXPORT CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)

public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;
    void AddDocument(CDocument* doc) override;
    void RemoveDocument(CDocument* doc) override;
    // The first call makes the document and its frame, which becomes the
    // main window when there is none; later calls ask to save the one
    // document and reload it. Null when that was refused or failed.
    CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;

protected:
    CDocument* m_pOnlyDoc = nullptr;
};

class PLATFORM_AFXUI_EXPORT CDocManager : public CObject {
    DECLARE_DYNAMIC(CDocManager)

public:
    CDocManager() = default;
    ~CDocManager() override;

    // The manager owns its templates.
    virtual void AddDocTemplate(CDocTemplate* docTemplate);
    const std::vector<CDocTemplate*>& GetTemplates() const { return m_templateList; }
    virtual int GetOpenDocumentCount() const;
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);
    // Asks for a file name through the file dialog; TRUE on OK.
    virtual BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                                  CDocTemplate* docTemplate);
    virtual void OnFileNew();
    virtual void OnFileOpen();
    // Opens the file with the template whose extension it has, else the first.
    virtual CDocument* OpenDocumentFile(LPCSTR path);

protected:
    std::vector<CDocTemplate*> m_templateList;
};
