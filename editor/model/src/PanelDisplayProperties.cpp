/*
 * Holds the one shared set of display properties, built on first use.
 */
#include "model/services/PanelDisplayProperties.h"

namespace model {

PanelDisplayProperties& CurrentPanelDisplayProperties() {
    static PanelDisplayProperties properties;
    return properties;
}

}  // namespace model
