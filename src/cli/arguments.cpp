/*
 * Sorts the words of a subcommand into positional words, flags and option values in one pass of
 * the constructor; the getters then only look up what it stored. The range of a number is checked
 * when number() is called, not while sorting.
 */
#include "cli/arguments.h"

#include <charconv>

namespace cli {

Arguments::Arguments(std::span<char* const> words, const OptionSpec& spec) {
  bool options_end = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string word = words[i];
    // A lone "-" is too short to be an option and stays positional, as does whatever follows "--".
    if (options_end || word.size() < 2 || word[0] != '-') {
      positional_.push_back(word);
    } else if (word == "--") {
      options_end = true;
    } else if (word == "--help" || word == "-h") {
      help_ = true;
    } else if (spec.flags.contains(word)) {
      flags_.insert(word);
    } else if (spec.with_value.contains(word)) {
      if (i + 1 >= words.size()) throw UsageError(word + " needs a value");
      // The next word is taken unexamined, so a value may itself begin with a dash.
      values_[word].push_back(words[++i]);
    } else {
      throw UsageError("unknown option " + word);
    }
  }
}

bool Arguments::has(const std::string& option) const {
  return flags_.contains(option) || values_.contains(option);
}

std::string Arguments::text(const std::string& option, const std::string& fallback) const {
  const auto value = values_.find(option);
  return value == values_.end() ? fallback : value->second.back();
}

const std::vector<std::string>& Arguments::all(const std::string& option) const {
  // Outlives the call, because a reference to it is returned.
  static const std::vector<std::string> none;
  const auto value = values_.find(option);
  return value == values_.end() ? none : value->second;
}

int Arguments::number(const std::string& option, int fallback, int min, int max) const {
  const auto value = values_.find(option);
  if (value == values_.end()) return fallback;
  const std::string& word = value->second.back();
  int number = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  // The end check refuses "12x", which from_chars alone would read as 12.
  if (error != std::errc{} || end != word.data() + word.size() || number < min || number > max) {
    throw UsageError(option + " takes a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max));
  }
  return number;
}

}  // namespace cli
