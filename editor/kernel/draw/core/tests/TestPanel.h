// A panel model the tests set up field by field and install as the current
// one for the test's lifetime.
#pragma once

#include "modelservices/PanelDescription.h"

namespace drawtest {

class TestPanel : public model::PanelDescription {
public:
    TestPanel() { model::SetCurrentPanelDescription(this); }
    ~TestPanel() override { model::SetCurrentPanelDescription(nullptr); }
    TestPanel(const TestPanel&) = delete;
    TestPanel& operator=(const TestPanel&) = delete;

    int TextRows() const override { return 16; }
    int TextColumns() const override { return 40; }
    int CharWidth() const override { return cellWidth; }
    int CharHeight() const override { return cellHeight; }
    bool HasColour() const override { return colour; }
    int ColourBits() const override { return bits; }
    bool IsPixelAddressed() const override { return graphic; }
    bool Has256ColourObjects() const override { return bits >= 8; }
    WORD CapabilityFlags() const override { return capability; }

    bool colour = true;
    int bits = 4;
    bool graphic = true;
    WORD capability = 0;
    int cellWidth = 8;
    int cellHeight = 8;
};

}  // namespace drawtest
