#include "catalogues/CStockObjCatWnd.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "afx/Exceptions.h"
#include "afxui/CFileDialog.h"
#include "mcat/CCatManager.h"
#include "mdutil/CDib.h"
#include "model/chunks/ObDataChunk.h"
#include "modelservices/PavimoDocServices.h"
#include "pageview/clipboard/ObjectClipboard.h"
#include "kernel/objects/ObjectKindTable.h"
#include "kernel/objects/PavOb.h"
#include "catalogues/CatalogueString.h"
#include "catalogues/resource.h"
#include "win32/clipformat.h"
#include "win32/memory.h"
#include "win32/path.h"

namespace {

constexpr const char* kStockObjectFilter = "StockObject Files (*.sob)|*.sob|All Files (*.*)|*.*||";
constexpr const char* kStockObjectExtension = "sob";
// Larger files are no stock objects; they are refused before they are read.
constexpr std::uintmax_t kMaxStockObjectFile = 64u << 20;
constexpr BYTE kKindShape = 33;
constexpr BYTE kShapeRect = 2;
constexpr BYTE kShapeOval = 3;
constexpr BYTE kShapeLine = 4;

struct KindName {
    BYTE kind;
    UINT text;
};
constexpr KindName kKindNames[] = {
    {0, IDS_KIND_FN_KEY},           {1, IDS_KIND_ASCII_KEY},         {2, IDS_KIND_PUSH_BUTTON},
    {3, IDS_KIND_ILLUMINATED_BUTTON}, {4, IDS_KIND_SWITCH},          {5, IDS_KIND_LIGHT},
    {6, IDS_KIND_GENERIC_BUTTON},   {8, IDS_KIND_TREND_WINDOW},      {9, IDS_KIND_METER},
    {10, IDS_KIND_TEXT},            {37, IDS_KIND_TEXT},             {11, IDS_KIND_TREND_TIME},
    {13, IDS_KIND_BITMAP},          {23, IDS_KIND_DATE_FIELD},       {24, IDS_KIND_TIME_FIELD},
    {25, IDS_KIND_DYN_GRAPHICS},    {26, IDS_KIND_ATTRIBUTE},        {27, IDS_KIND_BARGRAPH},
    {28, IDS_KIND_COLOR_BOX},       {29, IDS_KIND_NUMERIC_FIELD},    {30, IDS_KIND_MESSAGE_FIELD},
    {38, IDS_KIND_MESSAGE_FIELD},   {39, IDS_KIND_MESSAGE_FIELD},    {31, IDS_KIND_RECIPE_MENU},
    {OBTYPE_GROUP, IDS_KIND_GROUP},
};

UINT shapeName(BYTE shapeType, bool svgFormat) {
    switch (shapeType) {
    case kShapeRect: return svgFormat ? IDS_KIND_SVG_RECT : IDS_KIND_CHAR_RECT;
    case kShapeOval: return IDS_KIND_SVG_OVAL;
    case kShapeLine: return svgFormat ? IDS_KIND_SVG_LINE : IDS_KIND_CHAR_LINE;
    default: return IDS_KIND_SHAPE;
    }
}

bool projectOpen() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document && document->GetProject();
}

}  // namespace

const std::vector<const char*>& CStockObjCatWnd::PasteFormatOrder() {
    static const std::vector<const char*> order = {"PavDynOb",   "PavTCOb",    "PavDynGrphOb",   "PavFieldOb",
                                                   "PavTextOb",  "PavSVGOb",   "PavGroupOb",     "PavCharShapeOb",
                                                   "PavDibOb",   "PavIndLight", "PavTrendWndOb"};
    return order;
}

CString CStockObjCatWnd::GetStockObjectKindName(const CObDataChunk* chunk, UINT format) {
    if (!chunk) return CatalogueString(IDS_KIND_STOCK_OBJECT);
    auto* object = const_cast<CObDataChunk*>(chunk);
    const BYTE kind = object->GetKindCode();
    if (kind == kKindShape) {
        const sOBHDR* record = object->GetRecord();
        return CatalogueString(shapeName(record ? record->subKind : 0, format == ObFormatId(ObFormat::Svg)));
    }
    for (const KindName& entry : kKindNames)
        if (entry.kind == kind) return CatalogueString(entry.text);
    return CatalogueString(IDS_KIND_STOCK_OBJECT);
}

void CStockObjCatWnd::SetStockIcon(CCatalogueOb* entry, int size) {
    CBitmap picture;
    if (!picture.LoadBitmap(IDB_STOCK_OBJECT)) return;
    if (entry->SetIcon(reinterpret_cast<HBITMAP>(picture.GetSafeHandle()), nullptr))
        entry->SetIconBytes(entry->GetIconImage(), entry->GetIconMask(), size);
}

BOOL CStockObjCatWnd::MakeObjectIcon(CCatalogueOb* entry, CObDataChunk* chunk, int size) {
    std::unique_ptr<CPavOb> object = CreateEditorObject(chunk);
    if (!object) return FALSE;
    const model::Rect rect = object->GetRect();
    if (rect.Width() < size || rect.Height() < size) object->SetRect(model::Rect{0, 0, size - 2, size - 2});
    const HGLOBAL rendered = object->RenderToDib();
    CDib picture;
    const BOOL loaded = rendered && picture.Init(rendered);
    if (rendered) GlobalFree(rendered);
    if (!loaded) return FALSE;

    const HDC memory = ::CreateCompatibleDC(nullptr);
    const HBITMAP colour = ::CreateBitmap(size, size, 1, 24, nullptr);
    const HBITMAP mask = ::CreateBitmap(size, size, 1, 1, nullptr);
    CDC dc;
    dc.Attach(memory);
    const HGDIOBJ before = ::SelectObject(memory, reinterpret_cast<HGDIOBJ>(colour));
    HPALETTE previous = nullptr;
    if (CCatalogueOb::ms_pPalette && CCatalogueOb::ms_pPalette->GetSafeHandle()) {
        previous = ::SelectPalette(memory, *CCatalogueOb::ms_pPalette, FALSE);
        ::RealizePalette(memory);
    }
    ::SetStretchBltMode(memory, HALFTONE);
    const RECT square{0, 0, size, size};
    dc.FillSolidRect(&square, RGB(255, 255, 255));
    const int width = picture.GetWidth(), height = picture.GetHeight();
    // A picture larger than the icon is shrunk into it; a smaller one is centred unscaled.
    if (width > size || height > size)
        picture.Stretch(&dc, CPoint(0, 0), CSize(size - 2, size - 2));
    else
        picture.Display(&dc, CPoint((size - width) / 2, (size - height) / 2));
    if (previous) ::SelectPalette(memory, previous, FALSE);
    // The mask shows the icon inside a one-pixel frame.
    ::SelectObject(memory, reinterpret_cast<HGDIOBJ>(mask));
    dc.FillSolidRect(&square, RGB(255, 255, 255));
    const RECT inside{1, 1, size - 1, size - 1};
    dc.FillSolidRect(&inside, RGB(0, 0, 0));
    ::SelectObject(memory, before);
    dc.Detach();
    ::DeleteDC(memory);
    const BOOL made = entry->SetIcon(colour, mask);
    if (made) entry->SetIconBytes(entry->GetIconImage(), entry->GetIconMask(), size);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(colour));
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(mask));
    return made;
}

BOOL CStockObjCatWnd::MakeStockObjectEntry(UINT format, CCatalogueOb* entry, CObDataChunk* chunk, int count) {
    if (count == 1)
        entry->SetLabel(GetStockObjectKindName(chunk, format).GetString());
    else
        entry->SetLabel(chunk && chunk->GetKindCode() == OBTYPE_GROUP ? "Group object" : "Object collection");
    const int size = m_pManager ? m_pManager->GetAttributes().m_nIconSize : 50;
    if (!projectOpen() || count != 1 || !MakeObjectIcon(entry, chunk, size)) SetStockIcon(entry, size);
    return TRUE;
}

BOOL CStockObjCatWnd::MakeEntryOfBlock(std::span<const BYTE> block, UINT format, CCatalogueOb* entry) {
    // The archive takes page-object chunks only, with every count and length checked.
    ChunkArchiveContent content;
    if (ReadChunkArchive(block, 0, content) != ArchiveReadResult::Ok || content.chunks.empty()) return FALSE;
    CObDataChunk* first = content.chunks.front();
    if (format == 0) format = ObFormatId(ObFormatOfChunk(*first, content.hasPanel ? content.panel.graphic : true));
    MakeStockObjectEntry(format, entry, first, static_cast<int>(content.chunks.size()));
    CCatalogueOb::Data data;
    data.format = format;
    data.formatName = CCatalogueOb::FormatNameOf(format);
    data.extension = kStockObjectExtension;
    data.bytes.assign(block.begin(), block.end());
    entry->SetData(std::move(data));
    return TRUE;
}

BOOL CStockObjCatWnd::ReadStockObjectData(COleDataObject* data, UINT format, CCatalogueOb* entry) {
    const auto found = data ? data->Formats().find(format) : std::map<UINT, std::vector<BYTE>>::const_iterator{};
    if (data && found != data->Formats().end() && MakeEntryOfBlock(found->second, format, entry)) return TRUE;
    ShowMessage(IDS_CANNOT_PASTE_CLIPBOARD);
    return FALSE;
}

BOOL CStockObjCatWnd::DoPasteItem(COleDataObject* data, int index) {
    if (!EnsureCatalogueFile()) return FALSE;
    if (!data) return FALSE;
    UINT format = 0;
    for (const char* name : PasteFormatOrder()) {
        const UINT candidate = RegisterClipboardFormat(name);
        if (data->IsDataAvailable(candidate)) {
            format = candidate;
            break;
        }
    }
    if (format == 0) return FALSE;
    auto* entry = new CCatalogueOb(m_pManager->GetActiveCatalogue()->m_strPath);
    if (!ReadStockObjectData(data, format, entry)) {
        delete entry;
        return FALSE;
    }
    BeginCommand();
    // A catalogue that cannot be stored keeps nothing: the paste did not happen.
    const BOOL kept = InsertAndSave(entry, index, true);
    Invalidate();
    return kept;
}

BOOL CStockObjCatWnd::ImportFile(const CString& path) {
    const std::string native = win32::resolvePath(path.GetString());
    std::error_code error;
    const auto size = std::filesystem::file_size(native, error);
    std::ifstream in(native, std::ios::binary);
    if (error || !in) {
        CFileException failure(CFileException::fileNotFound, -1, path.GetString());
        failure.ReportError();
        return TRUE;
    }
    if (size > kMaxStockObjectFile) {
        ShowMessage(IDS_NO_PROJECT_INFORMATION);
        return TRUE;
    }
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        CFileException failure(CFileException::endOfFile, -1, path.GetString());
        failure.ReportError();
        return TRUE;
    }
    auto* entry = new CCatalogueOb(m_pManager->GetActiveCatalogue()->m_strPath);
    if (!MakeEntryOfBlock(bytes, 0, entry)) {
        delete entry;
        ShowMessage(IDS_NO_PROJECT_INFORMATION);
        return TRUE;
    }
    InsertAndSave(entry, -1, true);
    return TRUE;
}

BOOL CStockObjCatWnd::Import() {
    if (!EnsureCatalogueFile()) return FALSE;
    CFileDialog dialog(TRUE, kStockObjectExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT,
                       kStockObjectFilter, this);
    dialog.m_strInitialDir = m_strFolder;
    if (dialog.DoModal() != IDOK) return FALSE;
    BeginCommand();
    // A file that is refused is reported and the next one follows.
    BOOL any = FALSE;
    for (const CString& path : dialog.GetPathNames()) any = ImportFile(path) || any;
    Invalidate();
    return any;
}

BOOL CStockObjCatWnd::Export() { return ExportSelected(kStockObjectExtension, kStockObjectFilter); }
