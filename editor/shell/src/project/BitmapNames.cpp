/*
 * Names the bitmaps linked behind each head in the database: an image already seen in its chain
 * shares that bitmap's name, and a different one gets a name of its own.
 */
#include "shell/project/BitmapNames.h"

#include <algorithm>
#include <string>

CBitmapData* FindSameImage(const std::vector<CBitmapData*>& chain, const CBitmapData& linked) {
    const auto same = std::find_if(chain.begin(), chain.end(), [&](const CBitmapData* member) {
        return member != &linked && DibsEqual(member->GetDibHandle(), linked.GetDibHandle());
    });
    return same != chain.end() ? *same : nullptr;
}

void AssignBitmapNames(CBitmapDB& database) {
    // Passed to MakeUniqueName together with the wanted name, and carried across all chains.
    std::vector<std::string> assigned;
    for (CBitmapData* head : database) {
        if (!head) continue;
        std::vector<CBitmapData*> chain{head};
        for (CBitmapData* linked = head->nextSamePicture; linked; linked = linked->nextSamePicture) {
            if (const CBitmapData* same = FindSameImage(chain, *linked)) {
                if (!linked->retainName) linked->SetBitmapName(same->GetBitmapName());
            } else {
                // Measured against every other bitmap, its head included:
                // only its own name does not count against it.
                const std::string own = linked->GetBitmapName();
                linked->SetBitmapName({});
                const std::string name = database.MakeUniqueName(own, assigned, nullptr);
                linked->SetBitmapName(name);
                assigned.push_back(name);
            }
            // Added only after naming, so later links compare with it too: in A, B, B the third
            // takes the second's name.
            chain.push_back(linked);
        }
    }
}
