// Everything of the window layer at once, as code written against the Windows
// interface expects it.
#pragma once

#include "win32/error.h"
#include "win32/messagebox.h"
#include "win32/types.h"
#include "win32ui/clipboard.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/gdi.h"
#include "win32ui/gdi_dib.h"
#include "win32ui/sysparams.h"
#include "win32ui/print.h"
#include "win32ui/colourdialog.h"
#include "win32ui/fontdialog.h"
#include "win32ui/geometry.h"
#include "win32ui/mdi.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"
#include "win32ui/scrollbars.h"
