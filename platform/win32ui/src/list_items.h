// The lines of list and combo boxes: texts in bytes and item data, kept beside
// the Qt widget, which shows the same lines in the same order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "window_object.h"

namespace win32::ui {

// Where a new line goes: at `index` (-1: the end), or in order for a sorted box.
int insertionIndex(const std::vector<ListItem>& items, const std::string& text, int index, bool sorted);

// The first line after `start` (-1: from the first) whose text begins with
// (or, exact, equals) `text`, whatever the case of its letters; the search
// wraps round once. -1 when none does.
int findItem(const std::vector<ListItem>& items, int start, const std::string& text, bool exact);

// Copies line `index`'s text into the caller's buffer (which Windows assumes is
// large enough: the length must be asked for first); returns its length or -1.
int copyItemText(const std::vector<ListItem>& items, WPARAM index, LPARAM buffer);

bool validIndex(const std::vector<ListItem>& items, WPARAM index);

// Changes made by messages send no notifications.
struct QuietChange {
    explicit QuietChange(Window& window) : state(window.control) { state.programmatic = true; }
    ~QuietChange() { state.programmatic = false; }
    ControlState& state;
};

// The numbers under which a list or combo box takes the messages that only
// read or change its lines, not its widget.
struct LineMessages {
    UINT textLength;
    UINT text;
    UINT find;
    UINT findExact;
    UINT getData;
    UINT setData;
};

// Answers one of those messages (-1 for a bad index, as LB_ERR and CB_ERR
// are); nothing when the message is none of them. Boxes that hold no strings
// hand out their item data as the line's text.
std::optional<LRESULT> answerLineMessage(const LineMessages& numbers, std::vector<ListItem>& items, bool holdsStrings,
                                         UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32::ui
