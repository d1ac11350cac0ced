// The probe's dialogs: settings with a plain edit, a subclassed one and a
// button that opens a second modal dialog; a question without a position, a
// centred one and a progress window, the last two shown from other threads;
// and one whose controls the dialog keys move through.
#pragma once

#define IDD_PROBE_SETTINGS 200
#define IDC_PROBE_NAME 201
#define IDC_PROBE_OFFSET 202
#define IDC_PROBE_MORE 203
#define IDD_PROBE_QUESTION 210
#define IDD_PROBE_CENTRED 211
#define IDD_PROBE_PROGRESS 212

#define IDD_PROBE_KEYS 300
#define IDC_KEYS_FIRST 301
#define IDC_KEYS_UNSTOPPED 302
#define IDC_KEYS_DISABLED 303
#define IDC_KEYS_SECOND 304
#define IDC_KEYS_RED 305
#define IDC_KEYS_GREEN 306
#define IDC_KEYS_BLUE 307
#define IDC_KEYS_NOTES 308
#define IDC_KEYS_APPLY 309
