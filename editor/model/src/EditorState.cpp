/*
 * Keeps the borrowed pointer to the editor state, with a default of no snapping and 6 x 8 cells
 * behind it, and rounds to the grid.
 */
#include "model/services/EditorState.h"

namespace model {
namespace {

class DefaultEditorState final : public EditorState {
public:
    unsigned CurrentLayer() const override { return 0; }
    int SnapGridStep() const override { return 0; }
    CellSize PreviousCellSize() const override { return {6, 8}; }
    bool IsPixelMode() const override { return false; }
};

const DefaultEditorState defaultState;
const EditorState* currentState = nullptr;

}  // namespace

const EditorState& CurrentEditorState() { return currentState ? *currentState : defaultState; }

void SetCurrentEditorState(const EditorState* state) { currentState = state; }

// Rounds to the nearest step, halves upwards: 15 with step 10 gives 20, 14 gives 10.
int RoundToStep(int value, int step) {
    if (step <= 0) return value;
    return step * ((value + step / 2) / step);
}

}  // namespace model
