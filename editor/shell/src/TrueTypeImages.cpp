// The TrueType texts of an image that leaves the editor for a panel that
// draws no TrueType text: each distinct text drawn once per language into
// the project's TrueType image table before the commit stores the numbers.
#include "shell/TrueTypeImages.h"

#include <cstring>

#include "draw/DibConversion.h"
#include "draw/GdiAlarmCanvas.h"
#include "encoding/ImagePreparation.h"
#include "model/PageData.h"
#include "model/PageVector.h"
#include "model/PanelDisplayData.h"
#include "model/StaticText.h"
#include "model/touch/TouchCellData.h"
#include "model/services/PanelDescription.h"
#include "shell/DocumentChunks.h"
#include "win32/memory.h"

namespace {

// The text in its font and colours on its background, 32 bits a pixel,
// without antialiasing: the same text always gives the same bytes.
class GdiTrueTypeRenderer : public encoding::TrueTypeImageRenderer {
public:
    HGLOBAL Render(const CTTFText& object, int language) override {
        const model::Rect rect = object.GetRect();
        const int width = std::max<LONG>(rect.Width(), 1);
        const int height = std::max<LONG>(rect.Height(), 1);
        draw::GdiAlarmCanvas canvas(width, height, 32);
        canvas.FillRect({0, 0, width, height}, object.GetBackgroundColourValue());
        canvas.SelectFont(object.GetLogFont());
        canvas.DrawText({0, 0, width, height}, object.GetText(language), object.GetTextColourValue(), 0);
        canvas.RestoreFont();
        const std::vector<BYTE> pixels = canvas.Bits();
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biSizeImage = static_cast<DWORD>(pixels.size());
        std::vector<BYTE> dib(sizeof header + pixels.size());
        std::memcpy(dib.data(), &header, sizeof header);
        std::memcpy(dib.data() + sizeof header, pixels.data(), pixels.size());
        return win32::globalCopy(dib);
    }
};

void CollectObjects(const CPageVector& pages, model::PageList list, std::vector<std::vector<CObDataChunk*>>& lists) {
    for (const CPageData* page : pages) {
        std::vector<CObDataChunk*>& objects = lists.emplace_back();
        if (page == nullptr) continue;
        for (CObDataChunk* object : page->GetList(list)) objects.push_back(object);
    }
}

// A state's picture as the cell keeps it, a 16-colour one in the panel's
// grey order unless the panel's colour mode is 3.
class StatePictureRenderer : public encoding::TouchCellImageRenderer {
public:
    HGLOBAL Render(const CTouchCellData& cell, int state, int) override {
        const HGLOBAL own = cell.GetStateDib(state);
        const auto bytes = win32::resolve(own);
        if (bytes.empty()) return 0;
        const HGLOBAL copy = win32::globalCopy(bytes);
        constexpr WORD kPanelColourMode = 3;
        if (copy != 0 && model::CurrentDisplayRecord().colourCode != kPanelColourMode &&
            !draw::IsPanelOrder16ColorDib(copy))
            draw::SwapDibGrayEntries(copy);
        return copy;
    }
};

}  // namespace

int PrepareTrueTypeImages(sPROJECT& project, CDocumentChunks& chunks) {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    if (!panel.IsPixelAddressed() || !panel.HasTrueTypeText()) return 0;
    std::vector<std::vector<CObDataChunk*>> lists;
    CollectObjects(chunks.chunks.pages, model::PageList::StaticTexts, lists);
    CollectObjects(chunks.chunks.specialPages, model::PageList::StaticTexts, lists);
    GdiTrueTypeRenderer renderer;
    return encoding::PrepareTTFImages(project, lists, renderer);
}

void FreeTrueTypeImages(sPROJECT& project) { encoding::FreeTTFImages(project); }

int PrepareTouchCellImages(sPROJECT& project, CDocumentChunks& chunks) {
    std::vector<std::vector<CObDataChunk*>> lists;
    CollectObjects(chunks.chunks.pages, model::PageList::TouchCells, lists);
    CollectObjects(chunks.chunks.specialPages, model::PageList::TouchCells, lists);
    StatePictureRenderer renderer;
    return encoding::PrepareTouchCellBitmaps(project, lists, renderer);
}

void FreeTouchCellImages(sPROJECT& project) { encoding::FreeTouchCellBitmaps(project); }
