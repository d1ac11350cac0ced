// The looks' tests: a touch cell of a kind and style on a 4-bit colour or a
// monochrome graphic panel of 8 x 16 cells, and a white canvas to draw on.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "DrawCanvas.h"
#include "ModelTestSupport.h"
#include "drawcore/PanelColours.h"
#include "model/touch/TouchCellData.h"
#include "pageview/views/PanelDisplayGdi.h"
#include "kernel/objects/PanelWindow.h"
#include "touchobjects/BtnBaseOb.h"
#include "win32ui/application.h"

class LookTest : public ::testing::Test {
public:
    LookTest() : savedDisplay_(PanelWindow().display) {
        win32::ensureGuiApplication();
        ColourPanel(true);
        sDISPLAYREC& display = PanelWindow().display;
        display.charWidth = 8;
        display.charHeight = 16;
        display.capabilities |= SETUP_GRAPHIC_PANEL;
    }
    ~LookTest() override {
        PanelWindow().display = savedDisplay_;
        draw::SetDisplayColours({});
    }

    // A 4-bit colour panel, or a monochrome one showing black on white.
    void ColourPanel(bool colour) {
        env.panel.colour = colour;
        env.panel.colourBits = colour ? 4 : 1;
        draw::SetDisplayColours({0, 0, 0, 0, 0xFFFFFF, 0, 0});
    }
    void TextPanel() { PanelWindow().display.capabilities &= static_cast<WORD>(~SETUP_GRAPHIC_PANEL); }

    // A cell of the kind in the style at the rectangle, with a legend of
    // language 0 in a 12-pixel Arial; colours in 16-colour indexes: line 0,
    // background 7, text 0, text background 15, off 12 (red), on 10 (green).
    CTouchCellData& Cell(int kind, BYTE style, model::Rect rect = {10, 10, 90, 50}, const std::string& legend = "") {
        cell = NewTouchObjectOfClass(kind);
        sTOUCHREC& record = cell->GetTouchRecord();
        record.head.subKind = record.style = style;
        record.head.paletteKind = 0;
        record.head.colour1 = 0;
        record.head.colour2 = 7;
        record.head.colour3 = 0;
        record.head.colour4 = 15;
        record.head.buttonColour1 = 12;
        record.head.buttonColour2 = 10;
        record.head.drawMode = 2;
        record.verticalAlign = touch::kCentreLegend;
        record.textBackground = TOUCHREC_TEXT_TRANSPARENT;
        LOGFONT font{};
        font.lfHeight = -12;
        std::strcpy(font.lfFaceName, "Arial");
        std::memcpy(record.logFont, &font, sizeof font);
        cell->SetRectExact(rect);
        if (!legend.empty()) cell->SetText(0, legend);
        return *cell;
    }
    template <class Look>
    std::unique_ptr<Look> Attach() {
        auto look = std::make_unique<Look>();
        look->AttachData(cell.get());
        return look;
    }
    static DWORD Colour(int index) { return draw::GetDrawColor(index, 0) & 0xFFFFFF; }
    // The colours found on the canvas inside the rectangle.
    static std::set<COLORREF> ColoursIn(const DrawCanvas& canvas, RECT r) {
        std::set<COLORREF> found;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) found.insert(canvas.At(x, y));
        return found;
    }

    ModelEnvironment env;
    std::unique_ptr<CTouchCellData> cell;

private:
    sDISPLAYREC savedDisplay_;
};
