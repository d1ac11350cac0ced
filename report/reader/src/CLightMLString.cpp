/*
 * Returns fixed placeholder texts from the library's resources; the language number passed in is
 * ignored.
 */
#include "rpproject/CLightMLString.h"

#include "LibraryResources.h"
#include "rpproject/resource.h"

namespace rpproject {

CString CLightMLString::GetString() const { return resourceText(IDS_EMPTY_PLACEHOLDER); }

CString CLightMLString::GetLanguage(int) const { return resourceText(IDS_LANGUAGE_PLACEHOLDER); }

}  // namespace rpproject
