/*
 * Tells the macro dialogs how many languages the current project has and what they are called,
 * with usable answers even when no document or project is open.
 */
#include "macrodlg/ProjectLanguages.h"

#include "model/project/MLImp.h"
#include "modelservices/PavimoDocServices.h"

namespace macrodlg {

int ProjectLanguageCount() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    const sPROJECT* project = document ? document->GetProject() : nullptr;
    // No document, no project and a stored count below 2 all give 1.
    return project && project->languageCount > 1 ? project->languageCount : 1;
}

std::vector<std::string> ProjectLanguageNames() {
    std::vector<std::string> names;
    model::PavimoDocServices* document = model::GetCurrentDoc();
    if (sPROJECT* project = document ? document->GetProject() : nullptr) {
        CMLImp languages;
        if (languages.LoadFromImage(project)) names = languages.GetLanguageNames();
    }
    const auto count = static_cast<std::size_t>(ProjectLanguageCount());
    // Fits the names to the count: surplus names are dropped, missing ones become empty and get a
    // number below. Three languages with one loaded name "English" give "English", "Language 2",
    // "Language 3".
    names.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        if (names[i].empty()) names[i] = "Language " + std::to_string(i + 1);
    return names;
}

}  // namespace macrodlg
