// Runs a dialog modally and gives the activation back to its owner when it
// closes, as the user expects (keys go on to the main window at once, even
// without a window manager to hand the focus back).
#pragma once

class QDialog;

// IDOK when the dialog was accepted, IDCANCEL otherwise.
int RunModalDialog(QDialog* pDialog);

// Gives a dialog that has not shown yet the size and frame it will show
// with (style and font applied, layout settled, platform window made), so
// that it can be centred before it shows.
void SettleDialogSize(QDialog* pDialog);
