// The meter instrument's Background page.
// The model's touch headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/MeterInstrumentData.h"

#include "touchobjects/TCMeterBkgdPpg.h"

#include <algorithm>
#include <vector>

#include "LookPaint.h"
#include "TouchModule.h"
#include "drawcore/PanelColours.h"
#include "controls/BitmapEditing.h"
#include "model/pages/BitmapData.h"
#include "model/chunks/ChunkUtils.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PavimoDocServices.h"
#include "mec/CFileListTree.h"
#include "mec/CMainViewerWnd.h"
#include "mec/CViewerList.h"
#include "objbase/ObPps.h"
#include "pageview/commands/PageEditHost.h"
#include "paint/CPavBmpEditDlg.h"
#include "paint/CPntCtrl.h"
#include "touchobjects/resource.h"
#include "touchobjects/TCCustomBmpPpg.h"
#include "touchobjects/TCPps.h"
#include "touchobjects/TCPageIds.h"
#include "win32/memory.h"
#include "win32/path.h"
#include "win32/user_settings.h"
#include "win32ui/commctrl.h"

using namespace touch;

namespace {

// The limit is applied when a file's base name is cut and again in StorePicture, so a name from
// the graphics library or the bitmap database is cut as well.
constexpr std::size_t kPictureNameBytes = 8;
constexpr DWORD kPictureViewerStyle = 0x1000000;
constexpr UINT kFileSelected = 33768;

// The stored name of a picture file: its base name, at most 8 characters.
std::string PictureNameOf(const CString& path) {
    // Only the last extension goes, and the cut to 8 characters comes after it: "gauge_round.bmp"
    // becomes "gauge_round" and then "gauge_ro". A dot in first place is kept, so ".bmp" does not
    // turn into an empty name.
    std::string name = win32::fileNameOf(path.GetString());
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return name.substr(0, kPictureNameBytes);
}

}  // namespace

// A picture can come from the tree, the Load button or the Edit button. All three ways end in
// StorePicture, followed by NotifyChanged.
BEGIN_MESSAGE_MAP(CTCMeterBkgdPpg, CPropertyPageExt)
    ON_BN_CLICKED(IDC_TC_MBKG_CUSTOM, OnCustomBackground)
    ON_BN_CLICKED(IDC_TC_MBKG_LOAD, OnLoad)
    ON_BN_CLICKED(IDC_TC_MBKG_EDIT, OnEdit)
    ON_NOTIFY(kFileSelected, IDC_TC_MBKG_TREE, OnFileSelected)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CTCMeterBkgdPpg::CTCMeterBkgdPpg(CMeterInstrumentData* data)
    : CPropertyPageExt(IDD_TC_METER_BACKGROUND, 0), m_pMeter(data) {}

// The viewer window was given the viewer list, so it is deleted before the list. Deleting a null
// pointer does nothing, but the DeleteAll call needs its own check.
CTCMeterBkgdPpg::~CTCMeterBkgdPpg() {
    delete m_pTree;
    delete m_pViewer;
    if (m_pViewers) m_pViewers->DeleteAll();
    delete m_pViewers;
}

BOOL CTCMeterBkgdPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    m_pTree = new CFileListTree;
    if (m_pTree->SubclassDlgItem(IDC_TC_MBKG_TREE, this)) {
        m_pTree->SetFilterExt("*.bmp");
        // No separator is added between this root and the meters folder below, so it has to come
        // from one of the two resource strings.
        const CString root = CString(win32::programFolder().c_str()) + "\\" + OwnString(IDS_TC_SYMBOLS_FOLDER);
        m_pTree->LoadTree(root);
        // The user's pictures, kept beside the shipped ones, are offered too.
        if (const std::string users = win32::userDataCopyOf(root.GetString()); !users.empty())
            m_pTree->AddRootFolder(users.c_str());
        const CString meters = root + OwnString(IDS_TC_METERS_FOLDER) + "\\";
        // If the meters folder is not found, the tree simply stays as loaded, with nothing opened
        // or selected here.
        if (HTREEITEM folder = m_pTree->FindFolder(meters, m_pTree->GetRootItem())) {
            m_pTree->Expand(folder, TVE_EXPAND);
            m_pTree->EnsureVisible(folder);
            m_pTree->SelectItem(folder);
        }
    }
    m_pViewers = new CViewerList;
    CString key = "Software\\";
    const CWinApp* app = AfxGetApp();
    key += app && app->m_pszAppName ? app->m_pszAppName : "Pavimo";
    key += "\\Viewers";
    // Without registered viewers one picture viewer is added by hand, so that the GetViewer call
    // below has an entry of that type to find.
    if (!m_pViewers->LoadFromRegistry(key.GetString()))
        m_pViewers->AddViewer(VIEWER_TYPE_LEAD, kPictureViewerStyle, OwnString(IDS_TC_IMAGE_FILTER).GetString());
    m_pViewer = new CMainViewerWnd;
    if (m_pViewer->SubclassDlgItem(IDC_TC_MBKG_VIEWER, this)) {
        m_pViewer->AddViewerList(*m_pViewers);
        m_pPictureViewer = m_pViewer->GetViewer(VIEWER_TYPE_LEAD);
        m_pViewer->SetViewer(m_pPictureViewer);
        // The colour tables are kept in members because SetColorInfo is given bare pointers into
        // them, which must not point at locals of this method.
        m_colours16 = draw::GetPaletteTable(4, 1);
        m_colours256 = draw::GetPaletteTable(8, 1);
        // The reduction table is filled only for an 8-bit panel that uses the alternative 256
        // colours. Otherwise it stays empty, and the lambda below passes an empty table as a null
        // pointer.
        const bool reduction = draw::PanelColourBits() == 8 && draw::PanelUsesAlternative256();
        m_reduction256 = reduction ? draw::Alternative256Colours() : model::ColourTable{};
        m_greys = draw::GetPaletteTable(3, 1);
        const auto table = [](const model::ColourTable& t) {
            return t.empty() ? nullptr : reinterpret_cast<const COLORREF*>(t.data());
        };
        m_pViewer->SetColorInfo(draw::PanelColourBits(), table(m_colours16), table(m_colours256), table(m_reduction256),
                                table(m_greys));
    }
    m_bInitialised = true;
    return TRUE;
}

void CTCMeterBkgdPpg::NotifyChanged() { NotifyObSheet(this); }

BOOL CTCMeterBkgdPpg::OnSetActive() {
    // The check box is derived from whether state 0 holds a picture. It must be set before
    // UpdateBackgroundControls, which reads it and frees the picture when it finds the box
    // unchecked.
    CheckDlgButton(IDC_TC_MBKG_CUSTOM, m_pMeter->GetStateDib(0) ? BST_CHECKED : BST_UNCHECKED);
    ShowPicture();
    UpdateBackgroundControls();
    return CPropertyPageExt::OnSetActive();
}

void CTCMeterBkgdPpg::ShowPicture() {
    if (!m_pViewer || !m_pViewer->GetSafeHwnd()) return;
    const HGLOBAL picture = m_pMeter->GetStateDib(0);
    if (picture && m_pPictureViewer) {
        // The viewer is selected again each time, because the other branch detaches it when there
        // is no picture to show.
        m_pViewer->SetViewer(m_pPictureViewer);
        m_pViewer->SetImage(picture);
    } else {
        m_pViewer->SetViewer(nullptr);
    }
}

// Clears the bitmap and the picture name held by the meter together, so that neither goes on
// naming a picture that is gone. The meter's name is cleared even when state 0 has no bitmap
// object.
void CTCMeterBkgdPpg::FreePicture() {
    if (CBitmapData* bitmap = m_pMeter->GetStateBitmap(0)) {
        bitmap->FreeDib();
        bitmap->SetBitmapName({});
    }
    m_pMeter->SetPictureName(0, {});
}

// Without a background of its own the meter draws none: the picture goes.
void CTCMeterBkgdPpg::UpdateBackgroundControls() {
    const bool custom = IsDlgButtonChecked(IDC_TC_MBKG_CUSTOM) == BST_CHECKED;
    for (UINT id : {IDC_TC_MBKG_LOAD, IDC_TC_MBKG_EDIT}) ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(id)), custom);
    if (m_pTree && m_pTree->GetSafeHwnd()) m_pTree->EnableWindow(custom);
    if (m_pViewer && m_pViewer->GetSafeHwnd()) m_pViewer->EnableWindow(custom);
    // Unchecking the box discards the picture at once, and checking it again does not bring it
    // back.
    if (!custom) {
        FreePicture();
        ShowPicture();
    }
}

// Only the click reports a change. OnSetActive runs the same update without NotifyChanged, so
// showing the page does not count as an edit.
void CTCMeterBkgdPpg::OnCustomBackground() {
    UpdateBackgroundControls();
    NotifyChanged();
}

// Takes over the handle: it ends up in the meter's bitmap or is freed here, so callers must not
// use or free it afterwards.
void CTCMeterBkgdPpg::StorePicture(HGLOBAL dib, const std::string& name) {
    dib = ToPanelDepth(dib);
    CBitmapData* bitmap = m_pMeter->GetStateBitmap(0);
    // This test comes before FreeDib, so an incomplete picture is dropped while the one already
    // stored stays in place.
    if (!bitmap || !IsWholeDib(dib)) {
        if (dib) GlobalFree(dib);
        return;
    }
    bitmap->FreeDib();
    bitmap->SetDibHandle(dib);
    const std::string shortName = name.substr(0, kPictureNameBytes);
    bitmap->SetBitmapName(shortName);
    m_pMeter->SetPictureName(0, shortName);
}

void CTCMeterBkgdPpg::OnFileSelected(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    const auto* selected = reinterpret_cast<const NMFILELISTTREE*>(header);
    if (selected && selected->path) TakeFile(selected->path);
}

void CTCMeterBkgdPpg::TakeFile(const CString& path) {
    if (!m_pViewer || !m_pViewer->GetSafeHwnd()) return;
    // The file is loaded into the page's own viewer, so no ShowPicture follows as it does in
    // OnLoad and OnEdit. A file that gives no picture clears the stored one.
    HGLOBAL picture = m_pViewer->LoadFile(path.GetString()) ? m_pViewer->GetPanelImage() : 0;
    if (picture) StorePicture(picture, PictureNameOf(path));
    else FreePicture();
    NotifyChanged();
}

void CTCMeterBkgdPpg::OnLoad() {
    GraphicsLibrary* library = CurrentGraphicsLibrary();
    HGLOBAL dib = 0;
    std::string name;
    // Leaving the library without a choice changes nothing and sends no notification.
    if (!library || !library->ChoosePicture(this, dib, name)) return;
    StorePicture(dib, name);
    ShowPicture();
    NotifyChanged();
}

void CTCMeterBkgdPpg::OnEdit() {
    const CStringArray names;
    CPavBmpEditDlg editor(&names, this);
    int bits = draw::PanelColourBits();
    HGLOBAL source = m_pMeter->GetStateDib(0);
    // A picture that is not whole counts as none, so editing then starts from a blank canvas.
    if (!IsWholeDib(source)) source = 0;
    bool loaded = false;
    if (source) {
        // The editor is loaded from a copy, which is freed straight after, so the meter's own
        // picture is untouched until StorePicture runs.
        HGLOBAL canvas = model::CopyDibHandle(source);
        loaded = controls::LoadPictureIntoEditor(canvas, editor);
        if (canvas) GlobalFree(canvas);
        bits = DibBitCount(source);
    } else {
        const model::Rect r = m_pMeter->GetRect().Normalized();
        HGLOBAL blank = 0;
        // The blank canvas takes the meter's size, but at least 1 by 1: a rectangle 0 wide and 40
        // high gives 1 by 40. It uses the panel's colour depth, whereas an existing picture keeps
        // its own.
        loaded = StartBlankCanvas(editor, std::max<LONG>(1, r.Width()), std::max<LONG>(1, r.Height()), bits, &blank);
        if (blank) GlobalFree(blank);
    }
    if (!loaded) return;
    controls::OfferEditorColours(editor, bits);
    const bool graphic = touch::GraphicPanel();
    if (graphic) {
        const LONG colour = m_pMeter->GetColour5();
        // The mask drops the top byte, leaving the three colour bytes of a COLORREF. Without a
        // stored colour the editor starts with transparency off.
        editor.SetTransparent(colour != model::kNoColour ? TRUE : FALSE,
                              colour != model::kNoColour ? static_cast<COLORREF>(colour) & 0xFFFFFFu : 0);
    }
    if (editor.DoModal() != IDOK) return;
    HGLOBAL edited = controls::PictureOfEditor(editor);
    if (!edited) return;
    std::string name = m_pMeter->GetPictureName(0);
    // An edited picture keeps its name. A new one gets the default name, made unique against the
    // database and the names of the other states; state 0 is left out because its picture is being
    // replaced. Without a database the default name is used as it is.
    if (!source) {
        name = OwnString(IDS_TC_NEW_BITMAP_NAME).GetString();
        PageEditHost* host = SheetEditHost(this);
        model::PavimoDocServices* services = host ? host->GetServices() : nullptr;
        std::vector<std::string> avoid;
        for (int state = 1; state < METER_STATES; ++state) avoid.push_back(m_pMeter->GetPictureName(state));
        if (CBitmapDB* database = services ? services->GetBitmapDB() : nullptr)
            name = database->MakeUniqueName(name, avoid, m_pMeter->GetStateBitmap(0));
    }
    StorePicture(edited, name);
    ShowPicture();
    if (graphic) {
        const CPntCtrl* canvas = editor.GetPaintControl();
        if (canvas && canvas->GetTransparent())
            m_pMeter->SetColour5(static_cast<LONG>(canvas->GetTransparentColor() & 0xFFFFFFu), bits);
    }
    NotifyChanged();
}
