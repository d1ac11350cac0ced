// The user's settings of a display type in "userset.dat" of the model
// folder: the default display font and the screen colours.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "win32/types.h"
#include "pavimomodel_export.h"

namespace panelfiles {

class PAVIMOMODEL_EXPORT CUserSet {
public:
    // The file of the model folder, or of `folder` when given.
    explicit CUserSet(int displayType, const std::string& folder = {});

    const std::string& Path() const { return path_; }
    const std::string& Section() const { return section_; }

    // At most 255 characters; none when missing or empty.
    std::optional<std::string> GetString(const char* key) const;
    std::optional<std::string> GetDefaultFont() const { return GetString("DefaultFont"); }
    bool WriteString(const char* key, const char* text) const;
    bool WriteDefaultFont(const char* text) const { return WriteString("DefaultFont", text); }
    // A colour only when the key holds one group of exactly three numbers.
    std::optional<std::array<LONG, 3>> GetColor(const char* key) const;

private:
    std::string path_;
    std::string section_;
};

}  // namespace panelfiles
