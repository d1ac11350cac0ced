// The languages of a touch object's text: following the project's language
// edits and telling whether any language differs from the first.
#include "CLightMLStringBasic.h"
#include "modelservices/PavimoDocServices.h"
#include "model/touch/TouchCellData.h"

// A zero address comes back unchanged, so an object without text stays without one. Otherwise the
// text is unpacked into one string per language, edited, and copied to a new heap block before the
// old one is released. The caller must store the returned address, because the one passed in is no
// longer usable.
VADDR CTouchCellData::EditLanguages(VADDR text, const std::function<void(CLightMLStringBasic&)>& edit) {
    if (!text) return 0;
    CLightMLStringBasic languages(CString(HeapText(text).c_str()), ProjectLanguageCount());
    edit(languages);
    const VADDR edited = HeapCopy(static_cast<const char*>(languages.GetNormalized()));
    FreeText(text);
    return edited;
}

BOOL CTouchCellData::InsertLanguage(int position, int source) {
    sTOUCHREC& own = GetTouchRecord();
    own.text = EditLanguages(own.text, [&](CLightMLStringBasic& t) { t.InsertLanguage(position, source); });
    return TRUE;
}

void CTouchCellData::DeleteLanguage(int position) {
    sTOUCHREC& own = GetTouchRecord();
    own.text = EditLanguages(own.text, [&](CLightMLStringBasic& t) { t.DeleteLanguage(position); });
}

void CTouchCellData::MoveLanguage(int from, int to, int after) {
    sTOUCHREC& own = GetTouchRecord();
    const int count = ProjectLanguageCount();
    own.text = EditLanguages(own.text, [&](CLightMLStringBasic& t) {
        t.SetNumLangs(count);
        t.MoveLang(from, to, after != 0);
    });
}

bool CTouchCellData::HasLanguageVariants() const {
    const VADDR text = GetTouchRecord().text;
    if (!text) return false;
    const CLightMLStringBasic languages(CString(HeapText(text).c_str()), ProjectLanguageCount());
    bool anyText = false;
    for (int i = 0; i < languages.NumLanguages(); ++i) anyText |= !languages.GetLanguage(i).IsEmpty();
    // Text that is blank in all languages has no variants, even where the language faces differ.
    if (!anyText) return false;
    if (GetFontKind() == CHUNK_FONT_LANGUAGE) {
        // Each language may draw with its own face of the font table.
        model::PavimoDocServices* document = model::GetCurrentDoc();
        // Without a current document the faces are skipped and the strings alone decide.
        if (document) {
            const auto first = document->GetLanguageFace(0);
            for (int i = 1; i < ProjectLanguageCount(); ++i) {
                const auto face = document->GetLanguageFace(i);
                // A face present for one language and missing for the other counts as a
                // difference. The names and character sets are read only when both exist.
                if (face.has_value() != first.has_value() ||
                    (face && (face->faceName != first->faceName || face->charSet != first->charSet)))
                    return true;
            }
        }
    }
    // "Stop", "Stop", "Halt" gives true at the third language. With a single language the loop
    // never runs and the result is false.
    const CString first = languages.GetLanguage(0);
    for (int i = 1; i < languages.NumLanguages(); ++i)
        if (languages.GetLanguage(i) != first) return true;
    return false;
}
