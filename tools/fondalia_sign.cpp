// fondalia-sign: makes the release signing key and signs update packages.
//
//   fondalia-sign generar-clave CLAVE      new key pair; the secret goes to the new file
//                                          CLAVE (owner-only), the public key to stdout
//   fondalia-sign clave-publica CLAVE      the public key of an existing secret key file
//   fondalia-sign firmar CLAVE PAQUETE.zip the fields the update service publishes with
//                                          the package: size_mb, sha256, signature (JSON)
//
// The secret key is only ever read from the file named on the command line; it is never
// printed.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "core/io/file_io.hpp"
#include "core/io/json.hpp"
#include "core/text/format.hpp"
#include "update/package_signature.hpp"

namespace {

constexpr const char* kUsage =
    "Uso:\n"
    "  fondalia-sign generar-clave CLAVE\n"
    "  fondalia-sign clave-publica CLAVE\n"
    "  fondalia-sign firmar CLAVE PAQUETE.zip";

int usage() {
  std::cerr << kUsage << '\n';
  return 2;
}

int fail(const std::string& message) {
  std::cerr << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace fondalia;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const std::string& command = args[0];

  if (command == "generar-clave" && args.size() == 2) {
    const Outcome<std::string> public_key = generate_key_file(args[1]);
    if (!public_key) return fail(public_key.detail());
    std::cout << *public_key << '\n';
    return 0;
  }
  if (command == "clave-publica" && args.size() == 2) {
    SecretKey key;
    if (const Status loaded = load_secret_key(args[1], key); !loaded) return fail(loaded.detail());
    std::cout << key.public_key_b64() << '\n';
    return 0;
  }
  if (command == "firmar" && args.size() == 3) {
    SecretKey key;
    if (const Status loaded = load_secret_key(args[1], key); !loaded) return fail(loaded.detail());
    const int fd = open(args[2].c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("No se pudo abrir " + args[2] + ": " + describe_errno(errno));
    const Outcome<PackageSignature> signature = sign_package(fd, key);
    close(fd);
    if (!signature) return fail(signature.detail());
    const double mb = static_cast<double>(signature->size) / (1024.0 * 1024.0);
    Json out = Json::object();
    out["size_mb"] = std::stod(fmt_fixed(mb, 2, false));
    out["sha256"] = signature->sha256_hex;
    out["signature"] = signature->signature_b64;
    std::cout << dump_json(out) << '\n';
    return 0;
  }
  return usage();
}
