// fondalia-cli preguntar and soporte: answers on a session file, exit codes and messages.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "run_cli.hpp"

namespace fondalia {
namespace {

using fondalia::testing::run_cli;

const std::string kCasaPepa = std::string(FONDALIA_TEST_DATA) + "/assistant/casa_pepa.json";
const std::string kDemo = std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json";

TEST(CliAssistant, AnswersAQuestionAboutTheSession) {
  const auto r = run_cli({"preguntar", kCasaPepa, "  ¿Cómo se calcula el TICKET medio?  "});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.err.empty());
  EXPECT_EQ(r.out,
            "📐 CÓMO SE CALCULA EL TICKET MEDIO:\n"
            "\n"
            "Fórmula: Ticket medio = Ingresos totales / Nº clientes\n"
            "\n"
            "Ingresos: 36,000.00€\n"
            "Clientes/mes: 1300\n"
            "\n"
            "Ticket medio = 36,000.00 / 1300 = 27.69€\n"
            "\n"
            "💡 Para subir el ticket medio:\n"
            "- Upselling (sugerir extras, postres, vinos)\n"
            "- Menús degustación\n"
            "- Maridajes\n");

  // A text that already ends in a line break gets exactly one more.
  const auto b = run_cli({"preguntar", kCasaPepa, "benchmark"});
  ASSERT_EQ(b.code, 0) << b.err;
  EXPECT_TRUE(b.out.starts_with("📊 BENCHMARKING vs SECTOR (CAFETERÍA):\n")) << b.out;
  EXPECT_TRUE(b.out.ends_with("Ticket medio         27.69        8            ✅\n\n")) << b.out;

  // Nothing matched: the fallback, on the demo restaurant too.
  const auto g = run_cli({"preguntar", kDemo, ""});
  ASSERT_EQ(g.code, 0) << g.err;
  EXPECT_TRUE(g.out.starts_with("No he entendido exactamente tu pregunta. Prueba con:\n"));
}

// The engine is trained on the session, so forecasts and simulations are answered.
TEST(CliAssistant, EngineAnswersFromTheSession) {
  // Price +10 %: clients × 0.97, revenue 36000 × 1.067, raw material and variable wages
  // × 0.97, fixed costs unchanged.
  const auto w = run_cli({"preguntar", kCasaPepa, "¿Qué pasa si subo precios 10%?"});
  ASSERT_EQ(w.code, 0) << w.err;
  EXPECT_EQ(w.out,
            "🔮 SIMULACIÓN WHAT-IF:\n"
            "\n"
            "Métrica              Antes           Después        \n"
            "——————————————————————————————————————————————————\n"
            "Ingresos                   36,000€        38,412€\n"
            "Costes                     31,800€        31,416€\n"
            "Beneficio                   4,200€         6,996€\n"
            "Margen                      11.7%          18.2%\n"
            "\n"
            "Impacto: +2,796€/mes\n");

  // Month labels follow the real calendar; the client estimates and confidences do not:
  // 1300 × 0.85 × 1.072, 1300 × 0.80 × 1.074, 1300 × 0.90 × 1.076, truncated.
  const auto p = run_cli({"preguntar", kCasaPepa, "predicciones"});
  ASSERT_EQ(p.code, 0) << p.err;
  const std::string mes = "  [A-Z][a-z]{2} [0-9]{4}: [0-9,]+€ ";
  EXPECT_TRUE(
      std::regex_match(p.out, std::regex("🔮 PREDICCIÓN IA \\(próximos 3 meses\\):\n\n" + mes +
                                         "\\(1184 clientes, 90% confianza\\)\n" + mes +
                                         "\\(1116 clientes, 87% confianza\\)\n" + mes +
                                         "\\(1258 clientes, 84% confianza\\)\n\n"
                                         "📊 Modelo: Gradient Boosting con datos "
                                         "estacionales\n")))
      << p.out;

  // A menu without dishes cannot be trained: the forecast notice.
  const auto v =
      run_cli({"preguntar", std::string(FONDALIA_TEST_DATA) + "/assistant/sin_platos.json",
               "predicciones"});
  ASSERT_EQ(v.code, 0) << v.err;
  EXPECT_TRUE(v.out.starts_with("🔮 Las predicciones no están disponibles")) << v.out;
}

TEST(CliAssistant, SupportNotes) {
  const auto semanal = run_cli({"soporte", kCasaPepa, "semanal"});
  ASSERT_EQ(semanal.code, 0) << semanal.err;
  EXPECT_EQ(semanal.out,
            "📊 INFORME SEMANAL\n"
            "\n"
            "Margen actual: 11.7%\n"
            "  ⭐ Estrella: 1 platos (14,000€)\n"
            "  🐄 Vaca: 1 platos (5,400€)\n"
            "  🧩 Puzzle: 1 platos (3,600€)\n"
            "  🐕 Perro: 1 platos (800€)\n"
            "\n"
            "Acciones esta semana:\n"
            "  ✅ ESTRELLAS (1): Cachopo. Mantener y promocionar.\n"
            "  🔄 VACA 'Croquetas': Margen bajo (9.00€). Considerar subir a ~15.79€.\n");

  const auto mensual = run_cli({"soporte", kCasaPepa, "mensual"});
  ASSERT_EQ(mensual.code, 0) << mensual.err;
  EXPECT_TRUE(mensual.out.starts_with("📈 INFORME MENSUAL COMPLETO\n" + std::string(40, '=') +
                                      "\n\n💰 Ingresos: 36,000.00€\n"));
  EXPECT_TRUE(mensual.out.ends_with("\nPunto muerto: 1638 platos\nMargen seguridad: 18.1%\n"));

  // The daily note carries today's date; only its shape is checked here.
  const auto diario = run_cli({"soporte", kCasaPepa, "diario"});
  ASSERT_EQ(diario.code, 0) << diario.err;
  EXPECT_TRUE(
      std::regex_match(diario.out, std::regex("📅 BRIEFING DIARIO — [0-9]{2}/[0-9]{2}/[0-9]{4}\n"
                                              "\n"
                                              "🎯 Objetivo de ventas hoy: 1,385€\n"
                                              "👥 Clientes esperados por servicio: 25\n"
                                              "\n"
                                              "✅ Objetivo: superar 1,385€ en ventas\n")))
      << diario.out;
}

TEST(CliAssistant, BadInputAndWrongUsage) {
  struct Caso {
    std::vector<std::string> args;
    int code;
  } casos[] = {
      {{"preguntar", kCasaPepa}, 2},
      {{"preguntar"}, 2},
      {{"preguntar", kCasaPepa, "hola", "otra"}, 2},
      {{"preguntar", "/nonexistent/s.json", "hola"}, 1},
      {{"soporte", kCasaPepa}, 2},
      {{"soporte", kCasaPepa, "anual"}, 2},
      {{"soporte", kCasaPepa, "Diario"}, 2},
      {{"soporte", kCasaPepa, "diario", "x"}, 2},
      {{"soporte", "/nonexistent/s.json", "diario"}, 1},
      {{"soporte", "/nonexistent/s.json", "anual"}, 2},  // usage is checked first
  };
  for (const Caso& c : casos) {
    const auto r = run_cli(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.size() << " " << c.args.back();
    EXPECT_TRUE(r.out.empty()) << r.out;
    ASSERT_FALSE(r.err.empty());
    // Bad input: one Spanish line on stderr.
    if (c.code == 1) {
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
  }
}

TEST(CliAssistant, HelpListsTheCommands) {
  const auto r = run_cli({"--help"});
  ASSERT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("  preguntar SESION.json \"texto\"\n"), std::string::npos);
  EXPECT_NE(r.out.find("  soporte SESION.json diario|semanal|mensual\n"), std::string::npos);
}


// The command reads owners' own words as the window does: the demo taberna's profit, one
// dish's new price with the real engine's month, a dish it does not have, and a question
// about taxes that it declines without a block of figures.
TEST(CliAssistant, UnderstandsOwnersWords) {
  const struct {
    const char* pregunta;
    std::vector<std::string> debe;
  } casos[] = {
      {"cuanto he ganado este mes", {"Este mes ganas 4,502€ (14.9% de los ingresos)."}},
      {"¿y si subo el cachopo a 24 euros?",
       {"Cachopo asturiano de 22.00€ a 24.00€", "Beneficio del mes: 4,502€ → "}},
      {"y si subo la paella a 14 euros?", {"«paella» no está en tu carta"}},
      {"cuánto tengo que facturar para no perder dinero", {"📈 PUNTO MUERTO:"}},
      {"cuanto tengo que pagar de IRPF este trimestre", {"No puedo ayudarte con eso"}},
  };
  for (const auto& c : casos) {
    const auto r = run_cli({"preguntar", kDemo, c.pregunta});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const std::string& d : c.debe)
      EXPECT_NE(r.out.find(d), std::string::npos) << c.pregunta << "\n" << r.out;
  }
  EXPECT_EQ(run_cli({"preguntar", kDemo, "cuanto tengo que pagar de IRPF este trimestre"})
                .out.find("€"),
            std::string::npos);
}

}  // namespace
}  // namespace fondalia
