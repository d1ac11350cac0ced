// Plain text helpers of panel texts: the conversions between the panel's
// line separator and CR LF, word wrapping into a grid of characters, padding
// for alignment and the measure of a wrapped text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "modelservices/Geometry.h"
#include "pavimomodel_export.h"

namespace model {

// The longest text WindowsLineBreaks produces, in bytes.
inline constexpr std::size_t kWindowsLineBreaksLimit = 9720;

// LF becomes the separator, CR is dropped.
PAVIMOMODEL_EXPORT std::string PanelLineBreaks(std::string_view text, char separator);
// Each separator becomes CR LF; the result is cut at `limit` bytes.
PAVIMOMODEL_EXPORT std::string WindowsLineBreaks(std::string_view text, char separator,
                                                 std::size_t limit = kWindowsLineBreaksLimit);

// Wraps a text into lines of at most `width` characters, at most `maxLines`
// lines, joined by `breakChar`. A line breaks at the last blank that fits
// (the blank is dropped), or inside a word longer than the width. The
// break character always ends a line; with `dropSeparators` the separator
// does too, and is not kept.
PAVIMOMODEL_EXPORT std::string WrapText(std::string_view text, int width, int maxLines, char breakChar,
                                        bool dropSeparators, char separator);
// The same lines as a list.
std::vector<std::string> WrapLines(std::string_view text, int width, int maxLines, char breakChar,
                                   bool dropSeparators, char separator);
// Pads the first `count` lines on the left for alignment 2 (centred) or 3
// (right) within `width` characters; alignment 1 leaves them.
void AlignTextLines(std::vector<std::string>& lines, int alignment, std::size_t count, int width);
// (longest line, line count) of the text wrapped into width x height.
PAVIMOMODEL_EXPORT Size MeasureWrappedText(std::string_view text, int width, int height, char separator);

// Wraps a text into width x height characters at the separator and pads
// the lines for the alignment; the lines joined by the separator.
PAVIMOMODEL_EXPORT std::string LayOutTextLines(std::string_view text, int width, int height, int alignment,
                                               char separator);

// Splits at a character (an empty text gives one empty piece).
PAVIMOMODEL_EXPORT std::vector<std::string> SplitText(std::string_view text, char at);
// Every occurrence of `from` replaced by `to`, left to right.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
// Drops trailing blanks and separators.
std::string TrimTrailing(std::string text, char separator);

}  // namespace model
