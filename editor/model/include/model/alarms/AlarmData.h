// CAlarmData: the project's alarm set: the alarm blocks, the alarm classes,
// the alarm options, the font alarm texts are shown in, the eight alarm
// icons and the layout of one line of the panel's alarm list. The document
// fills it from the project image and stores it back on every commit.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "model/alarms/AlarmOptions.h"
#include "model/pages/BitmapData.h"
#include "model/chunks/DataChunk.h"
#include "modelservices/Geometry.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmGroupData.h"
#include "model/alarms/AlarmSetView.h"
#include "pavimomodel_export.h"

namespace model {
class AlarmCanvas;
}

// The rectangles of one alarm line, in the order they are stored.
enum AlarmLineRect { kRectStatus, kRectAck, kRectLink, kRectCounter, kRectDate, kRectTime, kRectText, kRectCount };

struct AlarmLineBox {
    WORD x = 0;
    WORD y = 0;
    WORD width = 0;
    WORD height = 0;
    DWORD PackedOrigin() const { return MAKELONG(x, y); }
    DWORD PackedSize() const { return MAKELONG(width, height); }
};

// An image list of the alarm icons: the icons of one size cut from a strip,
// each as its colours (0x00BBGGRR) row by row from the top; black is the
// mask.
struct AlarmImageList {
    int width = 0;
    int height = 0;
    std::vector<std::vector<LONG>> icons;
    void Clear() { icons.clear(); }
};

class PAVIMOMODEL_EXPORT CAlarmData : public CDataChunk, public model::AlarmSetView {
    DECLARE_DYNCREATE(CAlarmData)

public:
    static constexpr DWORD kClassSignature = 0x4E4D0045;
    static constexpr int kIconCount = 8;

    CAlarmData();
    CAlarmData(const CAlarmData&) = delete;
    CAlarmData& operator=(const CAlarmData&) = delete;
    ~CAlarmData() override;

    DWORD GetClassSignature() const { return kClassSignature; }
    void Copy(const CAlarmData& other);
    void Assign(const CAlarmData& other);

    // The alarm extension record of a project (through its setup block);
    // empty when the project has none.
    static std::span<BYTE> FindExtension(const sPROJECT& project);
    void LoadFromProject(sPROJECT& project);
    // False when memory ran out on the way.
    bool StoreToProject(sPROJECT& project);

    CAlarmOptions& GetOptions() { return options_; }
    CAlarmBlock* GetBlock(int position) const;
    int GetBlockPosition(const CAlarmBlock* block) const;
    int GetBlockPositionOrZero(const CAlarmBlock* block) const;
    int GetBlockCount() const { return static_cast<int>(blocks_.size()); }
    CAlarmRecord* GetRecordAt(int blockPosition, int index) const;
    int AddBlock(CAlarmBlock* block);
    int RemoveBlock(CAlarmBlock* block);
    // Takes the block in at a 1-based position (past the end: appended) and
    // renumbers the alarms of it and of the blocks after it.
    int InsertBlock(CAlarmBlock* block, int position);
    void RenumberBlocksAfter(const CAlarmBlock* block);
    int GetTotalBlockSize() const;
    void InsertLanguage(int position, int source);
    void DeleteLanguage(int index);
    BOOL MoveLanguage(int from, int to, bool after);
    void LimitAllTexts();
    void OnPageInsertedOrDeleted(bool deleted, int page);
    void OnPageMoved(int from, int to);
    virtual BOOL AdaptToPanel(model::PavimoDocServices* document, const sDISPLAYREC& newRecord, int flag);
    void Relayout();

    // AlarmSetView
    CAlarmGroupVector& GetClasses() override { return classes_; }
    SHORT GetAlarmFontKind() const override { return GetFontKind(); }
    UINT GetCodePage(int language) const override;
    model::LogFontBytes GetTextLogFont(int language) const override;

    // Icons.
    void LoadIconBitmaps();
    void CreateDefaultIcons();
    bool StoreDefaultIcons(std::span<BYTE> extension);
    void LoadImages(std::span<BYTE> extension);
    bool StoreImages(std::span<BYTE> extension);
    void ResizeIcons();
    HGLOBAL GetIconDib(int index) const;
    std::vector<HGLOBAL> GetIconDibs() const;
    void CopyIcons(const CAlarmData& other);
    static HGLOBAL IconToDib(const AlarmImageList& list, int index);
    int GetIconCount() const { return static_cast<int>(icons_.size()); }
    const CBitmapData* GetIcon(int index) const;
    // The size every icon is kept at for the line style.
    model::Size GetIconTargetSize() const;
    // The picture (taken over) becomes icon `index`, scaled to the icon
    // size; false for an index without an icon (the picture is freed).
    bool ReplaceIcon(int index, HGLOBAL dib);

    // Text pictures for the panel.
    void PrepareAlarmImages(int languages, VADDR imageSet, std::span<BYTE> extension);
    void StoreLayout(std::span<BYTE> extension) const;
    bool StoreImageIndexes(std::span<BYTE> extension) const;
    static void FreeImageIndexes(std::span<BYTE> extension);

    // Drops the texts of the alarm blocks stored in an image and frees the
    // blocks; the header keeps its count.
    static void ReleaseStoredBlocks(sPROJECT& project);

    // Line layout and preview.
    void UpdateLineStyle();
    void LayoutLine(int lineWidth);
    model::Size GetLineSize() const;
    model::Size GetTextAreaSize() const;
    void DrawLine(model::AlarmCanvas& canvas, const model::Rect& line, int blockPosition, int recordIndex,
                  int language, int alarmNumber, int alarmTotal);
    void DrawIcon(model::AlarmCanvas& canvas, const model::Rect& line, model::Point origin, model::Size size,
                  HGLOBAL dib, LONG transparent) const;
    void DrawImageListIcon(model::AlarmCanvas& canvas, int top, model::Point origin, model::Size size, int icon) const;

    int GetLineStyle() const { return lineStyle_; }
    BYTE GetColourMode() const { return colourMode_; }
    const AlarmLineBox& GetRect(AlarmLineRect which) const { return rects_[which]; }
    DWORD GetIconDepth(int icon) const { return iconDepths_[icon]; }
    model::LogFontBytes& LogFont() { return logFont_; }
    BYTE GetWindowsFontFlag() const { return windowsFont_; }
    BOOL iconsChanged = FALSE;

private:
    void DeleteBlocks();
    void DeleteIcons();
    void ClearLayout();
    void CopyCommon(const CAlarmData& other);
    void LoadBlocks(sPROJECT& project);
    bool StoreBlocks(sPROJECT& project);
    void LayoutTextLine();
    void LayoutGraphicLine(int lineWidth);
    model::Size IconSize() const;
    int SizeClass() const;
    int CounterOffsetClass() const;
    void DrawTextPanelLine(model::AlarmCanvas& canvas, const model::Rect& line, CAlarmRecord& record, int language,
                           int alarmNumber, int alarmTotal);
    void DrawGraphicLine(model::AlarmCanvas& canvas, const model::Rect& line, CAlarmRecord& record, int language,
                         int alarmNumber, int alarmTotal);
    const AlarmImageList& ListForStyle() const;

    DWORD iconDepths_[kIconCount]{};
    AlarmLineBox rects_[kRectCount]{};
    AlarmImageList largeIcons_;
    AlarmImageList smallIcons_;
    CAlarmOptions options_;
    std::vector<std::unique_ptr<CAlarmBlock>> blocks_;
    int lineStyle_ = -1;
    BYTE colourMode_ = 0;
    BYTE optionA_ = 0;
    BYTE optionB_ = 0;
    BYTE blockCount_ = 0;
    BYTE windowsFont_ = 0;
    model::LogFontBytes logFont_{};
    BYTE extensionByte_ = 0;
    std::vector<std::unique_ptr<CBitmapData>> icons_;
    CAlarmGroupVector classes_;
};
