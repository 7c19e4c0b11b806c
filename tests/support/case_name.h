// Names the instances of a parameterised suite after the name field of their case.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& instance) {
  return instance.param.name;
}

}  // namespace testing_support
