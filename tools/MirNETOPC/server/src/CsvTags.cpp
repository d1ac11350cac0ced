// The tags of the configuration as comma-separated lines:
//   item path, address text, blank + description, type name, format hex, address record hex
// A field holding "," or '"' is written in quotes with its quotes doubled,
// so such a description survives the way back.
#include "opcserver/Doc.h"

#include <afx/CStdioFile.h>
#include <afxui/CCmdUI.h>
#include <afxui/CFileDialog.h>
#include <afxui/CWinApp.h>
#include <opccore/SafeLock.h>
#include <win32/file.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Longer lines are refused rather than split into two.
constexpr int kMaxLine = 1024;
// Longer tag names are cut to this many characters on import.
constexpr int kMaxTagName = 256;

// Any type without a name of its own is written as "WORD", which typeOf reads back as VT_UI2.
const char* typeName(VARTYPE type)
{
    switch (type) {
    case VT_I2: return "INT";
    case VT_I4: return "LONG";
    case VT_R4: return "FLOAT";
    case VT_BSTR: return "STRING";
    case VT_BOOL: return "BOOL";
    default: return "WORD";
    }
}

// Compares without regard to case. An unknown or empty name gives VT_I2, so a line without a type
// field makes an integer tag.
VARTYPE typeOf(const CString& name)
{
    static const struct {
        const char* name;
        VARTYPE type;
    } kTypes[] = {{"BOOL", VT_BOOL}, {"INT", VT_I2},   {"WORD", VT_UI2},
                  {"LONG", VT_I4},   {"FLOAT", VT_R4}, {"STRING", VT_BSTR}};
    for (const auto& entry : kTypes)
        if (name.CompareNoCase(entry.name) == 0)
            return entry.type;
    return VT_I2;
}

// Writes two lower-case digits per byte without separators: the bytes 0x0A 0xFF become "0aff". The
// buffer of three holds the two digits and the terminator.
std::string hex(const BYTE* bytes, int count)
{
    std::string text;
    char pair[3];
    for (int k = 0; k < count; ++k) {
        std::snprintf(pair, sizeof pair, "%.2x", bytes[k]);
        text += pair;
    }
    return text;
}

// Returns 0 to 15, or -1 for a character that is no hexadecimal digit.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Two digits per byte from the start, at most `count` bytes; reading stops at
// the first pair that is not hexadecimal, and the bytes after it stay.
void readHex(const std::string& text, BYTE* bytes, int count)
{
    // Both digits of a pair must be there: "0af" fills one byte and the single "f" is ignored.
    for (int k = 0; k < count && 2 * k + 1 < static_cast<int>(text.size()); ++k) {
        const int high = hexDigit(text[2 * k]), low = hexDigit(text[2 * k + 1]);
        if (high < 0 || low < 0)
            return;
        bytes[k] = static_cast<BYTE>(high << 4 | low);
    }
}

// Fields without a comma or quote pass unchanged. The text 5" pipe becomes "5"" pipe", which
// splitFields turns back.
std::string quoted(const CString& field)
{
    const std::string text(field.GetString());
    if (text.find_first_of(",\"") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

// Splits at commas outside quotes. A field in quotes (after the blank that
// may precede it) loses the quotes and gets its doubled quotes back.
std::vector<std::string> splitFields(const std::string& line)
{
    // There is at least one field, and a comma at the end adds an empty one. For example,
    // P.T,"x,y", "a ""b""" gives three fields: P.T, then x,y, then a "b" with its leading blank
    // kept.
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (;;) {
        std::string field;
        std::size_t start = at;
        // The export puts a blank before the description, outside the quotes. It is kept in the
        // field so that quoted and plain descriptions reach the import in the same form, where one
        // blank is removed.
        if (start < line.size() && line[start] == ' ' && start + 1 < line.size() && line[start + 1] == '"')
            field = " ", ++start;
        if (start < line.size() && line[start] == '"') {
            std::size_t k = start + 1;
            for (; k < line.size(); ++k) {
                if (line[k] != '"') {
                    field += line[k];
                } else if (k + 1 < line.size() && line[k + 1] == '"') {
                    field += '"';
                    ++k;
                } else {
                    break;
                }
            }
            // Whatever stands between the closing quote and the next comma is dropped. If the
            // closing quote is missing, the search starts at the end of the line and the field
            // becomes the last one.
            const std::size_t comma = line.find(',', k);
            fields.push_back(field);
            if (comma == std::string::npos)
                return fields;
            at = comma + 1;
            continue;
        }
        const std::size_t comma = line.find(',', at);
        fields.push_back(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos)
            return fields;
        at = comma + 1;
    }
}

// Writes the group's own tags first and then its subgroups, depth first. The tree is walked
// without taking a lock here, so the caller must hold the document lock.
void writeGroup(std::string& text, const OTagGroup& group)
{
    // The tag name is appended straight to this prefix, with no separator added here.
    const CString prefix = group.GetFullName();
    for (const auto& tag : group.m_Tags) {
        const auto& networkTag = static_cast<const OMirNETDemoTag&>(*tag);
        const CMirakTag& reference = networkTag.m_Reference;
        // The format takes 4 hexadecimal digits for its 2 bytes and the address record 64 for its
        // 32.
        const std::string line = quoted(prefix + tag->m_strName) + "," + quoted(reference.GetAddressText()) + ", " +
                                 quoted(tag->m_strDescription) + "," + typeName(tag->m_vtDataType) + "," +
                                 hex(reference.m_Format, 2) + "," + hex(reference.GetPlcAddress(), 32) + "\r\n";
        text += line;
    }
    for (const auto& sub : group.m_Groups)
        writeGroup(text, *sub);
}

}  // namespace

void CDoc::ExportCsv(const CString& path)
{
    std::string text;
    {
        // The lock covers only the walk through the tree. Writing the file and showing a message
        // happen after it is released, so a slow disk does not hold up other users of the tree.
        auto guard = CSafeLockGuard(&CServerState::Get().m_DocumentLock, "Doc", __LINE__);
        writeGroup(text, m_Root);
    }
    // Made whole, so a failed export leaves the file that was there.
    if (!win32::replaceFileContents(path.GetString(), text))
        ServerMessage(GetLastError() == ERROR_DISK_FULL ? "File exception while writing." : "Unable to create file.",
                      MB_OK | MB_ICONEXCLAMATION);
}

// Each line updates the tag it names or creates it, along with any device or groups missing on the
// way. The document's current group serves as the cursor: for "A.B.C" it moves to device A, then
// to group B, and C is the tag name. A path without dots lands in whatever group is current. Lines
// imported before an error stay in the tree.
void CDoc::ImportCsv(const CString& path)
{
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead)) {
        ServerMessage("Unable to open file.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    int processed = 0;
    try {
        CString line;
        while (file.ReadString(line)) {
            if (line.GetLength() > kMaxLine)
                AfxThrowFileException(CFileException::genericException);
            std::string text(line.GetString());
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            // A blank line names no tag.
            if (text.empty())
                continue;
            const std::vector<std::string> fields = splitFields(text);
            // Missing fields at the end of a line read as empty, so a short line still names a tag
            // and leaves its address and format bytes as they are.
            auto field = [&](std::size_t k) { return k < fields.size() ? fields[k] : std::string(); };
            std::string itemPath = field(0);

            std::size_t dot = itemPath.find('.');
            if (dot != std::string::npos) {
                const CString deviceName(itemPath.substr(0, dot).c_str());
                ODevice* device = nullptr;
                for (auto& group : m_Root.m_Groups)
                    if (group->m_strName.CompareNoCase(deviceName) == 0)
                        device = static_cast<ODevice*>(group.get());
                if (!device) {
                    auto created = std::make_unique<ODevice>();
                    created->m_strName = deviceName;
                    // Polling takes the protocol from the driver record, so a
                    // new device gets the empty one loading would give it.
                    created->m_Params.m_pDriver = std::make_unique<CDeviceDriver>(0L);
                    OpenDevice(*created);
                    device = created.get();
                    // InsertDevice takes ownership only when it returns true, hence the release
                    // after it and not before.
                    if (InsertDevice(device)) {
                        created.release();
                        UpdateAllViews(nullptr, kHintAdded, device);
                        SetModifiedFlag();
                    }
                }
                SetCurrentGroup(device);
                itemPath.erase(0, dot + 1);
            }
            while ((dot = itemPath.find('.')) != std::string::npos) {
                // In import mode no dialog opens, and a group that already exists simply becomes
                // the current one.
                AddGroup(itemPath.substr(0, dot).c_str(), TRUE);
                itemPath.erase(0, dot + 1);
            }
            OTagGroup* group = m_pCurrentGroup;
            if (!group) {
                // Reached when the path has no device part and no group is current. The rest of
                // the file is not read.
                ServerMessage("IMPORT FAILED, No Device or Group Available.", MB_OK | MB_ICONEXCLAMATION);
                break;
            }
            const CString name(itemPath.substr(0, kMaxTagName).c_str());
            OMirNETDemoTag* tag = nullptr;
            for (auto& existing : group->m_Tags)
                if (existing->m_strName.CompareNoCase(name) == 0)
                    tag = static_cast<OMirNETDemoTag*>(existing.get());
            // Stays empty when the tag exists: that object is changed in place, so pointers to it
            // remain valid.
            std::unique_ptr<OMirNETDemoTag> created;
            if (!tag) {
                created = std::make_unique<OMirNETDemoTag>();
                tag = created.get();
            }
            std::string description = field(2);
            if (!description.empty() && description.front() == ' ')
                description.erase(0, 1);
            {
                // Held over the whole update, so that code taking the same lock never meets a tag
                // with only some of its fields changed. It is released before AddTagToGroup takes
                // the document lock.
                CSafeLockGuard guard(&CServerState::Get().m_ProtocolLock, "Doc", __LINE__);
                tag->m_vtDataType = typeOf(field(3).c_str());
                VariantChangeType(&tag->m_Value, &tag->m_Value, 0, tag->m_vtDataType);
                tag->m_strName = name;
                tag->m_strDescription = description.c_str();
                tag->m_pDevice = group->GetDevice();
                readHex(field(5), tag->m_Reference.GetPlcAddress(), 32);
                readHex(field(4), tag->m_Reference.m_Format, 2);
            }
            // A refused tag stays with the local pointer and is freed at the end of the pass.
            if (created && AddTagToGroup(tag, *group))
                created.release();
            ++processed;
        }
    } catch (CException* e) {
        e->Delete();
        ServerMessage("File exception while reading.", MB_OK | MB_ICONEXCLAMATION);
    }
    // The views are refreshed once for all tags, not line by line.
    if (processed > 0) {
        SetModifiedFlag();
        UpdateAllViews(nullptr, kHintTags);
    }
}

// Uses the open-file dialog for both directions; only an import insists that the file exists. The
// chosen path is stored in the document for the next re-export and saved with it, which is why the
// document counts as modified.
bool CDoc::AskCsvPath(const char* title, bool mustExist, CString& path)
{
    DWORD flags = OFN_HIDEREADONLY;
    if (mustExist)
        flags |= OFN_FILEMUSTEXIST;
    CFileDialog dialog(TRUE, "csv", nullptr, flags, "CSV Files (.csv)|*.csv||", AfxGetMainWnd());
    dialog.m_strTitle = title;
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    m_strLastCsv = path;
    SetModifiedFlag();
    return true;
}

void CDoc::OnExportCsv()
{
    CString path;
    if (AskCsvPath("Export CSV file", false, path))
        ExportCsv(path);
}

// Asks for a file only while no CSV path is known. The path may come from an earlier import as
// well as an export, since both go through AskCsvPath.
void CDoc::OnReexportCsv()
{
    if (m_strLastCsv.IsEmpty())
        OnExportCsv();
    else
        ExportCsv(m_strLastCsv);
}

void CDoc::OnImportCsv()
{
    CString path;
    if (AskCsvPath("Import CSV file", true, path))
        ImportCsv(path);
}

void CDoc::OnUpdateImportCsv(CCmdUI* ui)
{
    ui->Enable(!CServerState::Get().ClientsHoldObjects());
}
