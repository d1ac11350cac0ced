// Resources of the editor controls.
#pragma once

// The text tool bar's pictures: 18 images of 16 x 15 pixels.
#define IDB_TEXT_TOOLBAR 141
