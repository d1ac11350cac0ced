/*
 * Implements a page object that stands for a vector shape: its record holds a sub-kind, a fill
 * colour index and the heap addresses of two texts. Each record owns its text blocks, so copying a
 * chunk or storing it into an image duplicates the texts, and replacing or destroying them frees
 * the old ones. The fill index is read together with the record's palette mode, and adapting to
 * another panel converts both. Drawing code gets an element chosen by the sub-kind and colours
 * reduced to the panel's abilities.
 */
#include "model/chunks/SVGDataChunk.h"

#include <cstring>

#include "SVGElement.h"
#include "model/chunks/ObjectKinds.h"
#include "model/pages/ShapeData.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "win32/heaptext.h"
#include "win32/memory.h"
#include "modelservices/PanelDisplayProperties.h"

IMPLEMENT_DYNAMIC(CSVGDataChunk, CObDataChunk)

namespace model {

void ReleaseShapeRecordTexts(sSVGRECORD& record) {
    win32::heapFree(record.name);
    win32::heapFree(record.svgFile);
    // Zeroed addresses keep a later release, such as the destructor's, from freeing the same
    // blocks twice.
    record.name = record.svgFile = 0;
}

// Does the same on raw record bytes; the addresses go through memcpy, so the offsets need no
// alignment. A span shorter than a full record is left untouched.
void ReleaseShapeRecordTexts(std::span<BYTE> record) {
    if (record.size() < SVG_RECORD_SIZE) return;
    for (std::size_t offset : {SVG_NAME_OFFSET, SVG_FILE_NAME_OFFSET}) {
        VADDR address;
        std::memcpy(&address, record.data() + offset, sizeof address);
        win32::heapFree(address);
        std::memset(record.data() + offset, 0, sizeof address);
    }
}

// The caller owns the returned block, which includes the terminating zero. A result of 0 means
// either empty text or a failed allocation.
VADDR CopyRecordText(const std::string& text) {
    if (text.empty()) return 0;
    const VADDR block = win32::heapAlloc(text.size() + 1);
    auto bytes = win32::resolve(block, text.size() + 1);
    if (bytes.empty()) return 0;
    std::memcpy(bytes.data(), text.c_str(), text.size() + 1);
    return block;
}

std::string RecordText(VADDR address) { return win32::textAt(address); }

}  // namespace model

CSVGDataChunk::CSVGDataChunk() { InitShapeRecord(); }

CSVGDataChunk::~CSVGDataChunk() { model::ReleaseShapeRecordTexts(record_); }

void CSVGDataChunk::InitShapeRecord() {
    InitObjectRecord(record_.head);
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    record_.head.type = SVG_SHAPE_KIND;
    record_.head.subKind = 2;
    record_.head.gridCode = 1;
    BYTE fill = static_cast<BYTE>(model::CurrentPanelPalette().DefaultForegroundIndex());
    // With 8 colour bits the index is 255 only if the panel has 256-colour objects; otherwise the
    // palette's default foreground stays.
    if (panel.Has256ColourObjects() && panel.ColourBits() > 7)
        fill = 255;
    else if (panel.ColourBits() == 3)
        fill = 7;
    SetRecordByte(SVG_FILL_COLOUR_OFFSET, fill);
    model::ReleaseShapeRecordTexts(record_);
}

void CSVGDataChunk::CopyNumbers(const CDataChunk& other) {
    CObDataChunk::CopyNumbers(other);
    auto* graphic = dynamic_cast<const CSVGDataChunk*>(&other);
    // Copying from itself must stop here, since the release below would free the very texts to be
    // copied.
    if (!graphic || graphic == this) return;
    model::ReleaseShapeRecordTexts(record_);
    // The assignment also copies the other chunk's text addresses; the next two statements replace
    // them with own blocks, or both destructors would free the same memory.
    record_ = graphic->record_;
    record_.name = model::CopyRecordText(model::RecordText(graphic->record_.name));
    record_.svgFile = model::CopyRecordText(model::RecordText(graphic->record_.svgFile));
}

BOOL CSVGDataChunk::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                      bool showMessage) {
    // Kept because the mode is overwritten below, while the old fill index can only be interpreted
    // under the mode it was chosen in.
    const BYTE oldMode = record_.head.paletteKind;
    if (!CObDataChunk::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    const BYTE newMode = model::ShapePaletteMode(panel);
    record_.head.paletteKind = newMode;
    if (newMode == oldMode) return TRUE;
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    BYTE fill = RecordByte(SVG_FILL_COLOUR_OFFSET);
    if (oldMode == model::kPaletteMonochrome) {
        // A monochrome index means nothing in colour: start from the default.
        if (panel.HasColour()) fill = static_cast<BYTE>(palette.DefaultForegroundIndex());
    } else if (newMode == model::kPaletteMonochrome) {
        fill = 1;
    } else {
        // Goes from old index to colour to new index; a negative result means no match, and the
        // old index stays.
        const int converted = palette.GetPaletteIndex(palette.GetPaletteColor(fill, oldMode), newMode);
        if (converted >= 0) fill = static_cast<BYTE>(converted);
    }
    SetRecordByte(SVG_FILL_COLOUR_OFFSET, fill);
    return TRUE;
}

const char* CSVGDataChunk::GetClipboardFormatName() const {
    if (const ObjectKind* kind = FindObjectKindOfClass(GetRuntimeClass()); kind && kind->clipboardFormat)
        return kind->clipboardFormat;
    return (model::CurrentPanelDisplayProperties().flags & model::kDisplayPixelObjects) ? "PavSVGOb" : "PavCharShapeOb";
}

// An empty name leaves the address at 0.
void CSVGDataChunk::SetSvgFileName(const std::string& name) {
    win32::heapFree(record_.svgFile);
    record_.svgFile = model::CopyRecordText(name);
}

void CSVGDataChunk::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    CObDataChunk::StoreObjectRecord(image, project, pageNumber);
    if (image.size() < SVG_RECORD_SIZE || image[0] != SVG_SHAPE_KIND) return;
    model::ReleaseShapeRecordTexts(image);
    auto* stored = reinterpret_cast<sSVGRECORD*>(image.data());
    stored->svgFile = model::CopyRecordText(GetSvgFileName());
    // The stored name comes from GetDefaultName, not from the record's own name field.
    stored->name = model::CopyRecordText(GetDefaultName());
    std::memcpy(stored->extra, record_.extra, sizeof record_.extra);
}

// The caller owns the new element and must expect null for sub-kinds other than 2, 3 and 4.
SVGElement* CSVGDataChunk::CreateSvgElement() const {
    switch (record_.head.subKind) {
        case 2: return new SVGRectElement();
        case 3: return new SVGEllipseElement();
        case 4: return new SVGLineElement();
        default: return nullptr;
    }
}

void CSVGDataChunk::FillSvgElement(SVGElement& element) const {
    element.setAttribute("id", GetDefaultName().c_str());
}

DWORD CSVGDataChunk::PaintColour(LONG colour) {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    // Without colour only the lowest bit counts: 3 gives white, 2 gives black.
    if (!panel.HasColour()) return (colour & 1) ? 0xFFFFFFu : 0u;
    if (panel.ColourBits() == 3 || panel.ModelLevel() > 550) return static_cast<DWORD>(colour);
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    const LONG reduced = palette.GetPaletteColor(palette.GetPaletteIndex(colour, model::kPalette256Colours),
                                                 model::kPalette256Colours);
    // If the palette has no colour for the index, the requested colour is used unreduced.
    return static_cast<DWORD>(reduced == model::kNoColour ? colour : reduced);
}

LONG CSVGDataChunk::FillColourValue() const {
    return model::CurrentPanelPalette().GetPaletteColor(RecordByte(SVG_FILL_COLOUR_OFFSET), record_.head.paletteKind);
}
