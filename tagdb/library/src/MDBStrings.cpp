#include "MDBStrings.h"

#include <vector>

#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace mdb {

namespace {

HMODULE libraryModule() { return win32::moduleOfAddress(reinterpret_cast<const void*>(&loadString)); }

}  // namespace

CString loadString(UINT id) {
    std::vector<char> buffer(1024);
    const int copied = ::LoadString(libraryModule(), id, buffer.data(), static_cast<int>(buffer.size()));
    return copied > 0 ? CString(buffer.data(), copied) : CString();
}

CString formatString(UINT id, const CString& argument) {
    CString text;
    text.Format(loadString(id).GetString(), argument.GetString());
    return text;
}

int showMessage(const CString& text, UINT type) { return ::MessageBox(nullptr, text, "", type); }

}  // namespace mdb
