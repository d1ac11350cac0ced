// The animation area of a page: frames (packed DIBs) shown one at a time,
// stepped by window timer 1 at a frame delay, once or repeated. It owns the
// frames it is given. A static control of a dialog becomes the area.
#pragma once

#include <vector>

#include "afxui/afxwin.h"
#include "win32/types.h"

class CDibAnimation : public CWnd {
public:
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kDefaultDelay = 250;

    CDibAnimation() = default;
    ~CDibAnimation() override;
    CDibAnimation(const CDibAnimation&) = delete;
    CDibAnimation& operator=(const CDibAnimation&) = delete;

    // Adds a frame (null: a blank frame); the animation owns it.
    void AddFrame(HGLOBAL dib);
    void RemoveAllFrames();
    int GetFrameCount() const { return static_cast<int>(frames_.size()); }
    HGLOBAL GetFrame(int index) const;
    int GetCurrentFrame() const { return current_; }
    void SelectFrame(int index);
    // The following frame (after the last: the first) and the preceding one.
    void NextFrame();
    void PreviousFrame();

    void Start();
    void Stop();
    BOOL IsRunning() const { return running_; }
    void SetDelay(UINT milliseconds);
    UINT GetDelay() const { return delay_; }
    void SetRepeat(BOOL repeat) { repeat_ = repeat; }
    BOOL GetRepeat() const { return repeat_; }
    // Frames are drawn fitted into the area at this size.
    void SetFrameSize(SIZE size) { frameSize_ = size; }
    SIZE GetFrameSize() const { return frameSize_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint();
    void step();

    std::vector<HGLOBAL> frames_;
    int current_ = 0;
    UINT delay_ = kDefaultDelay;
    BOOL running_ = FALSE;
    BOOL repeat_ = FALSE;
    SIZE frameSize_{0, 0};
};
