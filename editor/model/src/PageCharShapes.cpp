#include "model/PageData.h"
#include "model/ShapeData.h"
#include "model/services/PanelDescription.h"

BOOL CPageData::OverlapsCharShape(const CObDataChunk& object) const {
    if (model::CurrentPanelDescription().IsPixelAddressed()) return FALSE;
    const auto* line = dynamic_cast<const CLineData*>(&object);
    const auto* rect = dynamic_cast<const CRectData*>(&object);
    for (const CObDataChunk* other : GetList(model::PageList::SvgObjects)) {
        if (!other || other == &object) continue;
        if (line && dynamic_cast<const CLineData*>(other) && line->IsSameShape(*other)) return TRUE;
        if (rect && dynamic_cast<const CRectData*>(other) && rect->IsSameShape(*other)) return TRUE;
    }
    return FALSE;
}
