// A key of the keypad: a push key with a key code, a label, an optional
// icon and three colours, drawn released or pressed as the panel shows it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keypad/IconResource.h"
#include "keypad/MirSymbol.h"

namespace keypad {

class CMirButton : public CODMirSymbol {
    DECLARE_SERIAL(CMirButton)

public:
    CMirButton() = default;

    enum Property : int {
        HorzAlign = 65616,
        VertAlign = 65617,
        KeyCode = 65619,
        Picture = 65624,
        Always1a = 65625,
        Always1b = 65626,
        FaceColor = 65627,
        ShadowColor = 65628,
        LineColor = 65629,
        Label = 65630,
        LabelFont = 65631,
    };
    enum State : int { Released = 1, Pressed = 2 };

    const char* GetClassName() const override { return "CMirButton"; }
    std::unique_ptr<diagram::CODComponent> Clone() const override;
    std::string GetTypeName() const override { return "MirButton"; }

    // The label font's size is half the given height.
    bool InitSymbol(int width, int height) override;
    // The base part, then the icon block (read from schema 3 on). A block
    // that does not hold what it announces leaves the key without icon.
    void Serialize(CArchive& ar) override;

    const std::optional<IconResource>& GetIcon() const { return m_icon; }
    void SetIcon(std::optional<IconResource> icon) { m_icon = std::move(icon); }
    // The path the held icon was read from; the key reads the picture file
    // again only when the picture property names another one.
    const std::string& GetPictureCache() const { return m_pictureCache; }

    void ToggleState() override { m_state = m_state == Pressed ? Released : Pressed; }
    int GetState() const { return m_state; }

    void DrawFace(HDC dc, const RECT& rect) override;
    // The "Mir Button" sheet over the selection.
    bool ShowProperties(const std::vector<diagram::CODComponent*>& selection,
                        const diagram::CODViewport& viewport) override;
    // The label font as the font dialog and the text drawing take it.
    static LOGFONT MakeLogFont(const diagram::ODFont& font);
    // The key record, then its released and its pressed face. The key shows
    // its released face afterwards.
    std::vector<std::unique_ptr<KeypadImageRecord>> GetImageRecords(const diagram::CODViewport& viewport) override;

protected:
    CMirButton(const CMirButton&) = default;

private:
    // Draws the icon at its own size inside the text rectangle, on the side
    // away from the label; what falls outside the rectangle is cut off.
    void drawIcon(HDC dc, const IconImage& icon, const RECT& text) const;


private:
    int m_state = Released;
    std::string m_pictureCache;
    std::optional<IconResource> m_icon;
};

}  // namespace keypad
