// Which addresses from an update reply the program may open or download from. The reply
// is not signed, so its addresses are trusted only when they lead to the update service.
#pragma once

#include <string>
#include <string_view>

#include "core/model/config.hpp"

namespace fondalia {

// True for an https address on `host` exactly (any letter case; port 443 or none, or the
// port `host` names as "name:port"; no user name or password in it). file://, http://, other hosts
// and look-alike hosts
// ("host.evil.example", "evil.example/host") are refused.
bool is_update_service_address(std::string_view url, std::string_view host = UPDATE_HOST);

// Where the banner's "Actualizar" leads: the reply's download address when it passes the
// check above, otherwise the product's download page.
std::string update_page_for(std::string_view download_url, std::string_view host = UPDATE_HOST,
                            std::string_view fallback = DOWNLOAD_PAGE);

}  // namespace fondalia
