/*
 * Hands out the current link, a static default while the pointer is null, and tells which commands
 * end a sticky tool; it deletes no link.
 */
#include "pageview/views/PageViewFrameLink.h"

#include "kernel/objects/ObjectKindTable.h"

namespace {

PageViewFrameLink g_defaultLink;
PageViewFrameLink* g_pLink = nullptr;

}  // namespace

PageViewFrameLink& CurrentPageViewFrameLink() { return g_pLink ? *g_pLink : g_defaultLink; }

void SetPageViewFrameLink(PageViewFrameLink* link) { g_pLink = link; }

bool EndsStickyTool(UINT command) {
    return command == TOOL_TEXT || command == TOOL_SELECTION_CURSOR || command == TOOL_SELECTION;
}
