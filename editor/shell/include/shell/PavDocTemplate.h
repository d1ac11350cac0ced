// The editor's document templates. Each has a kind; the project template
// closes the open project before it opens another.
#pragma once

#include "afxui/afxwin.h"

// Template kinds, registered in this order.
#define PAVDOC_KIND_PROJECT 1
// The kinds are separate single bits (1, 32, 64, 256) rather than consecutive numbers, so a kind
// can't serve as an index or a position in the template list.
#define PAVDOC_KIND_ALARM_LIST 32
#define PAVDOC_KIND_ALARM_CLASSES 64
#define PAVDOC_KIND_RECIPES 256

// Adds only the kind to the multi-document template. GetKind is not part of the base class, so
// code holding a plain template pointer has to cast it to this type first, which the dynamic
// runtime class makes checkable.
class CPavDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CPavDocTemplate)

public:
    CPavDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass,
                    UINT kind)
        : CMultiDocTemplate(resourceId, docClass, frameClass, viewClass), m_nKind(kind) {}
    UINT GetKind() const { return m_nKind; }

protected:
    // Set once by the constructor and without a setter; each derived template passes its own
    // constant, so kind and class agree.
    UINT m_nKind;
};

// The one template here that overrides opening, which keeps a single project open although its
// base allows several documents. Callers must expect a null result.
class CPavProjTemplate : public CPavDocTemplate {
    DECLARE_DYNAMIC(CPavProjTemplate)

public:
    CPavProjTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass)
        : CPavDocTemplate(resourceId, docClass, frameClass, viewClass, PAVDOC_KIND_PROJECT) {}
    // Closes the open project first (null when the user keeps it), then opens.
    CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;
};

// Inherits opening unchanged, so opening an alarm list doesn't go through the project template's
// closing step.
class CPavAlarmTemplate : public CPavDocTemplate {
    DECLARE_DYNAMIC(CPavAlarmTemplate)

public:
    CPavAlarmTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass)
        : CPavDocTemplate(resourceId, docClass, frameClass, viewClass, PAVDOC_KIND_ALARM_LIST) {}
};

class CPavAlarmClassTemplate : public CPavDocTemplate {
    DECLARE_DYNAMIC(CPavAlarmClassTemplate)

public:
    CPavAlarmClassTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
        : CPavDocTemplate(resourceId, docClass, frameClass, viewClass, PAVDOC_KIND_ALARM_CLASSES) {}
};

// Differs from the alarm templates only in its kind, 256.
class CPavRecipeTemplate : public CPavDocTemplate {
    DECLARE_DYNAMIC(CPavRecipeTemplate)

public:
    CPavRecipeTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass)
        : CPavDocTemplate(resourceId, docClass, frameClass, viewClass, PAVDOC_KIND_RECIPES) {}
};
