// What of a trend window the panel image does not carry: the window's
// archived form (what its clipboard and catalogue copies keep) with those
// parts blanked, so that a window sent to the panel and read back by an
// upload compares byte for byte with the one that was sent.
#pragma once

#include <cstring>
#include <vector>

#include "model/touch/TrendWndData.h"
#include "testsupport/SerializedBytes.h"
#include "win32/memory.h"

namespace shelltest {

// The window record's parts that its image record, curve records and
// trailer leave out; the upload gives them back as 0 or, for the ranges
// and steps in samples, as the seconds of the range and step as times.
inline void BlankWindowNotCarried(sTRENDWNDREC& window) {
    window.long291 = 0;
    window.byte295 = 0;
    // Only the X-range source bit and the X-axis kind travel.
    window.flags &= TRENDWND_X_IS_PLC | TRENDWND_AXIS_MASK;
    std::memset(window.bytes371, 0, sizeof window.bytes371);
    std::memset(window.secondFont, 0, sizeof window.secondFont);
    window.colour433 = 0;
    std::memset(window.bytes434, 0, sizeof window.bytes434);
    window.long527 = 0;
    window.xRangeSamples = 0;
    window.xStepSamples = 0;
    window.long768 = 0;
    std::memset(window.bytes772, 0, sizeof window.bytes772);
    std::memset(window.bytes784, 0, sizeof window.bytes784);
    std::memset(window.bytes792, 0, sizeof window.bytes792);
    // An X range of panel variables travels as their numbers alone.
    if ((window.flags & TRENDWND_X_IS_PLC) == 0) {
        std::memset(&window.xMin, 0, sizeof window.xMin);
        std::memset(&window.xMax, 0, sizeof window.xMax);
    }
}

inline void BlankCurveNotCarried(sTRENDCURVEREC& curve) {
    win32::heapFree(curve.text6);
    win32::heapFree(curve.text10);
    curve.text6 = curve.text10 = 0;
    curve.byte27 = 0;
    std::memset(curve.bytes36, 0, sizeof curve.bytes36);
    std::memset(curve.font38, 0, sizeof curve.font38);
    curve.colour98 = 0;
    std::memset(curve.bytes99, 0, sizeof curve.bytes99);
    std::memset(curve.font103, 0, sizeof curve.font103);
    curve.colour163 = 0;
    std::memset(curve.bytes164, 0, sizeof curve.bytes164);
    if ((curve.flags & TRENDCURVE_Y_IS_PLC) == 0) {
        std::memset(&curve.yMinRef, 0, sizeof curve.yMinRef);
        std::memset(&curve.yMaxRef, 0, sizeof curve.yMaxRef);
    }
}

// The archived form of a copy of the window with what the image does not
// carry blanked; the window itself stays as it is.
inline std::vector<BYTE> ArchivedAsTheImageCarriesIt(const CTrendWndData& window) {
    CTrendWndData copy(window);
    BlankWindowNotCarried(copy.GetWindowRecord());
    for (int i = 0; i < copy.GetCurveCount(); ++i) BlankCurveNotCarried(copy.GetCurve(i)->GetCurveRecord());
    return testsupport::SerializeToBytes(copy);
}

}  // namespace shelltest
