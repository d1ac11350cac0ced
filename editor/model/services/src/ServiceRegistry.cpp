// The services of other subsystems that the editor installs at start-up.
#include "modelservices/ControllerMgr.h"
#include "modelservices/ObjectFont.h"
#include "modelservices/RefFieldHost.h"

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
