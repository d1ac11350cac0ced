// The state pictures of a touch object: prepared as pictures of the panel
// image, named after the document's bitmaps, taken from the project's
// bitmap table, and their colour depth on the panel.
#include <algorithm>
#include <cstring>

#include "model/chunks/ChunkUtils.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PavimoDocServices.h"
#include "model/touch/TouchCellData.h"
#include "win32/memory.h"

namespace {

constexpr BYTE kStyleFrame = 0;
constexpr BYTE kStyleFlat = 3;
constexpr BYTE kStyleCustomBitmap = 5;
constexpr BYTE kStyleWin95Bitmap = 7;
constexpr WORD kTransparency = 0x10;
// Pictures of touch objects are kept apart from the bitmap objects.
constexpr WORD kTouchPicture = 0x8100;
constexpr std::size_t kPictureNameLength = 8;

// 3 on an eight-colour panel, else 4.
int FourBitDepth(int colourCode) { return colourCode == 3 ? 3 : 4; }

// Views an array inside a table without owning it. A zero address, a zero count or memory that
// cannot be resolved gives an empty span, so callers must check the size before indexing.
template <typename T>
std::span<T> TableArray(VADDR address, std::size_t count) {
    if (!address || count == 0) return {};
    auto bytes = win32::resolve(address, count * sizeof(T));
    if (bytes.empty()) return {};
    return {reinterpret_cast<T*>(bytes.data()), count};
}

// The placement and the bitmap entry of a state's picture. A table read
// back from a project file names its pictures in the bitmap entries only
// (one placement each, in entry order), so a name that no placement holds
// is looked up among the entries' names, at most 8 characters as stored.
int FindStatePicture(const sBITMAPTABLE& table, const std::string& name, int& entry) {
    const int placement = model::FindNameInGroupedTable(table, name, entry);
    if (placement >= 0) return placement;
    entry = model::FindEntryName(table, name.substr(0, std::min(name.size(), kPictureNameLength)));
    // The entry number doubles as the placement number, so entry 3 is also placement 3. A negative
    // result tells the caller that the name was not found.
    return entry;
}

}  // namespace

// Either leaves the list untouched, when no state has a picture, or appends one item per state
// with null for the empty ones, so that positions match states. The pointers refer to the object's
// own bitmaps. Calling it also changes the object: names and attributes are rewritten on the way.
void CTouchCellData::GetBitmaps(std::vector<CBitmapData*>& list) {
    bool any = false;
    for (int state = 0; state < TOUCHREC_STATES; ++state) any |= GetStateDib(state) != 0;
    if (!any) return;
    for (int state = 0; state < TOUCHREC_STATES; ++state) {
        CBitmapData* bitmap = GetStateBitmap(state);
        const HGLOBAL dib = bitmap->GetDibHandle();
        if (!dib) {
            list.push_back(nullptr);
            continue;
        }
        bitmap->SetDibHandle(dib);  // reads the picture's properties again
        std::string name = GetPictureName(state);
        // One leading '#' is dropped and the shorter name is stored back, so "#LAMP" becomes
        // "LAMP" for later lookups too.
        if (!name.empty() && name[0] == '#') {
            name.erase(0, 1);
            SetPictureName(state, name);
        }
        // Only the bitmap gets the cut name; the state keeps the full one. "BACKGROUND" becomes
        // "BACKGROU" here.
        bitmap->SetBitmapName(name.substr(0, std::min(name.size(), kPictureNameLength)));
        // All attribute bits are cleared before the two below are set, so nothing is left from an
        // earlier use.
        bitmap->SetAttributeFlag(0xFFFF, false);
        bitmap->SetAttributeFlag(kTouchPicture, true);
        bitmap->SetAttributeFlag(kTransparency, stateTransparency_);
        const model::Size size = bitmap->GetDibSize();
        bitmap->SetRectExact({0, 0, size.cx, size.cy});
        list.push_back(bitmap);
    }
}

// Item i names state i. A null item clears the name, while states beyond the end of the list keep
// theirs.
void CTouchCellData::SetStateBitmaps(const std::vector<CBitmapData*>& list) {
    for (std::size_t i = 0; i < list.size() && i < TOUCHREC_STATES; ++i)
        SetPictureName(static_cast<int>(i), list[i] ? list[i]->GetBitmapName() : std::string());
}

void CTouchCellData::CollectBitmaps(CBitmapDataVector& list) {
    if (GetBitmapCount() < 1) return;
    std::vector<CBitmapData*> states;
    GetBitmaps(states);
    // Null items are dropped, so a position in this list no longer tells the state.
    for (CBitmapData* bitmap : states)
        if (bitmap) list.push_back(bitmap);
}

void CTouchCellData::RegisterBitmaps(model::PavimoDocServices* document) {
    if (GetBitmapCount() <= 0 || !document) return;
    CBitmapDB* database = document->GetBitmapDB();
    if (!database) return;
    std::vector<std::string> used;
    for (int state = 0; state < model::ClampStateCount(GetStateCount()); ++state) {
        CBitmapData* bitmap = GetStateBitmap(state);
        if (!bitmap || !bitmap->GetDibHandle()) continue;
        std::string name = GetPictureName(state);
        const bool fresh = std::find(used.begin(), used.end(), name) == used.end();
        // A name stays if it is filled in, not taken by an earlier state of this object, and known
        // to the database. Otherwise a bitmap with the same picture supplies the base for a unique
        // name; if there is none, the name remains as it was.
        if (name.empty() || !fresh || !database->FindByName(name)) {
            if (const CBitmapData* same = database->FindSameDib(*bitmap))
                name = database->MakeUniqueName(same->GetBitmapName(), used, same);
        }
        SetPictureName(state, name);
        // Kept names are recorded as well as new ones, so a later state repeating one is noticed.
        used.push_back(name);
    }
}

BOOL CTouchCellData::AddToDocument(model::PavimoDocServices* document) {
    // Runs first so that the names are settled before the base class adds the object.
    RegisterBitmaps(document);
    return CObDataChunk::AddToDocument(document);
}

void CTouchCellData::ResolveStateBitmaps(const sBITMAPTABLE& table) {
    switch (GetTouchRecord().style) {
        case 1: case 2: case 3: case 4: case 6: case 8: return;
        default: break;
    }
    const auto entries = TableArray<const sBITMAPENTRY>(table.bitmaps, table.bitmapCount);
    const auto placements = TableArray<const sBMPPLACEMENT>(table.placements, table.placementCount);
    bool transparencyTaken = false;
    for (int state = 0; state < model::ClampStateCount(GetStateCount()); ++state) {
        const std::string name = GetPictureName(state);
        if (name.empty()) continue;
        int entry = -1;
        const int placement = FindStatePicture(table, name, entry);
        // The entry number comes from a name search, so it is checked against the array really
        // resolved. A state that fails here keeps its present picture.
        if (placement < 0 || entry < 0 || static_cast<std::size_t>(entry) >= entries.size()) continue;
        CBitmapData* bitmap = GetStateBitmap(state);
        // The old picture is released before its handle is replaced, and the new one is a copy, so
        // the object does not share the table's handle.
        bitmap->FreeDib();
        bitmap->SetDibHandle(model::CopyDibHandle(entries[static_cast<std::size_t>(entry)].dib));
        bitmap->SetBitmapName(name.substr(0, std::min(name.size(), kPictureNameLength)));
        // The object has one transparency flag for all states. The first state whose placement has
        // a use decides it, and later ones load only their picture.
        if (transparencyTaken || static_cast<std::size_t>(placement) >= placements.size()) continue;
        const sBMPPLACEMENT& place = placements[static_cast<std::size_t>(placement)];
        const auto uses = TableArray<const sBMPUSE>(place.uses, place.useCount);
        if (uses.empty()) continue;
        stateTransparency_ = (uses[0].attribute & kTransparency) != 0;
        transparencyTaken = true;
    }
}

int CTouchCellData::GetColourDepth(int state) const {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    if (!panel.HasColour()) return 1;
    const int code = panel.ColourBits();
    const sTOUCHREC& own = GetTouchRecord();
    const bool meter = own.head.type == model::kTouchMeter;
    if (own.style == kStyleWin95Bitmap || own.style == kStyleCustomBitmap || meter) {
        // The Win95 style asks state 0 whatever state was requested.
        const CBitmapData* bitmap = GetStateBitmap(own.style == kStyleWin95Bitmap ? 0 : state);
        if (bitmap && bitmap->GetDibHandle()) {
            const int bits = bitmap->GetBitCount();
            // A 4-bit picture gives 3 on a panel with code 3, otherwise 4. A 1-bit picture is
            // raised to 4 when the code is above 3 and stays 1 otherwise. Other depths are
            // returned unchanged.
            return bits == 4 || (bits == 1 && code > 3) ? FourBitDepth(code) : bits;
        }
        // A picture style without a picture ends here, while a meter without one goes on to the
        // rules for plain styles.
        if (!meter) return FourBitDepth(code);
    }
    if (own.style == kStyleFlat || own.style == kStyleFrame) return 1;
    if (!panel.Has256ColourObjects()) return FourBitDepth(code);
    // Capped at 8, so a code of 16 still gives 8.
    return std::min(code, 8);
}

void CTouchCellData::CopyStateImageIndices(const CTouchCellData& other) {
    sTOUCHREC& own = GetTouchRecord();
    const sTOUCHREC& theirs = other.GetTouchRecord();
    // This object's own state count sets the range, clamped before indexing; entries beyond it
    // keep their values.
    for (int state = 0; state < model::ClampStateCount(GetStateCount()); ++state) own.stateImages[state] = theirs.stateImages[state];
}
