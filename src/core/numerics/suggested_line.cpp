/*
 * Searches for the range first and touches the record only once a fit exists, storing non-negative
 * step indices that cannot pass for pending clicks.
 */
#include "core/numerics/suggested_line.h"

#include <algorithm>

#include "core/numerics/scaling_range.h"

std::optional<LINEFIT> PlaceSuggestedLine(GRAPHDATA* pData, int nPage)
{
    const SCALINGRANGE range = SuggestScalingRange(*pData, nPage);
    if (!range.fit)
        return std::nullopt;
    pData->nLines[nPage] = std::max<int32_t>(pData->nLines[nPage], 1);
    LineFrom(*pData, nPage, 1) = range.fit->nFrom;
    LineTo(*pData, nPage, 1) = range.fit->nTo;
    return range.fit;
}
