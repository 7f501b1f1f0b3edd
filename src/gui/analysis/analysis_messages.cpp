#include "gui/analysis/analysis_messages.h"

QString AnalysisRefusedText(AnalysisFailure failure)
{
    return QStringLiteral("This particle cannot be measured: %1.")
        .arg(QString::fromLatin1(AnalysisFailureText(failure)));
}
