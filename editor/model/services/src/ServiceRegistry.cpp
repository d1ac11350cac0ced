// The services of other subsystems that the editor installs at start-up.
#include "model/services/ControllerMgr.h"
#include "model/services/ObjectFont.h"
#include "model/services/RefField.h"

namespace model {
namespace {

RefFieldFactory* refFieldFactory = nullptr;
ControllerMgr* controllerMgr = nullptr;
FontFactory* fontFactory = nullptr;

}  // namespace

RefFieldFactory* CurrentRefFieldFactory() { return refFieldFactory; }
void SetCurrentRefFieldFactory(RefFieldFactory* factory) { refFieldFactory = factory; }

ControllerMgr* CurrentControllerMgr() { return controllerMgr; }
void SetCurrentControllerMgr(ControllerMgr* manager) { controllerMgr = manager; }

FontFactory* CurrentFontFactory() { return fontFactory; }
void SetCurrentFontFactory(FontFactory* factory) { fontFactory = factory; }

}  // namespace model
