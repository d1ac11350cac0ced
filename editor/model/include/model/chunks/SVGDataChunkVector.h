// The vector objects of one page. The list owns its objects and writes the
// page's SVG file from those that are drawn from it.
#pragma once

#include <string>

#include "model/chunks/ChunkVector.h"
#include "model/chunks/SVGDataChunk.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CSVGDataChunkVector : public ob_chunk_vector<CSVGDataChunk> {
public:
    CSVGDataChunkVector() = default;
    CSVGDataChunkVector(const CSVGDataChunkVector&) = delete;
    CSVGDataChunkVector& operator=(const CSVGDataChunkVector&) = delete;
    ~CSVGDataChunkVector() override;

    // Writes one element per exported object (capability bit 1) under a root
    // of the panel's size and remembers the file name in those objects.
    // Writes nothing and answers 0 when no object is exported; otherwise the
    // result of the save (0 when the file could not be written).
    unsigned int WriteSvgFile(const std::string& path);

    std::string text;
};
