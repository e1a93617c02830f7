#include "kitchen/document_input.hpp"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>

namespace fondalia::kitchen {

namespace {

QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A quantity an electronic invoice states as a number, written the way a printed one reads
// ("1,5 kg"): a decimal comma, since a point before three digits groups thousands.
std::string stated_quantity(double cantidad, const std::optional<std::string>& unidad) {
  char buf[64];
  // to_chars writes the shortest exact form with a point whatever the locale, so the replacement
  // below is enough: 1.125 with unit "kg" becomes "1,125 kg", which cannot be read as 1125.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, cantidad);
  std::string text = ec == std::errc() ? std::string(buf, end) : std::string();
  std::replace(text.begin(), text.end(), '.', ',');
  if (unidad && !unidad->empty()) text += " " + *unidad;
  return text;
}

// A PDF line brings what it printed; an electronic invoice's line states typed fields.
LineaDocumento line_of(const LineaFactura& l) {
  LineaDocumento d;
  // The printed code wins over the typed one; with neither, the code is empty.
  d.codigo = !l.codigo_impreso.empty() ? l.codigo_impreso : l.codigo.value_or("");
  d.texto = l.item;
  d.cantidad = l.cantidad_impresa;
  // The typed quantity only fills a gap left by the printed one, and only when above zero;
  // otherwise the quantity stays empty.
  if (d.cantidad.empty() && l.cantidad && *l.cantidad > 0)
    d.cantidad = stated_quantity(*l.cantidad, l.unidad);
  d.medida = l.medida;
  // A printed price of 0 counts as absent, so the typed price is used, or 0 when there is none.
  d.precio_unitario = l.precio_impreso > 0 ? l.precio_impreso : l.precio_unitario.value_or(0.0);
  d.importe = l.importe;
  d.linea = l.linea;
  return d;
}

// The cells of a row as printed (joined by two spaces).
QStringList cells_of(const std::string& linea) {
  // Single spaces stay inside a cell: "Aceite de oliva  1,500 kg" gives two cells. Longer runs of
  // spaces leave no empty ones.
  return qs(linea).split(QStringLiteral("  "), Qt::SkipEmptyParts);
}

// A percentage as printed ("60 %", "85%", "12,5"); a share written without the sign
// ("0,85") is read as one.
std::optional<double> percent(const std::string& text) {
  const QString t = qs(text);
  const auto q = leer_cantidad(QString(t).remove(QLatin1Char('%')).toStdString());
  if (!q || q->unidad) return std::nullopt;
  const double v =
      !t.contains(QLatin1Char('%')) && q->cantidad <= 1.0 ? q->cantidad * 100.0 : q->cantidad;
  if (v > 100) return std::nullopt;
  return v;
}

// The waste a sheet tells without a waste column: a yield keeps the rest ("Rend. 60 %" is
// 40 % waste); gross and net weights side by side lose their difference.
std::string waste_told_otherwise(const IngredienteEscandallo& l, const std::string& cantidad) {
  std::optional<double> waste;
  if (const auto kept = percent(l.rendimiento)) {
    waste = 100.0 - *kept;
  } else if (!l.cantidad_neta.empty()) {
    const auto gross = leer_cantidad(cantidad);
    const auto net = leer_cantidad(l.cantidad_neta);
    if (gross && net && gross->unidad == net->unidad && gross->cantidad > 0 &&
        net->cantidad <= gross->cantidad)
      waste = (1.0 - net->cantidad / gross->cantidad) * 100.0;
  }
  if (!waste || *waste >= 100.0) return {};
  return QString::number(*waste, 'f', 4).replace(QLatin1Char('.'), QLatin1Char(',')).toStdString() +
         " %";
}

LineaDocumento line_of(const IngredienteEscandallo& l) {
  LineaDocumento d;
  d.codigo = l.codigo;
  d.texto = l.ingrediente;
  d.cantidad = l.cantidad;
  d.medida = l.medida;
  d.precio_unitario = l.precio_unitario;
  d.importe = l.coste;
  d.merma = l.merma;
  d.linea = l.linea;
  // A header set over two lines can shift the columns: the quantity is the cell with a
  // measure ("1,500 kg") and the waste the one with a percent sign, wherever they stand.
  const auto with_unit = [](const QString& c) {
    const auto q = leer_cantidad(c.toStdString());
    return q && q->unidad;
  };
  if (d.cantidad.empty() || !leer_cantidad(d.cantidad)) {
    for (const QString& c : cells_of(l.linea)) {
      if (with_unit(c)) {
        d.cantidad = c.toStdString();
        break;
      }
    }
  }
  if (!d.merma.empty() && !qs(d.merma).contains(QLatin1Char('%')) && with_unit(qs(d.merma)))
    d.merma.clear();
  if (d.merma.empty()) d.merma = waste_told_otherwise(l, d.cantidad);
  if (d.merma.empty() && l.rendimiento.empty()) {
    for (const QString& c : cells_of(l.linea)) {
      if (c.contains(QLatin1Char('%'))) {
        d.merma = c.toStdString();
        break;
      }
    }
  }
  return d;
}

}  // namespace

// Accepts the number mark after "factura" or before it and returns the first match as printed. The
// word alone is not enough, so ordinary text after "factura" is not taken for a number. The result
// has at most 31 characters and ends in a letter or digit: "Nº factura: 2026-517." gives
// "2026-517".
std::string numero_factura(std::string_view texto) {
  static const QRegularExpression rx(
      QStringLiteral(
          R"((?:(?:factura|fra\.?)\s*(?:n\s*[º°o.]+\s*|n[úu]m(?:ero|\.)?\s*|no\.?\s+)(?:de\s+)?)"
          R"(|(?:n\s*[º°o.]+\s*|n[úu]m(?:ero|\.)?\s*)(?:de\s+)?factura\s*))"
          R"([:#]?\s*([A-Z0-9][A-Z0-9/\-.]{0,29}[A-Z0-9]|[A-Z0-9]))"),
      QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
  const auto m = rx.match(qs(texto));
  return m.hasMatch() ? m.captured(1).toStdString() : std::string();
}

// The date must stand on the same line as the label, with at most 20 other characters between
// them. It is returned as printed: "Fecha: 03/03/2026" gives "03/03/2026".
std::string fecha_documento(std::string_view texto) {
  static const QRegularExpression rx(
      QStringLiteral(R"(fecha[^\n\d]{0,20}?(\d{1,2}[/.\-]\d{1,2}[/.\-]\d{2,4}))"),
      QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
  const auto m = rx.match(qs(texto));
  return m.hasMatch() ? m.captured(1).toStdString() : std::string();
}

FacturaEntrada factura_entrada(const Factura& f, std::string_view texto,
                               const std::string& documento) {
  FacturaEntrada e;
  e.proveedor = f.proveedor;
  // Upper case makes the same tax number come out alike however the document wrote its letters.
  e.nif = qs(f.nif).toUpper().toStdString();
  e.numero = numero_factura(texto);
  e.fecha = f.fecha;
  e.total = f.total;
  e.documento = documento;
  for (const LineaFactura& l : f.items)
    e.lineas.push_back(line_of(l));
  return e;
}

EscandalloEntrada escandallo_entrada(const Escandallo& s, std::string_view texto,
                                     const std::string& documento) {
  EscandalloEntrada e;
  e.plato = s.plato;
  e.raciones = s.raciones;
  // The date comes from the text here, while an invoice brings its own in the record; it is empty
  // when no label is found.
  e.fecha = fecha_documento(texto);
  e.documento = documento;
  for (const IngredienteEscandallo& l : s.ingredientes)
    e.lineas.push_back(line_of(l));
  return e;
}

Outcome<ResultadoImportacion> importar_documento(KitchenStore& store, const ExtractionResult& r,
                                                 const std::string& documento) {
  if (r.factura)
    return store.importar_factura(factura_entrada(*r.factura, r.texto_completo, documento));
  if (r.escandallo)
    return store.importar_escandallo(
        escandallo_entrada(*r.escandallo, r.texto_completo, documento));
  const char* what = r.tipo_documento == DocumentKind::menu  ? "es una carta"
                     : r.tipo_documento == DocumentKind::tpv ? "es un resumen de caja"
                                                             : "no se reconoce qué documento es";
  return Failure{FailureKind::unreadable,
                 std::string("no es una factura ni un escandallo (") + what + ")"};
}

}  // namespace fondalia::kitchen
