// The editor object of a bitmap touch cell: the touch object that renders
// its one picture at the object's size.
#pragma once

#include "pavimotouchobjects_export.h"
#include "kernel/objects/PavOb.h"

class PAVIMOTOUCHOBJECTS_EXPORT CTCBitmapOb : public CTouchOb {
public:
    explicit CTCBitmapOb(CObDataChunk* chunk = nullptr);
    // The cell's picture resized to the object, for the panel image only
    // (flags 0 gives none); the chunk's picture stays as it is.
    HGLOBAL RenderToDib(int state, int language, int flags) override;
};

// Registers the touch objects' editor classes with the kind table.
PAVIMOTOUCHOBJECTS_EXPORT void RegisterTouchObjectClasses();
