// The probe's dialogs: settings with a plain edit, a subclassed one and a
// button that opens a second modal dialog; a question without a position, a
// centred one and a progress window, the last two shown from other threads.
#pragma once

#define IDD_PROBE_SETTINGS 200
#define IDC_PROBE_NAME 201
#define IDC_PROBE_OFFSET 202
#define IDC_PROBE_MORE 203
#define IDD_PROBE_QUESTION 210
#define IDD_PROBE_CENTRED 211
#define IDD_PROBE_PROGRESS 212
