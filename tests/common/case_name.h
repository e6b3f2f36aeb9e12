// Test helper: names each case of a parameterised test by its `name` field.
//
//   INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, testing::ValuesIn(kCases), test::CaseName());
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace test {

struct CaseName {
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& param) const {
        return param.param.name;
    }
};

} // namespace test
