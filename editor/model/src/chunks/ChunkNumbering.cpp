/*
 * Holds the program-wide next chunk number and first provisional number; reading the next number
 * does not advance it, so the setter must do that.
 */
#include "model/chunks/ChunkNumbering.h"

namespace model {
namespace {

DWORD nextNumber = 1;
DWORD firstProvisional = kFirstProvisionalNumber;

}  // namespace

DWORD NextChunkNumber() { return nextNumber; }
void SetNextChunkNumber(DWORD number) { nextNumber = number; }
DWORD FirstProvisionalNumber() { return firstProvisional; }
void SetFirstProvisionalNumber(DWORD number) { firstProvisional = number; }

void ResetChunkNumbering() {
    nextNumber = 1;
    firstProvisional = kFirstProvisionalNumber;
}

}  // namespace model
