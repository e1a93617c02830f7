// A readable Spanish summary of the month, for people rather than programs.
#include <sstream>

#include "cli/commands.hpp"
#include "core/analysis/analysis_engine.hpp"
#include "core/session/month_session.hpp"
#include "core/text/format.hpp"

namespace fondalia::cli {

namespace {

// Two decimals with the euro sign glued on, so 1 and 1.5 come out with the same number of decimals
// in each section.
std::string euros(double v) {
  return fmt_fixed(v, 2, true) + "€";
}
// This helper adds the sign but does no scaling, so callers must pass a figure already in percent:
// 12.5, not 0.125.
std::string pct(double v) {
  return fmt_ratio(v, 1) + "%";
}

// An empty list prints a placeholder, so a heading is not left with nothing under it. Either way
// the output ends in a line break, which the end of cmd_diagnostico relies on.
void lista(std::ostringstream& out, const std::vector<std::string>& lineas) {
  if (lineas.empty()) out << "  (ninguna)\n";
  for (const auto& l : lineas)
    out << "  " << l << '\n';
}

}  // namespace

// The whole text is gathered in one stream and printed in a single call at the end, so a session
// that fails to load leaves no half report behind.
int cmd_diagnostico(const Args& args) {
  const CommandSyntax syntax{"Uso: fondalia-cli diagnostico SESION.json", {}, 1, 1};
  const ParseOutcome parsed = parse_args(syntax, args);
  if (!parsed.args) return parsed.exit_code;
  MonthSession month;
  if (const Status loaded = load_month(parsed.args->positional[0], month); !loaded)
    return fail_input(loaded.detail());
  DatosRestaurante& datos = month.datos();
  // The analysis is built from the data inside month, which is declared earlier and therefore
  // outlives it.
  const AnalisisFinanciero a(datos);
  const EstructuraCostes c = a.analisis_costes();
  const CortoPlazo cp = a.analisis_corto_plazo();
  const LargoPlazo lp = a.analisis_largo_plazo();

  std::ostringstream out;
  out << "🍽️  "
      << (datos.nombre_restaurante.empty() ? "Restaurante" : datos.nombre_restaurante) << " ("
      << datos.tipo_restaurante << ")\n\n";
  out << "💰 Estructura de costes\n";
  out << "  Ingresos:            " << euros(c.ingresos) << '\n';
  out << "  Costes fijos:        " << euros(c.costes_fijos) << " (" << pct(c.pct_costes_fijos)
      << ")\n";
  out << "  Costes variables:    " << euros(c.costes_variables) << " ("
      << pct(c.pct_costes_variables) << ")\n";
  out << "  Beneficio neto:      " << euros(c.beneficio_neto) << " (" << pct(c.margen_neto_pct)
      << ")\n";
  out << "  Materia prima:       " << pct(c.pct_materia_prima)
      << "   Personal: " << pct(c.pct_personal) << '\n';
  out << "  Alertas:\n";
  lista(out, c.alertas);

  out << "\n⚖️ Punto muerto\n";
  const auto pm = a.punto_muerto();
  // The break-even result is a variant: either an error record or the figures. An error takes the
  // place of the figures in this section only, and the report goes on with the next one.
  if (const auto* e = std::get_if<ErrorRecord>(&pm)) {
    out << "  " << e->error << '\n';
  } else {
    const PuntoMuerto& p = std::get<PuntoMuerto>(pm);
    out << "  " << fmt_ratio(p.punto_muerto_unidades, 0, true) << " platos ("
        << euros(p.punto_muerto_euros) << "); vendidos " << fmt_int(p.platos_actuales, true)
        << ", margen de seguridad " << pct(p.margen_seguridad_pct) << '\n';
  }

  out << "\n📋 Ingeniería de menú\n";
  const auto me = a.menu_engineering();
  // As with the break-even point, an error is printed in place of the result. The recommendations
  // heading is then left out too, because the list lives inside the successful result.
  if (const auto* e = std::get_if<ErrorRecord>(&me)) {
    out << "  " << e->error << '\n';
  } else {
    for (const auto& pc : std::get<MenuEngineering>(me).clasificacion) {
      out << "  " << pc.categoria_info().label << "  " << pc.plato << '\n';
    }
    out << "  Recomendaciones:\n";
    lista(out, std::get<MenuEngineering>(me).recomendaciones);
  }

  out << "\n📅 Corto plazo\n";
  out << "  Ingreso diario " << euros(cp.ingreso_diario) << ", coste diario "
      << euros(cp.coste_diario) << ", cash flow mensual " << euros(cp.cash_flow_mensual) << '\n';
  out << "  Rotación de stock " << fmt_ratio(cp.stock.rotacion, 2) << " veces/año ("
      << cp.stock.eficiencia << ")\n";
  // These alerts come from the short-term analysis and are separate from the cost alerts listed in
  // the first section.
  lista(out, cp.alertas);

  out << "\n🔭 Largo plazo\n";
  out << "  Beneficio anual " << euros(lp.beneficio_anual) << ", rentabilidad "
      << pct(lp.rentabilidad_economica) << ", salud: " << lp.salud_financiera.estado << " — "
      << lp.salud_financiera.mensaje << '\n';
  lista(out, lp.plan_accion);

  // The last thing written is the output of lista, so the final character is a line break whether
  // or not the plan has entries. A new last section must keep to that, or pop_back would cut real
  // text.
  std::string text = out.str();
  text.pop_back();  // print_text adds the final line break
  print_text(text);
  return kExitOk;
}

FONDALIA_CLI_COMMAND("diagnostico", cmd_diagnostico,
                     "  diagnostico SESION.json Resumen del diagnóstico en texto legible.", 11);

}  // namespace fondalia::cli
