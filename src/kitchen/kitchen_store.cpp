/*
 * Keeps ingredients, prices, recipes and unplaced invoice lines in an SQLite database and answers
 * questions about them. Opening checks the file, migrates its schema and renews old name keys
 * before a store object exists. An invoice line is matched by remembered choice, then supplier
 * code, then exact name key; it becomes a price point, or waits in `pendientes` until a decision
 * or a later ingredient settles it. Costs are not stored: they are worked out on reading from the
 * newest price of each ingredient. The store's queries run inside `guarded`, which turns SQLite
 * errors into a Failure, and steps that belong together share one transaction.
 */
#include "kitchen/kitchen_store.hpp"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "core/io/file_io.hpp"
#include "core/text/format.hpp"
#include "kitchen/costing.hpp"
#include "kitchen/names.hpp"
#include "kitchen/sqlite_db.hpp"

namespace fondalia::kitchen {

using sql::Statement;
using sql::Transaction;

namespace {

// Must equal the number of entries in `kMigrations`: `migrate` uses the stored version as an index
// into that array and goes on until it reaches this number. A new schema step means one more entry
// there and one more here.
constexpr int kSchemaVersion = 3;
// The rule that turns a product's name into the key it is matched by (`clave_nombre`). Keys
// stored under an earlier rule are worked out again when the database is opened, so that an
// invoice read today still finds the ingredients named before.
constexpr int kNameKeyRule = 2;
// How long SQLite keeps retrying a lock held by another connection before it gives up with
// SQLITE_BUSY, which `sql_failure` reports as a database in use by another program.
constexpr int kBusyMilliseconds = 15000;

// Version 1. Later versions append their steps to `kMigrations`; a database is taken from
// its `user_version` to the newest one step at a time, each step in one transaction.
constexpr const char* kSchemaV1 = R"sql(
CREATE TABLE ingredientes(
  id INTEGER PRIMARY KEY,
  nombre TEXT NOT NULL,
  clave TEXT NOT NULL,
  unidad TEXT NOT NULL,
  merma REAL NOT NULL DEFAULT 0);
CREATE INDEX ingredientes_clave ON ingredientes(clave);
CREATE TABLE nombres(
  id INTEGER PRIMARY KEY,
  ingrediente_id INTEGER NOT NULL REFERENCES ingredientes(id) ON DELETE CASCADE,
  nif TEXT NOT NULL DEFAULT '',
  codigo TEXT NOT NULL DEFAULT '',
  texto TEXT NOT NULL,
  clave TEXT NOT NULL,
  UNIQUE(ingrediente_id, nif, codigo, clave));
CREATE INDEX nombres_clave ON nombres(clave);
CREATE INDEX nombres_codigo ON nombres(nif, codigo);
CREATE TABLE documentos(
  id INTEGER PRIMARY KEY,
  tipo TEXT NOT NULL,
  huella TEXT NOT NULL UNIQUE,
  nif TEXT NOT NULL DEFAULT '',
  numero TEXT NOT NULL DEFAULT '',
  proveedor TEXT NOT NULL DEFAULT '',
  fecha TEXT NOT NULL,
  nombre TEXT NOT NULL DEFAULT '',
  importado TEXT NOT NULL);
CREATE UNIQUE INDEX documentos_numero ON documentos(nif, numero) WHERE numero <> '' AND nif <> '';
CREATE TABLE precios(
  id INTEGER PRIMARY KEY,
  ingrediente_id INTEGER NOT NULL REFERENCES ingredientes(id) ON DELETE CASCADE,
  fecha TEXT NOT NULL,
  proveedor TEXT NOT NULL DEFAULT '',
  nif TEXT NOT NULL DEFAULT '',
  precio REAL NOT NULL,
  linea TEXT NOT NULL DEFAULT '',
  documento_id INTEGER REFERENCES documentos(id));
CREATE INDEX precios_orden ON precios(ingrediente_id, fecha, id);
CREATE TABLE reglas(
  id INTEGER PRIMARY KEY,
  nif TEXT NOT NULL,
  codigo TEXT NOT NULL,
  clave TEXT NOT NULL,
  ingrediente_id INTEGER REFERENCES ingredientes(id) ON DELETE CASCADE,
  contenido REAL NOT NULL DEFAULT 0,
  UNIQUE(nif, codigo, clave));
CREATE TABLE pendientes(
  id INTEGER PRIMARY KEY,
  documento_id INTEGER NOT NULL REFERENCES documentos(id),
  nif TEXT NOT NULL DEFAULT '',
  proveedor TEXT NOT NULL DEFAULT '',
  fecha TEXT NOT NULL,
  codigo TEXT NOT NULL DEFAULT '',
  texto TEXT NOT NULL,
  clave TEXT NOT NULL,
  linea TEXT NOT NULL DEFAULT '',
  cantidad REAL NOT NULL DEFAULT 0,
  importe REAL NOT NULL DEFAULT 0,
  precio_envase REAL,
  precio REAL,
  unidad TEXT,
  sugerido_id INTEGER,
  motivo TEXT NOT NULL DEFAULT '');
CREATE TABLE platos(
  id INTEGER PRIMARY KEY,
  nombre TEXT NOT NULL,
  clave TEXT NOT NULL UNIQUE,
  precio_venta REAL NOT NULL DEFAULT 0);
CREATE TABLE receta(
  plato_id INTEGER NOT NULL REFERENCES platos(id) ON DELETE CASCADE,
  ingrediente_id INTEGER NOT NULL REFERENCES ingredientes(id) ON DELETE CASCADE,
  cantidad REAL NOT NULL,
  unidad TEXT NOT NULL,
  orden INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(plato_id, ingrediente_id));
)sql";

// Version 2: a waiting line keeps why its price could not be taken as it stood, so that it
// can be matched again later with the same care as when it was imported.
constexpr const char* kSchemaV2 = R"sql(
ALTER TABLE pendientes ADD COLUMN duda TEXT NOT NULL DEFAULT '';
UPDATE pendientes SET duda = motivo WHERE motivo IN ('la línea no dice la cantidad comprada',
  'la línea no dice cuánto trae cada envase');
)sql";

// Version 3: settings of the database itself, such as the rule its name keys were made by.
constexpr const char* kSchemaV3 = R"sql(
CREATE TABLE ajustes(clave TEXT PRIMARY KEY, valor TEXT NOT NULL);
)sql";

// Entry n takes a database from version n to n + 1, so the order is the upgrade path. A new file
// starts at 0 and runs them all. A database already past an entry will not run it again, so a
// later change of schema belongs in a new entry and not in an old one.
constexpr const char* kMigrations[] = {kSchemaV1, kSchemaV2, kSchemaV3};

// The length is passed because a string_view need not end in a null byte. The bytes are read as
// UTF-8.
QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Text that names no known unit is read as pieces and raises no error. What `db_unit` writes must
// therefore stay readable by `unidad_de_texto`, or stored prices and quantities would silently
// change unit.
Unidad unit_from_db(const std::string& s) {
  return unidad_de_texto(s).value_or(Unidad::ud);
}

std::string db_unit(Unidad u) {
  return std::string(unidad_nombre(u));
}

// Compares against SQLite's primary result codes, which is why `open_checked` keeps extended codes
// off: an extended code would match none of these and end in the general message.
Failure sql_failure(const sql::Error& e) {
  if (e.code == SQLITE_BUSY || e.code == SQLITE_LOCKED)
    return {FailureKind::denied,
            "la base de datos de cocina está ocupada por otro programa; inténtelo de nuevo"};
  if (e.code == SQLITE_READONLY || e.code == SQLITE_PERM || e.code == SQLITE_CANTOPEN)
    return {FailureKind::denied, "no se puede escribir en la base de datos de cocina"};
  if (e.code == SQLITE_FULL) return {FailureKind::failed, "el disco está lleno"};
  // `KitchenStore::open` compares this message word for word to decide whether to set the file
  // aside. Changing the text here alone would stop a damaged database from being replaced.
  if (e.code == SQLITE_CORRUPT || e.code == SQLITE_NOTADB)
    return {FailureKind::unreadable, "la base de datos de cocina está dañada"};
  return {FailureKind::failed,
          "error de la base de datos de cocina (código " + std::to_string(e.code) + ")"};
}

// Runs `fn`, turning a database error into a Failure.
template <class T>
struct OutcomeOf {
  using type = Outcome<T>;
};
// A callable that already returns an Outcome keeps its type instead of being wrapped twice. That
// lets a lambda return a Failure of its own, such as "the line is no longer waiting", next to the
// database errors caught around it.
template <class T>
struct OutcomeOf<Outcome<T>> {
  using type = Outcome<T>;
};

// The caller gets a value or a Failure for two exceptions, a database error and lack of memory;
// other exceptions pass through.
template <class Fn>
auto guarded(Fn&& fn) -> typename OutcomeOf<decltype(fn())>::type {
  try {
    // A callable that returns nothing has no value to convert, so success is an empty result made
    // here.
    if constexpr (std::is_void_v<decltype(fn())>) {
      fn();
      return {};
    } else {
      return fn();
    }
  } catch (const sql::Error& e) {
    return sql_failure(e);
  } catch (const std::bad_alloc&) {
    return Failure{FailureKind::too_large, "no hay memoria suficiente"};
  }
}

// Zero-padded, because dates are stored as text and ordered as text: without the padding
// "2024-9-1" would sort after "2024-10-1".
std::string today_iso(const Clock& clock) {
  const auto d = clock.today();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return buf;
}

// SHA-256 over the parts, written as hex. The separator byte after each part keeps {"ab", "c"} and
// {"a", "bc"} apart. The result is stored in `documentos.huella` to recognise a document seen
// before, so changing the parts, their order or their format would make documents already imported
// look new.
std::string fingerprint(const std::vector<std::string>& parts) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  for (const std::string& p : parts) {
    h.addData(QByteArrayView(p.data(), static_cast<qsizetype>(p.size())));
    h.addData(QByteArrayView("\x1f", 1));
  }
  return h.result().toHex().toStdString();
}

// Amounts enter the fingerprint with two decimals, so 12.3 and 12.300001 count as the same amount.
std::string cents_text(double v) {
  return fmt_fixed(v, 2);
}

// A percentage as printed ("10 %", "5%", "0,05"): a fraction below 1 written without the
// sign is read as a share.
std::optional<double> read_waste(const std::string& text) {
  if (text.empty()) return std::nullopt;
  QString t = qs(text).trimmed();
  // Noted before the sign is removed, because it decides below whether a small number is a share
  // or already a percentage.
  const bool sign = t.contains(QLatin1Char('%'));
  t.remove(QLatin1Char('%'));
  const auto q = leer_cantidad(t.toStdString());
  // A cell with a unit, such as "50 g", is a weight and not a percentage, so it counts as no
  // answer.
  if (!q || q->unidad) return std::nullopt;
  double v = q->cantidad;
  // Traced: "0,05" becomes 5, "0,5 %" stays 0.5, and "5" stays 5. A bare "1" is not below 1, so it
  // means 1 %.
  if (!sign && v > 0 && v < 1) v *= 100.0;
  // At 100 % the net quantity, gross × (1 − merma ÷ 100), would be zero, and beyond it negative.
  // Without an answer the import leaves a known ingredient's merma alone and gives a new one 0.
  if (v < 0 || v >= 100) return std::nullopt;
  return v;
}

// What one invoice line says about the price of one unit of use.
struct LinePrice {
  double cantidad = 0.0;                // invoiced units, 0 when not told
  std::optional<double> precio_envase;  // per invoiced unit
  std::optional<double> precio;         // per unit of use
  std::optional<Unidad> unidad;         // none: per invoiced unit, in the ingredient's unit
  std::string duda;                     // why it cannot be taken as it stands
};

// Tries three readings in turn: a quantity measured by weight or volume, loose pieces, and a pack
// whose content is printed in the text. With none of them the price is left per invoiced unit.
// `duda` is filled when the figures do not settle a price, and it holds the line back until the
// owner decides.
LinePrice price_of_line(const LineaDocumento& l) {
  LinePrice out;
  std::optional<CantidadLeida> qty;
  if (!l.cantidad.empty()) qty = leer_cantidad(l.cantidad);
  // Zero or a negative quantity counts as not told, which keeps the divisions below away from a
  // zero divisor.
  if (qty && qty->cantidad > 0) out.cantidad = qty->cantidad;
  // A unit column ("kg") or a unit in the quantity cell ("2,5 kg") says what the price is per.
  std::optional<Unidad> measured;
  // Pieces are left out here: a count says nothing about weight or volume, and it is dealt with
  // further down together with the pack's content.
  if (qty && qty->unidad && *qty->unidad != Unidad::ud) measured = qty->unidad;
  if (!measured && !l.medida.empty()) {
    // Putting "1 " in front lets the unit column be read as a quantity, which also gives its
    // factor to the unit of use. If the column reads as 0.001 kg, an invoiced 500 becomes 0.5 kg,
    // and the amount can then be divided straight into euros per kg.
    if (const auto m = leer_cantidad("1 " + l.medida); m && m->unidad && *m->unidad != Unidad::ud) {
      measured = m->unidad;
      if (out.cantidad > 0) out.cantidad *= m->cantidad;
    }
  }
  // The printed unit price comes first and the amount divided by the quantity fills in when there
  // is none. With neither, the price stays empty and is handled below.
  if (l.precio_unitario > 0)
    out.precio_envase = l.precio_unitario;
  else if (out.cantidad > 0 && l.importe > 0)
    out.precio_envase = l.importe / out.cantidad;
  // A discount on the line ("Dto. 5 %"): the amount paid is below the printed price times
  // the quantity, and what was paid is the price.
  if (l.precio_unitario > 0 && out.cantidad > 0 && l.importe > 0) {
    // Traced with 10 × 8.90 = 89.00, which allows a gap of 0.445 for rounding. An amount of 84.55
    // is below 88.555 and above half of 89.00, so it is a discount and the price becomes 8.455. An
    // amount of 88.80 is within rounding and keeps 8.90. An amount under half is not taken for a
    // discount either, and the printed price stays.
    const double gross = l.precio_unitario * out.cantidad;
    if (l.importe < gross - std::max(0.011, 0.005 * gross) && l.importe >= 0.5 * gross)
      out.precio_envase = l.importe / out.cantidad;
  }
  if (measured) {
    // The amount over the quantity is preferred because the quantity is already in the unit of
    // use, while the printed price is per unit as printed: 2.5 kg for 20.00 gives 8.00 per kg.
    if (out.cantidad > 0 && l.importe > 0)
      out.precio = l.importe / out.cantidad;
    else
      out.precio = out.precio_envase;
    out.unidad = measured;
    if (!out.precio) out.duda = "la línea no dice la cantidad comprada";
    return out;
  }
  // With no unit price and no usable quantity, the whole amount stands in as the price of one
  // invoiced unit. The doubt goes with it, so `accepted_price` takes it just when a remembered
  // choice backs it. From here on `precio_envase` has a value, which the dereference further down
  // relies on.
  if (!out.precio_envase) {
    out.precio_envase = l.importe;
    out.duda = "la línea no dice la cantidad comprada";
  }
  const auto envase = leer_envase(l.texto);
  bool in_pieces = qty && qty->unidad == Unidad::ud;
  if (!in_pieces && !l.medida.empty()) {
    const auto m = leer_cantidad("1 " + l.medida);
    // A unit word worth more than one piece does not count as loose pieces, since the price would
    // then cover several.
    in_pieces = m && m->unidad == Unidad::ud && m->cantidad == 1.0;
  }
  // A pack word with nothing counted in it names the piece itself ("caja porexpán").
  const bool bare_pack = envase && envase->incompleto && envase->contenido.unidad == Unidad::ud;
  // A pack with a known content is not caught here, even when it is counted in pieces: "3 ud" of a
  // 5 kg bag goes on to be priced per kg and not per bag.
  if ((!envase || bare_pack) && in_pieces) {
    // Counted in pieces and sold loose: a price per piece, whatever the ingredient's unit.
    out.precio = out.precio_envase;
    out.unidad = Unidad::ud;
    return out;
  }
  if (envase) {
    if (envase->incompleto) {
      // `precio_envase` is kept although `precio` is not, so the owner needs to give just the
      // content of the pack to have the price worked out.
      out.duda = "la línea no dice cuánto trae cada envase";
      return out;
    }
    // A pack at 20.00 that holds 5 kg gives 4.00 per kg.
    out.precio = *out.precio_envase / envase->contenido.cantidad;
    out.unidad = envase->contenido.unidad;
    return out;
  }
  // `unidad` stays empty on purpose: `accepted_price` reads that as agreeing with whatever unit
  // the ingredient has.
  out.precio = out.precio_envase;  // per invoiced unit: the ingredient's own unit
  return out;
}

// How a line was placed. `from_rule` and a `contenido` above zero come from the owner's remembered
// choices; a match by code or name leaves them false and 0. Callers fill it by position, as in
// `Match{id, false, false, 0}`, so the order of the fields matters.
struct Match {
  std::optional<long long> ingrediente_id;  // none with `omitir`
  bool omitir = false;
  bool from_rule = false;
  double contenido = 0.0;
};

// The price per unit of use a line gives an ingredient of unit `unidad`, when it can be
// taken as it stands: the owner's content per invoiced unit wins; else the line's own price,
// in the ingredient's unit and without doubt (a remembered choice vouches for a doubtful one).
std::optional<double> accepted_price(const LinePrice& price, const Match& m, Unidad unidad) {
  // Traced: a pack at 24.00 with a remembered content of 6 gives 4.00, whatever the line itself
  // says. With no such content, a price per kg for an ingredient kept in pieces gives nothing, and
  // the line waits.
  std::optional<double> out;
  if (m.contenido > 0 && price.precio_envase)
    out = *price.precio_envase / m.contenido;
  else if (price.precio && (!price.unidad || *price.unidad == unidad) &&
           (price.duda.empty() || m.from_rule))
    out = price.precio;
  // A free or returned item does not enter the price history: a price of zero or less counts as
  // none.
  if (out && *out > 0) return out;
  return std::nullopt;
}

// Used both at import and at rematching. `rematch_pending` compares the stored reason with the new
// one to skip needless writes, so the two must use the same words.
constexpr const char* kNearMotive = "se parece a un ingrediente, pero no es seguro";

}  // namespace

// Runs before anything else reads the tables. A version equal to the newest makes the loop do
// nothing, so opening an up-to-date database changes no schema.
static void migrate(sqlite3* db) {
  Statement v(db, "PRAGMA user_version");
  v.step();
  const long long version = v.integer(0);
  // A database from a newer program is left as it is. `open_checked` recognises this case by the
  // message, since the code alone would read as a file that cannot be written.
  if (version > kSchemaVersion) throw sql::Error{SQLITE_CANTOPEN, "newer schema"};
  for (long long step = version; step < kSchemaVersion; ++step) {
    // One transaction per step makes the tables and the version number change together, so a step
    // cut short is not taken for done.
    Transaction t(db);
    // Another process may have migrated while this one waited for the lock.
    Statement again(db, "PRAGMA user_version");
    again.step();
    if (again.integer(0) > step) continue;
    sql::exec(db, kMigrations[step]);
    sql::exec(db, ("PRAGMA user_version = " + std::to_string(step + 1)).c_str());
    t.commit();
  }
}

// A database without the setting counts as rule 1. That includes a new one, which then goes
// through the refresh with empty tables and comes out with the current rule recorded. The table
// `ajustes` comes with version 3, so `migrate` has to run first.
static long long stored_name_rule(sqlite3* db) {
  Statement s(db, "SELECT CAST(valor AS INTEGER) FROM ajustes WHERE clave = 'regla_nombres'");
  return s.step() ? s.integer(0) : 1;
}

// Works every stored name key out again under today's rule, in one transaction. A remembered
// choice about a wording keeps its key through the name it was remembered with.
static void refresh_name_keys(sqlite3* db) {
  // Checked first without a transaction, since nearly each opening ends here; the same question is
  // asked again once inside it.
  if (stored_name_rule(db) == kNameKeyRule) return;
  Transaction t(db);
  if (stored_name_rule(db) == kNameKeyRule) return;  // another process did it meanwhile
  // Filled from `nombres`, where the original wording is kept, and used at the end for the rules,
  // which hold a key but no wording to work it out from.
  std::map<std::pair<std::string, std::string>, std::string> renamed;  // (nif, old) → new
  {
    Statement rows(db, "SELECT rowid, nif, texto, clave FROM nombres");
    // Changes are gathered first and written after the SELECT has ended, so the updates do not
    // disturb the rows it is walking through.
    std::vector<std::tuple<long long, std::string, std::string>> changes;
    while (rows.step()) {
      const std::string now = clave_nombre(rows.text(2));
      if (now == rows.text(3)) continue;
      renamed[{rows.text(1), rows.text(3)}] = now;
      changes.emplace_back(rows.integer(0), now, rows.text(3));
    }
    for (const auto& [rowid, now, before] : changes) {
      // A row that now says what another already says is one name too many.
      Statement u(db, "UPDATE OR IGNORE nombres SET clave = ? WHERE rowid = ?");
      u.bind(1, now).bind(2, rowid).run();
      // When the unique constraint refuses the new key, OR IGNORE leaves the row with its old one.
      // Asking for that old key therefore deletes just the refused rows, and the ones updated
      // stay.
      Statement d(db, "DELETE FROM nombres WHERE rowid = ? AND clave = ?");
      d.bind(1, rowid).bind(2, before).run();
    }
  }
  // Each table's name and key, read and written by statements of their own.
  const std::pair<const char*, const char*> keyed[] = {
      {"SELECT id, nombre, clave FROM ingredientes",
       "UPDATE ingredientes SET clave = ? WHERE id = ?"},
      {"SELECT id, texto, clave FROM pendientes", "UPDATE pendientes SET clave = ? WHERE id = ?"}};
  // Neither of these tables has a unique key column, so a plain UPDATE is enough and two rows may
  // end with the same key.
  for (const auto& [select, update] : keyed) {
    Statement rows(db, select);
    std::vector<std::pair<long long, std::string>> changes;
    while (rows.step()) {
      const std::string now = clave_nombre(rows.text(1));
      if (now != rows.text(2)) changes.emplace_back(rows.integer(0), now);
    }
    for (const auto& [id, now] : changes) {
      Statement u(db, update);
      u.bind(1, now).bind(2, id).run();
    }
  }
  {
    // Rules for a supplier code are stored with an empty key and need no change. The others are
    // found by supplier and old key together, because the same wording may belong to different
    // choices at different suppliers.
    Statement rows(db, "SELECT id, nif, clave FROM reglas WHERE codigo = ''");
    std::vector<std::pair<long long, std::string>> changes;
    while (rows.step())
      if (const auto it = renamed.find({rows.text(1), rows.text(2)}); it != renamed.end())
        changes.emplace_back(rows.integer(0), it->second);
    for (const auto& [id, now] : changes) {
      // If the supplier already has a rule under the new key, that one stands and this row keeps
      // its old key.
      Statement u(db, "UPDATE OR IGNORE reglas SET clave = ? WHERE id = ?");
      u.bind(1, now).bind(2, id).run();
    }
  }
  // Recorded in the same transaction as the keys it describes. If the work fails before the
  // commit, the old number remains and the next opening does it all again.
  Statement done(db, "INSERT OR REPLACE INTO ajustes(clave, valor) VALUES ('regla_nombres', ?)");
  done.bind(1, std::to_string(kNameKeyRule)).run();
  t.commit();
}

// The SQL steps shared by the public methods. They take the connection and open no transaction
// themselves, so a caller can join several of them under its own.
struct KitchenStore::Impl {
  // Confirms that an ingredient still exists and gives its unit, which the caller needs to judge
  // whether a price fits.
  static std::optional<std::pair<long long, Unidad>> ingredient(sqlite3* db, long long id) {
    Statement s(db, "SELECT id, unidad FROM ingredientes WHERE id = ?");
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    return std::pair{s.integer(0), unit_from_db(s.text(1))};
  }

  static std::optional<Match> rule_for(sqlite3* db, const std::string& nif,
                                       const std::string& codigo, const std::string& clave) {
    Statement s(db,
                "SELECT ingrediente_id, contenido FROM reglas WHERE nif = ? AND codigo = ? AND "
                "clave = ?");
    // With a code, the key is searched as empty, just as `resolver_pendiente` stores it. A choice
    // for a coded product thus holds even if the supplier rewords it; without a code, the wording
    // is the identity.
    s.bind(1, nif).bind(2, codigo).bind(3, codigo.empty() ? clave : std::string());
    if (!s.step()) return std::nullopt;
    Match m;
    m.from_rule = true;
    m.contenido = s.real(1);
    // A null ingredient is how "skip this product" is stored. Deleting an ingredient cannot
    // produce it by accident, because the foreign key removes the rule with the ingredient.
    if (s.is_null(0))
      m.omitir = true;
    else
      m.ingrediente_id = s.integer(0);
    return m;
  }

  // Codes have meaning within one supplier, so the nif is part of the search. Recipe sheets pass
  // an empty nif and so meet just the codes that other sheets left.
  static std::optional<long long> by_code(sqlite3* db, const std::string& nif,
                                          const std::string& codigo) {
    if (codigo.empty()) return std::nullopt;
    Statement s(db, "SELECT ingrediente_id FROM nombres WHERE nif = ? AND codigo = ? LIMIT 1");
    s.bind(1, nif).bind(2, codigo);
    if (s.step()) return s.integer(0);
    return std::nullopt;
  }

  // Looks at the names remembered from any supplier and at the ingredients' own names. An empty
  // key is refused, since it would match whatever other name gives an empty key.
  static std::optional<long long> by_key(sqlite3* db, const std::string& clave) {
    if (clave.empty()) return std::nullopt;
    Statement s(db,
                "SELECT ingrediente_id FROM nombres WHERE clave = ? "
                "UNION SELECT id FROM ingredientes WHERE clave = ? LIMIT 1");
    s.bind(1, clave).bind(2, clave);
    if (s.step()) return s.integer(0);
    return std::nullopt;
  }

  // The ingredient whose names look most like `clave`, when one is alike enough to offer.
  static std::optional<std::pair<long long, std::string>> suggestion(sqlite3* db,
                                                                     const std::string& clave) {
    Statement s(db,
                "SELECT n.ingrediente_id, n.clave, i.nombre FROM nombres n "
                "JOIN ingredientes i ON i.id = n.ingrediente_id "
                "UNION SELECT id, clave, nombre FROM ingredientes");
    double best = 0.0;
    std::optional<std::pair<long long, std::string>> out;
    while (s.step()) {
      // Both remembered names and own names are compared, and an ingredient can thus be offered
      // for a wording it had on an old invoice. A tie keeps the first one found.
      const double p = parecido(clave, s.text(1));
      if (p > best) {
        best = p;
        out = std::pair{s.integer(0), s.text(2)};
      }
    }
    // 0.5 is enough for a suggestion that the owner still has to confirm. `buscar_ingrediente`,
    // which answers directly, asks for 0.6.
    if (best < 0.5) return std::nullopt;
    return out;
  }

  // This is what makes the next invoice match by code or by name. The unique constraint with OR
  // IGNORE keeps a product bought each week down to one row. The wording is stored beside its key
  // so that the key can be worked out again under a later rule.
  static void remember_name(sqlite3* db, long long ingrediente_id, const std::string& nif,
                            const std::string& codigo, const std::string& texto) {
    const std::string clave = clave_nombre(texto);
    Statement s(db,
                "INSERT OR IGNORE INTO nombres(ingrediente_id, nif, codigo, texto, clave) "
                "VALUES (?, ?, ?, ?, ?)");
    s.bind(1, ingrediente_id).bind(2, nif).bind(3, codigo).bind(4, texto).bind(5, clave).run();
  }

  // Adds a point to the history and leaves earlier ones alone. `precio` must already be per unit
  // of the ingredient, as nothing is converted here. "Newest" is decided on reading by date and
  // then id, so an old invoice imported late does not become the current price.
  static void add_price(sqlite3* db, long long ingrediente_id, const std::string& fecha,
                        const std::string& proveedor, const std::string& nif, double precio,
                        const std::string& linea, long long documento_id) {
    Statement s(db,
                "INSERT INTO precios(ingrediente_id, fecha, proveedor, nif, precio, linea, "
                "documento_id) VALUES (?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, ingrediente_id).bind(2, fecha).bind(3, proveedor).bind(4, nif).bind(5, precio);
    s.bind(6, linea).bind(7, documento_id).run();
  }

  // Makes the row without looking for one of the same name, so a search by key, where duplicates
  // are unwanted, comes before the call. It does not write to `nombres`; callers follow it with
  // `remember_name`.
  static long long create_ingredient(sqlite3* db, const std::string& nombre, Unidad unidad,
                                     double merma) {
    Statement s(db, "INSERT INTO ingredientes(nombre, clave, unidad, merma) VALUES (?, ?, ?, ?)");
    s.bind(1, nombre).bind(2, clave_nombre(nombre)).bind(3, db_unit(unidad)).bind(4, merma).run();
    // SQLite gives the id of the last insert on this connection, so it has to be read before
    // another row is added.
    return sqlite3_last_insert_rowid(db);
  }

  // The document's row, or none when the same document is there already.
  static std::optional<long long> add_document(sqlite3* db, const std::string& tipo,
                                               const std::string& huella, const std::string& nif,
                                               const std::string& numero,
                                               const std::string& proveedor,
                                               const std::string& fecha, const std::string& nombre,
                                               const std::string& importado) {
    {
      // Recognises a document by its fingerprint or by its number at the same supplier. The second
      // catches an invoice read again with one line read differently. Both nif and number must be
      // filled, so recipe sheets, which have neither, are told apart by fingerprint alone.
      Statement seen(db,
                     "SELECT id FROM documentos WHERE huella = ? OR (numero <> '' AND nif <> '' "
                     "AND nif = ? AND numero = ?)");
      seen.bind(1, huella).bind(2, nif).bind(3, numero);
      if (seen.step()) return std::nullopt;
    }
    Statement s(db,
                "INSERT INTO documentos(tipo, huella, nif, numero, proveedor, fecha, nombre, "
                "importado) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, tipo).bind(2, huella).bind(3, nif).bind(4, numero).bind(5, proveedor);
    s.bind(6, fecha).bind(7, nombre).bind(8, importado).run();
    return sqlite3_last_insert_rowid(db);
  }

  // Finds the dish by key or makes it. The first spelling stays as its name, and a new dish starts
  // with a selling price of 0, which stands for not known.
  static long long dish(sqlite3* db, const std::string& nombre) {
    const std::string clave = clave_plato(nombre);
    {
      Statement s(db, "SELECT id FROM platos WHERE clave = ?");
      s.bind(1, clave);
      if (s.step()) return s.integer(0);
    }
    Statement s(db, "INSERT INTO platos(nombre, clave) VALUES (?, ?)");
    s.bind(1, nombre).bind(2, clave).run();
    return sqlite3_last_insert_rowid(db);
  }

  static std::map<long long, PrecioIngrediente> current_prices(sqlite3* db) {
    std::map<long long, PrecioIngrediente> out;
    // The newest price is the latest date and, within one day, the highest id. `ingredientes` and
    // `alertas` use the same order; if one of them differed, an alert could speak of a price that
    // the recipe's cost does not use.
    Statement s(db,
                "SELECT i.id, i.unidad, i.merma, (SELECT p.precio FROM precios p WHERE "
                "p.ingrediente_id = i.id ORDER BY p.fecha DESC, p.id DESC LIMIT 1) FROM "
                "ingredientes i");
    while (s.step()) {
      if (s.is_null(3)) {
        // No price yet: the merma still gives the net quantity.
        out.emplace(s.integer(0), PrecioIngrediente{NAN, unit_from_db(s.text(1)), s.real(2)});
        continue;
      }
      out.emplace(s.integer(0), PrecioIngrediente{s.real(3), unit_from_db(s.text(1)), s.real(2)});
    }
    return out;
  }

  // Reads the dishes, hangs the lines on them from a second query, and then works out the costs.
  // With `only_key` just that dish is kept; with none, all of them are.
  static std::vector<Receta> recipes(sqlite3* db, const PreciosVenta& precios,
                                     std::optional<std::string> only_key) {
    // The given prices are keyed like the dishes, so two spellings with the same key still meet.
    // If two names share a key, the later one in the map counts.
    std::map<std::string, double> pvp_by_key;
    for (const auto& [name, price] : precios)
      pvp_by_key[clave_plato(name)] = price;
    std::vector<Receta> out;
    std::map<long long, std::size_t> index;
    {
      Statement s(db, "SELECT id, nombre, clave, precio_venta FROM platos ORDER BY nombre");
      while (s.step()) {
        const std::string clave = s.text(2);
        if (only_key && clave != *only_key) continue;
        Receta r;
        r.plato_id = s.integer(0);
        r.plato = s.text(1);
        r.precio_venta = s.real(3);
        // A given price replaces the stored one just when it is above zero, so a dish listed
        // without a price keeps what the database knows.
        if (const auto p = pvp_by_key.find(clave); p != pvp_by_key.end() && p->second > 0)
          r.precio_venta = p->second;
        // Holds positions and not pointers, because the vector may move its elements as it grows.
        index[r.plato_id] = out.size();
        out.push_back(std::move(r));
      }
    }
    {
      Statement s(db,
                  "SELECT r.plato_id, r.ingrediente_id, i.nombre, r.cantidad, r.unidad FROM "
                  "receta r JOIN ingredientes i ON i.id = r.ingrediente_id ORDER BY r.plato_id, "
                  "r.orden, i.nombre");
      while (s.step()) {
        const auto it = index.find(s.integer(0));
        // The query reads the lines of all dishes; those of a dish left out by `only_key` have no
        // place to go.
        if (it == index.end()) continue;
        LineaReceta l;
        l.ingrediente_id = s.integer(1);
        l.ingrediente = s.text(2);
        l.cantidad_bruta = s.real(3);
        l.unidad = unit_from_db(s.text(4));
        out[it->second].lineas.push_back(std::move(l));
      }
    }
    auto prices = current_prices(db);
    // Two maps are needed: `costear` receives just the ingredients with a price, while the full
    // map still gives the merma of those without one.
    std::map<long long, PrecioIngrediente> priced;
    for (const auto& [id, p] : prices) {
      if (std::isnan(p.precio)) continue;
      priced.emplace(id, p);
    }
    for (Receta& r : out) {
      costear(r, priced);
      for (LineaReceta& l : r.lineas) {
        // With 0.200 kg gross and a merma of 15, the net quantity is 0.200 × 0.85 = 0.170 kg. An
        // ingredient without a price gets its net quantity too.
        if (const auto it = prices.find(l.ingrediente_id); it != prices.end())
          l.cantidad_neta = l.cantidad_bruta * (1.0 - it->second.merma / 100.0);
      }
    }
    return out;
  }

  // Matches the waiting lines again once the ingredients or the owner's choices have
  // changed. A line now matched with certainty (the supplier's code, a remembered choice,
  // the exact name key) whose price can be taken gets its price point and leaves the list;
  // otherwise only its suggestion and reason are brought up to date. A near name never
  // prices a line. Returns how many lines left the list.
  static int rematch_pending(sqlite3* db) {
    struct Waiting {
      long long id = 0, documento_id = 0;
      std::string nif, proveedor, fecha, codigo, texto, clave, linea, motivo;
      std::optional<long long> sugerido;
      LinePrice price;
    };
    // All rows are read before the work begins, because the loop deletes from and updates the same
    // table.
    std::vector<Waiting> rows;
    {
      Statement s(db,
                  "SELECT id, documento_id, nif, proveedor, fecha, codigo, texto, clave, linea, "
                  "cantidad, precio_envase, precio, unidad, sugerido_id, motivo, duda FROM "
                  "pendientes ORDER BY id");
      while (s.step()) {
        Waiting w;
        w.id = s.integer(0);
        w.documento_id = s.integer(1);
        w.nif = s.text(2);
        w.proveedor = s.text(3);
        w.fecha = s.text(4);
        w.codigo = s.text(5);
        w.texto = s.text(6);
        w.clave = s.text(7);
        w.linea = s.text(8);
        // The price is rebuilt from what was stored at import, doubt included, so `accepted_price`
        // judges the line as it did then without needing the invoice.
        w.price.cantidad = s.real(9);
        if (!s.is_null(10)) w.price.precio_envase = s.real(10);
        if (!s.is_null(11)) w.price.precio = s.real(11);
        if (!s.is_null(12)) w.price.unidad = unit_from_db(s.text(12));
        if (!s.is_null(13)) w.sugerido = s.integer(13);
        w.motivo = s.text(14);
        w.price.duda = s.text(15);
        rows.push_back(std::move(w));
      }
    }
    int priced = 0;
    for (const Waiting& w : rows) {
      // Same order as in `importar_factura`: choice, code, name. If the two differed, a line could
      // end with one ingredient at import and another when matched later.
      std::optional<Match> m = rule_for(db, w.nif, w.codigo, w.clave);
      if (!m) {
        if (auto id = by_code(db, w.nif, w.codigo))
          m = Match{id, false, false, 0};
        else if (auto id2 = by_key(db, w.clave))
          m = Match{id2, false, false, 0};
      }
      // A line the owner chose to skip is not priced by a later ingredient.
      if (m && m->omitir) continue;
      std::optional<long long> sugerido;
      std::string motivo;
      // Stays empty when nothing matched or the ingredient is gone; both then go through the
      // suggestion branch.
      const auto ing = m && m->ingrediente_id ? ingredient(db, *m->ingrediente_id) : std::nullopt;
      if (ing) {
        if (const auto unit_price = accepted_price(w.price, *m, ing->second)) {
          add_price(db, ing->first, w.fecha, w.proveedor, w.nif, *unit_price, w.linea,
                    w.documento_id);
          // Lookups go to the database for each line, so a name remembered here can already match
          // a later line in this same pass.
          remember_name(db, ing->first, w.nif, w.codigo, w.texto);
          Statement del(db, "DELETE FROM pendientes WHERE id = ?");
          del.bind(1, w.id).run();
          ++priced;
          continue;
        }
        // The ingredient is known but the price cannot be taken, so it becomes the suggestion. The
        // doubt noted at import is given as the reason before a difference of units.
        sugerido = ing->first;
        motivo = !w.price.duda.empty() ? w.price.duda
                                       : "la unidad de la línea no es la del ingrediente (" +
                                             std::string(unidad_nombre(ing->second)) + ")";
      } else {
        const auto near = suggestion(db, w.clave);
        if (near) sugerido = near->first;
        motivo = near ? kNearMotive : "producto nuevo";
      }
      // Lines whose answer is the same as before are not written again.
      if (sugerido == w.sugerido && motivo == w.motivo) continue;
      Statement u(db, "UPDATE pendientes SET sugerido_id = ?, motivo = ? WHERE id = ?");
      u.bind(1, sugerido).bind(2, motivo).bind(3, w.id).run();
    }
    return priced;
  }

  // Follows the order of `accepted_price`, but does not look at the doubt, since the owner has
  // just answered it. `p` must stand on a row of the SELECT in `resolver_pendiente`: columns are
  // read by position, so the two have to change together. If no price above zero comes out, no
  // point is added and the line still counts as answered.
  static void apply_decision_price(sqlite3* db, Statement& p, long long ingrediente_id,
                                   Unidad unidad, double contenido) {
    // p: documento_id, fecha, proveedor, nif, precio_envase, precio, unidad, linea
    std::optional<double> price;
    const std::optional<double> envase =
        p.is_null(4) ? std::nullopt : std::optional<double>(p.real(4));
    // The owner's content wins: a pack at 18.00 with a content of 6 gives 3.00 per unit.
    if (contenido > 0 && envase) {
      price = *envase / contenido;
    } else if (!p.is_null(5) && (p.is_null(6) || unit_from_db(p.text(6)) == unidad)) {
      // The line's own price counts when its unit is the ingredient's, or when it names none.
      price = p.real(5);
    } else if (envase && p.is_null(6)) {
      // Reached by a pack of unknown content when the owner gives none either: the invoiced unit
      // is then taken as the ingredient's own unit.
      price = envase;
    }
    if (price && *price > 0)
      add_price(db, ingrediente_id, p.text(1), p.text(2), p.text(3), *price, p.text(7),
                p.integer(0));
  }
};

// Takes over the connection, which the destructor closes. `open` calls it after the schema and the
// name keys are up to date, and the methods count on that.
KitchenStore::KitchenStore(sqlite3* db, std::string path, Clock clock)
    : db_(db), path_(std::move(path)), clock_(std::move(clock)) {}

KitchenStore::~KitchenStore() {
  // This form of closing accepts statements that are still open and frees the connection once they
  // end.
  sqlite3_close_v2(db_);
}

// Without a home folder the path is empty, and `open` answers that with a Failure instead of
// making a file somewhere else.
std::string KitchenStore::default_path() {
  const QString home = QDir::homePath();
  if (home.isEmpty()) return {};
  return (home + QStringLiteral("/.fondalia/cocina.sqlite")).toStdString();
}

namespace {

// Opens and checks the file; a Failure of kind `unreadable` means a damaged database.
Outcome<sqlite3*> open_checked(const std::string& path) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  // SQLite may hand back a connection even when opening fails, and it must be closed all the same.
  // The message is read first, as it belongs to that connection.
  if (rc != SQLITE_OK) {
    const sql::Error e{rc, db ? sqlite3_errmsg(db) : ""};
    sqlite3_close_v2(db);
    return sql_failure(e);
  }
  // Set before the first statement, as even the settings below can meet a lock held by another
  // process.
  sqlite3_busy_timeout(db, kBusyMilliseconds);
  // Primary codes alone, which are what `sql_failure` compares with.
  sqlite3_extended_result_codes(db, 0);
  try {
    // SQLite leaves foreign keys off unless each connection asks for them. Without this, deleting
    // an ingredient would leave its names, prices and rules behind.
    sql::exec(db, "PRAGMA foreign_keys = ON");
    {
      Statement mode(db, "PRAGMA journal_mode = WAL");
      mode.step();
    }
    // With write-ahead logging, this level may lose the last commits in a power cut but does not
    // damage the database, and it waits less on the disk.
    sql::exec(db, "PRAGMA synchronous = NORMAL");
    // Opening a file does not read it through, so damage would otherwise show up in the middle of
    // later work. The check comes before `migrate`, so a damaged file is not altered.
    Statement check(db, "PRAGMA quick_check");
    if (!check.step() || check.text(0) != "ok") throw sql::Error{SQLITE_CORRUPT, "quick_check"};
    migrate(db);
    refresh_name_keys(db);
  } catch (const sql::Error& e) {
    sqlite3_close_v2(db);
    // Tested before `sql_failure`, which would report a file that cannot be written. This message
    // also differs from the one for damage, so `open` leaves a newer database where it is.
    if (e.message == "newer schema")
      return Failure{
          FailureKind::unreadable,
          "la base de datos de cocina es de una versión más nueva de " + std::string(APP_NAME)};
    return sql_failure(e);
  }
  return db;
}

}  // namespace

// Tries the file once and, if it is damaged, moves it away and tries a second time. Any other
// failure is returned as it is.
Outcome<std::unique_ptr<KitchenStore>> KitchenStore::open(const std::string& path,
                                                          const Clock& clock) {
  if (path.empty()) return Failure{FailureKind::not_found, "no se encuentra la carpeta personal"};
  const std::filesystem::path p(path);
  // SQLite creates the file but not the folders above it.
  if (p.has_parent_path()) {
    if (Status made = create_folder(p.parent_path().string(), "la carpeta de la cocina"); !made)
      return made.failure();
  }
  Outcome<sqlite3*> db = open_checked(path);
  std::string aviso;
  // The kind alone is not enough, because a database from a newer program is `unreadable` too and
  // must stay in place.
  if (!db.ok() && db.kind() == FailureKind::unreadable &&
      db.detail() == "la base de datos de cocina está dañada") {
    // Never written over: the damaged file and its journal go aside under a dated name.
    const Outcome<std::string> aside = set_aside_damaged(path, clock.now());
    // If the damaged file cannot be moved, the work stops here and no new database takes its path.
    if (!aside.ok())
      return led_by("la base de datos de cocina está dañada y no se pudo apartar: ",
                    aside.failure());
    std::error_code ec;
    // The journal belongs to the old file: left behind, it would lie beside a new database of the
    // same name. Either file may be missing, and an error in moving them does not stop the
    // opening.
    for (const char* suffix : {"-wal", "-shm"}) {
      if (std::filesystem::exists(path + suffix, ec))
        std::filesystem::rename(path + suffix, *aside + suffix, ec);
    }
    aviso = "La base de datos de cocina estaba dañada: se ha apartado como " + *aside +
            " y se empieza una nueva.";
    // The path is free now, so this creates an empty file and runs all the migrations on it.
    db = open_checked(path);
  }
  if (!db.ok()) return db.failure();
  std::unique_ptr<KitchenStore> store(new KitchenStore(*db, path, clock));
  store->aviso_ = std::move(aviso);
  return store;
}

// Each line ends in one of three counts: priced, skipped by an earlier choice, or waiting. The
// document row is written first because prices and waiting lines refer to it.
Outcome<ResultadoImportacion> KitchenStore::importar_factura(const FacturaEntrada& f) {
  return guarded([&] {
    ResultadoImportacion r;
    r.documento = f.documento;
    r.tipo = "factura";
    std::string fecha = fecha_iso(f.fecha);
    // Without a readable date, today's takes its place, since prices are ordered by date and the
    // column may not be empty.
    if (fecha.empty()) fecha = today_iso(clock_);
    std::vector<std::string> parts = {"factura", f.nif, f.numero, fecha, cents_text(f.total)};
    for (const LineaDocumento& l : f.lineas) {
      // The line as printed, or its text when that is missing, goes in with its amount, so two
      // invoices with the same header but other lines stay different.
      parts.push_back(l.linea.empty() ? l.texto : l.linea);
      parts.push_back(cents_text(l.importe));
    }
    Transaction t(db_);
    const auto doc = Impl::add_document(db_, "factura", fingerprint(parts), f.nif, f.numero,
                                        f.proveedor, fecha, f.documento, clock_.iso_now());
    // Nothing of a known document is read again, so its prices do not enter the history twice.
    if (!doc) {
      r.ya_importado = true;
      return r;
    }
    for (const LineaDocumento& l : f.lineas) {
      const std::string clave = clave_nombre(l.texto);
      const LinePrice price = price_of_line(l);
      const std::string printed = l.linea.empty() ? l.texto : l.linea;
      std::optional<Match> m = Impl::rule_for(db_, f.nif, l.codigo, clave);
      // Reached without a remembered choice, which outranks the rest. The supplier's code is tried
      // before the wording, as a reworded product usually keeps its code.
      if (!m) {
        if (auto id = Impl::by_code(db_, f.nif, l.codigo))
          m = Match{id, false, false, 0};
        else if (auto id2 = Impl::by_key(db_, clave))
          m = Match{id2, false, false, 0};
      }
      if (m && m->omitir) {
        // A skipped line is counted but stored nowhere, neither as a price nor as waiting.
        ++r.omitidas;
        continue;
      }
      std::string motivo;
      std::optional<std::pair<long long, std::string>> suggested;
      if (m && m->ingrediente_id) {
        const auto ing = Impl::ingredient(db_, *m->ingrediente_id);
        std::optional<double> unit_price;
        if (ing) unit_price = accepted_price(price, *m, ing->second);
        if (ing && unit_price) {
          Impl::add_price(db_, ing->first, fecha, f.proveedor, f.nif, *unit_price, printed, *doc);
          // Remembers the supplier's code and wording, so a line matched by name alone is found by
          // its code next time.
          Impl::remember_name(db_, ing->first, f.nif, l.codigo, l.texto);
          ++r.precios;
          continue;
        }
        // The match was right but its price could not be taken, so the line waits with that
        // ingredient as its suggestion.
        if (ing) {
          Statement n(db_, "SELECT nombre FROM ingredientes WHERE id = ?");
          n.bind(1, ing->first);
          suggested = std::pair{ing->first, n.step() ? n.text(0) : std::string()};
        }
        motivo = !price.duda.empty()
                     ? price.duda
                     : "la unidad de la línea no es la del ingrediente (" +
                           std::string(unidad_nombre(ing ? ing->second : Unidad::ud)) + ")";
      } else {
        // Nothing matched exactly. A similar name is offered and does not price the line by
        // itself.
        suggested = Impl::suggestion(db_, clave);
        motivo = suggested ? kNearMotive : "producto nuevo";
      }
      // The parts of the price and the doubt are stored next to the reason shown, because
      // `rematch_pending` decides from them later.
      Statement s(db_,
                  "INSERT INTO pendientes(documento_id, nif, proveedor, fecha, codigo, texto, "
                  "clave, linea, cantidad, importe, precio_envase, precio, unidad, sugerido_id, "
                  "motivo, duda) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
      s.bind(1, *doc).bind(2, f.nif).bind(3, f.proveedor).bind(4, fecha).bind(5, l.codigo);
      s.bind(6, l.texto).bind(7, clave).bind(8, printed).bind(9, price.cantidad);
      s.bind(10, l.importe).bind(11, price.precio_envase).bind(12, price.precio);
      // Null has a meaning of its own here: the price is per invoiced unit and fits whatever unit
      // the ingredient has. Writing a default unit would lose that.
      if (price.unidad)
        s.bind(13, db_unit(*price.unidad));
      else
        s.bind_null(13);
      if (suggested)
        s.bind(14, suggested->first);
      else
        s.bind_null(14);
      s.bind(15, motivo).bind(16, price.duda).run();
      ++r.pendientes;
    }
    // The document and its lines take effect together: a document row alone would make a second
    // try answer "already imported".
    t.commit();
    return r;
  });
}

// Stores the sheet as the dish's recipe, makes the ingredients it does not find, and then gives
// waiting invoice lines another chance. The lambda names its return type because it returns both a
// Failure and a result.
Outcome<ResultadoImportacion> KitchenStore::importar_escandallo(const EscandalloEntrada& e) {
  return guarded([&]() -> Outcome<ResultadoImportacion> {
    ResultadoImportacion r;
    r.documento = e.documento;
    r.tipo = "escandallo";
    r.plato = e.plato;
    if (QString::fromStdString(e.plato).trimmed().isEmpty())
      return Failure{FailureKind::unreadable, "la ficha no dice de qué plato es"};
    std::string fecha = fecha_iso(e.fecha);
    if (fecha.empty()) fecha = today_iso(clock_);
    std::vector<std::string> parts = {"escandallo", e.plato, std::to_string(e.raciones), fecha};
    for (const LineaDocumento& l : e.lineas) {
      parts.push_back(l.linea.empty() ? l.texto + " " + l.cantidad : l.linea);
      parts.push_back(cents_text(l.importe));
    }
    Transaction t(db_);
    // A sheet has no supplier and no number, so its fingerprint alone tells whether it was
    // imported before.
    const auto doc = Impl::add_document(db_, "escandallo", fingerprint(parts), "", "", "", fecha,
                                        e.documento, clock_.iso_now());
    if (!doc) {
      r.ya_importado = true;
      return r;
    }
    const long long plato = Impl::dish(db_, e.plato);
    // A sheet without a selling price leaves the stored one alone.
    if (e.precio_venta > 0) {
      Statement s(db_, "UPDATE platos SET precio_venta = ? WHERE id = ?");
      s.bind(1, e.precio_venta).bind(2, plato).run();
    }
    // The sheet is the dish's recipe as it stands now: its lines replace the old ones.
    {
      Statement s(db_, "DELETE FROM receta WHERE plato_id = ?");
      s.bind(1, plato).run();
    }
    // Without a number of portions the sheet is taken as one, and the quantities are stored
    // undivided.
    const double portions = e.raciones > 0 ? static_cast<double>(e.raciones) : 1.0;
    int order = 0;
    for (const LineaDocumento& l : e.lineas) {
      const std::string clave = clave_nombre(l.texto);
      std::optional<CantidadLeida> qty;
      if (!l.cantidad.empty()) qty = leer_cantidad(l.cantidad);
      // The unit column counts just when the quantity cell has no unit of its own, which keeps a
      // cell such as "250 g" from being converted twice.
      if (qty && !qty->unidad && !l.medida.empty()) {
        if (const auto m = leer_cantidad("1 " + l.medida); m && m->unidad) {
          qty->cantidad *= m->cantidad;
          qty->unidad = m->unidad;
        }
      }
      if (qty && qty->cantidad <= 0) qty.reset();
      // Without a quantity the line is one piece of the batch, priced at its cost.
      const double batch_qty = qty ? qty->cantidad : 1.0;
      const Unidad unit = qty && qty->unidad ? *qty->unidad : Unidad::ud;
      // Searched under an empty nif, as `remember_name` stores it below, so codes match between
      // sheets and not with those of a supplier's invoices.
      std::optional<long long> id = Impl::by_code(db_, "", l.codigo);
      if (!id) id = Impl::by_key(db_, clave);
      const std::optional<double> waste = read_waste(l.merma);
      if (!id)
        id = Impl::create_ingredient(db_, l.texto, unit, waste.value_or(0.0));
      else if (waste) {
        // The sheet's merma replaces the stored one just when the sheet tells it.
        Statement s(db_, "UPDATE ingredientes SET merma = ? WHERE id = ?");
        s.bind(1, *waste).bind(2, *id).run();
      }
      Impl::remember_name(db_, *id, "", l.codigo, l.texto);
      const auto ing = Impl::ingredient(db_, *id);
      // The printed unit price when the line's cost agrees with it (the cost is rounded to
      // the cent: 0,120 L × 8,90 prints 1,07; a quantity to the gram: 0,333 kg × 30,00
      // prints 10,00); else what the line cost per unit ("250 g" at "0,012" a gram).
      std::optional<double> unit_price;
      // Traced: 0.120 × 8.90 = 1.068 is 0.002 away from 1.07, within 0.00535, so 8.90 stands.
      // 0.333 × 30.00 = 9.99 is 0.01 away from 10.00, within 0.05. For 250 g, read as 0.25 kg, at
      // 0.012 and a cost of 3.00, the product is 0.003, far from it, so the price is 3.00 ÷ 0.25 =
      // 12.00 per kg.
      if (l.precio_unitario > 0 &&
          (l.importe <= 0 || std::fabs(l.precio_unitario * batch_qty - l.importe) <=
                                 std::max(0.0051, 0.005 * l.importe)))
        unit_price = l.precio_unitario;
      else if (l.importe > 0 && batch_qty > 0)
        unit_price = l.importe / batch_qty;
      // A price in another unit than the ingredient's is not stored, though the line still enters
      // the recipe.
      if (ing && unit_price && ing->second == unit) {
        Impl::add_price(db_, *id, fecha, "", "", *unit_price, l.linea.empty() ? l.texto : l.linea,
                        *doc);
        ++r.precios;
      }
      // The primary key allows one row per dish and ingredient, so an ingredient listed twice, say
      // for the sauce and for the garnish, is added up.
      Statement s(db_,
                  "INSERT INTO receta(plato_id, ingrediente_id, cantidad, unidad, orden) VALUES "
                  "(?, ?, ?, ?, ?) ON CONFLICT(plato_id, ingrediente_id) DO UPDATE SET "
                  "cantidad = cantidad + excluded.cantidad");
      // Quantities are kept per portion: 2 kg for 10 portions is stored as 0.2.
      s.bind(1, plato).bind(2, *id).bind(3, batch_qty / portions).bind(4, db_unit(unit));
      s.bind(5, order++).run();
    }
    // The sheet may have made the ingredients that invoices imported before it were waiting for.
    r.resueltas = Impl::rematch_pending(db_);
    t.commit();
    return r;
  });
}

// Lists the ingredients with their last two prices and other names. The two inner queries are
// prepared once and run again for each ingredient.
Outcome<std::vector<Ingrediente>> KitchenStore::ingredientes() {
  return guarded([&] {
    std::vector<Ingrediente> out;
    Statement s(db_, "SELECT id, nombre, unidad, merma FROM ingredientes");
    Statement last(db_,
                   "SELECT precio, fecha, proveedor FROM precios WHERE ingrediente_id = ? "
                   "ORDER BY fecha DESC, id DESC LIMIT 2");
    Statement names(db_, "SELECT texto, codigo FROM nombres WHERE ingrediente_id = ? ORDER BY id");
    while (s.step()) {
      Ingrediente i;
      i.id = s.integer(0);
      i.nombre = s.text(1);
      i.unidad = unit_from_db(s.text(2));
      i.merma = s.real(3);
      // SQLite refuses new values on a statement that has been stepped, so it is reset before
      // binding.
      last.reset();
      last.bind(1, i.id);
      if (last.step()) {
        i.ultimo_precio = last.real(0);
        i.fecha_ultimo_precio = last.text(1);
        i.proveedor_ultimo_precio = last.text(2);
        // The second row, when there is one, is the price before: from 8.00 to 10.00 gives 25 %.
        // An earlier price of 0 leaves the change empty, as there is nothing to divide by.
        if (last.step()) {
          i.precio_anterior = last.real(0);
          if (*i.precio_anterior > 0)
            i.cambio_pct = (*i.ultimo_precio / *i.precio_anterior - 1.0) * 100.0;
        }
      }
      names.reset();
      names.bind(1, i.id);
      std::set<std::string> seen;
      while (names.step()) {
        for (const std::string& n : {names.text(0), names.text(1)}) {
          // An own name, an empty code or a text already seen is left out, as the same wording may
          // be stored once per supplier.
          if (!n.empty() && n != i.nombre && seen.insert(n).second) i.nombres.push_back(n);
        }
      }
      out.push_back(std::move(i));
    }
    // Sorted here and not in SQL, because SQLite compares bytes by default and would put accented
    // letters after z.
    std::sort(out.begin(), out.end(), [](const Ingrediente& a, const Ingrediente& b) {
      return sin_acentos(a.nombre) < sin_acentos(b.nombre);
    });
    return out;
  });
}

// Goes from sure to loose: an exact key first, among remembered names too, then likeness to the
// ingredients' own names. Two separate calls read the database, each with its own Failure.
Outcome<std::optional<Ingrediente>> KitchenStore::buscar_ingrediente(std::string_view nombre) {
  const std::string clave = clave_nombre(nombre);
  auto id = guarded([&] { return Impl::by_key(db_, clave); });
  if (!id.ok()) return id.failure();
  auto all = ingredientes();
  if (!all.ok()) return all.failure();
  const auto pick = [&](auto&& pred) -> std::optional<Ingrediente> {
    for (const Ingrediente& i : *all)
      if (pred(i)) return i;
    return std::nullopt;
  };
  // An exact match ends the search, even if the ingredient is no longer in the list.
  if (*id) return pick([&](const Ingrediente& i) { return i.id == **id; });
  // Typed loosely ("sepia" for "Sepia limpia"): the most alike, when alike enough.
  double best = 0.0;
  std::optional<Ingrediente> out;
  for (const Ingrediente& i : *all) {
    const double p = parecido(clave, clave_nombre(i.nombre));
    if (p > best) {
      best = p;
      out = i;
    }
  }
  // Nothing alike enough is a success without a value; a Failure means the database could not be
  // read.
  if (best < 0.6) return std::optional<Ingrediente>();
  return out;
}

// Oldest first, with the id settling points of the same day. The outer join keeps a price whose
// document is missing and gives it an empty name.
Outcome<std::vector<PuntoPrecio>> KitchenStore::historial(long long ingrediente_id) {
  return guarded([&] {
    std::vector<PuntoPrecio> out;
    Statement s(db_,
                "SELECT p.fecha, p.proveedor, p.nif, p.precio, p.linea, "
                "COALESCE(d.nombre, '') FROM precios p LEFT JOIN documentos d ON d.id = "
                "p.documento_id WHERE p.ingrediente_id = ? ORDER BY p.fecha, p.id");
    s.bind(1, ingrediente_id);
    while (s.step())
      out.push_back({s.text(0), s.text(1), s.text(2), s.real(3), s.text(4), s.text(5)});
    return out;
  });
}

// The same history for all ingredients in one query. An ingredient without prices has no entry in
// the map, so callers should look it up and not assume it is there.
Outcome<std::map<long long, std::vector<PuntoPrecio>>> KitchenStore::historiales() {
  return guarded([&] {
    std::map<long long, std::vector<PuntoPrecio>> out;
    Statement s(db_,
                "SELECT p.ingrediente_id, p.fecha, p.proveedor, p.nif, p.precio, p.linea, "
                "COALESCE(d.nombre, '') FROM precios p LEFT JOIN documentos d ON d.id = "
                "p.documento_id ORDER BY p.ingrediente_id, p.fecha, p.id");
    while (s.step())
      out[s.integer(0)].push_back(
          {s.text(1), s.text(2), s.text(3), s.real(4), s.text(5), s.text(6)});
    return out;
  });
}

Outcome<long long> KitchenStore::crear_ingrediente(const std::string& nombre, Unidad unidad,
                                                   double merma) {
  if (QString::fromStdString(nombre).trimmed().isEmpty())
    return Failure{FailureKind::unreadable, "el ingrediente necesita un nombre"};
  // Written as a negated range so that NaN is refused as well, since comparisons with it are
  // false.
  if (!(merma >= 0 && merma < 100))
    return Failure{FailureKind::unreadable, "la merma debe estar entre 0 y 99 %"};
  return guarded([&] {
    Transaction t(db_);
    const long long id = Impl::create_ingredient(db_, nombre, unidad, merma);
    Impl::remember_name(db_, id, "", "", nombre);
    // The new name may be just what some waiting lines needed, so they are matched again before
    // the commit.
    Impl::rematch_pending(db_);
    t.commit();
    return id;
  });
}

// Changes the ingredient in place, so its id, prices and recipes stay attached. Names remembered
// before are kept, and an invoice with the old wording still finds it.
Status KitchenStore::cambiar_ingrediente(long long id, const std::string& nombre, Unidad unidad,
                                         double merma) {
  if (QString::fromStdString(nombre).trimmed().isEmpty())
    return Failure{FailureKind::unreadable, "el ingrediente necesita un nombre"};
  if (!(merma >= 0 && merma < 100))
    return Failure{FailureKind::unreadable, "la merma debe estar entre 0 y 99 %"};
  return guarded([&] {
    Transaction t(db_);
    Statement s(
        db_, "UPDATE ingredientes SET nombre = ?, clave = ?, unidad = ?, merma = ? WHERE id = ?");
    s.bind(1, nombre).bind(2, clave_nombre(nombre)).bind(3, db_unit(unidad)).bind(4, merma);
    s.bind(5, id).run();
    Impl::remember_name(db_, id, "", "", nombre);
    // A new name or unit can make a waiting line acceptable, such as one held back because its
    // unit differed.
    Impl::rematch_pending(db_);
    t.commit();
  });
}

Outcome<std::vector<Receta>> KitchenStore::recetas(const PreciosVenta& precios) {
  return guarded([&] { return Impl::recipes(db_, precios, std::nullopt); });
}

// The dish key is unique in the table, so the list has one dish at most. An unknown dish is a
// success without a value.
Outcome<std::optional<Receta>> KitchenStore::receta(std::string_view plato,
                                                    const PreciosVenta& precios) {
  const std::string clave = clave_plato(plato);
  return guarded([&]() -> std::optional<Receta> {
    auto list = Impl::recipes(db_, precios, clave);
    if (list.empty()) return std::nullopt;
    return list.front();
  });
}

Status KitchenStore::poner_linea_receta(const std::string& plato, long long ingrediente_id,
                                        double cantidad_bruta, Unidad unidad) {
  // The negated comparison refuses NaN along with zero and below, and the second test refuses
  // infinity.
  if (!(cantidad_bruta > 0) || !std::isfinite(cantidad_bruta))
    return Failure{FailureKind::unreadable, "la cantidad debe ser mayor que cero"};
  return guarded([&] {
    Transaction t(db_);
    const long long id = Impl::dish(db_, plato);
    // A new line goes after the highest `orden`, and the first of a recipe gets 0. An ingredient
    // already there keeps its place and has its quantity and unit replaced, unlike in a sheet
    // import, where repeated lines add up.
    Statement s(
        db_,
        "INSERT INTO receta(plato_id, ingrediente_id, cantidad, unidad, orden) VALUES "
        "(?, ?, ?, ?, (SELECT COALESCE(MAX(orden), -1) + 1 FROM receta WHERE plato_id = ?)) "
        "ON CONFLICT(plato_id, ingrediente_id) DO UPDATE SET cantidad = excluded.cantidad, "
        "unidad = excluded.unidad");
    s.bind(1, id).bind(2, ingrediente_id).bind(3, cantidad_bruta).bind(4, db_unit(unidad));
    s.bind(5, id).run();
    t.commit();
  });
}

// Removing a line that is not in the recipe deletes nothing and is no error. The dish stays, even
// with no lines left.
Status KitchenStore::quitar_linea_receta(const std::string& plato, long long ingrediente_id) {
  return guarded([&] {
    Transaction t(db_);
    const long long id = Impl::dish(db_, plato);
    Statement s(db_, "DELETE FROM receta WHERE plato_id = ? AND ingrediente_id = ?");
    s.bind(1, id).bind(2, ingrediente_id).run();
    t.commit();
  });
}

Status KitchenStore::poner_precio_venta(const std::string& plato, double precio_venta) {
  // Zero is allowed and means the price is not known: dishes without one get no place in the
  // alerts.
  if (!(precio_venta >= 0) || !std::isfinite(precio_venta))
    return Failure{FailureKind::unreadable, "el precio de venta no puede ser negativo"};
  return guarded([&] {
    Transaction t(db_);
    const long long id = Impl::dish(db_, plato);
    Statement s(db_, "UPDATE platos SET precio_venta = ? WHERE id = ?");
    s.bind(1, precio_venta).bind(2, id).run();
    t.commit();
  });
}

Outcome<std::vector<LineaPendiente>> KitchenStore::pendientes() {
  return guarded([&] {
    std::vector<LineaPendiente> out;
    // `sugerido_id` has no foreign key, so the suggested ingredient may have been deleted since.
    // The outer join keeps the line in the list, with an empty name for the suggestion.
    Statement s(db_,
                "SELECT p.id, COALESCE(d.nombre, ''), p.proveedor, p.nif, p.fecha, p.codigo, "
                "p.texto, p.linea, p.cantidad, p.importe, p.precio, p.unidad, p.sugerido_id, "
                "COALESCE(i.nombre, ''), p.motivo FROM pendientes p LEFT JOIN documentos d ON "
                "d.id = p.documento_id LEFT JOIN ingredientes i ON i.id = p.sugerido_id ORDER "
                "BY p.fecha, p.id");
    while (s.step()) {
      LineaPendiente l;
      l.id = s.integer(0);
      l.documento = s.text(1);
      l.proveedor = s.text(2);
      l.nif = s.text(3);
      l.fecha = s.text(4);
      l.codigo = s.text(5);
      l.texto = s.text(6);
      l.linea = s.text(7);
      l.cantidad = s.real(8);
      l.importe = s.real(9);
      if (!s.is_null(10)) l.precio = s.real(10);
      if (!s.is_null(11)) l.unidad = unit_from_db(s.text(11));
      if (!s.is_null(12)) l.sugerido_id = s.integer(12);
      l.sugerido = s.text(13);
      l.motivo = s.text(14);
      out.push_back(std::move(l));
    }
    return out;
  });
}

// Turns one answer into a lasting rule and applies it to the lines waiting for the same product.
// The steps are the ingredient, the rule, the answered lines and a new match of the rest, all in
// one transaction.
Status KitchenStore::resolver_pendiente(long long id, const Decision& d) {
  return guarded([&]() -> Status {
    Transaction t(db_);
    std::string nif, codigo, clave, texto;
    {
      Statement s(db_, "SELECT nif, codigo, clave, texto FROM pendientes WHERE id = ?");
      s.bind(1, id);
      // An earlier answer or a rematch may have settled the line after the owner's list was read.
      if (!s.step()) return Failure{FailureKind::not_found, "esa línea ya no está pendiente"};
      nif = s.text(0);
      codigo = s.text(1);
      clave = s.text(2);
      texto = s.text(3);
    }
    // Stays empty when the owner chooses to skip the product; it is then stored as null, which
    // `rule_for` reads back as a skip.
    std::optional<long long> ingrediente;
    Unidad unidad = Unidad::ud;
    if (d.accion == Decision::Accion::asignar) {
      const auto ing = Impl::ingredient(db_, d.ingrediente_id);
      if (!ing) return Failure{FailureKind::not_found, "ese ingrediente ya no existe"};
      ingrediente = ing->first;
      unidad = ing->second;
    } else if (d.accion == Decision::Accion::crear) {
      const std::string nombre = d.nombre.empty() ? texto : d.nombre;
      if (!(d.merma >= 0 && d.merma < 100))
        return Failure{FailureKind::unreadable, "la merma debe estar entre 0 y 99 %"};
      ingrediente = Impl::create_ingredient(db_, nombre, d.unidad, d.merma);
      unidad = d.unidad;
    }
    // The choice stands for this supplier's code, or its wording when it has no code.
    {
      Statement r(db_,
                  "INSERT INTO reglas(nif, codigo, clave, ingrediente_id, contenido) VALUES (?, ?, "
                  "?, ?, ?) ON CONFLICT(nif, codigo, clave) DO UPDATE SET ingrediente_id = "
                  "excluded.ingrediente_id, contenido = excluded.contenido");
      // With a code the key is stored empty, and `rule_for` searches the same way. A second answer
      // for the same product replaces the first instead of adding a rule.
      r.bind(1, nif).bind(2, codigo).bind(3, codigo.empty() ? clave : std::string());
      r.bind(4, ingrediente).bind(5, d.contenido > 0 ? d.contenido : 0.0).run();
    }
    // Every line waiting with the same code or wording from this supplier is answered too.
    Statement same(db_,
                   "SELECT documento_id, fecha, proveedor, nif, precio_envase, precio, unidad, "
                   "linea, id, codigo, texto FROM pendientes WHERE id = ? OR (nif = ? AND ((? <> "
                   "'' AND codigo = ?) OR (? = '' AND codigo = '' AND clave = ?)))");
    // The code is bound three times because the query tests it for being empty as well as
    // comparing it. With a code, the code decides; without one, the key does, among lines that
    // have no code either.
    same.bind(1, id).bind(2, nif).bind(3, codigo).bind(4, codigo).bind(5, codigo).bind(6, clave);
    // Ids are collected and deleted after the loop, so that the query is not walking rows that
    // disappear under it.
    std::vector<long long> answered;
    while (same.step()) {
      answered.push_back(same.integer(8));
      // For a skipped product the lines just leave the list, with no price and no remembered name.
      if (!ingrediente) continue;
      Impl::apply_decision_price(db_, same, *ingrediente, unidad, d.contenido);
      Impl::remember_name(db_, *ingrediente, same.text(3), same.text(9), same.text(10));
    }
    for (long long done : answered) {
      Statement del(db_, "DELETE FROM pendientes WHERE id = ?");
      del.bind(1, done).run();
    }
    // A created ingredient, or a name now remembered, may answer other suppliers' lines.
    if (ingrediente) Impl::rematch_pending(db_);
    t.commit();
    return {};
  });
}

// Compares the last two prices of each ingredient and works out the dishes that use it with the
// price before and the price now. The threshold applies to the size of the change, so falls are
// reported as well as rises.
Outcome<std::vector<AlertaPrecio>> KitchenStore::alertas(const PreciosVenta& precios,
                                                         double umbral_pct) {
  return guarded([&] {
    std::vector<AlertaPrecio> out;
    const std::vector<Receta> recipes = Impl::recipes(db_, precios, std::nullopt);
    auto current = Impl::current_prices(db_);
    std::map<long long, PrecioIngrediente> priced;
    for (const auto& [id, p] : current)
      if (!std::isnan(p.precio)) priced.emplace(id, p);
    Statement s(db_, "SELECT id, nombre FROM ingredientes");
    Statement last(db_,
                   "SELECT precio, fecha, proveedor FROM precios WHERE ingrediente_id = ? "
                   "ORDER BY fecha DESC, id DESC LIMIT 2");
    while (s.step()) {
      const long long id = s.integer(0);
      last.reset();
      last.bind(1, id);
      if (!last.step()) continue;
      AlertaPrecio a;
      a.ingrediente = s.text(1);
      a.precio_nuevo = last.real(0);
      a.fecha = last.text(1);
      a.proveedor = last.text(2);
      if (!last.step()) continue;
      a.precio_anterior = last.real(0);
      // No percentage can be worked out from an earlier price of zero.
      if (!(a.precio_anterior > 0)) continue;
      a.cambio_pct = (a.precio_nuevo / a.precio_anterior - 1.0) * 100.0;
      if (std::fabs(a.cambio_pct) < umbral_pct) continue;
      for (const Receta& r : recipes) {
        const bool uses = std::any_of(r.lineas.begin(), r.lineas.end(),
                                      [&](const LineaReceta& l) { return l.ingrediente_id == id; });
        // A dish without a selling price has no food cost percentage to compare.
        if (!uses || r.precio_venta <= 0) continue;
        Receta before = r;
        // The copy takes just this ingredient back to its earlier price and leaves the others at
        // today's, so the difference shown is due to it alone. The entry exists already, as the
        // ingredient has a price, and its unit and merma stay as they are.
        auto old_prices = priced;
        old_prices[id].precio = a.precio_anterior;
        costear(before, old_prices);
        // The cost before is the divisor of the price to keep, so a dish that cost nothing before
        // is left out.
        if (!(before.coste_racion > 0)) continue;
        PlatoAfectado p;
        p.plato = r.plato;
        p.coste_pct_antes = before.food_cost_pct;
        p.coste_pct_despues = r.food_cost_pct;
        // Raises the selling price in step with the cost. At 12.00 with a cost going from 3.00 to
        // 3.60, the food cost goes from 25 % to 30 %, and 12.00 × 3.60 ÷ 3.00 = 14.40 brings it
        // back to 25 %.
        p.pvp_para_mantener = r.precio_venta * r.coste_racion / before.coste_racion;
        a.platos.push_back(std::move(p));
      }
      // The dish whose food cost rises by the most points comes first.
      std::sort(a.platos.begin(), a.platos.end(),
                [](const PlatoAfectado& x, const PlatoAfectado& y) {
                  return x.coste_pct_despues - x.coste_pct_antes >
                         y.coste_pct_despues - y.coste_pct_antes;
                });
      // Written last, when the figures and the ordered dishes are in place for the text to draw
      // on.
      a.texto = texto_alerta(a);
      out.push_back(std::move(a));
    }
    // The largest change comes first, whether up or down, and equal ones keep the order in which
    // they were read.
    std::stable_sort(out.begin(), out.end(), [](const AlertaPrecio& x, const AlertaPrecio& y) {
      return std::fabs(x.cambio_pct) > std::fabs(y.cambio_pct);
    });
    return out;
  });
}

// Reads day-first dates with a slash, dot or hyphen, and year-first dates with hyphens: "5/3/24"
// and "2024-3-5" both give "2024-03-05". The year-first form may be followed by more text, such as
// a time. An empty result means no valid date, and the imports then use today's.
std::string fecha_iso(std::string_view fecha) {
  static const QRegularExpression dmy(
      QStringLiteral(R"(^\s*(\d{1,2})[/.\-](\d{1,2})[/.\-](\d{2}|\d{4})\s*$)"));
  static const QRegularExpression ymd(QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2}))"));
  int d = 0, m = 0, y = 0;
  if (const auto a = dmy.match(qs(fecha)); a.hasMatch()) {
    d = a.captured(1).toInt();
    m = a.captured(2).toInt();
    y = a.captured(3).toInt();
    // Two digits are taken as a year of this century: 24 is 2024.
    if (a.captured(3).size() == 2) y += 2000;
  } else if (const auto b = ymd.match(qs(fecha)); b.hasMatch()) {
    y = b.captured(1).toInt();
    m = b.captured(2).toInt();
    d = b.captured(3).toInt();
  } else {
    return {};
  }
  const std::chrono::year_month_day ymd_date{std::chrono::year(y), std::chrono::month(m),
                                             std::chrono::day(d)};
  // Refuses dates that fit the pattern but not the calendar, such as 31/02/2024.
  if (!ymd_date.ok()) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

// Cuts by position, so it expects the padded form: "2024-03-05" gives "05/03/2024". Shorter text
// comes back unchanged, and whatever follows the tenth character is dropped.
std::string fecha_texto(std::string_view iso) {
  if (iso.size() < 10) return std::string(iso);
  return std::string(iso.substr(8, 2)) + "/" + std::string(iso.substr(5, 2)) + "/" +
         std::string(iso.substr(0, 4));
}

}  // namespace fondalia::kitchen
