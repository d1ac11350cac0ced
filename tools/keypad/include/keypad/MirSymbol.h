// The base of every symbol placed on a keypad (keys and value boxes): its
// geometry counted in panel pixels and snapped to the keypad grid, and the
// interface through which the model and the controller recognise it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "afx/CObject.h"
#include "diagram/ODComponent.h"
#include "diagram/ODViewport.h"
#include "keypad/KeypadImageRecord.h"
#include "win32ui/gdi.h"

namespace keypad {

class CMirKeyModel;

inline constexpr diagram::ODGuid IID_IODMirSymbol{
    0x9944DAC0, 0xEAD0, 0x11D3, {0xA0, 0xE8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x01}};

class IODMirSymbol {
public:
    virtual ~IODMirSymbol() = default;
    // Runs the symbol's property sheet over the selection; true when it ran.
    virtual bool ShowProperties(const std::vector<diagram::CODComponent*>& /*selection*/,
                                const diagram::CODViewport& /*viewport*/) {
        return true;
    }
    virtual std::string GetTypeName() const { return "SymbolName"; }
};

// A rectangle in panel pixels, right and bottom exclusive.
struct PanelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const PanelRect&) const = default;
};

// The framework-object side of a keypad symbol. A copied symbol is a new
// object to the framework, so copying starts it afresh.
class CKeypadObject : public CObject {
protected:
    CKeypadObject() = default;
    CKeypadObject(const CKeypadObject&) : CObject() {}
};

// The schema of the keypad object read last, shared by every keypad class:
// the model decides by it whether its own block follows the components.
// (UINT)-1 while nothing has been read.
UINT& LastLoadedSchema();

inline constexpr UINT kKeypadSchema = 6;

class CODMirSymbol : public diagram::CODComponent, public IODMirSymbol, public CKeypadObject {
    DECLARE_SERIAL(CODMirSymbol)

public:
    CODMirSymbol() = default;
    const char* GetClassName() const override { return "CODMirSymbol"; }
    void* QueryGuid(const diagram::ODGuid& iid) override;
    std::unique_ptr<diagram::CODComponent> Clone() const override;
    std::string GetTypeName() const override { return "<<SymbolName>>"; }
    // A symbol without a sheet of its own says so and changes nothing.
    bool ShowProperties(const std::vector<diagram::CODComponent*>& selection,
                        const diagram::CODViewport& viewport) override;
    // The kit's part, then the geometry cache (read from schema 4 on).
    void Serialize(CArchive& ar) override;

    // Gives the symbol the template content every new key and value box
    // starts from. width and height are the caller's wish; the base keeps
    // the template's size.
    virtual bool InitSymbol(int width, int height);
    virtual void ToggleState() {}
    // Draws the face in its current state into rect of a DC whose units are
    // panel pixels.
    virtual void DrawFace(HDC dc, const RECT& rect) {}
    // The current face at face size, drawn off screen; the caller deletes it.
    // One bit per pixel on a 2-colour panel.
    HBITMAP RenderFaceBitmap();
    // The bitmap record of the current face, placed from the panel's corner.
    std::unique_ptr<KeypadImageRecord> BuildBitmapRecord(int32_t id, const diagram::CODViewport& viewport);
    // One line of text in rect, drawn without antialiasing so the panel's
    // image is the same for the same keypad. horizontal: 1 centre, 2 right;
    // vertical: 1 centre, 2 bottom; anything else left or top.
    static void DrawLabel(HDC dc, const std::string& text, RECT rect, const LOGFONT& font, COLORREF colour,
                          int horizontal, int vertical);

    // The records the symbol adds to the keypad image; the caller keeps them.
    virtual std::vector<std::unique_ptr<KeypadImageRecord>> GetImageRecords(const diagram::CODViewport&) {
        return {};
    }

    // The keyboard model that owns the symbol, or null while it is not in one.
    CMirKeyModel* GetKeyModel() const;

    int32_t GetPanelLeft(const diagram::CODViewport& viewport) const;
    int32_t GetPanelTop(const diagram::CODViewport& viewport) const;
    int32_t GetPanelX(const diagram::CODViewport& viewport) const;
    int32_t GetPanelY(const diagram::CODViewport& viewport) const;
    // Also remembered as the face size the face is drawn at.
    int32_t GetPanelWidth(const diagram::CODViewport& viewport);
    int32_t GetPanelHeight(const diagram::CODViewport& viewport);
    int32_t GetGridRows(const diagram::CODViewport& viewport) const;

    int32_t GetFaceWidth() const { return m_faceWidth; }
    int32_t GetFaceHeight() const { return m_faceHeight; }

    void StorePanelGeometry(const diagram::CODViewport& viewport);
    // Gives the symbol the bounds of its geometry cache. A symbol that never
    // had one (read from a file that stored none) first takes its own bounds,
    // so it stays where the file put it.
    void RestorePanelGeometry(const diagram::CODViewport& viewport);
    PanelRect GetGeometryCache() const { return {m_cacheX, m_cacheY, m_cacheX + m_cacheW, m_cacheY + m_cacheH}; }
    bool HasGeometryCache() const { return m_cacheSet; }

protected:
    CODMirSymbol(const CODMirSymbol&) = default;
    // The schema of this object as it was read; kKeypadSchema for one made here.
    UINT loadedSchema() const { return m_schema; }

    // The model's grid; at least 1, since the grid divides every position.
    int32_t gridWidth() const;
    int32_t gridHeight() const;

private:
    int32_t m_faceWidth = 0;
    int32_t m_faceHeight = 0;
    bool m_cacheSet = false;
    int32_t m_cacheX = 0;
    int32_t m_cacheY = 0;
    int32_t m_cacheW = 0;
    int32_t m_cacheH = 0;
    UINT m_schema = kKeypadSchema;
};

}  // namespace keypad
