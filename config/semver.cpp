#include "config/semver.h"

#include <charconv>
#include <optional>

namespace config {
namespace {

using platform::shell::SemanticVersion;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

bool all_digits(std::string_view text) {
  for (char c : text) {
    if (!is_digit(c)) return false;
  }
  return true;
}

std::unexpected<std::string> failure(std::string_view text, std::string_view reason) {
  return std::unexpected("invalid semantic version \"" + std::string(text) +
                         "\": " + std::string(reason));
}

// A numeric identifier: "0" or digits without a leading zero.
bool is_numeric_identifier(std::string_view part) {
  return !part.empty() && all_digits(part) && (part.size() == 1 || part[0] != '0');
}

// Dot-separated identifiers of [0-9A-Za-z-]; for a pre-release, numeric ones must not
// have leading zeros. Returns the reason on failure.
std::optional<std::string> identifiers_error(std::string_view list, bool pre_release) {
  const std::string_view what = pre_release ? "pre-release" : "build metadata";
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = list.find('.', start);
    const std::string_view part =
        list.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (part.empty()) return "empty " + std::string(what) + " identifier";
    for (char c : part) {
      if (!is_identifier_char(c)) return "invalid character in " + std::string(what);
    }
    if (pre_release && all_digits(part) && !is_numeric_identifier(part)) {
      return "numeric pre-release identifier with a leading zero";
    }
    if (dot == std::string_view::npos) return std::nullopt;
    start = dot + 1;
  }
}

}  // namespace

std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text) {
  const std::size_t plus = text.find('+');
  const std::string_view before_build = text.substr(0, plus);
  const std::size_t dash = before_build.find('-');
  const std::string_view core = before_build.substr(0, dash);

  SemanticVersion version;
  std::uint64_t* const numbers[] = {&version.major, &version.minor, &version.patch};
  std::size_t start = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t dot = core.find('.', start);
    if ((i < 2) == (dot == std::string_view::npos)) {
      return failure(text, "expected three dot-separated numbers");
    }
    const std::string_view part =
        core.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (!is_numeric_identifier(part)) {
      return failure(text, part.empty() || !all_digits(part)
                               ? "version numbers must be decimal digits"
                               : "version number with a leading zero");
    }
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), *numbers[i]);
    if (ec != std::errc() || end != part.data() + part.size()) {
      return failure(text, "version number out of range");
    }
    start = dot + 1;
  }

  if (dash != std::string_view::npos) {
    const std::string_view pre = before_build.substr(dash + 1);
    if (auto reason = identifiers_error(pre, true)) return failure(text, *reason);
    version.pre_release = pre;
  }
  if (plus != std::string_view::npos) {
    const std::string_view build = text.substr(plus + 1);
    if (auto reason = identifiers_error(build, false)) return failure(text, *reason);
    version.build = build;
  }
  return version;
}

}  // namespace config
