#include "controls/ChainString.h"

#include <vector>

#include "afxui/ResourceChain.h"

namespace controls {

// The image format list is over a thousand characters: the buffer grows
// while the text fills it.
CString LoadChainString(UINT id) {
    for (int size = 512; size <= 65536; size *= 2) {
        std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
        if (!AfxLoadString(id, buffer.data(), size)) return CString();
        const CString text(buffer.data());
        if (text.GetLength() < size - 1) return text;
    }
    return CString();
}

}  // namespace controls
