/*
 * Signs update packages, checks them, and makes and loads the keys for that. Signing and checking
 * share digest_file: the caller starts an Ed25519ph state, digest_file runs the package through
 * that state and SHA-256 in one pass, and the caller then finishes the state by creating or
 * verifying the signature. Key files hold only the base64 seed, from which the 64-byte secret in
 * SecretKey is derived again at each load. Keys, signatures and seeds arrive as base64 text and
 * have their length checked after decoding.
 */
#include "update/package_signature.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <vector>

#include "core/io/file_io.hpp"

namespace fondalia {
namespace {

// sodium_init gives 0 the first time, 1 when the library is already set up and -1 on failure, so
// both non-negative results count as ready. The static keeps the first answer: a failure is not
// retried while the program runs.
bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// libsodium also writes a terminating NUL, hence the extra byte that is popped again: a 32-byte
// digest needs a 65-byte buffer and gives 64 lower-case digits.
std::string to_hex(const unsigned char* bytes, size_t n) {
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, n);
  out.pop_back();
  return out;
}

Failure read_failure(int err) {
  return {failure_kind_of_errno(err), "No se pudo leer el paquete: " + describe_errno(err)};
}

Failure no_sodium() {
  return {FailureKind::unavailable, "libsodium no disponible"};
}

// The file's SHA-256 digest (hex) and size.
struct Digest {
  std::string sha256_hex;
  std::int64_t size = 0;
};

// Streams the file through the signature state and the SHA-256 state.
Outcome<Digest> digest_file(int fd, crypto_sign_state& sign_state) {
  // This moves the caller's file offset, which a full pass leaves at the end of the file. A
  // descriptor that cannot seek, such as a pipe, fails here.
  if (lseek(fd, 0, SEEK_SET) != 0) return read_failure(errno);
  crypto_hash_sha256_state sha;
  crypto_hash_sha256_init(&sha);
  std::vector<unsigned char> buffer(1 << 16);
  Digest out;
  for (;;) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return read_failure(errno);
    }
    if (n == 0) break;
    // Both states take the same n bytes, so signature and digest describe one reading of the file.
    // With full reads, 150000 bytes arrive as 65536, 65536 and 18928; the next read gives 0 and
    // ends the loop.
    crypto_sign_update(&sign_state, buffer.data(), static_cast<unsigned long long>(n));
    crypto_hash_sha256_update(&sha, buffer.data(), static_cast<unsigned long long>(n));
    out.size += n;
  }
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&sha, digest);
  out.sha256_hex = to_hex(digest, sizeof digest);
  return out;
}

}  // namespace

std::string encode_base64(std::string_view bytes) {
  const int variant = sodium_base64_VARIANT_ORIGINAL;
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), variant);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::optional<std::string> decode_base64(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  std::string out(text.size(), '\0');
  size_t written = 0;
  const char* end = nullptr;
  // Given a place for `end`, libsodium reports success even when it stopped at a foreign
  // character, so the comparison with the end of the text is what refuses trailing characters.
  // Empty text decodes to an empty string, not to nothing, which is one reason why callers check
  // the length.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &written, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(written);
  return out;
}

Status verify_package(int fd, std::string_view public_key_b64, std::string_view signature_b64,
                      std::string_view sha256_hex) {
  if (!sodium_ready()) return no_sodium();
  const auto key = decode_base64(public_key_b64);
  if (!key || key->size() != crypto_sign_PUBLICKEYBYTES) {
    return Failure{FailureKind::unreadable, "La clave pública de actualizaciones no es válida"};
  }
  // Tested before decoding, so that a missing signature is told apart (`not_found`) from a
  // malformed one.
  if (signature_b64.empty()) {
    return Failure{FailureKind::not_found, "El servidor no ha publicado la firma del paquete"};
  }
  auto signature = decode_base64(signature_b64);
  if (!signature || signature->size() != crypto_sign_BYTES) {
    return Failure{FailureKind::unreadable, "La firma publicada del paquete no es válida"};
  }
  crypto_sign_state state;
  crypto_sign_init(&state);
  const Outcome<Digest> digest = digest_file(fd, state);
  if (!digest) return digest.failure();
  if (crypto_sign_final_verify(&state, reinterpret_cast<unsigned char*>(signature->data()),
                               reinterpret_cast<const unsigned char*>(key->data())) != 0) {
    return Failure{
        FailureKind::unreadable,
        "La firma del paquete no es válida: el paquete no procede de Fondalia o está dañado"};
  }
  // to_hex gives lower case, so the published digest is lowered before the comparison and may come
  // in either case.
  if (!sha256_hex.empty()) {
    std::string expected(sha256_hex);
    for (char& ch : expected)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (expected != digest->sha256_hex) {
      return Failure{FailureKind::unreadable, "La huella SHA-256 del paquete no coincide"};
    }
  }
  return {};
}

SecretKey::~SecretKey() {
  sodium_memzero(bytes_.data(), bytes_.size());
}

std::string SecretKey::public_key_b64() const {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  crypto_sign_ed25519_sk_to_pk(pk, bytes_.data());
  return encode_base64(std::string_view(reinterpret_cast<const char*>(pk), sizeof pk));
}

Outcome<std::string> generate_key_file(const std::string& path) {
  if (!sodium_ready()) return no_sodium();
  unsigned char seed[crypto_sign_SEEDBYTES];
  randombytes_buf(seed, sizeof seed);
  SecretKey key;
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  crypto_sign_seed_keypair(pk, key.data(), seed);
  std::string text =
      encode_base64(std::string_view(reinterpret_cast<const char*>(seed), sizeof seed));
  sodium_memzero(seed, sizeof seed);
  text += '\n';

  // A failure is kept here instead of returned at once, so that the seed text is wiped on each
  // path first.
  std::optional<Failure> failure;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int err = errno;
    failure = Failure{failure_kind_of_errno(err),
                      "No se pudo crear el archivo de clave " + path + ": " + describe_errno(err)};
  } else {
    const bool written =
        write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    if (!written) {
      const int err = errno;
      failure = Failure{failure_kind_of_errno(err),
                        "No se pudo escribir el archivo de clave: " + describe_errno(err)};
    }
    close(fd);
    // O_EXCL means this call made the file, so removing it after a failed write cannot delete an
    // older key.
    if (!written) unlink(path.c_str());
  }
  sodium_memzero(text.data(), text.size());
  if (failure) return *failure;
  return key.public_key_b64();
}

Status load_secret_key(const std::string& path, SecretKey& key) {
  if (!sodium_ready()) return no_sodium();
  Outcome<std::string> file = read_whole_file(path);
  if (!file) return file.failure();
  auto seed = decode_base64(*file);
  sodium_memzero(file->data(), file->size());
  const bool valid = seed && seed->size() == crypto_sign_SEEDBYTES;
  // `key` is changed only when the seed has the right length. The public key is a by-product of
  // the derivation and is dropped.
  if (valid) {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_seed_keypair(pk, key.data(), reinterpret_cast<const unsigned char*>(seed->data()));
  }
  if (seed) sodium_memzero(seed->data(), seed->size());
  if (!valid) {
    return Failure{FailureKind::unreadable,
                   "El archivo de clave " + path + " no contiene una clave secreta válida"};
  }
  return {};
}

Outcome<PackageSignature> sign_package(int fd, const SecretKey& key) {
  if (!sodium_ready()) return no_sodium();
  crypto_sign_state state;
  crypto_sign_init(&state);
  Outcome<Digest> digest = digest_file(fd, state);
  if (!digest) return digest.failure();
  PackageSignature out;
  out.sha256_hex = std::move(digest->sha256_hex);
  out.size = digest->size;
  unsigned char sig[crypto_sign_BYTES];
  // The state may be finished only after digest_file has fed it the whole package. The null
  // pointer skips the length output, as a signature has a fixed size.
  crypto_sign_final_create(&state, sig, nullptr, key.data());
  out.signature_b64 =
      encode_base64(std::string_view(reinterpret_cast<const char*>(sig), sizeof sig));
  return out;
}

}  // namespace fondalia
