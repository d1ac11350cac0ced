// The text of a printed PDF as the program laid it out on each sheet.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The lines of every sheet of `pdf`, each word at the column its left edge
// stands in, counted in the advance of the word's own fixed-pitch font from
// the left-most text of its sheet; lines in the order of their tops, sheets
// separated by a line holding a form feed. Nothing when poppler's pdftotext
// cannot read the file.
//
// pdftotext's own layout spaces words by its estimate of a page's character
// width, which moves with the face, the paper and the other text of the
// page; columns counted this way are those of the program's lines.
std::optional<std::string> printedLines(const std::filesystem::path& pdf);

// Where the text of a sheet starts: its left-most and top-most word edges,
// in points from the paper's top left corner (none when words is 0).
struct TextCorner {
    double left = 0, top = 0;
    int words = 0;
};
// One corner per sheet of `pdf`; nothing when pdftotext cannot read it.
std::optional<std::vector<TextCorner>> printedTextCorners(const std::filesystem::path& pdf);

}  // namespace testsupport
