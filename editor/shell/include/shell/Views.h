// The views of the editor's documents. The page view shows the page of the
// project on the panel display model; the grid editors show alarms, alarm
// classes and recipes.
#pragma once

#include <vector>

#include "afxui/afxwin.h"
#include "pageview/PageView.h"

// The grid editors' documents: each edits one data object of the project.
class CPavGridDoc : public CDocument {
    DECLARE_DYNAMIC(CPavGridDoc)

public:
    virtual void SetGridData(void* dataArgument, void* dataObject) {
        m_pDataArgument = dataArgument;
        m_pDataObject = dataObject;
    }
    void* GetDataObject() const { return m_pDataObject; }
    // Loads the data into the grid under the title; FALSE when it cannot.
    virtual BOOL OpenGridDocument(LPCSTR title);

protected:
    void* m_pDataArgument = nullptr;
    void* m_pDataObject = nullptr;
};

class CAlarmGridDoc : public CPavGridDoc {
    DECLARE_DYNCREATE(CAlarmGridDoc)
};
class CAlarmGridView : public CView {
    DECLARE_DYNCREATE(CAlarmGridView)
};
class CAlarmClassDoc : public CPavGridDoc {
    DECLARE_DYNCREATE(CAlarmClassDoc)
};
class CAlarmClassView : public CView {
    DECLARE_DYNCREATE(CAlarmClassView)
};
class CRecipeGridDoc : public CPavGridDoc {
    DECLARE_DYNCREATE(CRecipeGridDoc)
};
class CRecipeGridView : public CView {
    DECLARE_DYNCREATE(CRecipeGridView)
};
