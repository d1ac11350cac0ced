// The window classes at once, as code written against the class library
// expects them.
#pragma once

#include "afx/afx.h"
#include "afxui/CCmdTarget.h"
#include "afxui/CDialog.h"
#include "afxui/CWaitCursor.h"
#include "afxui/CWinApp.h"
#include "afxui/CWnd.h"
#include "afxui/Controls.h"
#include "afxui/Gdi.h"
#include "afxui/MessageMap.h"
#include "afxui/ResourceChain.h"
#include "afxui/CPropertySheet.h"
#include "afxui/CFrameWnd.h"
#include "afxui/COleDataSource.h"
#include "afxui/CKitImageCtrl.h"
#include "afxui/CTabWnd.h"
