// Bringing read documents into the month: the menu's dishes become the record's dishes,
// till reports add units sold, costing sheets set dish costs and invoices add purchases.
// Pure: works on the record in memory only.
#pragma once

#include <string>
#include <vector>

#include "core/json.hpp"
#include "core/restaurant_data.hpp"
#include "pdf/extraction_records.hpp"

namespace fondalia {

// What an import changed, for the screen and the command line.
struct ResumenImportacion {
  long long platos_importados = 0;                 // dishes of the record taken from menus
  bool platos_reemplazados = false;                // the previous dish list was replaced
  long long platos_repetidos = 0;                  // menu dishes dropped as repeated names
  long long ventas_asignadas = 0;                  // till lines matched to a dish
  long long unidades_sumadas = 0;                  // units added from till reports
  long long costes_actualizados = 0;               // dishes whose cost a costing sheet set
  long long facturas_sumadas = 0;                  // invoices added to the purchases
  double compras_sumadas = 0.0;                    // euros added to `compras_periodo`
  std::vector<std::string> ventas_sin_plato;       // till dishes with no menu dish
  std::vector<std::string> escandallos_sin_plato;  // costing sheets with no menu dish
};

Json to_json(const ResumenImportacion& r);

// Applies successful extraction results, in this order whatever the order of the batch:
// menus (and documents of no recognised kind) replace the dish list when they hold any
// dish, de-duplicated by lower-cased name keeping the first; till reports add units to
// the dish of the same name; costing sheets set the matching dish's raw-material cost;
// invoices add their taxable base (or their total when the base is 0) to the purchases.
ResumenImportacion aplicar_documentos(DatosRestaurante& datos,
                                      const std::vector<ExtractionResult>& documentos);

// The dish of `platos` a document names: the same name lower-cased and trimmed; else the
// one dish whose name begins with the document's (shorter) name, as tills abbreviate, or
// whose name the document's name begins with. -1 when none or more than one.
int buscar_plato(const std::vector<Plato>& platos, const std::string& nombre);

// The import screen's gathering of a run: dishes of "menu" documents, whole invoice and
// till results, in file order; other kinds add nothing.
struct DatosExtraidos {
  std::vector<PlatoExtraido> platos;
  std::vector<ExtractionResult> facturas;
  std::vector<ExtractionResult> tpv;
};
void acumular(DatosExtraidos& datos, const ExtractionResult& resultado);

}  // namespace fondalia
