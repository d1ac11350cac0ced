// Sizing a TrueType field in characters: how many sample characters of its
// font fit into its width, and the pixel size for a number of them.
#include <algorithm>
#include <string>

#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecord.h"
#include "modelservices/FieldKindHost.h"
#include "modelservices/PanelDescription.h"
#include "model/text/TTFData.h"

namespace {

constexpr LONG kSmallestSide = 8;

// ASCII texts are measured by their widest letter, everything else by a
// digit.
char SampleCharacter(const tagFIELDREC* record) {
    if (!record) return '9';
    if (record->display.displayType == model::kDisplayAscii) return 'W';
    if (model::IsIndexed(*record))
        for (const tagFIELDREC& entry : model::ExtraRecords(*record))
            if (entry.display.displayType == model::kDisplayAscii) return 'W';
    return '9';
}

std::optional<model::TextExtent> Measure(const CObDataChunk& object, const std::string& text) {
    CTTFData font;
    object.GetTrueTypeFont(font);
    return model::CurrentFieldKindHost().MeasureTrueTypeText(font.GetLogFontBytes(), text);
}

}  // namespace

void CFieldRec::GetTTFSizeInChars(int& columns, int& rows) const {
    rows = 1;
    columns = 1;
    const int lineLength = model::CurrentPanelDescription().TextColumns();
    const LONG width = GetSize().cx;
    const char sample = SampleCharacter(record_);
    for (int count = 1; count < 2 * lineLength; ++count) {
        const auto extent = Measure(*this, std::string(static_cast<std::size_t>(count), sample));
        if (!extent) return;
        if (extent->width > width) {
            columns = count - 1;
            return;
        }
    }
}

void CFieldRec::SetTTFSizeInChars(int columns, int rows) {
    const auto extent = Measure(*this, std::string(1, SampleCharacter(record_)));
    if (!extent) return;
    SetSize({std::max(kSmallestSide, columns * extent->width),
             std::max(kSmallestSide, rows * extent->height)});
}
