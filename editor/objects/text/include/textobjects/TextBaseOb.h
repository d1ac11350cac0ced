// The base of the text page objects: their text is typed and changed in
// place, in an editor window laid over the object, and reaches the chunk
// only through the working copy the page view hands to EndInPlaceEdit.
#pragma once

#include <memory>
#include <string>

#include "pavimotextobjects_export.h"
#include "kernel/objects/PavOb.h"

class CBigCharEdit;

// The kind code of a TrueType text object's chunk.
inline constexpr BYTE kTrueTypeTextKind = 37;

class PAVIMOTEXTOBJECTS_EXPORT CTextBaseOb : public CPavOb {
public:
    explicit CTextBaseOb(CObDataChunk* chunk = nullptr);
    ~CTextBaseOb() override;

    int EditContents(CWnd* view, CObDataChunk* copy) override;
    BOOL BeginInPlaceEdit(CWnd* view, int x, int y) override;
    BOOL EndInPlaceEdit(CWnd* view, CObDataChunk* copy) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL OnChar(UINT ch, UINT repeat, UINT flags, BOOL fromCharInsert) override;
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
    BOOL OnDropData(COleDataObject* data, int effect, int x, int y) override;
    void PasteTextIntoEdit(const std::string& text) override;
    BOOL OffersEdit() const override { return TRUE; }

    // The object's text in a language, and its store.
    virtual std::string GetText(int language) const = 0;
    virtual BOOL SetText(int language, const std::string& text) = 0;

    CBigCharEdit* GetEditor() const { return m_pEditor.get(); }
    void SetMultiLine(bool on) { m_bMultiLine = on; }
    void SetSizeToContent(bool on) { m_bSizeToContent = on; }
    bool IsMultiLine() const { return m_bMultiLine; }
    bool IsSizeToContent() const { return m_bSizeToContent; }

protected:
    // The editor as a visible child of the view over the client rectangle;
    // null when the window cannot be made.
    CBigCharEdit* CreateEditor(CWnd* view, const RECT& rect);

    std::unique_ptr<CBigCharEdit> m_pEditor;
    bool m_bMultiLine = true;
    bool m_bSizeToContent = false;
};

// Whether the current panel draws texts in TrueType fonts and places
// objects by pixel.
bool PanelHasTrueTypeTexts();
