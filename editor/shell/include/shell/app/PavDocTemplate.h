// The editor's document templates. Each has a kind; the project template
// closes the open project before it opens another.
#pragma once

#include "pavimoshell_export.h"
#include "afxui/afxwin.h"

// Template kinds, registered in this order.
#define PAVDOC_KIND_PROJECT 1
#define PAVDOC_KIND_ALARM_LIST 32
#define PAVDOC_KIND_ALARM_CLASSES 64
#define PAVDOC_KIND_RECIPES 256

class PAVIMOSHELL_EXPORT CPavDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CPavDocTemplate)

public:
    CPavDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass,
                    UINT kind)
        : CMultiDocTemplate(resourceId, docClass, frameClass, viewClass), m_nKind(kind) {}
    UINT GetKind() const { return m_nKind; }

protected:
    UINT m_nKind;
};

class CPavProjTemplate : public CPavDocTemplate {
    DECLARE_DYNAMIC(CPavProjTemplate)

public:
    CPavProjTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass)
        : CPavDocTemplate(resourceId, docClass, frameClass, viewClass, PAVDOC_KIND_PROJECT) {}
    // Closes the open project first (null when the user keeps it), then opens.
    CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;
};

// The grid editors open once per data object: a second request activates
// the window of the first.
class PAVIMOSHELL_EXPORT CPavGridTemplate : public CPavDocTemplate {
    DECLARE_DYNAMIC(CPavGridTemplate)

public:
    using CPavDocTemplate::CPavDocTemplate;
    // Null without an open project or when the document cannot be made or
    // opened (nothing is left open then).
    virtual CDocument* OpenGridDocument(LPCSTR title, void* dataArgument, void* dataObject);

protected:
    // Whether an open document already edits the data object.
    virtual BOOL Edits(CDocument* doc, void* dataObject) const;
};

class CPavAlarmTemplate : public CPavGridTemplate {
    DECLARE_DYNAMIC(CPavAlarmTemplate)

public:
    CPavAlarmTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass)
        : CPavGridTemplate(resourceId, docClass, frameClass, viewClass, PAVDOC_KIND_ALARM_LIST) {}
};

// There is one set of alarm classes: its window is always reused.
class CPavAlarmClassTemplate : public CPavGridTemplate {
    DECLARE_DYNAMIC(CPavAlarmClassTemplate)

public:
    CPavAlarmClassTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
        : CPavGridTemplate(resourceId, docClass, frameClass, viewClass, PAVDOC_KIND_ALARM_CLASSES) {}

protected:
    BOOL Edits(CDocument*, void*) const override { return TRUE; }
};

class CPavRecipeTemplate : public CPavGridTemplate {
    DECLARE_DYNAMIC(CPavRecipeTemplate)

public:
    CPavRecipeTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass)
        : CPavGridTemplate(resourceId, docClass, frameClass, viewClass, PAVDOC_KIND_RECIPES) {}
};
