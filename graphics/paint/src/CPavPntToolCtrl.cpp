/*
 * Lets the base class set up the toolbar, then relabels the foreground picker's default entry when
 * painting is transparent.
 */
#include "paint/CPavPntToolCtrl.h"

#include "paint/CPntCtrl.h"

IMPLEMENT_DYNAMIC(CPavPntToolCtrl, CPntToolCtrl)

BOOL CPavPntToolCtrl::SetupToolbarControls(UINT bitmapId) {
    const BOOL result = CPntToolCtrl::SetupToolbarControls(bitmapId);
    // Painting with the transparent colour clears pixels.
    if (m_pPaintCtrl && m_pPaintCtrl->GetTransparent()) m_ForegroundPicker.m_strDefaultText = "Clear";
    return result;
}
