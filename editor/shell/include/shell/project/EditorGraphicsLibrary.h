// The graphics library as the bitmap pages of the editor's objects reach
// it: the graphics library manager shown modal on the current project.
#pragma once

#include <string>

#include "touchobjects/TCCustomBmpPpg.h"

class EditorGraphicsLibrary : public touch::GraphicsLibrary {
public:
    bool ChoosePicture(CWnd* parent, HGLOBAL& dib, std::string& name) override;
};
