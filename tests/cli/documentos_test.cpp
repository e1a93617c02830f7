// fondalia-cli extraer / importar: reading PDF documents and bringing them into a session.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/io/json.hpp"
#include "run_cli.hpp"

namespace fondalia {
namespace {

using fondalia::testing::run_cli;
using fondalia::testing::slurp;
namespace fs = std::filesystem;

// Checks reading PDFs with `extraer` and merging them into a session with `importar`, from the
// exit code down to the figures saved. `doc` names the sample files and `parse_out` reads what a
// run prints; `importar` tests also read the session file written through `--salida`. One
// unreadable document does not stop the others, but a run that brings in nothing, or would save a
// figure out of range, must leave the output path as it was. For that last case `write_text_pdf`
// builds invoices with chosen amounts.
std::string doc(const std::string& name) {
  return std::string(FONDALIA_TEST_DATA) + "/pdf/" + name;
}

// Checks for the closing line break and cuts it, because what is parsed is the JSON text alone.
Json parse_out(const std::string& out) {
  EXPECT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n');
  const Outcome<Json> p = parse_json(out.substr(0, out.size() - 1));
  EXPECT_TRUE(p.ok()) << p.detail();
  return p.value();
}

TEST(CliExtraer, OneResultPerFileInOrder) {
  const auto r =
      run_cli({"extraer", doc("menu_tabla.pdf"), doc("no_existe.pdf"), doc("factura.pdf")});
  // A missing file is no failure of the whole command: its error takes the second place in the
  // array, so results still match the arguments by position.
  ASSERT_EQ(r.code, 0) << r.err;
  const Json j = parse_out(r.out);
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 3u);
  EXPECT_EQ(j[0]["tipo_documento"], "menu");
  EXPECT_EQ(j[0]["platos"].size(), 8u);
  EXPECT_EQ(j[1]["error"], "Error leyendo PDF: el archivo no existe");
  EXPECT_EQ(j[1]["available"], true);
  EXPECT_EQ(j[2]["factura"]["total"], 311.19);
  // Writing the parsed value again must give the same bytes, so the command's layout, key order
  // and number format are those of `dump_json`.
  EXPECT_EQ(r.out, dump_json(j) + "\n");
}

TEST(CliDocumentos, AHostileDocumentIsRefusedAndTheOthersRead) {
  const auto r = run_cli({"extraer", doc("menu_tabla.pdf"), doc("hostile/demasiadas_paginas.pdf"),
                          doc("factura.pdf")});
  ASSERT_EQ(r.code, 0) << r.err;
  const Json j = parse_out(r.out);
  ASSERT_EQ(j.size(), 3u);
  EXPECT_EQ(j[0]["tipo_documento"], "menu");
  // The whole record is compared, so a refused document may not carry any partly read field.
  EXPECT_EQ(j[1], Json::parse(R"({"error": "El PDF es demasiado complejo para leerlo",
                                  "available": true})"));
  EXPECT_EQ(j[2]["tipo_documento"], "factura");
  // `extraer` tells of a bad document only in its JSON; `importar`, below, also writes a line on
  // stderr.
  EXPECT_TRUE(r.err.empty()) << r.err;
}

// In order: no document, an unknown option, no `--salida`, `--salida` without its value, an output
// but no documents, and an unknown option after a complete command. Each one ends with code 2 and
// prints nothing on stdout.
TEST(CliDocumentos, WrongUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {"extraer"},
      {"extraer", "--rapido", doc("menu_tabla.pdf")},
      {"importar", doc("menu_tabla.pdf")},
      {"importar", "--salida"},
      {"importar", "--salida", "/tmp/x.json"},
      {"importar", doc("menu_tabla.pdf"), "--salida", "/tmp/x.json", "--otra"},
  };
  for (const auto& args : cases) {
    const auto r = run_cli(args);
    EXPECT_EQ(r.code, 2) << args.back();
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(CliImportar, BringsDocumentsIntoTheSession) {
  const fs::path out = fs::temp_directory_path() / "fondalia-importar-out.json";
  // Clears what an earlier run may have left, so the file read below is this run's.
  fs::remove(out);
  const std::string demo = std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json";
  // The till report is given before the menu, yet its sales end up on the menu's dishes, so the
  // result must not depend on the menu coming first.
  const auto r =
      run_cli({"importar", doc("informe_z.pdf"), doc("menu_tabla.pdf"), doc("escandallo.pdf"),
               doc("factura.pdf"), doc("cifrado.pdf"), "--sesion", demo, "--salida", out.string()});
  // One document in five cannot be read; the other four are enough for success.
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err,
            "Error en cifrado.pdf: Error leyendo PDF: el PDF está protegido con contraseña\n");
  const Json summary = parse_out(r.out);
  EXPECT_EQ(summary["documentos"].size(), 5u);
  EXPECT_EQ(summary["documentos"][0]["tipo_documento"], "tpv");
  EXPECT_TRUE(summary["documentos"][4].contains("error"));
  const Json& imp = summary["importacion"];
  EXPECT_EQ(imp["platos_importados"], 8);
  EXPECT_EQ(imp["platos_reemplazados"], true);
  EXPECT_EQ(imp["ventas_asignadas"], 4);
  // Four of the till's lines find a dish. The beer is not on the menu, so it is listed here by
  // name and creates no dish.
  EXPECT_EQ(imp["ventas_sin_plato"], Json::array({"Caña de cerveza"}));
  EXPECT_EQ(imp["costes_actualizados"], 1);
  EXPECT_EQ(imp["facturas_sumadas"], 1);

  const Outcome<Json> saved = parse_json(slurp(out.string()));
  ASSERT_TRUE(saved.ok()) << saved.detail();
  const Json& platos = saved.value()["platos"];
  // Fatal, because the checks below index into the dishes.
  ASSERT_EQ(platos.size(), 8u);
  EXPECT_EQ(platos[0]["nombre"], "Croquetas caseras");
  EXPECT_EQ(platos[0]["unidades_vendidas"], 12);
  EXPECT_EQ(platos[2]["nombre"], "Merluza a la Vasca");
  // The base session's 120 units of the dish stay (its name did not change) and the till
  // adds its 4; the menu's price includes VAT, the session keeps it without.
  EXPECT_EQ(platos[2]["unidades_vendidas"], 124);
  // 19.50 with 10 % VAT is 17.727… without it. The session holds the unrounded quotient, not
  // 17.73.
  EXPECT_DOUBLE_EQ(platos[2]["precio_venta"].get<double>(), 19.5 / 1.1);
  EXPECT_EQ(imp["platos_anteriores"], 18);
  EXPECT_EQ(imp["platos_conservados"], 6);
  // The costing sheet's 27.63 divided by 6 gives 4.605 for each serving; this is the one cost
  // counted as updated above.
  EXPECT_DOUBLE_EQ(platos[2]["coste_mp"].get<double>(), 27.63 / 6);
  // The rest of the base session is kept; the invoice adds its taxable base.
  const Outcome<Json> base = parse_json(slurp(demo));
  ASSERT_TRUE(base.ok());
  EXPECT_EQ(saved.value()["restaurante"], base.value()["restaurante"]);
  // The purchases already in the base session are added to, not replaced. The amount is 275.40 and
  // not the invoice's total of 311.19.
  EXPECT_DOUBLE_EQ(saved.value()["stock"]["compras_periodo"].get<double>(),
                   base.value()["stock"]["compras_periodo"].get<double>() + 275.4);
  fs::remove(out);
}

TEST(CliImportar, NothingReadableWritesNothing) {
  const fs::path out = fs::temp_directory_path() / "fondalia-importar-none.json";
  fs::remove(out);
  const auto r =
      run_cli({"importar", doc("escaneado.pdf"), doc("no_es_pdf.pdf"), "--salida", out.string()});
  // With no readable document there is nothing to import, so the run fails, unlike the one above
  // where four could be read.
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(r.err.find("Error en escaneado.pdf: PDF vacío o escaneado (sin texto)"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(out));

  const auto bad_base = run_cli({"importar", doc("menu_tabla.pdf"), "--sesion",
                                 "/nonexistent/base.json", "--salida", out.string()});
  // The menu is readable here, but a base session that cannot be opened stops the import; it does
  // not fall back to a new session.
  EXPECT_EQ(bad_base.code, 1);
  EXPECT_FALSE(fs::exists(out));

  const auto bad_out =
      run_cli({"importar", doc("menu_tabla.pdf"), "--salida", "/nonexistent/dir/nueva.json"});
  EXPECT_EQ(bad_out.code, 1);
  // The summary must not appear when the session could not be saved, or a caller reading stdout
  // would take the import as done.
  EXPECT_TRUE(bad_out.out.empty());
  EXPECT_NE(bad_out.err.find("Error guardando sesión"), std::string::npos);
}

TEST(CliImportar, WithoutABaseSession) {
  const fs::path out = fs::temp_directory_path() / "fondalia-importar-new.json";
  // Without `--sesion` the import starts from a default session: the restaurant has a stock name
  // and the 18 dishes come from the menu.
  const auto r =
      run_cli({"importar", std::string(FONDALIA_SOURCE_ROOT) + "/examples/carta_demo.pdf",
               "--salida", out.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  const Outcome<Json> saved = parse_json(slurp(out.string()));
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.value()["platos"].size(), 18u);
  EXPECT_EQ(saved.value()["restaurante"]["nombre"], "Mi Restaurante");
  fs::remove(out);
}

// A one-page PDF holding the given lines (Latin-1 text, Helvetica) at the given places: the
// shape of an invoice whoever made it, with whatever figures a test needs.
void write_text_pdf(const fs::path& path,
                    const std::vector<std::pair<std::pair<int, int>, std::string>>& lines) {
  // Opens a text block in font F1 at 11 points; the page's resources below must define that same
  // name.
  std::string content = "BT /F1 11 Tf\n";
  for (const auto& [at, text] : lines) {
    // `Tm` sets an absolute position from the bottom left corner of the page, so lines do not
    // depend on each other: `{50, 800}` gives `1 0 0 1 50 800 Tm`, near the top of a page 842
    // high. The text goes between parentheses unescaped, so it must not hold a backslash or an
    // unpaired parenthesis.
    content += "1 0 0 1 " + std::to_string(at.first) + " " + std::to_string(at.second) + " Tm (" +
               text + ") Tj\n";
  }
  content += "ET";
  // The place in this list is the object's number less one, and the `2 0 R` style references count
  // on it: moving an entry means renumbering them. The stream's length is taken from the finished
  // content.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R "
      ">> >> /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
  };
  std::string out = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is added, since the table must point at the first byte of its `n 0
    // obj`. The first offset is 9, the length of the header with its line break.
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  // The table counts six entries for five objects: entry 0 is the head of the free list that the
  // format requires.
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t o : offsets) {
    char entry[32];
    // Each entry has to be exactly 20 bytes, the space before the line break included, because
    // readers may find entries by multiplication. Offset 9 gives `0000000009 00000 n ` and the
    // line break.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", o);
    out += entry;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  // Binary mode keeps line breaks as single bytes, without which the offsets would no longer fit.
  // The temporary stream closes at the end of the statement, so the file is complete on return.
  std::ofstream(path, std::ios::binary) << out;
}

// Documents with absurd figures never lead to a session that could not be opened again: the
// earlier file stays, and the message names the document and the figure.
TEST(CliImportar, AbsurdFiguresAreRefusedNamingTheDocument) {
  const fs::path dir = fs::temp_directory_path() / "fondalia-importar-absurdo";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string euro = "\x80";  // the euro sign in the font's encoding
  // Writes an invoice whose taxable base and total are the same amount, and returns its path.
  // Label and amount are separate pieces of text at the same height, so the reader has to join
  // them into one row.
  const auto invoice = [&](const std::string& name, const std::string& base) {
    write_text_pdf(dir / name, {{{50, 800}, "DISTRIBUCIONES DEL NORTE S.L."},
                                {{50, 780}, "FACTURA"},
                                {{50, 760}, "N\xba factura: FV-1"},
                                {{50, 740}, "Fecha factura: 03/11/2025"},
                                {{300, 640}, "Base imponible:"},
                                {{420, 640}, base + " " + euro},
                                {{300, 620}, "Total factura:"},
                                {{420, 620}, base + " " + euro}});
    return (dir / name).string();
  };
  const std::string sensible = invoice("normal.pdf", "275,40");
  const std::string absurd = invoice("absurda.pdf", "10.000.000.010.142,08");
  const std::string out = (dir / "nueva.json").string();
  // Stands for a session saved earlier; each refused run must leave these very bytes.
  std::ofstream(out) << "anterior";

  const std::string demo = std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json";
  // The absurd invoice alone, then after a sensible one. In both runs the message must name the
  // document that brought the figure, and the sensible one must not be saved without the other.
  for (const std::vector<std::string>& docs :
       {std::vector<std::string>{absurd}, std::vector<std::string>{sensible, absurd}}) {
    std::vector<std::string> args = {"importar"};
    args.insert(args.end(), docs.begin(), docs.end());
    args.insert(args.end(), {"--sesion", demo, "--salida", out});
    const auto r = run_cli(args);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("por una cifra del documento «absurda.pdf»"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("«compras_periodo» del bloque «stock» debe estar entre 0 y "
                         "1.000.000.000"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(slurp(out), "anterior");
  }
  // The sensible invoice alone is written, and reads back.
  const auto ok = run_cli({"importar", sensible, "--sesion", demo, "--salida", out});
  ASSERT_EQ(ok.code, 0) << ok.err;
  EXPECT_EQ(run_cli({"informe", out}).code, 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fondalia
