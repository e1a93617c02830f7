// The columns the owner chose for a sales export whose header the reader does not know,
// remembered by the header's words: the next export from the same till reads without
// asking again. Kept as a small JSON file beside the program's other files.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/io/failure.hpp"
#include "core/io/json.hpp"
#include "data_files/sales_table.hpp"

namespace fondalia::data_files {

class ColumnMappingStore {
 public:
  // A store kept in `path` (nothing is read or written until load or remember).
  explicit ColumnMappingStore(std::string path = default_path());

  // ~/.fondalia/columnas_ventas.json
  static std::string default_path();

  // Reads the file; a missing file is an empty store, a damaged one is a failure and the
  // store stays empty.
  Status load();
  // Keeps the choice for that header and writes the file atomically.
  Status remember(const std::string& signature, const ColumnMapping& columns);
  std::optional<ColumnMapping> find(const std::string& signature) const;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::map<std::string, ColumnMapping> chosen_;
};

Json to_json(const ColumnMapping& m);
std::optional<ColumnMapping> column_mapping_from_json(const Json& j);

}  // namespace fondalia::data_files
