// The kitchen store: one SQLite database with the ingredients, their price history, the
// dishes' recipes, the invoice lines waiting for the owner and the choices the owner made
// about them. Every change runs in one transaction; the database uses write-ahead logging
// and waits for another writer (a second window, the command-line tool) instead of
// failing. A damaged database is set aside under a dated name and a new one is started;
// `aviso()` says so.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/clock.hpp"
#include "core/io/failure.hpp"
#include "kitchen/kitchen_records.hpp"

struct sqlite3;

namespace fondalia::kitchen {

// One line of a document as the store takes it, whatever read the document.
struct LineaDocumento {
  std::string codigo;
  std::string texto;             // the product or ingredient as printed
  std::string cantidad;          // as printed: "5", "1,500 kg"; empty when not told
  std::string medida;            // a unit column apart from the quantity; empty when none
  double precio_unitario = 0.0;  // per unit of `cantidad`; 0 when not told
  double importe = 0.0;          // the line's amount (the ingredient's cost on a sheet)
  std::string merma;             // costing sheets: waste as printed ("10 %")
  std::string linea;             // the row as printed
};

struct FacturaEntrada {
  std::string proveedor;
  std::string nif;
  std::string numero;  // the invoice number; empty when not found
  std::string fecha;   // as printed ("13.08.26", "1-6-2026")
  double total = 0.0;
  std::string documento;  // the file's name
  std::vector<LineaDocumento> lineas;
};

struct EscandalloEntrada {
  std::string plato;
  long long raciones = 0;  // 0 when the sheet does not say: its quantities are per portion
  std::string fecha;       // as printed; empty when none
  double precio_venta = 0.0;
  std::string documento;
  std::vector<LineaDocumento> lineas;
};

struct ResultadoImportacion {
  std::string documento;
  std::string tipo;  // "factura" or "escandallo"
  bool ya_importado = false;
  int precios = 0;     // price points added
  int pendientes = 0;  // lines left for the owner
  int omitidas = 0;    // lines skipped by an earlier choice of the owner
  // Costing sheets: invoice lines that were waiting and that the sheet's ingredients now
  // price (they leave the waiting list).
  int resueltas = 0;
  std::string plato;  // costing sheets: the dish whose recipe was written
};
Json to_json(const ResultadoImportacion& r);

// The owner's answer about a pending line.
struct Decision {
  enum class Accion { asignar, crear, omitir };
  Accion accion = Accion::omitir;
  long long ingrediente_id = 0;  // asignar
  std::string nombre;            // crear: the new ingredient's name (the line's when empty)
  Unidad unidad = Unidad::kg;    // crear
  double merma = 0.0;            // crear
  // Units of use in one invoiced unit ("caja de agua" = 9 l); 0 keeps what the line says.
  double contenido = 0.0;
};

// Selling prices by dish name, when the month's session knows better than the store.
using PreciosVenta = std::map<std::string, double>;

class KitchenStore {
 public:
  // Opens (or creates) the database. A file that is not a database or fails its check is
  // renamed beside itself with the date and a new one is made; `aviso()` tells the owner.
  static Outcome<std::unique_ptr<KitchenStore>> open(const std::string& path,
                                                     const Clock& clock = {});
  // ~/.fondalia/cocina.sqlite; empty when there is no home folder.
  static std::string default_path();

  ~KitchenStore();
  KitchenStore(const KitchenStore&) = delete;
  KitchenStore& operator=(const KitchenStore&) = delete;

  const std::string& path() const { return path_; }
  const std::string& aviso() const { return aviso_; }

  Outcome<ResultadoImportacion> importar_factura(const FacturaEntrada& factura);
  Outcome<ResultadoImportacion> importar_escandallo(const EscandalloEntrada& escandallo);

  Outcome<std::vector<Ingrediente>> ingredientes();
  // By name as the owner types it (accents, case, plurals, word order do not matter).
  Outcome<std::optional<Ingrediente>> buscar_ingrediente(std::string_view nombre);
  // Oldest first, by the documents' own dates.
  Outcome<std::vector<PuntoPrecio>> historial(long long ingrediente_id);
  // Every ingredient's history at once (by ingredient id), in one reading of the database.
  Outcome<std::map<long long, std::vector<PuntoPrecio>>> historiales();
  Outcome<long long> crear_ingrediente(const std::string& nombre, Unidad unidad, double merma);
  Status cambiar_ingrediente(long long id, const std::string& nombre, Unidad unidad, double merma);

  Outcome<std::vector<Receta>> recetas(const PreciosVenta& precios = {});
  Outcome<std::optional<Receta>> receta(std::string_view plato, const PreciosVenta& precios = {});
  // Adds or changes the line of `ingrediente_id` in the dish's recipe (the dish is created
  // when new).
  Status poner_linea_receta(const std::string& plato, long long ingrediente_id,
                            double cantidad_bruta, Unidad unidad);
  Status quitar_linea_receta(const std::string& plato, long long ingrediente_id);
  Status poner_precio_venta(const std::string& plato, double precio_venta);

  Outcome<std::vector<LineaPendiente>> pendientes();
  Status resolver_pendiente(long long id, const Decision& decision);

  // Ingredients whose newest price differs from the one before by `umbral_pct` or more,
  // largest change first, with the dishes they hit.
  Outcome<std::vector<AlertaPrecio>> alertas(const PreciosVenta& precios = {},
                                             double umbral_pct = 5.0);

 private:
  KitchenStore(sqlite3* db, std::string path, Clock clock);
  struct Impl;
  sqlite3* db_ = nullptr;
  std::string path_;
  std::string aviso_;
  Clock clock_;
};

// "13.08.26", "1-6-2026", "2026-03-03" → "2026-08-13"…; empty when it is not a date.
std::string fecha_iso(std::string_view fecha);
// "2026-03-03" → "03/03/2026".
std::string fecha_texto(std::string_view iso);

}  // namespace fondalia::kitchen
