#include "core/render/graph_page.h"

#include "core/render/general_page.h"
#include "core/render/method_page.h"

CPrimitiveList DrawGraphPage(GRAPHDATA* pData, int nPage, const PAGESOURCE& source)
{
    if (!GraphHoldsMeasurement(*pData))
        return {};
    if (nPage == 0)
        return DrawGeneralPage(*pData, source);
    return DrawMethodPage(pData, nPage, source);
}
