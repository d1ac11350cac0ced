// Fuzz entry for the SVG reader: any bytes go through loadBuffer into a
// document, which is then written out as XML text and destroyed.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "SVGDocument.h"
#include "XMLBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) return 0;
    SVGDocument document;
    document.loadBuffer(reinterpret_cast<const char*>(data), static_cast<int>(size));
    XMLBuffer buffer;
    document.getXML(&buffer);
    return 0;
}
