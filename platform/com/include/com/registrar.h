#pragma once
// Registration scripts ("REGISTRY" resources): nested keys with a default
// value, named values ("val Name = s 'text'" or "d 'number'"), and the flags
// ForceRemove (the key is deleted and written anew, and removed with all its
// subkeys) and NoRemove (the key stays on removal). %NAME% is replaced from
// the table before the script is read, and "%%" gives "%"; inside quotes an
// apostrophe is written twice.
//
// Registration creates the keys and values; removal deletes, innermost first,
// every key that is neither NoRemove nor still holds subkeys, and ForceRemove
// keys with all they contain. Roots: HKCR, HKCU, HKLM and their long names.

#include <com/objbase.h>

#include <map>
#include <string>
#include <string_view>

#include "platform_com_export.h"

namespace com {
using RegistrarReplacements = std::map<std::string, std::string>;
// S_OK; E_FAIL for a script that does not parse or names an unknown
// replacement (nothing is written then); the registry's error, as an
// HRESULT, for a key or value that cannot be written.
PLATFORM_COM_EXPORT HRESULT applyRegistryScript(std::string_view script, const RegistrarReplacements& replacements,
                                                bool registering);
// Doubles every apostrophe, so that a value can stand inside quotes.
PLATFORM_COM_EXPORT std::string registrarQuoted(std::string_view text);
}  // namespace com
