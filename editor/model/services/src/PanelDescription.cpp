#include "modelservices/PanelDescription.h"

namespace model {
namespace {

// A 40 x 4 monochrome text panel with 6 x 8 character cells, the defaults of
// a fresh display record.
class BuiltInPanel final : public PanelDescription {
public:
    int TextRows() const override { return 4; }
    int TextColumns() const override { return 40; }
    int CharWidth() const override { return 6; }
    int CharHeight() const override { return 8; }
    bool HasColour() const override { return false; }
    int ColourBits() const override { return 1; }
    bool IsPixelAddressed() const override { return false; }
    bool Has256ColourObjects() const override { return false; }
};

const BuiltInPanel builtInPanel;
const PanelDescription* currentPanel = nullptr;

}  // namespace

const PanelDescription& CurrentPanelDescription() { return currentPanel ? *currentPanel : builtInPanel; }

void SetCurrentPanelDescription(const PanelDescription* description) { currentPanel = description; }

}  // namespace model
