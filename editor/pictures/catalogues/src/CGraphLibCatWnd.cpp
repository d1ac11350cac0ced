/*
 * Turns pasted bitmaps and picture files into catalogue objects, each with an icon and a CF_DIB
 * block, and draws them through an off-screen bitmap. Paste and import both call
 * EnsureCatalogueFile first, because new objects are built with the catalogue's path, and both end
 * in InsertAndSave, which takes over the object. OnCreated makes one halftone palette and lends it
 * to the objects through the static CCatalogueOb::ms_pPalette. A dragged object also carries a
 * record with a bitmap name for the open project.
 */
#include "catalogues/CGraphLibCatWnd.h"

#include <algorithm>
#include <cstring>

#include "afxui/CFileDialog.h"
#include "drawcore/BitmapDirectory.h"
#include "imaging/Dib.h"
#include "imaging/ImageFile.h"
#include "mcat/CCatManager.h"
#include "mdutil/CDib.h"
#include "modelservices/PavimoDocServices.h"
#include "paint/CDIBSection.h"
#include "catalogues/CatalogueString.h"
#include "catalogues/resource.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"

namespace {

constexpr int kHalftoneColours = 256;
// The picture files the imaging kit reads.
constexpr const char* kPictureFileFilter =
    "Image Files|*.bmp;*.dib;*.png;*.jpg;*.jpeg;*.gif;*.pbm;*.pgm;*.ppm;*.xbm;*.xpm|All Files (*.*)|*.*||";
constexpr std::size_t kBitmapNameLength = 8;

CString baseNameOf(const CString& path) {
    CString name = path.Mid(std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1);
    const int point = name.ReverseFind('.');
    return point >= 0 ? name.Left(point) : name;
}

// Null without a document or project; otherwise a pointer into the project itself, which the
// caller must not keep or free.
const sBITMAPTABLE* openProjectBitmaps() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    sPROJECT* project = document ? document->GetProject() : nullptr;
    return project ? &project->bitmapTable : nullptr;
}

}  // namespace

CGraphLibCatWnd::~CGraphLibCatWnd() {
    // Another window may have put its own palette there since, and that one must stay.
    if (CCatalogueOb::ms_pPalette == &m_palette) CCatalogueOb::ms_pPalette = nullptr;
}

UINT CGraphLibCatWnd::DibInfoFormat() {
    static UINT format = 0;
    // The same name gives the same number in every program. A failed registration leaves 0 and is
    // tried again on the next call.
    if (format == 0) format = RegisterClipboardFormat(PAVDIBINFO_FORMAT_NAME);
    return format;
}

sPAVDIBINFO CGraphLibCatWnd::MakeDibInfo(const CString& label) {
    sPAVDIBINFO record{};
    const sBITMAPTABLE* bitmaps = openProjectBitmaps();
    if (!bitmaps) return record;
    // "PumpStation" is cut to "PumpStat" before the search for a unique name; if that search gives
    // nothing, the cut name stays.
    std::string name(label.GetString(), std::min<std::size_t>(label.GetLength(), kBitmapNameLength));
    if (auto unique = draw::MakeUniqueBitmapName(*bitmaps, name)) name = *unique;
    // The record starts zeroed and its last byte is never written, so the name always ends in a
    // null.
    std::strncpy(record.name, name.c_str(), sizeof record.name - 1);
    return record;
}

BOOL CGraphLibCatWnd::DoCacheData(COleDataSource* source, CCatalogueOb* object) {
    if (!CCatWnd::DoCacheData(source, object)) return FALSE;
    const sPAVDIBINFO record = MakeDibInfo(object->GetLabel());
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, sizeof record);
    // Without memory the drag still goes ahead, only without the name record. Once cached, the
    // block belongs to the data source and must not be freed here.
    if (block) {
        std::memcpy(win32::resolve(block, sizeof record).data(), &record, sizeof record);
        source->CacheGlobalData(DibInfoFormat(), block);
    }
    return TRUE;
}

BOOL CGraphLibCatWnd::DoPasteItem(COleDataObject* data, int index) {
    if (!EnsureCatalogueFile()) return FALSE;
    // Only a device-independent bitmap is taken: a device-dependent one alone inserts nothing.
    if (!data || !data->IsDataAvailable(CF_DIB)) return FALSE;
    const HGLOBAL dib = data->GetGlobalData(CF_DIB);
    CDib picture;
    if (!dib || !picture.Init(dib)) {
        if (dib) GlobalFree(dib);
        return FALSE;
    }
    auto* object = new CCatalogueOb(m_pManager->GetActiveCatalogue()->m_strPath);
    object->SetLabel(CatalogueString(IDS_BITMAP_LABEL).GetString());
    object->SetIcon(picture, nullptr, m_pManager->GetAttributes().m_nIconSize);
    object->CopyGlobalData(CF_DIB, dib, "bmp");
    GlobalFree(dib);
    // Lets a refused store be told again, as an earlier command may have used up its one message.
    BeginCommand();
    // A catalogue that cannot be stored keeps nothing: the paste did not happen.
    const BOOL kept = InsertAndSave(object, index, true);
    Invalidate();
    return kept;
}

BOOL CGraphLibCatWnd::ImportFile(const CString& path) {
    imaging::Picture loaded;
    if (!imaging::loadFile(path.GetString(), loaded)) {
        // A file the imaging kit cannot read is not a picture: it is left out.
        ShowMessage(IDS_FILE_COULD_NOT_BE_OPENED);
        return FALSE;
    }
    const HGLOBAL dib = imaging::toDibHandle(loaded);
    CDib picture;
    if (!dib || !picture.Init(dib)) {
        if (dib) GlobalFree(dib);
        return FALSE;
    }
    auto* object = new CCatalogueOb(m_pManager->GetActiveCatalogue()->m_strPath);
    object->SetLabel(baseNameOf(path).GetString());
    object->CopyGlobalData(CF_DIB, dib, "bmp");
    object->SetIcon(picture, nullptr, m_pManager->GetAttributes().m_nIconSize);
    // The handle is this function's to free, here as on the failure path above.
    GlobalFree(dib);
    // Each object gets its own undo point, so a failed store undoes just that one.
    return InsertAndSave(object, -1, true);
}

BOOL CGraphLibCatWnd::Import() {
    if (!EnsureCatalogueFile()) return FALSE;
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT,
                       kPictureFileFilter, this);
    dialog.m_strInitialDir = m_strFolder;
    if (dialog.DoModal() != IDOK) return FALSE;
    // Called once before the loop, not in ImportFile: ten files for a catalogue that cannot be
    // stored give one message, not ten.
    BeginCommand();
    // The result is ignored so that one unreadable file does not stop the rest; Import returns
    // TRUE once files were chosen.
    for (const CString& path : dialog.GetPathNames()) ImportFile(path);
    Invalidate();
    return TRUE;
}

BOOL CGraphLibCatWnd::Export() { return ExportSelected("bmp", "Bitmap Files (*.bmp)|*.bmp|"); }

void CGraphLibCatWnd::PaintItems(CDC* dc) {
    if (!m_pCatalogue) {
        CCatWnd::PaintItems(dc);
        return;
    }
    const HDC screen = dc->GetSafeHdc();
    // Previous stays null when there is no palette, which also skips the realizing and the
    // restoring.
    const HPALETTE previous = m_palette.GetSafeHandle() ? ::SelectPalette(screen, m_palette, FALSE) : nullptr;
    if (previous) ::RealizePalette(screen);
    CRect client;
    GetClientRect(&client);
    const HDC memory = ::CreateCompatibleDC(screen);
    // Made from the screen's context, since a new memory context holds a monochrome bitmap and
    // would give a monochrome canvas. The minimum of 1 covers a window shrunk to nothing.
    const HBITMAP canvas = ::CreateCompatibleBitmap(screen, std::max(1, client.Width()), std::max(1, client.Height()));
    const HGDIOBJ before = ::SelectObject(memory, reinterpret_cast<HGDIOBJ>(canvas));
    CDC memoryDc;
    memoryDc.Attach(memory);
    memoryDc.FillSolidRect(&client, m_pManager->GetAttributes().m_crBackground);
    for (int i = 0; i < m_pCatalogue->GetSize(); ++i) PaintItem(&memoryDc, i);
    // Detached so that memoryDc's destructor does not delete the context, which is still needed
    // for the copy and deleted by hand.
    memoryDc.Detach();
    ::BitBlt(screen, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, before);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(canvas));
    ::DeleteDC(memory);
    if (previous) ::SelectPalette(screen, previous, FALSE);
}

BOOL CGraphLibCatWnd::OnCreated() {
    if (!CPavCatWnd::OnCreated()) return FALSE;
    CDIBSection::CreateHalftonePalette(m_palette, kHalftoneColours);
    // Set only after the palette exists; with several windows the one created last provides it.
    CCatalogueOb::ms_pPalette = &m_palette;
    return TRUE;
}

LRESULT CGraphLibCatWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PALETTECHANGED: {
        const LRESULT result = CPavCatWnd::WindowProc(message, wParam, lParam);
        // wParam names the window that changed the palette. Repainting after this window's own
        // change would realize the palette again and could go round endlessly.
        if (reinterpret_cast<HWND>(wParam) != m_hWnd) Invalidate();
        return result;
    }
    case WM_QUERYNEWPALETTE:
        // The repaint selects and realizes the palette in PaintItems; nothing is realized here.
        Invalidate();
        return CPavCatWnd::WindowProc(message, wParam, lParam);
    default: return CPavCatWnd::WindowProc(message, wParam, lParam);
    }
}
