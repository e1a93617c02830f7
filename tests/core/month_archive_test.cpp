// The history of analysed months: storage, damaged files and the month-by-month evolution.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>

#include "core/analysis/analysis_engine.hpp"
#include "core/history/month_archive.hpp"
#include "core/history/month_evolution.hpp"
#include "core/io/file_lock.hpp"
#include "core/register/register_month.hpp"
#include "core/session/data_persistence.hpp"

namespace fondalia {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed with its contents when the object goes out of scope. Declare
// it before whatever uses the directory, since locals are destroyed in reverse order.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/fondalia-meses-XXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
};

// A small month: revenue = platos × precio × unidades, costs split as a real month would.
DatosRestaurante month(const std::string& nombre, double precio, long long unidades,
                       double mp_total, long long clientes = 1000) {
  DatosRestaurante d;
  d.nombre_restaurante = nombre;
  d.clientes_mes = clientes;
  d.asientos = 40;
  d.alquiler = 2500;
  d.salarios_fijos = 6000;
  d.seguridad_social = 1800;
  d.amortizaciones = 400;
  d.coste_mp_total = mp_total;
  d.salarios_variables = 700;
  // Tortilla sells half as many units, by integer division. A price of 18.5 and 1200 units give
  // 22200 + 600 × 9 = 27600 of revenue; 0 units give a month with costs and no sales.
  d.platos = {Plato("Pulpo a la gallega", precio, 6.5, unidades),
              Plato("Tortilla", 9.0, 2.1, unidades / 2)};
  return d;
}

std::chrono::system_clock::time_point fixed_now() {
  // 2026-12-14 10:15:00 local time.
  std::tm t{};
  // Years count from 1900 and months from 0, so 126 and 11 mean December 2026.
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 14;
  t.tm_hour = 10;
  t.tm_min = 15;
  // Minus one lets mktime work out whether summer time applies; a fixed value could shift the hour
  // in some time zones.
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

void write(const fs::path& p, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the text has reached the file
  // before the archive looks at it. An existing file is replaced.
  std::ofstream(p, std::ios::binary) << text;
}

TEST(MonthArchive, MonthText) {
  // Only four digits, a hyphen and a month from 01 to 12 pass, with nothing before or after. A
  // trailing space or a day is enough to be refused.
  const struct {
    const char* text;
    bool ok;
  } cases[] = {{"2026-11", true},   {"2026-01", true},     {"2026-12", true}, {"2026-13", false},
               {"2026-00", false},  {"2026-1", false},     {"26-11", false},  {"2026/11", false},
               {"2026-11 ", false}, {"2026-11-01", false}, {"", false},       {"abcd-ef", false}};
  for (const auto& c : cases)
    EXPECT_EQ(is_month_text(c.text), c.ok) << c.text;
}

TEST(MonthArchive, StoresMonthsAsSessionsAndLoadsThemInMonthOrder) {
  TempDir dir;
  // The clock is fixed so that the time written into the files, and the names of those set aside,
  // can be compared as literal text.
  const MonthArchive archive({(dir.path / "meses").string(), Clock::following(fixed_now)});
  EXPECT_TRUE(archive.load().meses.empty());  // the folder does not exist yet

  const DatosRestaurante nov = month("Casa Pepa", 18.5, 1200, 9800);
  const DatosRestaurante oct = month("Casa Pepa", 18.0, 1100, 9100);
  // This first save also has to create the folder. November goes in before October so that the
  // order checked later cannot come from the order of saving.
  MonthSaveResult first = archive.save("2026-11", nov);
  ASSERT_TRUE(first.ok()) << first.detail();
  EXPECT_FALSE(first.sustituido);
  EXPECT_EQ(first.archivo, (dir.path / "meses" / "2026-11.json").string());
  ASSERT_TRUE(archive.save("2026-10", oct).ok());

  // The month file is a session file written by the session code itself.
  std::ifstream in(first.archivo, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // Byte for byte equality with the session code's output, which holds only because the archive
  // stamps the file with the fixed time.
  EXPECT_EQ(text, session_file_text(nov, "2026-12-14T10:15:00"));

  write(dir.path / "meses" / "notas.txt", "no es un mes");
  write(dir.path / "meses" / "2026-13.json", "{}");  // not a month name: left alone
  // Neither stray file shows up as a month or as a warning.
  const ArchiveContents c = archive.load();
  EXPECT_TRUE(c.avisos.empty());
  ASSERT_EQ(c.meses.size(), 2u);
  EXPECT_EQ(c.meses[0].mes, "2026-10");
  EXPECT_EQ(c.meses[1].mes, "2026-11");
  EXPECT_EQ(c.meses[1].datos.ingresos_totales(), nov.ingresos_totales());

  const std::vector<MesHistorico> h = historico_mensual(c.meses);
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[1].mes, "2026-11");
  EXPECT_EQ(h[1].ingresos, nov.ingresos_totales());
  EXPECT_EQ(h[1].costes, nov.costes_totales());
  EXPECT_EQ(h[1].clientes, 1000);
  EXPECT_EQ(h[1].coste_mp, 9800);
  EXPECT_EQ(h[1].ocupacion, nov.ocupacion_media());

  // Saving a month already stored replaces it and reports so; the position in the history does not
  // change, hence index 1 again.
  const MonthSaveResult again = archive.save("2026-11", oct);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again.sustituido);
  EXPECT_EQ(archive.load().meses[1].datos.ingresos_totales(), oct.ingresos_totales());
  // A badly written month comes back as a failed result.
  EXPECT_FALSE(archive.save("2026-1", oct).ok());
}

TEST(MonthArchive, DamagedMonthIsSetAsideAndNeverOverwritten) {
  TempDir dir;
  const MonthArchive archive({dir.path.string(), Clock::following(fixed_now)});
  ASSERT_TRUE(archive.save("2026-10", month("Casa Pepa", 18, 1000, 9000)).ok());
  const std::string damaged = "{ \"restaurante\": ";
  write(dir.path / "2026-09.json", damaged);
  // This one is well-formed JSON but not a usable month, because its dish has no price. It checks
  // that damage is judged by content as well as by syntax.
  write(dir.path / "2026-08.json", R"({"platos": [{"nombre": "Sin precio"}]})");

  const ArchiveContents c = archive.load();
  ASSERT_EQ(c.meses.size(), 1u);
  EXPECT_EQ(c.meses[0].mes, "2026-10");
  // Warnings come in month order, so index 0 is August with its missing price and index 1 is the
  // truncated September. The readable month still loads beside them.
  ASSERT_EQ(c.avisos.size(), 2u);
  // The name kept aside is the original one plus the time from the clock, here 2026-12-14
  // 10:15:00.
  const fs::path aside = dir.path / "2026-09.json.corrupto-20261214-101500";
  EXPECT_EQ(c.avisos[1].apartado_en, aside.string());
  EXPECT_FALSE(fs::exists(dir.path / "2026-09.json"));
  std::ifstream in(aside, std::ios::binary);
  // The bytes set aside must be the ones found, so that whatever can be recovered by hand is still
  // there.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), damaged);
  EXPECT_NE(c.avisos[0].aviso().find("le falta «precio_venta»"), std::string::npos)
      << c.avisos[0].aviso();

  // Saving over a damaged month keeps the damaged copy aside first.
  write(dir.path / "2026-07.json", "basura");
  const MonthSaveResult r = archive.save("2026-07", month("Casa Pepa", 18, 900, 8000));
  ASSERT_TRUE(r.ok()) << r.detail();
  // What was there could not be read as a month, so the save does not count as a replacement; the
  // warning tells of the copy instead.
  EXPECT_FALSE(r.sustituido);
  ASSERT_EQ(r.avisos.size(), 1u);
  EXPECT_TRUE(fs::exists(dir.path / "2026-07.json.corrupto-20261214-101500"));
  // October and the new July. The copies set aside no longer have a month's name and are not
  // loaded.
  EXPECT_EQ(archive.load().meses.size(), 2u);
}

// A reader that finds a month damaged moves it aside only under the archive's lock, after
// reading it again: a writer that replaced it meanwhile (under the lock) keeps its month.
TEST(MonthArchive, AMonthReplacedWhileReadIsNotSetAside) {
  TempDir dir;
  const MonthArchive archive({dir.path.string(), Clock::following(fixed_now)});
  ASSERT_TRUE(archive.save("2026-10", month("Casa Pepa", 18, 1000, 9000)).ok());
  const fs::path file = dir.path / "2026-11.json";
  write(file, "{ \"restaurante\": ");  // damaged, as a write cut short leaves it

  // The test itself plays the writer and takes the lock before the reader starts, so the reader
  // cannot get it first.
  auto writer = FileLock::acquire(archive.lock_file(), {});  // a writer at work
  ASSERT_TRUE(writer.ok());
  // Written only by the reader thread and read only after join(), which is what makes sharing it
  // without a mutex correct.
  ArchiveContents seen;
  std::thread reader([&] { seen = archive.load(); });
  // Gives the reader time to read the damaged file and reach the lock, so that the next check
  // looks at a reader that is waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(fs::exists(file)) << "nothing is moved while the writer holds the lock";
  // The writer replaces the month whole, then lets go.
  write(dir.path / "nuevo.tmp", session_file_text(month("Casa Pepa", 20, 1100, 9500), "t"));
  // A rename within one directory swaps the file in a single step: the reader finds the damaged
  // text or the whole month, never part of one.
  fs::rename(dir.path / "nuevo.tmp", file);
  // Assigning an empty lock releases the one held. It has to happen before join(), or the test
  // would wait for a reader that is itself waiting for the lock.
  writer = FileLock();
  reader.join();

  // The streamed message is evaluated only if the expectation fails, that is, when there is at
  // least one warning to index.
  EXPECT_TRUE(seen.avisos.empty()) << seen.avisos[0].aviso();
  ASSERT_EQ(seen.meses.size(), 2u);
  EXPECT_EQ(seen.meses[1].mes, "2026-11");
  // The price of 20 exists only in the month the writer put in place, so it proves which content
  // was read.
  EXPECT_EQ(seen.meses[1].datos.platos[0].precio_venta, 20);
  EXPECT_TRUE(fs::exists(file));
}

TEST(MonthEvolution, FiguresComeFromTheMonthsOwnAnalysis) {
  // Zero units make a month with costs but no revenue, the case in which ratios have nothing to
  // divide by.
  DatosRestaurante sin_ventas = month("Casa Pepa", 18, 0, 500);
  const std::vector<MesArchivado> meses = {
      {"2025-12", sin_ventas},
      {"2026-01", month("Casa Pepa", 18, 1000, 9000)},
      {"2026-02", month("Casa Pepa", 19, 1100, 9400, 1100)},
  };
  const std::vector<EvolucionMes> e = evolucion_mensual(meses);
  ASSERT_EQ(e.size(), 3u);
  // Equality is exact because the evolution should give the analysis's own figures, not a second
  // calculation that could drift from it.
  for (std::size_t i = 0; i < meses.size(); ++i) {
    const AnalisisFinanciero a(meses[i].datos);
    const EstructuraCostes c = a.analisis_costes();
    const CortoPlazo s = a.analisis_corto_plazo();
    EXPECT_EQ(e[i].mes, meses[i].mes);
    EXPECT_EQ(e[i].ingresos, c.ingresos);
    EXPECT_EQ(e[i].costes_totales, c.costes_totales);
    EXPECT_EQ(e[i].beneficio_neto, c.beneficio_neto);
    EXPECT_EQ(e[i].margen_neto_pct, c.margen_neto_pct);
    EXPECT_EQ(e[i].pct_materia_prima, c.pct_materia_prima);
    EXPECT_EQ(e[i].pct_personal, c.pct_personal);
    EXPECT_EQ(e[i].ticket_medio, s.ticket_medio);
    EXPECT_EQ(e[i].cash_flow_mensual, s.cash_flow_mensual);
  }
  // No sales: no break-even, and the next month's percentage has nothing to compare with.
  EXPECT_FALSE(e[0].punto_muerto_euros);
  // The first month has no predecessor, so both changes are absent. The second has one without
  // revenue: its percentage is absent too, but the difference in profit is still defined.
  EXPECT_FALSE(e[0].cambio_ingresos_pct);
  EXPECT_FALSE(e[0].cambio_beneficio);
  EXPECT_FALSE(e[1].cambio_ingresos_pct);
  ASSERT_TRUE(e[1].cambio_beneficio);
  EXPECT_EQ(*e[1].cambio_beneficio, e[1].beneficio_neto - e[0].beneficio_neto);
  ASSERT_TRUE(e[2].cambio_ingresos_pct);
  // Revenue goes from 22500 to 25850, a rise of about 14.9 %. The value is in percent, not a
  // fraction.
  EXPECT_EQ(*e[2].cambio_ingresos_pct, (e[2].ingresos - e[1].ingresos) / e[1].ingresos * 100);
  ASSERT_TRUE(e[2].punto_muerto_euros);
  const AnalisisFinanciero feb(meses[2].datos);
  // std::get throws if the analysis returned its other alternative, so the assertion above comes
  // first.
  EXPECT_EQ(*e[2].punto_muerto_euros, std::get<PuntoMuerto>(feb.punto_muerto()).punto_muerto_euros);

  // Absent figures are written as null rather than dropped, so the keys are the same for a month
  // without sales.
  const Json j = to_json(e[0]);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it)
    keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "mes", "ingresos", "costes_totales", "beneficio_neto", "margen_neto_pct",
                      "pct_materia_prima", "pct_personal", "punto_muerto_euros", "ticket_medio",
                      "cash_flow_mensual", "cambio_ingresos_pct", "cambio_beneficio"}));
  EXPECT_TRUE(j["punto_muerto_euros"].is_null());
  EXPECT_TRUE(j["cambio_ingresos_pct"].is_null());
}

TEST(MonthEvolution, ComparesWithTheSameMonthAYearBeforeWhenItIsStored) {
  // March 2025 has no sales, so March 2026 has a profit change but no revenue percentage;
  // April 2025 is missing, so April 2026 has nothing to compare with.
  const std::vector<MesArchivado> meses = {
      {"2025-02", month("Casa Pepa", 17, 900, 8000)},
      {"2025-03", month("Casa Pepa", 17, 0, 500)},
      {"2026-02", month("Casa Pepa", 19, 1200, 9800)},
      {"2026-03", month("Casa Pepa", 19, 1000, 9000)},
      {"2026-04", month("Casa Pepa", 19, 1100, 9200)},
  };
  const std::vector<EvolucionMes> e = evolucion_mensual(meses);
  ASSERT_EQ(e.size(), 5u);
  // The first two months have no stored month a year earlier either, so both yearly comparisons
  // are missing for all three.
  for (std::size_t i : {0u, 1u, 4u}) {
    EXPECT_FALSE(e[i].interanual_ingresos_pct) << e[i].mes;
    EXPECT_FALSE(e[i].interanual_beneficio) << e[i].mes;
  }
  ASSERT_TRUE(e[2].interanual_ingresos_pct);
  // February against February: revenue goes from 19350 to 28200, about 45.7 % more. The match is
  // by month name, not by position.
  EXPECT_EQ(*e[2].interanual_ingresos_pct, (e[2].ingresos - e[0].ingresos) / e[0].ingresos * 100);
  ASSERT_TRUE(e[2].interanual_beneficio);
  EXPECT_EQ(*e[2].interanual_beneficio, e[2].beneficio_neto - e[0].beneficio_neto);
  EXPECT_FALSE(e[3].interanual_ingresos_pct);
  ASSERT_TRUE(e[3].interanual_beneficio);
  EXPECT_EQ(*e[3].interanual_beneficio, e[3].beneficio_neto - e[1].beneficio_neto);
  // The month before February 2026 in the history is March 2025, eleven months earlier.
  ASSERT_TRUE(e[2].cambio_beneficio);
  // The monthly change uses the previous entry in the history, however far back it lies; only the
  // yearly one follows the calendar.
  EXPECT_EQ(*e[2].cambio_beneficio, e[2].beneficio_neto - e[1].beneficio_neto);
}

TEST(MonthEvolution, DishMovementsBetweenTwoMonths) {
  DatosRestaurante antes, despues;
  // Before: Pulpo sells little at a high margin (puzzle); after, it sells most (star).
  antes.platos = {Plato("Pulpo a la gallega", 18, 6, 100), Plato("Tortilla", 9, 2, 400),
                  Plato("Croquetas", 8, 2.5, 300), Plato("Sopa", 6, 3, 50)};
  despues.platos = {Plato("Tortilla", 9, 2, 400), Plato("Pulpo a la gallega", 19.5, 6, 500),
                    Plato("Croquetas", 8, 2.5, 300), Plato("Flan", 4.5, 1, 120)};
  const std::vector<MovimientoPlato> m = movimientos_platos(antes, despues);
  // Croquetas stay as they were and are left out; Tortilla only changes group, as the
  // average margin rises past its own.
  ASSERT_EQ(m.size(), 4u);
  // Dishes follow the order of the later month, with the new one in its place there, and the
  // withdrawn ones come at the end.
  EXPECT_EQ(m[0].plato, "Tortilla");
  EXPECT_EQ(m[0].precio_antes, m[0].precio_despues);
  EXPECT_EQ(m[0].grupo_antes, "Estrella");
  EXPECT_EQ(m[0].grupo_despues, "Vaca");
  EXPECT_EQ(m[1].plato, "Pulpo a la gallega");
  EXPECT_EQ(m[1].tipo, MovimientoPlato::Tipo::cambiado);
  EXPECT_EQ(m[1].precio_antes, 18);
  EXPECT_EQ(m[1].precio_despues, 19.5);
  EXPECT_EQ(m[1].unidades_antes, 100);
  EXPECT_EQ(m[1].unidades_despues, 500);
  EXPECT_EQ(m[1].grupo_antes, "Puzzle");
  EXPECT_EQ(m[1].grupo_despues, "Estrella");
  EXPECT_EQ(m[2].plato, "Flan");
  EXPECT_EQ(m[2].tipo, MovimientoPlato::Tipo::nuevo);
  // A new dish had no group in the earlier month, which is shown as an empty text.
  EXPECT_EQ(m[2].grupo_antes, "");
  EXPECT_EQ(m[3].plato, "Sopa");
  EXPECT_EQ(m[3].tipo, MovimientoPlato::Tipo::retirado);
  EXPECT_EQ(m[3].unidades_antes, 50);
  // None of its own figures moved, yet it is listed: a change of group alone is enough.
  EXPECT_FALSE(m[0].cambia_precio() || m[0].cambia_coste() || m[0].cambia_unidades());
  EXPECT_TRUE(m[1].cambia_precio() && m[1].cambia_unidades() && m[1].cambia_grupo());
  EXPECT_FALSE(m[1].cambia_coste());
  // A month compared with itself has no movements, so unchanged dishes are not reported.
  EXPECT_TRUE(movimientos_platos(despues, despues).empty());
}

TEST(RegisterMonth, AddsUpTheDaysOfTheMonth) {
  std::vector<EntradaDiaria> dias;
  // The first and last rows fall one day outside November on either side, so a wrong boundary
  // would show up in the totals.
  for (const auto& [fecha, comida, ingresos] :
       {std::tuple{"2026-10-31", 50, 900.0}, std::tuple{"2026-11-01", 60, 1000.5},
        std::tuple{"2026-11-30", 2252, 60378.5}, std::tuple{"2026-12-01", 70, 1200.0}}) {
    Json j = Json::object();
    j["fecha"] = fecha;
    j["clientes_comida"] = comida;
    j["ingresos"] = ingresos;
    // The total is given explicitly and equals the lunch figure, since no other clients are
    // entered.
    j["clientes_total"] = comida;
    dias.push_back(*EntradaDiaria::from_json(j));
  }
  const auto nov = mes_del_registro(dias, "2026-11");
  ASSERT_TRUE(nov);
  // Counts the days entered, not those of the calendar: 60 + 2252 = 2312 clients and 1000.5 +
  // 60378.5 = 61379€.
  EXPECT_EQ(nov->dias, 2);
  EXPECT_EQ(nov->clientes.valor(), 2312);
  EXPECT_EQ(nov->ingresos.valor(), 61379);
  EXPECT_EQ(oferta_del_registro(*nov),
            "Usar el registro diario de noviembre: 2,312 clientes, 61,379€");
  EXPECT_FALSE(mes_del_registro(dias, "2026-09"));
  // "2026-1" is a prefix of all four dates, so matching by prefix alone would add them up; an
  // incomplete month must give nothing.
  EXPECT_FALSE(mes_del_registro(dias, "2026-1"));
}

}  // namespace
}  // namespace fondalia
