// A video input window of a page: the panel shows a live video or VGA input
// in it and controls it through twelve panel internal variables, whose names
// the chunk carries (heap texts owned by its record) and registers as uses
// with the document's internal-variable list while it belongs to the
// document.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/chunks/ObDataChunk.h"
#include "model/project/TypeTags.h"
#include "pavimomodel_export.h"

#define VIDEO_RECORD_SIZE 233
#define VIDEO_KIND_CODE 36
#define VIDEO_NAME_COUNT 12
// Attribute word bits.
#define VIDEO_ATTR_NO_RELOAD 0x0001
#define VIDEO_ATTR_FIXED_ASPECT 0x0002
#define VIDEO_ATTR_DISPLAY_MODE 0x001C
#define VIDEO_ATTR_FIT_TO_SCALE 0x0020
// Size of the settings block of the archive form.
#define VIDEO_ARCHIVE_BLOCK_SIZE 14

#pragma pack(push, 1)
struct sVIDEOREC {
    sOBHDR head;
    WORD attributes;   // 172
    BYTE channel;      // 174: the panel's video inputs first, then its VGA inputs
    WORD xScale;       // 175: 1 to 65535
    WORD yScale;       // 177
    SHORT xOffset;     // 179
    SHORT yOffset;     // 181
    signed char brightness;  // 183
    signed char contrast;    // 184
    VADDR names[VIDEO_NAME_COUNT];  // 185: heap texts, in VideoName order
};
#pragma pack(pop)
static_assert(sizeof(sVIDEOREC) == VIDEO_RECORD_SIZE);
static_assert(offsetof(sVIDEOREC, attributes) == 172);
static_assert(offsetof(sVIDEOREC, channel) == 174);
static_assert(offsetof(sVIDEOREC, brightness) == 183);
static_assert(offsetof(sVIDEOREC, names) == 185);

namespace model {
// The variables of a video window, in the record's order.
enum VideoName {
    kVdoFlag, kVdoInput, kXScale, kYScale, kXOffset, kYOffset, kBrightness, kContrast, kVdoStatus, kHres, kVRes, kVFreq
};
}  // namespace model

class PAVIMOMODEL_EXPORT CVideoInputData : public CObDataChunk {
    DECLARE_SERIAL(CVideoInputData)

public:
    CVideoInputData();
    CVideoInputData(const CVideoInputData& other);
    explicit CVideoInputData(const sVIDEOREC& record);
    CVideoInputData& operator=(const CVideoInputData&) = delete;
    ~CVideoInputData() override;

    void Serialize(CArchive& ar) override;
    void CopyNumbers(const CDataChunk& other) override;
    DWORD GetTypeTag() const override { return model::tags::kVideoInput; }
    void SetDefaults() override;
    BOOL AddToDocument(model::PavimoDocServices* document) override;
    BOOL RemoveFromDocument(model::PavimoDocServices* document) override;
    sOBHDR* GetRecord() override { return &record_.head; }
    UINT GetRecordSize() const override { return VIDEO_RECORD_SIZE; }
    BYTE GetKindCode() const override { return VIDEO_KIND_CODE; }
    // At least 64 x 64 pixels, however the rectangle is set (the page
    // view places drawn objects exactly).
    void SetRect(const model::Rect& r) override;
    void SetRectExact(const model::Rect& r) override;
    bool IsSupportedByPanel(model::PavimoDocServices* document, const model::PanelDescription& panel) const override;
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;

    sVIDEOREC& GetVideoRecord() { return record_; }
    const sVIDEOREC& GetVideoRecord() const { return record_; }
    std::string GetVariableName(model::VideoName which) const;
    // Frees the names and takes the record with copies of its names.
    void LoadVideoRecord(const sVIDEOREC& record);
    // The record with copies of the names, which the target then owns.
    void StoreVideoRecord(sVIDEOREC& target) const;
    // Names for the first number n from 1 whose "VDOn.VdoInput" no video
    // chunk of the document's pages carries.
    void AssignVideoVariableNames();

protected:
    bool TakesArchivedKind(BYTE kind) const override { return kind == VIDEO_KIND_CODE; }

private:
    void InitVideoRecord();
    void FreeNames();

    sVIDEOREC record_{};
};

// The video chunks of a list; the list does not own them.
class CVideoObjectVector : public std::vector<CVideoInputData*> {
public:
    // Every video chunk of the pages' video lists.
    void CollectFromPages(const class CPageVector& pages);
};
