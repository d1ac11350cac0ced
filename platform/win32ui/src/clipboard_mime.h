// The clipboard's formats as Qt MIME data, shared by the clipboard and by
// drag and drop: a drag carries the same formats the clipboard would.
#pragma once

#include <QMimeData>
#include <map>
#include <vector>

#include "win32/types.h"

namespace win32::ui {

// The bytes of every format the data holds besides plain text and file
// lists: registered formats, other standard formats kept under their number,
// and a picture as a packed DIB (CF_DIB). A damaged picture is left out.
std::map<UINT, std::vector<BYTE>> formatsOfMime(const QMimeData& data);
// Puts the formats into the data as the clipboard would keep them; a format
// it cannot carry (a damaged DIB, an unregistered number) is left out.
void putFormatsIntoMime(QMimeData& data, const std::map<UINT, std::vector<BYTE>>& formats);

}  // namespace win32::ui
