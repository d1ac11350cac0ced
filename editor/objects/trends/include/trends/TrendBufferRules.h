// The rules the trend buffer dialog and its pages keep: the memory all
// buffers take against what the panel offers, the number of buffers, how
// many buffers a page may see, and which page a buffer may be bound to.
#pragma once

#include <optional>
#include <string>

#include "pavimotrendobjects_export.h"
#include "win32/types.h"

class CPageVector;
class CTrendBufferData;
class CTrendBufferVector;

namespace trends {

// A panel page sees at most this many buffers, its own and those of all pages.
inline constexpr int kMaxBuffersOnOnePage = 20;

// Bytes all buffers take, summed in 64 bits (eight-digit sample counts of
// several buffers pass 32 bits).
PAVIMOTRENDOBJECTS_EXPORT unsigned long long TotalBufferMemory(const CTrendBufferVector& buffers);

// The panel model's memory for trends or its trend kilobytes x 1024,
// whichever is larger; without a "MemoryForTrends" value the kilobytes.
PAVIMOTRENDOBJECTS_EXPORT unsigned long long TrendMemoryLimit();

// The panel model's "MaxTrendBuffersOnPage" as the limit of all buffers;
// none without the value (no limit).
PAVIMOTRENDOBJECTS_EXPORT std::optional<int> TrendBufferCountLimit();

// Whether binding `buffer` to all pages leaves every page with at most
// kMaxBuffersOnOnePage buffers, counting the buffer's own page without it.
PAVIMOTRENDOBJECTS_EXPORT bool MayServeAllPages(const CTrendBufferVector& buffers, const CTrendBufferData& buffer);

// The page a curve of the project draws the buffer on: its number (1 ...)
// when one curve does; 0 when none does or several do.
int PageOfSingleUse(const CTrendBufferData& buffer, const CPageVector& pages);

// "Free", "*" for several curves, or the page format with the page number.
std::string UsedOnText(const CTrendBufferData& buffer, const CPageVector& pages, const std::string& pageFormat,
                       const std::string& freeText);

}  // namespace trends
