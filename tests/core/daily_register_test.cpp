// The daily register: the stored file, windows of recent days, summaries, trends, advice,
// and what happens when the file or the disk misbehaves.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "core/io/clock.hpp"
#include "core/io/file_io.hpp"
#include "core/io/file_lock.hpp"
#include "core/register/daily_register.hpp"
#include "core/register/daily_register_form.hpp"

namespace fondalia {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Every window, cut-off and weekday case counts back from this day, so the expected dates below
// are plain constants. Changing it shifts them all: 30 days back from here is 2026-04-13, the edge
// several tests rely on.
constexpr year_month_day kToday = 2026y / May / 13d;
// A fixed instant for time stamps (2026-05-13, mid-morning in every time zone's day).
const system_clock::time_point kNow =
    sys_days{kToday} + hours{10} + minutes{30} + seconds{15} + microseconds{123456};

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string rather than an error, so a test that expects "" would also pass with no file there.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One day as the register screen stores it.
DatosDia screen_day(long long comida, long long cena, double ingresos, double mp, double personal,
                    const std::string& dia = "lunes", const std::string& clima = "soleado",
                    const std::string& notas = "") {
  // Sets every member, even when the text is empty, so all of them are written to the file. Tests
  // about absent members start from a bare DatosDia instead, whose members stay unset.
  DatosDia d;
  d.clientes_comida = comida;
  d.clientes_cena = cena;
  d.ingresos = ingresos;
  d.costes_mp = mp;
  d.costes_personal = personal;
  d.dia_semana = dia;
  d.clima = clima;
  d.notas = notas;
  return d;
}

// All covers go to the midday service and both costs are zero, so the day's profit equals its
// revenue. Tests that need a given profit rely on this.
DatosDia revenue_day(double ingresos, long long clientes = 0, const std::string& dia = "lunes") {
  return screen_day(clientes, 0, ingresos, 0.0, 0.0, dia);
}

// Goes through sys_days, so month ends and leap days come out right, and n may be negative: kToday
// with -6 gives 2026-05-07. The zero padding matters because stored dates are compared as text.
std::string date_after(year_month_day start, int n) {
  const year_month_day d{sys_days{start} + days{n}};
  // Room for the ten characters of a year-month-day date and the terminator.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return buf;
}

// Each test gets its own folder, a clock it can move and a fixed today. Registers come from
// open(), which can be called repeatedly on the same folder to play a restart or a second program.
class Register : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time, in one or several
    // processes, out of each other's folder.
    dir_ = fs::temp_directory_path() /
           ("fondalia-register-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left. The folder is not created
    // here, because creating it is part of what opening a register is tested for.
    fs::remove_all(dir_);
    // Kept apart from dir_, which a test may move to a nested folder. Clean-up removes root_, so
    // the whole tree goes and not just its innermost folder.
    root_ = dir_;
  }
  void TearDown() override { fs::remove_all(root_); }

  DailyRegisterOptions options() const {
    DailyRegisterOptions o;
    o.data_dir = dir_.string();
    // The clock reads now_ through the fixture at the moment of asking, so a test that advances
    // now_ changes the next time stamp. Today is pinned separately and does not move with it.
    o.clock = Clock::following([this] { return now_; }).with_today(kToday);
    return o;
  }
  // Returns a pointer, so it cannot use the ASSERT macros, which need a void function. A failure
  // to open is recorded with its detail and gives nullptr.
  std::unique_ptr<DailyRegister> open() {
    Outcome<std::unique_ptr<DailyRegister>> r = DailyRegister::open(options());
    if (!r) {
      ADD_FAILURE() << r.detail();
      return nullptr;
    }
    return std::move(r).value();
  }
  void write_file(const std::string& content) {
    fs::create_directories(dir_);
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // the next open() reads it.
    std::ofstream(dir_ / "registro.json", std::ios::binary) << content;
  }
  fs::path file() const { return dir_ / "registro.json"; }
  // Stores seven or more days with the given revenues on consecutive dates ending today.
  void store_revenues(DailyRegister& r, const std::vector<double>& revenues,
                      long long clientes = 0) {
    // The last revenue falls on today and the others on the days before it. With seven values, i =
    // 0 gives an offset of -6 (2026-05-07) and i = 6 gives 0 (2026-05-13), so a 30-day window
    // holds them all.
    const int n = static_cast<int>(revenues.size());
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(
          r.add_entry(date_after(kToday, i - n + 1), revenue_day(revenues[i], clientes)).ok());
    }
  }

  // dir_ is the folder the registers use and may be changed by a test; root_ is what gets deleted
  // at the end.
  fs::path dir_, root_;
  system_clock::time_point now_ = kNow;
};

// Keeps the order of the entries, so comparing the result checks the sorting as well as the
// content.
std::vector<std::string> fechas(const std::vector<EntradaDiaria>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries)
    out.push_back(e.fecha);
  return out;
}

template <class T>
T value_of(const Result<T>& r) {
  // Records the error text before std::get throws on the wrong alternative; without it the report
  // would show just a bad variant access.
  if (const auto* e = std::get_if<ErrorRecord>(&r)) ADD_FAILURE() << e->error;
  return std::get<T>(r);
}

// ---------------------------------------------------------------------------------------
// The file

TEST_F(Register, FirstDayCreatesFolderAndFileInTheStoredLayout) {
  dir_ /= "anidada/daily";  // missing parents are created too
  auto reg = open();
  ASSERT_TRUE(fs::is_directory(dir_));
  EXPECT_FALSE(fs::exists(file()));  // nothing written before the first day
  EXPECT_EQ(reg->data_file(), file().string());

  // The totals are worked out by the register: 30 + 20 = 50 covers and 1000 - 300 - 250 = 450
  // profit. Both are expected after the members that were handed in.
  const AddEntryResult r =
      reg->add_entry("2026-05-13", screen_day(30, 20, 1000, 300, 250, "miércoles", "frío", ""));
  ASSERT_TRUE(r.ok()) << r.detail();
  // Compared as whole text, so this fixes the member order, the two-space indent, counts without a
  // decimal point, amounts with one, unescaped accents and the lack of a final newline. The raw
  // string is split around the time stamp, which depends on the local time zone.
  const std::string expected = R"([
  {
    "fecha": "2026-05-13",
    "ts": ")" + iso_local(kNow) +
                               R"(",
    "clientes_comida": 30,
    "clientes_cena": 20,
    "ingresos": 1000.0,
    "costes_mp": 300.0,
    "costes_personal": 250.0,
    "dia_semana": "miércoles",
    "clima": "frío",
    "notas": "",
    "clientes_total": 50,
    "beneficio": 450.0
  }
])";
  EXPECT_EQ(slurp(file()), expected);
  // The comparison above uses iso_local on both sides, so it would not notice lost precision. This
  // checks that the microseconds of kNow are really in the text.
  EXPECT_NE(iso_local(kNow).find(".123456"), std::string::npos);
}

// Free-form extra members may not replace those the register sets itself, and a total is computed
// even when some of its parts are absent.
TEST_F(Register, ComputedTotalsOverrideTheCallersAndMissingMembersCountZero) {
  auto reg = open();
  DatosDia d;
  d.clientes_cena = 12;
  d.ingresos = 300.0;
  // Three of these four collide with members the register owns; "evento" is the one expected to
  // survive.
  d.otros = {{"clientes_total", 999}, {"beneficio", 1.5}, {"fecha", "otra"}, {"evento", "boda"}};
  ASSERT_TRUE(reg->add_entry("2026-05-13", d).ok());
  const auto e = reg->get_entry("2026-05-13");
  ASSERT_TRUE(e);
  // The midday covers and both costs are absent, so the totals are 0 + 12 = 12 and 300 - 0 - 0 =
  // 300. The absent members count as zero but are not written out as zeros.
  EXPECT_EQ(e->to_json().dump(), R"({"fecha":"2026-05-13","ts":")" + iso_local(kNow) +
                                     R"(","clientes_cena":12,"ingresos":300.0,)"
                                     R"("evento":"boda","clientes_total":12,"beneficio":300.0})");
  // The "fecha" among the extra members must not become a second key for the day.
  EXPECT_FALSE(reg->get_entry("otra"));
}

// Storing a date that exists replaces the whole entry instead of merging into it; storing a new
// date sorts the list.
TEST_F(Register, AppendSortsByDateAndARepeatedDayIsReplacedInPlace) {
  auto reg = open();
  ASSERT_TRUE(reg->add_entry("2026-05-10",
                             screen_day(1, 0, 100, 0, 0, "domingo", "nublado", "primera versión"))
                  .ok());
  ASSERT_TRUE(reg->add_entry("2026-05-08", screen_day(2, 0, 200, 0, 0)).ok());
  EXPECT_EQ(fechas(reg->get_entries(0)), (std::vector<std::string>{"2026-05-08", "2026-05-10"}));

  // Moves the clock so that the replaced day shows whether it gets a fresh time stamp or keeps the
  // first one.
  now_ += minutes{5};
  DatosDia again;
  again.ingresos = 150.0;
  ASSERT_TRUE(reg->add_entry("2026-05-10", again).ok());
  ASSERT_EQ(reg->registros().size(), 2u);
  // Taken after the last change to this register. A reference held across another add_entry could
  // dangle, since the list may be rebuilt or moved.
  const EntradaDiaria& e = reg->registros()[1];
  EXPECT_EQ(e.fecha, "2026-05-10");
  EXPECT_EQ(e.ts, iso_local(now_));
  EXPECT_FALSE(e.notas);  // the earlier members are gone
  EXPECT_FALSE(e.to_json().contains("clima"));
  EXPECT_EQ(e.beneficio.valor(), 150.0);

  // What is on disk is what is in memory, in the same order and the register's layout.
  Json all = Json::array();
  for (const auto& entry : reg->registros())
    all.push_back(entry.to_json());
  // Dumping the entries from memory and comparing with the file proves that both hold the same
  // days in the same order.
  EXPECT_EQ(slurp(file()), dump_json(all));
  auto reread = open();
  EXPECT_EQ(fechas(reread->get_entries(0)), fechas(reg->get_entries(0)));
  EXPECT_EQ(reread->registros()[1].to_json(), e.to_json());
}

TEST_F(Register, UnsortedFileKeepsItsOrderUntilADayIsAppended) {
  // The dates stand in descending order on purpose: loading must not sort, so that merely opening
  // a register does not rearrange the file's days.
  write_file(R"([{"fecha": "2026-05-12", "ingresos": 1}, {"fecha": "2026-05-02"}])");
  auto reg = open();
  EXPECT_EQ(fechas(reg->get_entries(0)), (std::vector<std::string>{"2026-05-12", "2026-05-02"}));
  // A replacement leaves the positions alone, while the append further down sorts the whole list.
  // Code that searches the days can therefore not assume they are in date order.
  ASSERT_TRUE(reg->add_entry("2026-05-12", revenue_day(5)).ok());  // replaced where it stands
  EXPECT_EQ(fechas(reg->get_entries(0)), (std::vector<std::string>{"2026-05-12", "2026-05-02"}));
  ASSERT_TRUE(reg->add_entry("2026-05-07", revenue_day(5)).ok());  // appended, then sorted
  EXPECT_EQ(fechas(reg->get_entries(0)),
            (std::vector<std::string>{"2026-05-02", "2026-05-07", "2026-05-12"}));
}

TEST_F(Register, StoredDaysAreRewrittenExactlyAsRead) {
  // Integer amounts, members the register does not read and a different member order all
  // survive a rewrite untouched.
  const std::string old_days = R"([
  {
    "fecha": "2026-05-01",
    "ts": "2026-05-01T23:59:59",
    "ingresos": 1200,
    "propina": {
      "efectivo": 12.5,
      "tarjeta": []
    },
    "beneficio": 900,
    "clientes_total": 40,
    "dia_semana": "viernes",
    "platos_vendidos": [
      {
        "cantidad": 3,
        "nombre": "Croquetas \"caseras\"\n"
      }
    ]
  })";
  // The closing bracket is added separately so that old_days is exactly the text that must
  // reappear as the beginning of the rewritten file.
  write_file(old_days + "\n]");
  auto reg = open();
  EXPECT_FALSE(reg->load_issue());
  ASSERT_TRUE(reg->add_entry("2026-05-02", revenue_day(10)).ok());
  const std::string text = slurp(file());
  // A byte comparison of the prefix shows that 1200 did not become 1200.0, that unknown members
  // stayed and that the old profit of 900 was not recomputed.
  EXPECT_EQ(text.substr(0, old_days.size()), old_days);
  // These five characters are the comma, the newline, two spaces and the brace that begin the
  // appended day.
  EXPECT_EQ(text.substr(old_days.size(), 5), ",\n  {");
}

// ---------------------------------------------------------------------------------------
// Windows of recent days

TEST_F(Register, WindowEdgesAndDatesTypedInOtherForms) {
  // Days an older version stored as typed stay readable, and compare as plain text.
  write_file(
      R"([{"fecha": "13/05/2026", "ingresos": 1.0}, {"fecha": "3/5/2026", "ingresos": 1.0}])");
  auto reg = open();
  // Added out of order, with two days on either side of the 30-day edge and one in the future, so
  // sorting and the window limits are tested with the same data.
  for (const char* f : {"2026-05-13", "2026-04-13", "2026-04-12", "2026-06-01", "2026-05-12"})
    ASSERT_TRUE(reg->add_entry(f, revenue_day(100)).ok()) << f;
  // "13/05/2026" sorts before every year-month-day date, "3/5/2026" after.
  EXPECT_EQ(fechas(reg->get_entries(0)),
            (std::vector<std::string>{"13/05/2026", "2026-04-12", "2026-04-13", "2026-05-12",
                                      "2026-05-13", "2026-06-01", "3/5/2026"}));
  // The cut-off day itself is inside: 30 days back is 2026-04-13, so that day is in and 2026-04-12
  // is out, while 31 lets it in. There is no upper limit, so the future day is listed in every
  // window. Zero and negative lengths mean all days.
  struct Case {
    long long days;
    std::vector<std::string> expected;
  } cases[] = {
      {30, {"2026-04-13", "2026-05-12", "2026-05-13", "2026-06-01", "3/5/2026"}},
      {31, {"2026-04-12", "2026-04-13", "2026-05-12", "2026-05-13", "2026-06-01", "3/5/2026"}},
      {1, {"2026-05-12", "2026-05-13", "2026-06-01", "3/5/2026"}},
      {0, fechas(reg->get_entries(0))},
      {-5, fechas(reg->get_entries(0))},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fechas(reg->get_entries(c.days)), c.expected) << c.days;
  // The first case is the 30-day one, so this pins the default argument to the same result.
  EXPECT_EQ(fechas(reg->get_entries()), cases[0].expected);  // 30 by default
}

// Typed dates are held to a stricter form than dates already in the file: "3/5/2026" is refused
// here, though a stored day with that date stays readable. A well-formed date that does not exist
// gets a different message from one of the wrong form, and accepted dates are turned into
// year-month-day.
TEST(RegisterForm, DatesAreRealCalendarDaysInEitherForm) {
  struct Case {
    const char* typed;
    const char* stored;  // nullptr: refused
    const char* error;
  } cases[] = {
      {"2026-05-13", "2026-05-13", ""},
      {" 13/05/2026 ", "2026-05-13", ""},
      {"2024-02-29", "2024-02-29", ""},
      {"29/02/2024", "2024-02-29", ""},
      {"31/12/2026", "2026-12-31", ""},
      {"0001-01-01", "0001-01-01", ""},
      {"2025-02-30", nullptr, "«2025-02-30» no es un día del calendario"},
      {"29/02/2025", nullptr, "«29/02/2025» no es un día del calendario"},
      {"2025-13-01", nullptr, "no es un día del calendario"},
      {"2025-04-31", nullptr, "no es un día del calendario"},
      {"0000-01-01", nullptr, "no es un día del calendario"},
      {"2025-1-5", nullptr, "«2025-1-5» no tiene la forma AAAA-MM-DD ni DD/MM/AAAA"},
      {"3/5/2026", nullptr, "no tiene la forma"},
      {"hola", nullptr, "«hola» no tiene la forma"},
      {"", nullptr, "no tiene la forma"},
      {"2025/01/05", nullptr, "no tiene la forma"},
      {"05-01-2025", nullptr, "no tiene la forma"},
      {"2025-01-05x", nullptr, "no tiene la forma"},
      {"+025-01-05", nullptr, "no tiene la forma"},
      {"2025-01-0５", nullptr, "no tiene la forma"},  // only ASCII digits
  };
  for (const Case& c : cases) {
    // Both forms give the same stored text, so typing 13/05/2026 and 2026-05-13 names one day and
    // not two.
    const Outcome<std::string> read = read_register_date(c.typed);
    if (c.stored) {
      ASSERT_TRUE(read) << c.typed << ": " << read.detail();
      EXPECT_EQ(*read, c.stored) << c.typed;
    } else {
      ASSERT_FALSE(read) << c.typed;
      // A substring check, so the shorter expected texts match while the quoted ones also prove
      // that the typed date is repeated to the user.
      EXPECT_NE(read.detail().find(c.error), std::string::npos) << c.typed << ": " << read.detail();
    }
  }
}

// An empty detail means there is no problem. Minus zero passes because it does not compare below
// zero, and a day with no members at all passes too, since absent values are not negative.
TEST(RegisterForm, NegativeCoversAndAmountsAreNamed) {
  struct Case {
    DatosDia datos;
    const char* problem;
  } cases[] = {
      {screen_day(0, 0, 0.0, -0.0, 0), ""},
      {screen_day(3, 4, 10.5, 2, 1), ""},
      {screen_day(-1, 0, 10, 0, 0), "los clientes de comida no pueden ser negativos"},
      {screen_day(0, -3, 10, 0, 0), "los clientes de cena no pueden ser negativos"},
      {screen_day(1, 0, -0.01, 0, 0), "los ingresos no pueden ser negativos"},
      {screen_day(1, 0, 10, -5, 0), "el coste de materia prima no puede ser negativo"},
      {screen_day(1, 0, 10, 0, -1e9), "el coste de personal no puede ser negativo"},
      {DatosDia{}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(check_no_negative_values(c.datos).detail(), c.problem);
}

TEST_F(Register, DeletingADayRewritesTheFile) {
  auto reg = open();
  ASSERT_TRUE(reg->add_entry("2026-05-12", revenue_day(10)).ok());
  ASSERT_TRUE(reg->add_entry("2026-05-13", revenue_day(20)).ok());
  // Deleting a day that is not stored is reported as a problem and not treated as already done.
  const AddEntryResult missing = reg->remove_entry("2026-05-11");
  EXPECT_EQ(missing.detail(), "no hay ningún día guardado con la fecha «2026-05-11»");
  ASSERT_TRUE(reg->remove_entry("2026-05-12").ok());
  EXPECT_EQ(fechas(reg->registros()), std::vector<std::string>{"2026-05-13"});
  // The second check opens a fresh register, so it looks at the file and not at the memory of the
  // one that did the deleting.
  EXPECT_EQ(fechas(open()->registros()), std::vector<std::string>{"2026-05-13"});
  ASSERT_TRUE(reg->remove_entry("2026-05-13").ok());
  // Removing the last day leaves an empty array in the file; the file itself is not deleted.
  EXPECT_EQ(slurp(file()), "[]");
}

TEST_F(Register, TwoRegistersOnOneFileKeepEachOthersDays) {
  // The window's register, opened first, and a second program storing and deleting days
  // meanwhile: every save reads the file again and lays its own change over it.
  auto window = open();
  ASSERT_TRUE(window->add_entry("2026-05-01", revenue_day(1)).ok());
  auto other = open();
  ASSERT_TRUE(other->add_entry("2026-05-02", revenue_day(2)).ok());
  ASSERT_TRUE(other->add_entry("2026-05-03", revenue_day(3)).ok());
  // When this is called, window has not seen the two days in between. Its save must pick them up,
  // and its memory must show them afterwards.
  ASSERT_TRUE(window->add_entry("2026-05-04", revenue_day(4)).ok());
  EXPECT_EQ(fechas(window->registros()),
            (std::vector<std::string>{"2026-05-01", "2026-05-02", "2026-05-03", "2026-05-04"}));
  // window still has this day in memory when it stores its correction next. The day must stay
  // deleted, so a save may add its own change to the file's content but not bring back every day
  // it remembers.
  ASSERT_TRUE(other->remove_entry("2026-05-01").ok());
  ASSERT_TRUE(window->add_entry("2026-05-03", revenue_day(33)).ok());  // a correction
  EXPECT_EQ(fechas(open()->registros()),
            (std::vector<std::string>{"2026-05-02", "2026-05-03", "2026-05-04"}));
  // The correction to 33 wins over the 3 that the other program stored for the same date.
  EXPECT_EQ(open()->get_entry("2026-05-03")->ingresos->valor(), 33.0);

  // reload() shows what others stored without saving anything.
  ASSERT_TRUE(other->add_entry("2026-05-05", revenue_day(5)).ok());
  EXPECT_EQ(window->reload().detail(), "");
  EXPECT_TRUE(window->get_entry("2026-05-05"));
}

TEST_F(Register, DaysKeptInMemoryWhileTheFileIsUnwritableJoinTheOthersLater) {
  auto window = open();
  // Stored while the file is still writable, so there is real content to merge with later.
  ASSERT_TRUE(window->add_entry("2026-05-01", revenue_day(1)).ok());
  // A folder in the way of the file: this window's day stays pending.
  fs::rename(file(), dir_ / "guardado.json");
  // A directory at the file's path makes the write fail even for a user whom file permissions
  // would not stop.
  fs::create_directory(file());
  EXPECT_FALSE(window->add_entry("2026-05-02", revenue_day(2)).ok());
  fs::remove(file());
  fs::rename(dir_ / "guardado.json", file());
  // At this moment the file holds the first day plus this one, and window alone knows of
  // 2026-05-02.
  ASSERT_TRUE(open()->add_entry("2026-05-03", revenue_day(3)).ok());  // another program
  // The retry has to lay the pending day over the current file. Writing out the window's memory
  // alone would drop 2026-05-03.
  EXPECT_EQ(window->save().detail(), "");
  EXPECT_EQ(fechas(open()->registros()),
            (std::vector<std::string>{"2026-05-01", "2026-05-02", "2026-05-03"}));
}

// Each case puts something other than a usable register file at the path. Opening must still
// succeed, report the reason, start empty and then refuse to save over it.
TEST_F(Register, SpecialFilesAsTheRegisterAreNeitherReadNorReplaced) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;
  } cases[] = {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "no es un archivo normal"},
      {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "no es un archivo normal"},
      {"/dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
       "no es un archivo normal"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "es una carpeta"},
      {"65 MB",
       [](const fs::path& p) {
         // Writes one byte and then extends the file to 65 << 20 = 68157440 bytes, just over the
         // 64 << 20 = 67108864 that 64 MB stands for, without having to write the content.
         std::ofstream(p) << "[";
         fs::resize_file(p, (std::uintmax_t{65} << 20));
       },
       "demasiado grande (más de 64 MB)"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(file());
    // The time limit below covers opening and the attempted save together, so a wait in either one
    // shows as a failure.
    const auto started = steady_clock::now();
    auto reg = open();
    ASSERT_TRUE(reg) << c.what;
    ASSERT_TRUE(reg->load_issue()) << c.what;
    EXPECT_NE(reg->load_issue()->aviso().find(c.reason), std::string::npos)
        << reg->load_issue()->aviso();
    // The register can be used after the refusal; it just knows of no days.
    EXPECT_TRUE(reg->registros().empty());
    const AddEntryResult r = reg->add_entry("2026-05-13", revenue_day(1));
    EXPECT_NE(r.detail().find("no se escribe encima"), std::string::npos)
        << c.what << ": " << r.detail();
    EXPECT_LT(steady_clock::now() - started, seconds(5)) << c.what;
    // A replaced file would be a regular one well below 1000 bytes, as it would hold a single day.
    // symlink_status looks at the link itself, so a link swapped for a file would be noticed, and
    // the size is asked only of regular files, which leaves the oversized case to pass on its
    // size.
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(file())) && fs::file_size(file()) < 1000)
        << c.what << " was replaced";
  }
}

TEST_F(Register, CutOffDateIsCalendarArithmetic) {
  auto reg = open();
  // Month ends, year ends and leap days are all crossed: 13 days before 13 May is 30 April. The
  // last length is far longer than the calendar reaches back, and it must give the first day of
  // year 1 instead of an overflowed date.
  struct Case {
    long long days;
    const char* cutoff;
  } cases[] =
      {
          {1, "2026-05-12"},         {13, "2026-04-30"},  {30, "2026-04-13"},
          {365, "2025-05-13"},       {500, "2024-12-29"}, {10000, "1998-12-26"},
          {100000000, "0001-01-01"},  // far beyond the calendar: every dated day is inside
      };
  for (const Case& c : cases)
    EXPECT_EQ(reg->cutoff_date(c.days), c.cutoff) << c.days;

  DailyRegisterOptions o = options();
  // Today is moved to the day after a leap day. One day back is then 29 February, and 366 days
  // back is 1 March of the year before because that leap day lies in between.
  o.clock = o.clock.with_today(2024y / March / 1d);
  auto leap = DailyRegister::open(o);
  EXPECT_EQ(leap.value()->cutoff_date(1), "2024-02-29");
  EXPECT_EQ(leap.value()->cutoff_date(366), "2023-03-01");
}

// ---------------------------------------------------------------------------------------
// Summary

TEST_F(Register, SummaryOfAWindow) {
  auto reg = open();
  ASSERT_TRUE(reg->add_entry("2026-05-11", screen_day(30, 20, 1000, 300, 250, "lunes")).ok());
  ASSERT_TRUE(reg->add_entry("2026-05-12", screen_day(10, 10, 500, 200, 100, "martes")).ok());
  ASSERT_TRUE(reg->add_entry("2026-05-13", screen_day(40, 0, 1000, 350, 150, "lunes")).ok());
  // The high figures would change every total and the best day if this date slipped into the
  // 30-day window.
  ASSERT_TRUE(reg->add_entry("2026-03-01", screen_day(99, 0, 9999, 0, 0, "jueves")).ok());

  const ResumenRegistro s = value_of(reg->get_summary(30));
  Json expected = Json::object();
  expected["periodo_dias"] = 30;
  expected["dias_registrados"] = 3;
  expected["total_clientes"] = 110;
  // The means are written as the same divisions instead of rounded constants, so the doubles and
  // their printed digits should match exactly.
  expected["media_clientes_dia"] = 110.0 / 3;
  expected["total_ingresos"] = 2500.0;
  expected["media_ingresos_dia"] = 2500.0 / 3;
  expected["total_costes_mp"] = 850.0;
  expected["pct_mp"] = 850.0 / 2500.0 * 100;
  // The daily profits are 450, 200 and 500.
  expected["total_beneficio"] = 1150.0;
  expected["media_beneficio_dia"] = 1150.0 / 3;
  expected["ticket_medio"] = 2500.0 / 110;
  // 2026-05-11 and 2026-05-13 both took 1000, so this also fixes how a tie for the best day is
  // settled.
  expected["mejor_dia"] = {{"fecha", "2026-05-13"}, {"ingresos", 1000.0}};  // the later of two
  expected["peor_dia"] = {{"fecha", "2026-05-12"}, {"ingresos", 500.0}};
  // The two days marked as this weekday are summed first and averaged after: 50 + 40 = 90 covers
  // over 2 days is 45. The group comes from the stored weekday text and is not worked out from the
  // date.
  expected["por_dia_semana"]["lunes"] = {{"clientes", 90},
                                         {"ingresos", 2000.0},
                                         {"count", 2},
                                         {"media_clientes", 45.0},
                                         {"media_ingresos", 1000.0}};
  expected["por_dia_semana"]["martes"] = {{"clientes", 20},
                                          {"ingresos", 500.0},
                                          {"count", 1},
                                          {"media_clientes", 20.0},
                                          {"media_ingresos", 500.0}};
  expected["top_platos"] = Json::array();
  EXPECT_EQ(dump_json(to_json(s)), dump_json(expected));
}

// Ties go opposite ways: the best day is the latest with the highest revenue and the worst is the
// earliest with the lowest. Starting on 2026-05-10, the values 500, 800, 800, 500 give the 12th as
// best and the 10th as worst.
TEST_F(Register, BestAndWorstDayAmongEqualRevenues) {
  struct Case {
    std::vector<double> revenues;
    const char* mejor;
    const char* peor;
  } cases[] = {
      {{500, 800, 800, 500}, "2026-05-12", "2026-05-10"},
      {{700, 700, 700, 700}, "2026-05-13", "2026-05-10"},
      {{900, 100, 900, 100}, "2026-05-12", "2026-05-11"},
  };
  for (const Case& c : cases) {
    // Removing the folder gives each case an empty register; otherwise days from the previous list
    // would remain in the window.
    fs::remove_all(dir_);
    auto reg = open();
    for (std::size_t i = 0; i < c.revenues.size(); ++i)
      ASSERT_TRUE(reg->add_entry(date_after(2026y / May / 10d, static_cast<int>(i)),
                                 revenue_day(c.revenues[i], 1))
                      .ok());
    const ResumenRegistro s = value_of(reg->get_summary());
    EXPECT_EQ(s.mejor_dia.fecha, c.mejor);
    EXPECT_EQ(s.peor_dia.fecha, c.peor);
  }
  fs::remove_all(dir_);
  auto one = open();
  // One stored day is both best and worst, even when its revenue is zero.
  ASSERT_TRUE(one->add_entry("2026-05-13", revenue_day(0, 3)).ok());
  const ResumenRegistro s = value_of(one->get_summary());
  EXPECT_EQ(s.mejor_dia.fecha, "2026-05-13");
  EXPECT_EQ(s.peor_dia.fecha, "2026-05-13");
}

// Two divisions need a guard here: the raw material share has zero revenue under it, and a window
// without days has nothing to average.
TEST_F(Register, ZeroRevenueAndEmptyWindows) {
  auto reg = open();
  // A missing result is an error value that still turns into JSON, so callers must test it with
  // is_error before reading a summary from it.
  const auto none = reg->get_summary();
  ASSERT_TRUE(is_error(none));
  EXPECT_EQ(dump_json(to_json(none)), "{\n  \"error\": \"No hay datos registrados\"\n}");

  ASSERT_TRUE(reg->add_entry("2026-05-13", screen_day(10, 5, 0.0, 40, 0)).ok());
  // Outside the default window. If it were counted, the revenue would be 100 and the guard against
  // a zero divisor would not be reached.
  ASSERT_TRUE(reg->add_entry("2026-01-01", screen_day(10, 5, 100.0, 40, 0)).ok());
  const ResumenRegistro s = value_of(reg->get_summary());
  // With no revenue the share is the whole number 0 and not 0.0, which changes how it is printed.
  // The next check is there because comparing 0 with 0.0 would not tell the two apart.
  EXPECT_EQ(to_json(s)["pct_mp"], Json(0));
  EXPECT_TRUE(to_json(s)["pct_mp"].is_number_integer());
  EXPECT_EQ(s.ticket_medio.valor(), 0.0);
  EXPECT_EQ(s.total_beneficio.valor(), -40.0);
}

TEST_F(Register, WeekdayGroupsInFirstOccurrenceOrder) {
  // Written straight to the file so that one day can lack the weekday altogether and another can
  // have an empty one. These days have a stored clientes_total but no separate services.
  write_file(R"([
    {"fecha": "2026-05-10", "dia_semana": "sábado", "ingresos": 100.0, "clientes_total": 4},
    {"fecha": "2026-05-11", "ingresos": 50.0, "clientes_total": 2},
    {"fecha": "2026-05-12", "dia_semana": "", "ingresos": 10.0},
    {"fecha": "2026-05-13", "dia_semana": "sábado", "ingresos": 300.0, "clientes_total": 5}
  ])");
  auto reg = open();
  const ResumenRegistro s = value_of(reg->get_summary());
  // The groups stand in the order in which their weekday first appears, not by name or by day of
  // the week.
  ASSERT_EQ(s.por_dia_semana.size(), 3u);
  EXPECT_EQ(s.por_dia_semana[0].first, "sábado");
  EXPECT_EQ(s.por_dia_semana[1].first, "desconocido");  // no weekday at all
  EXPECT_EQ(s.por_dia_semana[2].first, "");             // an empty weekday is its own group
  const ResumenDiaSemana& sab = s.por_dia_semana[0].second;
  EXPECT_EQ(sab.count, 2);
  // The covers come from the stored totals, 4 + 5 = 9 over two days, so the mean is 4.5; the mean
  // revenue is (100 + 300) / 2 = 200.
  EXPECT_EQ(sab.clientes.valor(), 9);
  EXPECT_EQ(sab.media_clientes, 4.5);
  EXPECT_EQ(sab.media_ingresos, 200.0);
}

TEST_F(Register, DishRankingKeepsFirstAppearanceOnTies) {
  // Twelve dishes: the ranking keeps 10, ties in first-appearance order, names may be absent.
  Json days = Json::array();
  // Gazpacho and Flan tie at 8 units with the combined Paella, and one dish has no name. Two of
  // them also lack a cost, which counts as zero.
  Json day1 = {{"fecha", "2026-05-12"},
               {"platos_vendidos",
                {{{"nombre", "Paella"}, {"cantidad", 5}, {"precio", 12.5}, {"coste", 4.0}},
                 {{"nombre", "Gazpacho"}, {"cantidad", 8}, {"precio", 6.0}, {"coste", 1.5}},
                 {{"cantidad", 2}, {"precio", 3.0}},
                 {{"nombre", "Flan"}, {"cantidad", 8}, {"precio", 4.0}}}}};
  Json day2 = {{"fecha", "2026-05-13"},
               {"platos_vendidos",
                {{{"nombre", "Paella"}, {"cantidad", 3}, {"precio", 13.0}, {"coste", 4.0}}}}};
  // These all tie at one unit, so the cut after ten places runs through the middle of the tie and
  // shows that order of appearance decides who stays.
  for (int i = 0; i < 9; ++i)
    day2["platos_vendidos"].push_back({{"nombre", "Tapa " + std::to_string(i)}, {"cantidad", 1}});
  days.push_back(day1);
  days.push_back(day2);
  // Written as a file because this test needs dishes with missing members.
  write_file(dump_json(days));
  auto reg = open();
  const ResumenRegistro s = value_of(reg->get_summary());
  ASSERT_EQ(s.top_platos.size(), 10u);
  std::vector<std::string> names;
  for (const auto& [n, p] : s.top_platos)
    names.push_back(n);
  // Paella has 5 + 3 = 8 units and stands first because it appeared first. The nameless dish is
  // ranked under an empty name with its 2 units.
  EXPECT_EQ(names, (std::vector<std::string>{"Paella", "Gazpacho", "Flan", "", "Tapa 0", "Tapa 1",
                                             "Tapa 2", "Tapa 3", "Tapa 4", "Tapa 5"}));
  const ResumenPlato& paella = s.top_platos[0].second;
  // Each sale is valued at its own day's price: 5 * 12.5 + 3 * 13 = 101.5. The cost is 8 * 4 = 32.
  EXPECT_EQ(dump_json(to_json(paella)),
            "{\n  \"cantidad\": 8,\n  \"ingresos\": 101.5,\n  \"coste\": 32.0\n}");
  // A dish without price or cost still counts its units; its money stays whole zero.
  EXPECT_EQ(to_json(s.top_platos[4].second)["ingresos"], Json(0));
  // A ranking entry becomes an array with the name first, unlike the weekday groups, which become
  // members of an object.
  EXPECT_EQ(dump_json(to_json(s)["top_platos"][0][0]), "\"Paella\"");
}

// ---------------------------------------------------------------------------------------
// Trends

TEST_F(Register, RevenueSeriesRisingByTenADay) {
  auto reg = open();
  // The covers are constant, so the two trends differ within one result, and an exact straight
  // line makes the slope exactly 10.
  store_revenues(*reg, {1000, 1010, 1020, 1030, 1040, 1050, 1060}, 20);
  const TendenciasRegistro t = value_of(reg->ai_trends(30));
  EXPECT_EQ(t.pendiente_ingresos, 10.0);
  EXPECT_EQ(t.tendencia_ingresos, "↑ Subiendo");
  EXPECT_EQ(t.tendencia_clientes, "→ Estable");
  // The forecast continues the fitted line for seven more days, from 1070 to 1130. These add up to
  // 7700 and average 1100; the covers give 7 * 20 = 140.
  EXPECT_EQ(dump_json(to_json(t)), R"({
  "tendencia_ingresos": "↑ Subiendo",
  "cambio_diario_ingresos": 10.0,
  "tendencia_clientes": "→ Estable",
  "cambio_diario_clientes": 0.0,
  "prediccion_7_dias": {
    "ingresos_total": 7700.0,
    "ingresos_medio": 1100.0,
    "clientes_total": 140
  },
  "dia_mas_rentable": "lunes",
  "datos_analizados": 7
})");
}

// The word follows the raw slope and both limits are exclusive. Adding 0.01 to the last of seven
// values raises the slope by 0.01 * 3 / 28, about 0.001, which rounding to two decimals would
// hide.
TEST_F(Register, TrendWordsFromUnroundedSlopes) {
  struct Case {
    std::vector<double> revenues;
    const char* word;
  } cases[] = {
      {{1000, 1005, 1010, 1015, 1020, 1025, 1030}, "→ Estable"},      // exactly 5
      {{1030, 1025, 1020, 1015, 1010, 1005, 1000}, "→ Estable"},      // exactly -5
      {{1000, 1005, 1010, 1015, 1020, 1025, 1030.01}, "↑ Subiendo"},  // just above 5
      {{1030.01, 1025, 1020, 1015, 1010, 1005, 1000}, "↓ Bajando"},
      {{500, 400, 300, 200, 100, 50, 0}, "↓ Bajando"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    auto reg = open();
    store_revenues(*reg, c.revenues);
    EXPECT_EQ(value_of(reg->ai_trends()).tendencia_ingresos, c.word) << c.revenues.back();
  }
}

TEST_F(Register, CoversSlopeAndSteepFallsForecastBelowZero) {
  auto reg = open();
  // Ten days: covers 50 nine times, then 61: slope 49.5 / 82.5 = 0.6.
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(reg->add_entry(date_after(kToday, i - 9), revenue_day(100, i == 9 ? 61 : 50)).ok());
  const TendenciasRegistro t = value_of(reg->ai_trends());
  // A slope of 0.6 already counts as rising for covers, so their limit is lower than the 5 used
  // for revenue.
  EXPECT_EQ(t.tendencia_clientes, "↑ Subiendo");
  EXPECT_EQ(t.cambio_diario_clientes, 0.6);

  fs::remove_all(dir_);
  auto falling = open();
  store_revenues(*falling, {700, 600, 500, 400, 300, 200, 100});
  const TendenciasRegistro f = value_of(falling->ai_trends());
  EXPECT_EQ(f.cambio_diario_ingresos, -100.0);
  // The forecast is not cut off at zero: the line goes on falling by 100 a day from the last
  // stored 100.
  EXPECT_EQ(f.prediccion_7_dias.ingresos_total, -2100.0);  // 0, -100, … -600
}

TEST_F(Register, SevenDaysAreNeededAndGapsAreIgnored) {
  auto reg = open();
  // Seven days with uneven gaps, all inside 30 days, whose revenue rises by 20 from one stored day
  // to the next. A slope per calendar day would come out smaller.
  const std::vector<std::string> spread = {"2026-04-15", "2026-04-16", "2026-04-20", "2026-04-28",
                                           "2026-05-01", "2026-05-09", "2026-05-13"};
  for (std::size_t i = 0; i < spread.size(); ++i) {
    ASSERT_TRUE(reg->add_entry(spread[i], revenue_day(100.0 + 20.0 * static_cast<double>(i))).ok());
    // At this point six days are stored, one short of the minimum, and the answer must be an error
    // and not a trend from too little data.
    if (i == 5) {
      const auto six = reg->ai_trends(30);
      ASSERT_TRUE(is_error(six));
      EXPECT_EQ(std::get<ErrorRecord>(six).error, "Se necesitan al menos 7 días de datos");
    }
  }
  const TendenciasRegistro t = value_of(reg->ai_trends(30));
  EXPECT_EQ(t.pendiente_ingresos, 20.0);  // a change per stored day, not per calendar day
  EXPECT_EQ(t.datos_analizados, 7);
  // Ten days back is 2026-05-03, which leaves two of the seven days, so the minimum applies to the
  // window and not to the whole register.
  EXPECT_TRUE(is_error(reg->ai_trends(10)));  // the 60-day default and a short window differ
  EXPECT_FALSE(is_error(reg->ai_trends()));
}

TEST_F(Register, MostProfitableWeekday) {
  // Weekdays are ranked by mean profit. Days with an empty or absent weekday never win, however
  // high their profit, and losses are compared like any other value, so -10 beats -50. With no
  // named weekday at all the answer is empty.
  struct Case {
    std::vector<std::pair<const char*, double>> days;  // weekday ("-" for none), profit
    const char* expected;
  } cases[] = {
      // The dates run backwards, so the stored order is the reverse of each list.
      {{{"lunes", 100}, {"martes", 200}, {"lunes", 300}}, "lunes"},  // equal means: first met
      {{{"lunes", 100}, {"lunes", 300}, {"martes", 200}}, "martes"},
      {{{"martes", 200}, {"lunes", 100}, {"lunes", 301}}, "lunes"},
      {{{"", 900}, {"-", 800}, {"jueves", -50}, {"viernes", -10}}, "viernes"},
      {{{"", 900}, {"-", 800}}, ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    auto reg = open();
    std::vector<std::pair<const char*, double>> days = c.days;
    // Trends need seven days. The fillers get the earliest dates and no weekday, so they meet the
    // minimum without taking part in the ranking.
    while (days.size() < 7)
      days.push_back({"-", 0});  // fillers without weekday
    for (std::size_t i = 0; i < days.size(); ++i) {
      // A loss is a day whose costs exceed its revenue (amounts are never negative).
      const double profit = days[i].second;
      // Negative amounts are refused on storing, so a profit of -50 is built as zero revenue with
      // a raw material cost of 50.
      DatosDia d = profit >= 0 ? revenue_day(profit) : screen_day(0, 0, 0.0, -profit, 0.0);
      if (std::string(days[i].first) == "-") {
        // Clears the member altogether, which differs from storing an empty weekday; the cases
        // cover both.
        d.dia_semana.reset();
      } else {
        d.dia_semana = days[i].first;
      }
      // The first item of each list gets today's date. In the first case the stored order is
      // therefore lunes 300, martes 200, lunes 100: lunes is met first and wins the tie at a mean
      // of 200.
      ASSERT_TRUE(reg->add_entry(date_after(kToday, -static_cast<int>(i)), d).ok());
    }
    EXPECT_EQ(value_of(reg->ai_trends()).dia_mas_rentable, std::string(c.expected)) << c.expected;
  }
}

// ---------------------------------------------------------------------------------------
// Advice

TEST_F(Register, RecommendationTexts) {
  auto reg = open();
  // An empty register gives the invitation and nothing else.
  EXPECT_EQ(reg->ai_recommendations(), (std::vector<std::string>{REGISTRO_INVITACION}));

  // One day is too few for a trend, and 350 of 1000 is 35%, which lies between the two raw
  // material texts. Just the weekday text is left, and it names the same weekday as both best and
  // worst.
  ASSERT_TRUE(reg->add_entry("2026-05-11", screen_day(30, 0, 1000, 350, 0, "lunes")).ok());
  EXPECT_EQ(reg->ai_recommendations(),
            (std::vector<std::string>{"📊 Mejor día: lunes (1,000€). Peor: lunes (1,000€). "
                                      "Lanza ofertas el lunes."}));

  // Falling revenue, rising covers, heavy raw material, dishes.
  fs::remove_all(dir_);
  auto busy = open();
  const char* weekdays[] = {"lunes",   "martes", "miércoles", "jueves",
                            "viernes", "sábado", "domingo"};
  for (int i = 0; i < 7; ++i) {
    // Covers rise by exactly one a day. Raw material is 7 * 900 = 6300 against a total revenue of
    // 14737.5, which gives the 42.7% expected below.
    DatosDia d = screen_day(20 + i, 0, 2000.0 - 12.5 * i, 900, 0, weekdays[i]);
    if (i == 6) {
      // The extra 1000 on the last day outweighs the daily fall of 12.5: the fitted slope becomes
      // about -12.5 + 1000 * 3 / 28 = 94.6, so no text about falling revenue is expected.
      d.ingresos = 2000.0 - 12.5 * 6 + 1000;  // the Sunday makes the best day
      // Seven different dishes, enough for the least-sold text. Units decide the ranking and not
      // money: Café wins with 11 units although Cochinillo brings in more.
      d.platos_vendidos = std::vector<PlatoVendido>{
          {"Cochinillo", 4, 25.0, 9.0}, {"Croquetas", 9, 2.5, 0.5}, {"Flan", 3, 4.0, 1.0},
          {"Sopa", 2, 5.0, 1.0},        {"Pisto", 2, 7.0, 2.0},     {"Café", 11, 1.5, 0.2},
          {"Tarta", 1, 4.5, 1.0}};
    }
    ASSERT_TRUE(busy->add_entry(date_after(kToday, i - 6), d).ok());
  }
  const auto recs = busy->ai_recommendations();
  ASSERT_GE(recs.size(), 4u);
  // The texts come in a fixed order: trends, raw material, weekdays, then dishes.
  EXPECT_EQ(recs[0], "📈 Más clientes cada día (+1.0/día). ¡Sigue así!");
  EXPECT_EQ(recs[1], "⚠️ Tu % de materia prima es 42.7%. Objetivo: <38%.");
  EXPECT_EQ(recs[2],
            "📊 Mejor día: domingo (2,925€). Peor: sábado (1,938€). Lanza ofertas el sábado.");
  EXPECT_EQ(recs[3], "⭐ Plato estrella: Café (11 uds). Mantén stock.");
  EXPECT_EQ(recs[4], "🐕 Menos vendido: Tarta (1 uds). ¿Eliminar o reformular?");
  EXPECT_EQ(recs.size(), 5u);
}

TEST_F(Register, FallingRevenueAndRawMaterialBands) {
  // The revenue is laid out symmetrically around 1000, so its mean stays 1000 whatever the step,
  // and the raw material share is simply mp / 10 percent. Each limit can then be hit exactly: 300
  // and 400 give no text, 299 and 401 do.
  struct Case {
    double step;  // revenue change per day
    double mp;    // raw material per day
    std::vector<std::string> expected_head;
  } cases[] = {
      {-10,
       100,
       {"📉 Tus ingresos bajan ~10€/día. Revisa carta y marketing.",
        "✅ Excelente control de MP (10.0%)."}},
      {-5.5, 350, {"📉 Tus ingresos bajan ~6€/día. Revisa carta y marketing."}},
      {0, 300, {}},  // 30 to 40 inclusive: no raw-material text
      {0, 400, {}},
      {0, 401, {"⚠️ Tu % de materia prima es 40.1%. Objetivo: <38%."}},
      {0, 299, {"✅ Excelente control de MP (29.9%)."}},
      {0, 0, {"✅ Excelente control de MP (0.0%)."}},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    auto reg = open();
    for (int i = 0; i < 7; ++i) {
      // With i running from 0 to 6, i - 3 runs from -3 to 3 and the changes cancel out. The
      // constant 5 covers keep the covers trend out of the advice.
      ASSERT_TRUE(reg->add_entry(date_after(kToday, i - 6),
                                 screen_day(0, 5, 1000 + c.step * (i - 3), c.mp, 0, "lunes"))
                      .ok());
    }
    const auto recs = reg->ai_recommendations();
    // The extra one is the weekday text, which every case yields after the expected ones.
    ASSERT_EQ(recs.size(), c.expected_head.size() + 1) << c.step;
    for (std::size_t i = 0; i < c.expected_head.size(); ++i)
      EXPECT_EQ(recs[i], c.expected_head[i]);
    // Starting the search at position 0 makes this a test for the beginning of the text. Even with
    // a step the amount is 1,000€ and not the highest single day, because the text gives the mean
    // of the weekday.
    EXPECT_EQ(recs.back().rfind("📊 Mejor día: lunes (1,000€)", 0), 0u) << recs.back();
  }
}

TEST_F(Register, LeastSoldDishComesFromTheWholeRanking) {
  auto reg = open();
  DatosDia d = revenue_day(100);
  std::vector<PlatoVendido> platos;
  for (int i = 0; i < 12; ++i)
    platos.push_back({"Plato " + std::to_string(i), 20 - i, 10.0, 3.0});
  d.platos_vendidos = platos;
  ASSERT_TRUE(reg->add_entry("2026-05-13", d).ok());
  const auto recs = reg->ai_recommendations();
  EXPECT_EQ(recs.back(), "🐕 Menos vendido: Plato 11 (9 uds). ¿Eliminar o reformular?");
  // The summary's list ends at the tenth dish. The advice must therefore use the ranking before it
  // is cut, or it would name this one.
  EXPECT_EQ(value_of(reg->get_summary()).top_platos.back().first, "Plato 9");

  // Five different dishes are not enough for the least-sold text; real units print as reals.
  fs::remove_all(dir_);
  auto few = open();
  // With five dishes the advice ends at the star dish, while seven were enough above. The 2.5
  // units also show that a quantity need not be whole.
  d.platos_vendidos = std::vector<PlatoVendido>{{"A", 2.5, 1.0, 0.0},
                                                {"B", 1, 1.0, 0.0},
                                                {"C", 1, 1.0, 0.0},
                                                {"D", 1, 1.0, 0.0},
                                                {"E", 1, 1.0, 0.0}};
  ASSERT_TRUE(few->add_entry("2026-05-13", d).ok());
  const auto few_recs = few->ai_recommendations();
  EXPECT_EQ(few_recs.back(), "⭐ Plato estrella: A (2.5 uds). Mantén stock.");
}

// ---------------------------------------------------------------------------------------
// Faults: damaged files, refused amounts, failed saves, interrupted saves

std::string aside_name(system_clock::time_point t) {
  // Builds the name a damaged file is expected to get, from the local time to the second. Two
  // files set aside within one second therefore start from the same name.
  const std::time_t tt = system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&tt, &local);
  // The finished name has 38 characters, 23 of fixed text and 15 of date and time, so this leaves
  // ample room.
  char buf[64];
  std::strftime(buf, sizeof buf, "registro.json.corrupto-%Y%m%d-%H%M%S", &local);
  return buf;
}

TEST_F(Register, DamagedFileIsKeptAsideAndNeverOverwritten) {
  // Text that cannot be read as an array of days is set aside as a whole with nothing recovered,
  // while a readable array loses just the items that are no days.
  struct Case {
    const char* what;
    std::string content;
    std::size_t recovered;
  } cases[] = {
      {"truncated", R"([{"fecha": "2026-05-12", "ingresos": 10)", 0},
      {"not an array", R"({"fecha": "2026-05-12"})", 0},
      {"not UTF-8", "[{\"fecha\": \"2026-05-12\", \"notas\": \"caf\xe9\"}]", 0},
      {"byte-order mark", "\xEF\xBB\xBF[]", 0},
      {"items without a date", R"([{"fecha": "2026-05-12"}, 7, {"ingresos": 5.0}])", 1},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    write_file(c.content);
    auto reg = open();
    ASSERT_TRUE(reg->load_issue()) << c.what;
    const RegisterLoadIssue& issue = *reg->load_issue();
    // The clock has not moved since the fixture was made, so the name can be worked out in
    // advance.
    const fs::path aside = dir_ / aside_name(kNow);
    EXPECT_EQ(issue.apartado_en, aside.string()) << c.what;
    // The copy must have the same bytes as the damaged file, including the one that is not valid
    // UTF-8, so that the owner can still repair it by hand.
    EXPECT_EQ(slurp(aside), c.content) << c.what;
    // The recovered days are written back at once; with none, there is no file.
    EXPECT_EQ(fs::exists(file()), c.recovered > 0) << c.what;
    // Opening again finds a healthy file: the problem is reported once and not on every start.
    if (c.recovered > 0) {
      EXPECT_FALSE(open()->load_issue()) << c.what;
      EXPECT_EQ(open()->registros().size(), c.recovered) << c.what;
    }
    EXPECT_EQ(reg->registros().size(), c.recovered) << c.what;
    EXPECT_EQ(issue.entradas_recuperadas, c.recovered);
    EXPECT_NE(issue.aviso().find(aside.string()), std::string::npos) << issue.aviso();
    // The notice has to end differently when nothing was recovered; the one case with a recovered
    // day uses the singular.
    const std::string ending =
        c.recovered == 0 ? "y el registro empieza vacío." : "y se ha recuperado 1 día.";
    EXPECT_EQ(issue.aviso().substr(issue.aviso().size() - ending.size()), ending);

    ASSERT_TRUE(reg->add_entry("2026-05-13", revenue_day(50)).ok());
    EXPECT_EQ(slurp(aside), c.content) << c.what;  // still there, untouched
    // Read through a new register, so the recovered days and the new one are both really in the
    // file.
    EXPECT_EQ(DailyRegister::open(options()).value()->registros().size(), c.recovered + 1);
  }
}

// now_ stays put between the two openings, so both damaged files want the same name and the second
// must not overwrite the first.
TEST_F(Register, SecondDamagedFileInTheSameSecondGetsItsOwnName) {
  write_file("no es json");
  auto first = open();
  // The first opening moved the damaged file away, so this creates a new one at the usual path.
  write_file("tampoco");
  auto second = open();
  ASSERT_TRUE(second->load_issue());
  EXPECT_EQ(second->load_issue()->apartado_en, (dir_ / (aside_name(kNow) + "-2")).string());
  EXPECT_EQ(slurp(dir_ / aside_name(kNow)), "no es json");
  EXPECT_EQ(slurp(dir_ / (aside_name(kNow) + "-2")), "tampoco");
}

TEST_F(Register, EmptyOrBlankFileIsAnEmptyRegister) {
  // A file with no content holds nothing that could be lost, so it is accepted without a notice
  // and without setting anything aside.
  for (const char* content : {"", "  \n", "[]"}) {
    fs::remove_all(dir_);
    write_file(content);
    auto reg = open();
    EXPECT_FALSE(reg->load_issue()) << '"' << content << '"';
    EXPECT_TRUE(reg->registros().empty());
  }
}

TEST_F(Register, NonFiniteAmountsAndBrokenTextAreRefused) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A refusal must name the member at fault. In the profit case both amounts are finite, but 1e308
  // - (-1e308) overflows to infinity, so the computed total needs the check as well as what was
  // typed.
  struct Case {
    const char* what;
    DatosDia datos;
    const char* fecha;
  } cases[] = {
      {"ingresos", screen_day(1, 1, inf, 0, 0), "2026-05-13"},
      {"costes_mp", screen_day(1, 1, 100, nan, 0), "2026-05-13"},
      {"costes_personal", screen_day(1, 1, 100, 0, -inf), "2026-05-13"},
      {"beneficio", screen_day(1, 1, 1e308, -1e308, 0), "2026-05-13"},
      {"precio", {}, "2026-05-13"},
      {"notas", screen_day(1, 1, 100, 0, 0, "lunes", "soleado", "caf\xe9"), "2026-05-13"},
      {"fecha", screen_day(1, 1, 100, 0, 0), "2026-05-1\xff"},
  };
  // The dishes are filled in here because screen_day has no argument for them.
  cases[4].datos.platos_vendidos = std::vector<PlatoVendido>{{"Sopa", 1, nan, 0.0}};
  auto reg = open();
  // Stored under the date most cases use, so a refused day that replaced it would be noticed.
  ASSERT_TRUE(reg->add_entry("2026-05-13", revenue_day(42)).ok());
  const std::string before = slurp(file());
  for (const Case& c : cases) {
    const AddEntryResult r = reg->add_entry(c.fecha, c.datos);
    EXPECT_FALSE(r.ok()) << c.what;
    // A refused day is not kept in memory either. This differs from a failed save, where the day
    // is kept and waits for the next attempt.
    EXPECT_FALSE(r.guardado_en_memoria) << c.what;
    EXPECT_NE(r.detail().find(c.what), std::string::npos) << r.detail();
  }
  EXPECT_EQ(slurp(file()), before);
  ASSERT_EQ(reg->registros().size(), 1u);
  EXPECT_EQ(reg->registros()[0].ingresos->valor(), 42.0);
}

// Days an older version or a hand edit left in the file that are no day of this register are
// moved aside with the damaged copy, the owner is told how many, and the good days stay.
TEST_F(Register, ImpossibleDaysInTheFileAreSetAsideAndCounted) {
  const std::pair<const char*, const char*> cases[] = {
      {"word as date", R"({"fecha": "hola", "ingresos": 5.0})"},
      {"day past month end", R"({"fecha": "2025-02-30", "ingresos": 5.0})"},
      {"month 13", R"({"fecha": "13/13/2026", "ingresos": 5.0})"},
      {"negative covers", R"({"fecha": "2026-05-01", "clientes_comida": -40})"},
      {"split cover", R"({"fecha": "2026-05-01", "clientes_cena": 2.5})"},
      {"not a number", R"({"fecha": "2026-05-01", "ingresos": NaN})"},
      {"infinite cost", R"({"fecha": "2026-05-01", "costes_mp": Infinity})"},
      {"huge revenue", R"({"fecha": "2026-05-01", "ingresos": 1e308})"},
      {"negative staff cost", R"({"fecha": "2026-05-01", "costes_personal": -3.0})"},
      {"revenue as text", R"({"fecha": "2026-05-01", "ingresos": "mucho"})"},
      {"dish sold at NaN",
       R"({"fecha": "2026-05-01", "platos_vendidos": [{"nombre": "A", "cantidad": 1,
           "precio": NaN, "coste": 1}]})"},
  };
  for (const auto& [what, bad] : cases) {
    fs::remove_all(dir_);
    // The bad item stands between two good ones, so recovery has to go on past it. The last good
    // day uses an unpadded date, which is accepted when read from a file.
    const std::string content = std::string(R"([{"fecha": "2026-05-02", "ingresos": 100.0}, )") +
                                bad + R"(, {"fecha": "3/5/2026", "clientes_comida": 4}])";
    write_file(content);
    auto reg = open();
    ASSERT_TRUE(reg->load_issue()) << what;
    EXPECT_EQ(fechas(reg->registros()), (std::vector<std::string>{"2026-05-02", "3/5/2026"}))
        << what;
    // The copy holds the complete file and not just the rejected item, so nothing of the original
    // is lost.
    EXPECT_EQ(slurp(reg->load_issue()->apartado_en), content) << what;
    EXPECT_NE(reg->load_issue()->aviso().find("1 elemento no es un día válido"), std::string::npos)
        << reg->load_issue()->aviso();
    EXPECT_NE(reg->load_issue()->aviso().find("se han recuperado 2 días"), std::string::npos)
        << reg->load_issue()->aviso();
    // The summary never shows the impossible day.
    const ResumenRegistro r = value_of(reg->get_summary(0));
    // The recovered day without revenue counts as 0, below the 100 of the other, so it is the
    // worst day in each case.
    EXPECT_EQ(r.peor_dia.fecha, "3/5/2026") << what;
    EXPECT_TRUE(r.total_ingresos.finito()) << what;
  }
}

// What would be set aside when read is never stored in the first place.
TEST_F(Register, DaysThatCouldNotBeReadBackAreNotStored) {
  // The limits on storing match those on reading. A day accepted here but rejected at the next
  // opening would be set aside as damage that the register had caused itself.
  struct Case {
    const char* fecha;
    DatosDia datos;
    const char* why;
  };
  const Case cases[] = {
      {"2026-05-13", screen_day(1, 0, 1e308, 0, 0),
       "«ingresos» debe estar entre 0 y 1.000.000.000"},
      {"2026-05-13", screen_day(1, 0, 1e9 + 1, 0, 0),
       "«ingresos» debe estar entre 0 y 1.000.000.000"},
      {"2026-05-13", screen_day(1, 0, 10, 2e9, 0),
       "«costes_mp» debe estar entre 0 y 1.000.000.000"},
      {"2026-05-13", screen_day(-1, 0, 10, 0, 0),
       "«clientes_comida» debe estar entre 0 y 1.000.000.000"},
      {"2026-05-13", screen_day(0, 2000000000, 10, 0, 0),
       "«clientes_cena» debe estar entre 0 y 1.000.000.000"},
      {"2025-02-30", screen_day(1, 0, 10, 0, 0), "no es un día del calendario"},
      {"hola", screen_day(1, 0, 10, 0, 0), "no es un día del calendario"},
  };
  auto reg = open();
  // The upper limit is inclusive: 1e9 is stored and 1e9 + 1 is refused. The resulting profit of
  // -1e9 is accepted too, so the lower limit of 0 applies to the amounts and not to the total.
  ASSERT_TRUE(reg->add_entry("2026-05-12", screen_day(1, 0, 1e9, 1e9, 1e9)).ok());
  const std::string before = slurp(file());
  for (const Case& c : cases) {
    const AddEntryResult r = reg->add_entry(c.fecha, c.datos);
    EXPECT_FALSE(r.guardado_en_memoria) << c.why;
    EXPECT_NE(r.detail().find(c.why), std::string::npos) << r.detail();
  }
  EXPECT_EQ(slurp(file()), before);
  // The day at the limit reads back without a complaint.
  EXPECT_FALSE(open()->load_issue());
}

// Two folders whose registro.json lead to one file: writers through either folder take one
// lock beside the real file, and every day reported stored is in it afterwards.
TEST_F(Register, WritersThroughALinkAndThroughTheFileKeepEveryDay) {
  const fs::path real = dir_ / "real";
  const fs::path linked = dir_ / "enlace";
  fs::create_directories(real);
  fs::create_directories(linked);
  std::ofstream(real / "registro.json") << "[]";
  // A relative link target is resolved from the folder that holds the link, so this leads from
  // "enlace" up and over to "real".
  fs::create_symlink(fs::path("..") / "real" / "registro.json", linked / "registro.json");
  const auto options_in = [&](const fs::path& folder) {
    DailyRegisterOptions o = options();
    o.data_dir = folder.string();
    // Four processes compete for one lock over 48 saves, so a writer may wait far longer than the
    // default allows. A short wait would fail the test for being slow and not for losing a day.
    o.lock_wait = std::chrono::seconds(20);
    return o;
  };
  // The lock must belong to the resolved file. A lock beside each link would let two writers work
  // on the same file at once.
  EXPECT_EQ(DailyRegister::open(options_in(real)).value()->lock_file(),
            DailyRegister::open(options_in(linked)).value()->lock_file());

  constexpr int kWriters = 4, kDays = 12;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Opened after the fork, so every child has its own register and takes the lock on its own.
      // Odd-numbered writers go through the link and even-numbered ones through the real folder.
      auto reg = DailyRegister::open(options_in(w % 2 ? linked : real)).value();
      for (int i = 0; i < kDays; ++i) {
        // Each writer has its own block of dates, w * 12 to w * 12 + 11, so no day replaces
        // another and the count at the end shows any loss. The child leaves with _exit, so that it
        // does not run the clean-up the test process still needs.
        if (!reg->add_entry(date_after(2000y / January / 1d, w * kDays + i), revenue_day(10)).ok())
          ::_exit(1);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that could not store one of its days ends with 1, and one that crashed did not exit
    // normally; both fail here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Saving must write to the file behind the link. Replacing the link by a new file would split
  // the register in two.
  EXPECT_TRUE(fs::is_symlink(linked / "registro.json"));
  auto reg = DailyRegister::open(options_in(linked)).value();
  EXPECT_FALSE(reg->load_issue());
  EXPECT_EQ(reg->registros().size(), static_cast<std::size_t>(kWriters * kDays));
}

// Another program holding the lock neither delays opening nor hangs a save for long.
TEST_F(Register, LockHeldByAnotherProgramIsReportedQuickly) {
  // Stored before the lock is taken, so there is something to read while it is held.
  ASSERT_TRUE(open()->add_entry("2026-05-12", revenue_day(10)).ok());
  DailyRegisterOptions o = options();
  o.lock_wait = std::chrono::milliseconds(400);
  // Stands in for the other program. It stays alive to the end of the test, so the lock is held
  // during both the opening and the save.
  const Outcome<FileLock> held = FileLock::acquire(dir_.string() + "/registro.json.lock", {});
  ASSERT_TRUE(held.ok());

  const auto start = steady_clock::now();
  auto reg = DailyRegister::open(o).value();
  EXPECT_LT(steady_clock::now() - start, seconds(2));
  // Opening goes ahead without the lock and says so, and the stored days can be read all the same.
  ASSERT_TRUE(reg->busy_at_open());
  EXPECT_EQ(fechas(reg->registros()), std::vector<std::string>{"2026-05-12"});

  const auto save_start = steady_clock::now();
  const AddEntryResult r = reg->add_entry("2026-05-13", revenue_day(20));
  // The configured wait is 400 milliseconds; the wider limit leaves room for a slow machine and
  // still catches a save that ignores the setting.
  EXPECT_LT(steady_clock::now() - save_start, seconds(3));
  EXPECT_FALSE(r.ok());
  // The day is not on disk but it is kept, so the user does not have to type it again.
  EXPECT_TRUE(r.guardado_en_memoria);
  EXPECT_NE(r.detail().find("otro programa está usando el archivo"), std::string::npos)
      << r.detail();
  EXPECT_EQ(DailyRegisterOptions{}.lock_wait, seconds(3));  // a few seconds, not more
}

TEST_F(Register, FailedSaveSaysWhyKeepsTheDayAndLeavesTheFileIntact) {
  auto reg = open();
  ASSERT_TRUE(reg->add_entry("2026-05-12", revenue_day(10)).ok());
  const std::string before = slurp(file());
  // A folder in the way of the file makes every write fail, whoever runs the test.
  fs::rename(file(), dir_ / "guardado.json");
  // The real file has been moved out of the way unharmed, so its content can be compared once the
  // obstacle is gone.
  fs::create_directory(file());
  const AddEntryResult r = reg->add_entry("2026-05-13", revenue_day(20));
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.guardado_en_memoria);
  EXPECT_NE(r.detail().find("es una carpeta"), std::string::npos) << r.detail();
  // The flag stays set until a later save succeeds, which is how a caller knows that there is
  // something to retry.
  EXPECT_TRUE(reg->has_unsaved_changes());
  EXPECT_EQ(reg->registros().size(), 2u);

  fs::remove(file());
  fs::rename(dir_ / "guardado.json", file());
  EXPECT_EQ(slurp(file()), before);  // the failed save left no trace
  // The retry needs no new day: the pending one goes out with save(), and an empty detail means
  // success.
  EXPECT_EQ(reg->save().detail(), "");
  EXPECT_FALSE(reg->has_unsaved_changes());
  EXPECT_EQ(DailyRegister::open(options()).value()->registros().size(), 2u);
  for (const auto& entry : fs::directory_iterator(dir_))  // no temporary files left behind
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(Register, FolderThatCannotBeCreated) {
  fs::create_directories(dir_);
  // A regular file where a parent folder would have to be makes creating the folder fail for every
  // user, even one with full rights.
  std::ofstream(dir_ / "archivo") << "x";
  DailyRegisterOptions o = options();
  o.data_dir = (dir_ / "archivo" / "daily").string();
  const Outcome<std::unique_ptr<DailyRegister>> r = DailyRegister::open(o);
  ASSERT_FALSE(r);
  // The kind lets a caller react without comparing the message, which is meant for people.
  EXPECT_EQ(r.kind(), FailureKind::not_found);
  EXPECT_NE(r.detail().find("no se puede crear la carpeta del registro"), std::string::npos)
      << r.detail();
}

TEST_F(Register, DefaultFolderIsUnderHome) {
  const char* old = std::getenv("HOME");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
  // the variable.
  const std::string saved = old ? old : "";
  ::setenv("HOME", (dir_ / "casa").c_str(), 1);
  EXPECT_EQ(DailyRegister::default_data_dir(), (dir_ / "casa" / ".fondalia" / "daily").string());
  DailyRegisterOptions o = options();
  // An empty folder name selects the default one, which is worked out from HOME at that moment.
  // The folders under it do not exist yet and have to be created.
  o.data_dir.clear();
  const Outcome<std::unique_ptr<DailyRegister>> r = DailyRegister::open(o);
  ASSERT_TRUE(r) << r.detail();
  ASSERT_TRUE(r.value()->add_entry("2026-05-13", revenue_day(1)).ok());
  EXPECT_TRUE(fs::exists(dir_ / "casa" / ".fondalia" / "daily" / "registro.json"));
  // A variable that was not set before is removed again and not set to an empty text, which other
  // code could tell apart.
  if (old) {
    ::setenv("HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

TEST_F(Register, KilledDuringSavesLosesNoStoredDay) {
  // A child stores day after day and reports each success through a pipe; it is killed at
  // an arbitrary moment. Every reported day must be in a file that still reads.
  for (int round = 0; round < 4; ++round) {
    fs::remove_all(dir_);
    // The child writes to fds[1] and the parent reads from fds[0]. Each closes the end it does not
    // use; if the parent kept the writing end open, its last reads would wait forever instead of
    // reporting the end.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      auto reg = DailyRegister::open(options()).value();
      DatosDia d = revenue_day(100);
      d.notas = std::string(2000, 'x');  // make each save take a moment
      for (int i = 0; i < 100000; ++i) {
        if (!reg || !reg->add_entry(date_after(2000y / January / 1d, i), d).ok()) ::_exit(1);
        const char b = 1;
        // The byte is sent after add_entry has returned success, so each byte the parent counts
        // stands for a day that was promised to be on disk.
        if (::write(fds[1], &b, 1) != 1) ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    long long reported = 0;
    char buf[64];
    // The rounds stop after 5, 18, 31 and 44 reported days, so the kill comes at different file
    // sizes and moments of a save.
    const long long stop_after = 5 + round * 13;
    while (reported < stop_after) {
      // One read can fetch several bytes, so the count may go past the stopping point; each byte
      // is still one day.
      const ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      reported += n;
    }
    ::kill(pid, SIGKILL);
    // Waiting first makes sure the child is gone. With no writer left, the loop below is certain
    // to reach the end of the pipe.
    int status = 0;
    ::waitpid(pid, &status, 0);
    while (true) {  // successes written just before the kill
      const ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      reported += n;
    }
    ::close(fds[0]);
    auto reg = open();
    EXPECT_FALSE(reg->load_issue()) << reg->load_issue()->aviso();
    EXPECT_GE(static_cast<long long>(reg->registros().size()), reported);
    // One more day than reported is allowed, since the kill can fall between a finished save and
    // its byte. Two more cannot happen, because the child reports each day before it starts the
    // next.
    EXPECT_LE(static_cast<long long>(reg->registros().size()), reported + 1);
  }
}

}  // namespace
}  // namespace fondalia

namespace fondalia {
namespace {

// Each text is read twice, once as a number of covers and once as an amount. Covers must be whole,
// so "12.5" is refused there and read as 12.5 for an amount.
TEST(RegisterForm, NumberFieldsReadAsEveryNumberFieldOfTheWindow) {
  // Marks a refusal in the table and is not the value of any text in it.
  constexpr double no = -999;  // the text is refused
  // With both separators present the last one is the decimal sign, so "1.234,56" and "1,234.56"
  // are the same amount. A lone point is decimal unless it groups three digits, so "0.5" stays a
  // half while "1.420" is 1420.
  struct Case {
    const char* text;
    double covers;
    double amount;
  } cases[] = {
      {"", 0, 0},  // an empty field counts 0
      {"   ", 0, 0},
      {"12", 12, 12},
      {" 12 ", 12, 12},
      {"\t+3\n", 3, 3},
      {"-2", -2, -2},  // read; refused later as a negative
      {"12.5", no, 12.5},
      {"12,50", no, 12.5},
      {"1.234,56", no, 1234.56},
      {"1,234.56", no, 1234.56},
      {"1.234", 1234, 1234},  // a point before three digits groups thousands
      {"1.420", 1420, 1420},
      {"0.5", no, 0.5},
      {"1.234.567", 1234567, 1234567},
      {"1e3", 1000, 1000},
      {"abc", no, no},
      {"18OO", no, no},
      {"1 000", no, no},
      {"+-5", no, no},
      {"12€", no, no},
      {"inf", no, no},
      {"nan", no, no},
      {"1e999", no, no},
      {"99999999999999999999", no, 1e20},  // no dining room has that many covers
  };
  for (const Case& c : cases) {
    for (const bool whole : {true, false}) {
      const double expected = whole ? c.covers : c.amount;
      const Outcome<double> n = read_day_number(c.text, whole);
      // The exact comparison is sound here because the marker is copied from the table and never
      // calculated.
      EXPECT_EQ(n.ok(), expected != no) << '"' << c.text << "\" whole=" << whole;
      // A refused text has no value at all, never a part of what was typed.
      if (n) {
        EXPECT_DOUBLE_EQ(*n, expected) << '"' << c.text << '"';
      }
    }
  }
  // The message for covers says that a whole number is needed, even though the same text would be
  // a valid amount.
  EXPECT_EQ(read_day_number("12,5", true).detail(), "No es un número entero de clientes");
  // Letters typed in place of zeros get a message of their own that points to the likely slip.
  EXPECT_EQ(read_day_number("18OO", false).detail(),
            "No es un número: ¿una letra O en lugar de un cero?");
}

}  // namespace
}  // namespace fondalia
