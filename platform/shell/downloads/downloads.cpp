#include "platform/shell/downloads/downloads.h"

#include <fcntl.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/acl/origin_class.h"
#include "platform/acl/permission_check.h"
#include "platform/shell/downloads/download_name.h"
#include "platform/shell/log_throttle.h"
#include "platform/shell/shown_page.h"
#include "platform/shell/website_data.h"

namespace platform::shell {
namespace {

constexpr unsigned kMaxNumberedNames = 1000;

// True when some grant admits pages of this address's origin.
bool origin_has_grant(const AppHandle& app, const url::Url& address) {
  const auto& authority = app.context().permissions;
  return authority &&
         acl::some_grant_admits_origin(*authority, acl::classify_origin(address), &address);
}

// The page that offers the download, by the address it really shows: also while the
// main-frame load that turned into this download is still in flight, it is that page that
// started the load.
std::string offering_page(WebKitDownload* download) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  return view ? shown_page_of(view).address : "";
}

// Creates an empty file of a free name in `folder` for the download to fill; its path, or
// "" when no name is free.
std::string reserve_file(const std::string& folder, const std::string& name) {
  for (unsigned n = 0; n < kMaxNumberedNames; ++n) {
    std::string path = folder + "/" + numbered_download_name(name, n);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    if (errno != EEXIST) return "";
  }
  return "";
}

// The user's folder as it is; made (mode 0700, whatever the umask) only when missing.
bool ensure_download_folder(const std::string& folder) {
  if (g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) return true;
  return bool(make_private_folder(folder));
}

ThrottledLog cancelled_download_log{
    .throttle = {}, .flood_report = "vemra-download: cancelled %zu more downloads\n"};

// Long addresses (data: URLs) are cut in the log line.
constexpr std::size_t kLoggedAddressBytes = 200;

void refuse(WebKitDownload* download, const char* why) {
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  std::string address = uri ? uri : "(none)";
  if (address.size() > kLoggedAddressBytes)
    address = address.substr(0, kLoggedAddressBytes) + "...";
  write_throttled(cancelled_download_log,
                  "vemra-download: cancelled a download of " + address + ": " + why);
  webkit_download_cancel(download);
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
  const std::string folder = download_folder();
  if (!ensure_download_folder(folder)) {
    refuse(download, "the download folder cannot be made");
    return TRUE;
  }
  const std::string path = reserve_file(folder, safe_download_name(suggested ? suggested : ""));
  if (path.empty()) {
    refuse(download, "no free file name");
    return TRUE;
  }
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  webkit_download_set_allow_overwrite(download, TRUE);  // the reserved empty file
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  const AppHandle& app = *static_cast<const AppHandle*>(data);
  auto address = url::parse(offering_page(download));
  if (!address || !origin_has_grant(app, *address)) {
    refuse(download, "the offering page may not download");
    return;
  }
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
}

}  // namespace

std::string download_folder() {
  if (const char* xdg = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return xdg;
  gchar* path = g_build_filename(g_get_home_dir(), "Downloads", nullptr);
  std::string out(path);
  g_free(path);
  return out;
}

Extension download_extension() {
  return Extension{
      .on_web_context =
          [](WebKitWebContext* context, const AppHandle& app) {
            g_signal_connect_data(
                context, "download-started", G_CALLBACK(on_download_started), new AppHandle(app),
                [](gpointer data, GClosure*) { delete static_cast<AppHandle*>(data); },
                GConnectFlags(0));
          },
  };
}

}  // namespace platform::shell
