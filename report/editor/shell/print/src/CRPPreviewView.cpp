/*
 * Routes the preview's Close and Print buttons through handlers that set the window state and the
 * print-origin flag first, then let the framework's own handler do the work.
 */
#include "reportprinting/CRPPreviewView.h"

#include "afxui/CommandIds.h"
#include "afxui/MessageMap.h"
#include "reportprinting/UnattendedRun.h"

IMPLEMENT_DYNCREATE(CRPPreviewView, CPreviewView)

BEGIN_MESSAGE_MAP(CRPPreviewView, CPreviewView)
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnClose)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPrint)
END_MESSAGE_MAP()

void CRPPreviewView::OnClose() {
    if (CurrentUnattendedRun().unattended && m_pFrame != nullptr) ShowMainWindow(m_pFrame->m_hWnd, SW_HIDE);
    g_bPrintFromPreview = false;
    OnPreviewClose();
}

void CRPPreviewView::OnPrint() {
    g_bPrintFromPreview = true;
    OnPreviewPrint();
}
