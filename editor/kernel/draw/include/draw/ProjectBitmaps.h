// The panel-ready pictures of the project's bitmap directory, made before
// the project is written or sent to the panel and freed again after.
#pragma once

#include <string>

#include "pavimodraw_export.h"
#include "sBITMAPTABLE.h"

namespace draw {

// Where the preparation reports its progress (the main frame's status bar).
class BitmapProgress {
public:
    virtual ~BitmapProgress() = default;
    virtual void Begin(const std::string& text, int low, int high) = 0;
    virtual void Set(int position) = 0;
    virtual void End() = 0;
};

// With `render`, every instance of every bitmap gets its picture at the size
// the panel shows it, in the panel's colours; without, every instance's
// picture is freed. The source pictures stay as they are.
PAVIMODRAW_EXPORT void PrepareProjectBitmaps(sBITMAPTABLE& table, bool render, BitmapProgress* progress = nullptr);

}  // namespace draw
