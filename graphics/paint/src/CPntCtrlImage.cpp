// How an image gets into and out of the canvas: adopting bitmaps in every
// form the image takes, new images of a size the user gives, cropping and
// extending, files, the editor's CDib objects, and the two ways transparent
// pixels are described (a monochrome mask, 1 = transparent, or a colour).
#include <array>

#include "mdutil/CDib.h"
#include "paint/CPntBitmapResizeDlg.h"
#include "paint/CPntCtrl.h"

namespace {

// Stands for "no transparent colour set"; GetMask answers it with a mask that marks nothing.
constexpr COLORREF kNoColour = 0xFFFFFFFF;
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The size and depth of a bitmap; FALSE when it cannot be read.
BOOL describe(HBITMAP bitmap, BITMAP& info) {
    // Cleared first, so a null or unreadable bitmap leaves zeros in `info` rather than stale
    // sizes. GetObject returns 0 on failure, which becomes FALSE here.
    info = BITMAP{};
    return bitmap && ::GetObject(reinterpret_cast<HGDIOBJ>(bitmap), sizeof(info), &info) != 0;
}

// A new monochrome bitmap holding `dib` drawn at (0, 0); null on failure.
HBITMAP monochromeCopyOf(CDib& dib) {
    if (dib.GetWidth() < 1 || dib.GetHeight() < 1) return nullptr;
    const HBITMAP mask = ::CreateBitmap(dib.GetWidth(), dib.GetHeight(), 1, 1, nullptr);
    const HDC memory = ::CreateCompatibleDC(nullptr);
    // Either of the two may have failed alone, so whichever was made is freed before giving up.
    if (!mask || !memory) {
        if (mask) ::DeleteObject(reinterpret_cast<HGDIOBJ>(mask));
        if (memory) ::DeleteDC(memory);
        return nullptr;
    }
    const HGDIOBJ old = ::SelectObject(memory, reinterpret_cast<HGDIOBJ>(mask));
    CDC dc;
    dc.Attach(memory);
    const BOOL drawn = dib.Display(&dc, CPoint(0, 0));
    // The wrapper has to let go of the handle here, because the device context is still needed to
    // put the old bitmap back and is deleted by hand below.
    dc.Detach();
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    if (!drawn) {
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(mask));
        return nullptr;
    }
    // The caller owns this bitmap and must delete it, as both CDib overloads below do.
    return mask;
}

// The standard colour chosen for masked pixels: scanning from the last entry
// down, each count below the smallest so far wins, and an unused colour ends
// the scan. So the highest-numbered unused colour is chosen, else the least
// used, the higher-numbered among equals.
int leastUsedStandardColour(const std::array<long, 16>& counts, long pixels) {
    // Starts at the number of pixels in the image, so a colour that fills the whole image is not
    // below it and is passed over. With counts[15] = 5, counts[14] = 0 and 100 pixels, entry 15
    // lowers the bound to 5, entry 14 lowers it to 0 and the scan stops with 14.
    long smallest = pixels;
    int chosen = 15;
    for (int i = 15; i >= 0; --i) {
        if (counts[static_cast<std::size_t>(i)] < smallest) {
            smallest = counts[static_cast<std::size_t>(i)];
            chosen = i;
        }
        // Nothing can be below zero, so the lower entries need no look.
        if (counts[static_cast<std::size_t>(i)] == 0) break;
    }
    return chosen;
}

}  // namespace

// Runs one way of filling m_Image and then Reset, whether or not the filling worked, because a
// failed attempt can also have altered the image. The caller gets the result of the filling. Every
// method that replaces the whole image should go through here.
template <typename Adopt>
BOOL CPntCtrl::adoptImage(Adopt adopt) {
    const BOOL result = adopt();
    Reset();
    return result;
}

BOOL CPntCtrl::SetBitmap(const BITMAPINFO* info, const void* bits) {
    return adoptImage([&] { return m_Image.SetBitmap(info, bits); });
}

BOOL CPntCtrl::SetBitmap(HBITMAP bitmap) {
    return adoptImage([&] { return m_Image.SetBitmap(bitmap, nullptr); });
}

BOOL CPntCtrl::SetBitmap(UINT resourceId) {
    return adoptImage([&] { return m_Image.SetBitmap(resourceId); });
}

BOOL CPntCtrl::SetBitmap(LPCSTR resourceName) {
    return adoptImage([&] { return m_Image.SetBitmap(resourceName); });
}

// A null or empty CDib is not ignored: it deletes the current image and returns FALSE, and Reset
// still follows. Callers that want to keep the image must check the CDib first.
BOOL CPntCtrl::SetBitmapFromCDib(CDib* dib) {
    return adoptImage([&] {
        if (!dib || !dib->m_pBMI || !dib->GetBits()) {
            m_Image.DeleteObject();
            return FALSE;
        }
        return m_Image.SetBitmap(dib->m_pBMI, dib->GetBits());
    });
}

BOOL CPntCtrl::CreateBitmap(int width, int height, int planes, int bitsPerPixel, const void* bits,
                            const LOGPALETTE* palette) {
    return adoptImage(
        [&] { return m_Image.CreateBitmap(width, height, planes, bitsPerPixel, bits, palette, m_pColorNames); });
}

// A failed load also ends in Reset, so callers cannot count on the canvas state being as it was
// before the call.
BOOL CPntCtrl::Load(LPCSTR path) {
    return adoptImage([&] { return m_Image.Load(path); });
}

// Does not go through adoptImage, since the image stays the same and the canvas state should
// survive a save.
BOOL CPntCtrl::Save(LPCSTR path) {
    const BOOL result = m_Image.Save(path);
    if (m_hWnd) Invalidate();
    return result;
}

// The one place where the size dialog is run, shared by PromptNewBitmap and Resize. Whatever
// closes it other than OK counts as a cancel.
BOOL CPntCtrl::askForSize(CPntBitmapResizeDlg& dialog) {
    return dialog.DoModal() == IDOK;
}

BOOL CPntCtrl::PromptNewBitmap(int width, int height, int bitsPerPixel) {
    CPntBitmapResizeDlg dialog(this);
    // A negative argument asks for the default, so (-1, -1, -1) offers 32 x 32 at 8 bits. Zero is
    // not negative and is handed to the dialog as it is.
    dialog.SetAttributes(width < 0 ? 32 : width, height < 0 ? 32 : height, bitsPerPixel < 0 ? 8 : bitsPerPixel);
    if (!askForSize(dialog)) return FALSE;
    // A size or depth the image refuses leaves the current image in place.
    CDIBSection trial;
    if (!trial.CreateBitmap(dialog.GetWidth(), dialog.GetHeight(), 1, dialog.GetBitsPerPixel())) return FALSE;
    // Freed before the real image is made, so that the two do not take up memory at the same time.
    trial.DeleteObject();
    return CreateBitmap(dialog.GetWidth(), dialog.GetHeight(), 1, dialog.GetBitsPerPixel(), nullptr, nullptr);
}

// Changes the size or depth of the current image, or offers a new one when there is none. A
// cancelled dialog returns before PreImageChange and so leaves no trace.
BOOL CPntCtrl::Resize() {
    if (!m_Image.IsValid()) return PromptNewBitmap(-1, -1, -1);
    CPntBitmapResizeDlg dialog(this);
    dialog.SetAttributes(m_Image.GetWidth(), m_Image.GetHeight(), m_Image.GetBitCount());
    const CRect whole(0, 0, m_Image.GetWidth(), m_Image.GetHeight());
    const CRect selection(m_rectSelection);
    // Cropping to a selection that covers the whole image would change nothing, so the button is
    // off for it.
    dialog.EnableCropButton(m_bShowSelectionRect && selection != whole);
    if (!askForSize(dialog)) return FALSE;
    // Has to come before m_Image.Resize, while the old pixels are still there.
    PreImageChange();
    // A crop takes its size and corner from the selection and ignores the size in the dialog,
    // though the dialog's depth still applies. A selection from (10, 20) to (50, 60) gives a 40 x
    // 40 image whose top left pixel was at (10, 20).
    const bool crop = dialog.CropToSelection() && m_bShowSelectionRect && selection != whole;
    const CSize size = crop ? selection.Size() : CSize(dialog.GetWidth(), dialog.GetHeight());
    const POINT origin = crop ? selection.TopLeft() : CPoint(0, 0);
    const BOOL result = m_Image.Resize(size.cx, size.cy, 1, dialog.GetBitsPerPixel(), &origin);
    SetImageChanged(TRUE);
    // The old selection was measured on the old size and could now lie outside the image.
    ResetSelectionRect();
    if (m_hWnd) {
        ResetScrollBars();
        Invalidate();
    }
    return result;
}

BOOL CPntCtrl::GetCDibFromBitmap(CDib* dib, BOOL flag) {
    if (!dib || !m_Image.IsValid()) return FALSE;
    CDC memory;
    if (!memory.Attach(::CreateCompatibleDC(nullptr))) return FALSE;
    HPALETTE oldPalette = nullptr;
    // On a palette device the image's palette must be selected and realized before the CDib reads
    // the pixels through this context.
    if (CDIBSection::UsesPalette(memory) && m_Image.GetPalette()->GetSafeHandle()) {
        oldPalette = ::SelectPalette(memory, *m_Image.GetPalette(), FALSE);
        ::RealizePalette(memory);
    }
    CBitmap section;
    // The bitmap is only lent to the wrapper for the Init call. Detach below gives it up again, so
    // that m_Image stays its one owner.
    section.Attach(reinterpret_cast<HGDIOBJ>(m_Image.GetSafeHandle()));
    const BOOL result = dib->Init(&memory, &section, 0, 0, flag);
    section.Detach();
    if (oldPalette) ::SelectPalette(memory, oldPalette, FALSE);
    ::DeleteDC(memory.Detach());
    return result;
}

// Builds the mask in m_Mask, which keeps ownership: the caller must not delete the handle, and the
// next call replaces it. Returns null when there is no image or a GDI object could not be made.
HBITMAP CPntCtrl::GetMask() {
    m_Mask.DeleteObject();
    if (!m_Image.IsValid()) return nullptr;
    const int width = m_Image.GetWidth(), height = m_Image.GetHeight();
    const HDC imageDC = ::CreateCompatibleDC(nullptr);
    const HDC maskDC = ::CreateCompatibleDC(nullptr);
    // The image is copied into a bitmap of its own depth first, so the background colour needed
    // for the conversion is set on a scratch context and not on the image's.
    const HBITMAP copy = ::CreateBitmap(width, height, 1, static_cast<UINT>(m_Image.GetBitCount()), nullptr);
    m_Mask.Attach(reinterpret_cast<HGDIOBJ>(::CreateBitmap(width, height, 1, 1, nullptr)));
    const bool made = imageDC && maskDC && copy && m_Mask.GetSafeHandle();
    if (made) {
        const HGDIOBJ oldCopy = ::SelectObject(imageDC, reinterpret_cast<HGDIOBJ>(copy));
        const HGDIOBJ oldMask = ::SelectObject(maskDC, m_Mask.GetSafeHandle());
        // With no transparent colour in force the mask is all 0, which means every pixel is
        // opaque.
        if (m_crTransparent == kNoColour || !m_bTransparent) {
            ::PatBlt(maskDC, 0, 0, width, height, BLACKNESS);
        } else {
            const HDC source = m_Image.GetMemoryDC();
            ::BitBlt(imageDC, 0, 0, width, height, source, 0, 0, SRCCOPY);
            m_Image.ReleaseMemoryDC();
            // Copying colour to monochrome turns the background colour white
            // and every other colour black.
            ::SetBkColor(imageDC, m_crTransparent);
            ::BitBlt(maskDC, 0, 0, width, height, imageDC, 0, 0, SRCCOPY);
        }
        ::SelectObject(maskDC, oldMask);
        ::SelectObject(imageDC, oldCopy);
    } else {
        // One of the other objects may have failed after the mask was made, and a mask without
        // content must not stay in m_Mask.
        m_Mask.DeleteObject();
    }
    if (copy) ::DeleteObject(reinterpret_cast<HGDIOBJ>(copy));
    if (maskDC) ::DeleteDC(maskDC);
    if (imageDC) ::DeleteDC(imageDC);
    return made ? static_cast<HBITMAP>(m_Mask) : nullptr;
}

BOOL CPntCtrl::GetCDibMask(CDib* dib) {
    if (!dib) return FALSE;
    const HDC screen = ::GetDC(nullptr);
    if (!screen) return FALSE;
    BOOL result = FALSE;
    // The call is made for its effect on m_Mask, which Init then reads; the returned handle serves
    // as the success test.
    if (GetMask()) {
        CDC dc;
        dc.Attach(screen);
        result = dib->Init(&dc, &m_Mask, 0, 1, 0);
        dc.Detach();
    }
    ::ReleaseDC(nullptr, screen);
    return result;
}

BOOL CPntCtrl::SetFixedTransparency(HBITMAP mask, COLORREF colour) {
    // A mask that does not cover the image exactly would paint pixels the
    // caller never marked: it is refused.
    BITMAP described;
    if (!m_Image.IsValid() || !describe(mask, described) || described.bmWidth != m_Image.GetWidth() ||
        described.bmHeight != m_Image.GetHeight())
        return FALSE;
    CDIBSection maskImage;
    if (!maskImage.SetBitmap(mask, nullptr)) return FALSE;
    // Both images stay in their memory contexts for the whole loop, and both are released on each
    // way out from here.
    if (!m_Image.GetMemoryDC() || !maskImage.GetMemoryDC()) {
        m_Image.ReleaseMemoryDC();
        maskImage.ReleaseMemoryDC();
        return FALSE;
    }
    // The mask may have any depth: a pixel that is not pure black counts as marked, even RGB(1, 0,
    // 0).
    for (int x = 0; x < m_Image.GetWidth(); ++x)
        for (int y = 0; y < m_Image.GetHeight(); ++y)
            if ((maskImage.GetPixel(x, y) & 0xFFFFFF) != kBlack) m_Image.SetPixel(x, y, colour);
    maskImage.ReleaseMemoryDC();
    m_Image.ReleaseMemoryDC();
    // Pixels that already had this colour become transparent along with the marked ones, so the
    // caller should pick a colour the image does not use.
    SetTransparentColor(colour);
    return TRUE;
}

// Turns the CDib into a temporary monochrome bitmap and leaves the size check to the HBITMAP
// overload. The bitmap is deleted here whatever the result.
BOOL CPntCtrl::SetFixedTransparency(CDib* mask, COLORREF colour) {
    if (!mask) return FALSE;
    const HBITMAP bitmap = monochromeCopyOf(*mask);
    if (!bitmap) return FALSE;
    const BOOL result = SetFixedTransparency(bitmap, colour);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return result;
}

// Like SetFixedTransparency, but picks the colour itself from the standard ones. Returns 1 when
// done, -1 when the mask cannot be described, and 0 for other refusals, including images deeper
// than 8 bits; a caller must not test for nonzero alone.
int CPntCtrl::SetTransparencyFromMask(HBITMAP mask) {
    if (!mask || !m_Image.IsValid() || m_Image.GetBitCount() > 8) return 0;
    BITMAP described;
    if (!describe(mask, described)) return -1;
    // Planes times bits per pixel is the true depth, and only 1 passes here, whereas
    // SetFixedTransparency takes deeper masks.
    if (described.bmPlanes * described.bmBitsPixel != 1 || described.bmWidth != m_Image.GetWidth() ||
        described.bmHeight != m_Image.GetHeight())
        return 0;
    CDIBSection maskImage;
    if (!maskImage.SetBitmap(mask, nullptr)) return 0;
    const int width = m_Image.GetWidth(), height = m_Image.GetHeight();
    std::array<long, 16> counts{};
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            // Marked pixels are about to be overpainted, so their present colours do not count as
            // used.
            if ((maskImage.GetPixel(x, y) & 0xFFFFFF) != kBlack) continue;
            const COLORREF pixel = m_Image.GetPixel(x, y) & 0xFFFFFF;
            for (std::size_t i = 0; i < counts.size(); ++i)
                if (ms_StdColours[i].colour == pixel) ++counts[i];
        }
    const COLORREF chosen = ms_StdColours[leastUsedStandardColour(counts, long(width) * height)].colour;
    // A second pass is needed because the colour is known only after all kept pixels are counted.
    // If the scan found an unused colour, no kept pixel turns transparent; otherwise those that
    // share the least used one do.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if ((maskImage.GetPixel(x, y) & 0xFFFFFF) != kBlack) m_Image.SetPixel(x, y, chosen);
    SetTransparentColor(chosen);
    return 1;
}

int CPntCtrl::SetTransparencyFromCDib(CDib* mask) {
    if (!mask) return 0;
    const HBITMAP bitmap = monochromeCopyOf(*mask);
    if (!bitmap) return 0;
    const int result = SetTransparencyFromMask(bitmap);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return result;
}
