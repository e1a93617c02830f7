// The kitchen store at the size of a busy restaurant after years of invoices: 500
// ingredients, 50,000 price points, 200 recipes. Goals: recosting every dish under 20 ms,
// one ingredient's price history under 5 ms.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/model/restaurant_data.hpp"
#include "kitchen/kitchen_facts.hpp"
#include "kitchen/kitchen_store.hpp"

namespace {

using namespace fondalia::kitchen;

// This is exactly the 20 words times the 25 kinds below. A larger number would make
// ingredient_name read past the end of kKinds.
constexpr int kIngredients = 500;
constexpr int kInvoices = 100;  // one line per ingredient each: 50,000 price points
constexpr int kRecipes = 200;
constexpr int kLinesPerRecipe = 8;

const char* const kWords[] = {"tomate", "cebolla", "sepia", "merluza",  "aceite", "harina", "leche",
                              "nata",   "queso",   "arroz", "pimiento", "ajo",    "patata", "limon",
                              "gamba",  "ternera", "cerdo", "pollo",    "azucar", "huevo"};

const char* const kKinds[] = {"fresco",  "congelado", "ecologico",  "extra",    "primera",
                              "segunda", "rojo",      "blanco",     "verde",    "negro",
                              "dulce",   "picante",   "entero",     "troceado", "laminado",
                              "rallado", "pelado",    "limpio",     "grande",   "mediano",
                              "gallego", "andaluz",   "valenciano", "iberico",  "nacional"};

// 500 names that are different products (names differing only in a number are one).
std::string ingredient_name(int i) {
  // The word changes with every index and the kind every 20, so no pair repeats below 500. Index
  // 137 gives word 17 and kind 6: "pollo rojo".
  return std::string(kWords[i % 20]) + " " + kKinds[i / 20];
}

// Fills the store through its own calls, so the data takes the same path as real invoices and
// recipes. The folder is declared before the store and therefore destroyed after it, once the
// store has let go of its file. Any failure ends the program, because timings on a half-filled
// store would mean nothing.
struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<KitchenStore> store;
  long long some_ingredient = 0;

  Fixture() {
    auto s = KitchenStore::open((dir.path() + "/cocina.sqlite").toStdString());
    if (!s.ok()) {
      std::fprintf(stderr, "%s\n", s.detail().c_str());
      std::exit(1);
    }
    store = std::move(*s);
    std::vector<long long> ids;
    // Every third ingredient is measured in litres and the rest in kilos. The recipe lines below
    // repeat this rule, so each line uses its ingredient's own unit.
    for (int i = 0; i < kIngredients; ++i)
      ids.push_back(*store->crear_ingrediente(ingredient_name(i),
                                              i % 3 == 0 ? Unidad::l : Unidad::kg, i % 10));
    some_ingredient = ids[137];
    for (int inv = 0; inv < kInvoices; ++inv) {
      FacturaEntrada f;
      f.proveedor = inv % 2 ? "Pescados del Sur S.L." : "Frutas La Vega S.L.";
      f.nif = inv % 2 ? "B41234567" : "B30111222";
      f.numero = "F-" + std::to_string(inv);
      char date[16];
      // Each invoice falls one month after the last, from 01/01/2020 to 16/04/2028. Days stop at
      // 28, so the date exists in every month; invoice 13 is dated 14/02/2021.
      std::snprintf(date, sizeof date, "%02d/%02d/%04d", 1 + inv % 28, 1 + inv % 12,
                    2020 + inv / 12);
      f.fecha = date;
      for (int i = 0; i < kIngredients; ++i) {
        LineaDocumento l;
        l.texto = ingredient_name(i);
        l.cantidad = "3";
        // Each invoice raises every price by one cent: ingredient 137 goes from 27.00 on the first
        // to 27.99 on the last. The amount below is kept at three times the price, to agree with
        // the quantity.
        l.precio_unitario = 1.0 + (i % 37) + 0.01 * inv;
        l.importe = 3 * l.precio_unitario;
        f.lineas.push_back(l);
      }
      if (!store->importar_factura(f).ok()) std::exit(1);
    }
    for (int r = 0; r < kRecipes; ++r) {
      for (int k = 0; k < kLinesPerRecipe; ++k) {
        // The eight steps of 61 reach at most 427, less than 500, so a recipe never repeats an
        // ingredient. Recipe 0 uses 0, 61, 122 and so on up to 427.
        const int i = (r * 7 + k * 61) % kIngredients;
        const Unidad u = i % 3 == 0 ? Unidad::l : Unidad::kg;
        if (!store->poner_linea_receta("Plato " + std::to_string(r), ids[i], 0.05 + 0.01 * k, u)
                 .ok())
          std::exit(1);
      }
    }
  }
};

// Built on the first call and shared by every benchmark. Each one calls it before its loop, so the
// filling is not timed. A benchmark that wrote to the store would change what the later ones
// measure and could upset the counts checked below.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_RecostEveryDish(benchmark::State& state) {
  KitchenStore& store = *fixture().store;
  for (auto _ : state) {
    auto r = store.recetas();
    benchmark::DoNotOptimize(r);
    // Checks that all 200 recipes came back, so a failed or partial read is reported as an error
    // and not as a fast time.
    if (!r.ok() || r->size() != static_cast<std::size_t>(kRecipes)) state.SkipWithError("recetas");
  }
}
BENCHMARK(BM_RecostEveryDish)->Unit(benchmark::kMillisecond);

void BM_OneIngredientHistory(benchmark::State& state) {
  KitchenStore& store = *fixture().store;
  for (auto _ : state) {
    auto h = store.historial(fixture().some_ingredient);
    benchmark::DoNotOptimize(h);
    // One price point is expected per invoice, 100 in all. This holds only while every invoice
    // carries a line for the ingredient.
    if (!h.ok() || h->size() != static_cast<std::size_t>(kInvoices))
      state.SkipWithError("historial");
  }
}
BENCHMARK(BM_OneIngredientHistory)->Unit(benchmark::kMillisecond);

void BM_Alerts(benchmark::State& state) {
  KitchenStore& store = *fixture().store;
  for (auto _ : state) {
    auto a = store.alertas();
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_Alerts)->Unit(benchmark::kMillisecond);

void BM_IngredientList(benchmark::State& state) {
  KitchenStore& store = *fixture().store;
  for (auto _ : state) {
    auto a = store.ingredientes();
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_IngredientList)->Unit(benchmark::kMillisecond);

// What the assistant, the daily note and the reports read of the kitchen, gathered once per
// analysis or question.
void BM_KitchenFactsOfTheMonth(benchmark::State& state) {
  KitchenStore& store = *fixture().store;
  // A default-constructed month, with no session loaded, so the work measured is mainly that of
  // reading the kitchen store.
  const fondalia::DatosRestaurante datos;
  for (auto _ : state) {
    auto c = cocina_del_mes(store, datos);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_KitchenFactsOfTheMonth)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
