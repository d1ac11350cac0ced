// The page object of a static text: the text of the shown language in the
// panel font (magnified by the size code) or in a TrueType font, switched
// off per language, edited in place or on its text page.
#pragma once

#include "pavimotextobjects_export.h"
#include "modelservices/ObjectFont.h"
#include "textobjects/TextBaseOb.h"

class CStaticText;

// Context commands of the text objects.
inline constexpr UINT ID_TEXT_SIZE_TO_FIT = 33043;
inline constexpr UINT ID_TEXT_ENABLE_ALL_LANGUAGES = 33123;
inline constexpr UINT ID_TEXT_DISABLE_LANGUAGE = 33177;
inline constexpr UINT ID_TEXT_ALIGN_RIGHT = 32991;

class PAVIMOTEXTOBJECTS_EXPORT CStaticTextOb : public CTextBaseOb {
public:
    explicit CStaticTextOb(CObDataChunk* chunk = nullptr) : CTextBaseOb(chunk) {}

    UINT GetKind() const override { return 33019; }
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    int OnInserted(CPageViewBase* view) override;
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    BOOL EndInPlaceEdit(CWnd* view, CObDataChunk* copy) override;
    void AppendContextMenu(CMenu* menu) override;
    BOOL OnContextCommand(UINT command, CObDataChunk* copy) override;
    BOOL CanApplyCommand(UINT command) const override;
    BOOL HitTest(model::Point panelPoint) const override;
    std::string GetText(int language) const override;
    BOOL SetText(int language, const std::string& text) override;

    UINT GetDrawFlags() const { return m_nDrawFlags; }
    model::Size GetMagnification() const { return {m_nMagX, m_nMagY}; }

private:
    CStaticText* Text() const;
    bool IsShown() const;

    UINT m_nDrawFlags = 0x2800;
    int m_nMagX = 1, m_nMagY = 1;
    model::ChunkFont m_font;
};

// The text object classes join the kind table; the editor's text devices
// and fonts are the window layer's.
PAVIMOTEXTOBJECTS_EXPORT void RegisterTextObjectClasses();
PAVIMOTEXTOBJECTS_EXPORT void InstallTextDevices();
