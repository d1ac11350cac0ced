// The document's key-macro lists as the macro commands and the project
// tree address them.
#include "shell/KeyMacroLists.h"
#include "shell/PavimoDoc.h"

namespace {
constexpr int kFirstSpecialCommand = 32812;
}

// 0 names the global keys, a number from 32812 a special page, any other
// number a page.
CMacroKeyDataVector* CPavimoDoc::GetKeyMacroList(int listId) {
    if (!m_pChunks || listId < 0) return nullptr;
    if (listId == 0) return &m_pChunks->KeyMacros().GlobalKeys();
    if (listId >= kFirstSpecialCommand) return m_pChunks->KeyMacros().GetSpecialPageKeyMacros(listId);
    // A page's list learns its page and table when the image is written;
    // the commands need them while the project is edited.
    CMacroKeyDataVector* list = GetPageKeyMacros(listId);
    if (list != nullptr) {
        list->SetContext(listId);
        list->SetTableId(GetKeyTableCode(listId));
    }
    return list;
}
