/*
 * Maps the current page to a displayable number: 32811 stays as it is, while 32812 and up give 1.
 */
#include "pageview/commands/PageCmdHost.h"

#include "model/pages/PageVector.h"

namespace {
constexpr int kFirstSpecialPageCommand = 32812;
}

int PageCmdHost::GetDisplayPage() const {
    const int page = GetCurrentPage();
    return page < kFirstSpecialPageCommand ? page : 1;
}

int PageCmdHost::GetDisplayPageCount() {
    CPageVector* pages = GetPageVector();
    return pages != nullptr ? pages->GetPageCount() : 0;
}
