// Every dialog of the system is light grey (192, 192, 192) with black text.
#pragma once

class QWidget;

void ApplyDialogColors(QWidget* pDialog);
