// The views of the editor's documents. The page view shows the page of the
// project on the panel display model; the grid editors show alarms, alarm
// classes and recipes.
#pragma once

#include <vector>

#include "afxui/afxwin.h"

class CPageView : public CView {
    DECLARE_DYNCREATE(CPageView)

public:
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // The type numbers of the commands the document told of, in order.
    const std::vector<LPARAM>& GetHints() const { return m_hints; }

private:
    std::vector<LPARAM> m_hints;
};

class CAlarmGridDoc : public CDocument {
    DECLARE_DYNCREATE(CAlarmGridDoc)
};
class CAlarmGridView : public CView {
    DECLARE_DYNCREATE(CAlarmGridView)
};
class CAlarmClassDoc : public CDocument {
    DECLARE_DYNCREATE(CAlarmClassDoc)
};
class CAlarmClassView : public CView {
    DECLARE_DYNCREATE(CAlarmClassView)
};
class CRecipeGridDoc : public CDocument {
    DECLARE_DYNCREATE(CRecipeGridDoc)
};
class CRecipeGridView : public CView {
    DECLARE_DYNCREATE(CRecipeGridView)
};
