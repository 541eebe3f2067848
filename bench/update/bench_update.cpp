// Installer download and check, next to GNU coreutils on the same data in the same run:
//  - decode + append of vemra_update_chunk bodies, 1 MiB of base64 text per chunk, against
//    `base64 -d` of the same text into a file;
//  - the SHA-512 + Ed25519 check of the signed stream against `sha512sum` of the same file.
// Files live in $TMPDIR (default /tmp). Usage: bench_update [stream MiB, default 256]
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/common/child_process.h"
#include "src/main/update_commands.h"
#include "tests/unit/src/main/test_signing_key.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kChunkText = 1 << 20;              // base64 text per chunk
constexpr std::size_t kChunkBytes = kChunkText / 4 * 3;  // what it decodes to

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double mib_per_s(std::uint64_t bytes, double seconds) { return bytes / seconds / (1 << 20); }

// Best of `runs` runs of `body`, in seconds.
template <class Body>
double best_of(int runs, Body body) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    body();
    best = std::min(best, seconds_since(start));
  }
  return best;
}

int run(const std::vector<std::string>& argv) {
  auto code = platform::common::run_and_wait(argv);
  if (!code || *code != 0) {
    std::fprintf(stderr, "bench_update: %s failed\n", argv[0].c_str());
    std::exit(1);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t stream_size = (argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 256) << 20;
  const char* tmp = std::getenv("TMPDIR");
  const fs::path work = fs::path(tmp && *tmp ? tmp : "/tmp") / "vemra-bench-update";
  fs::remove_all(work);
  fs::create_directories(work);
  setenv("TMPDIR", work.c_str(), 1);
  const fs::path text_file = work / "stream.b64";

  // Random bytes as base64 text, one chunk per line.
  std::vector<std::string> chunk_texts;
  {
    std::mt19937_64 random(12);
    std::ofstream out(text_file, std::ios::binary);
    std::vector<unsigned char> raw(kChunkBytes);
    std::string text(kChunkText + 4, '\0');
    for (std::uint64_t left = stream_size; left > 0;) {
      const std::size_t n = std::min<std::uint64_t>(kChunkBytes, left);
      for (std::size_t i = 0; i < n; i += 8) {
        const std::uint64_t word = random();
        std::memcpy(raw.data() + i, &word, std::min<std::size_t>(8, n - i));
      }
      const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), raw.data(),
                                         static_cast<int>(n));
      out.write(text.data(), length);
      left -= n;
    }
  }
  const std::uint64_t text_size = fs::file_size(text_file);
  std::printf("stream %llu MiB, base64 text %.1f MiB in chunks of 1 MiB\n",
              static_cast<unsigned long long>(stream_size >> 20), text_size / 1048576.0);

  // Decode + append through the command bodies, reading the text chunk by chunk.
  orvane::UpdateSlot slot;
  std::string chunk(kChunkText, '\0');
  const double ours = best_of(3, [&] {
    if (!orvane::begin_update(slot, "bench.AppImage", stream_size)) std::exit(1);
    std::ifstream in(text_file, std::ios::binary);
    while (in.read(chunk.data(), kChunkText) || in.gcount() > 0) {
      auto appended =
          orvane::append_update_chunk(slot, std::string_view(chunk.data(), in.gcount()));
      if (!appended) std::exit(1);
    }
  });
  const fs::path download = slot.path;
  if (fs::file_size(download) != stream_size) return 1;
  const double coreutils = best_of(3, [&] {
    run({"sh", "-c", "exec base64 -d \"$1\" > \"$2\"", "sh", text_file, work / "coreutils.out"});
  });
  std::printf(
      "decode+append  ours %.3f s (%.0f MiB/s)  base64 -d %.3f s (%.0f MiB/s)  ratio %.2f\n", ours,
      mib_per_s(stream_size, ours), coreutils, mib_per_s(stream_size, coreutils), ours / coreutils);

  // Sign the download with a fresh key, then check it as vemra_update_install does.
  const orvane::testing::TestSigningKey key;
  {
    std::ifstream in(download, std::ios::binary);
    const std::string installer((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(download, std::ios::binary) << key.signed_stream(installer);
  }
  const std::uint64_t signed_size = fs::file_size(download);
  auto file = orvane::open_existing_file(AT_FDCWD, download.string());
  if (!file) return 1;
  bool verified = false;
  const double check = best_of(5, [&] {
    verified = orvane::verify_signed_stream(file->get(), signed_size, key.public_key());
  });
  const double sha512sum =
      best_of(5, [&] { run({"sh", "-c", "exec sha512sum \"$1\" > /dev/null", "sh", download}); });
  std::printf(
      "check          ours %.3f s (%.0f MiB/s, %s)  sha512sum %.3f s (%.0f MiB/s)  ratio %.2f\n",
      check, mib_per_s(signed_size, check), verified ? "verified" : "NOT VERIFIED", sha512sum,
      mib_per_s(signed_size, sha512sum), check / sha512sum);

  fs::remove_all(work);
  return verified ? 0 : 1;
}
