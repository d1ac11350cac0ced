// Where dialogs open: the one rule for the template dialogs and for those
// the toolkit draws itself (file and print dialogs).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "win32ui/window.h"

class QDialog;
class QWidget;

namespace win32::ui {

QRect workAreaRect();
// The rectangle a dialog is centred over: its owner's window when that is
// on the screen, else the work area.
QRect centringArea(HWND owner);
// Centred over the area, kept inside the work area where it fits.
QPoint centredIn(const QRect& area, const QSize& size);
// Puts a toolkit dialog, about to be shown, centred over its owner, as the
// class library centres the dialogs it opens.
void placeOverOwner(QWidget& dialog, HWND owner);
// Makes a toolkit dialog keep its size as the template dialogs do: no resize
// grip, the frame fitted to the content (a part shown later still fits).
void keepDialogSize(QDialog& dialog);

}  // namespace win32::ui
