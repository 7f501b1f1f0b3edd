#include "core/graph/graph_data.h"

void GraphDataInit(GRAPHDATA* pData)
{
    *pData = GRAPHDATA{};
}

void GraphDataFree(GRAPHDATA* pData)
{
    pData->pContour.reset();
    pData->pSteps.reset();
    pData->pHybrid.reset();
    pData->pBoxes.reset();
    pData->pMass.reset();
}

bool GraphPageMeasured(const GRAPHDATA& data, int nPage)
{
    switch (nPage) {
    case 1: return data.bHybrid != 0;
    case 2: return data.bBoxCount != 0;
    case 3: return data.bMass != 0;
    default: return false;
    }
}

const std::vector<float>* GraphPageValues(const GRAPHDATA& data, int nPage)
{
    const std::optional<std::vector<float>>* arr = nullptr;
    switch (nPage) {
    case 1: arr = &data.pHybrid; break;
    case 2: arr = &data.pBoxes; break;
    case 3: arr = &data.pMass; break;
    default: return nullptr;
    }
    return arr->has_value() ? &**arr : nullptr;
}
