// The object sheet of a kind: a temporary object of the kind attached to the
// working copy, so the caption, help and preview follow the edited values,
// and the kind's pages, each made on the copy, in tab order.
#pragma once

#include <tuple>

#include "objbase/ObAttribPpg.h"
#include "objbase/ObPps.h"
#include "win32ui/styles.h"

namespace graphics {

// `last`, when given, is added after the kind's pages.
template <class Object, class Data, class... Pages>
int RunObjectSheetEndingWith(CWnd* parent, CObDataChunk* copy, CPropertyPage* last) {
    auto* data = dynamic_cast<Data*>(copy);
    if (!data) return IDCANCEL;
    Object shown;
    shown.AttachData(copy);
    CObPps sheet(&shown, copy, parent);
    std::tuple<Pages...> pages{(static_cast<void>(sizeof(Pages)), data)...};
    std::apply([&sheet](auto&... page) { (sheet.AddPage(&page), ...); }, pages);
    if (last) sheet.AddPage(last);
    return static_cast<int>(sheet.DoModal());
}

template <class Object, class Data, class... Pages>
int RunObjectSheet(CWnd* parent, CObDataChunk* copy) {
    return RunObjectSheetEndingWith<Object, Data, Pages...>(parent, copy, nullptr);
}

// The same with the Attributes page last, with its full set of attributes
// on graphic panels.
template <class Object, class Data, class... Pages>
int RunObjectSheetWithAttributes(CWnd* parent, CObDataChunk* copy) {
    CObAttribPpg attributes(copy, PanelOffersFullAttributes());
    return RunObjectSheetEndingWith<Object, Data, Pages...>(parent, copy, &attributes);
}

}  // namespace graphics
