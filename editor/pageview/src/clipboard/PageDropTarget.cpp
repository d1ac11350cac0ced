/*
 * Decides whether data dragged over a page can be dropped and passes drag events on to the page
 * view. PageDropEffect compares the offered formats with the panel's capabilities, and
 * PasteSourceOf wraps a data object as two callbacks, one to test for a format and one to fetch
 * its bytes.
 */
#include "pageview/clipboard/PageDropTarget.h"

#include <initializer_list>

#include "pageview/clipboard/ObjectClipboard.h"
#include "pageview/views/PageView.h"
#include "win32ui/clipboard.h"
#include "win32ui/shellapi.h"

namespace {

bool AnyOf(const std::function<bool(UINT)>& available, std::initializer_list<ObFormat> formats) {
    for (ObFormat format : formats)
        if (available(ObFormatId(format))) return true;
    return false;
}

// Trend windows and meters: the capability bits 3 to 5.
constexpr WORD kDynamicObjectBits = 0x0038;

}  // namespace

DROPEFFECT PageDropEffect(const std::function<bool(UINT)>& available, const PanelCapabilities& panel,
                          WORD panelCapabilityWord) {
    // These formats are accepted whatever the panel can do, so they come before the capability
    // tests.
    if (available(CF_HDROP) || available(CF_TEXT) || available(CF_OEMTEXT) ||
        AnyOf(available, {ObFormat::Field, ObFormat::CharShape, ObFormat::Group, ObFormat::IndLight, ObFormat::Text}))
        return DROPEFFECT_COPY;
    // This test governs everything below it: a panel without bitmaps also refuses touch cells and
    // vector objects.
    if (!panel.bitmaps) return DROPEFFECT_NONE;
    if (available(CF_DIB) || available(CF_BITMAP) || AnyOf(available, {ObFormat::Dib, ObFormat::DynGraphic}))
        return DROPEFFECT_COPY;
    // Any one of the three bits is enough.
    if ((panelCapabilityWord & kDynamicObjectBits) && AnyOf(available, {ObFormat::Dyn, ObFormat::TrendWnd}))
        return DROPEFFECT_COPY;
    if (panel.touchScreen && available(ObFormatId(ObFormat::TouchCell))) return DROPEFFECT_COPY;
    if (panel.graphicPanel && available(ObFormatId(ObFormat::Svg))) return DROPEFFECT_COPY;
    return DROPEFFECT_NONE;
}

// Both callbacks hold a reference to the data object, so the returned source must not be used
// after that object is gone.
PasteSource PasteSourceOf(const COleDataObject& data) {
    PasteSource source;
    source.available = [&data](UINT format) { return data.IsDataAvailable(format) != FALSE; };
    source.bytes = [&data](UINT format) {
        if (format == CF_TEXT) return data.HasText() ? std::vector<BYTE>(data.Text().begin(), data.Text().end())
                                                     : std::vector<BYTE>{};
        // A format that is not present gives an empty vector, not an error.
        const auto found = data.Formats().find(format);
        return found == data.Formats().end() ? std::vector<BYTE>{} : found->second;
    };
    return source;
}

// The page view takes the enter like any move over it: a drag that is not
// taken on entering is not offered again.
DROPEFFECT CPageDropTarget::OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
    return OnDragOver(window, data, keyState, point);
}

DROPEFFECT CPageDropTarget::OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
    // The cast gives null for a null window or one that is not a page view, and the drag is then
    // refused.
    auto* view = dynamic_cast<CPageView*>(window);
    return view && data ? view->OnDragOver(data, keyState, point) : DROPEFFECT_NONE;
}

void CPageDropTarget::OnDragLeave(CWnd* window) {
    if (auto* view = dynamic_cast<CPageView*>(window)) view->OnDragLeave();
}

BOOL CPageDropTarget::OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) {
    // A missing view or data object reports FALSE, so the drop counts as not handled.
    auto* view = dynamic_cast<CPageView*>(window);
    return view && data ? view->OnDrop(data, effect, point) : FALSE;
}
