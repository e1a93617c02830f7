// The addresses an update reply may send the user to.
#include <gtest/gtest.h>

#include "update/update_address.hpp"

namespace fondalia {
namespace {

TEST(UpdateAddress, OnlyHttpsOnTheServicesOwnHostIsOpened) {
  const std::string page = "https://fondalia.es/descargas";
  const std::string host = "actualizaciones.fondalia.es";
  struct Case {
    const char* reply_address;
    bool trusted;
  };
  const std::vector<Case> cases = {
      {"https://actualizaciones.fondalia.es/paquetes/fondalia-1.2.0.zip", true},
      {"https://ACTUALIZACIONES.fondalia.es/descargas", true},
      {"https://actualizaciones.fondalia.es:443/descargas", true},
      {"file:///etc/passwd", false},
      {"file://actualizaciones.fondalia.es/descargas", false},
      {"http://actualizaciones.fondalia.es/descargas", false},
      {"ftp://actualizaciones.fondalia.es/descargas", false},
      {"https://otro-servidor.example/fondalia.zip", false},
      {"https://actualizaciones.fondalia.es.otro-servidor.example/x", false},
      {"https://otro-servidor.example/actualizaciones.fondalia.es", false},
      {"https://actualizaciones.fondalia.es@otro-servidor.example/x", false},
      {"https://usuario:clave@actualizaciones.fondalia.es/x", false},
      {"https://actualizaciones.fondalia.es:8443/descargas", false},
      {"//actualizaciones.fondalia.es/descargas", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply_address);
    EXPECT_EQ(is_update_service_address(c.reply_address, host), c.trusted);
    EXPECT_EQ(update_page_for(c.reply_address, host, page), c.trusted ? c.reply_address : page);
  }
}

TEST(UpdateAddress, AServiceOnItsOwnPortIsTrustedOnThatPortOnly) {
  const std::string host = "127.0.0.1:8443";
  struct Case {
    const char* reply_address;
    bool trusted;
  };
  const std::vector<Case> cases = {
      {"https://127.0.0.1:8443/packages/fondalia-1.2.0.zip", true},
      {"https://127.0.0.1/packages/fondalia-1.2.0.zip", false},
      {"https://127.0.0.1:443/packages/fondalia-1.2.0.zip", false},
      {"https://127.0.0.1:9443/packages/fondalia-1.2.0.zip", false},
      {"http://127.0.0.1:8443/packages/fondalia-1.2.0.zip", false},
      {"https://localhost:8443/packages/fondalia-1.2.0.zip", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply_address);
    EXPECT_EQ(is_update_service_address(c.reply_address, host), c.trusted);
  }
  for (const char* broken : {"127.0.0.1:", "127.0.0.1:0", "127.0.0.1:99999", ":8443"}) {
    SCOPED_TRACE(broken);
    EXPECT_FALSE(is_update_service_address("https://127.0.0.1:8443/x", broken));
  }
}

TEST(UpdateAddress, TheSettingsAgreeWithEachOther) {
  EXPECT_TRUE(is_update_service_address(std::string(UPDATE_SERVER) + "/paquetes/x.zip"));
}

}  // namespace
}  // namespace fondalia
