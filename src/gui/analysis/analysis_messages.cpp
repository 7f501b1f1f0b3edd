/*
 * Puts the analysis's own reason into a sentence for the user.
 */
#include "gui/analysis/analysis_messages.h"

QString AnalysisRefusedText(AnalysisFailure failure)
{
    QString text = QStringLiteral("This particle cannot be measured: %1")
                       .arg(QString::fromLatin1(AnalysisFailureText(failure)));
    // Where the limit is raised.
    if (failure == AnalysisFailure::ContourTooLong)
        text += QStringLiteral(" (View > Options)");
    // The full stop follows the optional menu hint.
    return text + QLatin1Char('.');
}
