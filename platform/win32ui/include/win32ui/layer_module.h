// The window layer's own file name, for code that binds the layer at run time
// instead of linking it (see docs/window-layer-binding.md). Including this
// header links nothing.
#pragma once

namespace win32ui {

inline constexpr const char* kLayerModule = "libplatform_win32ui.dll";

}  // namespace win32ui
