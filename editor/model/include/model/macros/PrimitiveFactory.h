// The command table binds every panel opcode to its primitive kind, its
// editor command, its project-tree icon and its default parameter length;
// the factory turns an action record or an editor command into a primitive.
// The first row whose key matches wins (opcode 54 has two rows).
#pragma once

#include <span>

#include "model/macros/PrimitiveData.h"
#include "pavimomodel_export.h"

struct CommandTableRow {
    SHORT opcode;
    CRuntimeClass* kind;
    SHORT treeIcon;
    SHORT defaultLength;
    DWORD commandId;
};

// The 94 rows in their order, without the terminating all-zero row.
PAVIMOMODEL_EXPORT std::span<const CommandTableRow> GetCommandTable();

class PAVIMOMODEL_EXPORT CPrimitiveFactory {
public:
    // A new primitive loaded from the record, owned by the caller; null for
    // a null record or an opcode without a row. The record holds 4 + its
    // length bytes.
    static CPrimitiveData* CreateFromRecord(const sACTION* record);
    // A new primitive for the editor command; a CDummyMacro when no row
    // carries the command id.
    static CPrimitiveData* CreateByCommandId(DWORD commandId);
};
