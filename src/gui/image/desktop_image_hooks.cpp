/*
 * Runs the core's image imports under a wait cursor and puts the choice of a threshold to the user
 * in a modal dialog. The imports hand arguments, budget and result through unchanged.
 */
#include "gui/image/desktop_image_hooks.h"

#include <QGuiApplication>

#include "gui/framework/message_box.h"
#include "gui/framework/modal_dialog.h"
#include "gui/framework/wait_cursor.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/win_app.h"
#include "gui/image/threshold_dlg.h"
#include "import/image_import.h"

bool CDesktopImageHooks::ImportFile(const std::string& path, CGreyImage* pGrey, std::string* pWhy,
                                    const CPixelBudget& budget)
{
    CWaitCursor wait;
    return ImportGreyImage(path, pGrey, pWhy, budget);
}

bool CDesktopImageHooks::ImportBytes(const std::vector<uint8_t>& bytes, CGreyImage* pGrey, std::string* pWhy,
                                     const CPixelBudget& budget)
{
    CWaitCursor wait;
    return ImportGreyImageBytes(bytes, pGrey, pWhy, budget);
}

bool CDesktopImageHooks::ChooseThreshold(const CGreyImage& grey, CThresholdChoice* pChoice, std::string* pWhy)
{
    pWhy->clear();
    // The dialog is for the user, not under the wait cursor of the open.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    CThresholdDlg dlg(grey, AfxGetMainWnd());
    const int result = RunModalDialog(&dlg);
    // The choice is filled in even after a cancel, so callers must go by the returned value.
    pChoice->level = dlg.GetLevel();
    pChoice->darkParticles = dlg.GetDarkParticles();
    pChoice->automatic = dlg.IsAutomatic();
    QGuiApplication::restoreOverrideCursor();
    return result == IDOK;
}
