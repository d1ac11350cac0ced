/*
 * Searches, orders and reads the lines of a list held as a plain vector of ListItem, without
 * touching any window. answerLineMessage is the entry for messages: the caller passes its own
 * message numbers, so one body can serve controls that number them differently. Nothing is kept
 * between calls, and the caller owns the vector.
 */
#include "list_items.h"

#include <cstring>
#include <strings.h>

#include "text_convert.h"

namespace win32::ui {

bool validIndex(const std::vector<ListItem>& items, WPARAM index) {
    return static_cast<LONG_PTR>(index) >= 0 && index < items.size();
}

int insertionIndex(const std::vector<ListItem>& items, const std::string& text, int index, bool sorted) {
    const int count = static_cast<int>(items.size());
    if (sorted) {
        int position = 0;
        // Goes past equal texts, so a new "b" in A, B, c lands at 2, after the B. The list must
        // already be in this order.
        while (position < count && strcasecmp(items[static_cast<std::size_t>(position)].text.c_str(), text.c_str()) <= 0)
            ++position;
        return position;
    }
    // A negative index appends, while one beyond the end gives -1.
    if (index < 0 || index > count) return index < 0 ? count : -1;
    return index;
}

int findItem(const std::vector<ListItem>& items, int start, const std::string& text, bool exact) {
    const int count = static_cast<int>(items.size());
    if (count == 0) return -1;
    if (start < -1 || start >= count) start = -1;
    for (int step = 1; step <= count; ++step) {
        // Begins after `start` and wraps, testing `start` itself last: with 3 items and start 1
        // the order is 2, 0, 1.
        const int index = (start + step) % count;
        const std::string& line = items[static_cast<std::size_t>(index)].text;
        const bool found = exact ? strcasecmp(line.c_str(), text.c_str()) == 0
                                 : strncasecmp(line.c_str(), text.c_str(), text.size()) == 0;
        if (found) return index;
    }
    return -1;
}

int copyItemText(const std::vector<ListItem>& items, WPARAM index, LPARAM buffer) {
    if (!validIndex(items, index) || !buffer) return -1;
    const std::string& text = items[index].text;
    // Copies the terminator too, so the buffer must hold one byte more than the returned length.
    std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

std::optional<LRESULT> answerLineMessage(const LineMessages& numbers, std::vector<ListItem>& items, bool holdsStrings,
                                         UINT message, WPARAM wParam, LPARAM lParam) {
    constexpr LRESULT kError = -1;
    if (message == numbers.textLength) {
        if (!validIndex(items, wParam)) return kError;
        // Without strings a line's content is its data value, so the length is that value's size.
        return holdsStrings ? static_cast<LRESULT>(items[wParam].text.size()) : static_cast<LRESULT>(sizeof(LPARAM));
    }
    if (message == numbers.text) {
        if (holdsStrings) return copyItemText(items, wParam, lParam);
        if (!validIndex(items, wParam) || !lParam) return kError;
        std::memcpy(reinterpret_cast<void*>(lParam), &items[wParam].data, sizeof(LPARAM));
        return static_cast<LRESULT>(sizeof(LPARAM));
    }
    if (message == numbers.find || message == numbers.findExact)
        return findItem(items, static_cast<int>(static_cast<LONG_PTR>(wParam)), textOf(reinterpret_cast<LPCSTR>(lParam)),
                        message == numbers.findExact);
    if (message == numbers.getData) return validIndex(items, wParam) ? items[wParam].data : kError;
    if (message == numbers.setData) {
        if (!validIndex(items, wParam)) return kError;
        items[wParam].data = lParam;
        return 0;
    }
    // An empty result means the message is not a line message, unlike -1, which answers one that
    // failed.
    return std::nullopt;
}

}  // namespace win32::ui
