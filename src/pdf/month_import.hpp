// Bringing read documents into the month: the menu's dishes become the record's dishes,
// till reports add units sold, costing sheets set dish costs and invoices add purchases.
// Everything else the owner typed or loaded stays. Pure: works on the record in memory.
#pragma once

#include <string>
#include <vector>

#include "core/io/json.hpp"
#include "core/model/restaurant_data.hpp"
#include "pdf/dish_names.hpp"
#include "pdf/extraction_records.hpp"

namespace fondalia {

// What an import changed, for the screen and the command line.
struct ResumenImportacion {
  long long platos_importados = 0;            // dishes of the record taken from menus
  bool platos_reemplazados = false;           // the previous dish list was replaced
  long long platos_repetidos = 0;             // menu dishes dropped as repeated names
  long long platos_anteriores = 0;            // dishes the record had before a menu replaced them
  long long platos_conservados = 0;           // menu dishes that kept their cost and units
  long long ventas_asignadas = 0;             // till lines matched to a dish
  long long unidades_sumadas = 0;             // units added from till reports
  long long costes_actualizados = 0;          // dishes whose cost a costing sheet set
  long long facturas_sumadas = 0;             // invoices added to the purchases
  double compras_sumadas = 0.0;               // euros added to `compras_periodo`
  std::vector<std::string> ventas_sin_plato;  // till dishes with no menu dish
  std::vector<std::string> escandallos_sin_plato;  // costing sheets with no menu dish
};

Json to_json(const ResumenImportacion& r);

// Applies successful extraction results, in this order whatever the order of the batch:
// menus (and documents of no recognised kind) replace the dish list when they hold any
// dish, de-duplicated by lower-cased name keeping the first; a dish that keeps its name
// keeps the cost and units the record had for it. Menu prices are what the customer
// pays, VAT included, and the record keeps prices without VAT: price ÷ (1 +
// IVA_HOSTELERIA). Till reports add units to the matching dish (see buscar_plato) and give
// a price, likewise without VAT, to a matched dish that has none; costing sheets set the
// matching dish's raw-material cost per portion; invoices add their taxable base (or their
// total when the base is 0) to the purchases. Sold items and sheets that match no dish are
// listed in the summary.
ResumenImportacion aplicar_documentos(DatosRestaurante& datos,
                                      const std::vector<ExtractionResult>& documentos);

// How many dishes of the record a batch would replace (0 when it holds no menu dish or
// the record has none): what the import screen asks the owner to confirm.
long long platos_a_reemplazar(const DatosRestaurante& datos,
                              const std::vector<ExtractionResult>& documentos);

// A printed consumer price (VAT included) as the record keeps it, without VAT.
double precio_sin_iva(double precio_con_iva);

// The import screen's gathering of a run: dishes of "menu" documents, whole invoice and
// till results, in file order; other kinds add nothing.
struct DatosExtraidos {
  std::vector<PlatoExtraido> platos;
  std::vector<ExtractionResult> facturas;
  std::vector<ExtractionResult> tpv;
};
void acumular(DatosExtraidos& datos, const ExtractionResult& resultado);

}  // namespace fondalia
