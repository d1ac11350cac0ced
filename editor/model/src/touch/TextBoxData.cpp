/*
 * Keeps a static text box whose record holds TEXTBOX_LINES heap texts behind the common touch
 * part. Records come in through CopyCommonFromRecord and leave through CopyRecordOut, and both
 * duplicate the texts, so two records do not share a block. StoreObjectRecord hands the image work
 * to StoreWholeRecord in the base class. The language methods edit the lines one by one, as each
 * line is a multi-language text of its own.
 */
#include "model/touch/TextBoxData.h"

#include <cstring>

#include "model/chunks/ChunkUtils.h"
#include "afx/CArchive.h"
#include "CLightMLStringBasic.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/TouchHost.h"
#include "win32/memory.h"

IMPLEMENT_SERIAL(CTextBoxData, CTouchCellData, 1)

CTextBoxData::CTextBoxData() {
    record_.touch.head.type = model::kTouchTextBox;
    SetDefaults();
}

CTextBoxData::~CTextBoxData() { FreeOwnBlocks(); }

void CTextBoxData::FreeOwnBlocks() {
    record_.touch.text = FreeText(record_.touch.text);
    for (int i = 0; i < TEXTBOX_LINES; ++i) record_.lines[i] = FreeText(record_.lines[i]);
}

bool CTextBoxData::IsSupportedByPanel(model::PavimoDocServices*, const model::PanelDescription& panel) const {
    return panel.HasTextObjects();
}

void CTextBoxData::SetDefaults() {
    InitTouchRecord(record_.touch);
    record_.touch.head.type = model::kTouchTextBox;
    // These lines must follow InitTouchRecord, which sets its own alignment, style and colours; on
    // a 16-colour panel the background goes from 8 to 15, the value of colourB.
    record_.touch.verticalAlign = TOUCHREC_FIXED_FONT;
    record_.touch.horizontalAlign = 1;
    record_.touch.style = 1;
    record_.touch.background = record_.touch.colourB;
    record_.touch.textBackground = TOUCHREC_TEXT_OPAQUE;
}

void CTextBoxData::CopyCommonFromRecord(const sTOUCHREC& source) {
    const auto& box = reinterpret_cast<const sTEXTBOXREC&>(source);
    // The own blocks go first because the memcpy below overwrites their handles. The source must
    // therefore be another record, not this object's own.
    FreeOwnBlocks();
    CTouchCellData::CopyCommonFromRecord(source);
    // The base copy has just settled the header and duplicated the text; both are put aside
    // because the raw copy would replace them with the source's header and the source's text
    // handle.
    const sOBHDR head = record_.touch.head;
    const VADDR text = record_.touch.text;
    std::memcpy(&record_, &box, sizeof record_);
    record_.touch.head = head;
    record_.touch.text = text;
    for (int i = 0; i < TEXTBOX_LINES; ++i) record_.lines[i] = DupText(box.lines[i]);
}

void CTextBoxData::CopyFrom(const CTouchCellData& other) {
    CTouchCellData::CopyFrom(other);
    if (const auto* box = dynamic_cast<const CTextBoxData*>(&other)) CopyCommonFromRecord(box->record_.touch);
}

void CTextBoxData::CopyRecordOut(sTOUCHREC& target) const {
    auto& out = reinterpret_cast<sTEXTBOXREC&>(target);
    std::memcpy(&out, &record_, sizeof out);
    out.touch.text = DupText(record_.touch.text);
    for (int i = 0; i < TEXTBOX_LINES; ++i) out.lines[i] = DupText(record_.lines[i]);
}

void CTextBoxData::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    StoreWholeRecord(image, project, pageNumber, model::kTouchTextBox);
}

void CTextBoxData::Serialize(CArchive& ar) {
    // The call goes to CObDataChunk and skips the CTouchCellData step, so the block that class
    // writes is not part of this layout.
    CObDataChunk::Serialize(ar);
    if (ar.IsStoring()) {
        ar << record_.word289 << record_.long291 << record_.word295 << record_.word297;
        // Two zero values hold eight bytes in the archive; loading has to read them too, or the
        // lines would start at the wrong place.
        ar << LONG{0} << LONG{0};
    } else {
        LONG reserved[2];
        ar >> record_.word289 >> record_.long291 >> record_.word295 >> record_.word297;
        ar >> reserved[0] >> reserved[1];
    }
    VADDR lines[TEXTBOX_LINES];  // aligned for the helper; the record's are packed
    std::memcpy(lines, record_.lines, sizeof lines);
    model::SerializeCharStringArray(lines, TEXTBOX_LINES, ar);
    std::memcpy(record_.lines, lines, sizeof lines);
}

BOOL CTextBoxData::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                     bool showMessage) {
    // The fonts come first: if they cannot be loaded, the box is marked invalid and the base
    // adaptation does not run.
    if (!model::CurrentTouchHost().LoadPanelTrueTypeFonts(panel)) {
        SetValid(FALSE);
        return FALSE;
    }
    return CTouchCellData::AdaptToPanelModel(document, panel, showMessage);
}

BOOL CTextBoxData::InsertLanguage(int position, int source) {
    for (int i = 0; i < TEXTBOX_LINES; ++i)
        record_.lines[i] = EditLanguages(record_.lines[i], [&](CLightMLStringBasic& t) { t.InsertLanguage(position, source); });
    return TRUE;
}

void CTextBoxData::DeleteLanguage(int position) {
    for (int i = 0; i < TEXTBOX_LINES; ++i)
        record_.lines[i] = EditLanguages(record_.lines[i], [&](CLightMLStringBasic& t) { t.DeleteLanguage(position); });
}

void CTextBoxData::MoveLanguage(int from, int to, int after) {
    const int count = ProjectLanguageCount();
    for (int i = 0; i < TEXTBOX_LINES; ++i)
        record_.lines[i] = EditLanguages(record_.lines[i], [&](CLightMLStringBasic& t) {
            // The language count is set before the move, so that both positions refer to a text
            // with the project's number of entries.
            t.SetNumLangs(count);
            t.MoveLang(from, to, after != 0);
        });
}
