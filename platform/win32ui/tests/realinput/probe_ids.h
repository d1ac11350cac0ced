// The probe's dialog: a plain edit and a subclassed one.
#pragma once

#define IDD_PROBE_SETTINGS 200
#define IDC_PROBE_NAME 201
#define IDC_PROBE_OFFSET 202
