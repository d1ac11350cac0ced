// A data source offering one piece of data in several clipboard formats at
// once (a DIB and a private record, say), put on the clipboard as a whole.
#pragma once

#include <map>

#include "afx/afx.h"
#include "win32/types.h"
#include "win32ui/droptarget.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT COleDataSource : public CObject {
public:
    COleDataSource() = default;
    ~COleDataSource() override;
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // The source takes the block over; a second block for the same format
    // replaces (and frees) the first.
    void CacheGlobalData(UINT format, HGLOBAL data);
    // The cached block (still the source's); 0 when the format is not offered.
    HGLOBAL GetGlobalData(UINT format) const;
    BOOL IsDataAvailable(UINT format) const { return GetGlobalData(format) != 0; }
    int GetFormatCount() const { return int(data_.size()); }
    // Frees every cached block.
    void Empty();
    // Empties the clipboard and puts a copy of every format on it; FALSE when
    // the clipboard cannot be opened or a format is refused.
    BOOL SetClipboard();
    // Drags every cached format from the window that has the focus until it
    // is dropped or given up; the effect the target took.
    DROPEFFECT DoDragDrop(DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE);

private:
    std::map<UINT, HGLOBAL> data_;
};
