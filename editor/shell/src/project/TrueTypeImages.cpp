// The TrueType texts of an image that leaves the editor for a panel that
// draws no TrueType text: each distinct text drawn once per language into
// the project's TrueType image table before the commit stores the numbers.
#include "shell/project/TrueTypeImages.h"

#include <array>
#include <cstring>
#include <initializer_list>

#include "draw/DibConversion.h"
#include "draw/GdiAlarmCanvas.h"
#include "encoding/ImagePreparation.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/panel/PanelDisplayData.h"
#include "model/text/StaticText.h"
#include "model/fields/MsgTextField.h"
#include "model/touch/TouchCellData.h"
#include "modelservices/PanelDescription.h"
#include "shell/document/DocumentChunks.h"
#include "win32/memory.h"

namespace {

// The text in its font and colours on its background, 32 bits a pixel,
// without antialiasing: the same text always gives the same bytes.
class GdiTrueTypeRenderer : public encoding::TrueTypeImageRenderer {
public:
    // One picture per call: the object gives its rectangle, font and colours, and only the text
    // depends on the language.
    HGLOBAL Render(const CTTFText& object, int language) override {
        return Draw(object.GetRect(), object.GetLogFont(), object.GetText(language), object.GetTextColourValue(),
                    object.GetBackgroundColourValue());
    }
    HGLOBAL RenderMessage(const CTTFMsgTextField& field, int list, int message, int language) override {
        const auto& lists = field.GetMessageLists();
        // An index outside the lists, or a list that is null, answers 0 and so gives no picture. A
        // null message inside a valid list is different: it is drawn below as an empty text.
        if (list < 0 || static_cast<std::size_t>(list) >= lists.size() || lists[list] == nullptr) return 0;
        const CMLStringVector& messages = lists[list]->GetStringVector();
        if (message < 0 || static_cast<std::size_t>(message) >= messages.size()) return 0;
        const CLightMLStringBasic* text = messages[message];
        model::LogFontBytes font{};
        field.GetLogFont(font.data());
        const std::array<LONG, 2> colours = field.GetColourPair();
        return Draw(field.GetRect(), font, text != nullptr ? std::string(text->GetLanguage(language).str()) : std::string(),
                    colours[0], colours[1]);
    }

private:
    static HGLOBAL Draw(const model::Rect& rect, const model::LogFontBytes& font, const std::string& text, LONG colour,
                        LONG background) {
        // A rectangle without extent still gets a bitmap: 0 by 16 is drawn as 1 by 16, since a
        // bitmap needs at least one pixel each way.
        const int width = std::max<LONG>(rect.Width(), 1);
        const int height = std::max<LONG>(rect.Height(), 1);
        draw::GdiAlarmCanvas canvas(width, height, 32);
        canvas.FillRect({0, 0, width, height}, background);
        canvas.SelectFont(font);
        canvas.DrawText({0, 0, width, height}, text, colour, 0);
        canvas.RestoreFont();
        const std::vector<BYTE> pixels = canvas.Bits();
        // The fields not set stay zero, which means uncompressed pixels and no colour table, so
        // the pixels follow the header directly. The positive height declares the rows bottom-up,
        // and Bits() has to deliver them in that order.
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biSizeImage = static_cast<DWORD>(pixels.size());
        // For 10 by 4 pixels at four bytes each this is 40 bytes of header and 160 of pixels, 200
        // in all.
        std::vector<BYTE> dib(sizeof header + pixels.size());
        std::memcpy(dib.data(), &header, sizeof header);
        std::memcpy(dib.data() + sizeof header, pixels.data(), pixels.size());
        return win32::globalCopy(dib);
    }
};

// Appends one list per page and leaves the lists already there alone, so several calls build one
// sequence. With 3 pages and then 2 special pages the result has 5 lists, the special pages' at
// index 3 and 4.
void CollectObjects(const CPageVector& pages, std::initializer_list<model::PageList> kinds,
                    std::vector<std::vector<CObDataChunk*>>& lists) {
    for (const CPageData* page : pages) {
        std::vector<CObDataChunk*>& objects = lists.emplace_back();
        // The empty list is added before this test, so a null page keeps its place and the lists
        // after it still match their pages.
        if (page == nullptr) continue;
        // The kinds are the outer loop: a page's objects of the first kind all come before those
        // of the second.
        for (model::PageList kind : kinds)
            for (CObDataChunk* object : page->GetList(kind)) objects.push_back(object);
    }
}

// Every page's TrueType texts, then its message fields.
std::vector<std::vector<CObDataChunk*>> TrueTypeObjects(CDocumentChunks& chunks) {
    std::vector<std::vector<CObDataChunk*>> lists;
    const auto kinds = {model::PageList::StaticTexts, model::PageList::Fields};
    CollectObjects(chunks.chunks.pages, kinds, lists);
    CollectObjects(chunks.chunks.specialPages, kinds, lists);
    return lists;
}

// A state's picture as the cell keeps it, a 16-colour one in the panel's
// grey order unless the panel's colour mode is 3.
class StatePictureRenderer : public encoding::TouchCellImageRenderer {
public:
    // Works on a copy because the grey swap changes the bytes in place and would otherwise alter
    // the cell's own picture. The language is ignored, and a state without a picture gives 0.
    HGLOBAL Render(const CTouchCellData& cell, int state, int) override {
        const HGLOBAL own = cell.GetStateDib(state);
        const auto bytes = win32::resolve(own);
        if (bytes.empty()) return 0;
        const HGLOBAL copy = win32::globalCopy(bytes);
        constexpr WORD kPanelColourMode = 3;
        // A copy already in panel order is left as it is, since swapping it again would undo the
        // order.
        if (copy != 0 && model::CurrentDisplayRecord().colourCode != kPanelColourMode &&
            !draw::IsPanelOrder16ColorDib(copy))
            draw::SwapDibGrayEntries(copy);
        return copy;
    }
};

}  // namespace

// Returns 0 and leaves the project untouched unless the panel is both pixel-addressed and reports
// TrueType text.
int PrepareTrueTypeImages(sPROJECT& project, CDocumentChunks& chunks) {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    if (!panel.IsPixelAddressed() || !panel.HasTrueTypeText()) return 0;
    GdiTrueTypeRenderer renderer;
    return encoding::PrepareTTFImages(project, TrueTypeObjects(chunks), renderer);
}

void FreeTrueTypeImages(sPROJECT& project) { encoding::FreeTTFImages(project); }

// Collects the objects anew from the document, in the same order as the prepare step, so both walk
// the same lists as long as the pages have not changed in between.
void FreeTrueTypeImages(sPROJECT& project, CDocumentChunks& chunks) {
    encoding::FreeTTFImages(project, TrueTypeObjects(chunks));
}

// Has no panel test of its own: the cells of ordinary and special pages are collected whatever the
// panel is.
int PrepareTouchCellImages(sPROJECT& project, CDocumentChunks& chunks) {
    std::vector<std::vector<CObDataChunk*>> lists;
    CollectObjects(chunks.chunks.pages, {model::PageList::TouchCells}, lists);
    CollectObjects(chunks.chunks.specialPages, {model::PageList::TouchCells}, lists);
    StatePictureRenderer renderer;
    return encoding::PrepareTouchCellBitmaps(project, lists, renderer);
}

void FreeTouchCellImages(sPROJECT& project) { encoding::FreeTouchCellBitmaps(project); }
