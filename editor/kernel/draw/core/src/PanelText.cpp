/*
 * Converts line breaks and wraps, measures and aligns text for a panel, counting each byte as one
 * character. The break character is asked from the current text host, so results depend on the
 * panel that is current. WrapPanelText and MeasurePanelText run similar scans: both count the
 * characters on the line and in the current word, and go back to the start of a word that does not
 * fit. Measuring knows only the panel's own break, while wrapping also accepts CR LF. AssignMLText
 * stands apart and stores text for one or several languages.
 */
#include "drawcore/PanelText.h"

#include <algorithm>

#include "CLightMLStringBasic.h"
#include "model/text/TextLayout.h"
#include "modelservices/PanelTextHost.h"

namespace draw {

char PanelLineBreak() { return model::CurrentPanelTextHost().LineSeparator(); }

std::string ToPanelLineBreaks(std::string_view text) { return model::PanelLineBreaks(text, PanelLineBreak()); }

std::string FromPanelLineBreaks(std::string_view text) {
    return model::WindowsLineBreaks(text, PanelLineBreak(), std::string::npos);
}

namespace {

// The length of the explicit line break at `at`: the panel line break, or a
// CR LF pair; 0 for anything else.
std::size_t ExplicitBreakAt(std::string_view text, std::size_t at, char lineBreak) {
    // The position must lie inside the text. A lone CR counts as a break only if it is the panel's
    // own break character.
    if (text[at] == lineBreak) return 1;
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') return 2;
    return 0;
}

}  // namespace

WrappedText WrapPanelText(std::string_view text, int width, int maxLines, char breakChar, unsigned flags) {
    const char lineBreak = PanelLineBreak();
    WrappedText out;
    out.text.reserve(text.size() + text.size() / 4 + 2);
    int line = 1;
    int onLine = 0;  // characters on the current line
    int word = 0;    // characters of the current word, the byte at hand included
    std::size_t at = 0;
    while (at < text.size()) {
        if (const std::size_t length = ExplicitBreakAt(text, at, lineBreak)) {
            onLine = word = 0;
            ++line;
            // Without kWrapDropLineBreaks an explicit break is written as the panel's character,
            // followed by breakChar if that is a different one.
            if ((flags & kWrapDropLineBreaks) == 0) out.text.push_back(lineBreak);
            if (breakChar != lineBreak) out.text.push_back(breakChar);
            at += length;
            if (line > maxLines) break;
            continue;
        }
        const char c = text[at];
        word = c == ' ' ? 0 : word + 1;
        if (onLine >= width) {
            ++line;
            // A word that fills a whole line cannot be moved, so it is cut: width 5 splits
            // "abcdefgh" into "abcde" and "fgh".
            if (word >= width) {
                out.text.push_back(breakChar);
            } else if (c == ' ') {
                out.text.push_back(breakChar);
                // The break takes the place of a dropped space; a space that is kept becomes the
                // first character of the next line.
                if (flags & kWrapDropSpace) {
                    onLine = word = 0;
                    ++at;
                    if (line > maxLines) break;
                    continue;
                }
            } else {
                // The word moves to the next line: its written part and the
                // space before it are taken back, the space kept unless
                // dropped, and the word is read again from its start.
                out.text.resize(out.text.size() - static_cast<std::size_t>(word));
                if ((flags & kWrapDropSpace) == 0) out.text.push_back(' ');
                out.text.push_back(breakChar);
                // The byte at hand is counted in word but not yet written, so the word began word
                // - 1 bytes back. For "ab cdef" with width 5 the scan stops at "e" with word 3:
                // the three bytes " cd" are removed and at goes from 5 back to 3.
                at -= static_cast<std::size_t>(word - 1);
                onLine = word = 0;
                if (line > maxLines) break;
                continue;
            }
            onLine = word = 0;
            if (line > maxLines) break;
        }
        out.text.push_back(c);
        ++onLine;
        ++at;
    }
    // Past the limit, line includes one that was started but holds no text, so it is taken off
    // again.
    out.lines = line > maxLines ? line - 1 : line;
    return out;
}

model::Size MeasurePanelText(std::string_view text, int width, int maxLines) {
    const char lineBreak = PanelLineBreak();
    int widest = 0;
    int line = 1;
    int onLine = 0;
    int word = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == lineBreak) {
            widest = std::max(widest, onLine);
            onLine = word = 0;
            ++at;
            if (++line > maxLines) break;
            continue;
        }
        const char c = text[at];
        word = c == ' ' ? 0 : word + 1;
        ++onLine;
        // The character is already counted here, so a full line shows as onLine > width, where
        // WrapPanelText tests before counting.
        if (onLine > width) {
            if (word >= width) {
                widest = std::max(widest, width);
                onLine = 1;
                word = 0;
            } else if (c == ' ') {
                widest = std::max(widest, onLine - 1);
                onLine = 1;
            } else {
                // Leaves out the word and the space before it: "ab cdef" with width 5 reaches "e"
                // with onLine 6 and word 3, so the finished line measures 2.
                widest = std::max(widest, onLine - 1 - word);
                at -= static_cast<std::size_t>(word - 1);
                onLine = word = 0;
                if (++line > maxLines) break;
                continue;
            }
            if (++line > maxLines) break;
        }
        ++at;
    }
    // After the limit is passed, onLine no longer describes a line that counts.
    if (line <= maxLines) widest = std::max(widest, onLine);
    return {widest, std::min(line, std::max(maxLines, 0))};
}

AlignedText AlignPanelTextLines(std::string_view text, int alignment, int width, int maxIndex) {
    // Any other alignment returns the text as it is with a line count of 0, not the real number of
    // lines.
    if (alignment != kAlignCentre && alignment != kAlignRight) return {std::string(text), 0};
    const char lineBreak = PanelLineBreak();
    AlignedText out;
    std::size_t start = 0;
    // At most maxIndex + 1 lines are written. start may equal the size, so text ending in a break
    // still gets a last line made of fill only.
    while (out.lines <= maxIndex && start <= text.size()) {
        const std::size_t end = std::min(text.find(lineBreak, start), text.size());
        const std::size_t length = std::min<std::size_t>(end - start, static_cast<std::size_t>(std::max(width, 0)));
        int fill = std::max(0, width - static_cast<int>(length));
        // Halving rounds down: "ab" in width 5 leaves 3 and gets one space in front. Nothing is
        // added behind the text.
        if (alignment == kAlignCentre) fill /= 2;
        out.text.append(static_cast<std::size_t>(fill), ' ');
        out.text.append(text.substr(start, length));
        ++out.lines;
        if (end == text.size()) break;
        out.text.push_back(lineBreak);
        start = end + 1;
    }
    return out;
}

// A null text leaves target and counter untouched. The result is the source pointer, not the
// stored string.
const char* AssignMLText(const char* text, std::string& target, std::size_t* counter, int languages) {
    if (!text) return nullptr;
    if (languages > 1) {
        CLightMLStringBasic multi(CString(text), languages);
        multi.SetNumLangs(languages);
        const CString normalized = multi.GetNormalized();
        target.assign(normalized.GetString(), static_cast<std::size_t>(normalized.GetLength()));
    } else {
        target = text;
    }
    // Adds the stored length plus one for a terminating zero, so a counter passed to several calls
    // builds up a total.
    if (counter) *counter += target.size() + 1;
    return text;
}

}  // namespace draw
