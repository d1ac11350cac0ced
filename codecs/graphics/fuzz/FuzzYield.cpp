// The fuzz targets run without a host: the yield hook has nothing to do.
#include "YieldHook.h"

namespace xsg::detail {
void yieldNow() {}
}  // namespace xsg::detail
