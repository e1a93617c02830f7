// A thin layer over SQLite for the kitchen store: prepared statements with bound
// parameters only (no SQL is ever assembled from data), and one exception type that the
// store turns into a Failure before it leaves the library.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>

namespace fondalia::kitchen::sql {

struct Error {
  int code = SQLITE_ERROR;
  std::string message;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, long long value);
  Statement& bind(int index, int value) { return bind(index, static_cast<long long>(value)); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, const std::string& value) {
    return bind(index, std::string_view(value));
  }
  Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  Statement& bind_null(int index);
  template <class T>
  Statement& bind(int index, const std::optional<T>& value) {
    return value ? bind(index, *value) : bind_null(index);
  }

  // True while a row is there; false at the end. Throws Error on failure.
  bool step();
  // Runs to the end.
  void run();
  void reset();

  long long integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  bool is_null(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Runs statements without parameters (schema, pragmas).
void exec(sqlite3* db, const char* sql);

// BEGIN IMMEDIATE … COMMIT; rolled back when left without commit(). Taking the write
// lock at the start means two writers queue up (the busy timeout) instead of one of them
// failing halfway through.
class Transaction {
 public:
  explicit Transaction(sqlite3* db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  sqlite3* db_;
  bool done_ = false;
};

}  // namespace fondalia::kitchen::sql
