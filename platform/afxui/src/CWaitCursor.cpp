/*
 * Shows the wait cursor while the object lives, then restores the previous one.
 */
#include "afxui/CWaitCursor.h"

CWaitCursor::CWaitCursor() : previous_(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}

CWaitCursor::~CWaitCursor() { ::SetCursor(previous_); }

void CWaitCursor::Restore() { ::SetCursor(::LoadCursor(nullptr, IDC_WAIT)); }
