// The tests draw alarm lines on the canvas the editor binds.
#pragma once

#include "draw/GdiAlarmCanvas.h"

using draw::GdiAlarmCanvas;
using draw::GdiAlarmCanvasFactory;
