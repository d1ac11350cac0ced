// The pictures of an image for a panel that cannot draw them itself: its
// TrueType texts and its touch cells' states, made before the commit stores
// their numbers and freed after the encoding.
#pragma once

#include "pavimoshell_export.h"
#include "sPROJECT.h"

class CDocumentChunks;

// The number of images made; 0 on panels that draw their TrueType texts.
int PrepareTrueTypeImages(sPROJECT& project, CDocumentChunks& chunks);
PAVIMOSHELL_EXPORT void FreeTrueTypeImages(sPROJECT& project);
// The same with the message fields' blocks of image numbers.
void FreeTrueTypeImages(sPROJECT& project, CDocumentChunks& chunks);
// The touch cells' state pictures of an image, numbered from 0 into the
// cells' records (equal cells share them), and their release.
int PrepareTouchCellImages(sPROJECT& project, CDocumentChunks& chunks);
void FreeTouchCellImages(sPROJECT& project);
