// The dynamic graphic field: its image list, the image names in the value
// folder, the images in the archive and the fit to a new panel model.
#include "model/fields/DynGraphicField.h"

#include <algorithm>
#include <cstring>

#include "StringFolder.h"
#include "afx/CArchive.h"
#include "afx/Exceptions.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/ValueTextFolder.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "sDISPLAYREC.h"
#include "win32/memory.h"

IMPLEMENT_SERIAL(CDynGraphicField, CFieldRec, 0)
IMPLEMENT_SERIAL(CTouchGraphicField, CFieldRec, 0)

namespace {

constexpr BYTE kLimitsInUse = 0x01;
constexpr BYTE kImageDrawingLevel = 5;
constexpr BYTE kOpaque = 2;
constexpr WORD kDisplayFlagGraphics = 0x0080;
// Longer image names are cut to this length when they are read from an archive.
constexpr std::size_t kShortNameLength = 8;
// The most bytes one archived picture may take.
constexpr DWORD kLargestDib = 64u << 20;
// Checked before the string is allocated, so a damaged length cannot ask for a huge buffer.
constexpr LONG kLongestName = 4096;

// A factor of 1/1 with offset 0 leaves the controller value unscaled, so it can select an image
// directly.
void NeutralScaling(tagFIELDREC& record) {
    record.display.numerator = 1;
    record.display.denominator = 1;
    record.display.offset = 0;
}

// Reads a LONG length and then that many bytes, the form in which Serialize writes a name. A
// length of 0 gives an empty string without a further read.
std::string ReadName(CArchive& ar) {
    LONG length = 0;
    ar >> length;
    if (length < 0 || length > kLongestName) AfxThrowArchiveException(CArchiveException::badIndex);
    std::string name(static_cast<std::size_t>(length), '\0');
    if (length && ar.Read(name.data(), static_cast<UINT>(length)) != static_cast<UINT>(length))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    return name;
}

// A picture read from an archive into a new global block; the caller owns it.
HGLOBAL ReadDib(CArchive& ar, DWORD size) {
    if (size > kLargestDib) AfxThrowArchiveException(CArchiveException::badIndex);
    // The handle reaches the caller only on return, so each failing path below has to free the
    // block before it throws.
    const HGLOBAL dib = GlobalAlloc(GHND, size);
    const auto bytes = win32::resolve(dib, size);
    if (bytes.empty()) {
        if (dib) GlobalFree(dib);
        AfxThrowMemoryException();
    }
    if (ar.Read(bytes.data(), size) != size) {
        GlobalFree(dib);
        AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    return dib;
}

}  // namespace

// The list holds raw pointers, so the images must be deleted by hand. The value folders are
// released only with an owned record; those of an attached record belong to the page.
CDynGraphicField::~CDynGraphicField() {
    DeleteImages();
    if (OwnsRecord() && GetFieldRecord())
        model::ReleaseValueTextFolders(*GetFieldRecord(), model::CurrentProjectImage());
}

// Empties the list but keeps the vector itself, so a caller can go on filling it. Entries may be
// null, which delete accepts.
void CDynGraphicField::DeleteImages() {
    if (!images_) return;
    for (CBitmapData* image : *images_) delete image;
    images_->clear();
}

// A null entry is a frame without a picture and is skipped. The first real picture decides the
// colour mode and depth of the whole field, so callers need a fallback for a list without one.
const CBitmapData* CDynGraphicField::FirstImage() const {
    if (!images_) return nullptr;
    for (const CBitmapData* image : *images_)
        if (image) return image;
    return nullptr;
}

void CDynGraphicField::SetDefaults() {
    CSizedField::SetDefaults();
    tagFIELDREC* record = GetFieldRecord();
    if (!record) return;
    sOBHDR* header = GetRecord();
    header->drawingLevel = kImageDrawingLevel;
    header->drawMode = kOpaque;
    header->colour5Index = 0;
    record->fieldClass = model::kFieldTypeValue;
    record->display.displayType = model::kDisplayGraphics;
    record->display.minimum = 0;
    record->display.maximum = 0;
    record->display.access &= static_cast<BYTE>(~kLimitsInUse);
    model::ValueFolder(*record)->kind = model::kFolderKindGraphics;
    record->usage = model::kSourceController;
    record->indexFlags &= static_cast<BYTE>(~model::kExtraBlock);
    record->extraCount = 0;
    record->extraRecords = 0;
    NeutralScaling(*record);
    // Minimum and maximum are both 0, which covers a single value, so the list starts with one
    // frame.
    SetImageCount(1);
}

void CDynGraphicField::PrepareForStore() {
    CObDataChunk::PrepareForStore();
    tagFIELDREC* record = GetFieldRecord();
    if (!record) return;
    NeutralScaling(*record);
    record->display.access &= static_cast<BYTE>(~kLimitsInUse);
    const CBitmapData* first = FirstImage();
    sOBHDR* header = GetRecord();
    // The 256-colour flag follows the first picture. It is also cleared when there is no picture,
    // so that it does not linger from an earlier one.
    const bool colours256 = first && static_cast<const CObDataChunk*>(first)->GetRecord()->paletteKind == model::kPalette256Colours;
    header->colourFlags = static_cast<BYTE>(colours256 ? header->colourFlags | OBHDR_COLOUR_256
                                                       : header->colourFlags & ~OBHDR_COLOUR_256);
}

// Changes the header only; the pictures keep their size until ResizeContent or SetRect passes the
// new one on.
void CDynGraphicField::SetSize(model::Size s) {
    sOBHDR* header = GetRecord();
    header->width = s.cx;
    header->height = s.cy;
}

BYTE CDynGraphicField::GetImageColourMode() const {
    const CBitmapData* first = FirstImage();
    return first ? static_cast<const CObDataChunk*>(first)->GetRecord()->paletteKind : GetRecord()->paletteKind;
}

LONG CDynGraphicField::GetColour5() const {
    const sOBHDR* header = GetRecord();
    // A direct colour value wins over the palette index. Zero counts as not set in both, and the
    // index is resolved in the colour mode of the first picture.
    if (header->colour5Value != 0) return header->colour5Value;
    if (header->colour5Index != 0)
        return model::CurrentPanelPalette().GetPaletteColor(header->colour5Index, GetImageColourMode());
    return model::kNoColour;
}

void CDynGraphicField::SetColour5(LONG colour, int mode) {
    sOBHDR* header = GetRecord();
    // In value mode the index stays as it was, since GetColour5 looks at the value first.
    if (mode == COLOUR5_MODE_VALUE) {
        header->colour5Value = colour;
    } else if (colour == model::kNoColour) {
        header->colour5Index = 0;
        header->colour5Value = model::kNoColour;
    } else {
        const model::PanelPalette& palette = model::CurrentPanelPalette();
        header->colour5Index = static_cast<BYTE>(palette.GetPaletteIndex(colour, GetImageColourMode()));
        // Stores the palette's own colour for the index found, so GetColour5 may later return a
        // slightly different colour from the one passed in.
        header->colour5Value = palette.GetPaletteColor(header->colour5Index, GetImageColourMode());
    }
}

void CDynGraphicField::SetRect(const model::Rect& r) {
    const model::Rect rect = r.Normalized();
    ResizeContent(rect.GetSize());
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    tagFIELDREC* record = GetFieldRecord();
    if (record && !(panel.CapabilityFlags() & DISPLAY_CAP_PIXEL_ZORDER)) {
        // Without the pixel capability the record also carries its size in whole character cells:
        // 84 pixels at 8 per character give 10, and the rest is dropped. The lower bound of 1
        // prevents a division by zero.
        record->width = static_cast<BYTE>(rect.Width() / std::max(1, panel.CharWidth()));
        record->height = static_cast<BYTE>(rect.Height() / std::max(1, panel.CharHeight()));
    }
    CFieldRec::SetRect(rect);
}

void CDynGraphicField::CollectBitmaps(CBitmapDataVector& list) {
    if (!images_) return;
    for (CBitmapData* image : *images_)
        if (image) list.push_back(image);
}

// A panel without the four-colour flag gets depth 1 whatever the pictures hold; otherwise the
// first picture decides, with 4 when there is none.
int CDynGraphicField::GetColourDepth() const {
    if (!(model::CurrentPanelDescription().DisplayFlags() & DISPLAY_FLAG_FOUR_COLOURS)) return 1;
    const CBitmapData* first = FirstImage();
    return first ? first->GetBitCount() : 4;
}

BOOL CDynGraphicField::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                         bool showMessage) {
    // Tested before anything is changed, so a panel without graphics leaves the field as it was.
    if (!(panel.DisplayFlags() & kDisplayFlagGraphics)) return FALSE;
    // Must be read before the images are adapted, because the mode comes from the first image and
    // may change with it.
    const BYTE modeBefore = GetImageColourMode();
    if (!CFieldRec::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    BOOL result = TRUE;
    const tagFIELDREC* record = GetFieldRecord();
    if (record && record->display.displayType == model::kDisplayGraphics && images_) {
        for (CBitmapData* image : *images_) {
            if (image && !image->AdaptToPanelModel(document, panel, showMessage)) {
                // The first image that fails ends the loop and later ones stay unadapted, yet the
                // colour conversion below still runs before FALSE is returned.
                result = FALSE;
                break;
            }
        }
    }
    sOBHDR* header = GetRecord();
    const BYTE modeAfter = GetImageColourMode();
    // The same index can mean another colour in another mode. It is therefore turned into a colour
    // under the old mode and looked up again under the new one. Index 0 means no indexed colour
    // and is left alone.
    if (header->colour5Index != 0 && modeAfter != modeBefore) {
        const model::PanelPalette& palette = model::CurrentPanelPalette();
        const LONG colour = palette.GetPaletteColor(header->colour5Index, modeBefore);
        if (colour != model::kNoColour) {
            const LONG nearest = palette.GetPaletteColor(palette.GetPaletteIndex(colour, modeAfter), modeAfter);
            header->colour5Index = static_cast<BYTE>(palette.GetPaletteIndex(nearest, modeAfter));
        }
    }
    return result;
}

void CDynGraphicField::ResizeContent(model::Size s) {
    if (!images_) return;
    for (CBitmapData* image : *images_)
        if (image) image->SetSize(s);
}

void CDynGraphicField::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    CSizedField::StoreObjectRecord(image, project, pageNumber);
    // Clears the byte in the stored image only; the field's own header keeps its value.
    if (image.size() > offsetof(sOBHDR, colour2)) image[offsetof(sOBHDR, colour2)] = 0;
}

void CDynGraphicField::CopyContentFrom(const CFieldRec& other) {
    // The folder handles came along with the other field's record, so they are dropped here and
    // not released as in the destructor.
    if (tagFIELDREC* record = GetFieldRecord()) model::ClearValueTextFolders(*record);
    const auto* source = dynamic_cast<const CDynGraphicField*>(&other);
    DeleteImages();
    if (!source || !source->images_) return;
    if (!images_) images_ = std::make_unique<CBitmapDataVector>();
    // Each picture is duplicated, so both fields can delete their own. Null entries are copied
    // too, which keeps every picture at its position and so at its value.
    for (const CBitmapData* image : *source->images_) images_->push_back(image ? new CBitmapData(*image) : nullptr);
}

// The caller gets the previous list and with it the duty to delete its images: letting the
// returned pointer go frees the vector, not the pictures in it.
std::unique_ptr<CBitmapDataVector> CDynGraphicField::SetImageList(std::unique_ptr<CBitmapDataVector> list) {
    std::swap(list, images_);
    return list;
}

void CDynGraphicField::SetImageCount(int count) {
    if (!images_) images_ = std::make_unique<CBitmapDataVector>();
    // A count below 0 becomes 0. Shrinking deletes pictures from the end, while growing adds
    // frames without a picture.
    count = std::clamp(count, 0, static_cast<int>(model::kMaxMessageRange));
    while (static_cast<int>(images_->size()) > count) {
        delete images_->back();
        images_->pop_back();
    }
    while (static_cast<int>(images_->size()) < count) images_->push_back(nullptr);
}

bool CDynGraphicField::StoreImages(tagFIELDREC& record) {
    if (record.display.displayType != model::kDisplayGraphics || !images_ || images_->empty()) return true;
    sPROJECT* project = model::CurrentProjectImage();
    std::vector<WORD> ids;
    for (const CBitmapData* image : *images_) {
        if (ids.size() >= static_cast<std::size_t>(model::kMaxMessageRange)) break;
        // The position in the list decides the value: with a minimum of 5 and three frames, the
        // ids belong to the values 5, 6 and 7. A frame without a picture therefore still needs its
        // entry, with id 0.
        ids.push_back(image ? CheckStringIn(image->GetBitmapName().c_str(), project) : WORD{0});
    }
    return model::StoreValueRuns(*model::ValueFolder(record), model::FieldMinimum(record), ids,
                                 model::kFolderKindGraphics, project);
}

void CDynGraphicField::LoadFromPageRecord(const tagFIELDREC* record, CEditBuffer* buffer, const sBITMAPTABLE* bitmaps) {
    if (!record) return;
    CFieldRec::LoadFromPageRecord(record, buffer, bitmaps);
    // Fetched after the base class has loaded, since that call may replace the field's record.
    tagFIELDREC* own = GetFieldRecord();
    if (bitmaps) {
        if (!images_) images_ = std::make_unique<CBitmapDataVector>();
        DeleteImages();
        LoadImageTable(*const_cast<tagFIELDREC*>(record), bitmaps, *images_);
        // A record whose values have no image at all has no folder to read
        // them from; the field still shows one frame per value.
        SetImageCount(std::max(static_cast<int>(images_->size()), model::ValueCount(*record)));
    }
    // An attached record is the page's own and keeps its folders. A separate record drops them,
    // because the image list now holds the content.
    if (own != record) model::ClearValueTextFolders(*own);
}

void CDynGraphicField::StoreToPageRecord(tagFIELDREC* target, CEditBuffer* buffer) {
    if (!GetFieldRecord() || !target || target == GetFieldRecord()) return;
    CFieldRec::StoreToPageRecord(target, buffer);
    // Drops the folders that came over with the record, so that StoreImages builds the target's
    // own from the image list. For other display types the folders stay empty.
    model::ClearValueTextFolders(*target);
    if (GetFieldRecord()->display.displayType == model::kDisplayGraphics) StoreImages(*target);
}

// ---- archive ----------------------------------------------------------------

void CDynGraphicField::Serialize(CArchive& ar) {
    CFieldRec::Serialize(ar);
    if (ar.IsStoring()) {
        // The archive holds a WORD count and then, for each frame, a DWORD size, the bitmap bytes,
        // a LONG name length and the name. A frame without a bitmap is just a size of 0, with no
        // name after it; the reading half depends on exactly this order.
        const WORD count = images_ ? static_cast<WORD>(std::min<std::size_t>(images_->size(), 0xFFFF)) : 0;
        ar << count;
        for (WORD i = 0; i < count; ++i) {
            const CBitmapData* image = (*images_)[i];
            const HGLOBAL dib = image ? image->GetDibHandle() : 0;
            const auto bytes = win32::resolve(dib, dib ? GlobalSize(dib) : 0);
            if (bytes.empty()) {
                ar << DWORD{0};
                continue;
            }
            ar << static_cast<DWORD>(bytes.size());
            ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
            const std::string name = image->GetBitmapName();
            ar << static_cast<LONG>(name.size());
            if (!name.empty()) ar.Write(name.data(), static_cast<UINT>(name.size()));
        }
        return;
    }
    if (tagFIELDREC* record = GetFieldRecord()) model::ClearValueTextFolders(*record);
    if (!images_) images_ = std::make_unique<CBitmapDataVector>();
    DeleteImages();
    WORD count = 0;
    ar >> count;
    if (count > model::kMaxMessageRange) AfxThrowArchiveException(CArchiveException::badIndex);
    for (WORD i = 0; i < count; ++i) {
        DWORD size = 0;
        ar >> size;
        if (size == 0) {
            images_->push_back(nullptr);
            continue;
        }
        // Held by a smart pointer because the reads below can throw; the list takes the image over
        // only once it is complete.
        auto image = std::make_unique<CBitmapData>();
        image->SetDibHandle(ReadDib(ar, size));
        const std::string name = ReadName(ar);
        image->SetSize(image->GetDibSize());
        // The field's size is set last, so the image ends up as large as the field, whatever its
        // bitmap measures.
        image->SetSize(GetSize());
        image->SetBitmapName(name.substr(0, kShortNameLength));
        // All flags are cleared first, which leaves the field-image flag as the only one set.
        image->SetAttributeFlag(0xFFFF, false);
        image->SetAttributeFlag(FIELD_IMAGE_ATTRIBUTE, true);
        images_->push_back(image.release());
    }
}

// ---- touch graphic ----------------------------------------------------------

CTouchGraphicField::CTouchGraphicField(const CTouchGraphicField& other) : CSizedField() {
    // The base is default-constructed, so Init has to run before CopyFrom. The header is then
    // taken over byte for byte, replacing whatever the two calls put there.
    Init();
    CopyFrom(other);
    std::memcpy(GetRecord(), other.GetRecord(), sizeof(sOBHDR));
    firstImageLink = other.firstImageLink;
    secondImageLink = other.secondImageLink;
}

void CTouchGraphicField::SetDefaults() {
    CSizedField::SetDefaults();
    tagFIELDREC* record = GetFieldRecord();
    if (!record) return;
    Buffer()[172] = 1;
    record->display.displayType = model::kDisplayNumeric;
}
