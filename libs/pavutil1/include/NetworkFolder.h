// Network-node trees: sNETNODEREC records whose children (64-byte records
// again) lie in a movable global block that the parent record holds.
#pragma once

#include "p32pavutil1_export.h"
#include "sNETNODEREC.h"
#include "win32/types.h"

extern "C" {

// Stores the node as a child of the parent: replaces the child with the same
// id (deleting that child's own tree when the node brings another one) or
// appends it. The parent takes over the node's children. FALSE when the
// parent is null or memory runs out.
P32PAVUTIL1_EXPORT BOOL ExpRegisterNetNodeData(sNETNODEREC* parent, const sNETNODEREC* node);
// Copies a child (by id: the low 16 bits of key; otherwise key is its
// position) to out. FALSE when there is none.
P32PAVUTIL1_EXPORT BOOL ExpGetNetNodeData(const sNETNODEREC* parent, BOOL byId, DWORD key, sNETNODEREC* out);
// Deletes the child with that id and its tree. FALSE when there is none.
P32PAVUTIL1_EXPORT BOOL ExpDeleteNetNodeData(sNETNODEREC* parent, WORD id);
// Copies the record and gives the copy a separate copy of the whole tree.
// FALSE when memory runs out or the source tree is damaged; the destination
// then holds no children.
P32PAVUTIL1_EXPORT BOOL ExpDuplicateNetworkFolder(sNETNODEREC* destination, const sNETNODEREC* source);
// Frees the record's tree; clears its child count, its handle and flag bit 0.
// FALSE when the child block was damaged (the record is cleared anyway).
P32PAVUTIL1_EXPORT BOOL ExpDeleteNetworkFolder(sNETNODEREC* record);
}
