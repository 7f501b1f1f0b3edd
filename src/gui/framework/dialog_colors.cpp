/*
 * Recolours a copy of the dialog's palette and sets it back, so the other colour roles keep their
 * values.
 */
#include "gui/framework/dialog_colors.h"

#include <QPalette>
#include <QWidget>

void ApplyDialogColors(QWidget* pDialog)
{
    QPalette palette = pDialog->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    pDialog->setPalette(palette);
    pDialog->setAutoFillBackground(true);
}
