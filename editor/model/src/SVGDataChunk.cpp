/*
 * Copies an SVG object's record on top of the base class's numbers, provided the source is another
 * SVG object.
 */
#include "model/SVGDataChunk.h"

IMPLEMENT_DYNAMIC(CSVGDataChunk, CObDataChunk)

CSVGDataChunk::CSVGDataChunk() { InitObjectRecord(record_.head); }

void CSVGDataChunk::CopyNumbers(const CDataChunk& other) {
    CObDataChunk::CopyNumbers(other);
    if (auto* graphic = dynamic_cast<const CSVGDataChunk*>(&other); graphic && graphic != this)
        record_ = graphic->record_;
}
