#include "tagbench/ImportFormatMgr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mec/MECPlcDriver.h"

namespace {

constexpr int kFormatBufferSize = 260;

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t first = 0;;) {
        const std::size_t end = text.find(separator, first);
        parts.push_back(text.substr(first, end == std::string_view::npos ? std::string_view::npos : end - first));
        if (end == std::string_view::npos) return parts;
        first = end + 1;
    }
}

std::string_view FieldOf(const std::vector<std::string_view>& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::string_view();
}

}  // namespace

void CImportFormatMgr::Reset() {
    m_nStartRow = 1;
    m_bGenericImport = 1;
    m_bCustomFileImport = m_bColumnFormats = m_bOldTagSupport = 0;
    m_strCustomFilters.Empty();
    m_strDriverFile.Empty();
    m_strFormats.Empty();
}

void CImportFormatMgr::LoadDriverFormats(const CString& driverFile) {
    Reset();
    m_strDriverFile = driverFile;
    if (!m_plcMgr.LoadDriver(driverFile) || m_plcMgr.GetDriver() == nullptr) return;
    MECPlcDriver& driver = *m_plcMgr.GetDriver();
    m_bCustomFileImport = driver.IsSplTagImportSupported() ? 1 : 0;
    if (m_bCustomFileImport) {
        char filters[kFormatBufferSize] = {};
        driver.ExpGetCustomTagFileFilters(filters, sizeof filters - 1);
        m_strCustomFilters = filters;
    }
    m_bOldTagSupport = driver.IsOldTagSupported() ? 1 : 0;
    m_bGenericImport = driver.IsGenericTagImportSupported() ? 1 : 0;

    int size = kFormatBufferSize;
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
    int answer = driver.ExpGetTagImportColumnOrderAndFormat(buffer.data(), &size, &m_bGenericImport);
    if (answer == -1 && size > 0) {
        // The driver said how much room its formats need.
        buffer.assign(static_cast<std::size_t>(size) + 1, '\0');
        answer = driver.ExpGetTagImportColumnOrderAndFormat(buffer.data(), &size, &m_bGenericImport);
    }
    m_bColumnFormats = answer > 0 ? 1 : 0;
    if (m_bColumnFormats) m_strFormats = CString(std::string_view(buffer.data(), std::strlen(buffer.data())));
}

int CImportFormatMgr::GetFormatNames(CStringList& names) const {
    names.RemoveAll();
    if (m_strFormats.IsEmpty()) return 0;
    for (std::string_view format : Split(m_strFormats.str(), '|'))
        names.AddTail(CString(FieldOf(Split(format, '&'), 0)));
    return 1;
}

void CImportFormatMgr::ApplyFormat(int index, ColumnList& importColumns) {
    importColumns = EmptyColumnList();
    const std::vector<std::string_view> formats = Split(m_strFormats.str(), '|');
    if (index < 0 || static_cast<std::size_t>(index) >= formats.size()) return;
    const std::vector<std::string_view> fields = Split(formats[static_cast<std::size_t>(index)], '&');
    const std::string_view options = FieldOf(fields, 2);
    if (options.find("IMPROW=") != std::string_view::npos) {
        const std::string number(options.substr(options.find('=') + 1));
        m_nStartRow = std::atoi(number.c_str());
    }
    const std::string_view columnList = FieldOf(fields, 1);
    if (columnList.empty()) return;
    const std::vector<std::string_view> tokens = Split(columnList, ';');
    const std::size_t count = std::min<std::size_t>(tokens.size(), kColumnSlots);
    for (std::size_t n = 0; n < count; ++n) importColumns[n] = CodeOfShortCode(tokens[n]);
}
