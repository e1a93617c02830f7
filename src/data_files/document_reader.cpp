/*
 * Picks a reader from the file's extension and brings what it finds into one extraction result.
 * PDF files go straight to the extractor; the other kinds are first read whole, under a size cap
 * for their kind. XML bytes become an invoice, while CSV and XLSX bytes become sheets, from which
 * one with a usable header is turned into a till report. The header search is shared with the
 * check for unknown columns, so both agree on which files need the owner's choice.
 */
#include "data_files/document_reader.hpp"

#include <QFileInfo>

#include "core/io/file_io.hpp"
#include "core/text/text.hpp"
#include "data_files/csv_reader.hpp"
#include "data_files/einvoice.hpp"
#include "data_files/sales_table.hpp"
#include "data_files/text_decoding.hpp"
#include "data_files/xlsx_reader.hpp"
#include "pdf/pdf_extractor.hpp"

namespace fondalia::data_files {

namespace {

constexpr std::size_t kPreviewCharacters = 5000;

std::string sheet_text(const Sheet& sheet) {
  std::string text;
  for (const SheetRow& row : sheet.rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text += '\t';
      text += row[c].text;
    }
    text += '\n';
    // The cut is made between rows, once the text passes 20000 bytes. A UTF-8 character takes at
    // most four bytes, so at least 5000 characters are there for the preview, and a long export is
    // not joined in full.
    if (text.size() > 4 * kPreviewCharacters) break;
  }
  return text;
}

// The header of a sheet: recognised from its words, or the owner's remembered choice.
std::optional<HeaderMatch> header_of(const Sheet& sheet, const ColumnMappingStore* remembered) {
  if (auto h = find_header(sheet)) return h;
  if (!remembered) return std::nullopt;
  const int row = likely_header_row(sheet);
  if (row < 0) return std::nullopt;
  const std::string sig = header_signature(sheet.rows[static_cast<std::size_t>(row)]);
  // The remembered columns are paired with the row found in this sheet, so the header may sit on
  // another row than when the choice was made.
  if (auto m = remembered->find(sig)) return HeaderMatch{row, *m};
  return std::nullopt;
}

ExtractionOutcome sales_result(const std::vector<Sheet>& sheets, const ReadOptions& options) {
  const Sheet* chosen = nullptr;
  std::optional<HeaderMatch> header;
  // A sheet asked for by name is the only one tried: if its header is not recognised the result is
  // a failure, not a fallback to another sheet. Names are compared without outer spaces or case.
  if (options.hoja) {
    for (const Sheet& s : sheets) {
      if (to_lower(trim(s.name)) == to_lower(trim(*options.hoja))) chosen = &s;
    }
    if (!chosen)
      return Failure{FailureKind::not_found,
                     "La hoja de cálculo no tiene ninguna hoja llamada «" + *options.hoja + "»"};
    header = header_of(*chosen, options.columnas);
  } else {
    for (const Sheet& s : sheets) {
      // Sheets are tried in workbook order, and the first usable header ends the search.
      header = header_of(s, options.columnas);
      if (header) {
        chosen = &s;
        break;
      }
    }
  }
  if (!chosen || !header) return Failure{FailureKind::unreadable, UNKNOWN_COLUMNS};
  Outcome<ResumenTpv> tpv = sales_from_sheet(*chosen, *header);
  if (!tpv) return tpv.failure();
  ExtractionResult r;
  r.tipo_documento = DocumentKind::tpv;
  r.texto_completo = first_characters(sheet_text(*chosen), kPreviewCharacters);
  r.tablas_encontradas = 1;
  r.available = true;
  r.tpv = std::move(*tpv);
  return r;
}

Outcome<std::vector<Sheet>> sheets_of(const std::string& bytes, FileKind kind) {
  if (kind == FileKind::xlsx) return read_xlsx(bytes);
  Outcome<Sheet> sheet = parse_csv(to_utf8(bytes));
  if (!sheet) return sheet.failure();
  // A CSV with no rows fails here, so a successful CSV read gives exactly one sheet with at least
  // one row.
  if (sheet->rows.empty()) return Failure{FailureKind::unreadable, "El archivo CSV está vacío"};
  return std::vector<Sheet>{std::move(*sheet)};
}

std::size_t cap_of(FileKind kind) {
  switch (kind) {
    case FileKind::csv:
      return kMaxCsvBytes;
    case FileKind::xlsx:
      return XlsxLimits{}.max_file_bytes;
    case FileKind::xml:
      return kMaxInvoiceBytes;
    case FileKind::pdf:
      break;
  }
  return MAX_DATA_FILE_BYTES;
}

Outcome<std::string> read_capped(const std::string& path, FileKind kind) {
  Outcome<std::string> bytes = read_whole_file(path, cap_of(kind));
  // Only the size failure is reworded; the others keep their kind, which read_document needs to
  // tell a missing file apart.
  if (!bytes && bytes.kind() == FailureKind::too_large)
    return Failure{FailureKind::too_large, "El archivo es demasiado grande para leerlo"};
  return bytes;
}

}  // namespace

FileKind file_kind(const std::string& path) {
  // The suffix is what follows the last dot, so "ventas.marzo.CSV" gives "csv". An extension not
  // listed below, or none, counts as PDF.
  const std::string ext = to_lower(QFileInfo(QString::fromStdString(path)).suffix().toStdString());
  if (ext == "csv" || ext == "tsv" || ext == "txt") return FileKind::csv;
  if (ext == "xlsx" || ext == "xlsm") return FileKind::xlsx;
  if (ext == "xml" || ext == "xsig") return FileKind::xml;
  return FileKind::pdf;
}

Outcome<std::vector<Sheet>> read_sales_sheets(const std::string& path) {
  const FileKind kind = file_kind(path);
  if (kind != FileKind::csv && kind != FileKind::xlsx)
    return Failure{FailureKind::unreadable, "No es un archivo de ventas (CSV o XLSX)"};
  Outcome<std::string> bytes = read_capped(path, kind);
  if (!bytes) return bytes.failure();
  return sheets_of(*bytes, kind);
}

ExtractionOutcome read_document(const std::string& path, const ReadOptions& options,
                                const std::atomic<bool>* cancel) {
  const FileKind kind = file_kind(path);
  // The cancel flag is used only on this path; the other readers run to their end.
  if (kind == FileKind::pdf) return PDFExtractor().extract(path, cancel);
  try {
    Outcome<std::string> bytes = read_capped(path, kind);
    if (!bytes && bytes.kind() == FailureKind::not_found)
      return Failure{FailureKind::not_found, "Error leyendo el archivo: el archivo no existe"};
    if (!bytes) return led_by("Error leyendo el archivo: ", bytes.failure());
    if (kind == FileKind::xml) {
      Outcome<FacturaElectronica> inv = read_einvoice(*bytes);
      if (!inv) return inv.failure();
      ExtractionResult r;
      r.tipo_documento = DocumentKind::factura;
      r.texto_completo = first_characters(inv->texto, kPreviewCharacters);
      r.tablas_encontradas = inv->factura.items.empty() ? 0 : 1;
      r.available = true;
      r.factura = std::move(inv->factura);
      return r;
    }
    Outcome<std::vector<Sheet>> sheets = sheets_of(*bytes, kind);
    if (!sheets) return sheets.failure();
    return sales_result(*sheets, options);
  } catch (const std::exception& e) {
    return Failure{FailureKind::failed, std::string("Error leyendo el archivo: ") + e.what()};
  }
}

std::optional<UnknownHeader> unknown_header(const std::string& path,
                                            const ColumnMappingStore* remembered) {
  Outcome<std::vector<Sheet>> sheets = read_sales_sheets(path);
  if (!sheets) return std::nullopt;
  for (const Sheet& s : *sheets) {
    // One sheet with a usable header is enough for the file to count as known. Otherwise only the
    // first sheet is offered for the choice.
    if (header_of(s, remembered)) return std::nullopt;
  }
  const Sheet& first = sheets->front();
  const int row = likely_header_row(first);
  if (row < 0) return std::nullopt;
  UnknownHeader u;
  // Blank header cells are kept as empty texts, so a position in columns is also the cell's
  // position in the row.
  for (const SheetCell& c : first.rows[static_cast<std::size_t>(row)])
    u.columns.push_back(trim(c.text));
  // This is the same signature of the same row that header_of looks up, so a choice stored under
  // it is found when the file is read again.
  u.signature = header_signature(first.rows[static_cast<std::size_t>(row)]);
  return u;
}

}  // namespace fondalia::data_files
