#include "mec/CDialogEx.h"

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
END_MESSAGE_MAP()

CDialogEx::CDialogEx(UINT templateId) : CDialog(templateId) { CDlgCtrlUtils::Attach(this); }

CDialogEx::CDialogEx(UINT templateId, CWnd* parent) : CDialog(templateId, parent) { CDlgCtrlUtils::Attach(this); }

unsigned long CDialogEx::GetPageType() { return 0xFFFFFFFFul; }

BOOL CDialogEx::IsValid() { return TRUE; }

void CDialogEx::DoDataExchange(CDataExchange*) {}
