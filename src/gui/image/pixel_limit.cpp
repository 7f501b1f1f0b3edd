/*
 * Keeps the pixel limit as one profile value and turns it back into a budget.
 */
#include "gui/image/pixel_limit.h"

#include <QSettings>

#include "gui/framework/win_app.h"

namespace {
const char* const kKey = "Settings/MaxPixels";

// Without an application object a per-user INI file stands in.
std::unique_ptr<QSettings> Profile()
{
    if (CWinApp* pApp = AfxGetApp())
        return pApp->GetProfile();
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zandry"));
}
} // namespace

CPixelBudget DesktopPixelBudget()
{
    CPixelBudget budget;
    budget.limitName = "the pixel limit (View > Options)";
    bool ok = false;
    const qulonglong n = Profile()->value(QString::fromLatin1(kKey)).toULongLong(&ok);
    // Zero, a missing key or text that is no number leaves the budget's own maximum in place.
    if (ok && n > 0)
        budget.maxPixels = n;
    return budget;
}

void SetDesktopMaxPixels(uint64_t maxPixels)
{
    Profile()->setValue(QString::fromLatin1(kKey), qulonglong(maxPixels));
}
