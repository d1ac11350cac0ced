// Resources of the editor controls.
#pragma once

// The text tool bar's pictures: 18 images of 16 x 15 pixels.
#define IDB_TEXT_TOOLBAR 141

// The image replacement tool bar: "Replace Image", "Replace All images",
// "Edit Image", 16 x 16 pictures.
#define IDR_REPLACE_IMAGE_BAR 497
#define ID_EDIT_IMAGE 33174
#define ID_REPLACE_IMAGE 33175
#define ID_REPLACE_ALL_IMAGES 33176
