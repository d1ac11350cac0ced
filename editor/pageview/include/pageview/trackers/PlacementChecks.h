// Where an object may stand on a page: inside the page, and on character
// panels clear of the objects its kind may not overlap (bitmaps keep their
// left column and top-left cell to themselves). Refusals show their message
// when asked to.
#pragma once

#include "pavimopageview_export.h"
#include "modelservices/Geometry.h"
#include "model/chunks/ObDataChunkVector.h"
#include "sPROJECT.h"

// Placement classes named here.
inline constexpr DWORD PLACE_BITMAP = 0x0001;
inline constexpr DWORD PLACE_STATIC_TEXT = 0x0020;
inline constexpr DWORD PLACE_CHAR_SHAPE = 0x0040;
inline constexpr DWORD PLACE_DATA_ENTRY = 0x0800;
// Classes that never take part in the bitmap overlap rules.
inline constexpr DWORD PLACE_OVERLAP_EXEMPT = 0x0200 | 0x0088;

// Project flags: the project holds overlapping objects (byte 405 bit 0);
// data entries collide only on shared top or bottom edges (byte 406 bit 7).
inline constexpr BYTE PROJECT_HAS_OVERLAPS = 0x01;
inline constexpr BYTE PROJECT_ENTRY_EDGE_RULE = 0x80;

// The page an object is placed on.
struct PlacementPage {
    // Every object of the page.
    const CObDataChunkVector& objects;
    // The editable page in panel units.
    model::Rect pageRect;
    bool graphicPanel = false;
    // The project root (option bytes 404 to 406); may be null.
    sPROJECT* project = nullptr;
};

// Nonzero when the bitmap rules refuse the new chunk beside the other.
int CheckBitmapOverlap(const model::Rect& rect, const CObDataChunk& chunk, const CObDataChunk& other, bool messages,
                       const sPROJECT* project);

// TRUE when the chunk may stand at the rectangle. Objects of `ignore` are no
// obstacles; the page check keeps both corners within one pixel of the page.
PAVIMOPAGEVIEW_EXPORT BOOL ValidateObjectPlacement(const PlacementPage& page, const model::Rect& rect,
                                                   const CObDataChunk& chunk, bool messages,
                                                   const CObDataChunkVector* ignore, bool pageCheck);

// TRUE when the chunk lies in the page; otherwise, unless strict, asks
// whether it should be clipped to the page and does so on OK.
PAVIMOPAGEVIEW_EXPORT BOOL FitObjectInPage(const model::Rect& pageRect, CObDataChunk& chunk, bool mayAsk, bool strict);

// Moves the chunk's rectangle into the page (an object wholly past the right
// or bottom edge becomes at most one zoomed cell wide or high); FALSE when
// nothing changed. With `apply` the chunk takes the new rectangle.
PAVIMOPAGEVIEW_EXPORT BOOL MoveObjectIntoPage(const model::Rect& pageRect, CObDataChunk& chunk, bool apply,
                                              model::Size zoomedCell);
