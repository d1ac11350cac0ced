// The scheduler element: the project's clock and date events with their
// start and end references, dates and times in the encoding machine's local
// time.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

inline constexpr DWORD kClockEventSize = 61;

// The offset after the element, or at most `cursor` when the project has no
// event list.
DWORD WriteScheduler(sPROJECT& project, Image& image, DWORD cursor);

// Upload: the events of the element at `element` into a new event block of
// the project. 1, or 0 when memory runs out.
int DecodeSchedulerElement(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget
