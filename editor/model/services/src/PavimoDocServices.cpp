/*
 * Keeps a borrowed pointer to the current document; callers must expect null before one is set.
 */
#include "modelservices/PavimoDocServices.h"

namespace model {
namespace {

PavimoDocServices* currentDocument = nullptr;

}  // namespace

PavimoDocServices* GetCurrentDoc() { return currentDocument; }

void SetCurrentDoc(PavimoDocServices* document) { currentDocument = document; }

}  // namespace model
