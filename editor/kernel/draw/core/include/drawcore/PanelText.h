// Panel texts as the panel lays them out: lines end with the panel's own
// line-break character, wrap at the width of the character grid and are
// padded for alignment. Every helper returns a new string, so texts of any
// length are whole and the helpers are reentrant.
#pragma once

#include <string>
#include <string_view>

#include "pavimodrawcore_export.h"
#include "modelservices/Geometry.h"

namespace draw {

// Wrap flags.
inline constexpr unsigned kWrapDropSpace = 0x1;       // no space kept at a wrap point
inline constexpr unsigned kWrapDropLineBreaks = 0x2;  // only breakChar marks an explicit break

// Text alignments of the object records.
inline constexpr int kAlignLeft = 1;
inline constexpr int kAlignCentre = 2;
inline constexpr int kAlignRight = 3;

// The current panel's line-break character.
PAVIMODRAWCORE_EXPORT char PanelLineBreak();

// CR dropped, LF turned into the panel line break.
PAVIMODRAWCORE_EXPORT std::string ToPanelLineBreaks(std::string_view text);
// Each panel line break turned into CR LF.
PAVIMODRAWCORE_EXPORT std::string FromPanelLineBreaks(std::string_view text);

struct WrappedText {
    std::string text;
    int lines = 0;
};
// Word-wraps into lines of `width` characters, at most `maxLines` of them,
// writing `breakChar` at every wrap point. A word that does not fit moves to
// the next line (the space before it stays unless kWrapDropSpace); a word
// longer than a line breaks hard; a space arriving at a full line starts the
// next one (or is dropped with kWrapDropSpace). An explicit break (the panel
// line break or CR LF) stays as the panel line break unless
// kWrapDropLineBreaks, followed by breakChar when that differs.
PAVIMODRAWCORE_EXPORT WrappedText WrapPanelText(std::string_view text, int width, int maxLines, char breakChar,
                                                unsigned flags);
// (widest line in characters, line count) of the text wrapped by the same
// rules.
PAVIMODRAWCORE_EXPORT model::Size MeasurePanelText(std::string_view text, int width, int maxLines);

struct AlignedText {
    std::string text;
    int lines = 0;
};
// Pads each line (at most maxIndex + 1, each cut to `width`) on the left for
// centred or right alignment; a left-aligned text comes back unchanged with
// 0 lines.
PAVIMODRAWCORE_EXPORT AlignedText AlignPanelTextLines(std::string_view text, int alignment, int width, int maxIndex);

// Assigns a text to the target; with more than one language the target takes
// the text as a multi-language text of that many languages (normalised).
// The counter, when given, grows by the stored length plus 1. Returns the
// text; a null text changes nothing.
PAVIMODRAWCORE_EXPORT const char* AssignMLText(const char* text, std::string& target, std::size_t* counter,
                                               int languages);

}  // namespace draw
