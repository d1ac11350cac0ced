// A text of the string tables of the program and its libraries, looked up
// through the resource chain (so this library's own strings are found).
#pragma once

#include "afx/CString.h"

CString CatalogueString(UINT id);
