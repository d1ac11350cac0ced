#include "mec/CPathStrPart.h"

#include <string>
#include <string_view>

namespace {

bool isSeparator(char ch) { return ch == '\\' || ch == '/'; }

// Length of the drive part: "C:" or "\\server\share".
std::size_t driveLength(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        return 2;
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        std::size_t end = path.find_first_of("\\/", 2);
        if (end == std::string_view::npos) return path.size();
        end = path.find_first_of("\\/", end + 1);
        return end == std::string_view::npos ? path.size() : end;
    }
    return 0;
}

// Position just after the last separator, or after the drive.
std::size_t nameStart(std::string_view path) {
    const std::size_t drive = driveLength(path);
    const std::size_t last = path.find_last_of("\\/");
    if (last == std::string_view::npos || last < drive) return drive;
    return last + 1;
}

std::size_t extensionStart(std::string_view path) {
    const std::size_t start = nameStart(path);
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos || dot < start ? path.size() : dot;
}

CString part(std::string_view path, std::size_t from, std::size_t to) { return CString(path.substr(from, to - from)); }

}  // namespace

const CString& CPathStrPart::text() const {
    static const CString empty;
    return path_ != nullptr ? *path_ : empty;
}

CString CPathStrPart::GetDrive() const {
    const std::string_view path = text().str();
    return part(path, 0, driveLength(path));
}

CString CPathStrPart::GetDirectory() const {
    const std::string_view path = text().str();
    return part(path, driveLength(path), nameStart(path));
}

CString CPathStrPart::GetPath() const {
    const std::string_view path = text().str();
    CString result = part(path, 0, nameStart(path));
    if (!result.IsEmpty() && !isSeparator(result[result.GetLength() - 1])) result += '\\';
    return result;
}

CString CPathStrPart::GetName() const {
    const std::string_view path = text().str();
    return part(path, nameStart(path), path.size());
}

CString CPathStrPart::GetTitle() const {
    const std::string_view path = text().str();
    return part(path, nameStart(path), extensionStart(path));
}

CString CPathStrPart::GetExt() const {
    const std::string_view path = text().str();
    return part(path, extensionStart(path), path.size());
}
