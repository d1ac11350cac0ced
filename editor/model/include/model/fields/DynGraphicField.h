// The dynamic graphic field shows one image per controller value, from the
// minimum to the maximum; its images are laid into the field record's
// value-text folder as pooled image names. The touch graphic field is a
// variant that is only read from archives and carries two image-list links.
#pragma once

#include <memory>

#include "model/pages/BitmapData.h"
#include "model/fields/SizedField.h"
#include "pavimomodel_export.h"

#define DYN_GRAPHIC_KIND 25
#define DYN_GRAPHIC_SIGNATURE 0x445F0046u
// The attribute word of an image a graphics field shows.
#define FIELD_IMAGE_ATTRIBUTE 200

class PAVIMOMODEL_EXPORT CDynGraphicField : public CSizedField<172, DYN_GRAPHIC_KIND, DYN_GRAPHIC_SIGNATURE> {
    DECLARE_SERIAL(CDynGraphicField)

public:
    CDynGraphicField() = default;
    ~CDynGraphicField() override;

    void Serialize(CArchive& ar) override;
    void SetDefaults() override;
    void PrepareForStore() override;
    // Only the header's pixel size: the record keeps its size in cells.
    void SetSize(model::Size s) override;
    void FitToRect(const model::Rect&) override {}
    LONG GetColour5() const override;
    void SetColour5(LONG colour, int mode) override;
    void SetRect(const model::Rect& r) override;
    int GetBitmapCount() const override { return images_ ? static_cast<int>(images_->size()) : 0; }
    // The images of the list; empty entries are left out.
    void CollectBitmaps(CBitmapDataVector& list) override;
    int GetColourDepth() const;
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    void ResizeContent(model::Size s);
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    void CopyContentFrom(const CFieldRec& other) override;
    void LoadFromPageRecord(const tagFIELDREC* record, CEditBuffer* buffer, const sBITMAPTABLE* bitmaps) override;
    void StoreToPageRecord(tagFIELDREC* target, CEditBuffer* buffer) override;

    // The colour mode of the first image, else the field's own.
    BYTE GetImageColourMode() const;
    // Takes the list and gives back the previous one (the caller owns it).
    std::unique_ptr<CBitmapDataVector> SetImageList(std::unique_ptr<CBitmapDataVector> list);
    CBitmapDataVector* GetImageList() const { return images_.get(); }
    // Trims or pads the list at its end to `count` entries.
    void SetImageCount(int count);
    // Writes the images' names as the record's value-text folder (display
    // kind 5 with at least one entry only); false when no block could be had.
    bool StoreImages(tagFIELDREC& record);

private:
    void DeleteImages();
    const CBitmapData* FirstImage() const;

    std::unique_ptr<CBitmapDataVector> images_;
};

class PAVIMOMODEL_EXPORT CTouchGraphicField : public CSizedField<174, 29, 0x544B0046u> {
    DECLARE_SERIAL(CTouchGraphicField)

public:
    CTouchGraphicField() = default;
    // Takes over the other's record and both image-list links (shared).
    explicit CTouchGraphicField(const CTouchGraphicField& other);
    CTouchGraphicField& operator=(const CTouchGraphicField&) = delete;

    void SetDefaults() override;

    // Links to image lists the field shows but does not own.
    CBitmapDataVector* firstImageLink = nullptr;
    CBitmapDataVector* secondImageLink = nullptr;
};
