// Names the instances of a parameterised suite after the name field of their case, and
// prints a case by that name where a failure shows the parameter:
//
//   namespace {
//   using testing_support::PrintTo;  // the cases of this file print by their name
//   struct SizeCase { std::string name; int size_index; };
//   ...
//   INSTANTIATE_TEST_SUITE_P(Sizes, SizeStep, ::testing::Values(...),
//                            testing_support::case_name<SizeCase>);
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace testing_support {

template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& instance) {
  return instance.param.name;
}

// Found through the using-declaration above, for any case with a name field; it wins
// over the framework's byte dump.
template <class Case>
requires requires(const Case& c) {
  std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* out) {
  *out << std::string_view(c.name);
}

}  // namespace testing_support
