// The kinds of page objects, one row each: the tool that inserts it, its
// data chunk class, the class of its editor object, and what its objects
// answer whatever their records hold. A new kind is a new row; the few
// classes whose answer depends on the record or the panel keep their own
// override beside the row (the generic button, lines and rectangles, the
// SVG shapes' clipboard format).
#pragma once

#include <span>

#include "pavimomodel_export.h"
#include "win32/types.h"

struct CRuntimeClass;

struct ObjectKind {
    // The insertion tool; 0 when no tool inserts the kind.
    UINT tool;
    const char* chunkClass;
    // Null for a kind without an editor object of its own (it is made as
    // part of another object, or only read from a project).
    const char* editorClass;
    // The order class within a page's object list.
    WORD drawClass;
    // The placement class bits, and the classes the object may overlap.
    DWORD placementFlags;
    DWORD overlapMask;
    // The clipboard format the editor registers the archive form under;
    // null when the class answers by the panel's display.
    const char* clipboardFormat;
    // The key touch objects are ordered by in the touch lists; 10 for the
    // objects that are not touch objects.
    int touchOrder;
    // The model string naming the kind in messages; 0 for a touch object,
    // which is named by its touch kind.
    UINT typeName;
};

// Every row; the rows with an editor class come first, in the order lookups
// walk them.
PAVIMOMODEL_EXPORT std::span<const ObjectKind> ObjectKindRows();
// The rows with an editor class (the kinds the editor creates objects of).
PAVIMOMODEL_EXPORT std::span<const ObjectKind> EditorObjectKindRows();
// The row of the class, else of its nearest base class that has one; null
// when none has.
PAVIMOMODEL_EXPORT const ObjectKind* FindObjectKindOfClass(const CRuntimeClass* runtimeClass);
