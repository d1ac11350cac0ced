// What the data model reads of the editor's global state and of the page
// display model: the current layer that new objects take, the snap grid, and
// during a panel model change the character cell of the previous model.
#pragma once

#include "pavimoservices_export.h"

class CPageData;

namespace model {

struct CellSize {
    int width = 0;
    int height = 0;
};

class PAVIMOSERVICES_EXPORT EditorState {
public:
    virtual ~EditorState() = default;

    virtual unsigned CurrentLayer() const = 0;
    // Grid step in pixels while snap-to-grid is on; 0 when it is off.
    virtual int SnapGridStep() const = 0;
    // Character cell of the panel model the document shows before a change.
    virtual CellSize PreviousCellSize() const = 0;
    // The display model works in pixels.
    virtual bool IsPixelMode() const = 0;
    // The project setup's page height in text rows, as stored (may be below
    // the minimum that GetPageRowCount applies).
    virtual int PageRowWord() const = 0;
    // The current number of text rows that edit buffers take: the panel
    // model's rows unless the editor says otherwise.
    virtual int CurrentTextRows() const;
    // The page the editor shows (1-based).
    virtual int CurrentPageNumber() const { return 1; }
    // The page the editor shows; null when there is none.
    virtual CPageData* CurrentPage() const { return nullptr; }
    // The document is opening a project of its second file type (an older
    // project form whose panel settings are taken over from the model).
    virtual bool OpeningSecondFileType() const { return false; }
    // The number of pages the document uses: the limit of data-entry page
    // ranges.
    virtual int UsedPageCount() const { return 0; }
};

// Layer 0, no snapping, previous cell 6 x 8, no pixel mode until the editor
// installs its own.
PAVIMOSERVICES_EXPORT const EditorState& CurrentEditorState();
PAVIMOSERVICES_EXPORT void SetCurrentEditorState(const EditorState* state);

// The page height in text rows: the setup's row word, at least 32.
inline constexpr int kMinPageRows = 32;
PAVIMOSERVICES_EXPORT int GetPageRowCount();
// The rows a regular page's cell grid holds: the page's, below the panel's
// rows too, and the panel's at least.
PAVIMOSERVICES_EXPORT int PageGridRows(int panelRows);

// The multiple of step nearest to value, a half step going up.
PAVIMOSERVICES_EXPORT int RoundToStep(int value, int step);

}  // namespace model
