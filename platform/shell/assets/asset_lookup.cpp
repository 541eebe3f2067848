#include "platform/shell/assets/asset_lookup.h"

#include <gio/gio.h>
#include <glib.h>

namespace platform::shell {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "%XX" with two hex digits becomes that byte; any other "%" stays as it is.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

// Ill-formed sequences become U+FFFD; so does a NUL byte, which no key contains.
std::string valid_utf8(const std::string& bytes) {
  gchar* valid = g_utf8_make_valid(bytes.data(), gssize(bytes.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

std::string key_of(std::string_view path) {
  return path.starts_with('/') ? std::string(path) : "/" + std::string(path);
}

}  // namespace

std::array<std::string, 4> asset_key_candidates(std::string_view request_path) {
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  std::string path = valid_utf8(percent_decode(request_path));
  if (path.empty()) {
    path = "index.html";
  } else if (path.starts_with('/')) {
    path.erase(0, 1);
  }
  const std::string key = key_of(path);
  return {key, key_of(path + ".html"), key_of(path + "/index.html"), "/index.html"};
}

std::optional<ResolvedAsset> resolve_asset(const AssetProvider& store,
                                           std::string_view request_path) {
  for (std::string& key : asset_key_candidates(request_path)) {
    if (auto bytes = store.get(key)) return ResolvedAsset{std::move(key), std::move(*bytes)};
  }
  return std::nullopt;
}

std::string asset_content_type(std::string_view key) {
  if (key.ends_with(".html")) return "text/html";
  const std::string name(key);
  gchar* type = g_content_type_guess(name.c_str(), nullptr, 0, nullptr);
  gchar* mime = type ? g_content_type_get_mime_type(type) : nullptr;
  std::string out = mime ? mime : "application/octet-stream";
  g_free(mime);
  g_free(type);
  return out;
}

}  // namespace platform::shell
