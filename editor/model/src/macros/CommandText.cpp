#include "CommandText.h"

#include <cstdarg>

#include "afx/CString.h"
#include "model/project/ModelStrings.h"

namespace model {

std::string FormatModelString(UINT id, ...) {
    const std::string format = LoadModelString(id);
    va_list args;
    va_start(args, id);
    CString text;
    text.FormatV(format.c_str(), args);
    va_end(args);
    return std::string(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

}  // namespace model
