/*
 * Shows a numbered list of frames and owns their pictures: each item's data is the global handle
 * of its DIB, or 0 for a blank frame. Pictures from the dialog and from drag and drop meet in
 * SetFrameImage, which fits them to the panel's colour depth and swaps the item. The handles are
 * freed when a frame is replaced or cleared, when FreeFrames empties the list, and on WM_DESTROY.
 */
#include "graphlib/CDynGraphListBox.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "DibFunctions.h"
#include "controls/ImageFileLoading.h"
#include "drawcore/PanelColours.h"
#include "mec/PavDibInfo.h"
#include "model/pages/DibLayout.h"
#include "model/pages/PictureServices.h"
#include "modelservices/PanelDescription.h"
#include "graphlib/resource.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/clipboard.h"
#include "win32ui/gdi_dib.h"
#include "win32ui/shellapi.h"

namespace {

const int kModuleAnchor = 0;
constexpr std::size_t kNameLength = 8;
constexpr int kHighColourBits = 16;

CString ModuleString(UINT id) {
    char text[256] = {};
    ::LoadString(win32::moduleOfAddress(&kModuleAnchor), id, text, sizeof text);
    return CString(text);
}

// The colour depth the fitting goes by: a 4-bit image that uses a colour
// count counts as 3 bits.
int FittingDepthOf(HGLOBAL image) {
    const auto layout = image ? model::ReadDibLayout(win32::resolve(image, GlobalSize(image))) : std::nullopt;
    if (!layout) return 0;
    // An eight-colour picture is stored with 4 bits and a colour count, so reporting 3 lets it
    // pass unchanged on a 3-bit panel.
    if (layout->bitCount == 4 && layout->usedColours != 0) return 3;
    return layout->bitCount;
}

int BitsOf(HGLOBAL image) {
    const auto layout = image ? model::ReadDibLayout(win32::resolve(image, GlobalSize(image))) : std::nullopt;
    return layout ? layout->bitCount : 0;
}

}  // namespace

CDynGraphListBox::~CDynGraphListBox() = default;

int CDynGraphListBox::PanelDepth() const { return m_pPanel && m_pPanel->HasColour() ? m_pPanel->ColourBits() : 1; }

// An index out of range, such as the -1 of an empty selection, gives 0 just like a blank frame.
HGLOBAL CDynGraphListBox::GetFrameImage(int index) const {
    if (index < 0 || index >= GetCount()) return 0;
    return static_cast<HGLOBAL>(GetItemData(index));
}

CString CDynGraphListBox::GetFrameName(int index) const {
    CString name;
    // The base version is named outright: this class's GetItemText returns the numbered text and
    // itself calls GetFrameName, so a virtual call would never end.
    if (index >= 0 && index < GetCount()) const_cast<CDynGraphListBox*>(this)->CImageListBox::GetItemText(index, name);
    return name;
}

// The text drawn, not the stored name: index 0 with offset 1 and the name PUMP gives "1 : PUMP".
BOOL CDynGraphListBox::GetItemText(int index, CString& text) {
    const CString name = GetFrameImage(index) ? GetFrameName(index) : ModuleString(IDS_GRAPHLIB_BLANK);
    text.Format("%d : %s", index + m_nOffset, name.GetString());
    return TRUE;
}

// The items can still be read at this point, so the pictures are freed before the base class
// handles the message.
LRESULT CDynGraphListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY)
        for (int index = 0; index < GetCount(); ++index)
            if (const HGLOBAL image = GetFrameImage(index)) {
                GlobalFree(image);
                // Zeroed so that nothing reading the item afterwards finds a freed handle.
                SetItemData(index, 0);
            }
    return CImageListBox::WindowProc(message, wParam, lParam);
}

void CDynGraphListBox::FreeFrames() {
    for (int index = 0; index < GetCount(); ++index)
        if (const HGLOBAL image = GetFrameImage(index)) GlobalFree(image);
    ResetContent();
}

// Takes over the image and returns it or its reduced replacement; 0 comes back for a null image
// alone.
HGLOBAL CDynGraphListBox::FitImageToPanel(HGLOBAL image) {
    if (!image) return 0;
    const int depth = FittingDepthOf(image);
    const int panelDepth = PanelDepth();
    const bool colour = m_pPanel && m_pPanel->HasColour();
    // On a colour panel of depth 4 a 4-bit image passes and an 8-bit one is reduced. A monochrome
    // panel lets depths below 3 pass. An unreadable depth of 0 is not accepted as fitting.
    if (depth != 0 && (colour ? depth <= panelDepth : depth < 3)) return image;
    if (!m_pPanel) return image;
    const HGLOBAL converted = model::CurrentPictureServices().ChooseReducedDib(image, panelDepth, *m_pPanel);
    if (!converted) return image;  // Cancel keeps the image as it is
    GlobalFree(image);
    return converted;
}

// Owns the image in every case and frees it when the index is out of range. It must not be the
// handle the item already holds, because that one is freed before the new item goes in.
BOOL CDynGraphListBox::SetFrameImage(int index, LPCSTR name, HGLOBAL image) {
    if (index < 0 || index >= GetCount()) {
        if (image) GlobalFree(image);
        return FALSE;
    }
    const HGLOBAL fitted = FitImageToPanel(image);
    if (!fitted) return FALSE;
    if (const HGLOBAL old = GetFrameImage(index)) GlobalFree(old);
    DeleteItem(index);
    InsertItem(index, name, fitted);
    SetCurSel(index);
    return TRUE;
}

// The item is replaced by a blank one and not just removed, so later frames keep their numbers.
void CDynGraphListBox::ClearFrame(int index) {
    if (index < 0 || index >= GetCount()) return;
    if (const HGLOBAL old = GetFrameImage(index)) GlobalFree(old);
    DeleteItem(index);
    InsertItem(index, ModuleString(IDS_GRAPHLIB_BLANK), 0);
    SetCurSel(index);
}

void CDynGraphListBox::OnDeleteKey(int index) { ClearFrame(index); }

DROPEFFECT CDynGraphListBox::OnDragOverItem(COleDataObject* data, DWORD, CPoint point) {
    const bool offered = data && (data->IsDataAvailable(CF_HDROP) || data->IsDataAvailable(CF_DIB) ||
                                  data->IsDataAvailable(CF_BITMAP));
    const int index = ItemFromClientPoint(point);
    if (!offered || index < 0) return DROPEFFECT_NONE;
    HighlightDropItem(index);
    return DROPEFFECT_COPY;
}

void CDynGraphListBox::OnDragLeaveItem() { HighlightDropItem(-1); }

HGLOBAL CDynGraphListBox::LoadDroppedFile(HGLOBAL fileList, CString& name) {
    const auto paths = fileList ? win32::ui::readDropFiles(fileList) : std::nullopt;
    if (!paths || paths->empty() || paths->front().empty()) return 0;
    const std::string& path = paths->front();
    const HGLOBAL image = LoadImageFileAsDib(path.c_str(), this);
    if (image) name = std::filesystem::path(path).stem().string().substr(0, kNameLength).c_str();
    return image;
}

// A dropped picture's name: the "PavDibInfo" record's when the data has one
// (read within its field), else the dropped file's.
BOOL CDynGraphListBox::OnDropItem(COleDataObject* data, DROPEFFECT, CPoint point) {
    const int index = ItemFromClientPoint(point);
    if (!data || index < 0) return FALSE;
    CString name;
    HGLOBAL image = data->GetGlobalData(CF_DIB);
    if (!image && data->IsDataAvailable(CF_HDROP)) {
        if (const HGLOBAL files = data->GetGlobalData(CF_HDROP)) {
            image = LoadDroppedFile(files, name);
            GlobalFree(files);
        } else if (!data->Files().empty()) {
            const HGLOBAL block = win32::ui::makeDropFilesBlock(data->Files());
            image = LoadDroppedFile(block, name);
            if (block) GlobalFree(block);
        }
    }
    if (!image) return FALSE;
    static const UINT infoFormat = RegisterClipboardFormat(PAVDIBINFO_FORMAT_NAME);
    if (const HGLOBAL info = data->GetGlobalData(infoFormat)) {
        // The record comes from another program's data, so its size is checked before it is read,
        // and strnlen copes with a name that fills its field without a terminator.
        if (GlobalSize(info) >= sizeof(sPAVDIBINFO)) {
            const auto* record = static_cast<const sPAVDIBINFO*>(GlobalLock(info));
            name = CString(record->name, static_cast<int>(strnlen(record->name, sizeof record->name)));
            GlobalUnlock(info);
        }
        GlobalFree(info);
    }
    // Reduced before SetFrameImage, whose fitting step would find 24 bits deeper than the panel's
    // 16 and call ChooseReducedDib.
    if (PanelDepth() == kHighColourBits && BitsOf(image) == 24) {
        if (const HGLOBAL reduced = TransformTrueColorTo16Bpp(image, kHighColourBits, BI_BITFIELDS)) {
            GlobalFree(image);
            image = reduced;
        }
    }
    return SetFrameImage(index, name.Left(static_cast<int>(kNameLength)), image);
}
