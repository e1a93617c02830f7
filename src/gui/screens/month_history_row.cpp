/*
 * Builds a row in which the owner picks a month and stores the current record under it in the
 * history. The button runs save(), which takes the key from the selector, asks the archive whether
 * that month exists, confirms a replacement, writes, and then reports. The record is held by
 * reference, so what is stored is its content at the moment of the click, and the record must
 * outlive the row.
 */
#include "gui/screens/month_history_row.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "core/history/month_calendar.hpp"
#include "gui/screens/month_selector.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

MonthHistoryRow::MonthHistoryRow(const DatosRestaurante& datos, MonthHistoryAccess access)
    : datos_(datos), access_(std::move(access)) {
  setObjectName(QStringLiteral("HistoryRow"));
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 6, 0, 6);
  h->setSpacing(10);
  h->addWidget(make_label(QStringLiteral("📚 Historial mensual:"), AppStyles::FONT_HEADING, "gold"));
  // The parameter was moved into access_ above, so the date source is taken from the member.
  selector_ = new MonthSelector(access_.today);
  selector_->setObjectName(QStringLiteral("history_month"));
  h->addWidget(selector_);
  auto* button = new StyledButton(
      nullptr, QStringLiteral("📚 Guardar en el historial"), [this] { save(); }, "secondary", 240);
  button->setObjectName(QStringLiteral("history_save"));
  h->addWidget(button);
  h->addStretch(1);
}

void MonthHistoryRow::save() {
  DialogService& dialogs = *access_.dialogs;
  const std::string mes = selector_->mes();
  const QString nombre = qs(nombre_mes_y_año(mes));
  // Without an archive nothing can be stored: the owner is told and on_changed is not called.
  if (!access_.archive) {
    dialogs.message(MessageKind::error, QStringLiteral("Historial"),
                    QStringLiteral("No se encuentra la carpeta del historial; el mes no se ha "
                                   "guardado."));
    return;
  }
  // Refusing the replacement leaves here, before anything is written.
  if (access_.archive->contains(mes) &&
      !dialogs.confirm(QStringLiteral("Reemplazar mes"),
                       QStringLiteral("El historial ya tiene %1. ¿Quieres reemplazarlo por los "
                                      "datos actuales?")
                           .arg(nombre),
                       QStringLiteral("Reemplazar")))
    return;
  const MonthSaveResult r = access_.archive->save(mes, datos_);
  QStringList avisos;
  for (const MonthFileIssue& issue : r.avisos)
    avisos << qs(issue.aviso());
  const QString extra = avisos.isEmpty() ? QString() : QStringLiteral("\n\n") + avisos.join(u'\n');
  if (!r.ok()) {
    dialogs.message(
        MessageKind::error, QStringLiteral("Error"),
        QStringLiteral("No se pudo guardar %1 en el historial: %2").arg(nombre, qs(r.detail())) +
            extra);
  } else {
    // The month name starts in lower case, so its first letter is raised to open the sentence:
    // "noviembre 2026" becomes "Noviembre 2026".
    dialogs.message(MessageKind::information, QStringLiteral("Historial"),
                    (r.sustituido ? QStringLiteral("%1 se ha reemplazado en el historial.")
                                  : QStringLiteral("%1 se ha guardado en el historial."))
                            .arg(nombre.left(1).toUpper() + nombre.mid(1)) +
                        extra);
  }
  // Even a failed save may have set a damaged copy aside: the history is read again.
  if (access_.on_changed) access_.on_changed();
}

}  // namespace fondalia::gui
