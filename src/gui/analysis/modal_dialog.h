// Runs a dialog modally and gives the activation back to its owner when it
// closes, as the user expects (keys go on to the main window at once, even
// without a window manager to hand the focus back).
#pragma once

class QDialog;

// IDOK when the dialog was accepted, IDCANCEL otherwise.
int RunModalDialog(QDialog* pDialog);
