// The report template file: the magic and the file version twice, then the
// structure object, the report tree, the template path, the named text
// styles, the project information fields and the printer record.
#pragma once

#include <memory>

#include "reportlayout_export.h"
#include "afx/CArchive.h"
#include "reportlayout/ReportTree.h"

class CFontContainer;
class CFieldContainer;

namespace reporttemplate {

inline constexpr DWORD kMagic = 0x01CBA33B;
// Written; and the oldest read.
inline constexpr LONG kFileVersion = 50;
inline constexpr LONG kOldestFileVersion = 42;

// What a document stores; nothing of it is owned.
struct StoredTemplate {
    CObject* document = nullptr;
    CReportGraph* graph = nullptr;
    CReport* report = nullptr;
    CString path;
    CFontContainer* styles = nullptr;
    CFieldContainer* fields = nullptr;
};

// What a read gives; the document takes it over only when the read ended well.
struct LoadedTemplate {
    std::unique_ptr<CReportGraph> graph;
    std::unique_ptr<CReport> report;
    CString path;
    std::unique_ptr<CFontContainer> styles;
    std::unique_ptr<CFieldContainer> fields;
};

// Writes version 50 with the process's printer record.
REPORTLAYOUT_EXPORT void StoreTemplate(CArchive& ar, const StoredTemplate& stored);

// While one lives, templates are stored to be compared with an earlier store
// of the same document, never to be written: what the clock alone changes (a
// "today" stamp's time, taken whenever the report is refreshed) is left out.
class REPORTLAYOUT_EXPORT ComparedStore {
public:
    ComparedStore();
    ~ComparedStore();
    ComparedStore(const ComparedStore&) = delete;
    ComparedStore& operator=(const ComparedStore&) = delete;
};
REPORTLAYOUT_EXPORT bool IsComparedStore();

enum class LoadResult { kLoaded, kNotATemplate };
// Reads versions 42 to 50 into `loaded` and the printer record into the
// process's printer. A file that does not begin with the magic shows 10049
// and gives kNotATemplate; a bad version, class or reference and a file that
// ends early throw the archive's failure with `loaded` untouched. With no
// printer installed at all, 10048 is shown and the rest is kept.
REPORTLAYOUT_EXPORT LoadResult LoadTemplate(CArchive& ar, CObject& document, LoadedTemplate& loaded);

}  // namespace reporttemplate
