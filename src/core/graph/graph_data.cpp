/*
 * Resets a measurement record, checks it and hands out its arrays. The array readers repeat the
 * whole consistency check on each call, so one misfitting array hides the others too. Method
 * arrays and flags are reached through member pointers held in the method entries.
 */
#include "core/graph/graph_data.h"

#include "core/graph/method_table.h"

void GraphDataInit(GRAPHDATA* pData)
{
    *pData = GRAPHDATA{};
}

// Counts left nonzero here still pass GraphDataConsistent, since absent arrays fit any nonnegative
// count.
void GraphDataFree(GRAPHDATA* pData)
{
    pData->pContour.reset();
    pData->pSteps.reset();
    for (const MeasuringMethod& m : kMeasuringMethods)
        (pData->*m.values).reset();
}

bool GraphPageMeasured(const GRAPHDATA& data, int nPage)
{
    const MeasuringMethod* m = MethodOfPage(nPage);
    // Looks at the flag alone, so this can be true while GraphPageValues returns nullptr.
    return m && data.*m->flag != 0;
}

bool GraphDataConsistent(const GRAPHDATA& data)
{
    // Must precede the size_t casts below, which would turn -1 into a huge count.
    if (data.nContourPts < 0 || data.nSteps < 0)
        return false;
    if (data.pContour && data.pContour->size() != size_t(data.nContourPts))
        return false;
    auto fits = [&](const std::optional<std::vector<float>>& arr) {
        return !arr.has_value() || arr->size() == size_t(data.nSteps);
    };
    if (!fits(data.pSteps))
        return false;
    for (const MeasuringMethod& m : kMeasuringMethods)
        if (!fits(data.*m.values))
            return false;
    return true;
}

const std::vector<CONTOURPOINT>& GraphContour(const GRAPHDATA& data)
{
    // Static, so the returned reference outlives the call.
    static const std::vector<CONTOURPOINT> none;
    return data.pContour && GraphDataConsistent(data) ? *data.pContour : none;
}

const std::vector<float>& GraphSteps(const GRAPHDATA& data)
{
    static const std::vector<float> none;
    return data.pSteps && GraphDataConsistent(data) ? *data.pSteps : none;
}

const std::vector<float>* GraphPageValues(const GRAPHDATA& data, int nPage)
{
    if (!GraphDataConsistent(data))
        return nullptr;
    const MeasuringMethod* m = MethodOfPage(nPage);
    if (!m)
        return nullptr;
    const std::optional<std::vector<float>>& arr = data.*m->values;
    // Points into the record: resetting or replacing the array leaves it dangling.
    return arr.has_value() ? &*arr : nullptr;
}
