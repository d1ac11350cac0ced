/*
 * Reads the text of a printed PDF back by position. sheetWords has pdftotext write the box of
 * every word and sorts the words by sheet; printedLines turns them into rows of characters, and
 * printedTextCorners finds where the text of each sheet begins. Both give nullopt when pdftotext
 * fails. The boxes file is written beside the PDF and stays there.
 */
#include "testsupport/PrintedText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

namespace testsupport {
namespace {

namespace fs = std::filesystem;

struct Word {
    double left = 0, right = 0, top = 0;
    std::string text;
};

std::string unescaped(std::string text) {
    // "&amp;" comes last: done first, it would turn "&amp;lt;" into "&lt;" and then into "<",
    // though the printed text was "&lt;".
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : kEntities)
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::strlen(entity), character);
    return text;
}

// Characters, not bytes: the rows may hold line-drawing characters.
std::size_t charactersOf(const std::string& text) {
    // In UTF-8 each byte after the first of a character has the form 10xxxxxx and is not counted,
    // so the three bytes of "─" count as one.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string sheetText(const std::vector<Word>& words) {
    if (words.empty()) return {};
    double left = words.front().left;
    for (const Word& word : words) left = std::min(left, word.left);
    // Words of one line share their top to within rounding.
    std::map<long, std::vector<const Word*>> lines;
    // Tops are grouped in tenths of a point: 72.02 and 72.04 both give 720. The map also puts the
    // lines in order from top to bottom.
    for (const Word& word : words) lines[std::lround(word.top * 10)].push_back(&word);
    std::string text;
    for (auto& [top, line] : lines) {
        std::sort(line.begin(), line.end(), [](const Word* a, const Word* b) { return a->left < b->left; });
        const Word* longest = *std::max_element(line.begin(), line.end(), [](const Word* a, const Word* b) {
            return charactersOf(a->text) < charactersOf(b->text);
        });
        // The width of a character comes from the longest word of the line, where rounding of the
        // box weighs least. This supposes a fixed-pitch font. The 1 prevents a division by zero.
        const double advance = (longest->right - longest->left) / std::max<std::size_t>(1, charactersOf(longest->text));
        std::string row;
        std::size_t length = 0;
        for (const Word* word : line) {
            // With the left margin at 72 and an advance of 6, a word at 108 starts in column 6;
            // after a row of 4 characters it gets 2 blanks. A word whose column is already taken
            // is still set off by one blank.
            const auto column = static_cast<std::size_t>(std::max(0L, std::lround((word->left - left) / advance)));
            if (column > length) row.append(column - length, ' '), length = column;
            else if (length > 0) row += ' ', ++length;
            row += word->text;
            length += charactersOf(word->text);
        }
        text += row + "\n";
    }
    return text;
}

// The words of every sheet as pdftotext -bbox places them, in points from
// the paper's top left corner.
std::optional<std::vector<std::vector<Word>>> sheetWords(const fs::path& pdf) {
    const fs::path boxes = pdf.string() + ".boxes.html";
    const std::string command = "pdftotext -bbox '" + pdf.string() + "' '" + boxes.string() + "'";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    std::ifstream in(boxes);
    std::stringstream read;
    read << in.rdbuf();
    const std::string html = read.str();
    static const std::regex kItem(
        "<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"[-0-9.]+\">([^<]*)</word>");
    std::vector<std::vector<Word>> sheets;
    for (auto item = std::sregex_iterator(html.begin(), html.end(), kItem); item != std::sregex_iterator(); ++item) {
        const std::smatch& match = *item;
        // The first group takes part only in a word match, so its absence marks the start of a
        // page.
        if (!match[1].matched) {
            sheets.emplace_back();
            continue;
        }
        if (sheets.empty()) sheets.emplace_back();
        // The groups are xMin, yMin and xMax, while Word holds left, right, top; hence the order
        // 1, 3, 2.
        sheets.back().push_back(
            {std::stod(match[1]), std::stod(match[3]), std::stod(match[2]), unescaped(match[4].str())});
    }
    return sheets;
}

}  // namespace

std::optional<std::string> printedLines(const fs::path& pdf) {
    const auto sheets = sheetWords(pdf);
    if (!sheets) return std::nullopt;
    std::string text;
    for (std::size_t sheet = 0; sheet < sheets->size(); ++sheet) {
        // A form feed on its own line parts the sheets, so an empty sheet still shows.
        if (sheet > 0) text += "\f\n";
        text += sheetText((*sheets)[sheet]);
    }
    return text;
}

std::optional<std::vector<TextCorner>> printedTextCorners(const fs::path& pdf) {
    const auto sheets = sheetWords(pdf);
    if (!sheets) return std::nullopt;
    std::vector<TextCorner> corners;
    for (const std::vector<Word>& words : *sheets) {
        TextCorner corner;
        for (const Word& word : words) {
            // The first word sets the corner, as there is nothing yet to compare with. A sheet
            // without words still gets its entry, which keeps positions equal to sheet numbers.
            corner.left = corner.words == 0 ? word.left : std::min(corner.left, word.left);
            corner.top = corner.words == 0 ? word.top : std::min(corner.top, word.top);
            ++corner.words;
        }
        corners.push_back(corner);
    }
    return corners;
}

}  // namespace testsupport
