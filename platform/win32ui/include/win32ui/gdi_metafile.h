// Enhanced metafiles as the suite's own pictures use them: a picture of the
// standard record layout, played stretched into a rectangle. Only the record
// kinds those pictures are drawn with are played: pens, brushes, object
// selection and deletion, rectangles, ellipses and 16-bit polygons; any
// other record is skipped. Records are read within their stated sizes, and
// a picture whose records overrun it is refused.
#pragma once

#include "platform_win32ui_export.h"
#include "win32/types.h"
#include "win32ui/gdi.h"

struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;

// Record types of the picture format.
#define EMR_HEADER 1
#define EMR_POLYGON16 86
#define EMR_EOF 14
#define EMR_SELECTOBJECT 37
#define EMR_CREATEPEN 38
#define EMR_CREATEBRUSHINDIRECT 39
#define EMR_DELETEOBJECT 40
#define EMR_ELLIPSE 42
#define EMR_RECTANGLE 43
#define ENHMETA_SIGNATURE 0x464D4520
#define ENHMETA_STOCK_OBJECT 0x80000000

// A picture of a copy of the bytes; null when they are no picture.
PLATFORM_WIN32UI_EXPORT HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bytes);
PLATFORM_WIN32UI_EXPORT BOOL DeleteEnhMetaFile(HENHMETAFILE picture);
// Plays the picture with its bounds stretched over the rectangle; the DC's
// selected objects are restored afterwards.
PLATFORM_WIN32UI_EXPORT BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE picture, const RECT* rect);
