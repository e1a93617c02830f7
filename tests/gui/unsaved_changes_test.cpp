// The month is never dropped without asking: the demo, a session load and closing the window
// ask "¿Guardar los cambios?" when the month holds changes no session file has.
#include <QFile>

#include "core/session/data_persistence.hpp"
#include "gui/screens/screen_save_load.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

enum class Entry { demo, load, close };

const char* name_of(Entry e) {
  switch (e) {
    case Entry::demo:
      return "demo";
    case Entry::load:
      return "cargar";
    case Entry::close:
      return "cerrar";
  }
  return "";
}

class UnsavedChangesTest : public GuiTest {
 protected:
  QTemporaryDir tmp;
  QString path(const char* name) const {
    return tmp.path() + QLatin1Char('/') + QString::fromUtf8(name);
  }

  // The owner's own month, typed but not written anywhere.
  void type_a_month() {
    app->month().datos().nombre_restaurante = "Casa Lola";
    app->month().datos().alquiler = 1500;
    app->month().datos().platos = {Plato("Gazpacho", 6.5, 1.2, 120, "entrante")};
  }
  // A session file of another restaurant, for the load to read.
  QString other_session() {
    DatosRestaurante other;
    other.nombre_restaurante = "Bar Otro";
    other.platos = {Plato("Tortilla", 4, 1, 50)};
    const QString file = path("otro.json");
    EXPECT_TRUE(save_session(other, file.toStdString()).ok());
    return file;
  }
  // Runs the entry point; true when it went on (the month replaced or the window closed).
  bool run(Entry e) {
    switch (e) {
      case Entry::demo:
        load_demo();
        settle();
        return app->month().datos().nombre_restaurante == "Taberna El Olivo";
      case Entry::load: {
        app->show_section(QStringLiteral("guardar"));
        settle();
        dialogs->answers.push_back(other_session());
        on_screen<SaveLoadScreen>().do_load();
        settle();
        return app->month().datos().nombre_restaurante == "Bar Otro";
      }
      case Entry::close:
        return app->close();
    }
    return false;
  }
  std::size_t save_questions() const {
    std::size_t n = 0;
    for (const Question& q : dialogs->questions)
      if (q.title == QStringLiteral("¿Guardar los cambios?")) ++n;
    return n;
  }
};

TEST_F(UnsavedChangesTest, EachEntryPointFollowsTheAnswer) {
  struct Answer {
    const char* what;
    SaveChoice choice;
    std::optional<const char*> save_to;  // the file chosen in the save dialog; none cancels
    bool goes_on;
    bool written;
  };
  const Answer answers[] = {
      {"guardar", SaveChoice::save, "mes.json", true, true},
      {"guardar y cancelar el diálogo", SaveChoice::save, std::nullopt, false, false},
      {"guardar en una carpeta que no existe", SaveChoice::save, "no/existe/mes.json", false,
       false},
      {"descartar", SaveChoice::discard, std::nullopt, true, false},
      {"cancelar", SaveChoice::cancel, std::nullopt, false, false},
  };
  for (const Entry e : {Entry::demo, Entry::load, Entry::close}) {
    for (const Answer& a : answers) {
      make_app();
      const std::string where = std::string(name_of(e)) + " / " + a.what;
      type_a_month();
      ASSERT_TRUE(app->month().modified()) << where;
      dialogs->save_choices.push_back(a.choice);
      const QString target = a.save_to ? path(*a.save_to) : QString();
      if (a.choice == SaveChoice::save)
        dialogs->answers.push_back(a.save_to ? std::optional(target) : std::nullopt);

      EXPECT_EQ(run(e), a.goes_on) << where;
      ASSERT_EQ(save_questions(), 1u) << where;
      EXPECT_EQ(dialogs->questions[0].text,
                QStringLiteral("Los datos de este mes tienen cambios que no se han guardado en "
                               "un archivo de sesión. ¿Quieres guardarlos antes de continuar?"));
      if (!a.goes_on) {
        EXPECT_EQ(app->month().datos().nombre_restaurante, "Casa Lola") << where;
        EXPECT_TRUE(app->month().modified()) << where;
      }
      EXPECT_EQ(QFile::exists(target), a.written) << where;
      if (a.written) {
        const auto saved = read_session(target.toStdString());
        ASSERT_TRUE(saved) << where;
        EXPECT_EQ((*saved)["restaurante"]["nombre"], "Casa Lola") << where;
        QFile::remove(target);
      }
    }
  }
}

TEST_F(UnsavedChangesTest, NoQuestionWhenTheMonthIsInAFile) {
  // Each way of reaching a month that a file holds, then every entry point.
  const std::pair<const char*, std::function<void()>> states[] = {
      {"ventana nueva", [] {}},
      {"tras guardar",
       [this] {
         type_a_month();
         app->show_section(QStringLiteral("guardar"));
         settle();
         dialogs->answers.push_back(path("guardado.json"));
         on_screen<SaveLoadScreen>().do_save();
       }},
      {"tras cargar",
       [this] {
         app->show_section(QStringLiteral("guardar"));
         settle();
         dialogs->answers.push_back(other_session());
         on_screen<SaveLoadScreen>().do_load();
       }},
      {"tras la demo", [this] { load_demo(); }},
  };
  for (const Entry e : {Entry::demo, Entry::load, Entry::close}) {
    for (const auto& [state, reach] : states) {
      make_app();
      reach();
      settle();
      const std::string where = std::string(name_of(e)) + " / " + state;
      EXPECT_FALSE(app->month().modified()) << where;
      EXPECT_TRUE(run(e)) << where;
      EXPECT_EQ(save_questions(), 0u) << where;
    }
  }
}

TEST_F(UnsavedChangesTest, WhatCountsAsAChange) {
  // After a load, changing any field (or only a dish) is a change; putting it back is not.
  load_demo();
  settle();
  ASSERT_FALSE(app->month().modified());
  const double rent = app->month().datos().alquiler;
  app->month().datos().alquiler = rent + 1;
  EXPECT_TRUE(app->month().modified());
  app->month().datos().alquiler = rent;
  EXPECT_FALSE(app->month().modified());
  app->month().datos().platos[3].precio_venta += 0.5;
  EXPECT_TRUE(app->month().modified());
  app->month().datos().platos[3].precio_venta -= 0.5;
  EXPECT_FALSE(app->month().modified());

  // The manual form's save writes the month, not a file: closing then asks.
  make_app();
  app->show_section(QStringLiteral("datos"), QStringLiteral("manual"));
  settle();
  type_row(0, QStringLiteral("Solomillo"), QStringLiteral("22"), QStringLiteral("8"),
           QStringLiteral("40"));
  click(QStringLiteral("save_manual"));
  EXPECT_TRUE(app->month().modified());
  dialogs->save_choices.push_back(SaveChoice::cancel);
  EXPECT_FALSE(app->close());
  EXPECT_EQ(save_questions(), 1u);
}

}  // namespace
}  // namespace fondalia::gui::testing
