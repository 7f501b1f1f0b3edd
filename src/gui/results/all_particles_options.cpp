#include "gui/results/all_particles_options.h"

#include <algorithm>
#include <sstream>

#include "cli_table.h"
#include "gui/image/pixel_limit.h"
#include "worker_pool.h"

CMeasureOptions AllParticlesOptions(const CAnalysisSettings& settings, int32_t minPixels,
                                    const CImageScale* pChosenScale)
{
    CMeasureOptions o;
    o.all = true;
    o.format = CMeasureOptions::csv;
    o.haveFormat = true;
    o.autoFit = true;
    for (const MeasuringMethod& m : kMeasuringMethods)
        o.methods[MethodIndex(m)] = settings.methods[MethodIndex(m)];
    o.minStep = settings.minStep;
    o.maxStep = settings.maxStep;
    o.steps = settings.steps;
    o.computeArea = settings.computeArea;
    o.logSteps = settings.logSteps;
    o.gridShifts = settings.gridShifts;
    o.haveParticle = true;
    o.particle = settings.particle;
    o.minPixels = minPixels;
    o.maxPixels = DesktopPixelBudget().maxPixels;
    o.jobs = DesktopBatchWorkers(AvailableCores());
    if (pChosenScale && pChosenScale->Known()) {
        o.haveScale = o.haveUnit = true;
        o.pxPerUnit = pChosenScale->pxPerUnit;
        o.unit = pChosenScale->unit;
    }
    return o;
}

int DesktopBatchWorkers(int cores)
{
    // Cores are left to the user interface and the display server (two from
    // eight cores on, one from four): with every core measuring, each paint
    // and each request to the display waits its turn, and the table comes
    // later than the batch ends.
    if (cores >= 8)
        return cores - 2;
    return cores >= 4 ? cores - 1 : std::max(cores, 1);
}

bool SameScale(const CImageScale& a, const CImageScale& b)
{
    if (!a.Known() || !b.Known())
        return a.Known() == b.Known();
    return a.pxPerUnit == b.pxPerUnit && a.unit == b.unit;
}

std::string TableUnit(const CMeasureOptions& options, const CImageScale& scale)
{
    if (options.haveScale)
        return options.unit;
    return scale.Known() ? scale.unit : std::string();
}

std::string TableHeader(const CMeasureOptions& options, const std::string& unit)
{
    std::ostringstream header;
    CTableWriter writer(header, options);
    writer.SetUnit(unit);
    writer.Begin();
    return header.str();
}
