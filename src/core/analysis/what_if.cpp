#include "core/analysis/what_if.hpp"

#include "core/text/format.hpp"

namespace fondalia {

ResultadoSimulacion simular_cambios(const DatosRestaurante& d, const CambiosSimulacion& c) {
  ResultadoSimulacion r;
  const double fp = 1 + c.precio_cambio_pct / 100;
  const double fm = 1 + c.costes_mp_cambio_pct / 100;
  const double fc = 1 + c.clientes_cambio_pct / 100;
  const double fs = 1 + c.personal_cambio_pct / 100;
  const double a = fc * (1 + ELASTICIDAD_PRECIO * (fp - 1));

  const double I = d.ingresos_totales();
  const double C = d.costes_totales();
  const double ingresos = I * fp * a;
  // A part left unchanged is the record's own total, bit for bit, so that no change gives
  // exactly the figures before; a changed part is summed as the formula is written (the
  // variable part other than raw material in that order, not as otros_costes_variables()).
  const double fijos =
      fs == 1 ? d.costes_fijos_total() : d.otros_costes_fijos() + d.coste_personal_fijo() * fs;
  const double variables =
      fm == 1 && a == 1
          ? d.costes_variables_total()
          : d.coste_mp_total * fm * a +
                (d.salarios_variables + d.suministros_variables + d.otros_variables) * a;
  const double costes = fijos + variables;
  const double beneficio = ingresos - costes;

  r.ingresos_antes = I;
  r.ingresos_despues = ingresos;
  r.costes_antes = C;
  r.costes_despues = costes;
  r.beneficio_antes = I - C;
  r.beneficio_despues = beneficio;
  r.margen_antes = I <= 0 ? 0.0 : (I - C) / I * 100;
  r.margen_despues = ingresos <= 0 ? 0.0 : beneficio / ingresos * 100;
  r.impacto = beneficio - (I - C);
  return r;
}

std::string supuesto_demanda() {
  const std::string pct = fmt_fixed(-ELASTICIDAD_PRECIO, 1);
  return "ℹ️ Se supone que por cada 1% que suben los precios vienen un " + pct +
         "% menos de clientes (y un " + pct +
         "% más si bajan). El escenario «Subir precios 5%» del análisis mantiene los clientes, "
         "por eso su margen es algo distinto.";
}

Json to_json(const ResultadoSimulacion& r) {
  Json j = Json::object();
  j["ingresos_antes"] = r.ingresos_antes;
  j["ingresos_despues"] = r.ingresos_despues;
  j["costes_antes"] = r.costes_antes;
  j["costes_despues"] = r.costes_despues;
  j["beneficio_antes"] = r.beneficio_antes;
  j["beneficio_despues"] = r.beneficio_despues;
  j["margen_antes"] = r.margen_antes;
  j["margen_despues"] = r.margen_despues;
  j["impacto"] = r.impacto;
  return j;
}

}  // namespace fondalia
