// Frames whose control bars dock on their four sides or float in small
// frames of their own, with a context menu on every bar and a bar state saved
// in the application profile under a name: the multi-document frame
// SECMDIFrameWnd and the single-document frame SECFrameWnd share the code.
#pragma once

#include <vector>

#include "afxui/CFrameWnd.h"
#include "afxui/CMDIFrameWnd.h"
#include "afxui/CToolBar.h"
#include "platform_afxui_export.h"

// Sent to the frame before a bar's context menu shows: wParam the bar
// (CControlBar*), lParam the menu (CMenu*).
#define WM_EXTENDCONTEXTMENU 0x38FF
// Items of a bar's context menu.
#define ID_BAR_ALLOW_DOCKING 43040
// Offered by a bar that adds it to its menu: choosing it hides the bar.
#define ID_BAR_HIDE 43041
#define ID_BAR_FLOAT_IN_MAIN 43042
// Extended style bit of a bar that may float inside the main window.
#define CBRS_EX_ALLOW_MDI_FLOAT 0x20
#define CBRS_ALIGN_ANY 0xF000L

// What a bar and its floating frame ask of the frame that docks them.
class SECDockHost {
public:
    virtual ~SECDockHost() = default;
    virtual void ShowBarContextMenu(CControlBar* bar, CPoint screen) = 0;
    virtual void OnFloatFrameClosed(CWnd* floatFrame) = 0;
};

// The docking of a frame class (CFrameWnd or CMDIFrameWnd): the bars take
// the sides, the frame's own client area what is left.
template <class TFrame>
class SECDockingFrame : public TFrame, public SECDockHost {
public:
    // Where one bar is: docked on a side, in the order of its side, or
    // floating in a small frame of its own.
    struct BarPlace {
        CControlBar* bar = nullptr;
        DWORD side = CBRS_ALIGN_TOP;
        bool floating = false;
        bool floatInMain = false;
        bool allowDocking = true;
        int extent = 0;  // width of a left or right bar, height of a top or bottom one (0: its own)
        CRect floatRect;  // the floating frame's window rectangle
        CWnd* floatFrame = nullptr;
    };

    SECDockingFrame() = default;
    ~SECDockingFrame() override;

    // The sides bars may dock on (CBRS_ALIGN_ bits).
    void EnableDocking(DWORD sides) { m_dwDockSides = sides; }
    DWORD GetDockingSides() const { return m_dwDockSides; }
    // Docks the bar at the end of a side (one CBRS_ALIGN_ bit), or right after
    // `after` when that bar is docked on the same side; extent as in BarPlace.
    void DockControlBar(CControlBar* bar, DWORD side, CControlBar* after = nullptr, int extent = 0);
    // Floats the bar in a small frame with its top left corner at the point
    // (screen coordinates; inside the main window when the bar floats there).
    void FloatControlBar(CControlBar* bar, CPoint at);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay = FALSE);
    // The frame forgets the bar (before the bar is destroyed); a floating
    // bar comes back out of its small frame first.
    void RemoveControlBar(CControlBar* bar);
    BOOL IsBarVisible(const CControlBar* bar) const;
    // The place of a bar the frame knows, or null.
    const BarPlace* FindBarPlace(const CControlBar* bar) const;
    CControlBar* FindControlBar(UINT id) const;
    const std::vector<BarPlace>& GetBarPlaces() const { return m_bars; }
    // Lets a floating bar float inside the main window or on the desktop.
    void SetFloatInMain(CControlBar* bar, bool inMain);
    void SetAllowDocking(CControlBar* bar, bool allow);

    // Every known bar's place, visibility and size, in the profile sections
    // "<name>-Summary" and "<name>-Bar<n>"; loading restores the bars found.
    void SaveBarState(LPCSTR name) const;
    BOOL LoadBarState(LPCSTR name);

    // The context menu of a bar at a screen point: "Allow Docking", then what
    // the bar and the frame (WM_EXTENDCONTEXTMENU) add.
    void ShowBarContextMenu(CControlBar* bar, CPoint screen) override;
    // Asks every visible bar's commands for their state.
    void UpdateBarsCmdUI();

    void RecalcLayout(BOOL notify = TRUE) override;
    // A floating frame that the user closed hides its bar.
    void OnFloatFrameClosed(CWnd* floatFrame) override;

protected:
    // Whether the frame's client area exists yet, where it goes, and the
    // window a bar floating inside the main window floats in.
    virtual bool hasClientArea() const = 0;
    virtual void placeClientArea(const CRect& free) = 0;
    virtual CWnd* floatParentInMain() = 0;

    BarPlace* place(const CControlBar* bar);
    BarPlace& ensurePlace(CControlBar* bar);
    void unfloat(BarPlace& where);
    // Lays out the docked bars of one side inside the rectangle, which shrinks.
    void layOutSide(DWORD side, CRect& free);

    std::vector<BarPlace> m_bars;
    DWORD m_dwDockSides = 0;
};

extern template class PLATFORM_AFXUI_EXPORT SECDockingFrame<CFrameWnd>;
extern template class PLATFORM_AFXUI_EXPORT SECDockingFrame<CMDIFrameWnd>;

// The multi-document frame: the MDI client takes the rest, maximised
// children stay maximised.
class PLATFORM_AFXUI_EXPORT SECMDIFrameWnd : public SECDockingFrame<CMDIFrameWnd> {
    DECLARE_DYNCREATE(SECMDIFrameWnd)

protected:
    bool hasClientArea() const override { return m_client.m_hWnd != nullptr; }
    void placeClientArea(const CRect& free) override;
    CWnd* floatParentInMain() override { return GetClientWindow(); }
};

// The single-document frame: the active view takes the rest.
class PLATFORM_AFXUI_EXPORT SECFrameWnd : public SECDockingFrame<CFrameWnd> {
    DECLARE_DYNCREATE(SECFrameWnd)

protected:
    bool hasClientArea() const override { return m_hWnd != nullptr; }
    void placeClientArea(const CRect& free) override;
    CWnd* floatParentInMain() override { return this; }
};
