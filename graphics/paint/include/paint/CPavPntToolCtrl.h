#pragma once

#include "paint/CPntToolCtrl.h"
#include "mpnt_export.h"

// The palette as the editor embeds it: while the canvas paints
// transparently, the foreground picker offers "Clear".
class MPNT_EXPORT CPavPntToolCtrl : public CPntToolCtrl {
    DECLARE_DYNAMIC(CPavPntToolCtrl)

public:
    BOOL SetupToolbarControls(UINT bitmapId) override;
};
