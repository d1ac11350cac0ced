// Doubles for the static-text tests: a panel with the text capabilities, a
// panel text host with a visible line separator, and a text device whose
// characters are all 10 units wide.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "modelservices/PanelTextHost.h"
#include "modelservices/TextDevice.h"

class TextPanel : public FakePanel {
public:
    bool HasTrueTypeText() const override { return trueType; }
    bool KeepsNoTextLines() const override { return noLines; }
    bool AlignsTextsRight() const override { return rightAligned; }
    bool HasTextObjects() const override { return textObjects; }

    bool trueType = false;
    bool noLines = false;
    bool rightAligned = false;
    bool textObjects = false;
};

class FakeTextHost : public model::PanelTextHost {
public:
    char LineSeparator() const override { return '|'; }
    std::optional<char> PreviousLineSeparator() const override { return previousSeparator; }
    bool KeyboardTranslationOn() const override { return translation; }
    // The forward table raises letters, the reverse one lowers them.
    std::string TranslateKbdText(int direction, const std::string& text) const override {
        std::string out = text;
        for (char& c : out) c = static_cast<char>(direction ? std::toupper(c) : std::tolower(c));
        return out;
    }
    bool TransferRunning() const override { return transfer; }
    bool EnableAllLanguages() const override { return allLanguages; }
    std::optional<model::LogFontBytes> PanelDisplayFont() const override { return panelFont; }
    std::vector<model::Rect> TouchObjectCells(int) const override { return touchCells; }

    std::optional<char> previousSeparator;
    bool translation = false;
    bool transfer = false;
    bool allLanguages = false;
    std::optional<model::LogFontBytes> panelFont;
    std::vector<model::Rect> touchCells;
};

// Installs the panel and host over a model environment, with a colour
// panel of 40 x 16 cells of 6 x 8 pixels.
class TextEnvironment {
public:
    TextEnvironment() {
        panel.colour = true;
        panel.colourBits = 4;
        model::SetCurrentPanelDescription(&panel);
        model::SetCurrentPanelTextHost(&host);
    }
    ~TextEnvironment() { model::SetCurrentPanelTextHost(nullptr); }

    ModelEnvironment env;
    TextPanel panel;
    FakeTextHost host;
};

// A device of fixed-width characters: every character 10 wide and 10 high,
// with ABC widths of 9; it logs what is drawn.
class FixedWidthDevice : public model::TextDevice {
public:
    bool SelectFont(const model::LogFontBytes&) override { return true; }
    model::Size GetTextExtent(std::string_view text) const override {
        return {static_cast<LONG>(10 * text.size()), text.empty() ? 0 : 10};
    }
    int GetFontHeight() const override { return 10; }
    std::optional<int> GetCharWidthABC(BYTE) const override { return 9; }
    void SetClipRect(const model::Rect& r) override { clips.push_back(r); }
    void ClearClip() override { ++clearedClips; }
    UINT SetTextAlign(UINT align) override {
        const UINT old = alignment;
        alignment = align;
        aligns.push_back(align);
        return old;
    }
    void TextOut(int x, int y, std::string_view text) override { drawn.push_back({x, y, std::string(text), {}}); }
    void ExtTextOut(int x, int y, std::string_view text, const std::vector<int>& advances) override {
        drawn.push_back({x, y, std::string(text), advances});
    }

    struct Output {
        int x, y;
        std::string text;
        std::vector<int> advances;
    };
    std::vector<Output> drawn;
    std::vector<model::Rect> clips;
    std::vector<UINT> aligns;
    UINT alignment = 0;
    int clearedClips = 0;
};

class FixedWidthFactory : public model::TextDeviceFactory {
public:
    std::unique_ptr<model::TextDevice> CreateScreenDevice() override { return std::make_unique<FixedWidthDevice>(); }
};
