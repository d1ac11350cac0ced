// The panel models the program folder ships, as Panel Setup lists them, and
// which items of the Insert menu each of them offers: shared by the tests
// that read the menu from the screen, those that place its objects and those
// that send them to a panel.
#pragma once

#include <ostream>
#include <vector>

namespace shelltest {

// What a model's file and display type must allow for an Insert item.
enum class Needs {
    Always,
    PixelGraphics,  // objects placed by pixel: vector shapes, ovals, colour boxes
    Pictures,       // bitmaps, dynamic graphics, imported pictures
    Touch,          // a touch screen: buttons, switches, lights
    Meters,
    Trends,
    Video,
};

struct ShippedModel {
    const char* name;
    int listPosition;  // in Panel Setup's model list, sorted by name
    bool pixelGraphics, pictures, touch, meters, trends, video;
};

inline void PrintTo(const ShippedModel& model, std::ostream* out) { *out << model.name; }

inline bool allows(const ShippedModel& m, Needs needs) {
    switch (needs) {
    case Needs::Always: return true;
    case Needs::PixelGraphics: return m.pixelGraphics;
    case Needs::Pictures: return m.pictures;
    case Needs::Touch: return m.touch;
    case Needs::Meters: return m.meters;
    case Needs::Trends: return m.trends;
    case Needs::Video: return m.video;
    }
    return false;
}

inline const ShippedModel kMK40{"MK40", 3, false, false, false, false, false, false};
inline const ShippedModel kMG320{"MG320", 2, true, true, true, true, true, false};
inline const ShippedModel kMC640{"MC640", 0, true, true, true, true, true, true};
inline const ShippedModel kMC800{"MC800", 1, true, true, true, true, true, true};

// What each item of the Insert menu needs, in the menu's order (separators
// left out).
inline const std::vector<Needs> kInsertMenuNeeds = {
    Needs::Always, Needs::Always, Needs::Always,                // Text, Line, Rectangle
    Needs::PixelGraphics, Needs::PixelGraphics,                 // SVG Line, SVG Rectangle
    Needs::PixelGraphics, Needs::PixelGraphics,                 // Oval, Color Box
    Needs::Pictures,                                            // Bitmap
    Needs::Always, Needs::Always, Needs::Always,                // Numeric/ASCII, Bargraph, Message
    Needs::Always, Needs::Always, Needs::Always,                // Attribute, Date, Time
    Needs::Pictures,                                            // Dynamic Graphics
    Needs::Always,                                              // Recipe Menu
    Needs::Touch, Needs::Touch, Needs::Touch, Needs::Touch,     // key, ASCII key, push, illuminated
    Needs::Touch, Needs::Touch, Needs::Touch,                   // selector, Indicator Light, Generic Command
    Needs::Meters,                                              // Meter Instrument
    Needs::Trends, Needs::Trends,                               // Trend Window, Trend Time Field
    Needs::Video,                                               // Video Input
    Needs::Always,                                              // Special Characters
    Needs::Pictures,                                            // Import Bitmap Graphics
};

// The Insert menu's items in their order, each enabled when the model
// allows what it needs.
inline std::vector<bool> expectedInsertMenu(const ShippedModel& m) {
    std::vector<bool> enabled;
    for (Needs needs : kInsertMenuNeeds) enabled.push_back(allows(m, needs));
    return enabled;
}

}  // namespace shelltest
