#pragma once
// Names of parameterised tests. A parameter type gets a PrintTo in its own namespace (where
// GoogleTest looks for it); ParamName turns that text into the test's name, so the listing,
// failure messages and CTest all show the same readable, stable name. Without a PrintTo a
// parameter prints as its bytes, which differ from build to build.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace cf::test {

// Letters and digits as printed; any other run of characters becomes one '_'.
inline std::string ParamNameOf(const std::string& printed) {
    std::string name;
    for (const char c : printed) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? "_" : name;
}

struct ParamName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return ParamNameOf(::testing::PrintToString(info.param));
    }
};

}  // namespace cf::test
