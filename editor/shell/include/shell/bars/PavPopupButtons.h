// The drop-down buttons of the main tool bars: the alignment, same-size and
// order buttons open a palette of their commands, the line, fill and text
// colour buttons a colour picker of the panel's colours, and a colour
// button shows the current colour in a bar under its picture.
#pragma once

#include "pavimoshell_export.h"
#include "afxui/SECToolBarMgr.h"

// Where a colour button shows its colour: under the picture, across the
// button face (23 pixels wide with large pictures, else 16).
PAVIMOSHELL_EXPORT RECT ColourBarRect(const RECT& button, int faceWidth);

class CPavPopupBtn {
public:
    explicit CPavPopupBtn(const SECToolBarMgr::ButtonMapEntry& entry) : m_nCommand(entry.command) {}
    virtual ~CPavPopupBtn() = default;
    UINT GetCommand() const { return m_nCommand; }
    // The user released the (enabled) button: opens the pop-up below it.
    virtual void Release(CToolBar& bar, int index) = 0;

protected:
    // The button's bottom-left corner in screen coordinates.
    static CPoint belowButton(CToolBar& bar, int index);
    UINT m_nCommand;
};

class CPavMenuBtn : public CPavPopupBtn {
public:
    // The item pictures: 16 pixels wide, green showing through.
    explicit CPavMenuBtn(const SECToolBarMgr::ButtonMapEntry& entry);
    ~CPavMenuBtn() override;
    void Release(CToolBar& bar, int index) override;
    const std::vector<UINT>& GetItems() const { return m_items; }

private:
    std::vector<UINT> m_items;
    int m_nColumns;
    HIMAGELIST m_hImages = nullptr;
};

class PAVIMOSHELL_EXPORT CPavColorPopupBtn : public CPavPopupBtn {
public:
    explicit CPavColorPopupBtn(const SECToolBarMgr::ButtonMapEntry& entry) : CPavPopupBtn(entry), m_bInitialised(TRUE) {}
    void Release(CToolBar& bar, int index) override;
    // Asks the main window for the current colour of the button's command
    // (the page view answers) and keeps it.
    COLORREF AskCurrentColour();
    // The colour bar under the picture of an enabled button.
    void DrawColourBar(HDC dc, const RECT& button, int faceWidth);
    COLORREF GetCurrentColour() const { return m_currentColour; }

private:
    COLORREF m_currentColour = 0;
    BOOL m_bInitialised;
};
