/*
 * Walks the arguments once, left to right, and sorts each into the positional word, an option with
 * its value, or an error. The first refusal ends the walk, and what was parsed before it stays in
 * the result, so error has to be looked at before the other fields.
 */
#include "app/desktop_arguments.h"

#include <array>
#include <string_view>

namespace frostlume {
namespace {

constexpr std::string_view kAdd = "add";
constexpr std::array<std::string_view, 5> kQtOptions = {"display", "platform", "session", "style",
                                                        "name"};

}  // namespace

DesktopArguments ParseDesktopArguments(const std::vector<std::string>& arguments,
                                       bool toolkit_options) {
  DesktopArguments parsed;
  bool positional_seen = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string_view option = argument;
    if (option.size() > 1 && option.front() == '-') {
      // Both -display and --display compare as display; a lone dash does not get here and is
      // refused below as an unknown argument.
      option.remove_prefix(option.substr(0, 2) == "--" ? 2 : 1);
      bool known = false;
      if (!toolkit_options) {
        parsed.error = "unknown option '" + argument + "'";
        return parsed;
      }
      for (std::string_view name : kQtOptions)
        known = known || option == name;
      if (!known) {
        parsed.error = "unknown option '" + argument + "' (see --help)";
        return parsed;
      }
      if (i + 1 >= arguments.size()) {
        parsed.error = "'" + argument + "' needs a value";
        return parsed;
      }
      // The value is taken even if it starts with a dash, and the index steps past it: "-style
      // add" leaves first_argument empty.
      const std::string& value = arguments[++i];
      if (option == "display")
        parsed.display = value;
      if (option == "platform")
        parsed.platform = value;
      parsed.for_qt.push_back(argument);
      parsed.for_qt.push_back(value);
      continue;
    }
    if (positional_seen || argument != kAdd) {
      parsed.error = "unknown argument '" + argument + "' (see --help)";
      return parsed;
    }
    positional_seen = true;
    parsed.first_argument = argument;
  }
  return parsed;
}

}  // namespace frostlume
