/*
 * Holds the editor state that the rest of the model asks, with a fixed default answering while no
 * state is installed, and derives page rows and grid rounding from it. The installed pointer is
 * only borrowed, so it must outlive its use.
 */
#include "modelservices/EditorState.h"

#include <algorithm>

#include "modelservices/PanelDescription.h"

namespace model {
namespace {

class DefaultEditorState final : public EditorState {
public:
    unsigned CurrentLayer() const override { return 0; }
    int SnapGridStep() const override { return 0; }
    CellSize PreviousCellSize() const override { return {6, 8}; }
    bool IsPixelMode() const override { return false; }
    int PageRowWord() const override { return 0; }
};

const DefaultEditorState defaultState;
const EditorState* currentState = nullptr;

}  // namespace

const EditorState& CurrentEditorState() { return currentState ? *currentState : defaultState; }

void SetCurrentEditorState(const EditorState* state) { currentState = state; }

int EditorState::CurrentTextRows() const { return CurrentPanelDescription().TextRows(); }

int GetPageRowCount() { return std::max(kMinPageRows, CurrentEditorState().PageRowWord()); }

int PageGridRows(int panelRows) { return std::max(panelRows, GetPageRowCount()); }

// A step of zero or less means no grid. Otherwise half a step is added before the truncating
// division: with step 8, 11 gives 8 and 12 gives 16.
int RoundToStep(int value, int step) {
    if (step <= 0) return value;
    return step * ((value + step / 2) / step);
}

}  // namespace model
