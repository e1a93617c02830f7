// The kitchen as the month sees it: its price moves, the month's rises with the dishes they
// hit, each recipe's cost and each ingredient's newest price, gathered from the store into
// the core's plain record so the assistant, the notes and the reports can read it.
#pragma once

#include <string>

#include "core/io/clock.hpp"
#include "core/io/failure.hpp"
#include "core/model/kitchen_facts.hpp"
#include "core/model/restaurant_data.hpp"
#include "kitchen/kitchen_store.hpp"

namespace fondalia::kitchen {

// Food cost % is against the month's selling prices where the month has the dish. The rises
// are counted in `mes` (AAAA-MM) or, when it is not a month, in the month of the newest price.
Outcome<CocinaDelMes> cocina_del_mes(KitchenStore& store, const DatosRestaurante& datos,
                                     const std::string& mes = {});

struct CocinaLeida {
  CocinaDelMes cocina;  // empty when there is no database yet
  std::string aviso;    // the store's notice (a damaged database set aside), if any
};

// Reads the database at `path` when it exists; never creates one.
Outcome<CocinaLeida> leer_cocina_del_mes(const std::string& path, const DatosRestaurante& datos,
                                         const std::string& mes = {}, const Clock& clock = {});

}  // namespace fondalia::kitchen
