/*
 * Lets a script function play the dialog: DoModal calls the one set for all instances and returns
 * its result, or IDCANCEL if none is set. The object owns the pictures in list_ until
 * TakeBitmapList hands them to the caller.
 */
#include "controls/CDynGraphDlg.h"

#include <utility>

#include "model/BitmapData.h"

namespace {

CDynGraphDlg::Script& NextScript() {
    static CDynGraphDlg::Script script;
    return script;
}

}  // namespace

CDynGraphDlg::CDynGraphDlg(sPROJECT*, const void*, DWORD, CWnd*) : list_(std::make_unique<CBitmapDataVector>()) {}

CDynGraphDlg::~CDynGraphDlg() {
    if (!list_) return;
    for (CBitmapData* picture : *list_) delete picture;
}

void CDynGraphDlg::SetBitmapList(const CBitmapDataVector* list, SIZE size) {
    for (CBitmapData* picture : *list_) delete picture;
    list_->clear();
    size_ = size;
    if (!list) return;
    // Null entries are kept, so positions match the source list.
    for (const CBitmapData* picture : *list) list_->push_back(picture ? new CBitmapData(*picture) : nullptr);
}

std::unique_ptr<CBitmapDataVector> CDynGraphDlg::TakeBitmapList() {
    // A new empty list takes its place because SetBitmapList uses list_ unchecked.
    return std::exchange(list_, std::make_unique<CBitmapDataVector>());
}

INT_PTR CDynGraphDlg::DoModal() { return NextScript() ? NextScript()(*this) : IDCANCEL; }

void CDynGraphDlg::SetScript(Script script) { NextScript() = std::move(script); }
