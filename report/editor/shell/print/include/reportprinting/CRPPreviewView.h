// The report's print preview: the framework's preview, whose Close hides
// the main window of an unattended run and whose Print remembers that the
// print came from the preview.
#pragma once

#include "afxui/CPreviewView.h"
#include "reportprinting_export.h"

class REPORTPRINTING_EXPORT CRPPreviewView : public CPreviewView {
    DECLARE_DYNCREATE(CRPPreviewView)

public:
    void OnClose();
    void OnPrint();

protected:
    DECLARE_MESSAGE_MAP()
};
