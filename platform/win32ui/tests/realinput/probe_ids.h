// The probe's dialogs: one with a plain edit and a subclassed one, and one
// whose controls the dialog keys move through.
#pragma once

#define IDD_PROBE_SETTINGS 200
#define IDC_PROBE_NAME 201
#define IDC_PROBE_OFFSET 202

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
