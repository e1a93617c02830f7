#include "pdf/month_import.hpp"

#include <set>

#include "core/text.hpp"

namespace fondalia {

namespace {

std::string key(const std::string& nombre) {
  return to_lower(trim(nombre));
}

bool starts_with(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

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
  return j;
}

int buscar_plato(const std::vector<Plato>& platos, const std::string& nombre) {
  const std::string k = key(nombre);
  if (k.empty()) return -1;
  for (std::size_t i = 0; i < platos.size(); ++i)
    if (key(platos[i].nombre) == k) return static_cast<int>(i);
  int found = -1;
  for (std::size_t i = 0; i < platos.size(); ++i) {
    const std::string other = key(platos[i].nombre);
    if (other.empty()) continue;
    const bool prefix = other.size() >= k.size() ? starts_with(other, k) : starts_with(k, other);
    if (!prefix) continue;
    if (found >= 0) return -1;  // more than one candidate: no guess
    found = static_cast<int>(i);
  }
  return found;
}

ResumenImportacion aplicar_documentos(DatosRestaurante& datos,
                                      const std::vector<ExtractionResult>& documentos) {
  ResumenImportacion r;

  // Menus first: they decide which dishes the month has.
  std::vector<Plato> menu;
  std::set<std::string> seen;
  for (const auto& d : documentos) {
    if (!d.platos || (d.tipo_documento != TIPO_MENU && d.tipo_documento != TIPO_GENERICO)) continue;
    for (const PlatoExtraido& p : *d.platos) {
      const std::string k = key(p.nombre);
      if (k.empty()) continue;
      if (!seen.insert(k).second) {
        ++r.platos_repetidos;
        continue;
      }
      menu.emplace_back(trim(p.nombre), p.precio, p.coste_mp, p.unidades, p.categoria);
    }
  }
  if (!menu.empty()) {
    r.platos_reemplazados = !datos.platos.empty();
    r.platos_importados = static_cast<long long>(menu.size());
    datos.platos = std::move(menu);
  }

  for (const auto& d : documentos) {
    if (d.tipo_documento != TIPO_TPV || !d.tpv) continue;
    for (const PlatoExtraido& p : d.tpv->platos_vendidos) {
      const int i = buscar_plato(datos.platos, p.nombre);
      if (i < 0) {
        r.ventas_sin_plato.push_back(p.nombre);
        continue;
      }
      datos.platos[static_cast<std::size_t>(i)].unidades_vendidas += p.unidades;
      r.unidades_sumadas += p.unidades;
      ++r.ventas_asignadas;
    }
  }

  for (const auto& d : documentos) {
    if (d.tipo_documento != TIPO_ESCANDALLO || !d.escandallo) continue;
    const Escandallo& e = *d.escandallo;
    if (e.coste_racion <= 0) continue;
    const int i = buscar_plato(datos.platos, e.plato);
    if (i < 0) {
      r.escandallos_sin_plato.push_back(e.plato);
      continue;
    }
    datos.platos[static_cast<std::size_t>(i)].coste_mp = e.coste_racion;
    ++r.costes_actualizados;
  }

  for (const auto& d : documentos) {
    if (d.tipo_documento != TIPO_FACTURA || !d.factura) continue;
    const double importe =
        d.factura->base_imponible != 0.0 ? d.factura->base_imponible : d.factura->total;
    if (importe == 0.0) continue;
    datos.compras_periodo += importe;
    r.compras_sumadas += importe;
    ++r.facturas_sumadas;
  }
  return r;
}

void acumular(DatosExtraidos& datos, const ExtractionResult& resultado) {
  if (resultado.tipo_documento == TIPO_MENU) {
    if (resultado.platos)
      datos.platos.insert(datos.platos.end(), resultado.platos->begin(), resultado.platos->end());
  } else if (resultado.tipo_documento == TIPO_FACTURA) {
    datos.facturas.push_back(resultado);
  } else if (resultado.tipo_documento == TIPO_TPV) {
    datos.tpv.push_back(resultado);
  }
}

}  // namespace fondalia
