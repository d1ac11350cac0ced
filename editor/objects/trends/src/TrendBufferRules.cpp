#include "model/touch/TrendBufferVector.h"

#include "trends/TrendBufferRules.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "model/pages/PageVector.h"
#include "model/panel/PanelDisplayData.h"
#include "model/touch/PanelTrendLimits.h"

namespace trends {

unsigned long long TotalBufferMemory(const CTrendBufferVector& buffers) {
    unsigned long long total = 0;
    for (CTrendBufferData* buffer : buffers.Buffers())
        if (buffer) total += buffer->GetMemoryUse();
    return total;
}

unsigned long long TrendMemoryLimit() {
    const CPanelDisplayData* panel = model::CurrentPanelModel();
    const unsigned long long kilobytes = panel ? static_cast<unsigned long long>(std::max<LONG>(panel->trendMemoryKb, 0)) : 0;
    const std::optional<LONG> model = model::CurrentPanelLimit(model::GetPanelMemoryForTrends);
    const unsigned long long fromModel = model ? static_cast<unsigned long long>(std::max<LONG>(*model, 0)) : 0;
    return std::max(fromModel, kilobytes * 1024);
}

std::optional<int> TrendBufferCountLimit() {
    const std::optional<LONG> limit = model::CurrentPanelLimit(model::GetPanelMaxTrendBuffersOnPage);
    if (!limit) return std::nullopt;
    // The model holds the count as a 16-bit number.
    return static_cast<int>(static_cast<WORD>(*limit));
}

bool MayServeAllPages(const CTrendBufferVector& buffers, const CTrendBufferData& buffer) {
    int allPages = 1;  // the buffer itself, once switched
    std::map<LONG, int> perPage;
    for (const CTrendBufferData* other : buffers.Buffers()) {
        if (!other || other == &buffer) continue;
        if (other->GetPage() == 0)
            ++allPages;
        else
            ++perPage[other->GetPage()];
    }
    int busiest = 0;
    for (const auto& [page, count] : perPage) busiest = std::max(busiest, count);
    return allPages + busiest <= kMaxBuffersOnOnePage;
}

int PageOfSingleUse(const CTrendBufferData& buffer, const CPageVector& pages) {
    int slot = -1;
    if (!buffer.FindUsingWindow(pages, &slot) || slot < 0) return 0;
    return slot + 1;
}

std::string UsedOnText(const CTrendBufferData& buffer, const CPageVector& pages, const std::string& pageFormat,
                       const std::string& freeText) {
    int slot = -1;
    if (!buffer.FindUsingWindow(pages, &slot)) return freeText;
    if (slot < 0) return "*";
    char text[64];
    std::snprintf(text, sizeof text, pageFormat.c_str(), slot + 1);
    return text;
}

}  // namespace trends
