// One entry for every document the owner brings: the reader is chosen by the file's
// extension (PDF, CSV, XLSX, XML) and every reader gives the same extraction result, so
// the month, the command line and the window treat them alike. Sales exports become till
// reports (`tpv`), electronic invoices become invoices (`factura`).
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "data_files/column_mapping.hpp"
#include "data_files/sheet.hpp"
#include "pdf/extraction_records.hpp"

namespace fondalia::data_files {

// The kinds of file by extension.
enum class FileKind { pdf, csv, xlsx, xml };
FileKind file_kind(const std::string& path);

// Sales exports bigger than this are not a month of one restaurant's sales.
inline constexpr std::size_t kMaxCsvBytes = std::size_t{32} << 20;

inline constexpr const char* UNKNOWN_COLUMNS =
    "No se reconocen las columnas de ventas (artículo, unidades, importe) del archivo";

struct ReadOptions {
  // The sheet of a workbook to read, by its tab name; otherwise the first sheet with a
  // recognisable header.
  std::optional<std::string> hoja;
  // Columns chosen by the owner for headers the reader does not know.
  const ColumnMappingStore* columnas = nullptr;
};

// Reads one document of any kind. Never throws; a failure's detail is Spanish.
ExtractionOutcome read_document(const std::string& path, const ReadOptions& options = {},
                                const std::atomic<bool>* cancel = nullptr);

// The sheets of a sales export (one for a CSV file), for the window's column choice.
Outcome<std::vector<Sheet>> read_sales_sheets(const std::string& path);

// A sales export whose columns are not known, with the row that looks like its header:
// what the window shows the owner to choose from. Nothing when the file reads as it is
// (or with a remembered choice), or is not a sales export, or cannot be read at all.
struct UnknownHeader {
  std::vector<std::string> columns;  // the header row's texts
  std::string signature;
};
std::optional<UnknownHeader> unknown_header(const std::string& path,
                                            const ColumnMappingStore* remembered);

}  // namespace fondalia::data_files
