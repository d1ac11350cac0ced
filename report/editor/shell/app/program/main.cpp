// The report editor program.
#include "reportapp/CReportPavimoApp.h"

int main(int argc, char** argv) { return ReportPavimoMain(argc, argv); }
