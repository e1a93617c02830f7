/*
 * Converts a sales table's column positions to JSON and back, and keeps the chosen ones in a file
 * under their header signature. One table of keys and members drives both directions, so a field
 * added there is written and read alike. The store works on a map in memory: load fills it, find
 * looks only there, and remember changes it and then rewrites the whole file from it. Earlier
 * choices therefore count only once load has run.
 */
#include "data_files/column_mapping.hpp"

#include <QDir>

#include <filesystem>
#include <utility>

#include "core/io/file_io.hpp"

namespace fondalia::data_files {

namespace {

// JSON key and member, in the order they are written.
const std::pair<const char*, int ColumnMapping::*> kFields[] = {
    {"articulo", &ColumnMapping::item},  {"familia", &ColumnMapping::family},
    {"unidades", &ColumnMapping::units}, {"importe", &ColumnMapping::amount},
    {"base", &ColumnMapping::base},      {"iva", &ColumnMapping::vat},
    {"precio", &ColumnMapping::price},   {"invitaciones", &ColumnMapping::free_items},
    {"fecha", &ColumnMapping::date},     {"operaciones", &ColumnMapping::operations},
};

}  // namespace

// A negative member means no column, and its key is left out.
Json to_json(const ColumnMapping& m) {
  Json j = Json::object();
  for (const auto& [key, member] : kFields)
    if (m.*member >= 0) j[key] = m.*member;
  return j;
}

std::optional<ColumnMapping> column_mapping_from_json(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  ColumnMapping m;
  for (const auto& [key, member] : kFields) {
    const auto it = j.find(key);
    if (it == j.end()) continue;
    // The type test comes first so that only integers are compared, and the range is checked as
    // long long before narrowing to int. 16384 passes, while 16385, -1 or 2.0 rejects the whole
    // mapping, not just that field.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 16384)
      return std::nullopt;
    m.*member = it->get<int>();
  }
  return m;
}

ColumnMappingStore::ColumnMappingStore(std::string path) : path_(std::move(path)) {}

std::string ColumnMappingStore::default_path() {
  return (QDir::homePath() + QStringLiteral("/.fondalia/columnas_ventas.json")).toStdString();
}

Status ColumnMappingStore::load() {
  chosen_.clear();
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return {};
  const Outcome<std::string> bytes = read_whole_file(path_, std::size_t{1} << 20);
  if (!bytes) return bytes.failure();
  // With exceptions off, a syntax error gives a discarded value, which the is_object test turns
  // into a failure.
  const Json j = Json::parse(*bytes, nullptr, false);
  if (!j.is_object())
    return Failure{FailureKind::unreadable, "El archivo de columnas elegidas está dañado"};
  for (const auto& [signature, value] : j.items()) {
    // An entry that does not convert is skipped and the others still load.
    if (auto m = column_mapping_from_json(value)) chosen_[signature] = *m;
  }
  return {};
}

Status ColumnMappingStore::remember(const std::string& signature, const ColumnMapping& columns) {
  chosen_[signature] = columns;
  Json j = Json::object();
  for (const auto& [s, m] : chosen_)
    j[s] = to_json(m);
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  if (!folder.empty()) {
    if (Status made = create_folder(folder.string(), "la carpeta de configuración"); !made)
      return made;
  }
  return write_file_atomic(path_, j.dump(2) + "\n");
}

std::optional<ColumnMapping> ColumnMappingStore::find(const std::string& signature) const {
  const auto it = chosen_.find(signature);
  if (it == chosen_.end()) return std::nullopt;
  return it->second;
}

}  // namespace fondalia::data_files
