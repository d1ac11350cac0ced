// The editor object of a meter instrument: a round gauge with its scale,
// ticks, value labels, coloured value ranges, titles, background picture,
// needle and hub, drawn as the panel will show it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pavimotouchobjects_export.h"
#include "CLightMLStringBasic.h"
#include "kernel/objects/PavOb.h"
#include "sMETERREC.h"

namespace touch {

// Decimals of the value labels are kept to 0..9: 10 to the power of more
// does not fit the label divisor. Record counts are kept to what the record
// holds.
inline constexpr int kMeterMaxDecimals = 9;
PAVIMOTOUCHOBJECTS_EXPORT int MeterDecimals(const sMETERREC& meter);
PAVIMOTOUCHOBJECTS_EXPORT int MeterArcCount(const sMETERREC& meter);
PAVIMOTOUCHOBJECTS_EXPORT int MeterTitleCount(const sMETERREC& meter);

// The gauge's centre and scale radius inside the rectangle.
struct MeterFrame {
    int cx = 0, cy = 0, radius = 0;
};
PAVIMOTOUCHOBJECTS_EXPORT MeterFrame MeterFrameIn(const sMETERREC& meter, const model::Rect& r);

// Degrees from the origin offset and the direction: the offset of 0 degrees
// (East 0, North -90, West -180, South -270) and the turning sign.
int MeterOriginOffset(const sMETERREC& meter);
int MeterDirectionSign(const sMETERREC& meter);
// The screen angle (degrees) of a scale value; every value lies at the
// minimum's angle when the range is empty.
PAVIMOTOUCHOBJECTS_EXPORT long double MeterAngleOf(const sMETERREC& meter, long double value);
// The minimum's screen angle.
PAVIMOTOUCHOBJECTS_EXPORT long double MeterStartAngle(const sMETERREC& meter);
// The point at an angle (degrees) and radius from the centre, truncated.
PAVIMOTOUCHOBJECTS_EXPORT std::pair<int, int> MeterPoint(int cx, int cy, long double degrees, long double radius);

// The part of a value range that the scale shows, as the panel clips it;
// none when it is not drawn.
PAVIMOTOUCHOBJECTS_EXPORT std::optional<std::pair<LONG, LONG>> MeterArcSpan(LONG start, LONG end, LONG minimum,
                                                                            LONG maximum);

// The inner and outer radius of a tick of size `size` for the tick style.
PAVIMOTOUCHOBJECTS_EXPORT std::pair<int, int> MeterTickRadii(int radius, int size, LONG style);

// One value label: its text and its screen angle.
struct MeterLabel {
    std::string text;
    long double degrees = 0;
};
PAVIMOTOUCHOBJECTS_EXPORT std::vector<MeterLabel> MeterLabels(const sMETERREC& meter);

}  // namespace touch

class PAVIMOTOUCHOBJECTS_EXPORT CMeterInstrumentOb : public CTouchOb {
public:
    explicit CMeterInstrumentOb(CObDataChunk* chunk = nullptr);

    UINT GetKind() const override { return 32988; }
    void AttachData(CObDataChunk* chunk) override;
    // Flags 0 draw for the editor; otherwise the picture that the panel
    // gets: without needle and hub, a transparent meter in the transparent
    // colour.
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void UpdateFromData() override { AttachData(m_pChunk); }
    // Refused with message 10128 when the page holds as many meters as the
    // panel model allows; else the sheet opens.
    BOOL InitNew(CPageViewBase* view) override;
    // The meter sheet over the working copy.
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    void GetDescription(CString& text) const override;

private:
    const sMETERREC* Meter() const;
    void DrawArcs(CDC& dc, const sMETERREC& meter, const touch::MeterFrame& frame) const;
    void DrawTitles(CDC& dc, const sMETERREC& meter, const model::Rect& r) const;
    void DrawScale(CDC& dc, const sMETERREC& meter, const touch::MeterFrame& frame) const;
    void DrawLabels(CDC& dc, const sMETERREC& meter, const touch::MeterFrame& frame) const;
    void DrawNeedleAndHub(CDC& dc, const sMETERREC& meter, const touch::MeterFrame& frame) const;

    CLightMLStringBasic m_title;
};
