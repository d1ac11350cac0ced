#include "FileBytes.h"

#include "afx/CFile.h"
#include "win32/file.h"

std::optional<ByteVector> ReadFileBytes(const std::string& path) {
    CFile file;
    if (path.empty() || !file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary)) return std::nullopt;
    try {
        ByteVector bytes(file.GetLength());
        std::size_t done = 0;
        while (done < bytes.size()) {
            const UINT read = file.Read(bytes.data() + done, UINT(bytes.size() - done));
            if (read == 0) return std::nullopt;  // shorter than it said
            done += read;
        }
        file.Close();
        return bytes;
    } catch (CException* error) {
        error->Delete();
        file.Abort();
        return std::nullopt;
    }
}

bool WriteFileBytes(const std::string& path, const BYTE* data, std::size_t size) {
    if (path.empty() || (data == nullptr && size != 0)) return false;
    return win32::replaceFileContents(path, {reinterpret_cast<const char*>(data), size});
}

bool FileCanBeRead(const std::string& path) {
    CFile file;
    if (path.empty() || !file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary)) return false;
    file.Abort();
    return true;
}

std::string MakeTemporaryFile(const char* prefix) {
    char folder[MAX_PATH] = {};
    char name[MAX_PATH] = {};
    if (GetTempPath(MAX_PATH, folder) == 0 || GetTempFileName(folder, prefix, 0, name) == 0) return {};
    return name;
}

void RemoveFile(const std::string& path) {
    if (!path.empty()) DeleteFile(path.c_str());
}

std::string NameOfPath(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string FolderOfPath(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string TitleOfPath(const std::string& path) {
    const std::string name = NameOfPath(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
