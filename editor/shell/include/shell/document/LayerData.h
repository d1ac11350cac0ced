// The page layers are the page editor's; the shell keeps the list in the
// document and in the project header file.
#pragma once

#include "kernel/objects/LayerData.h"
