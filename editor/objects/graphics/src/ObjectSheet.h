// The object sheet of a kind: a temporary object of the kind attached to the
// working copy, so the caption, help and preview follow the edited values,
// and the kind's pages, each made on the copy, in tab order.
#pragma once

#include <tuple>

#include "objbase/ObPps.h"
#include "win32ui/styles.h"

namespace graphics {

template <class Object, class Data, class... Pages>
int RunObjectSheet(CWnd* parent, CObDataChunk* copy) {
    auto* data = dynamic_cast<Data*>(copy);
    if (!data) return IDCANCEL;
    Object shown;
    shown.AttachData(copy);
    CObPps sheet(&shown, copy, parent);
    std::tuple<Pages...> pages{(static_cast<void>(sizeof(Pages)), data)...};
    std::apply([&sheet](auto&... page) { (sheet.AddPage(&page), ...); }, pages);
    return static_cast<int>(sheet.DoModal());
}

}  // namespace graphics
