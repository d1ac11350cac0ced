// The TrueType text images of an image for a panel that cannot draw
// TrueType texts, made before the commit and freed with the export.
#pragma once

#include "sPROJECT.h"

class CDocumentChunks;

// The number of images made; 0 on panels that draw their TrueType texts.
int PrepareTrueTypeImages(sPROJECT& project, CDocumentChunks& chunks);
void FreeTrueTypeImages(sPROJECT& project);
