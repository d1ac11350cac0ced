#include "keypad/MirKeyDoc.h"

namespace keypad {

IMPLEMENT_DYNCREATE(CMirKeyDoc, CDocument)

void CMirKeyDoc::DeleteContents() {
    m_model.InitializeProperties();
    CDocument::DeleteContents();
}

}  // namespace keypad
