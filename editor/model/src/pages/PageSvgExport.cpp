/*
 * Names the SVG file of a page and writes the page's vector shapes into it, where a page without a
 * file path or without a drawable shape counts as done.
 */
#include <cstdio>
#include <exception>

#include "model/pages/PageData.h"
#include "model/chunks/SVGDataChunk.h"
#include "model/chunks/SVGDataChunkVector.h"

namespace model {

// The folder is joined on as given, so it must bring its own separator. Page 7 gives "P007.svg"; a
// special page with code 3 gives "SP2.svg".
std::string SvgPageFileName(const std::string& folderAndBase, int pageNumber) {
    char name[32];
    const int code = SpecialPageCodeFromCommand(pageNumber);
    if (pageNumber >= FIRST_SPECIAL_PAGE_NUMBER && code != SPECIAL_PAGE_CODE_REGULAR)
        std::snprintf(name, sizeof name, "SP%d.svg", code - 1);
    else
        std::snprintf(name, sizeof name, "P%03d.svg", pageNumber);
    return folderAndBase + name;
}

}  // namespace model

namespace {

constexpr DWORD kCapabilitySvg = 0x02;

const CSVGDataChunk* AsSvgShape(const CObDataChunk* object) {
    auto* shape = dynamic_cast<const CSVGDataChunk*>(object);
    return shape && (shape->GetCapabilities() & kCapabilitySvg) ? shape : nullptr;
}

}  // namespace

bool CPageData::HasSvgShapes() const {
    for (const CObDataChunk* object : GetList(model::PageList::SvgObjects))
        if (AsSvgShape(object)) return true;
    return false;
}

bool CPageData::ExportSvg() {
    // Returning true here means there was nothing to write, so false is left for a write that
    // failed or threw a standard exception.
    if (svgFilePath_.empty() || !HasSvgShapes()) return true;
    // The writer's list owns what it holds; it only borrows the page's
    // objects here and is emptied before it goes.
    CSVGDataChunkVector shapes;
    for (CObDataChunk* object : GetList(model::PageList::SvgObjects))
        if (auto* shape = dynamic_cast<CSVGDataChunk*>(object)) shapes.push_back(shape);
    bool written = false;
    try {
        written = shapes.WriteSvgFile(svgFilePath_) != 0;
    } catch (const std::exception&) {
        written = false;
    }
    shapes.clear();
    return written;
}
