/*
 * Words the status bar texts from a pick state, a probed step or a page's line ends. Nothing here
 * changes the record, and LineOutcomeText expects ends that are already step indices.
 */
#include "gui/graph/graph_status.h"

#include "core/graph/method_table.h"
#include "core/numerics/line_fit.h"
#include "core/render/step_probe.h"

QString PickPromptText(int nPickState)
{
    if (nPickState < 1 || nPickState > 4)
        return QString();
    const int nLine = (nPickState + 1) / 2;
    const char* end = nPickState % 2 ? "left" : "right";
    return QStringLiteral("Click the %1 end of line %2").arg(QLatin1String(end)).arg(nLine);
}

QString StepProbeText(const STEPPROBE& probe, int nPage)
{
    // Lengths are a few Feret diameters; counts are whole numbers.
    const MeasuringMethod* m = MethodOfPage(nPage);
    const QString title = QLatin1String(m ? m->axisTitle : "N");
    // Lengths get four decimals. Counts use nine significant digits, so 123456789 prints in full
    // while a longer number turns to exponent form. A page without a method is worded as a count.
    const QString value = m && m->valueAxis == ValueAxis::lengths
                              ? QStringLiteral("%1 = %2").arg(title).arg(probe.fValue, 0, 'f', 4)
                              : QStringLiteral("%1 = %2").arg(title).arg(static_cast<double>(probe.fValue), 0, 'g', 9);
    return QStringLiteral("step %1: %2 px (%3 of Feret), %4")
        .arg(probe.nStep)
        .arg(probe.dPixels, 0, 'f', 2)
        .arg(probe.fFraction, 0, 'f', 4)
        .arg(value);
}

QString LineOutcomeText(const GRAPHDATA& data, int nPage, int nLine)
{
    const QString line = QStringLiteral("line %1: ").arg(nLine);
    if (const auto fit = FitLine(data, nPage, nLine))
        return line + QStringLiteral("steps %1\u2013%2 (%3 points)").arg(fit->nFrom).arg(fit->nTo).arg(fit->nPoints);
    const int32_t from = LineFrom(data, nPage, nLine);
    const int32_t to = LineTo(data, nPage, nLine);
    // The range check matters for equal ends: both at 40 on a page of 32 steps are not on a step,
    // so the text below is used.
    if (from == to && from >= 0 && from < PageStepCount(data, nPage))
        return line + QStringLiteral("both ends fall on step %1; no line drawn").arg(from);
    return line + QStringLiteral("the ends fall outside the steps; no line drawn");
}

QString PickCancelledText()
{
    return QStringLiteral("Pick cancelled; the lines are as they were");
}
