/*
 * Finds measuring methods by command word or by running order, handing out pointers into the
 * constant table, which stay valid throughout the program.
 */
#include "core/graph/method_table.h"

#include <algorithm>

const MeasuringMethod* MethodOfWord(std::string_view word)
{
    for (const MeasuringMethod& m : kMeasuringMethods)
        if (word == m.cliWord)
            return &m;
    return nullptr;
}

const std::array<const MeasuringMethod*, kMethodCount>& MethodsInStageOrder()
{
    // Sorted once, on first use: stages 0, 2, 1 become hybrid, covering set, box counting.
    static const std::array<const MeasuringMethod*, kMethodCount> order = [] {
        std::array<const MeasuringMethod*, kMethodCount> o{};
        for (size_t i = 0; i < o.size(); ++i)
            o[i] = &kMeasuringMethods[i];
        std::sort(o.begin(), o.end(), [](const MeasuringMethod* a, const MeasuringMethod* b) { return a->stage < b->stage; });
        return o;
    }();
    return order;
}
