// The month of one restaurant: its menu of dishes and its costs, covers and stock.
// Derived totals are computed on every read; nothing derived is ever stored.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "core/model/config.hpp"

namespace fondalia {

struct Plato {
  std::string nombre;
  double precio_venta = 0.0;  // euros per unit, VAT excluded
  double coste_mp = 0.0;      // raw-material cost of one unit
  long long unidades_vendidas = 0;
  std::string categoria = "principal";
  double coste_mo_unitario = 0.0;
  double costes_generales_unitario = 0.0;

  Plato() = default;
  Plato(std::string nombre_, double precio_venta_, double coste_mp_, long long unidades_vendidas_,
        std::string categoria_ = "principal", double coste_mo_unitario_ = 0.0,
        double costes_generales_unitario_ = 0.0)
      : nombre(std::move(nombre_)),
        precio_venta(precio_venta_),
        coste_mp(coste_mp_),
        unidades_vendidas(unidades_vendidas_),
        categoria(std::move(categoria_)),
        coste_mo_unitario(coste_mo_unitario_),
        costes_generales_unitario(costes_generales_unitario_) {}

  double coste_total() const { return coste_mp + coste_mo_unitario + costes_generales_unitario; }
  double margen_bruto() const { return precio_venta - coste_mp; }
  double margen_neto() const { return precio_venta - coste_total(); }
  double pct_coste_mp() const { return precio_venta <= 0 ? 0.0 : coste_mp / precio_venta * 100; }
  double pct_margen() const { return precio_venta <= 0 ? 0.0 : margen_neto() / precio_venta * 100; }
  double pvp_con_iva() const { return precio_venta * (1 + IVA_HOSTELERIA); }
  double ingresos_totales() const { return precio_venta * static_cast<double>(unidades_vendidas); }
  double beneficio_total() const { return margen_neto() * static_cast<double>(unidades_vendidas); }
};

// One stored month of the history, as the forecasts read it.
struct MesHistorico {
  std::string mes;  // "AAAA-MM"
  double ingresos = 0.0;
  double costes = 0.0;  // total costs of the month
  long long clientes = 0;
  double coste_mp = 0.0;   // raw-material cost of the month
  double ocupacion = 0.0;  // percent of seats filled per service
};

struct DatosRestaurante {
  std::string nombre_restaurante;
  std::string tipo_restaurante = "tradicional";
  std::vector<Plato> platos;
  long long clientes_mes = 0;
  long long dias_apertura_mes = 26;
  long long servicios_por_dia = 2;
  long long personal_total = 0;
  long long asientos = 0;
  // Fixed costs.
  double alquiler = 0.0;
  double seguros = 0.0;
  double salarios_fijos = 0.0;
  double seguridad_social = 0.0;
  double suministros_fijos = 0.0;
  double amortizaciones = 0.0;
  double otros_fijos = 0.0;
  // Variable costs.
  double coste_mp_total = 0.0;
  double salarios_variables = 0.0;
  double suministros_variables = 0.0;
  double otros_variables = 0.0;
  // Stock.
  double stock_inicial = 0.0;
  double stock_final = 0.0;
  double compras_periodo = 0.0;
  std::vector<MesHistorico> historico_mensual;

  double costes_fijos_total() const {
    return alquiler + seguros + salarios_fijos + seguridad_social + suministros_fijos +
           amortizaciones + otros_fijos;
  }
  double costes_variables_total() const {
    return coste_mp_total + salarios_variables + suministros_variables + otros_variables;
  }
  double costes_totales() const { return costes_fijos_total() + costes_variables_total(); }
  // The cost groups every chart, report and simulation shows. Each sum keeps this order:
  // the what-if adds the unchanged fixed part first, bit for bit as before.
  double coste_personal_fijo() const { return salarios_fijos + seguridad_social; }
  double coste_personal() const { return coste_personal_fijo() + salarios_variables; }
  double otros_costes_fijos() const {
    return alquiler + seguros + suministros_fijos + amortizaciones + otros_fijos;
  }
  double otros_costes_variables() const { return suministros_variables + otros_variables; }
  double ingresos_totales() const {
    double total = 0.0;
    for (const Plato& p : platos)
      total += p.ingresos_totales();
    return total;
  }
  // Units sold over the whole menu; saturates instead of overflowing on absurd typed figures.
  long long unidades_totales() const {
    long long total = 0;
    for (const Plato& p : platos) {
      if (__builtin_add_overflow(total, p.unidades_vendidas, &total))
        total = p.unidades_vendidas > 0 ? std::numeric_limits<long long>::max()
                                        : std::numeric_limits<long long>::min();
    }
    return total;
  }
  double ticket_medio() const {
    return clientes_mes <= 0 ? 0.0 : ingresos_totales() / static_cast<double>(clientes_mes);
  }
  double clientes_por_servicio() const {
    // In reals, so that absurd typed figures cannot overflow the product.
    const double servicios =
        static_cast<double>(dias_apertura_mes) * static_cast<double>(servicios_por_dia);
    return servicios <= 0 ? 0.0 : static_cast<double>(clientes_mes) / servicios;
  }
  double ocupacion_media() const {
    return asientos == 0 ? 0.0 : clientes_por_servicio() / static_cast<double>(asientos) * 100;
  }
};

}  // namespace fondalia
