// An animated picture: frames (packed DIBs in global blocks) shown one at a
// time, stepped by window timer 1 at a frame delay, repeated or played once.
// A static control of a dialog becomes the area. The control frees the
// frames it drops only when it owns them.
#pragma once

#include <vector>

#include "pavimocontrols_export.h"
#include "afxui/afxwin.h"
#include "win32/types.h"

class PAVIMOCONTROLS_EXPORT CDibAnimation : public CWnd {
public:
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kDefaultDelay = 250;

    explicit CDibAnimation(BOOL ownsFrames = FALSE) : ownsFrames_(ownsFrames) {}
    ~CDibAnimation() override;
    CDibAnimation(const CDibAnimation&) = delete;
    CDibAnimation& operator=(const CDibAnimation&) = delete;

    // Appends a frame; a null frame paints white.
    void AddFrame(HGLOBAL dib);
    void RemoveAllFrames();
    int GetFrameCount() const { return static_cast<int>(frames_.size()); }
    HGLOBAL GetFrame(int index) const;
    int GetCurrentFrame() const { return current_; }
    // Makes a frame current; an index at or beyond the count is ignored.
    void SetFrame(int index);
    // The same for an index that may lie outside: it is clamped.
    void SelectFrame(int index);
    // The following frame (after the last: the first) and the preceding one.
    void NextFrame();
    void PreviousFrame();

    void Start();
    void Stop();
    BOOL IsRunning() const { return running_; }
    // Taken at the next Start.
    void SetDelay(UINT milliseconds) { delay_ = milliseconds; }
    UINT GetDelay() const { return delay_; }
    void SetRepeat(BOOL repeat) { repeat_ = repeat; }
    BOOL GetRepeat() const { return repeat_; }
    void SetOwnsFrames(BOOL owns) { ownsFrames_ = owns; }

    // The pictures' size; the display rectangle is that size fitted into the
    // client rectangle as it is now.
    void SetImageRect(int left, int top, int right, int bottom);
    void SetFrameSize(SIZE size) { SetImageRect(0, 0, size.cx, size.cy); }
    SIZE GetFrameSize() const { return SIZE{imageRect_.right - imageRect_.left, imageRect_.bottom - imageRect_.top}; }
    RECT GetDisplayRect() const { return displayRect_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint();
    void step();

    std::vector<HGLOBAL> frames_;
    int current_ = 0;
    UINT delay_ = kDefaultDelay;
    BOOL running_ = FALSE;
    BOOL repeat_ = TRUE;
    RECT imageRect_{};
    RECT displayRect_{};
    BOOL ownsFrames_ = FALSE;
};
