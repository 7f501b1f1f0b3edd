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

bool GraphDataConsistent(const GRAPHDATA& data)
{
    if (data.nContourPts < 0 || data.nSteps < 0)
        return false;
    if (data.pContour && data.pContour->size() != size_t(data.nContourPts))
        return false;
    for (const auto* arr : {&data.pSteps, &data.pHybrid, &data.pBoxes, &data.pMass})
        if (arr->has_value() && (*arr)->size() != size_t(data.nSteps))
            return false;
    return true;
}

const std::vector<CONTOURPOINT>& GraphContour(const GRAPHDATA& data)
{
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
    const std::optional<std::vector<float>>* arr = nullptr;
    switch (nPage) {
    case 1: arr = &data.pHybrid; break;
    case 2: arr = &data.pBoxes; break;
    case 3: arr = &data.pMass; break;
    default: return nullptr;
    }
    return arr->has_value() ? &**arr : nullptr;
}
