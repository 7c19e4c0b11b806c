// The words of a subcommand: positional arguments, options with a value, flags.
#pragma once

#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// Wrong usage: printed with the subcommand's usage, exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionSpec {
  std::set<std::string> with_value;  // "--columns"
  std::set<std::string> flags;       // "--each"
};

class Arguments {
 public:
  // Throws UsageError for an unknown option or one without its value.
  Arguments(std::span<char* const> words, const OptionSpec& spec);

  const std::vector<std::string>& positional() const { return positional_; }
  bool has(const std::string& option) const;
  bool help() const { return help_; }
  // The option's text (its last value when given more than once); the fallback when it
  // was not given.
  std::string text(const std::string& option, const std::string& fallback = {}) const;
  // Every value of an option that may be given more than once, in the order given.
  const std::vector<std::string>& all(const std::string& option) const;
  // The option as a whole number within min..max; the fallback when it was not given.
  int number(const std::string& option, int fallback, int min, int max) const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::vector<std::string>> values_;
  std::set<std::string> flags_;
  bool help_ = false;
};

}  // namespace cli
