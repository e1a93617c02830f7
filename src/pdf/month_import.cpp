/*
 * Turns a batch of extracted documents into changes to a restaurant's month, and tallies them in a
 * summary that can be written as JSON. Menus go first because they may replace the whole dish
 * list. Till sales and costing sheets then look their dishes up by name in that new list, and
 * invoices only add to the purchases. A separate count tells how many dishes a batch would replace
 * without changing anything, and acumular gathers single results by document kind.
 */
#include "pdf/month_import.hpp"

#include <set>

#include "core/model/config.hpp"
#include "core/text/text.hpp"

namespace fondalia {

namespace {

// Serves only to spot repeats; the stored dish name keeps its capitals.
std::string key(const std::string& nombre) {
  return to_lower(trim(nombre));
}

// A generico document counts as a menu as soon as it carries a dish list.
bool is_menu(const ExtractionResult& d) {
  return d.platos &&
         (d.tipo_documento == DocumentKind::menu || d.tipo_documento == DocumentKind::generico);
}

// The dishes of the batch's menus, first of each name, prices without VAT.
std::vector<Plato> menu_dishes(const std::vector<ExtractionResult>& documentos,
                               long long* repetidos) {
  std::vector<Plato> menu;
  std::set<std::string> seen;
  for (const auto& d : documentos) {
    if (!is_menu(d)) continue;
    for (const PlatoExtraido& p : *d.platos) {
      const std::string k = key(p.nombre);
      if (k.empty()) continue;
      // The first dish of a name wins, across documents too, even when a later one has another
      // price. The counter is null when the caller only needs the list.
      if (!seen.insert(k).second) {
        if (repetidos) ++*repetidos;
        continue;
      }
      menu.emplace_back(trim(p.nombre), precio_sin_iva(p.precio), p.coste_mp, p.unidades,
                        p.categoria);
    }
  }
  return menu;
}

// The old dish a new menu dish continues: the same name, ignoring case and accents.
const Plato* same_dish(const std::vector<Plato>& old, const std::string& nombre) {
  // The result points into `old`, so it holds only while that list is unchanged.
  for (const Plato& p : old) {
    const Coincidencia c = comparar_nombres(nombre, p.nombre);
    if (c == Coincidencia::exacta || c == Coincidencia::sin_acentos) return &p;
  }
  return nullptr;
}

}  // namespace

// At a rate of 0.10, a price of 11.00 gives 10.00.
double precio_sin_iva(double precio_con_iva) {
  return precio_con_iva / (1.0 + IVA_HOSTELERIA);
}

Json to_json(const ResumenImportacion& r) {
  Json j = Json::object();
  j["platos_importados"] = r.platos_importados;
  j["platos_reemplazados"] = r.platos_reemplazados;
  j["platos_repetidos"] = r.platos_repetidos;
  j["ventas_asignadas"] = r.ventas_asignadas;
  j["unidades_sumadas"] = r.unidades_sumadas;
  j["costes_actualizados"] = r.costes_actualizados;
  j["facturas_sumadas"] = r.facturas_sumadas;
  j["compras_sumadas"] = r.compras_sumadas;
  j["ventas_sin_plato"] = Json(r.ventas_sin_plato);
  j["escandallos_sin_plato"] = Json(r.escandallos_sin_plato);
  j["platos_anteriores"] = r.platos_anteriores;
  j["platos_conservados"] = r.platos_conservados;
  return j;
}

// Builds the same list as aplicar_documentos, so both agree on whether the batch replaces the
// dishes. Without a named menu dish the answer is 0.
long long platos_a_reemplazar(const DatosRestaurante& datos,
                              const std::vector<ExtractionResult>& documentos) {
  return menu_dishes(documentos, nullptr).empty() ? 0 : static_cast<long long>(datos.platos.size());
}

ResumenImportacion aplicar_documentos(DatosRestaurante& datos,
                                      const std::vector<ExtractionResult>& documentos) {
  ResumenImportacion r;

  // Menus first: they decide which dishes the month has.
  std::vector<Plato> menu = menu_dishes(documentos, &r.platos_repetidos);
  // A batch without menu dishes, such as invoices alone, leaves the current list in place.
  if (!menu.empty()) {
    for (Plato& p : menu) {
      const Plato* before = same_dish(datos.platos, p.nombre);
      if (!before) continue;
      // What the owner knew of the dish stays unless the menu itself says otherwise.
      if (p.coste_mp == 0.0) p.coste_mp = before->coste_mp;
      // Zero units mean the menu gave none, so the earlier count is kept.
      if (p.unidades_vendidas == 0) p.unidades_vendidas = before->unidades_vendidas;
      p.coste_mo_unitario = before->coste_mo_unitario;
      p.costes_generales_unitario = before->costes_generales_unitario;
      ++r.platos_conservados;
    }
    // The old list's size and state must be read before the move below overwrites it.
    r.platos_anteriores = static_cast<long long>(datos.platos.size());
    r.platos_reemplazados = !datos.platos.empty();
    r.platos_importados = static_cast<long long>(menu.size());
    datos.platos = std::move(menu);
  }

  for (const auto& d : documentos) {
    if (d.tipo_documento != DocumentKind::tpv || !d.tpv) continue;
    for (const PlatoExtraido& p : d.tpv->platos_vendidos) {
      const int i = buscar_plato(datos.platos, p.nombre);
      if (i < 0) {
        r.ventas_sin_plato.push_back(p.nombre);
        continue;
      }
      Plato& plato = datos.platos[static_cast<std::size_t>(i)];
      // Sales add to the units already held: 40 kept from before and 12 sold give 52.
      plato.unidades_vendidas += p.unidades;
      // Till prices are what the customer paid, VAT included.
      if (plato.precio_venta == 0.0 && p.precio > 0.0)
        plato.precio_venta = precio_sin_iva(p.precio);
      r.unidades_sumadas += p.unidades;
      ++r.ventas_asignadas;
    }
  }

  for (const auto& d : documentos) {
    if (d.tipo_documento != DocumentKind::escandallo || !d.escandallo) continue;
    const Escandallo& e = *d.escandallo;
    const int i = buscar_plato(datos.platos, e.plato);
    if (i < 0) {
      r.escandallos_sin_plato.push_back(e.plato);
      continue;
    }
    if (e.coste_racion <= 0) continue;  // a sheet without portions gives no cost per portion
    // The sheet's cost overrides the menu's or the earlier one; with two sheets for a dish the
    // later one stays, though both are counted.
    datos.platos[static_cast<std::size_t>(i)].coste_mp = e.coste_racion;
    ++r.costes_actualizados;
  }

  for (const auto& d : documentos) {
    if (d.tipo_documento != DocumentKind::factura || !d.factura) continue;
    // The taxable base is preferred: base 100 and total 121 add 100. A negative amount lowers the
    // purchases.
    const double importe =
        d.factura->base_imponible != 0.0 ? d.factura->base_imponible : d.factura->total;
    if (importe == 0.0) continue;
    datos.compras_periodo += importe;
    r.compras_sumadas += importe;
    ++r.facturas_sumadas;
  }
  return r;
}

// Menu dishes are merged into one list, while invoices and till reports are kept as whole results.
// Other kinds leave `datos` unchanged.
void acumular(DatosExtraidos& datos, const ExtractionResult& resultado) {
  if (resultado.tipo_documento == DocumentKind::menu) {
    if (resultado.platos)
      datos.platos.insert(datos.platos.end(), resultado.platos->begin(), resultado.platos->end());
  } else if (resultado.tipo_documento == DocumentKind::factura) {
    datos.facturas.push_back(resultado);
  } else if (resultado.tipo_documento == DocumentKind::tpv) {
    datos.tpv.push_back(resultado);
  }
}

}  // namespace fondalia
