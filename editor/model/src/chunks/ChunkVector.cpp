/*
 * Forwards chunk calls but tolerates null: refreshing then answers FALSE, the others do nothing.
 */
#include "model/chunks/ChunkVector.h"

BOOL SafeRefreshRecord(CDataChunk* chunk) { return chunk ? chunk->RefreshRecord() : FALSE; }

void SafePrepareForStore(CDataChunk* chunk) {
    if (chunk) chunk->PrepareForStore();
}

void SafeUpdateRecord(CObDataChunk* chunk) {
    if (chunk) chunk->UpdateRecord();
}
