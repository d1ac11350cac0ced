/*
 * Reads a code file's type, version and build from fixed places in its name and composes a version
 * text from them. Both the parsing constructor and SetFrom end in buildVersionText, which must run
 * after any change to the numbers. The comparisons use the numbers, not the text.
 */
#include "memcard/CodeFileDesc.h"

#include <climits>
#include <cstring>
#include <string_view>

namespace {

// Only this much of a name is looked at.
constexpr std::size_t kReadLength = 256;

// The decimal number at `offset` (an optional sign, then digits); 0 when the
// name is shorter. Values are held within int.
int numberAt(std::string_view text, std::size_t offset) {
    // A name that ends early is no error; its missing numbers become 0.
    if (offset >= text.size()) return 0;
    std::size_t i = offset;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    long long value = 0;
    // Capping at each digit keeps the product far inside long long, however many digits follow.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
    return int(negative ? -value : value);
}

}  // namespace

CCodeFileDesc::CCodeFileDesc() = default;

CCodeFileDesc::CCodeFileDesc(const CCodeFileDesc& other) : CObject() { *this = other; }

CCodeFileDesc& CCodeFileDesc::operator=(const CCodeFileDesc& other) {
    m_versionText = other.m_versionText;
    m_build = other.m_build;
    m_compatibility = other.m_compatibility;
    m_mark = other.m_mark;
    m_subversion = other.m_subversion;
    m_version = other.m_version;
    m_firmwareType = other.m_firmwareType;
    m_source = other.m_source;
    return *this;
}

CCodeFileDesc::~CCodeFileDesc() = default;

CCodeFileDesc::CCodeFileDesc(const char* text) : m_source(text) {
    // The view points into m_source, so m_source must be set first and stay unchanged while it is
    // read.
    const std::string_view name(m_source.GetString(), std::min<std::size_t>(m_source.GetLength(), kReadLength));
    // For example, "ABCD05_123B07-02" gives type 5, version 123 / 100 = 1, subversion 23, mark B,
    // build 7 and compatibility 2, shown as "05/123B-02-07".
    m_firmwareType = numberAt(name, 4);
    m_version = numberAt(name, 7) / 100;
    m_subversion = numberAt(name, 8);
    m_mark = name.size() > 10 && name[10] != '-' ? static_cast<signed char>(name[10]) : ' ';
    m_build = numberAt(name, 11);
    m_compatibility = numberAt(name, 14);
    buildVersionText();
}

// m_source is left alone, so it need not match the new numbers.
void CCodeFileDesc::SetFrom(int build, int compatibility, signed char mark, int version, int subversion, int firmwareType) {
    m_build = build;
    m_compatibility = compatibility;
    m_mark = mark;
    m_version = version;
    m_subversion = subversion;
    m_firmwareType = firmwareType;
    buildVersionText();
}

void CCodeFileDesc::buildVersionText() {
    // A build of 0 is left out, which turns the text into "05/123B-02".
    if (m_build != 0)
        m_versionText.Format("%02d/%01d%02d%c-%02d-%02d", m_firmwareType, m_version, m_subversion, m_mark, m_compatibility,
                             m_build);
    else
        m_versionText.Format("%02d/%01d%02d%c-%02d", m_firmwareType, m_version, m_subversion, m_mark, m_compatibility);
}

// The source name and the version text do not count, so differently named files can be equal.
bool CCodeFileDesc::operator==(const CCodeFileDesc& other) const {
    return m_build == other.m_build && m_compatibility == other.m_compatibility && m_mark == other.m_mark &&
           m_subversion == other.m_subversion && m_version == other.m_version && m_firmwareType == other.m_firmwareType;
}

// The first difference decides, so version 2.00 beats 1.99. Firmware type and compatibility are
// ignored: two descriptions may be unequal although neither is greater.
bool CCodeFileDesc::operator>(const CCodeFileDesc& other) const {
    if (m_version != other.m_version) return m_version > other.m_version;
    if (m_subversion != other.m_subversion) return m_subversion > other.m_subversion;
    if (m_mark != other.m_mark) return m_mark > other.m_mark;
    return m_build > other.m_build;
}
