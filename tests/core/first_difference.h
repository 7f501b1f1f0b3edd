// Sequence comparison that names the first place where two sequences part,
// so that a failing byte stream or event list says where it went wrong.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>
#include <vector>

template <class T>
testing::AssertionResult SameSequence(const std::vector<T>& got, const std::vector<T>& want)
{
    auto show = [](const T& v) {
        if constexpr (std::is_integral_v<T>)
            return testing::PrintToString(+v);
        else
            return testing::PrintToString(v);
    };
    const size_t n = std::min(got.size(), want.size());
    for (size_t i = 0; i < n; ++i)
        if (!(got[i] == want[i]))
            return testing::AssertionFailure() << "first difference at " << i << " of " << got.size() << " / "
                                               << want.size() << ": got " << show(got[i]) << ", want "
                                               << show(want[i]);
    if (got.size() != want.size())
        return testing::AssertionFailure() << "equal for " << n << " elements, then got " << got.size()
                                           << " elements, want " << want.size();
    return testing::AssertionSuccess();
}
