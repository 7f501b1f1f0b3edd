/*
 * Sends a page number to the routine that draws it. The record is const while drawing, so
 * ResolvePageEnds, which changes it, has to run before DrawGraphPage.
 */
#include "core/render/graph_page.h"

#include "core/render/general_page.h"
#include "core/render/local_dimension_page.h"
#include "core/render/method_page.h"

CPrimitiveList DrawGraphPage(const GRAPHDATA& data, int nPage, const PAGESOURCE& source)
{
    if (!GraphHoldsMeasurement(data))
        return {};
    if (nPage == 0)
        return DrawGeneralPage(data, source);
    if (nPage == kLocalDimensionPage)
        return DrawLocalDimensionPage(data, source);
    return DrawMethodPage(data, nPage, source);
}

void ResolvePageEnds(GRAPHDATA* pData, int nPage, const PAGESOURCE& source)
{
    // Only page 0 is left out; kLocalDimensionPage is passed on too.
    if (GraphHoldsMeasurement(*pData) && nPage != 0)
        ResolveMethodPageEnds(pData, nPage, source);
}
