#include "reporttables/TransferTables.h"

#include <string>
#include <vector>

#include "rpproject/PackedImageView.h"

#include "reportshell/ReportText.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"
#include "rpproject/CTouchDesc.h"

IMPLEMENT_SERIAL(CTableDataTransfer, CRpTable, 1)
IMPLEMENT_SERIAL(CTableInterlockMailbox, CRpTable, 1)
IMPLEMENT_SERIAL(CTableNetworkConfiguration, CRpTable, 1)

namespace {

// The frame of the three tables: one title row, or two without a project.
void beginTable(CRpTable& table, int kind, bool loaded, float first, float second) {
    table.m_nNotFilled = 0;
    table.CreateGrid(loaded ? 1 : 2, 2);
    table.SetRowHeight(0, 20, 0);
    if (!loaded) table.SetRowHeight(1, 10, 0);
    table.SetColumnWidth(0, first);
    table.SetColumnWidth(1, second);
    table.MergeCells(0, 0, 0, 1);
    datatable::PostTitle(table, GetTableTypeName(kind));
    datatable::BordersOff(table);
}

void finishTable(CRpTable& table) {
    datatable::FinishTitleRow(table);
    datatable::FinishSettings(table, 1);
}

// An appended row merged over both columns holding `text`; the table counts as empty.
void appendNotice(CRpTable& table, const CString& text) {
    const int row = datatable::AppendRow(table);
    table.MergeCells(row, 0, row, 1);
    table.SetCellText(row, 0, text.GetString());
    table.m_bEmpty = 1;
}

// The buffer's name text: editor-form byte 289, 122 bytes earlier in the
// reader's form of the record.
constexpr std::size_t kReaderBufferName = 289 - 122;
constexpr std::size_t kBufferNameLimit = 1024;

CString decimal(long long number) {
    CString text;
    text.Format("%lld", number);
    return text;
}

// The labels of string 10238, split at the semicolons.
std::vector<CString> bufferLabels() {
    std::vector<CString> labels;
    const std::string all = LoadReportText(IDS_TREND_BUFFER_LABELS).GetString();
    std::size_t start = 0;
    for (std::size_t end; (end = all.find(';', start)) != std::string::npos; start = end + 1)
        labels.emplace_back(all.substr(start, end - start).c_str());
    labels.resize(7);
    return labels;
}

}  // namespace

void AppendReservedAreaRows(CRpTable& table, const CProject::RDASectionData& area, float indent) {
    datatable::AppendLabelRow(table, IDS_AREA_REFERENCE, area.reference, indent);
    datatable::AppendLabelRow(table, IDS_AREA_UPDATE_CYCLES, area.updateCycle, indent);
    const struct {
        UINT label;
        const CString& value;
    } items[] = {{IDS_AREA_NUMBER_OF_KEYS, area.numberOfKeys}, {IDS_TRIGGER_TIME, area.time},
                 {IDS_AREA_STATUS_WORD, area.statusWord},      {IDS_AREA_CURRENT_PAGE, area.currentPage},
                 {IDS_AREA_PAGE_REQUEST, area.pageRequest},    {IDS_AREA_NUMBER_OF_LEDS, area.numberOfLeds},
                 {IDS_AREA_READ_MODE, area.readMode}};
    for (DWORD bit = 0; bit < std::size(items); ++bit)
        if (area.rows & (1u << bit)) datatable::AppendLabelRow(table, items[bit].label, items[bit].value, indent);
}

// ---- transfer jobs

CTableDataTransfer::CTableDataTransfer() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

BOOL CTableDataTransfer::CheckEmpty(CProject* project) {
    m_bEmpty = !datatable::IsLoaded(project) || project->TJOBGetJobs() == 0 ? 1 : 0;
    return m_bEmpty;
}

void CTableDataTransfer::FillFromProject(CProject* project) {
    const bool loaded = datatable::IsLoaded(project);
    beginTable(*this, kKind, loaded, 60, 60);
    if (!loaded) {
        datatable::WriteMergedNotice(*this, kNotLoadedText);
    } else if (const int jobs = project->TJOBGetJobs(); jobs <= 0) {
        appendNotice(*this, LoadReportText(IDS_JOBS_NOT_DEFINED));
    } else {
        for (int job = 0; job < jobs; ++job) writeJob(*project, job);
    }
    finishTable(*this);
}

void CTableDataTransfer::writeJob(CProject& project, int job) {
    const int heading = datatable::AppendRow(*this);
    SetCellText(heading, 0, datatable::FormatNumber(IDS_JOB, job + 1).GetString());
    SetTextStyle(kScopeRow, heading, 0, 1);
    datatable::AppendLabelRow(*this, IDS_JOB_EXECUTION_MODE, project.TJOBGetExecutionMode(job), datatable::kLabelIndent);
    const int words = datatable::AppendLabelRow(*this, IDS_JOB_NUMBER_OF_WORDS, decimal(project.TJOBGetNumWords(job)),
                                                datatable::kLabelIndent);
    SetKeepWithNext(0, heading, words, 1);
    // On a panel network both ends are references; on one panel they are addresses.
    const bool network = project.IsNetwork();
    const int source = datatable::AppendLabelRow(*this, network ? IDS_ALARM_REFERENCES : IDS_JOB_SOURCE_ADDRESS,
                                                 project.TJOBSourceReference(job), datatable::kLabelIndent);
    datatable::AppendLabelRow(*this, network ? IDS_ALARM_REFERENCES : IDS_JOB_DESTINATION_ADDRESS,
                              project.TJOBDestinationReference(job), datatable::kLabelIndent);
    SetKeepWithNext(0, source, source, 1);
}

// ---- interlock mailbox

CTableInterlockMailbox::CTableInterlockMailbox() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

BOOL CTableInterlockMailbox::CheckEmpty(CProject* project) {
    m_bEmpty = !datatable::IsLoaded(project) || project->RDAGetReservedArea(RDA_MAILBOX).enabled != 1 ? 1 : 0;
    return m_bEmpty;
}

void CTableInterlockMailbox::FillFromProject(CProject* project) {
    const bool loaded = datatable::IsLoaded(project);
    beginTable(*this, kKind, loaded, 60, 60);
    m_bSectionUsed = 0;
    if (loaded) {
        m_nCurrentRow = 1;
        AddSection(RDA_MAILBOX, project);
    } else {
        datatable::WriteMergedNotice(*this, kNotLoadedText);
    }
    if (!m_bSectionUsed) m_bEmpty = 1;
    finishTable(*this);
}

void CTableInterlockMailbox::AddSection(int type, CProject* project) {
    if (!project) return;
    const CProject::RDASectionData area = project->RDAGetReservedArea(type);
    datatable::AppendLabelRow(*this, IDS_AREA_STATUS, area.status);
    if (area.enabled == 1) {
        m_bSectionUsed = 1;
        AppendReservedAreaRows(*this, area, 0);
    }
    m_nCurrentRow = GetRowCount();
}

// ---- trend buffers

CTableNetworkConfiguration::CTableNetworkConfiguration() {
    m_nNotFilled = 1;
    m_strTitle = GetTableTypeName(kKind);
}

CString CTableNetworkConfiguration::missingText(CProject* project, int& count) {
    count = 0;
    if (!datatable::IsLoaded(project)) return kNotLoadedText;
    if (!project->IsTouches()) return LoadReportText(IDS_TRENDS_NOT_SUPPORTED);
    if (!project->AreTrendBuffersSupported()) return LoadReportText(IDS_TREND_BUFFERS_NOT_SUPPORTED);
    count = project->PrepareAllTrendBufferList();
    return count > 0 ? CString() : LoadReportText(IDS_TREND_BUFFERS_NOT_DEFINED);
}

BOOL CTableNetworkConfiguration::CheckEmpty(CProject* project) {
    int count = 0;
    m_bEmpty = missingText(project, count).IsEmpty() ? 0 : 1;
    return m_bEmpty;
}

void CTableNetworkConfiguration::FillFromProject(CProject* project) {
    beginTable(*this, kKind, false, 45, 100);
    SetRowHeight(1, 6, 0);
    MergeCells(1, 0, 1, 1);
    int count = 0;
    if (const CString missing = missingText(project, count); !missing.IsEmpty()) {
        SetCellText(1, 0, missing.GetString());
        m_bEmpty = 1;
    } else {
        datatable::AppendLabelRow(*this, IDS_TREND_BUFFER_COUNT, decimal(count));
        // A list that ends early ends the rows there.
        for (int i = 0; i < count; ++i) {
            CTouchDesc* buffer = project->GetNextCommonObject();
            if (!buffer) break;
            AddTrendBuffer(project, buffer);
        }
    }
    finishTable(*this);
}

CString TrendBufferName(const CTouchDesc& buffer) {
    if (!buffer.HasRecord()) return CString();
    const DWORD pointer = rpproject::BlockView(buffer.Record()).dword(kReaderBufferName);
    return pointer ? CString(rpproject::BlockView::at(pointer).text(0, kBufferNameLimit).c_str()) : CString();
}

void CTableNetworkConfiguration::AddTrendBuffer(CProject* project, CTouchDesc* buffer) {
    if (!project || !buffer) return;
    const int heading = datatable::AppendRow(*this);
    MergeCells(heading, 0, heading, 1);
    SetTextStyle(kScopeCell, heading, 0, 1);
    const CString name = TrendBufferName(*buffer);
    const int languages = project->EnumSelectedLanguages();
    for (int k = 0; k < languages; ++k) {
        const int row = k == 0 ? heading : datatable::AppendRow(*this);
        if (k > 0) {
            MergeCells(row, 0, row, 1);
            SetTextStyle(kScopeCell, row, 0, 1);
        }
        CString text = project->GetLangString(name.GetString(), project->GetSelectedLanguage(k));
        if (languages > 1) text += datatable::LanguageSuffix(*project, k);
        SetCellText(row, 0, text.GetString());
    }
    const std::vector<CString> labels = bufferLabels();
    auto reference = [buffer](trBufferReferenceType type) {
        bool isAddress = false;
        return buffer->GetTrendBufferReferenceStr(type, isAddress, false);
    };
    datatable::AppendLabelRow(*this, labels[0], buffer->getTrendBufferType());
    datatable::AppendLabelRow(*this, labels[1], decimal(buffer->getTrendBufferSize()));
    datatable::AppendLabelRow(*this, labels[2], reference(TRB_CONTROL_SOURCE));
    datatable::AppendLabelRow(*this, labels[3], buffer->getScalingRule());
    datatable::AppendLabelRow(*this, labels[4], reference(TRB_SAMPLING));
    datatable::AppendLabelRow(*this, "Start Only Source Not Zero:", reference(TRB_START));
    datatable::AppendLabelRow(*this, labels[5], reference(TRB_STOP));
    datatable::AppendRow(*this);
}
