#pragma once
// The registry company key of this product build: string 22409 of the about-box
// library, a text that ends in a backslash ("Quen\" in the one we ship). Every
// program keeps its settings under "Software\" + this key + its own name, and the
// driver manager lists the plug-ins under it. The exchanger alone has a key of its
// own (its string 2000) and does not use this.

#include <string>

#include "pavabout/resource.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace pavabout {

// The key of the shipped about-box library: what every program takes when that
// library cannot be loaded, and what the driver manager starts with before a
// program has set its key.
inline constexpr char kShippedCompanyKey[] = "Quen\\";
inline constexpr char kAboutLibrary[] = "PavAbout.dll";

// What a program takes when the library loads but holds no company string.
enum class WithoutString {
    // Pavimo, TagBench and KeypadPavimo (its own key and the card program's path).
    ShippedKey,
    // ReportPavimo, for its registry key and its stored settings alike: an empty
    // maker text, so both then sit right under "Software\".
    Empty,
};

inline std::string CompanyKey(WithoutString without, const char* library = kAboutLibrary) {
    const HMODULE about = library != nullptr ? LoadLibrary(library) : nullptr;
    if (about == nullptr) return kShippedCompanyKey;
    char key[260] = "";
    const bool found = LoadString(about, IDS_REGISTRY_COMPANY, key, sizeof key) > 0;
    FreeLibrary(about);
    if (found) return key;
    return without == WithoutString::Empty ? std::string() : std::string(kShippedCompanyKey);
}

}  // namespace pavabout
