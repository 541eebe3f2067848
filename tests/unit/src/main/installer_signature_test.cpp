/*
 * Tests the check of signed installers, whose stream is the installer followed by a trailer of a
 * 64-byte signature and a magic text. Streams are written to temporary files and passed on as a
 * descriptor, a length and a public key. The cases damage, shorten or extend a good stream, or
 * swap the key; a last test covers reading a key from hex.
 */
#include "src/main/installer_signature.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "tests/unit/src/main/test_signing_key.h"

namespace orvane {
namespace {

using testing::TestSigningKey;

// The file is unlinked before use, so nothing stays in /tmp and the data lives as long as the
// descriptor. After the write the file offset is at the end, so verify_signed_stream must not
// depend on where the offset stands.
bool verifies(const std::string& stream, const Ed25519PublicKey& key) {
  char name[] = "/tmp/vemra-signature-test-XXXXXX";
  const int fd = mkstemp(name);
  unlink(name);
  EXPECT_EQ(write(fd, stream.data(), stream.size()), static_cast<ssize_t>(stream.size()));
  const bool ok = verify_signed_stream(fd, stream.size(), key);
  close(fd);
  return ok;
}

TEST(InstallerSignature, AcceptsOnlyTheIntactSignedStreamOfTheKey) {
  const TestSigningKey key;
  const TestSigningKey other;
  const std::string installer = "#!/bin/sh\necho installed\n" + std::string(3 << 20, 'x');
  const std::string good = key.signed_stream(installer);
  const std::size_t signature_at = installer.size();
  // The signature takes up the 64 bytes before this offset, so magic_at - 1 is its last byte.
  const std::size_t magic_at = signature_at + 64;

  // Flips the lowest bit of one byte in a copy; `good` itself must stay intact for the later
  // cases.
  auto flipped = [&](std::size_t at) {
    std::string stream = good;
    stream[at] ^= 0x01;
    return stream;
  };
  // The flips hit the first and last byte of the installer, the signature and the magic text, so a
  // range that is off by one at either end would let a case through.
  const std::pair<std::string, bool> cases[] = {
      {good, true},
      {flipped(0), false},
      {flipped(installer.size() - 1), false},
      {flipped(signature_at), false},
      {flipped(magic_at - 1), false},
      {flipped(magic_at), false},
      {flipped(good.size() - 1), false},
      {installer, false},                        // no trailer
      {good.substr(0, good.size() - 1), false},  // short trailer
      {good.substr(signature_at), false},        // the trailer without its installer
      {"VMRASIG1", false},
      {"", false},
      {key.signed_stream(""), true},  // an empty installer is still signed
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // A case is reported by its index, since most of the streams are megabytes long.
    EXPECT_EQ(verifies(cases[i].first, key.public_key()), cases[i].second) << "case " << i;
  }
  // The very stream accepted in case 0 must fail with another key.
  EXPECT_FALSE(verifies(good, other.public_key()));
}

TEST(InstallerSignature, ReadsOnlyTheGivenLength) {
  const TestSigningKey key;
  const std::string good = key.signed_stream("installer");
  char name[] = "/tmp/vemra-signature-test-XXXXXX";
  const int fd = mkstemp(name);
  unlink(name);
  const std::string longer = good + "appended later";
  ASSERT_EQ(write(fd, longer.data(), longer.size()), static_cast<ssize_t>(longer.size()));
  // The file holds more than the signed stream, and the given length decides where the trailer is
  // looked for. With the full length the last bytes are "appended later" and not the magic text,
  // so the second check fails.
  EXPECT_TRUE(verify_signed_stream(fd, good.size(), key.public_key()));
  EXPECT_FALSE(verify_signed_stream(fd, longer.size(), key.public_key()));
  close(fd);
}

TEST(InstallerSignature, PublicKeyFromHex) {
  // 64 digits make 32 bytes. The first half has lower-case letters and the second upper-case ones,
  // so both are covered; the "FF" at digit 32 becomes byte 16.
  const std::string hex = "00112233445566778899aabbccddeeffFFEEDDCCBBAA99887766554433221100";
  auto key = parse_public_key_hex(hex);
  ASSERT_TRUE(key);
  EXPECT_EQ((*key)[0], 0x00);
  EXPECT_EQ((*key)[1], 0x11);
  EXPECT_EQ((*key)[16], 0xff);
  EXPECT_EQ((*key)[31], 0x00);
  // In order: empty, 62 digits, a character that is not a hex digit, and an odd 65 digits.
  for (const std::string& bad : {std::string(), hex.substr(2), "g" + hex.substr(1), hex + "0"}) {
    EXPECT_FALSE(parse_public_key_hex(bad)) << bad;
  }
}

}  // namespace
}  // namespace orvane
