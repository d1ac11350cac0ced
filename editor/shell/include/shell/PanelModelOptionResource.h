// Resource numbers of the panel model choice of an uploaded project.
#pragma once

#define IDD_PANEL_MODEL_OPTION 648
#define IDC_PANEL_MODEL_OPTION_LIST 6437
#define IDC_PANEL_MODEL_OPTION_TEXT 6438
