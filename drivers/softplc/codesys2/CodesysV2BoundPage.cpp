// The marks the host reads on the reference page of a field bound to a tag
// of the tag database: window user data on the byte and word selectors and,
// depending on the tag, on the format and bit controls.
#include "CodesysV2Family.h"

#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::codesys2 {

void MarkPageControls(HWND page, std::initializer_list<int> ids, bool on) {
    for (const int id : ids)
        if (HWND control = GetDlgItem(page, id)) SetWindowLongPtr(control, GWLP_USERDATA, on ? kBoundMark : 0);
}

void RefreshBoundMarks(HWND page, bool boundToBit) {
    MarkPageControls(page, {kPageBitList, kPageBitLabel, kPageFormatList}, !boundToBit);
    if (!boundToBit) EnableWindow(GetDlgItem(page, kPageFormatList), TRUE);
}

}  // namespace plc::codesys2
