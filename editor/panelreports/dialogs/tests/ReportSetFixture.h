// A report set over an empty image, with the reports a test asks for.
#pragma once

#include <memory>

#include "panelreports/PanelReports.h"
#include "panelreports/ReportImage.h"
#include "win32/memory.h"

namespace reporttest {

class ReportSet {
public:
    explicit ReportSet(int reports = 0, int languages = 1) : image_(NewReportImage()) {
        set_ = std::make_unique<CPanelReports>(*win32::resolveAs<sREPORTIMAGE>(image_), languages);
        for (int i = 1; i <= reports; ++i) set_->reports.push_back(std::make_unique<CReport>(i, 80, languages));
    }
    ~ReportSet() { FreeReportImageBlock(image_); }
    CPanelReports& operator*() { return *set_; }
    CPanelReports* operator->() { return set_.get(); }
    CPanelReports* get() { return set_.get(); }

private:
    VADDR image_;
    std::unique_ptr<CPanelReports> set_;
};

}  // namespace reporttest
