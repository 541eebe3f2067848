// The basic URL parser: one state machine that writes the serialisation as it goes.
//
// The URL record's components are written into Url::href_ in serialisation order. Every step
// of the state machine changes only the component written last (or resets to one written
// earlier and writes again), so the record never needs a second representation.

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/common/unicode_text.h"
#include "platform/url/host.h"
#include "platform/url/percent_encode.h"
#include "platform/url/scheme.h"
#include "platform/url/url.h"
#include "platform/url/utf8.h"

namespace platform::url {
namespace detail {

// Writes the components of a Url in serialisation order.
class UrlWriter {
 public:
  // `expected_size` reserves the serialisation once; it usually ends up about as long as
  // the input.
  UrlWriter(Url& url, std::size_t expected_size) : url_(url) { url_.href_.reserve(expected_size); }

  std::string_view scheme() const { return url_.scheme(); }
  bool is_special() const { return special_; }
  bool is_file() const { return file_; }

  // Sets the scheme, dropping anything written before.
  void set_scheme(std::string_view scheme) {
    url_.href_.assign(scheme);
    url_.href_.push_back(':');
    url_.scheme_end_ = scheme.size();
    special_ = is_special_scheme(scheme);
    file_ = scheme == "file";
    end_authority();
  }

  // Writes "//" and the credentials, replacing any authority written before; the host follows
  // through host_output().
  void begin_authority(std::string_view username, std::string_view password) {
    std::string& href = url_.href_;
    href.resize(url_.scheme_end_ + 1);
    href += "//";
    href += username;
    url_.username_end_ = href.size();
    if (!password.empty()) {
      href.push_back(':');
      href += password;
    }
    if (!username.empty() || !password.empty()) href.push_back('@');
    url_.host_begin_ = href.size();
    url_.has_host_ = true;
    url_.port_.reset();
    end_host();
  }

  // The buffer the host parser appends the serialised host to.
  std::string& host_output() { return url_.href_; }

  // Ends the host that was appended to host_output().
  void end_host() {
    url_.host_end_ = url_.href_.size();
    end_authority();
  }

  // Replaces the host with the empty host.
  void clear_host() {
    url_.href_.resize(url_.host_begin_);
    end_host();
  }

  std::string_view host() const { return url_.hostname(); }

  void set_port(std::uint16_t port) {
    url_.port_ = port;
    url_.href_.push_back(':');
    url_.href_ += std::to_string(port);
    end_authority();
  }

  // Copies scheme-relative parts of the base (same scheme, already written): the credentials,
  // host and port, when the base has a host.
  void copy_authority(const Url& base) {
    url_.href_.resize(url_.scheme_end_ + 1);
    url_.has_host_ = base.has_host_;
    url_.port_ = base.port_;
    if (base.has_host_) {
      // "//" credentials host port: the same offsets, as the scheme is the same.
      url_.href_.append(base.href_, base.scheme_end_ + 1, base.path_begin_ - base.scheme_end_ - 1);
      url_.username_end_ = base.username_end_;
      url_.host_begin_ = base.host_begin_;
      url_.host_end_ = base.host_end_;
    }
    end_authority();
  }

  // ---- path ----
  bool path_is_empty() const { return url_.href_.size() == url_.path_begin_; }

  void append_path(std::string_view path) { url_.href_ += path; }

  void append_segment(std::string_view segment) {
    url_.href_.push_back('/');
    url_.href_ += segment;
  }

  void clear_path() { url_.href_.resize(url_.path_begin_); }

  // Shorten the URL's path.
  void shorten_path() {
    const std::string_view path = std::string_view(url_.href_).substr(url_.path_begin_);
    // Step 3: a file URL keeps a lone normalized Windows drive letter.
    if (file_ && path.size() == 3 && path[0] == '/' && is_normalized_drive_letter(path.substr(1))) {
      return;
    }
    // Step 4: remove the last segment, if any.
    if (path.empty()) return;
    url_.href_.resize(url_.path_begin_ + path.rfind('/'));
  }

  // The first segment of the base's path when it is a normalized Windows drive letter.
  static std::string_view drive_letter_segment(const Url& base) {
    const std::string_view path = base.pathname();
    if (path.size() >= 3 && path[0] == '/' && is_normalized_drive_letter(path.substr(1, 2)) &&
        (path.size() == 3 || path[3] == '/')) {
      return path.substr(1, 2);
    }
    return {};
  }

  void set_opaque_path() { url_.opaque_path_ = true; }

  // The opaque path, being written.
  std::string& opaque_path_output() { return url_.href_; }

  // ---- query and fragment ----
  void begin_query() {
    url_.query_begin_ = url_.href_.size();
    url_.href_.push_back('?');
  }

  void copy_query(const Url& base) {
    if (const auto q = base.query()) {
      begin_query();
      url_.href_ += *q;
    }
  }

  void begin_fragment() {
    url_.fragment_begin_ = url_.href_.size();
    url_.href_.push_back('#');
  }

  // Query and fragment text, being written.
  std::string& output() { return url_.href_; }

  // URL serializer step 3: a URL without host whose path starts with an empty segment gets
  // "/." before the path, so that the path cannot be read back as a host.
  void finish() {
    std::string& href = url_.href_;
    if (!url_.has_host_ && !url_.opaque_path_) {
      const std::string_view path = url_.pathname();
      if (path.size() >= 2 && path[0] == '/' && path[1] == '/') {
        href.insert(url_.path_begin_, "/.");
        url_.path_begin_ += 2;
        if (url_.query_begin_ != Url::npos) url_.query_begin_ += 2;
        if (url_.fragment_begin_ != Url::npos) url_.fragment_begin_ += 2;
      }
    }
    // Debug-only consistency check of the offsets.
    assert(href[url_.scheme_end_] == ':');
    assert(!url_.has_host_ || href.compare(url_.scheme_end_ + 1, 2, "//") == 0);
    assert(url_.username_end_ <= url_.host_begin_ || !url_.has_host_);
    assert(url_.path_begin_ <= href.size());
    assert(url_.query_begin_ == Url::npos || href[url_.query_begin_] == '?');
    assert(url_.fragment_begin_ == Url::npos || href[url_.fragment_begin_] == '#');
    assert(url_.query_begin_ == Url::npos || url_.fragment_begin_ == Url::npos ||
           url_.query_begin_ < url_.fragment_begin_);
  }

  static bool is_normalized_drive_letter(std::string_view s) {
    return s.size() == 2 && is_ascii_alpha(s[0]) && s[1] == ':';
  }

  static bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

 private:
  // The path starts where the authority (or the scheme) ends.
  void end_authority() { url_.path_begin_ = url_.href_.size(); }

  Url& url_;
  bool special_ = false;
  bool file_ = false;
};

namespace {

constexpr int eof = -1;

bool is_ascii_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(int c) { return c >= '0' && c <= '9'; }
char ascii_lower(int c) { return char((c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c); }

// A Windows drive letter: an ASCII alpha and ':' or '|'.
bool is_drive_letter(std::string_view s) {
  return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

// Starts with a Windows drive letter: a drive letter alone or followed by / \ ? #.
bool starts_with_drive_letter(std::string_view s) {
  if (s.size() < 2 || !is_drive_letter(s.substr(0, 2))) return false;
  return s.size() == 2 || s[2] == '/' || s[2] == '\\' || s[2] == '?' || s[2] == '#';
}

// Single-dot URL path segment: "." or "%2e", case-insensitively.
bool is_single_dot(std::string_view s) {
  return s == "." || (s.size() == 3 && s[0] == '%' && s[1] == '2' && (s[2] == 'e' || s[2] == 'E'));
}

// Double-dot URL path segment: "..", ".%2e", "%2e." or "%2e%2e", case-insensitively.
bool is_double_dot(std::string_view s) {
  switch (s.size()) {
    case 2:
      return s == "..";
    case 4:
      return (s[0] == '.' && is_single_dot(s.substr(1))) ||
             (s[3] == '.' && is_single_dot(s.substr(0, 3)));
    case 6:
      return is_single_dot(s.substr(0, 3)) && is_single_dot(s.substr(3));
    default:
      return false;
  }
}

bool is_c0_control_or_space(char c) { return static_cast<unsigned char>(c) <= 0x20; }
bool is_tab_or_newline(char c) { return c == '\t' || c == '\n' || c == '\r'; }

enum class State {
  scheme_start,
  scheme,
  no_scheme,
  special_relative_or_authority,
  path_or_authority,
  relative,
  relative_slash,
  special_authority_slashes,
  special_authority_ignore_slashes,
  authority,
  host,
  port,
  file,
  file_slash,
  file_host,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

// The length of the run of bytes at input[from] for which `ordinary` holds. States copy such
// runs at once instead of one code point per turn of the loop; the result is the same.
template <class Ordinary>
std::size_t run_length(std::string_view input, std::ptrdiff_t from, Ordinary ordinary) {
  std::size_t i = std::size_t(from);
  while (i < input.size() && ordinary(static_cast<unsigned char>(input[i]))) ++i;
  return i - std::size_t(from);
}

std::expected<Url, ParseError> run_state_machine(std::string_view input, const Url* base) {
  Url url;
  UrlWriter w(url, input.size() + 16);
  State state = State::scheme_start;
  std::string buffer;
  std::string username;
  std::string password;
  bool at_sign_seen = false;
  bool inside_brackets = false;
  bool password_token_seen = false;
  const std::ptrdiff_t size = std::ptrdiff_t(input.size());
  std::ptrdiff_t pointer = 0;

  auto remaining_starts_with = [&](char ch) {
    return pointer + 1 < size && input[std::size_t(pointer + 1)] == ch;
  };

  // Appends c and the run of ordinary bytes after it; the pointer ends on the last one.
  auto copy_run = [&](std::string& out, auto ordinary) {
    const std::size_t n = 1 + run_length(input, pointer + 1, ordinary);
    out.append(input.data() + pointer, n);
    pointer += std::ptrdiff_t(n) - 1;
  };

  // Parses `buffer` as the URL's host and writes it.
  auto write_host = [&]() -> std::expected<void, ParseError> {
    w.begin_authority(username, password);
    auto result = parse_host(buffer, !w.is_special(), w.host_output());
    if (!result) return result;
    w.end_host();
    return {};
  };

  for (;; ++pointer) {
    const int c = pointer < size ? static_cast<unsigned char>(input[std::size_t(pointer)]) : eof;
    switch (state) {
      case State::scheme_start:
        // 1. An ASCII alpha starts the scheme.
        if (is_ascii_alpha(c)) {
          buffer.push_back(ascii_lower(c));
          state = State::scheme;
        } else {
          // 2. Otherwise there is no scheme.
          state = State::no_scheme;
          --pointer;
        }
        break;

      case State::scheme:
        // 1. Scheme code points.
        if (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.') {
          buffer.push_back(ascii_lower(c));
        } else if (c == ':') {
          // 2.2. Set the scheme.
          w.set_scheme(buffer);
          buffer.clear();
          if (w.is_file()) {
            // 2.5. file
            state = State::file;
          } else if (w.is_special() && base && base->scheme() == w.scheme()) {
            // 2.6. Special with a base of the same scheme.
            state = State::special_relative_or_authority;
          } else if (w.is_special()) {
            // 2.7. Special.
            state = State::special_authority_slashes;
          } else if (remaining_starts_with('/')) {
            // 2.8. "scheme:/"
            state = State::path_or_authority;
            ++pointer;
          } else {
            // 2.9. An opaque path.
            w.set_opaque_path();
            state = State::opaque_path;
          }
        } else {
          // 3. Not a scheme after all: start over.
          buffer.clear();
          state = State::no_scheme;
          pointer = -1;
        }
        break;

      case State::no_scheme:
        // 1. Without a usable base this is not a URL.
        if (!base || (base->has_opaque_path() && c != '#')) {
          return std::unexpected(ParseError::missing_scheme_non_relative_url);
        }
        if (base->has_opaque_path() && c == '#') {
          // 2. A fragment on a base with an opaque path.
          w.set_scheme(base->scheme());
          w.set_opaque_path();
          w.append_path(base->pathname());
          w.copy_query(*base);
          w.begin_fragment();
          state = State::fragment;
        } else if (base->scheme() != "file") {
          // 3. Relative.
          state = State::relative;
          --pointer;
        } else {
          // 4. File.
          state = State::file;
          --pointer;
        }
        break;

      case State::special_relative_or_authority:
        // 1. "//" starts the authority.
        if (c == '/' && remaining_starts_with('/')) {
          state = State::special_authority_ignore_slashes;
          ++pointer;
        } else {
          // 2. Otherwise relative to the base.
          state = State::relative;
          --pointer;
        }
        break;

      case State::path_or_authority:
        // 1-2. A second '/' starts the authority.
        if (c == '/') {
          state = State::authority;
        } else {
          state = State::path;
          --pointer;
        }
        break;

      case State::relative:
        // 2. The base's scheme.
        w.set_scheme(base->scheme());
        if (c == '/' || (w.is_special() && c == '\\')) {
          // 3-4. A slash.
          state = State::relative_slash;
        } else {
          // 5.1. The base's authority and path; its query where it stays.
          w.copy_authority(*base);
          w.append_path(base->pathname());
          if (c == '?') {
            // 5.2. A new query.
            w.begin_query();
            state = State::query;
          } else if (c == '#') {
            // 5.3. A new fragment.
            w.copy_query(*base);
            w.begin_fragment();
            state = State::fragment;
          } else if (c != eof) {
            // 5.4. A relative path: drop the query and the last segment.
            w.shorten_path();
            state = State::path;
            --pointer;
          } else {
            w.copy_query(*base);
          }
        }
        break;

      case State::relative_slash:
        if (w.is_special() && (c == '/' || c == '\\')) {
          // 1. Special: an authority follows.
          state = State::special_authority_ignore_slashes;
        } else if (c == '/') {
          // 2. "//" starts the authority.
          state = State::authority;
        } else {
          // 3. A path absolute on the base's authority.
          w.copy_authority(*base);
          state = State::path;
          --pointer;
        }
        break;

      case State::special_authority_slashes:
        // 1. Skip "//".
        if (c == '/' && remaining_starts_with('/')) {
          state = State::special_authority_ignore_slashes;
          ++pointer;
        } else {
          // 2. Missing slashes are tolerated.
          state = State::special_authority_ignore_slashes;
          --pointer;
        }
        break;

      case State::special_authority_ignore_slashes:
        // 1. Skip any further slashes.
        if (c != '/' && c != '\\') {
          state = State::authority;
          --pointer;
        }
        break;

      case State::authority:
        if (c == '@') {
          // 1. Credentials end at '@'; a second '@' belongs to them.
          if (at_sign_seen) buffer.insert(0, "%40");
          at_sign_seen = true;
          for (char ch : buffer) {
            if (ch == ':' && !password_token_seen) {
              password_token_seen = true;
              continue;
            }
            append_encoded(password_token_seen ? password : username,
                           static_cast<unsigned char>(ch), EncodeSet::userinfo);
          }
          buffer.clear();
        } else if (c == eof || c == '/' || c == '?' || c == '#' || (w.is_special() && c == '\\')) {
          // 2. End of the authority: read it again as the host.
          if (at_sign_seen && buffer.empty()) return std::unexpected(ParseError::host_missing);
          pointer -= std::ptrdiff_t(buffer.size()) + 1;
          buffer.clear();
          state = State::host;
        } else {
          // 3.
          copy_run(buffer, [&](unsigned char b) {
            return b != '@' && b != '/' && b != '?' && b != '#' && !(w.is_special() && b == '\\');
          });
        }
        break;

      case State::host:
        if (c == ':' && !inside_brackets) {
          // 2. A port follows the host.
          if (buffer.empty()) return std::unexpected(ParseError::host_missing);
          if (auto r = write_host(); !r) return std::unexpected(r.error());
          buffer.clear();
          state = State::port;
        } else if (c == eof || c == '/' || c == '?' || c == '#' || (w.is_special() && c == '\\')) {
          // 3. End of the host.
          --pointer;
          if (w.is_special() && buffer.empty()) return std::unexpected(ParseError::host_missing);
          if (auto r = write_host(); !r) return std::unexpected(r.error());
          buffer.clear();
          state = State::path_start;
        } else {
          // 4. Brackets keep ':' inside an IPv6 address.
          if (c == '[' || c == ']') {
            inside_brackets = c == '[';
            buffer.push_back(char(c));
          } else {
            copy_run(buffer, [&](unsigned char b) {
              return b != ':' && b != '/' && b != '?' && b != '#' && b != '[' && b != ']' &&
                     !(w.is_special() && b == '\\');
            });
          }
        }
        break;

      case State::port:
        if (is_ascii_digit(c)) {
          // 1.
          buffer.push_back(char(c));
        } else if (c == eof || c == '/' || c == '?' || c == '#' || (w.is_special() && c == '\\')) {
          // 2.1. A port other than the scheme's default is kept.
          if (!buffer.empty()) {
            std::uint32_t port = 0;
            for (char d : buffer) {
              port = port * 10 + std::uint32_t(d - '0');
              if (port > 65535) return std::unexpected(ParseError::port_out_of_range);
            }
            if (default_port(w.scheme()) != port) w.set_port(std::uint16_t(port));
            buffer.clear();
          }
          // 2.3.
          state = State::path_start;
          --pointer;
        } else {
          // 3.
          return std::unexpected(ParseError::port_invalid);
        }
        break;

      case State::file:
        // 1-2. Scheme "file" with an empty host.
        if (w.scheme().empty()) w.set_scheme("file");
        w.begin_authority({}, {});
        if (c == '/' || c == '\\') {
          // 3.
          state = State::file_slash;
        } else if (base && base->scheme() == "file") {
          // 4.1. The base's host, path and query.
          w.copy_authority(*base);
          w.append_path(base->pathname());
          if (c == '?') {
            // 4.2.
            w.begin_query();
            state = State::query;
          } else if (c == '#') {
            // 4.3.
            w.copy_query(*base);
            w.begin_fragment();
            state = State::fragment;
          } else if (c != eof) {
            // 4.4. A relative path, unless it starts with a drive letter.
            if (!starts_with_drive_letter(input.substr(std::size_t(pointer)))) {
              w.shorten_path();
            } else {
              w.clear_path();
            }
            state = State::path;
            --pointer;
          } else {
            w.copy_query(*base);
          }
        } else {
          // 5.
          state = State::path;
          --pointer;
        }
        break;

      case State::file_slash:
        if (c == '/' || c == '\\') {
          // 1.
          state = State::file_host;
        } else {
          // 2.1. The base's host, and its drive letter unless the input has its own.
          if (base && base->scheme() == "file") {
            w.copy_authority(*base);
            const std::string_view drive = UrlWriter::drive_letter_segment(*base);
            if (!starts_with_drive_letter(input.substr(std::size_t(pointer))) && !drive.empty()) {
              w.append_segment(drive);
            }
          }
          // 2.2.
          state = State::path;
          --pointer;
        }
        break;

      case State::file_host:
        if (c == eof || c == '/' || c == '\\' || c == '?' || c == '#') {
          --pointer;
          if (is_drive_letter(buffer)) {
            // 1.1. A drive letter is the first path segment, not a host.
            state = State::path;
          } else if (buffer.empty()) {
            // 1.2. The empty host.
            w.clear_host();
            state = State::path_start;
          } else {
            // 1.3. A host; "localhost" is the empty host.
            if (auto r = write_host(); !r) return std::unexpected(r.error());
            if (w.host() == "localhost") w.clear_host();
            buffer.clear();
            state = State::path_start;
          }
        } else {
          // 2.
          copy_run(buffer,
                   [](unsigned char b) { return b != '/' && b != '\\' && b != '?' && b != '#'; });
        }
        break;

      case State::path_start:
        if (w.is_special()) {
          // 1. Special URLs always have a path.
          state = State::path;
          if (c != '/' && c != '\\') --pointer;
        } else if (c == '?') {
          // 2.
          w.begin_query();
          state = State::query;
        } else if (c == '#') {
          // 3.
          w.begin_fragment();
          state = State::fragment;
        } else if (c != eof) {
          // 4.
          state = State::path;
          if (c != '/') --pointer;
        }
        break;

      case State::path:
        if (c == eof || c == '/' || (w.is_special() && c == '\\') || c == '?' || c == '#') {
          // 1. End of a segment.
          const bool slash = c == '/' || (w.is_special() && c == '\\');
          if (is_double_dot(buffer)) {
            // 1.2. ".." removes the last segment.
            w.shorten_path();
            if (!slash) w.append_segment({});
          } else if (is_single_dot(buffer) && !slash) {
            // 1.3. A final "." leaves an empty segment.
            w.append_segment({});
          } else if (!is_single_dot(buffer)) {
            // 1.4. A segment; a file URL's first drive letter gets its ':'.
            if (w.is_file() && w.path_is_empty() && is_drive_letter(buffer)) buffer[1] = ':';
            w.append_segment(buffer);
          }
          buffer.clear();
          if (c == '?') {
            // 1.6.
            w.begin_query();
            state = State::query;
          } else if (c == '#') {
            // 1.7.
            w.begin_fragment();
            state = State::fragment;
          }
        } else {
          // 2.3. Percent-encode with the path percent-encode set.
          const auto ordinary = [&](unsigned char b) {
            return !in_encode_set(EncodeSet::path, b) && b != '/' && !(w.is_special() && b == '\\');
          };
          if (ordinary(static_cast<unsigned char>(c))) {
            copy_run(buffer, ordinary);
          } else {
            append_encoded(buffer, static_cast<unsigned char>(c), EncodeSet::path);
          }
        }
        break;

      case State::opaque_path:
        if (c == '?') {
          // 1.
          w.begin_query();
          state = State::query;
        } else if (c == '#') {
          // 2.
          w.begin_fragment();
          state = State::fragment;
        } else if (c == ' ') {
          // 3. A space before a query or fragment is encoded, so that it is kept.
          if (remaining_starts_with('?') || remaining_starts_with('#')) {
            w.opaque_path_output() += "%20";
          } else {
            w.opaque_path_output().push_back(' ');
          }
        } else if (c != eof) {
          // 4.3. Percent-encode with the C0 control percent-encode set.
          const auto ordinary = [](unsigned char b) {
            return !in_encode_set(EncodeSet::c0_control, b) && b != '?' && b != '#' && b != ' ';
          };
          if (ordinary(static_cast<unsigned char>(c))) {
            copy_run(w.opaque_path_output(), ordinary);
          } else {
            append_encoded(w.opaque_path_output(), static_cast<unsigned char>(c),
                           EncodeSet::c0_control);
          }
        }
        break;

      case State::query:
        if (c == '#') {
          // 2.4. The fragment follows.
          w.begin_fragment();
          state = State::fragment;
        } else if (c != eof) {
          // 2.2 and 3. Percent-encode (UTF-8) with the (special-)query percent-encode set.
          const EncodeSet set = w.is_special() ? EncodeSet::special_query : EncodeSet::query;
          const auto ordinary = [set](unsigned char b) { return !in_encode_set(set, b); };
          if (ordinary(static_cast<unsigned char>(c))) {
            copy_run(w.output(), ordinary);
          } else {
            append_encoded(w.output(), static_cast<unsigned char>(c), set);
          }
        }
        break;

      case State::fragment:
        // 1.3. Percent-encode with the fragment percent-encode set.
        if (c != eof) {
          const auto ordinary = [](unsigned char b) {
            return !in_encode_set(EncodeSet::fragment, b);
          };
          if (ordinary(static_cast<unsigned char>(c))) {
            copy_run(w.output(), ordinary);
          } else {
            append_encoded(w.output(), static_cast<unsigned char>(c), EncodeSet::fragment);
          }
        }
        break;
    }
    if (pointer >= size) break;
  }
  w.finish();
  return url;
}

}  // namespace
}  // namespace detail

std::expected<Url, ParseError> parse(std::string_view input, const Url* base) {
  // Inputs with no control and no non-ASCII byte, the common case, need neither of the
  // conversions below.
  bool plain = true;
  for (char c : input) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x80) {
      plain = false;
      break;
    }
  }
  // The input as a scalar value string.
  std::string scalar_values;
  if (!plain && !common::is_valid_utf8(input)) {
    scalar_values = detail::replace_invalid_utf8(input);
    input = scalar_values;
  }
  // 1.3. Remove leading and trailing C0 controls and spaces.
  while (!input.empty() && detail::is_c0_control_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && detail::is_c0_control_or_space(input.back())) input.remove_suffix(1);
  // 3. Remove all ASCII tabs and newlines.
  std::string filtered;
  if (!plain) {
    for (char c : input) {
      if (!detail::is_tab_or_newline(c)) filtered.push_back(c);
    }
    if (filtered.size() != input.size()) input = filtered;
  }
  return detail::run_state_machine(input, base);
}

}  // namespace platform::url
