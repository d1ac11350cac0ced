/*
 * Holds one shared picker pointer, null until set; the caller keeps ownership and clears it.
 */
#include "controls/SpecialCharacterPicker.h"

namespace controls {
namespace {

SpecialCharacterPicker* installed = nullptr;

}  // namespace

SpecialCharacterPicker* CurrentSpecialCharacterPicker() { return installed; }
void SetCurrentSpecialCharacterPicker(SpecialCharacterPicker* picker) { installed = picker; }

}  // namespace controls
