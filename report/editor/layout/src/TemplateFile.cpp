#include "reportlayout/TemplateFile.h"

#include "reportlayout/CRpTable.h"
#include "reportlayout/OwnedRecords.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CFieldContainer.h"
#include "reportshell/CFontContainer.h"
#include "reportshell/ReportText.h"
#include "reporteditor/resource.h"

namespace reporttemplate {

namespace {

void showMessage(UINT id) { MessageBox(nullptr, LoadReportText(id), "", MB_OK); }

LONG readVersion(CArchive& ar) {
    LONG version = 0;
    ar >> version;
    if (version < kOldestFileVersion || version > kFileVersion) AfxThrowArchiveException(CArchiveException::badSchema);
    return version;
}

// An object of the class that the file must hold at this place; a null or a
// reference to an object read before is no such object.
template <class T>
std::unique_ptr<T> readOwned(CArchive& ar, const CRuntimeClass* wanted) {
    CObject* object = ar.ReadObject(wanted);
    records::CheckOwnable(ar, object, false);
    return std::unique_ptr<T>(static_cast<T*>(object));
}

// The document is index 1 of every template, entered and never written.
void enterDocument(CArchive& ar, CObject* document) {
    ar.m_pDocument = document;
    ar.MapObject(document);
}

}  // namespace

namespace {
// Only the GUI thread stores a document.
int g_comparedStores = 0;
}  // namespace

ComparedStore::ComparedStore() { ++g_comparedStores; }
ComparedStore::~ComparedStore() { --g_comparedStores; }
bool IsComparedStore() { return g_comparedStores > 0; }

void StoreTemplate(CArchive& ar, const StoredTemplate& stored) {
    enterDocument(ar, stored.document);
    SetTemplateFileVersion(kFileVersion);
    ar << kMagic << kFileVersion << kFileVersion;
    ar.WriteObject(stored.graph);
    ar.WriteObject(stored.report);
    ar << stored.path;
    ar.WriteObject(stored.styles);
    ar.WriteObject(stored.fields);
    GetDeviceInfo().Serialize(ar);
}

LoadResult LoadTemplate(CArchive& ar, CObject& document, LoadedTemplate& loaded) {
    enterDocument(ar, &document);
    DWORD magic = 0;
    ar >> magic;
    if (magic != kMagic) {
        showMessage(IDS_NOT_A_TEMPLATE);
        return LoadResult::kNotATemplate;
    }
    SetTemplateFileVersion(readVersion(ar));
    readVersion(ar);  // the second copy is only checked
    records::OwnedReadScope owned;
    LoadedTemplate read;
    read.graph = readOwned<CReportGraph>(ar, RUNTIME_CLASS(CReportGraph));
    read.report = readOwned<CReport>(ar, RUNTIME_CLASS(CReport));
    ar >> read.path;
    read.styles = readOwned<CFontContainer>(ar, RUNTIME_CLASS(CFontContainer));
    read.fields = readOwned<CFieldContainer>(ar, RUNTIME_CLASS(CFieldContainer));
    read.graph->SetDocument(nullptr, read.report.get());
    try {
        GetDeviceInfo().Serialize(ar);
    } catch (CDeviceInfoException* e) {
        e->Delete();
        showMessage(IDS_NO_PRINTER_INSTALLED);
    }
    loaded = std::move(read);
    return LoadResult::kLoaded;
}

}  // namespace reporttemplate
