// The stored records of the report tree: the structure object, the report,
// its sections, pages and bands, each with its owned children.
#include <algorithm>
#include <cstddef>

#include "afx/CArchive.h"
#include "reportlayout/OwnedRecords.h"
#include "reportlayout/ReportTree.h"

namespace {

// A 32-bit value of a record.
LONG readLong(CArchive& ar) {
    LONG value = 0;
    ar >> value;
    return value;
}

}  // namespace

void CReportGraph::Serialize(CArchive& ar) {
    // The document is entered at index 1 before the file is written or read,
    // so the record holds only a reference to it.
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        ar.WriteObject(static_cast<const CObject*>(ar.m_pDocument));
        ar << m_strName;
        ar.WriteCount(static_cast<DWORD>(m_printSelection.size()));
        if (!m_printSelection.empty()) ar.Write(m_printSelection.data(), static_cast<UINT>(m_printSelection.size()));
        ar << m_bPrintSelectionValid;
        return;
    }
    const LONG version = readLong(ar);
    if (version != 1 && version != 2) AfxThrowArchiveException(CArchiveException::badSchema);
    CObject* document = ar.ReadObject(nullptr);
    if (static_cast<void*>(document) != ar.m_pDocument) {
        // An object made in the document's place belongs to no one.
        if (ar.LastObjectWasNew()) delete document;
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    CString name;
    ar >> name;
    std::vector<BYTE> selection;
    BYTE valid = 0;
    if (version == 2) {
        // Read a piece at a time: a count the file does not hold fails at
        // the file's end instead of asking for that much memory first.
        constexpr std::size_t kPiece = 64 * 1024;
        const std::size_t count = ar.ReadCount();
        while (selection.size() < count) {
            const std::size_t at = selection.size();
            const std::size_t piece = std::min(kPiece, count - at);
            selection.resize(at + piece);
            if (ar.Read(selection.data() + at, static_cast<UINT>(piece)) != piece)
                AfxThrowArchiveException(CArchiveException::endOfFile);
        }
        ar >> valid;
    }
    m_strName = name;
    m_printSelection = std::move(selection);
    m_bPrintSelectionValid = valid;
}

void CReport::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName;
        records::WriteOwnedList(ar, m_sections);
        return;
    }
    CString name;
    ar >> name;
    records::ReadOwnedList(ar, m_sections, RUNTIME_CLASS(CSection));
    m_strName = name;
}

void CSection::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << static_cast<LONG>(m_nKind) << static_cast<LONG>(m_nHidden);
        records::WriteOwnedList(ar, m_pages);
        return;
    }
    ar >> m_strName;
    m_nKind = readLong(ar);
    m_nHidden = readLong(ar);
    records::ReadOwnedList(ar, m_pages, RUNTIME_CLASS(CPage));
}

void CPage::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << static_cast<LONG>(m_nKind) << static_cast<LONG>(m_nReportFooter)
           << static_cast<LONG>(m_nReportHeader) << static_cast<LONG>(m_nSectionFooter)
           << static_cast<LONG>(m_nSectionHeader);
        ar << m_fTopMargin << m_fBottomMargin << m_fLeftMargin << m_fRightMargin;
        ar << static_cast<LONG>(m_nCoverHidden);
        records::WriteOwnedList(ar, m_elements);
        return;
    }
    ar >> m_strName;
    m_nKind = readLong(ar);
    m_nReportFooter = readLong(ar);
    m_nReportHeader = readLong(ar);
    m_nSectionFooter = readLong(ar);
    m_nSectionHeader = readLong(ar);
    m_fTopMargin = records::ReadMillimetres(ar);
    m_fBottomMargin = records::ReadMillimetres(ar);
    m_fLeftMargin = records::ReadMillimetres(ar);
    m_fRightMargin = records::ReadMillimetres(ar);
    m_nCoverHidden = readLong(ar);
    records::ReadOwnedList(ar, m_elements, RUNTIME_CLASS(CElement));
}

void CElement::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << m_fHeight << static_cast<LONG>(m_nKind);
        records::WriteOwnedList(ar, m_items);
        return;
    }
    ar >> m_strName;
    m_fHeight = records::ReadMillimetres(ar);
    m_nKind = readLong(ar);
    records::ReadOwnedList(ar, m_items, RUNTIME_CLASS(CBasicItem));
}
