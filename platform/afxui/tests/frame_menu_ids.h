// Ids of the frame menu tests.
#pragma once

#define IDR_FRAME_MENU 400
#define IDR_SHEET 410
#define ID_FM_HANDLED 401
#define ID_FM_UNHANDLED 402
#define ID_FM_CHECKED 403
#define ID_FM_INNER 404
#define ID_FM_SHEET 411
