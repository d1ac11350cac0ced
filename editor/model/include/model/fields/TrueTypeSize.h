// Sizing an object in characters of its TrueType font: the font's metrics
// come from the graphics interface through the field kind host.
#pragma once

#include <optional>

#include "modelservices/FieldKindHost.h"
#include "pavimomodel_export.h"

class CObDataChunk;

namespace model {

// The metrics of the object's TrueType font; none when they cannot be had.
std::optional<FontMetrics> GetTrueTypeMetrics(const CObDataChunk& object);
// The object's pixel size in average characters and lines of its font;
// false (outputs unchanged) without metrics.
PAVIMOMODEL_EXPORT bool GetTrueTypeSizeInChars(const CObDataChunk& object, int& columns, int& rows);
// Sizes the object for that many characters and lines, at least 8 pixels
// each way; false without metrics.
PAVIMOMODEL_EXPORT bool SetTrueTypeSizeInChars(CObDataChunk& object, int columns, int rows);

}  // namespace model
