/*
 * Lays out the picture directory as plain lists, reading slots but coding no pictures. Entries are
 * appended in file order, and their 1-based positions become the numbers in the language table, so
 * the order of the appends is part of the result. Picture and TrueType plans share one routine for
 * the per-language slots; icons belong to no language and are numbered directly.
 */
#include "DirectoryPlan.h"

namespace xsg {
namespace {

const PictureSlot* slotOf(const LanguageLists& lists, unsigned language, std::size_t j) {
    // A list shorter than the slot count is treated like a missing picture.
    if (language >= lists.languages.size() || j >= lists.languages[language].size()) return nullptr;
    return &lists.languages[language][j];
}

// Adds each language's slots; language 0 always gets its entries, a later
// language only its present own versions. Fills the language table with
// `fixed` leading entries j + 1 and then the per-language slots.
void addLanguageSlots(DirectoryPlan& plan, const LanguageLists& lists, bool withTable) {
    const std::size_t c = lists.slotsPerLanguage;
    std::vector<std::vector<DWORD>> own(plan.languages, std::vector<DWORD>(c, 0));
    for (unsigned language = 0; language < plan.languages; ++language) {
        for (std::size_t j = 0; j < c; ++j) {
            const PictureSlot* slot = slotOf(lists, language, j);
            const HGLOBAL picture = slot ? slot->picture : 0;
            plan.everySlot.push_back(picture);
            if (language > 0 && picture == 0) continue;
            plan.entries.push_back({picture, slot ? slot->width : WORD{0}, slot ? slot->height : WORD{0}, true});
            // Taken after the append, so numbers start at 1 and 0 is left to mean no own version.
            own[language][j] = static_cast<DWORD>(plan.entries.size());
        }
    }
    if (!withTable) return;
    for (unsigned language = 1; language < plan.languages; ++language) {
        for (std::size_t j = 0; j < plan.fixedSlots; ++j) plan.languageTable.push_back(static_cast<DWORD>(j + 1));
        for (std::size_t j = 0; j < c; ++j) {
            // With 3 fixed slots and 2 per language, language 0 owns entries 4 and 5. If language
            // 1 has only its second picture, that is entry 6 and its table reads 1, 2, 3, 4, 6.
            const DWORD fallback = static_cast<DWORD>(plan.fixedSlots + j + 1);
            plan.languageTable.push_back(own[language][j] ? own[language][j] : fallback);
        }
    }
}

}  // namespace

DirectoryPlan planPictureFile(const sPROJECT& project) {
    DirectoryPlan plan;
    plan.languages = languageCount(project);
    for (const PictureSlot& slot : secondTableSlots(project)) {
        plan.entries.push_back({slot.picture, slot.width, slot.height, false});
        plan.everySlot.push_back(slot.picture);
    }
    // Must be set before the language slots are added, since the fallback numbers count from it.
    plan.fixedSlots = plan.entries.size();
    const LanguageLists lists = languagePictureLists(project);
    plan.slotsPerLanguage = lists.slotsPerLanguage;
    addLanguageSlots(plan, lists, plan.languages >= 2);
    return plan;
}

DirectoryPlan planTrueTypeFile(const LanguageLists& lists, unsigned languages) {
    DirectoryPlan plan;
    plan.languages = languages;
    plan.slotsPerLanguage = lists.slotsPerLanguage;
    addLanguageSlots(plan, lists, languages >= 2 && lists.slotsPerLanguage >= 1);
    return plan;
}

DirectoryPlan planIconFile(const std::vector<PictureSlot>& icons, unsigned languages) {
    DirectoryPlan plan;
    plan.languages = languages;
    plan.slotsPerLanguage = icons.size();
    for (const PictureSlot& icon : icons) {
        plan.entries.push_back({icon.picture, icon.width, icon.height, false});
        plan.everySlot.push_back(icon.picture);
    }
    // Extra languages repeat the same numbers: two icons and three languages give 1, 2, 1, 2.
    if (languages >= 2 && !icons.empty())
        for (unsigned language = 1; language < languages; ++language)
            for (std::size_t j = 0; j < icons.size(); ++j) plan.languageTable.push_back(static_cast<DWORD>(j + 1));
    return plan;
}

}  // namespace xsg
