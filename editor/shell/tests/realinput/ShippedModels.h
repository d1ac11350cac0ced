// The panel models the program folder ships, as Panel Setup lists them, and
// which items of the Insert menu each of them enables: shared by the tests
// that read the menu from the screen and those that place its objects.
#pragma once

#include <ostream>
#include <vector>

namespace pavimoinput {

// What a model's file and display type allow.
struct ShippedModel {
    const char* name;
    int listPosition;   // in Panel Setup's model list, sorted by name
    bool pixelGraphics; // objects placed by pixel: vector shapes, ovals, colour boxes
    bool pictures;      // bitmaps, dynamic graphics, imported pictures
    bool touch;         // a touch screen: buttons, switches, lights
    bool meters;
    bool trends;
    bool video;
};

inline void PrintTo(const ShippedModel& model, std::ostream* out) { *out << model.name; }

inline const ShippedModel kMK40{"MK40", 3, false, false, false, false, false, false};
inline const ShippedModel kMG320{"MG320", 2, true, true, true, true, true, false};
inline const ShippedModel kMC640{"MC640", 0, true, true, true, true, true, true};
inline const ShippedModel kMC800{"MC800", 1, true, true, true, true, true, true};

// The Insert menu's items in their order (separators left out), each
// enabled when its rule holds.
inline std::vector<bool> expectedInsertMenu(const ShippedModel& m) {
    const bool always = true;
    return {
        always, always, always,                        // Text, Line, Rectangle
        m.pixelGraphics, m.pixelGraphics,              // SVG Line, SVG Rectangle
        m.pixelGraphics, m.pixelGraphics,              // Oval, Color Box
        m.pictures,                                    // Bitmap
        always, always, always, always, always, always,  // the numeric to time fields
        m.pictures,                                    // Dynamic Graphics
        always,                                        // Recipe Menu
        m.touch, m.touch, m.touch, m.touch, m.touch,   // key, ASCII key, push, illuminated, selector
        m.touch, m.touch,                              // Indicator Light, Generic Command Button
        m.meters,                                      // Meter Instrument
        m.trends, m.trends,                            // Trend Window, Trend Time Field
        m.video,                                       // Video Input
        m.pictures,                                    // Import Bitmap Graphics
    };
}

}  // namespace pavimoinput
