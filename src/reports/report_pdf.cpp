// The PDF report: a QTextDocument built block by block (texts go in as plain text, so
// data such as "Bar & Grill" print exactly as typed), paginated on A4 and painted into a
// QPdfWriter. One document unit is one point; fonts are set in those units.
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/analysis/cost_lines.hpp"
#include "core/model/config.hpp"
#include "core/text/format.hpp"
#include "core/text/text.hpp"
#include "reports/report_charts.hpp"
#include "reports/report_exporter.hpp"
#include "reports/report_internal.hpp"
#include "reports/report_kitchen.hpp"
#include "reports/report_text.hpp"

namespace fondalia::report {

namespace {

constexpr double kPointsPerCm = 72.0 / 2.54;
double cm(double v) {
  return v * kPointsPerCm;
}

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// DejaVu Sans stands in for Helvetica: it has the accented letters, "✓", "✗" and the other
// symbols the report prints, and the PDF writer embeds it. Both faces are built into the
// program (the report_fonts resource), so the report looks the same on every machine.
QString report_font_family() {
  static QString family;
  static std::once_flag once;
  std::call_once(once, [] {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSans.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSans-Bold.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    family = families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.front();
  });
  return family;
}

constexpr int kKeepWithNext = QTextFormat::UserProperty + 100;
// A section title and an index line naming it, matched by text once the pages are known.
constexpr int kSectionTitle = QTextFormat::UserProperty + 101;
constexpr int kIndexEntry = QTextFormat::UserProperty + 102;

struct ParaStyle {
  int size;
  double before, after;
  PaletteColor color;
  bool bold;
  Qt::Alignment align;
  double leading;
};

const ParaStyle kTitleCustom{24, 0, 20, "print_title", true, Qt::AlignHCenter, 12};
const ParaStyle kSubtitleCustom{14, 0, 12, "text_muted", false, Qt::AlignHCenter, 12};
const ParaStyle kSectionTitleStyle{16, 20, 10, "accent", true, Qt::AlignLeft, 12};
const ParaStyle kBodyCustom{11, 0, 8, "print_text", false, Qt::AlignLeft, 14};
const ParaStyle kFooter{8, 0, 0, "print_faint", false, Qt::AlignHCenter, 12};

struct Run {
  std::string text;
  bool bold = false;
};

struct TableLook {
  std::vector<double> widths_cm;
  int font_size;
  std::vector<Qt::Alignment> align;  // per column, header included
  double padding;                    // above and below the text of a cell
  bool middle;                       // vertically centred cells
  bool zebra;                        // body rows alternate white and #f5f5f5
};

const TableLook kSummaryTable{{7, 5, 3}, 10,   {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter},
                              6,         true, true};
const TableLook kCostTable{{7, 4, 4}, 10,   {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight},
                           5,         true, false};
// The category column holds the label without its emoji, so part of its width goes to the
// dish names, which DejaVu Sans sets wider than Helvetica would.
const TableLook kMenuTable{{5.3, 2.2, 2, 2.5, 1.5, 1.5, 1.5},
                           9,
                           {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter,
                            Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter},
                           4,
                           false,
                           true};
const TableLook kTwoColumnTable{{8, 6}, 11, {Qt::AlignLeft, Qt::AlignRight}, 6, false, true};
const TableLook kSimulationTable{
    {6, 4.5, 3.5}, 10, {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight}, 6, false, true};
const TableLook kEvolutionTable{{2.2, 3, 3, 3, 2, 1.9, 1.9},
                                9,
                                {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight,
                                 Qt::AlignRight, Qt::AlignRight, Qt::AlignRight},
                                4,
                                false,
                                true};

// The ingredient-cost section: the month's rises, the dishes the top ones hit, recipe costs.
const TableLook kRisesTable{
    {3.7, 3.2, 2.4, 5.6, 2.1},
    9,
    {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight},
    4,
    false,
    true};
const TableLook kDishesHitTable{
    {4, 5, 4, 4}, 9,   {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}, 4,
    false,        true};
const TableLook kRecipeCostTable{{6, 3.8, 3.4, 3.8},
                                 9,
                                 {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight},
                                 4,
                                 false,
                                 true};

struct RowLook {
  std::optional<PaletteColor> background;  // none: the table's own (white or zebra)
  bool bold_first = false;
  bool bold_all = false;
};

struct Row {
  std::vector<std::string> cells;
  RowLook look{};
};

class ReportDocument {
 public:
  ReportDocument() : family_(report_font_family()), charts_(new ChartObject(family_, &doc_)) {
    doc_.setUseDesignMetrics(true);
    doc_.setDocumentMargin(0);
    QFont base = font(kBodyCustom.size, false);
    doc_.setDefaultFont(base);
    doc_.documentLayout()->registerHandler(ChartObject::kObjectType, charts_);
    cursor_ = QTextCursor(&doc_);
    // Only the report's own font counts: a glyph found in a fallback font could be a colour
    // emoji, which has no place in a printed report.
    const QRawFont raw = QRawFont::fromFont(base);
    has_glyph_ = [raw](char32_t cp) { return raw.supportsCharacter(static_cast<uint>(cp)); };
  }
  // The chart handler belongs to the document; one report is built once and never copied.
  ReportDocument(const ReportDocument&) = delete;
  ReportDocument& operator=(const ReportDocument&) = delete;

  QTextDocument& document() { return doc_; }
  void begin_edit() { cursor_.beginEditBlock(); }
  void end_edit() { cursor_.endEditBlock(); }
  const QString& family() const { return family_; }

  // Text as the report's font can print it.
  std::string clean(std::string_view text) const { return printable(text, has_glyph_); }

  // A heading (`keep_with_next`) never stays alone at the foot of a page.
  void paragraph(const ParaStyle& st, const std::vector<Run>& runs, bool keep_with_next = false,
                 int marker = 0) {
    QTextBlockFormat bf;
    if (keep_with_next) bf.setProperty(kKeepWithNext, true);
    if (marker != 0) bf.setProperty(marker, true);
    bf.setTopMargin(st.before);
    bf.setBottomMargin(st.after);
    bf.setAlignment(st.align);
    bf.setLineHeight(std::max(st.leading, st.size * 1.2), QTextBlockFormat::FixedHeight);
    begin_block(bf);
    for (const Run& r : runs) {
      QTextCharFormat cf;
      cf.setFont(font(st.size, st.bold || r.bold));
      cf.setForeground(ink(st.color));
      cursor_.insertText(q(clean(r.text)), cf);
    }
  }
  void paragraph(const ParaStyle& st, const std::string& text) { paragraph(st, {{text, false}}); }
  void section(const std::string& title) {
    paragraph(kSectionTitleStyle, {{title, false}}, true, kSectionTitle);
  }
  // An index line; its page number is written in by number_index_entries().
  void index_entry(const std::string& title) {
    paragraph(kBodyCustom, {{title, false}}, false, kIndexEntry);
  }

  // The page (counted from 1) each section starts on, by title.
  QHash<QString, int> section_pages() const {
    const double page_h = doc_.pageSize().height();
    QAbstractTextDocumentLayout* layout = doc_.documentLayout();
    QHash<QString, int> first_page;
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
      if (!b.blockFormat().boolProperty(kSectionTitle) || first_page.contains(b.text())) continue;
      first_page.insert(b.text(),
                        static_cast<int>(layout->blockBoundingRect(b).top() / page_h) + 1);
    }
    return first_page;
  }

  // Ends every index line with the page its section starts on (`first_page`), flush right.
  void number_index_entries(const QHash<QString, int>& first_page) {
    // One edit for all the lines: every change outside an edit lays the whole document out
    // again.
    cursor_.beginEditBlock();
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
      if (!b.blockFormat().boolProperty(kIndexEntry) || !first_page.contains(b.text())) continue;
      QTextCursor c(b);
      QTextBlockFormat bf = b.blockFormat();
      bf.setTabPositions({QTextOption::Tab(doc_.pageSize().width(), QTextOption::RightTab)});
      c.setBlockFormat(bf);
      c.movePosition(QTextCursor::EndOfBlock);
      // The entry's own text format: the block's format is the heading's above the first entry.
      c.insertText(QStringLiteral("\t%1").arg(first_page.value(b.text())), c.charFormat());
    }
    cursor_.endEditBlock();
  }
  void heading(const std::string& text) { paragraph(kBodyCustom, {{text, true}}, true); }

  // Moves every heading that the layout left at the foot of a page, apart from what it
  // introduces, to the top of the next page.
  void keep_headings_with_next() {
    const double page_h = doc_.pageSize().height();
    QAbstractTextDocumentLayout* layout = doc_.documentLayout();
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
      if (!b.blockFormat().boolProperty(kKeepWithNext)) continue;
      // What the heading introduces: a table stands after an empty block of its own, which
      // stays on the heading's page when the table's first row moves to the next.
      QTextBlock next = b.next();
      while (next.isValid() && next.length() <= 1 && !QTextCursor(next).currentTable())
        next = next.next();
      if (!next.isValid()) continue;
      const int page = static_cast<int>(layout->blockBoundingRect(b).top() / page_h);
      const int next_page = static_cast<int>(layout->blockBoundingRect(next).top() / page_h);
      if (next_page > page) {
        QTextBlockFormat moved;
        moved.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(b).mergeBlockFormat(moved);
      }
    }
  }

  // Empty space before whatever comes next (none at the top of a new page).
  void spacer(double height) {
    if (table_before_ != nullptr) {
      // The layout ignores the top margin of the block that follows a table: the space
      // becomes the table's bottom margin instead.
      QTextTableFormat tf = table_before_->format();
      tf.setBottomMargin(tf.bottomMargin() + height);
      table_before_->setFormat(tf);
      return;
    }
    space_pending_ += height;
  }

  void page_break() {
    table_before_ = nullptr;
    break_pending_ = true;
    space_pending_ = 0;
  }

  void image(const QImage& img, double width, double height) {
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignHCenter);
    begin_block(bf);
    doc_.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("report://logo")),
                     QVariant(img));
    QTextImageFormat f;
    f.setName(QStringLiteral("report://logo"));
    f.setWidth(width);
    f.setHeight(height);
    cursor_.insertImage(f);
  }

  void chart(Chart chart, double height) {
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignHCenter);
    bf.setTopMargin(16);
    bf.setBottomMargin(8);
    begin_block(bf);
    const double width = doc_.pageSize().width() > 0 ? doc_.pageSize().width() - 2 : cm(17);
    cursor_.insertText(QString(QChar::ObjectReplacementCharacter),
                       charts_->add(std::move(chart), width, height));
  }

  // A long table goes in as pieces of at most kRowsPerPiece rows, one under the other with
  // nothing between them, so it prints as one table. The text layout pays, for every page
  // it paints and for every cell it changes, in proportion to the whole table the page or
  // cell belongs to: one table of 20,000 dishes made the report quadratic in the menu.
  void table(const TableLook& look, const std::vector<std::string>& header,
             const std::vector<Row>& rows) {
    std::size_t start = 0;
    do {
      const std::size_t end = std::min(rows.size(), start + kRowsPerPiece);
      table_piece(look, start == 0 ? &header : nullptr, rows, start, end);
      start = end;
    } while (start < rows.size());
  }

 private:
  static constexpr std::size_t kRowsPerPiece = 250;

  // Rows [first, end) of `rows`, under the header when there is one. Body rows are striped
  // by their place in the whole table.
  void table_piece(const TableLook& look, const std::vector<std::string>* header,
                   const std::vector<Row>& rows, std::size_t first, std::size_t end) {
    const int n_cols = static_cast<int>(look.widths_cm.size());
    QTextTableFormat tf;
    tf.setBorder(0.5);
    tf.setBorderBrush(ink("print_rule"));
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(0);
    tf.setMargin(0);
    tf.setAlignment(Qt::AlignHCenter);
    tf.setHeaderRowCount(0);  // a table that runs over a page does not repeat its header
    QList<QTextLength> widths;
    for (double w : look.widths_cm)
      widths.append(QTextLength(QTextLength::FixedLength, cm(w)));
    tf.setColumnWidthConstraints(widths);
    if (break_pending_) {
      tf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      break_pending_ = false;
    }
    tf.setTopMargin(space_pending_);
    space_pending_ = 0;
    if (!fresh_block_) cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    table_before_ = nullptr;
    const int header_rows = header != nullptr ? 1 : 0;
    QTextTable* t = cursor_.insertTable(static_cast<int>(end - first) + header_rows, n_cols, tf);

    // The formats every cell shares are made once per piece: a long menu has thousands of cells.
    QTextTableCellFormat cell_base;
    cell_base.setTopPadding(look.padding);
    cell_base.setBottomPadding(look.padding);
    cell_base.setLeftPadding(6);
    cell_base.setRightPadding(6);
    cell_base.setBorder(0.5);
    cell_base.setBorderBrush(ink("print_rule"));
    cell_base.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    if (look.middle) cell_base.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    const std::array<QFont, 2> fonts = {font(look.font_size, false), font(look.font_size, true)};
    std::vector<QTextBlockFormat> column_blocks(static_cast<std::size_t>(n_cols));
    for (std::size_t c = 0; c < column_blocks.size(); ++c)
      column_blocks[c].setAlignment(look.align[c]);

    auto fill = [&](int r, int c, const std::string& text, bool bold, const QColor& fg,
                    const QColor& bg) {
      QTextTableCell cell = t->cellAt(r, c);
      QTextTableCellFormat cf = cell_base;
      cf.setBackground(bg);
      cell.setFormat(cf);
      QTextCursor cc = cell.firstCursorPosition();
      cc.setBlockFormat(column_blocks[static_cast<std::size_t>(c)]);
      QTextCharFormat tcf;
      tcf.setFont(fonts[bold ? 1 : 0]);
      tcf.setForeground(fg);
      cc.insertText(q(clean(text)), tcf);
    };
    if (header != nullptr) {
      for (int c = 0; c < n_cols; ++c)
        fill(0, c, (*header)[static_cast<std::size_t>(c)], true, Qt::white, ink("print_title"));
    }
    const QColor text_ink = ink("print_text");
    for (std::size_t r = first; r < end; ++r) {
      const Row& row = rows[r];
      QColor bg = (look.zebra && r % 2 == 1) ? ink("print_zebra") : QColor(Qt::white);
      if (row.look.background) bg = ink(*row.look.background);
      for (int c = 0; c < n_cols; ++c) {
        const bool bold = row.look.bold_all || (c == 0 && row.look.bold_first);
        const std::string& text =
            static_cast<std::size_t>(c) < row.cells.size() ? row.cells[c] : std::string();
        fill(static_cast<int>(r - first) + header_rows, c, text, bold, text_ink, bg);
      }
    }
    cursor_.movePosition(QTextCursor::End);
    fresh_block_ = true;  // the empty block that always follows a table
    table_before_ = t;
  }

  QFont font(int size, bool bold) const {
    QFont f(family_);
    f.setPixelSize(size);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "fi" must stay two letters for search and copy in a PDF reader.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
  }

  void begin_block(QTextBlockFormat bf) {
    table_before_ = nullptr;
    bf.setTopMargin(bf.topMargin() + space_pending_);
    space_pending_ = 0;
    if (break_pending_) {
      bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      break_pending_ = false;
    }
    if (fresh_block_) {
      cursor_.setBlockFormat(bf);
      fresh_block_ = false;
    } else {
      cursor_.insertBlock(bf);
    }
  }

  QTextDocument doc_;
  QString family_;
  ChartObject* charts_;  // owned by doc_
  QTextCursor cursor_;
  std::function<bool(char32_t)> has_glyph_;
  bool fresh_block_ = true;  // the cursor sits in an empty block nothing has used yet
  bool break_pending_ = false;
  double space_pending_ = 0;
  QTextTable* table_before_ = nullptr;  // the table just inserted, while nothing follows it
};

const std::optional<PaletteColor> kZebraNone;

std::string mark(bool ok, const char* bad) {
  return ok ? "✓" : bad;
}

void bullet_list(ReportDocument& doc, const char* heading, const std::vector<std::string>& items,
                 bool category_emoji) {
  if (items.empty()) return;
  doc.heading(heading);
  for (const std::string& item : items)
    doc.paragraph(kBodyCustom, "• " + (category_emoji ? replace_category_emoji(item) : item));
}

void title_page(ReportDocument& doc, const DatosRestaurante& d, const std::string& fecha,
                const QImage& logo) {
  doc.spacer(cm(3));
  if (!logo.isNull()) {
    doc.image(logo, cm(6), cm(2));
    doc.spacer(cm(1));
  }
  doc.paragraph(kTitleCustom, std::string(APP_NAME));
  doc.paragraph(kSubtitleCustom, "Informe de Análisis Financiero");
  doc.spacer(cm(1));
  doc.paragraph(kSubtitleCustom, {{d.nombre_restaurante, true}});
  doc.paragraph(kSubtitleCustom, "Fecha: " + fecha);
  doc.spacer(cm(2));
  doc.paragraph(kSubtitleCustom, report_credits());
  doc.page_break();
}

// `kitchen_title` empty: no ingredient-cost section.
void index_page(ReportDocument& doc, bool with_evolution, const std::string& kitchen_title) {
  doc.section("Índice");
  for (const char* entry : {"1. Resumen Ejecutivo", "2. Estructura de Costes",
                            "3. Punto Muerto / Umbral de Rentabilidad", "4. Menu Engineering",
                            "5. Análisis a Corto Plazo", "6. Análisis a Medio Plazo",
                            "7. Análisis a Largo Plazo", "8. Plan de Acción"})
    doc.index_entry(entry);
  if (with_evolution) doc.index_entry("9. Evolución");
  if (!kitchen_title.empty()) doc.index_entry(kitchen_title);
  doc.page_break();
}

void executive_summary(ReportDocument& doc, const DatosRestaurante& d, const EstructuraCostes& c,
                       const CortoPlazo& s) {
  doc.section("1. Resumen Ejecutivo");
  doc.paragraph(kBodyCustom, {{"El restaurante ", false},
                              {d.nombre_restaurante, true},
                              {" (" + d.tipo_restaurante +
                                   ") presenta los siguientes indicadores financieros principales:",
                               false}});
  doc.table(
      kSummaryTable, {"Indicador", "Valor", "Estado"},
      {
          {{"Ingresos mensuales", amount(c.ingresos), "—"}},
          {{"Costes totales", amount(c.costes_totales), "—"}},
          {{"Beneficio neto", amount(c.beneficio_neto), mark(c.beneficio_neto > 0, "✗")}},
          {{"Margen neto", pct(c.margen_neto_pct), mark(c.margen_neto_pct > 10, "!")}},
          {{"Ticket medio", dec2(s.ticket_medio) + "€", "—"}},
          {{"Cash flow mensual", amount(s.cash_flow_mensual), mark(s.cash_flow_mensual > 0, "✗")}},
          {{"% Materia prima", pct(c.pct_materia_prima), mark(c.ref_mp_ok, "!")}},
          {{"% Personal", pct(c.pct_personal), mark(c.ref_personal_ok, "!")}},
      });
  doc.spacer(cm(0.5));
  bullet_list(doc, "Alertas:", c.alertas, false);
  doc.page_break();
}

void cost_structure(ReportDocument& doc, const DatosRestaurante& d, const EstructuraCostes& c) {
  doc.section("2. Estructura de Costes");
  const RowLook group{PaletteColor("print_group"), true, false};
  const RowLook total{kZebraNone, true, false};
  const RowLook grand{palette::gold, false, true};
  std::vector<Row> rows = {{{"COSTES FIJOS", "", ""}, group}};
  for (const CostLine& line : fixed_cost_lines())
    rows.push_back({{std::string(line.report_label), amount_plain(line.value(d)), ""}});
  rows.push_back(
      {{"Total fijos", amount_plain(d.costes_fijos_total()), pct(c.pct_costes_fijos)}, total});
  rows.push_back({{"COSTES VARIABLES", "", ""}, group});
  for (const CostLine& line : variable_cost_lines()) {
    // Raw material is the one variable line measured against revenue on its own.
    const std::string share = line.field->name == "coste_mp_total" ? pct(c.pct_materia_prima) : "";
    rows.push_back({{std::string(line.report_label), amount_plain(line.value(d)), share}});
  }
  rows.push_back(
      {{"Total variables", amount_plain(d.costes_variables_total()), pct(c.pct_costes_variables)},
       total});
  rows.push_back(
      {{"TOTAL COSTES", amount_plain(d.costes_totales()), pct(c.pct_costes_totales)}, grand});
  doc.table(kCostTable, {"Concepto", "Importe (€)", "% sobre ingresos"}, rows);
  // The same four groups as the analysis screen's cost pie.
  const PieChart pie{
      QStringLiteral("Distribución de Costes"),
      {{QStringLiteral("Materia Prima"), d.coste_mp_total, ink(COST_GROUP_COLORS[0])},
       {QStringLiteral("Personal"), d.coste_personal(), ink(COST_GROUP_COLORS[1])},
       {QStringLiteral("Otros fijos"), d.otros_costes_fijos(), ink(COST_GROUP_COLORS[2])},
       {QStringLiteral("Otros variables"), d.otros_costes_variables(), ink(COST_GROUP_COLORS[3])}}};
  double total_costs = 0;
  for (const auto& slice : pie.slices)
    total_costs += std::max(0.0, slice.value);
  if (total_costs > 0) doc.chart(pie, cm(6.5));
  doc.page_break();
}

void break_even(ReportDocument& doc, const Result<PuntoMuerto>& pm) {
  doc.section("3. Punto Muerto / Umbral de Rentabilidad");
  if (const auto* e = std::get_if<ErrorRecord>(&pm)) {
    doc.paragraph(kBodyCustom, e->error);
  } else {
    const PuntoMuerto& p = std::get<PuntoMuerto>(pm);
    doc.table(
        kTwoColumnTable, {"Indicador", "Valor"},
        {
            {{"Punto muerto (platos)", fmt_fixed(p.punto_muerto_unidades, 0, true)}},
            {{"Punto muerto (euros)", amount(p.punto_muerto_euros)}},
            {{"Precio medio por plato", amount(p.precio_medio)}},
            {{"Coste variable medio por plato", amount(p.coste_variable_medio)}},
            {{"Margen de contribución por plato", amount(p.margen_contribucion)}},
            {{"Platos vendidos en el mes", fmt_int(p.platos_actuales, true)}},
            {{"Margen de seguridad", pct(p.margen_seguridad_pct)}},
            {{"Estado", p.superado ? "✓ Superado" : "✗ No alcanzado"}},
            {{"Platos que faltan para cubrir costes", fmt_int(p.platos_para_rentabilidad, true)}},
        });
  }
  doc.page_break();
}

void menu_section(ReportDocument& doc, const Result<MenuEngineering>& m) {
  doc.section("4. Menu Engineering");
  if (const auto* me = std::get_if<MenuEngineering>(&m)) {
    doc.paragraph(kBodyCustom, "Análisis de " + std::to_string(me->clasificacion.size()) +
                                   " platos. Margen medio: " + dec2(me->margen_medio) +
                                   "€. Umbral de popularidad: " + fmt_fixed(me->ip_umbral, 1) +
                                   "%.");
    std::vector<Row> rows;
    for (const PlatoClasificado& p : me->clasificacion) {
      rows.push_back(
          {{first_code_points(p.plato, 25), label_without_emoji(p.categoria_info().label),
            dec2(p.precio), dec2(p.margen_bruto), fmt_int(p.unidades),
            fmt_fixed(p.indice_popularidad, 1), fmt_fixed(p.indice_margen, 2)}});
    }
    doc.table(kMenuTable, {"Plato", "Categoría", "PV(€)", "Margen(€)", "Uds", "IP(%)", "IM"}, rows);
    doc.spacer(cm(0.5));
    bullet_list(doc, "Recomendaciones:", me->recomendaciones, true);
    if (!me->clasificacion.empty()) {
      ScatterChart map;
      map.title = QStringLiteral("Mapa de Menu Engineering");
      map.x_title = QStringLiteral("Índice de Popularidad (%)");
      map.y_title = QStringLiteral("Margen Bruto (€)");
      for (const PlatoClasificado& p : me->clasificacion) {
        const MenuCategory& cat = p.categoria_info();
        map.points.push_back({q(doc.clean(first_code_points(p.plato, 15))), p.indice_popularidad,
                              p.margen_bruto, static_cast<double>(p.unidades),
                              QColor(q(std::string(cat.color)))});
      }
      map.x_ref = me->ip_umbral;
      map.y_ref = me->margen_medio;
      map.x_ref_label = q("IP umbral: " + fmt_fixed(me->ip_umbral, 1) + "%");
      map.y_ref_label = q("Margen medio: " + dec2(me->margen_medio) + "€");
      map.x_ref_color = ink(palette::accent);
      map.y_ref_color = ink(palette::gold);
      map.quadrants = {{QStringLiteral("ESTRELLA"), 0.75, 0.85, ink(QUADRANT_COLORS[0])},
                       {QStringLiteral("VACA"), 0.75, 0.15, ink(QUADRANT_COLORS[1])},
                       {QStringLiteral("PUZZLE"), 0.25, 0.85, ink(QUADRANT_COLORS[2])},
                       {QStringLiteral("PERRO"), 0.25, 0.15, ink(QUADRANT_COLORS[3])}};
      doc.chart(std::move(map), cm(10));
    }
  }
  doc.page_break();
}

void short_term(ReportDocument& doc, const CortoPlazo& s) {
  doc.section("5. Análisis a Corto Plazo");
  const bool dias_finitos = s.stock.dias_stock < 1e300;
  doc.table(
      kTwoColumnTable, {"Indicador", "Valor"},
      {
          {{"Ingreso diario", amount(s.ingreso_diario)}},
          {{"Coste diario", amount(s.coste_diario)}},
          {{"Beneficio diario", amount(s.beneficio_diario)}},
          {{"Ingreso por servicio", amount(s.ingreso_por_servicio)}},
          {{"Ticket medio", dec2(s.ticket_medio) + "€"}},
          {{"Clientes por servicio", fmt_fixed(s.clientes_por_servicio, 1)}},
          {{"Ocupación media", pct(s.ocupacion_media)}},
          {{"Cash flow mensual", amount(s.cash_flow_mensual)}},
          {{"Liquidez", s.liquidez_ok ? "✓ Suficiente" : "✗ Insuficiente"}},
          {{"Stock medio", amount(s.stock.stock_medio)}},
          {{"Consumo del periodo", amount(s.stock.consumo_periodo)}},
          {{"Rotación de stock", fmt_fixed(s.stock.rotacion, 2) + " veces/año"}},
          {{"Días de stock", dias_finitos ? fmt_fixed(s.stock.dias_stock, 1) + " días" : "N/A"}},
          {{"Eficiencia del stock", s.stock.eficiencia}},
      });
  doc.spacer(cm(0.5));
  bullet_list(doc, "Alertas a corto plazo:", s.alertas, false);
  doc.page_break();
}

void medium_term(ReportDocument& doc, const MedioPlazo& mp) {
  doc.section("6. Análisis a Medio Plazo");
  doc.table(kTwoColumnTable, {"Proyección trimestral", "Valor"},
            {
                {{"Ingresos proyectados (trimestre)", amount(mp.ingresos_proyectados_trim)}},
                {{"Beneficio proyectado (trimestre)", amount(mp.beneficio_proyectado_trim)}},
            });
  doc.spacer(cm(0.5));
  doc.heading("Simulaciones de mejora:");
  std::vector<Row> rows;
  for (const Simulacion& sim : mp.simulaciones) {
    const bool saving = sim.tipo == Simulacion::Tipo::ahorro;
    rows.push_back({{sim.nombre, (saving ? "Ahorro " : "Ingresos ") + amount(sim.valor),
                     pct(sim.nuevo_margen)}});
  }
  doc.table(kSimulationTable, {"Simulación", "Impacto mensual", "Nuevo margen"}, rows);
  doc.spacer(cm(0.5));
  bullet_list(doc, "Recomendaciones a medio plazo:", mp.recomendaciones, false);
  doc.page_break();
}

void long_term(ReportDocument& doc, const LargoPlazo& l) {
  doc.section("7. Análisis a Largo Plazo");
  doc.table(kTwoColumnTable, {"Indicador", "Valor"},
            {
                {{"Beneficio anual estimado", amount(l.beneficio_anual)}},
                {{"Rentabilidad económica", pct(l.rentabilidad_economica)}},
                {{"ROI", pct(l.roi)}},
                {{"Cash flow anual", amount(l.cash_flow_anual)}},
                {{"Payback estimado", payback(l.payback_meses)}},
                {{"Salud financiera", to_upper(l.salud_financiera.estado)}},
            });
  if (!l.proyeccion_3_años.empty()) {
    BarChart bars;
    bars.title = QStringLiteral("Proyección a 3 años");
    bars.y_title = QStringLiteral("Miles €");
    bars.series = {{QStringLiteral("Ingresos"), ink(PROJECTION_COLORS[0])},
                   {QStringLiteral("Costes"), ink(PROJECTION_COLORS[1])},
                   {QStringLiteral("Beneficio"), ink(PROJECTION_COLORS[2])}};
    for (const ProyeccionAnual& y : l.proyeccion_3_años)
      bars.groups.push_back({q("Año " + std::to_string(y.año)),
                             {y.ingresos / 1000, y.costes / 1000, y.beneficio / 1000}});
    doc.chart(std::move(bars), cm(7));
  }
  doc.spacer(cm(0.5));
  doc.section("8. Plan de Acción");
  for (const std::string& step : l.plan_accion)
    doc.paragraph(kBodyCustom, step);
}

// The stored months, month by month (the last 24), with revenue and profit of the last 12
// as bars.
void evolution(ReportDocument& doc, const std::vector<MesHistorico>& meses) {
  doc.page_break();
  doc.section("9. Evolución");
  doc.paragraph(kBodyCustom, "Meses guardados en el historial: " + std::to_string(meses.size()) +
                                 ", de " + meses.front().mes + " a " + meses.back().mes + ".");
  const std::size_t first = meses.size() > 24 ? meses.size() - 24 : 0;
  std::vector<Row> rows;
  for (std::size_t i = first; i < meses.size(); ++i) {
    const MesHistorico& m = meses[i];
    const double beneficio = m.ingresos - m.costes;
    std::string cambio = "—";
    if (i > 0 && meses[i - 1].ingresos != 0) {
      const double v = (m.ingresos - meses[i - 1].ingresos) / meses[i - 1].ingresos * 100;
      cambio = (v > 0 ? "+" : "") + pct(v);
    }
    rows.push_back({{m.mes, amount(m.ingresos), amount(m.costes), amount(beneficio),
                     pct(m.ingresos > 0 ? beneficio / m.ingresos * 100 : 0.0),
                     fmt_int(m.clientes, true), cambio}});
  }
  doc.table(kEvolutionTable,
            {"Mes", "Ingresos", "Costes", "Beneficio", "Margen", "Clientes", "Δ Ingresos"}, rows);
  BarChart bars;
  bars.title = QStringLiteral("Ingresos y beneficio por mes");
  bars.y_title = QStringLiteral("Miles €");
  bars.series = {{QStringLiteral("Ingresos"), ink(PROJECTION_COLORS[0])},
                 {QStringLiteral("Beneficio"), ink(PROJECTION_COLORS[2])}};
  for (std::size_t i = meses.size() > 12 ? meses.size() - 12 : 0; i < meses.size(); ++i) {
    const MesHistorico& m = meses[i];
    bars.groups.push_back({q(m.mes.substr(5, 2) + "/" + m.mes.substr(2, 2)),
                           {m.ingresos / 1000, (m.ingresos - m.costes) / 1000}});
  }
  doc.spacer(cm(0.5));
  doc.chart(std::move(bars), cm(7));
}

// The month's price rises, largest first, the dishes the top ones hit with the price that
// keeps their margin, and the recipes with the highest food cost.
void ingredient_costs(ReportDocument& doc, const std::string& title, const CocinaDelMes& cocina,
                      const DatosRestaurante& d) {
  const KitchenReport k = kitchen_report(cocina, d);
  doc.page_break();
  doc.section(title);
  doc.paragraph(kBodyCustom, k.intro);
  if (!k.rises.empty()) {
    std::vector<Row> rows;
    for (const MovimientoPrecio* m : k.rises) {
      const std::string per = "€/" + m->unidad;
      rows.push_back(
          {{m->ingrediente, m->proveedor.empty() ? "—" : m->proveedor, date_dmy(m->fecha),
            amount_plain(m->precio_anterior) + per + " → " + amount_plain(m->precio_nuevo) + per,
            signed_pct(m->cambio_pct)}});
    }
    doc.table(kRisesTable,
              {"Ingrediente", "Proveedor", "Fecha", "Precio anterior → nuevo", "Cambio"}, rows);
    doc.spacer(cm(0.5));
    doc.heading("Platos afectados:");
    if (k.with_dishes.empty()) {
      doc.paragraph(kBodyCustom, kNoDishHit);
    } else {
      std::vector<Row> hit;
      for (const MovimientoPrecio* m : k.with_dishes) {
        bool first = true;
        for (const PlatoEncarecido& p : m->platos) {
          hit.push_back({{first ? m->ingrediente : "", p.plato,
                          pct(p.coste_pct_antes) + " → " + pct(p.coste_pct_despues),
                          amount(p.pvp_para_mantener)}});
          first = false;
        }
      }
      doc.table(kDishesHitTable,
                {"Ingrediente", "Plato", "Food cost antes → después", "PVP para mantener margen"},
                hit);
    }
  }
  if (!k.recipes.empty()) {
    doc.spacer(cm(0.5));
    std::string heading = "Coste de las recetas";
    if (k.recipes_total > k.recipes.size())
      heading += " (las " + std::to_string(k.recipes.size()) + " de mayor food cost, de " +
                 std::to_string(k.recipes_total) + ")";
    doc.heading(heading + ":");
    std::vector<Row> rows;
    for (const RecipeCostRow& r : k.recipes) {
      rows.push_back({{r.plato, amount(r.coste_racion) + (r.completa ? "" : " *"),
                       r.coste_mes ? amount(*r.coste_mes) : "—",
                       r.food_cost_pct ? pct(*r.food_cost_pct) : "—"}});
    }
    doc.table(kRecipeCostTable,
              {"Plato", "Coste por ración (receta)", "Coste del mes", "Food cost"}, rows);
    if (k.any_incomplete) {
      doc.spacer(cm(0.2));
      doc.paragraph(kBodyCustom, kIncompleteNote);
    }
  }
}

void closing(ReportDocument& doc) {
  doc.spacer(cm(2));
  doc.paragraph(kFooter,
                "Informe generado por " + std::string(APP_NAME) + " — " + report_credits());
}

}  // namespace

Outcome<QByteArray> render_pdf(const DatosRestaurante& d, const AnalisisFinanciero& analisis,
                               const std::string& fecha, const QImage& logo,
                               const CocinaDelMes* cocina_in) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
  writer.setTitle(q("Informe de Análisis Financiero — " + d.nombre_restaurante));
  writer.setCreator(q(std::string(APP_NAME)));
  const QRectF page = writer.pageLayout().paintRect(QPageLayout::Point);

  // The title and the index pages are painted from a document of their own: writing the
  // page numbers into the index changes the document it is in, and laying out again the
  // few lines of the front pages costs nothing, where a long menu's body would. The body
  // keeps an unnumbered copy of the front pages, so that every page of it lies exactly where
  // it would in one document.
  const EstructuraCostes c = analisis.analisis_costes();
  const CortoPlazo s = analisis.analisis_corto_plazo();
  const bool with_evolution = d.historico_mensual.size() >= 2;
  const CocinaDelMes* cocina = kitchen_shown(cocina_in);
  const std::string kitchen_title =
      cocina ? std::to_string(with_evolution ? 10 : 9) + ". " + kKitchenTitle : std::string();
  ReportDocument body;
  body.document().setPageSize(page.size());
  body.begin_edit();  // lay the document out once, when it is complete
  title_page(body, d, fecha, logo);
  index_page(body, with_evolution, kitchen_title);
  executive_summary(body, d, c, s);
  cost_structure(body, d, c);
  break_even(body, analisis.punto_muerto());
  menu_section(body, analisis.menu_engineering());
  short_term(body, s);
  medium_term(body, analisis.analisis_medio_plazo());
  long_term(body, analisis.analisis_largo_plazo());
  if (with_evolution) evolution(body, d.historico_mensual);
  if (cocina) ingredient_costs(body, kitchen_title, *cocina, d);
  closing(body);
  body.end_edit();
  body.keep_headings_with_next();

  ReportDocument front;
  front.document().setPageSize(page.size());
  front.begin_edit();
  title_page(front, d, fecha, logo);
  index_page(front, with_evolution, kitchen_title);
  front.end_edit();
  front.keep_headings_with_next();
  front.number_index_entries(body.section_pages());

  QPainter painter;
  if (!painter.begin(&writer))
    return Failure{FailureKind::failed, "no se pudo iniciar el escritor de PDF"};
  const double scale = writer.resolution() / 72.0;
  const int front_pages = front.document().pageCount();
  const int pages = body.document().pageCount();
  for (int i = 0; i < pages; ++i) {
    QTextDocument& td = (i < front_pages ? front : body).document();
    if (i > 0 && !writer.newPage())
      return Failure{FailureKind::failed, "no se pudo añadir una página al PDF"};
    painter.save();
    painter.scale(scale, scale);
    const QRectF clip(0, i * page.height(), page.width(), page.height());
    painter.translate(0, -clip.top());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    ctx.palette.setColor(QPalette::Text, ink("print_text"));
    td.documentLayout()->draw(&painter, ctx);
    painter.restore();
  }
  if (!painter.end()) return Failure{FailureKind::failed, "no se pudo terminar el PDF"};
  buffer.close();
  return bytes;
}

}  // namespace fondalia::report
