// Ed25519 signatures of update packages (libsodium's multi-part Ed25519ph, so a package is
// read in pieces and never needs to fit in memory) and their SHA-256 digests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/io/failure.hpp"

namespace fondalia {

// Standard base64 with padding.
std::string encode_base64(std::string_view bytes);
// Nothing when the text is not valid base64 (surrounding white space is ignored).
std::optional<std::string> decode_base64(std::string_view text);

// Reads the whole open file from its start and checks the detached signature against the
// public key (both base64) and, when `sha256_hex` is not empty, the digest as well. Fails
// `not_found` when no signature was published, `unreadable` when the key, the signature or
// the digest does not fit the package, `unavailable` without libsodium.
Status verify_package(int fd, std::string_view public_key_b64, std::string_view signature_b64,
                      std::string_view sha256_hex);

// What the update service publishes beside a package.
struct PackageSignature {
  std::string signature_b64;
  std::string sha256_hex;
  std::int64_t size = 0;
};

// A secret signing key in memory, wiped when it goes out of scope.
class SecretKey {
 public:
  SecretKey() = default;
  SecretKey(const SecretKey&) = delete;
  SecretKey& operator=(const SecretKey&) = delete;
  ~SecretKey();
  unsigned char* data() { return bytes_.data(); }
  const unsigned char* data() const { return bytes_.data(); }
  std::string public_key_b64() const;

 private:
  std::array<unsigned char, 64> bytes_{};
};

// Makes a new key pair: the 32-byte seed (base64, one line) is written to a new file
// readable only by its owner (an existing file is never overwritten). Returns the public
// key (base64).
Outcome<std::string> generate_key_file(const std::string& path);

// Reads a key file written by generate_key_file into `key`.
Status load_secret_key(const std::string& path, SecretKey& key);

// Signs the whole open file from its start.
Outcome<PackageSignature> sign_package(int fd, const SecretKey& key);

}  // namespace fondalia
