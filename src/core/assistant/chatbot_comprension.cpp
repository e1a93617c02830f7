/*
 * Turns an owner's free-text question, in Spanish with some Catalan and English, into a
 * Comprension: one topic plus the slots it needs, such as a dish, a percentage, a lever or a
 * supplier. comprender folds the message, cuts it into words, turns number words into figures,
 * parts glued words and mends slips, in that order, and then runs cue phrases over the result. The
 * cue lists are plain tables; their weight comes from the order and combination in which
 * comprender and leer_cocina test them, since the first test that holds returns. leer_cocina gets
 * its turn before the general topics. What no test takes goes to the chatbot's keyword reading,
 * with the owner's synonyms appended.
 */
#include "core/assistant/chatbot_comprension.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/text/text.hpp"

namespace fondalia {

namespace {

using Lista = std::initializer_list<std::string_view>;
using Frases = std::span<const std::string_view>;

// ---------------------------------------------------------------------------------------
// Words

// A word of the question. Numbers keep their value; "%" and "€" are words of their own.
struct Palabra {
  // Folded text that the cues are matched against. For a figure it is the digits as typed («9,50»)
  // or the digits leer_numeros wrote («35»), so a cue such as «303» can match a number by its
  // text.
  std::string texto;
  // Set for figures alone; «%» and «euros» carry none. Name matching, slip correction and word
  // splitting skip a word that holds a value here.
  std::optional<double> numero;
  bool negativo = false;  // a minus sign right before the figure
};

// A range test on char, so the high bytes of UTF-8 letters simply fail it; std::isdigit would need
// them cast to unsigned char first.
bool es_cifra(char c) {
  return c >= '0' && c <= '9';
}

// Reads "24", "9,50", "2.5", "1.000" and "1.234,56" as a person types them: a comma is the
// decimal mark; a point followed by exactly three digits groups thousands. Runs too long
// for any sane figure saturate far above every accepted range.
double valor_de_cifras(std::string_view s) {
  // Digits go in as they come and a decimal mark goes in as «.», which is what from_chars reads
  // whatever the locale. «9,50» becomes «9.50» and gives 9.5.
  std::string limpio;
  // Position of the last comma, the one that counts as decimal mark; earlier commas are dropped,
  // so «1,234,56» becomes «1234.56». It is npos when there is no comma, and that is what lets a
  // point group thousands below.
  const std::size_t coma = s.rfind(',');
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (es_cifra(c)) {
      limpio.push_back(c);
    } else if (c == ',') {
      if (i == coma) limpio.push_back('.');
    } else if (c == '.') {
      // Counts the digits from this point to the next mark or the end. «1.000» has three and loses
      // its point, giving 1000; «2.5» has one and keeps it; «1.0000» has four, so the point is
      // decimal and the value is 1.
      std::size_t n = 0;
      while (i + 1 + n < s.size() && es_cifra(s[i + 1 + n]))
        ++n;
      const bool miles = n == 3 && coma == std::string_view::npos;
      // Once a decimal mark is in, a further point adds nothing: «1.5.2» becomes «1.52».
      if (!miles && limpio.find('.') == std::string::npos) limpio.push_back('.');
    }
  }
  // The length counts the decimal mark as well as the digits. Fifteen characters or fewer go on to
  // the parser; anything longer takes the fixed value without being parsed.
  if (limpio.size() > 15) return 1e15;
  double v = 0;
  // The error code is not looked at: text with no leading digit would leave v at 0. trocear hands
  // over runs that start with a digit, so there is a value to read.
  std::from_chars(limpio.data(), limpio.data() + limpio.size(), v);
  return v;
}

// Signs a folded question may still hold, as UTF-8 bytes: the minus sign, the euro, the dash,
// the ellipsis and the Spanish quotes.
constexpr std::string_view kMenos = "\u2212";
constexpr std::string_view kEuro = "\u20ac";
constexpr std::string_view kRaya = "\u2014";
constexpr std::string_view kPuntos = "\u2026";
// Two bytes long in UTF-8, where the signs above take three; that is why trocear compares the
// quotes with substr(j, 2) and the others with substr(j, 3).
constexpr std::string_view kComillaAbre = "\u00ab";
constexpr std::string_view kComillaCierra = "\u00bb";

// One pass over the bytes that sorts each position into figure, percent sign, euro sign, word or
// separator. It expects folded text: capital ASCII letters are in no class and would be dropped as
// separators. The euro test has to stand before the word test, since the bytes of «€» are over
// 0x80 and would pass for letters. Each branch moves i forward, which is what ends the loop.
std::vector<Palabra> trocear(std::string_view plegado) {
  std::vector<Palabra> out;
  std::size_t i = 0;
  const std::size_t n = plegado.size();
  // Bytes from 0x80 up belong to multi-byte UTF-8 characters; taking them for letters keeps a
  // character such as «ç» inside its word. The parameter is unsigned because a plain char may be
  // negative there and would fail the comparison.
  auto letra = [](unsigned char c) { return (c >= 'a' && c <= 'z') || c >= 0x80; };
  while (i < n) {
    const auto c = static_cast<unsigned char>(plegado[i]);
    if (es_cifra(static_cast<char>(c))) {
      std::size_t j = i;
      // A comma or point stays in the figure only when a digit follows it, so «cobro 12, gasto 9.»
      // gives «12» and «9» without their punctuation.
      while (j < n && (es_cifra(plegado[j]) || ((plegado[j] == ',' || plegado[j] == '.') &&
                                                j + 1 < n && es_cifra(plegado[j + 1]))))
        ++j;
      Palabra p;
      p.texto = std::string(plegado.substr(i, j - i));
      p.numero = valor_de_cifras(p.texto);
      // Looks back at the bytes before the figure, already passed over as separators: one for the
      // ASCII hyphen, three for U+2212. The value itself stays positive; comprender turns the flag
      // into a direction.
      p.negativo =
          (i >= 1 && plegado[i - 1] == '-') || (i >= 3 && plegado.substr(i - 3, 3) == kMenos);
      out.push_back(std::move(p));
      i = j;
    } else if (c == '%') {
      out.push_back({"%", {}, false});
      ++i;
    } else if (plegado.substr(i, 3) == kEuro) {
      // The same word that a typed «euros» gives, so the unit test in comprender sees «9 €» and «9
      // euros» alike.
      out.push_back({"euros", {}, false});
      i += 3;
    } else if (letra(c) && plegado.substr(i, 3) != kMenos) {
      std::size_t j = i;
      // A word may hold digits after its first letter. The signs tested here are made of bytes
      // that the lambda takes for letters, so without these tests one typed right after a word
      // would be glued to it: «pago€» has to end at «pago» for the euro to be read on the next
      // turn.
      while (j < n && (letra(static_cast<unsigned char>(plegado[j])) || es_cifra(plegado[j])) &&
             plegado.substr(j, 3) != kEuro && plegado.substr(j, 3) != kMenos &&
             plegado.substr(j, 3) != kRaya && plegado.substr(j, 3) != kPuntos &&
             plegado.substr(j, 2) != kComillaAbre && plegado.substr(j, 2) != kComillaCierra)
        ++j;
      if (j == i) {
        ++i;
        continue;
      }
      // "q" and "k" are how many owners type «que».
      std::string w(plegado.substr(i, j - i));
      if (w == "q" || w == "k" || w == "ke" || w == "qe") w = "que";
      if (w == "xq" || w == "pq" || w == "porq") w = "porque";
      out.push_back({std::move(w), {}, false});
      i = j;
    } else {
      // Skip the whole character, never half of one.
      ++i;
      // Bytes of the form 10xxxxxx continue a character. Of the signs longer than one byte, the
      // minus is the one that gets to this branch, because the word test above turns it away.
      while (i < n && (static_cast<unsigned char>(plegado[i]) & 0xC0) == 0x80)
        ++i;
    }
  }
  return out;
}

// Numbers written in words. Only the figures owners type in questions about their month.
const std::unordered_map<std::string_view, int>& numeros_en_letra() {
  // Built on first use and shared from then on. «un», «uno» and «una» are left out because they
  // are articles too; leer_numeros reads them as 1 in two fixed settings. The Catalan «set», «nou»
  // and «sis» are in, but count as figures only before a unit.
  static const std::unordered_map<std::string_view, int> m = {
      {"dos", 2},
      {"tres", 3},
      {"cuatro", 4},
      {"cinco", 5},
      {"seis", 6},
      {"siete", 7},
      {"ocho", 8},
      {"nueve", 9},
      {"diez", 10},
      {"once", 11},
      {"doce", 12},
      {"trece", 13},
      {"catorce", 14},
      {"quince", 15},
      {"dieciseis", 16},
      {"diecisiete", 17},
      {"dieciocho", 18},
      {"diecinueve", 19},
      {"veinte", 20},
      {"veintiuno", 21},
      {"veintidos", 22},
      {"veintitres", 23},
      {"veinticuatro", 24},
      {"veinticinco", 25},
      {"veintiseis", 26},
      {"veintisiete", 27},
      {"veintiocho", 28},
      {"veintinueve", 29},
      {"treinta", 30},
      {"cuarenta", 40},
      {"cincuenta", 50},
      {"sesenta", 60},
      {"setenta", 70},
      {"ochenta", 80},
      {"noventa", 90},
      {"cien", 100},
      {"ciento", 100},
      {"doscientos", 200},
      {"trescientos", 300},
      {"mil", 1000},
      // Catalan
      {"cinc", 5},
      {"sis", 6},
      {"set", 7},
      {"vuit", 8},
      {"nou", 9},
      {"deu", 10},
      {"quinze", 15},
      {"vint", 20},
      {"trenta", 30},
      {"quaranta", 40},
      {"cinquanta", 50},
  };
  return m;
}

// "por ciento" and its spellings become "%"; numbers in words become figures; "la mitad",
// "el doble", "un tercio" and "un cuarto" become percentages.
std::vector<Palabra> leer_numeros(std::vector<Palabra> w) {
  // A new vector, because one word may become three («mitad») and two may become one («por
  // ciento»). out.back() is also how a rule sees the word before the current one, in its converted
  // form.
  std::vector<Palabra> out;
  const auto& letras = numeros_en_letra();
  for (std::size_t i = 0; i < w.size(); ++i) {
    const std::string& t = w[i].texto;
    // Text of the word k places ahead, or an empty view past the end, so the rules below can look
    // forward without checking the size. It reads i by reference and follows any skip made in the
    // loop.
    auto sig = [&](std::size_t k) -> std::string_view {
      return i + k < w.size() ? std::string_view(w[i + k].texto) : std::string_view();
    };
    if ((t == "por" || t == "per" || t == "x") &&
        (sig(1) == "ciento" || sig(1) == "cien" || sig(1) == "cent" || sig(1) == "100")) {
      // Two words go in as one, hence the extra step of i. «por 100» gets here too, because a
      // figure is compared by its text.
      out.push_back({"%", {}, false});
      ++i;
      continue;
    }
    if (t == "porciento" || t == "percent" || t == "pct" || t == "percentatge") {
      out.push_back({"%", {}, false});
      continue;
    }
    if (t == "mitad" || t == "meitat") {
      // «a la mitad» comes out as «a la 50 % mitad». The word itself is kept after the percentage
      // because it carries the direction: kBaja lists «mitad», and comprender looks for it again
      // when it settles which way a price or the number of clients moves.
      out.push_back({"50", 50.0, false});
      out.push_back({"%", {}, false});
      out.push_back({"mitad", {}, false});
      continue;
    }
    if (t == "doble" && !out.empty() && out.back().texto == "el") {
      // Needs the «el» before it, so that a double portion is not read as a change. «el doble»
      // becomes «el 100 % doble»: doubling is a rise of 100 %, and the word stays because kSube
      // takes the direction from it.
      out.push_back({"100", 100.0, false});
      out.push_back({"%", {}, false});
      out.push_back({"doble", {}, false});
      continue;
    }
    if ((t == "tercio" || t == "cuarto") && !out.empty() &&
        (out.back().texto == "un" || out.back().texto == "una")) {
      // The text is rounded but the value is not: «un tercio» shows as «33» and counts as 33.33….
      // The article is already in the output and stays there. No direction word is added, so the
      // rest of the question has to say whether it goes up or down.
      const double v = t == "tercio" ? 100.0 / 3 : 25.0;
      out.push_back({t == "tercio" ? "33" : "25", v, false});
      out.push_back({"%", {}, false});
      continue;
    }
    if (const auto it = letras.find(t); it != letras.end() && !w[i].numero) {
      // "set" and "nou" are also words; read them as figures only before a unit.
      if ((t == "set" || t == "nou" || t == "sis") && sig(1) != "%" && sig(1) != "por" &&
          sig(1) != "euros")
        goto palabra;
      {
        // Holds the table's value and grows by what the following words add: a unit after tens, or
        // tens and units after a hundred.
        int v = it->second;
        // "treinta y cinco", "ciento veinte"
        if (i + 2 < w.size() && w[i + 1].texto == "y" && v >= 30 && v < 100) {
          // Covers 30 to 99, where Spanish writes tens and unit as separate words; 16 to 29 are
          // single words in the table. In «treinta y cinco» v is 30, the 5 is found two words on,
          // v becomes 35 and i passes over «y» and «cinco». In «treinta y tantos» no unit is found
          // and v stays 30.
          if (const auto u = letras.find(w[i + 2].texto); u != letras.end() && u->second < 10) {
            v += u->second;
            i += 2;
          }
        } else if (v == 100 && i + 1 < w.size()) {
          // «ciento veinte» is 100 plus the 20 that follows: 120. The limit under 100 keeps «cien
          // mil» from turning into 1100; there the two words stay separate figures.
          if (const auto u = letras.find(w[i + 1].texto); u != letras.end() && u->second < 100) {
            v += u->second;
            ++i;
          }
        }
        // The text is rewritten in digits too, so that cues and the joined question see the figure
        // as if it had been typed.
        out.push_back({std::to_string(v), static_cast<double>(v), false});
        continue;
      }
    }
  palabra:
    // "un diez por ciento", "un 10 %": the article before a figure is not a figure.
    if ((t == "un" || t == "uno" || t == "una") && (sig(1) == "por" && sig(2) == "ciento")) {
      // Handles the bare «un por ciento». The article becomes the figure 1, and the next turn of
      // the loop reads «por ciento» as «%». In «un diez por ciento» the next word is «diez», so
      // the article passes through unchanged.
      out.push_back({"1", 1.0, false});
      continue;
    }
    // «un euro por plato», «medio euro»: a price said in words.
    if ((t == "un" || t == "uno" || t == "medio") &&
        (sig(1) == "euro" || sig(1) == "eurito" || sig(1) == "pavo")) {
      const bool medio = t == "medio";
      // «medio euro» becomes 0.5 and «euros», «un pavo» becomes 1 and «euros». The unit is written
      // here in its one standard form and its word skipped, so comprender needs no case for
      // «eurito» or the singular.
      out.push_back({medio ? "0.5" : "1", medio ? 0.5 : 1.0, false});
      out.push_back({"euros", {}, false});
      ++i;
      continue;
    }
    out.push_back(w[i]);
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Vocabulary and spelling

// Everyday words that are never taken for a slip of another word («pero» is not «perro»,
// «cara» is not «carta»).
const std::unordered_set<std::string_view>& comunes() {
  // Serves two callers: corregir leaves these words as they are, and separar_pegadas accepts them
  // as halves of a glued word. Entries are written without accents, as they are compared with
  // folded text. A repeated entry changes nothing in a set, but a missing one may get an everyday
  // word «corrected» into a cue.
  static const std::unordered_set<std::string_view> s = {
      "a",         "al",         "algo",      "alguna",    "alguno",   "ante",     "asi",
      "aun",       "bien",       "buena",     "bueno",     "cada",     "casa",     "cara",
      "caro",      "cosa",       "como",      "con",       "contra",   "cual",     "cuales",
      "cuando",    "cuanto",     "cuanta",    "cuantos",   "cuantas",  "de",       "del",
      "desde",     "donde",      "dos",       "el",        "ella",     "ellos",    "en",
      "entre",     "era",        "es",        "esa",       "ese",      "eso",      "esta",
      "este",      "esto",       "estoy",     "estas",     "fue",      "ha",       "hay",
      "he",        "hemos",      "hoy",       "ir",        "la",       "las",      "le",
      "les",       "lo",         "los",       "mas",       "me",       "menos",    "mi",
      "mis",       "mucho",      "mucha",     "muy",       "nada",     "ni",       "no",
      "nos",       "o",          "otra",      "otro",      "para",     "pero",     "poco",
      "poca",      "por",        "porque",    "puede",     "puedo",    "que",      "quien",
      "se",        "sea",        "ser",       "si",        "sin",      "sobre",    "solo",
      "son",       "su",         "sus",       "tal",       "tambien",  "te",       "tengo",
      "tiene",     "todo",       "toda",      "todos",     "tu",       "tus",      "un",
      "una",       "uno",        "unos",      "y",         "ya",       "yo",       "dia",
      "dias",      "mes",        "meses",     "ano",       "anos",     "semana",   "hace",
      "hacer",     "hago",       "vez",       "veces",     "aqui",     "ahora",    "luego",
      "despues",   "antes",      "mismo",     "misma",     "verdad",   "oye",      "mira",
      "vale",      "gracias",    "favor",     "dime",      "dame",     "decir",    "saber",
      "quiero",    "queria",     "quisiera",  "necesito",  "tienes",   "puedes",   "sabes",
      "crees",     "vamos",      "voy",       "va",        "van",      "vas",      "esto",
      "cosas",     "pasa",       "pasaria",   "sale",      "salen",    "sera",     "seria",
      "tener",     "tendre",     "tenemos",   "tanto",     "tanta",    "bar",      "local",
      "negocio",   "mujer",      "marido",    "socio",     "cunado",   "hijo",     "ver",
      "veo",       "pone",       "poner",     "pongo",     "deberia",  "debo",     "debe",
      "cuesta",    "cuestan",    "vale",      "valen",     "pena",     "hecho",    "toca",
      "tocar",     "llevo",      "lleva",     "aquest",    "aquesta",  "els",      "les",
      "amb",       "per",        "com",       "que",       "quant",    "quants",   "molt",
      "bon",       "bona",       "dia",       "nit",       "tarde",    "noche",    "manana",
      "cena",      "comida",     "sala",      "barra",     "terraza",  "cocina",   "gente",
      "tiempo",    "dinero",     "pasta",     "pagar",     "pago",     "pague",    "cobrar",
      "cobro",     "precio",     "precios",   "carta",     "menu",     "plato",    "platos",
      "ventas",    "venta",      "vender",    "vendo",     "vendi",    "vende",    "venden",
      "compra",    "compras",    "tarta",     "vaca",      "vacas",    "perro",    "perros",
      "coste",     "costes",     "costo",     "costos",    "gasto",    "gastos",   "margen",
      "tapa",      "tapas",      "racion",    "raciones",  "media",    "medio",    "alto",
      "alta",      "bajo",       "baja",      "sube",      "baje",     "suba",     "subo",
      "cae",       "caen",       "pierdo",    "gano",      "gana",     "ganas",    "cuenta",
      "cuentas",   "numero",     "numeros",   "rojo",      "rojos",    "limpio",   "neto",
      "bruto",     "total",      "mal",       "peor",      "mejor",    "mayor",    "menor",
      "nuevo",     "nueva",      "poner",     "quitar",    "quito",    "dejo",     "dejar",
      "deja",      "dejan",      "sirve",     "significa", "quiere",   "llegar",   "llego",
      "falta",     "faltan",     "cubrir",    "altas",     "altos",    "bajas",    "bajos",
      "caras",     "caros",      "buenas",    "buenos",    "malas",    "malos",    "mala",
      "malo",      "tengo",      "tenia",     "tuve",      "hice",     "hizo",     "salio",
      "llega",     "pocos",      "pocas",     "muchos",    "muchas",   "otros",    "otras",
      "estan",     "estamos",    "estado",    "sido",      "hemos",    "habia",    "habra",
      "cierre",    "cerre",      "abro",      "abrir",     "cerrar",   "semanas",  "sabado",
      "domingo",   "lunes",      "martes",    "jueves",    "viernes",  "verano",   "invierno",
      "ayer",      "siempre",    "pagando",   "pagamos",   "pagas",    "paga",     "pagado",
      "pagan",     "cobrando",   "vendiendo", "comprando", "llevando", "haciendo", "mirando",
      "pensando",  "trabajando", "trabajo",   "cerrando",  "abriendo", "cuentame", "ayudame",
      "explicame", "dimelo",     "digame",    "nunca",     "claro",    "vale",     "pues",
      "bueno",     "entonces",   "oiga",      "hola",
  };
  return s;
}

// Words whose slips are corrected, beyond the cue phrases below.
constexpr std::string_view kVocabularioExtra[] = {
    "negocio",    "restaurante",   "taberna",    "cuentas",      "numeros",      "ventas",
    "vendido",    "facturado",     "ganancia",   "ganancias",    "beneficio",    "beneficios",
    "perdidas",   "perdiendo",     "utilidad",   "rentabilidad", "rentable",     "inversion",
    "invertido",  "recuperar",     "recupero",   "amortizar",    "punto",        "muerto",
    "equilibrio", "umbral",        "seguridad",  "contribucion", "popularidad",  "indice",
    "estrella",   "estrellas",     "puzzle",     "puzzles",      "ticket",       "rotacion",
    "stock",      "inventario",    "almacen",    "proveedor",    "proveedores",  "materia",
    "prima",      "insumos",       "escandallo", "personal",     "plantilla",    "planilla",
    "nominas",    "sueldos",       "salarios",   "empleado",     "empleados",    "camarero",
    "camareros",  "cocinero",      "cocineros",  "alquiler",     "facturacion",  "facturar",
    "facturo",    "ingresos",      "clientes",   "clientela",    "comensales",   "ocupacion",
    "liquidez",   "tesoreria",     "prevision",  "prediccion",   "pronostico",   "proximo",
    "siguiente",  "trimestre",     "sector",     "competencia",  "benchmark",    "consejo",
    "consejos",   "recomendacion", "alerta",     "alertas",      "aviso",        "avisos",
    "problema",   "preocupante",   "simulacion", "escenario",    "descuento",    "rebajamos",
    "encarece",   "encarecen",     "resumen",    "situacion",    "salud",        "puntuacion",
    "explica",    "formula",       "calcula",    "suministros",  "electricidad", "seguros",
    "impuestos",  "hacienda",      "receta",     "convenio",     "futbol",       "payback",
    "retorno",    "break",         "even",       "cash",         "flow",         "caja",
    "flujo",      "engineering",   "situacion",  "benefici",     "guanyo",       "despido",
    "contratar",  "contrato",      "centimos",   "euros",        "porcentaje",   "temperatura",
    "lluvia",     "llover",        "pedido",     "pedidos",      "pedir",        "encargo",
    "factura",    "facturas",      "ficha",      "fichas",       "albaran",      "albaranes",
    "remito",     "remitos",       "precios",    "escandallos",
};

// ---------------------------------------------------------------------------------------
// Cue phrases. A phrase is a run of words; a word ending in '*' is a prefix.

bool casa_palabra(std::string_view patron, std::string_view w) {
  // «gan*» matches «gana», «ganancia» and also «gan», since nothing has to follow the prefix.
  // Without the star the whole word must be equal, so a plural needs its own entry or a star. The
  // size test comes first so that a word shorter than the prefix fails.
  if (!patron.empty() && patron.back() == '*') {
    patron.remove_suffix(1);
    return w.size() >= patron.size() && w.substr(0, patron.size()) == patron;
  }
  return w == patron;
}

// The question as a fixed list of words, with the cue tests that the reading is built from.
// Matching goes by whole words, not characters, so the cue «iva» does not fire inside a longer
// word. Each test scans the words again; nothing is cached, and the object keeps its own copy of
// the list.
class Pregunta {
 public:
  // Explicit, so a list of words is not turned into a question by accident. comprender also builds
  // one-word questions this way, to ask whether the word after a figure belongs to a family of
  // cues.
  explicit Pregunta(std::vector<Palabra> w) : w_(std::move(w)) {}

  const std::vector<Palabra>& palabras() const { return w_; }

  // Position of the first occurrence of `frase`, or npos.
  std::size_t donde(std::string_view frase) const {
    // Room for eight words. The words of a longer phrase beyond the eighth would be ignored and
    // the phrase would match on its first eight, so a cue has to stay within that length. The
    // parts are views into the phrase and live no longer than this call.
    std::array<std::string_view, 8> partes{};
    std::size_t n = 0;
    std::size_t at = 0;
    while (at < frase.size() && n < partes.size()) {
      std::size_t fin = frase.find(' ', at);
      if (fin == std::string_view::npos) fin = frase.size();
      // The test drops empty pieces, so doubled spaces in a cue do no harm.
      if (fin > at) partes[n++] = frase.substr(at, fin - at);
      at = fin + 1;
    }
    // An empty phrase has to stop here: with n at 0 the loop below would find it at position 0 and
    // the cue would match any question.
    if (n == 0 || n > w_.size()) return std::string_view::npos;
    // Tries the phrase at each start where it fits whole; its words must follow one another with
    // nothing between. «margen neto» therefore does not match «margen muy neto», and a cue that
    // allows a word in the middle needs its own entry.
    for (std::size_t i = 0; i + n <= w_.size(); ++i) {
      bool ok = true;
      for (std::size_t k = 0; k < n && ok; ++k)
        ok = casa_palabra(partes[k], w_[i + k].texto);
      if (ok) return i;
    }
    return std::string_view::npos;
  }
  bool tiene(std::string_view frase) const { return donde(frase) != std::string_view::npos; }
  // Stops at the first phrase found and returns false for an empty list. The order inside a list
  // of cues therefore does not affect the answer, only how soon it comes.
  bool alguna(Frases frases) const {
    for (std::string_view f : frases)
      if (tiene(f)) return true;
    return false;
  }
  // Lets a braced list be written straight into the call. The array behind such a list lives until
  // the calling expression ends, and the span made from it is used up before that.
  bool alguna(Lista frases) const { return alguna(Frases(frases.begin(), frases.size())); }
  std::size_t primera(Lista frases) const {
    std::size_t mejor = std::string_view::npos;
    for (std::string_view f : frases)
      mejor = std::min(mejor, donde(f));
    return mejor;
  }

 private:
  std::vector<Palabra> w_;
};

// --- Families of cues, read on the folded and corrected words. -------------------------

constexpr std::string_view kBeneficio[] = {
    "da dinero",
    "dando dinero",
    "deja dinero",
    "hace dinero",
    "gana dinero",
    "da para vivir",
    "rentabilidad",
    "rentable",
    "tener que cerrar",
    "voy a cerrar",
    "cerrar el bar",
    "cerrar el negocio",
    "cerrar el restaurante",
    "cierro",
    "aguanto",
    "sobrevivir",
    "sale rentable",
    "gan*",
    "benefici*",
    "utilidad*",
    "profit*",
    "guany*",
    "resultado",
    "resultat",
    "limpio",
    "numeros rojos",
    "en rojo",
    "perdida*",
    "perdiendo",
    "perdido",
    "pierdo",
    "pierde",
    "perdemos",
    "me queda",
    "nos queda",
    "queda limpio",
    "saco al mes",
    "rentable el negocio",
    "rentable mi negocio",
    "sale a cuenta",
    "en positivo",
    "en negativo",
    "palmando",
    "pierda",
    "ganar",
    "me quedo",
    "me ha quedado",
    "nos quedo",
};
// Asked in so many words: how much is left, whatever else the owner tells around it.
constexpr std::string_view kBeneficioPedido[] = {
    "cuanto me queda*",     "cuanto me quedo",  "cuanto nos queda*",
    "cuanto gano",          "cuanto he ganado", "cuanta guita",
    "cuanta plata",         "cuanta pasta",     "cuanto saco",
    "cuanto me ha quedado", "net profit",       "que me queda de verdad",
    "bottom line",          "my profit",        "net income"};
// A day of the register: the month's figures do not tell one day from another.
constexpr std::string_view kDiaDeVentas[] = {
    "que dia*",         "cual* dia*",        "mejor dia*",  "peor dia*",
    "dia de la semana", "dias de la semana", "dia que mas", "dia que menos",
    "dia mas flojo",    "dia mas fuerte",    "which day",   "best day"};
// The months by name, to tell «cómo irá diciembre» from the next three months.
constexpr std::string_view kMesesDelAno[] = {"enero",      "febrero", "marzo",     "abril",
                                             "mayo",       "junio",   "julio",     "agosto",
                                             "septiembre", "octubre", "noviembre", "diciembre"};
// These name the margin itself, so comprender answers with the profit even when a forecast word is
// present, while the looser cues of kBeneficio and kBeneficioPedido give way to kPrevision.
// «margen de seguridad» is not among them and is caught earlier, with the break-even cues.
constexpr std::string_view kMargenNeto[] = {"margen neto",    "margen real", "margen final",
                                            "margen del mes", "mi margen",   "margen de beneficio",
                                            "margen total",   "marge net"};
// Tested before the profit cues. kBeneficio also lists «rentabilidad», so «rentabilidad de la
// inversión» would get the month's profit if the two tests changed places.
constexpr std::string_view kRoi[] = {"invert*",
                                     "rinde lo",
                                     "lo que puse",
                                     "amortizo",
                                     "amortizar",
                                     "amortizare",
                                     "amortizaria",
                                     "roi",
                                     "retorno",
                                     "payback",
                                     "recuper*",
                                     "amortizar lo",
                                     "amortizar la",
                                     "invertido",
                                     "inversion*",
                                     "lo que meti",
                                     "lo que puse",
                                     "rentabilidad economica",
                                     "rentabilidad de la inversion",
                                     "rentabilidad saco"};
// Tested before the profit, which matters for the cues both share: «¿estoy en rojo?» matches here
// and in kBeneficio, and this list wins.
constexpr std::string_view kAlertas[] = {
    "vigilar", "ojo con",  "deba mirar",  "debo mirar", "falla*",   "alerta*", "aviso*",
    "alarma*", "preocup*", "problema*",   "peligro*",   "riesgo*",  "en rojo", "urgente*",
    "grave*",  "algo mal", "va mal algo", "algo raro",  "red flag*"};
// A match does not settle the topic by itself. comprender also needs one of its known terms in the
// question, and goes on to the other topics when there is none. A match does keep a question with
// no percentage, euros or bare figure from being read as a simulation.
constexpr std::string_view kDefinir[] = {
    "que es",          "que son",    "que significa*", "que quiere decir",  "que quieren decir",
    "para que sirve*", "que es eso", "definicion",     "define*",           "what is",
    "que vol dir",     "que es un",  "que es una",     "a que te refieres", "que entiendes por",
    "significado"};
// The loosest phrases of the set, such as «como va» or «en general», so they are tested near the
// end, once cash, competitors and forecasts have had their turn. «como ba» is spelled out because
// corregir leaves words under four letters alone. «how s the business» is how trocear leaves an
// apostrophe in the middle of a word.
constexpr std::string_view kResumenDueno[] = {"como ba",
                                              "que tal ba",
                                              "numeros del mes",
                                              "los numeros",
                                              "las cifras",
                                              "mis cifras",
                                              "mis numeros",
                                              "como ba el negocio",
                                              "como estoy",
                                              "como lo ves",
                                              "que opinas",
                                              "como me ves",
                                              "que te parece el mes",
                                              "como estan las cuentas",
                                              "como estan los numeros",
                                              "que tal el negocio",
                                              "que tal las ventas",
                                              "que tal el bar",
                                              "que tal todo",
                                              "que tal los numeros",
                                              "que tal las cuentas",
                                              "que tal la semana",
                                              "que tal van",
                                              "como van las ventas",
                                              "como van",
                                              "como vamos de numeros",
                                              "de numeros",
                                              "como va",
                                              "como ha ido",
                                              "que tal ha ido",
                                              "como me va",
                                              "que tal me va",
                                              "que tal estamos",
                                              "como fue el mes",
                                              "vision general",
                                              "como anda",
                                              "como andamos",
                                              "balance del mes",
                                              "como voy",
                                              "como vamos",
                                              "como va el mes",
                                              "como va el negocio",
                                              "como va el bar",
                                              "como va la cosa",
                                              "como va el restaurante",
                                              "como va la taberna",
                                              "como va todo",
                                              "como va esto",
                                              "com va el mes",
                                              "com va",
                                              "com anem",
                                              "how* the business",
                                              "how s the business",
                                              "how is business",
                                              "how are we doing",
                                              "how am i doing",
                                              "que tal va",
                                              "que tal el mes",
                                              "que tal vamos",
                                              "como esta la cosa",
                                              "como esta el negocio",
                                              "como esta el restaurante",
                                              "como esta el bar",
                                              "como estamos",
                                              "como lo llevo",
                                              "resumen*",
                                              "en general",
                                              "situacion",
                                              "panorama",
                                              "foto del mes",
                                              "visio general"};
// Used in three ways: as a lever of the simulation, as the condition that turns a verb of
// kContratar or kDespedir into a staff change, and as the test on the single word after a figure.
// In that last use phrases of several words such as «mano de obra» cannot match, so a noun that
// people count needs a one-word entry.
constexpr std::string_view kPersonal[] = {
    "personal",     "plantilla*",   "planilla*",     "nomina*",         "sueldo*",
    "salario*",     "empleado*",    "camarer*",      "meser*",          "cociner*",
    "trabajador*",  "staff",        "gente en sala", "gente en cocina", "seguridad social",
    "mano de obra", "equipo",       "ayudante*",     "friegaplatos",    "extra*",
    "cambrer*",     "treballador*", "sou*",          "pinche*",         "chaval*",
    "refuerzo*",    "repartidor*",  "aprendiz*",     "encargad*",       "parrillero*"};
// Many of these verbs say nothing about staff: «meto un» may be followed by a new wine as well as
// by a waiter. comprender counts a match only when kPersonal or «contrat*» also matches.
constexpr std::string_view kContratar[] = {
    "contrat*",     "otro camarero", "otra camarera",  "otro cocinero",   "otro empleado",
    "otra persona", "empleado mas",  "camarero mas",   "cocinero mas",    "persona mas",
    "uno mas",      "una mas",       "trabajador mas", "meter a alguien", "sumar a alguien",
    "meter a",      "meto a",        "meter un",       "meto un",         "meter una",
    "meto una",     "cojo a",        "coger a",        "cojo un",         "coger un",
    "fichar a",     "ficho a",       "incorporar a",   "incorporo a",     "pillo a",
    "pillar a",     "traer a",       "pinche mas",     "ayudante mas"};
// Bound by the same condition as kContratar: a match counts with a word of kPersonal or with
// «despid*», so «quito un plato» is not a dismissal.
constexpr std::string_view kDespedir[] = {
    "quito un",          "quitar un",      "quito una",
    "quitar una",        "quito a",        "echo un",
    "sobra un",          "me sobra un",    "quitamos un",
    "despid*",           "despedir",       "echo a",
    "echar a",           "empleado menos", "camarero menos",
    "cocinero menos",    "persona menos",  "trabajador menos",
    "quito un empleado", "quito a un",     "quitar un empleado",
    "prescindo de",      "prescindir de",  "uno menos"};
// Tested before the profit cues, which would otherwise take several of these: «empiezo a ganar»
// also matches the «gan*» of kBeneficio. The entries are mostly whole phrases because «perder» or
// «ganar» alone belong to the profit.
constexpr std::string_view kPuntoMuerto[] = {"cubriendo",
                                             "cubro",
                                             "cubre los",
                                             "cubro gastos",
                                             "punto muerto",
                                             "punto de equilibrio",
                                             "equilibrio",
                                             "break even",
                                             "breakeven",
                                             "umbral",
                                             "no perder",
                                             "no palmar",
                                             "para no perder",
                                             "cubrir gastos",
                                             "cubrir costes",
                                             "cubrir los gastos",
                                             "cubrir los costes",
                                             "cubrir todo",
                                             "cubrir",
                                             "empiezo a ganar",
                                             "empiezo a tener beneficio",
                                             "dejo de perder",
                                             "dejo de palmar",
                                             "a partir de que factur*",
                                             "a partir de cuanto",
                                             "salir a cero",
                                             "quedar a cero",
                                             "quedarme a cero",
                                             "quedo a cero",
                                             "punt mort",
                                             "minimo que tengo que",
                                             "minimo para",
                                             "para no tener perdidas",
                                             "para no estar en perdidas",
                                             "llegar al punto",
                                             "para no perder dinero",
                                             "cobrir"};
// Leads to the same topic as kPuntoMuerto. When the owner asks what the term means, the table of
// terms in comprender answers first, with its own entry for it.
constexpr std::string_view kMargenSeguridad[] = {"margen de seguridad", "colchon",
                                                 "margen de maniobra"};
// More than a topic: a match here also holds back the menu ranking and the looser profit cues, so
// «cuánto voy a ganar» is a forecast and not this month's result. The names of the months are
// looked for only once one of these has matched.
constexpr std::string_view kPrevision[] = {"como ira",
                                           "como iran",
                                           "ira",
                                           "iran",
                                           "facturare",
                                           "vendere",
                                           "ganare",
                                           "ingresare",
                                           "proyeccion*",
                                           "tendremos",
                                           "vendremos",
                                           "prevision*",
                                           "predic*",
                                           "pronostic*",
                                           "forecast",
                                           "mes que viene",
                                           "proximo*",
                                           "futuro",
                                           "voy a facturar",
                                           "voy a vender",
                                           "voy a ganar",
                                           "voy a seguir",
                                           "tendre",
                                           "espero",
                                           "esperar",
                                           "trimestre que viene",
                                           "siguiente*",
                                           "mes vinent",
                                           "proper*",
                                           "que viene"};
// Stricter than the other subjects out of scope: a conditional question with a staff word such as
// «convenio» can still be simulated, but one of these cues rules that out. «303» works as a cue
// because a figure keeps its typed text.
constexpr std::string_view kImpuestos[] = {"sociedad",
                                           "forma juridica",
                                           "darme de alta",
                                           "alta de autonomo",
                                           "irpf",
                                           "modelo 303",
                                           "modelo 111",
                                           "modelo 130",
                                           "modelo 200",
                                           "modelo 390",
                                           "303",
                                           "hacienda",
                                           "impuesto*",
                                           "declaracion de la renta",
                                           "declaracion*",
                                           "tributar",
                                           "tributo*",
                                           "autonomo*",
                                           "cuota de autonomo*",
                                           "agencia tributaria",
                                           "sociedades",
                                           "iae",
                                           "ibi"};
// Phrases about paying the tax, not the word alone: a plain «iva» belongs to the prices topic in
// temas_de_dueno.
constexpr std::string_view kIvaPago[] = {
    "pagar de iva",    "iva tengo que pagar", "iva a hacienda", "liquidar el iva", "iva trimestral",
    "declarar el iva", "iva del trimestre",   "pagar el iva",   "iva que pago"};
// «tiempo» appears only inside phrases, because owners also use it for how long something takes. A
// match puts the question out of scope even when it is phrased as a what-if.
constexpr std::string_view kTiempoMeteo[] = {"llover",           "llovera",
                                             "lluvia*",          "llueve",
                                             "temperatura*",     "que tiempo",
                                             "el tiempo manana", "tiempo va a hacer",
                                             "tiempo hara",      "tiempo hace",
                                             "va a hacer sol",   "hara calor",
                                             "hara frio",        "prevision del tiempo",
                                             "meteo*",           "nevar",
                                             "tormenta*"};
// «receta*» is very wide, and what keeps it from swallowing questions on what a recipe costs is
// the order: leer_cocina runs before this list is tested and takes those first.
constexpr std::string_view kReceta[] = {"receta*",
                                        "como se hace",
                                        "como se prepara",
                                        "como hago un",
                                        "como hago una",
                                        "como preparo",
                                        "como se cocina",
                                        "como cocino",
                                        "ingredientes de",
                                        "como se elabora",
                                        "elaboracion de",
                                        "sofrito",
                                        "cuanto tiempo se cuece",
                                        "recepta"};
// Shares its ground with the staff changes: «contrato de trabajo» also matches «contrat*» and so
// counts as a hire. Without a conditional phrase the question is still out of scope; with one, as
// in «¿y si…?», the simulation goes on.
constexpr std::string_view kLaboral[] = {"convenio*",
                                         "finiquito*",
                                         "despido procedente",
                                         "despido improcedente",
                                         "como despido",
                                         "como despedir",
                                         "puedo despedir",
                                         "indemnizacion*",
                                         "horas puede trabajar",
                                         "horas extra*",
                                         "baja laboral",
                                         "baja por",
                                         "vacaciones",
                                         "sindicato*",
                                         "inspeccion de trabajo",
                                         "contrato de trabajo",
                                         "tipo de contrato",
                                         "periodo de prueba",
                                         "cuanto cobra un",
                                         "cuanto debe cobrar",
                                         "salario minimo",
                                         "derechos del trabajador",
                                         "ley laboral",
                                         "estatuto de los trabajadores"};
// «quien gano» is a phrase because «gano» alone is the owner speaking of profit. The scope test
// comes before the profit test in comprender, so the phrase is recognised in time.
constexpr std::string_view kDeporte[] = {
    "futbol",     "madrid",  "barca",     "atletico",   "betis",           "sevilla fc", "partido*",
    "liga",       "gol*",    "champions", "quien gano", "quien ha ganado", "loteria",    "politica",
    "elecciones", "chiste*", "horoscopo", "pelicula*",  "serie de tv",     "cancion*",   "musica"};
constexpr std::string_view kOtrosFuera[] = {"licencia de apertura",
                                            "sanidad",
                                            "inspeccion de sanidad",
                                            "alergenos",
                                            "registro sanitario",
                                            "hipoteca*",
                                            "prestamo*",
                                            "banco*",
                                            "seguro de",
                                            "wifi",
                                            "contrasena",
                                            "instagram",
                                            "tripadvisor",
                                            "google maps"};

// A match is not enough for a simulation; es_whatif in comprender also asks for a direction, a
// figure, a staff change or an outright word such as «simula*». These phrases count for more than
// a bare «si», which needs a figure, or a direction together with a lever.
constexpr std::string_view kCondicional[] = {"que pasa si",
                                             "que pasaria si",
                                             "que pasara si",
                                             "y si",
                                             "i si",
                                             "que passa si",
                                             "que passaria si",
                                             "what if",
                                             "simula*",
                                             "escenario*",
                                             "suponiendo",
                                             "supongamos",
                                             "imagina",
                                             "en caso de",
                                             "como me afecta*",
                                             "como me afectaria",
                                             "como afecta*",
                                             "cuanto ahorro",
                                             "cuanto ahorraria",
                                             "cuanto me ahorr*",
                                             "me compensa",
                                             "merece la pena",
                                             "puedo permitirme",
                                             "me puedo permitir",
                                             "podria permitirme"};
// Very wide on purpose of direction: «mas», «gano» or «contrat*» say little alone. The list is
// combined with a figure, a lever or a conditional before it decides anything, and it may match
// together with kBaja in one question.
constexpr std::string_view kSube[] = {
    "sub*",         "aument*",  "encarec*",     "incremen*",     "mas car*",    "dispar*",
    "crec*",        "consig*",  "gano",         "ganara",        "tuviera mas", "vienen mas",
    "vinieran mas", "mas de",   "mas clientes", "mas clientela", "mas gente",   "mas comensales",
    "pujo",         "puja",     "pugen",        "apujo",         "apuja",       "augment*",
    "doble",        "encarir*", "mas",          "contrat*",      "alz*",        "suban",
    "subieran",     "suba",     "sube",         "suben",         "up",          "rise*",
    "increase*",    "more"};
// The opposite of kSube and just as wide. When both match, the code that sets a direction decides
// by lever: prices and clients go up, material and staff go down. «redu*» and «pierd*» also match
// what the narrower entries beside them do.
constexpr std::string_view kBaja[] = {
    "baj*",       "rebaj*",   "descuento*", "reduzc*", "reduc*",         "redu*",   "pierd*",
    "perd*",      "menos",    "cae",        "caen",    "caiga*",         "cayera*", "caida",
    "mas barat*", "abarat*",  "recort*",    "quit*",   "ech*",           "despid*", "mitad",
    "baix*",      "oferta",   "promocion",  "2x1",     "ajust*",         "ahorr*",  "disminu*",
    "desciend*",  "descens*", "pierden",    "se van",  "vinieran menos", "down",    "drop*",
    "cut",        "less",     "fewer",      "lose"};
constexpr std::string_view kPalancaPrecios[] = {
    "precio*", "preu*",   "carta", "tarifa*", "pvp",      "todo",   "descuento*", "rebajamos",
    "rebajo",  "rebajar", "cobro", "cobrar",  "cobramos", "oferta", "2x1",        "promocion"};
// Mixes the general names of purchases with single foods, and «cost*» and «gasto*» take in almost
// any cost. That is why the check for costs with no lever in comprender uses a shorter list of its
// own: with this one, «el coste del alquiler» would pass as material.
constexpr std::string_view kPalancaMateria[] = {"materia prima",
                                                "materias primas",
                                                "proveedor*",
                                                "insumo*",
                                                "compra*",
                                                "food cost",
                                                "coste de la comida",
                                                "genero",
                                                "mercancia*",
                                                "producto*",
                                                "ingrediente*",
                                                "materia",
                                                "coste*",
                                                "costo*",
                                                "gasto*",
                                                "mp",
                                                "aceite",
                                                "harina",
                                                "carne*",
                                                "pescado*",
                                                "marisco*",
                                                "verdura*",
                                                "fruta*",
                                                "leche",
                                                "huevo*",
                                                "luz del",
                                                "cerveza de barril",
                                                "la comida",
                                                "alimento*",
                                                "cost*",
                                                "materies"};
// Besides choosing a lever, a match keeps a question out of the branch that changes one dish's
// price: «si vienen 20 clientes más a por paella» is about clients, not about a paella at 20
// euros.
constexpr std::string_view kPalancaClientes[] = {
    "client*", "comensal*", "cubierto*", "gente",    "visita*",     "afluencia", "reserva*",
    "vienen",  "vinieran",  "publico",   "turistas", "parroquian*", "mesas"};
// A cost the owner may wonder about but the simulation cannot move, with the words that give it
// away.
struct NoSimulable {
  // Spanish wording with its article, copied into Comprension::partida.
  std::string_view partida;
  // An initializer_list only points at its array. Here the arrays live as long as the table,
  // because the table is a static aggregate initialised in place; an entry built elsewhere and
  // copied in would be left pointing at a dead array.
  Lista cues;
};
// The entries are tried from the top and the first match names the cost, so a question with both
// rent and electricity is answered with the rent.
const std::array<NoSimulable, 5>& no_simulables() {
  // The size is part of the type: one entry too many does not compile, while one too few leaves a
  // blank entry at the end that matches nothing.
  static const std::array<NoSimulable, 5> a = {{
      {"el alquiler", {"alquiler*", "renta", "lloguer", "arrendamiento", "casero"}},
      {"la luz y los suministros",
       {"luz", "electricidad", "suministro*", "gas", "agua", "energia", "factura de la luz"}},
      {"los seguros", {"seguro", "seguros"}},
      {"los impuestos", {"impuesto*", "iva", "irpf", "tasas", "basuras"}},
      {"las amortizaciones", {"amortizacion*", "maquinaria", "cafetera", "horno"}},
  }};
  return a;
}

// These phrases answer alone, while the bare names in kPartidas need an asking word such as
// «cuanto» beside them. Tested after the profit, so a question that matches both gets the profit.
constexpr std::string_view kDesglose[] = {"en que se me va",
                                          "en que me gasto",
                                          "en que gasto",
                                          "mayor gasto",
                                          "mayores gastos",
                                          "gasto mas",
                                          "mas gasto",
                                          "donde se me va",
                                          "donde se va el dinero",
                                          "desglose",
                                          "cuanto pago de",
                                          "cuanto pago al mes de",
                                          "cuanto me cuesta el alquiler",
                                          "cuanto pago de alquiler",
                                          "partidas",
                                          "que me cuesta mas",
                                          "lo que mas me cuesta",
                                          "gastos fijos",
                                          "costes fijos"};
// Bare names of costs, not enough by themselves: comprender also wants «cuanto*», «pago» or
// «gasto» before it shows the breakdown.
constexpr std::string_view kPartidas[] = {"alquiler*", "renta",        "lloguer",
                                          "luz",       "electricidad", "suministro*",
                                          "seguros",   "amortizacion*"};
constexpr std::string_view kSalud[] = {
    "salud financiera",  "puntuacion de salud", "health score",
    "salud del negocio", "salud de mi negocio", "nota del negocio",
    "nota de salud",     "puntuacion",          "que nota"};
// «factur*» and «ingreso*» are wide, so the list is tested late. By then leer_cocina has had its
// turn with invoices, and kPrevision has taken «cuánto voy a facturar».
constexpr std::string_view kIngresosDueno[] = {"facturacion",
                                               "factur*",
                                               "ingreso*",
                                               "cuanto vendo",
                                               "mis ventas",
                                               "las ventas",
                                               "cuanto hemos vendido",
                                               "cuanto hemos facturado",
                                               "cuanto facturo",
                                               "cuanto he facturado",
                                               "cuanto vendo",
                                               "cuanto vendi",
                                               "cuanto he vendido",
                                               "cuanto ingreso",
                                               "cuanto entra",
                                               "facturacion del mes",
                                               "cuanto hago de caja",
                                               "cuanto hice",
                                               "ventas del mes",
                                               "cuanto factur*",
                                               "quant facturo"};

// Words that name dishes and food, to tell «¿y la paella?» (not on this menu) from a
// question about something else.
constexpr std::string_view kComida[] = {
    "paella",
    "tortilla",
    "chuleton",
    "entrecot",
    "hamburguesa",
    "pizza",
    "pulpo",
    "croqueta*",
    "calamar*",
    "bravas",
    "gazpacho",
    "salmorejo",
    "fabada",
    "cocido",
    "lenteja*",
    "cachopo",
    "solomillo",
    "secreto",
    "jamon",
    "ensaladilla",
    "ensalada",
    "sopa",
    "arroz",
    "fideua",
    "merluza",
    "bacalao",
    "lubina",
    "dorada",
    "gamba*",
    "mejillon*",
    "boqueron*",
    "pimiento*",
    "flan",
    "natillas",
    "torrija",
    "helado",
    "cana",
    "canas",
    "cerveza",
    "vino",
    "vermut",
    "sangria",
    "mojito",
    "gintonic",
    "bocadillo*",
    "bocata*",
    "montadito*",
    "pincho*",
    "churros",
    "huevos rotos",
    "chipirones",
    "sepia",
    "zamburinas",
    "navajas",
    "rabo de toro",
    "albondigas",
    "callos",
    "migas",
    "pisto",
    "crema catalana",
    "calcots",
    "escalivada",
    "butifarra",
    "botifarra",
    "pan con tomate",
    "tacos",
    "ceviche",
    "empanada*",
    "burrito*",
    "sushi",
    "ramen",
    "cordero",
    "cochinillo",
    "costillas",
    "alitas",
    "nachos",
    "carrillera*",
    "tarta",
    "postre*",
    "cafe*",
    "refresco*",
    "agua",
    "patatas",
    "queso",
    "chuletillas",
    "lacon",
    "pulpo a la gallega",
    "marmitako",
    "txangurro",
    "pintxo*",
    "tapa de",
    "racion de",
    "caracoles",
    "gambas al ajillo",
    "torreznos",
    "oreja",
    "provoleta",
    "choripan",
    "quesadilla*",
    "enchilada*",
    "gilda*",
    "tortillitas",
    "pescaito",
};

// --- The kitchen: supplier prices, recipes and the margin they leave. -------------------

// A price that has moved, said in the past: what the invoices already show («me ha subido
// el aceite»), never a change the owner wonders about («y si sube el aceite»).
constexpr std::string_view kYaSubido[] = {
    "subido", "subio", "subieron", "subida*", "encarecido*", "encarecio", "encarecieron", "pujat",
    "pujada*", "apujat", "aumentado", "incrementado", "alza*", "went up", "gone up", "mas car*",
    "puesto mas car*", "vuelto a subir", "han puesto mas", "augmentat", "ha pujat", "encarit",
    "costando mas", "cuestan mas que", "mas caro que antes", "para arriba", "subidon*",
    "se han disparado", "price rise*", "lo que me sube*", "lo que sube*", "lo que cobran",
    "lo que me cobran", "han aumentado", "aumentos", "encarecimiento*", "disparado",
    "se ha disparado", "se me ha disparado", "han ido para arriba", "aumentaron", "apujat",
    "han apujat",
    // Overcharged, in slang.
    "clavao", "clavado*", "clavando", "me clavan", "sablazo*",
    // Told in the present: «me están subiendo».
    "estan subiendo", "esta subiendo", "me suben mucho", "me sube mucho", "siguen subiendo",
    "no paran de subir"};
// Joins kYaSubido to mark a change as already past. On its own a fall leads to one ingredient or
// one supplier; the general list of rises asks for a rise.
constexpr std::string_view kYaBajado[] = {"bajado",    "bajo de precio", "bajaron",   "rebajado",
                                          "abaratado", "baixat",         "mas barat*"};
// What the owner buys, said in general.
constexpr std::string_view kCompras[] = {
    "proveedor*", "ingrediente*", "producto*",     "genero",          "compra*",
    "compro",     "insumo*",      "materia prima", "materias primas", "mercancia*",
    "factura*",   "albaran*",     "supplier*",     "proveidor*",      "remito*",
    "cosas",      "que",          "algo",          "precio*",         "preu*"};
// The price of one ingredient.
constexpr std::string_view kPrecioDeIngrediente[] = {"a cuanto esta*",
                                                     "a como esta*",
                                                     "a cuanto va",
                                                     "a como va",
                                                     "cobran",
                                                     "me cobra*",
                                                     "le pago",
                                                     "cuanto pago por",
                                                     "ultimo precio",
                                                     "a que precio",
                                                     "que precio tiene",
                                                     "precio actual",
                                                     "precio de*",
                                                     "precio del",
                                                     "preu*",
                                                     "me esta llegando",
                                                     "me llega*",
                                                     "viene mas car*",
                                                     "cuanto vale*",
                                                     "cuanto cuesta el kilo",
                                                     "cuanto me cuesta el kilo",
                                                     "cuanto me cuesta el litro",
                                                     "cuanto sale el kilo",
                                                     "a cuanto me sale el",
                                                     "a como me sale el",
                                                     "cuanto esta*",
                                                     "cobrando",
                                                     "me la dej*",
                                                     "me lo dej*",
                                                     "me las dej*",
                                                     "me los dej*",
                                                     "how much",
                                                     "price of",
                                                     "a como van",
                                                     "a cuanto van",
                                                     "a quant va*",
                                                     "a quant esta*",
                                                     "quant val*",
                                                     "quant em cobren",
                                                     "a como me esta*",
                                                     "a cuanto me esta*",
                                                     "me esta saliendo",
                                                     "a cuanto me lo*",
                                                     "a cuanto me la*",
                                                     "a como me lo*",
                                                     "a como me la*",
                                                     "cuanto pago",
                                                     "pagando",
                                                     "mismo precio",
                                                     "sigue igual",
                                                     "ultima factura",
                                                     "ultimas facturas",
                                                     "en factura*",
                                                     "en los albaranes",
                                                     "me facturan"};
// A unit changes what «cuesta» is about: «cuánto me cuesta el kilo de harina» asks for a purchase
// price, «cuánto me cuesta la tortilla» for the cost of a dish. It also lets an ingredient win
// over a dish that shares its word.
constexpr std::string_view kUnidadDeCompra[] = {"kilo*",   "quilo*", "kg",      "litro*",
                                                "docena*", "gramo*", "caja de", "garrafa*"};
// What a dish costs to make.
constexpr std::string_view kCosteDePlato[] = {"cuesta*",
                                              "cuestan",
                                              "coste*",
                                              "costo*",
                                              "costeo",
                                              "escanda*",
                                              "ficha tecnica",
                                              "fichas tecnicas",
                                              "food cost",
                                              "materia prima",
                                              "porcentaje de coste",
                                              "cuanto me sale*",
                                              "a como me sale*",
                                              "cuanto sale*",
                                              "me sale hacer",
                                              "elaborar",
                                              "preparar",
                                              "costando*",
                                              "que lleva*",
                                              "vale cada cosa",
                                              "costa",
                                              "en genero",
                                              "de genero",
                                              "se me va en",
                                              "desglose",
                                              "con su precio",
                                              "con sus precios",
                                              "vale hacer",
                                              "vale prepara*",
                                              "vale elaborar"};
// Said only of a recipe: «cuánto me cuesta hacer…», «escandallo».
constexpr std::string_view kRecetaConCoste[] = {
    "cuesta hacer",         "cuesta preparar",     "cuesta elaborar",
    "cuesta sacar",         "sale hacer",          "escanda*",
    "ficha tecnica",        "fichas tecnicas",     "costeo",
    "coste por racion",     "cost* por racion",    "coste de la racion",
    "coste de racion",      "food cost de cada",   "cada receta",
    "cada plato",           "todas las recetas",   "mis recetas",
    "las recetas",          "recetas incomplet*",  "receta* incomplet*",
    "coste de las recetas", "coste de mis platos", "cuestan mis platos",
    "cuesta cada",          "costo de cada",       "cuanto me cuestan los platos",
    "fichas de cost*",      "ficha de cost*",      "vale hacer",
    "vale prepara*",        "costo de mis platos", "costes de mis platos",
    "costos de mis platos", "coste de los platos", "costo de los platos",
    "costes de los platos", "costos de los platos"};
// The margin a rise takes.
constexpr std::string_view kPierdeMargen[] = {"pierd* margen",
                                              "perd* margen",
                                              "pierd* marge",
                                              "perd* marge",
                                              "perden marge",
                                              "come* margen",
                                              "comiendo el margen",
                                              "come el margen",
                                              "comiendo margen",
                                              "mantener el margen",
                                              "mantener su margen",
                                              "mantener margen",
                                              "no perder margen",
                                              "para no perder margen",
                                              "sale* a cuenta",
                                              "saliendo a cuenta",
                                              "coste real",
                                              "costo real",
                                              "tengo puesto",
                                              "tengo apuntado",
                                              "tengo en el mes",
                                              "mas de lo que tengo",
                                              "mayor que el que tengo",
                                              "costes desactualizados",
                                              "menos margen por",
                                              "margen se resiente",
                                              "margen con las subidas",
                                              "afectad*",
                                              "afecta*",
                                              "come mas margen",
                                              "precios nuevos",
                                              "nuevos precios",
                                              "precios de ahora",
                                              "margen pierd*",
                                              "margen perd*",
                                              "quita* margen",
                                              "margen me quita*",
                                              "compens*",
                                              "desactualizad*",
                                              "por encima del que",
                                              "por encima de lo que",
                                              "que puse",
                                              "lose margin",
                                              "losing margin",
                                              "lo mismo que antes",
                                              "ganar lo mismo",
                                              "dejando lo mismo",
                                              "deja lo mismo",
                                              "dejar lo mismo",
                                              "a cuanto tengo que vender*",
                                              "a cuanto tengo que poner*",
                                              "a cuanto lo tengo que*"};
// Words of what the owner buys, to tell an ingredient he has no price for from anything else.
constexpr std::string_view kIngredienteComun[] = {
    "aceite",    "harina",  "leche",     "huevo*",      "sepia",     "pulpo",     "merluza",
    "jamon",     "ternera", "patata*",   "bogavante",   "tomate*",   "cebolla*",  "ajo*",
    "pimenton",  "arroz",   "azucar",    "mantequilla", "nata",      "queso",     "pollo",
    "cerdo",     "cordero", "gamba*",    "langostino*", "almeja*",   "mejillon*", "calamar*",
    "bacalao",   "atun",    "salmon",    "lechuga*",    "pimiento*", "limon*",    "naranja*",
    "cafe",      "vino",    "cerveza",   "pan",         "carne*",    "pescado*",  "marisco*",
    "verdura*",  "fruta*",  "aceituna*", "chorizo",     "lomo",      "solomillo", "garbanzo*",
    "lenteja*",  "alubia*", "rape",      "lubina",      "dorada",    "tinta",     "sal",
    "vinagre",   "oli",     "aove",      "filete*",     "pechuga*",  "hielo",     "refresco*",
    "aguacate*", "vacio",   "entrana",   "maiz",        "percebe*",  "necora*",   "camaron*",
    "lima*",     "chile*",  "cilantro"};
// Things that rise and are not bought from a supplier: «¿han subido las ventas?».
constexpr std::string_view kNoEsCocina[] = {
    "alquiler*",   "renta",     "lloguer",     "luz",         "electricidad", "suministro*",
    "seguros",     "venta*",    "vend*",       "client*",     "comensal*",    "ticket",
    "facturacion", "facturo",   "facturado",   "ingreso*",    "beneficio*",   "ganancia*",
    "iva",         "impuesto*", "cuota*",      "sueldo*",     "salario*",     "nomina*",
    "ocupacion",   "la carta",  "mis precios", "de la carta", "punto muerto"};

// Regional and Catalan names of what the kitchen buys, read as the kitchen's names.
const std::unordered_map<std::string_view, std::string_view>& alias_de_cocina() {
  // leer_cocina applies this to its own copy of the words, so the joined question and the other
  // topics keep what the owner typed. One step is taken, without following a result into the table
  // again. The keys also shield their words from corregir and separar_pegadas, which would
  // otherwise treat them as slips or glued pairs.
  static const std::unordered_map<std::string_view, std::string_view> m = {
      {"oli", "aceite"},
      {"aove", "aceite"},
      {"pop", "pulpo"},
      {"sipia", "sepia"},
      {"lluc", "merluza"},
      {"pernil", "jamon"},
      {"farina", "harina"},
      {"llet", "leche"},
      {"ous", "huevos"},
      {"ou", "huevo"},
      {"patates", "patata"},
      {"papa", "patata"},
      {"papas", "patata"},
      {"arros", "arroz"},
      {"negre", "negro"},
      {"vedella", "ternera"},
      {"res", "ternera"},
      {"bacalla", "bacalao"},
      {"gambes", "gambas"},
      {"tomaquet", "tomate"},
      {"ceba", "cebolla"},
      {"formatge", "queso"},
      {"escandayo", "escandallo"},
      {"escandayos", "escandallos"},
      {"plats", "platos"},
      {"plat", "plato"},
      {"platillo", "plato"},
      {"platillos", "platos"},
      {"marge", "margen"},
      {"dishes", "platos"},
      {"dish", "plato"},
      {"oil", "aceite"},
      {"olive", "oliva"},
      {"choco", "sepia"},
      {"chocos", "sepia"},
      {"polbo", "pulpo"},
      {"ameixa", "almeja"},
      {"ameixas", "almejas"},
      {"lubrigante", "bogavante"},
      {"lumbrigante", "bogavante"},
      {"quilo", "kilo"},
      {"musclos", "mejillones"},
      {"musclo", "mejillon"},
      {"llagostins", "langostinos"},
  };
  return m;
}

// Dish-name words that say nothing on their own: «menú» of «Menú del día», «de la casa».
constexpr std::string_view kPalabrasDebilesDePlato[] = {
    "menu", "dia", "casa", "vi", "plato", "copa", "racion", "media", "tapa", "especial", "pers"};
// Little words of a dish name that name nothing.
constexpr std::string_view kVaciasDePlato[] = {"con", "del",  "los", "las", "amb", "una",
                                               "uno", "para", "sin", "por", "els", "les"};

// Short ways of naming a dish.
const std::unordered_map<std::string_view, std::string_view>& alias_de_comida() {
  // Looked up with the word of the question and compared, in the singular, with the word of the
  // dish name. «bocata» gives «bocadillo», which also meets a dish listed as «Bocadillos».
  static const std::unordered_map<std::string_view, std::string_view> m = {
      {"bocata", "bocadillo"},    {"bocatas", "bocadillo"},  {"birra", "cerveza"},
      {"canya", "cana"},          {"cafes", "cafe"},         {"calçots", "calcots"},
      {"butifarra", "botifarra"}, {"fideua", "fideua"},      {"pa", "pa"},
      {"tortillas", "tortilla"},  {"croqueta", "croquetas"}, {"lentejas", "lentejas"},
  };
  return m;
}

// A weak word scores 1 instead of 10 when it is found, and it is not offered to corregir as a word
// to correct to. The comparison is exact, without taking off a plural.
bool es_debil(std::string_view w) {
  for (std::string_view d : kPalabrasDebilesDePlato)
    if (d == w) return true;
  return false;
}

// A rough key for comparing words, not a grammatical singular. «calamares» loses «es» and gives
// «calamar»; «gambas» loses the «s» and gives «gamba»; «clases» is kept out of the first rule by
// its «ses» and gives «clase». The length limits leave short words such as «res» whole.
std::string singular(std::string_view w) {
  if (w.size() > 4 && w.ends_with("es") && !w.ends_with("ses"))
    return std::string(w.substr(0, w.size() - 2));
  if (w.size() > 3 && w.back() == 's') return std::string(w.substr(0, w.size() - 1));
  return std::string(w);
}

// ---------------------------------------------------------------------------------------

struct Vocabulario {
  // Holds the same words as lista; anadir_frases adds to the two together. The set answers whether
  // a word is known, and the list is what corregir walks through for candidates.
  std::unordered_set<std::string> palabras;
  // Must not be filled apart from palabras: a word in the set but not here would be accepted as
  // known and yet not be a target for corrections.
  std::vector<std::string> lista;
  std::vector<std::string> prefijos;  // the cues' «compens*», four letters or more
};

// Breaks the cues into words and sorts each one. A starred word of four letters or more goes to
// the prefixes, and no starred word becomes vocabulary, since a stem such as «benefici» is not
// something to correct to. Whole words under four letters are dropped, as too many short words lie
// one letter apart.
void anadir_frases(Vocabulario& v, Frases frases) {
  for (std::string_view f : frases) {
    std::size_t at = 0;
    while (at < f.size()) {
      // Past the last space fin becomes the size of the phrase, so at ends one beyond it and the
      // loop stops. Two spaces in a row give an empty word, which the tests below let through
      // without touching its last letter.
      std::size_t fin = f.find(' ', at);
      if (fin == std::string_view::npos) fin = f.size();
      std::string_view w = f.substr(at, fin - at);
      at = fin + 1;
      if (w.size() > 4 && w.back() == '*') v.prefijos.emplace_back(w.substr(0, w.size() - 1));
      if (w.empty() || w.back() == '*' || w.size() < 4) continue;
      // insert reports whether the word is new; that keeps lista free of repeats when the same
      // word occurs in many cues.
      if (v.palabras.insert(std::string(w)).second) v.lista.emplace_back(w);
    }
  }
}

// Built once, on first use, and constant from then on, so threads can share it. Adding a list here
// has two effects: its words become targets for corregir and known halves for separar_pegadas. A
// list whose words are close to everyday ones can therefore change the reading of questions that
// have nothing to do with it.
const Vocabulario& vocabulario_fijo() {
  static const Vocabulario v = [] {
    Vocabulario x;
    for (Frases l :
         std::initializer_list<Frases>{kBeneficio,       kMargenNeto,     kRoi,
                                       kAlertas,         kResumenDueno,   kPersonal,
                                       kContratar,       kDespedir,       kPuntoMuerto,
                                       kMargenSeguridad, kPrevision,      kImpuestos,
                                       kTiempoMeteo,     kReceta,         kLaboral,
                                       kDeporte,         kPalancaPrecios, kPalancaMateria,
                                       kPalancaClientes, kDesglose,       kPartidas,
                                       kSalud,           kIngresosDueno,  kVocabularioExtra,
                                       kIngredienteComun})
      anadir_frases(x, l);
    // The kitchen's cues lend their prefixes only: their words are no vocabulary to correct to.
    for (Frases l : std::initializer_list<Frases>{
             kYaSubido, kYaBajado, kCompras, kPrecioDeIngrediente, kCosteDePlato, kRecetaConCoste,
             kPierdeMargen, kCondicional, kSube, kBaja, kDefinir})
      for (std::string_view f : l)
        for (std::size_t at = 0; at < f.size();) {
          // The same split as in anadir_frases, keeping only the prefixes. They matter in
          // separar_pegadas, where a word that starts with one of them is not cut in two.
          std::size_t fin = f.find(' ', at);
          if (fin == std::string_view::npos) fin = f.size();
          const std::string_view w = f.substr(at, fin - at);
          // A size over four with its star means a stem of at least four letters. Shorter ones
          // such as «gan*» are left out, as they would stop the cutting of any glued word that
          // happens to begin so.
          if (w.size() > 4 && w.back() == '*') x.prefijos.emplace_back(w.substr(0, w.size() - 1));
          at = fin + 1;
        }
    return x;
  }();
  return v;
}

// Owners' words put in the terms of the keyword topics.
struct Sinonimo {
  // A vector and not a Lista: the entries are copied into the outer vector from a temporary list,
  // and an initializer_list copied that way would point at arrays already gone.
  std::vector<std::string_view> cues;
  // Appended to Comprension::para_manejador, not put in the place of the owner's word, so the
  // original wording is still there for the keyword reading.
  std::string_view clave;
};
const std::vector<Sinonimo>& sinonimos() {
  // Each entry with a matching cue adds its key once, and several may fire for one question. «¿qué
  // plato me deja más dinero?» matches «deja mas» and gains «mejor». Opposite keys can both be
  // added, as «quito» gives «elimino» whatever the rest says.
  static const std::vector<Sinonimo> v = {
      {{"food cost", "insumo*", "materias primas", "genero", "mercancia*", "ingrediente*",
        "materies primeres"},
       "materia prima"},
      {{"planilla*", "plantilla*", "nomina*", "sueldo*", "salario*", "meser*", "camarer*",
        "empleado*", "trabajador*", "cociner*", "sou*", "cambrer*"},
       "personal"},
      {{"platillo*", "plats", "plat"}, "plato"},
      {{"caja", "caixa", "fluxe*", "flujo de caja", "flux"}, "cash flow"},
      {{"tique*", "tiquet*", "por cliente", "por comensal", "cada cliente", "gasto medio",
        "por cabeza", "por persona", "por cubierto"},
       "ticket"},
      {{"competencia", "otros bares", "otros restaurantes", "compar*", "la media"}, "benchmark"},
      {{"quit*", "elimin*", "sacar", "saco", "menos se vend*", "no se vend*", "vende poco",
        "venden poco", "sobra*", "sobran", "peor*"},
       "elimino"},
      {{"potenciar", "mas me deja", "mas vend*", "mejor*", "estrella*", "mas dinero", "deja mas",
        "da mas"},
       "mejor"},
      {{"menos dinero", "deja menos", "da menos", "menos me deja", "menos rentable*",
        "menos utilidad", "menos margen", "menos beneficio", "se vende menos", "vende menos",
        "venden menos", "se venden menos", "menos vend*"},
       "elimino"},
      {{"mas rentable*", "mas utilidad", "mas margen", "mas beneficio", "mas gan*"}, "mejor"},
      {{"como bajo", "bajo el", "bajar el", "bajar los", "bajo los"}, "reducir"},
      {{"ahorr*", "recort*", "abarat*", "reduc*", "reduzc*", "rebaj*", "bajar"}, "reducir"},
      {{"consejo*", "que puedo hacer", "como puedo", "mejorar", "que hago", "que hacer"},
       "consejo"},
      {{"clientela", "comensal*", "cubiertos", "clients"}, "cliente"},
      {{"indice"}, "índice"},
      {{"menu engineering", "ingenieria de menu*"}, "menu engineering"},
      {{"stok", "estoc", "existencias"}, "stock"},
      {{"previsio*", "prediccio*"}, "predic"},
  };
  return v;
}

// Owners' words for each keyword topic, in the order they are tried: the liquidity words
// before «proveedores» (stock), the sector before «media» read as anything else.
struct TemaDeDueno {
  // Topic that the keyword reading would call this; comprender stores it directly when a cue
  // matches.
  Intencion intencion;
  // Matched against the owner's corrected words, not against the text with synonyms appended.
  std::vector<std::string_view> cues;
};
const std::vector<TemaDeDueno>& temas_de_dueno() {
  // The first entry with a match wins. Prices appear twice for that reason: whole phrases such as
  // «subir los precios» are tried at the top, while a lone «precio» waits until the words of cash,
  // sector, clients, stock, costs and menu have failed. Advice comes last because «como puedo»
  // goes with any subject.
  static const std::vector<TemaDeDueno> v = {
      {Intencion::precios,
       {"estoy cobrando",
        "cobrando poco",
        "cobro poco",
        "cobrando mucho",
        "cobro mucho",
        "cobrar mas",
        "cobrar menos",
        "precios de la carta",
        "precios de mi carta",
        "precio de la carta",
        "mis precios",
        "los precios",
        "precios estan",
        "subir precios",
        "subir los precios",
        "bajar precios",
        "bajar los precios",
        "precios bien",
        "precio medio de la carta",
        "pvp",
        "iva"}},
      {Intencion::liquidez,
       {"ebitda", "liquidez", "cash flow", "flujo de caja", "fluxe*", "caixa", "caja", "tesoreria",
        "pagar a proveedores", "pagar las facturas", "llego a fin de mes", "fin de mes",
        "me llega para pagar", "flux de caixa"}},
      {Intencion::benchmark,
       {"sector", "competencia", "otros bares", "otros restaurantes", "otras tabernas",
        "comparado con", "compar*", "benchmark", "la media", "lo normal", "lo habitual",
        "los demas"}},
      {Intencion::clientes,
       {"ticket", "tique*", "tiquet*", "por cliente", "por comensal", "cada cliente", "gasto medio",
        "por cabeza", "por persona", "por cubierto", "ocupacion", "cuantos clientes",
        "cuanta gente", "clientes", "clientela", "comensales", "cubiertos", "aforo", "mesas"}},
      {Intencion::stock,
       {"stock", "stok", "estoc", "inventario", "almacen", "rotacion", "pedido*", "wilson",
        "existencias", "camara", "parado en", "pedir", "pido", "cada cuanto", "proveedor*"}},
      {Intencion::costes,
       {"materia prima", "materias primas", "food cost", "insumo*", "coste*", "costo*", "gasto*",
        "gasto", "compra*", "genero", "caro", "cara", "ahorr*", "mp", "costs", "expenses",
        "spending"}},
      {Intencion::menu,
       {"carta", "plato*", "platillo*", "plats", "estrella*", "perro*", "vaca*", "puzzle*", "menu",
        "escandallo*"}},
      {Intencion::precios, {"precio*", "pvp", "iva", "cobro", "preu*", "tarifa*"}},
      {Intencion::consejos,
       {"consejo*", "que puedo hacer", "como puedo", "mejorar", "que hago", "que hacer", "ayuda*",
        "recomiend*", "para ganar mas", "ganar mas", "dejar de perder"}},
  };
  return v;
}

}  // namespace

// Counts the insertions, deletions, substitutions and swaps of neighbours that turn one word into
// the other, and gives up with tope + 1 once the limit is passed, so a caller only needs to
// compare with tope. It works on bytes: a letter of two bytes counts as two. «margne» against
// «margen» is 1: at the last cell both pairs cross, and the value is prev2[4] + 1, that is 0 + 1.
int distancia_edicion(std::string_view a, std::string_view b, int tope) {
  const int n = static_cast<int>(a.size());
  const int m = static_cast<int>(b.size());
  // Each letter of difference in length costs at least one insertion or deletion, so such a pair
  // cannot come within the limit and the table need not be built.
  if (std::abs(n - m) > tope) return tope + 1;
  // Three rows stand in for the whole table: the current one, the one above for the ordinary
  // steps, and the one two above for swaps.
  std::vector<int> prev2(m + 1), prev(m + 1), cur(m + 1);
  // First row: from an empty beginning, j insertions reach the first j letters of b.
  for (int j = 0; j <= m; ++j)
    prev[j] = j;
  for (int i = 1; i <= n; ++i) {
    cur[0] = i;
    int fila_min = cur[0];
    for (int j = 1; j <= m; ++j) {
      const int coste = a[i - 1] == b[j - 1] ? 0 : 1;
      // In order: drop a letter of a, add a letter of b, or pair the two letters, free when they
      // are equal.
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + coste});
      // Two neighbours typed in the wrong order count as one slip instead of two substitutions.
      // The cost is taken from before both letters, hence the row two above and the column two
      // back; the guards on i and j keep that cell inside the table.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        cur[j] = std::min(cur[j], prev2[j - 2] + 1);
      fila_min = std::min(fila_min, cur[j]);
    }
    // Stopping here loses nothing. A row's minimum is at most one more than that of the row above,
    // so when this one is past the limit the one above is at least at it, and even a swap from
    // there costs one more.
    if (fila_min > tope) return tope + 1;
    // Turns the rows over without copying: the row above becomes the one two above, the current
    // one becomes the row above, and the oldest is reused as cur, where each cell is overwritten
    // on the next turn.
    std::swap(prev2, prev);
    std::swap(prev, cur);
  }
  // The last swap left the final row in prev, not in cur. The cap keeps the promise that anything
  // over the limit comes back as tope + 1.
  return std::min(prev[m], tope + 1);
}

namespace {

// How far a word may be from the word meant: nothing under four letters (too many short
// words are one letter apart), one slip up to nine letters, two from ten on («pagando» is
// two slips from «palmando» and means something else).
int tolerancia(std::size_t largo) {
  if (largo < 4) return 0;
  return largo <= 9 ? 1 : 2;
}

// Rules out digits and the empty word, nothing else, so «%» passes. The callers stop such words by
// their length.
bool solo_letras(std::string_view w) {
  for (char c : w)
    if (es_cifra(c)) return false;
  return !w.empty();
}

// Replaces each unknown word by the one word of the vocabulary (or of the dishes) it is
// a slip of, when exactly one is nearest within the tolerance.
void corregir(std::vector<Palabra>& w, const std::unordered_set<std::string>& de_platos) {
  // Works in place, one word at a time: known words are left alone, and the rest are compared
  // first with the names of dishes, ingredients and recipes and then with the fixed vocabulary.
  // «facturasion» has eleven letters and so a tolerance of two; «facturacion» lies one away, and
  // the word is replaced. Its cost grows with the words that are not known, as each is compared
  // with the whole list.
  const Vocabulario& voc = vocabulario_fijo();
  for (Palabra& p : w) {
    const std::string& t = p.texto;
    if (p.numero || !solo_letras(t)) continue;
    // Being known anywhere is enough to stay as typed. This test is what keeps a correct but
    // unusual word of the menu from being pulled towards a more common one.
    if (comunes().contains(t) || voc.palabras.contains(t) || de_platos.contains(t)) continue;
    // «polbo» is the Galician «pulpo», not a slip of «pollo».
    if (alias_de_cocina().contains(t)) continue;
    const int tol = tolerancia(t.size());
    if (tol == 0) continue;
    // One more than allowed, so any candidate within the tolerance improves on it, and an equal
    // distance can occur only after a first choice.
    int mejor = tol + 1;
    // Points into the set or the list of candidates. Neither changes during the loop, so the
    // pointer is still good when the word is assigned.
    const std::string* elegido = nullptr;
    bool empate = false;
    // Tries one candidate against the best so far. A strictly nearer one takes its place and
    // clears the tie; a different one at the same distance marks a tie. Candidates under four
    // letters are refused, as they are under the tolerance rule for typed words.
    auto probar = [&](const std::string& cand) {
      if (cand.size() < 4) return;
      const int d = distancia_edicion(t, cand, tol);
      if (d > tol) return;
      // A candidate must keep the first letter unless the slip is a swap of the first two.
      if (cand[0] != t[0] && !(t.size() > 1 && cand[0] == t[1] && cand[1] == t[0]) &&
          !(t[0] == 'b' && cand[0] == 'v') && !(t[0] == 'v' && cand[0] == 'b'))
        return;
      if (d < mejor) {
        mejor = d;
        elegido = &cand;
        empate = false;
      } else if (d == mejor && elegido && *elegido != cand) {
        empate = true;
      }
    };
    // The month's dishes first: in a question that names a dish, «basca» is its «vasca»
    // before it is anything else.
    for (const std::string& cand : de_platos)
      probar(cand);
    // A single nearest name settles the word here, even if the general vocabulary has something
    // nearer still.
    if (elegido && !empate) {
      p.texto = *elegido;
      continue;
    }
    // The best distance and the tie carry over from the names. If two names tied, a vocabulary
    // word has to be strictly nearer to break it; otherwise the word stays as the owner typed it.
    for (const std::string& cand : voc.lista)
      probar(cand);
    if (elegido && !empate) p.texto = *elegido;
  }
}

// Words run together by a phone's dictation or a quick thumb («puntomuerto», «cuantogano»):
// an unknown word that is two known words back to back becomes those two words. Each part
// has two letters or more and one of them four or more, so no short word is cut at random.
void separar_pegadas(std::vector<Palabra>& w, const std::unordered_set<std::string>& de_platos) {
  // Runs before corregir, which might otherwise take a glued pair for a slip of one long word.
  // Words that carry a value, have under five letters, hold digits, are known, or are regional
  // kitchen names pass through unchanged.
  const Vocabulario& voc = vocabulario_fijo();
  // Number words count as known here, though corregir does not look at them: that is what lets
  // «cincoeuros» be cut into «cinco» and «euros».
  auto conocida = [&](const std::string& t) {
    return comunes().contains(t) || voc.palabras.contains(t) || de_platos.contains(t) ||
           numeros_en_letra().contains(t);
  };
  std::vector<Palabra> out;
  out.reserve(w.size());
  for (Palabra& p : w) {
    const std::string& t = p.texto;
    // Under five letters no cut can leave one part of two letters and another of four that are
    // both meant; the cheap tests stand before the lookups.
    if (p.numero || t.size() < 5 || !solo_letras(t) || conocida(t) ||
        alias_de_cocina().contains(t)) {
      out.push_back(std::move(p));
      continue;
    }
    // corte 0 means no cut found, which is unambiguous because cuts start at 2. mejor_min is the
    // length of the shorter half of the best cut so far.
    std::size_t corte = 0, mejor_min = 0;
    for (std::size_t i = 2; i + 2 <= t.size(); ++i) {
      const std::string a = t.substr(0, i), b = t.substr(i);
      // Rejects a cut unless both halves are known and the longer has at least four letters, so
      // two short particles side by side do not count as a glued pair.
      if (std::max(a.size(), b.size()) < 4 || !conocida(a) || !conocida(b)) continue;
      // Among several cuts, the one whose shorter half is longest wins, as a longer word is less
      // likely to be there by chance. «cuantogano» is cut into «cuanto» and «gano», with a shorter
      // half of four. On equal terms the earlier cut stays.
      if (std::min(a.size(), b.size()) > mejor_min) {
        mejor_min = std::min(a.size(), b.size());
        corte = i;
      }
    }
    // «compensando» is a word the cues know by its start, not «com» + «pensando».
    if (corte == 0 || std::any_of(voc.prefijos.begin(), voc.prefijos.end(),
                                  [&](const std::string& f) { return t.starts_with(f); })) {
      out.push_back(std::move(p));
      continue;
    }
    // The halves go in as plain words without a value even when one is a number word; comprender
    // reads the numbers again afterwards.
    out.push_back({t.substr(0, corte), {}, false});
    out.push_back({t.substr(corte), {}, false});
  }
  w = std::move(out);
}

// Reads a name with the same folding and splitting as the question, so the two can be compared
// word by word. Figures, one-letter words, empty words and words of two bytes other than «pa» and
// «vi» are left out. «Tortilla de patatas» gives «tortilla» and «patatas». The result may be
// empty, and such a name matches nothing.
std::vector<std::string> palabras_de_nombre(std::string_view nombre) {
  std::vector<std::string> out;
  for (const Palabra& p : trocear(fold_for_matching(nombre))) {
    if (p.numero || p.texto.size() <= 1) continue;
    if (std::find(std::begin(kVaciasDePlato), std::end(kVaciasDePlato), p.texto) !=
            std::end(kVaciasDePlato) ||
        (p.texto.size() == 2 && p.texto != "pa" && p.texto != "vi"))
      continue;
    out.push_back(p.texto);
  }
  return out;
}

// How well the question names one dish: the number of its telling words found, weak
// words («menú», «día») counted apart.
struct Coincidencia {
  // Found and total counts kept for both kinds of word: the totals let comprender recognise a name
  // made of weak words alone, and let mejor_nombre take points off for strong words not said.
  int fuertes = 0, debiles = 0, total_fuertes = 0, total_debiles = 0;
  // One strong word outweighs nine weak ones, so in practice weak words decide between names that
  // share their strong ones. «menú del día» found whole scores 2, «tortilla» alone 10.
  double puntos() const { return fuertes * 10.0 + debiles; }
};

// The first argument is the word of the question and the second the word of the name; the order
// matters because only the first goes through the short names. Equality is tried before the looser
// comparisons.
bool misma_comida(std::string_view a, std::string_view b) {
  if (a == b) return true;
  if (singular(a) == singular(b)) return true;
  const auto& alias = alias_de_comida();
  if (const auto it = alias.find(a); it != alias.end() && singular(it->second) == singular(b))
    return true;
  return false;
}

// Counts how many words of a name occur anywhere in the question, in any order. Each word of the
// name counts once however often the owner repeats it, and figures of the question are passed
// over.
Coincidencia coincide(const std::vector<std::string>& nombre, const std::vector<Palabra>& w) {
  Coincidencia c;
  for (const std::string& dn : nombre) {
    const bool debil = es_debil(dn);
    (debil ? c.total_debiles : c.total_fuertes)++;
    bool visto = false;
    for (const Palabra& p : w) {
      if (p.numero) continue;
      if (misma_comida(p.texto, dn)) {
        visto = true;
        break;
      }
    }
    if (visto) (debil ? c.debiles : c.fuertes)++;
  }
  return c;
}

// The food the question names (one word or a dish of several), singular or plural; empty
// when it names none.
std::string comida_nombrada(const Pregunta& q) {
  // Follows the order of kComida, not that of the question: with two foods named, the one listed
  // earlier is returned. For a phrase it returns the cue, for a single word the owner's own form
  // of it.
  const std::vector<Palabra>& w = q.palabras();
  // «un bar de pintxos», «las parrillas de la zona»: the kind of place, not a dish asked for.
  auto del_sitio = [&](std::size_t i) {
    static const std::unordered_set<std::string_view> sitios = {
        "bar",    "bares",       "restaurante", "restaurantes", "local",       "locales",
        "sitio",  "sitios",      "taberna",     "tabernas",     "tasca",       "casa",
        "puesto", "chiringuito", "cadena",      "negocio",      "marisqueria", "taqueria"};
    // The two words before must be there, hence the guard on i; a food at the start of the
    // question has no place in front of it.
    return i >= 2 && w[i - 1].texto == "de" && sitios.contains(w[i - 2].texto);
  };
  for (std::string_view f : kComida) {
    if (f.find(' ') != std::string_view::npos) {
      // Phrases are matched as ordinary cues and skip the test for the kind of place, which
      // applies to single words.
      if (q.tiene(f)) return std::string(f);
      continue;
    }
    std::string_view base = f;
    // The star is taken off, not used as a prefix: below the word must be equal to the base or
    // share its singular. «cafe*» takes «cafes» but not «cafeteria», which is not a drink.
    if (!base.empty() && base.back() == '*') base.remove_suffix(1);
    for (std::size_t i = 0; i < w.size(); ++i) {
      const Palabra& p = w[i];
      if (p.numero || del_sitio(i)) continue;
      if (p.texto == base || singular(p.texto) == singular(base)) return p.texto;
    }
  }
  return "";
}

bool explicacion_pedida(const Pregunta& q) {
  // The same cues are written again in comprender for its own explicacion. A change in one place
  // alone would make leer_cocina and the later topics disagree on whether an explanation was asked
  // for.
  return q.alguna({"como calcula*", "como se calcula*", "explica", "explicame", "formula",
                   "de donde sale*", "como has calculado", "como lo calculas", "por que"});
}

// What a question about the kitchen needs from the rest of its reading.
struct LecturaCocina {
  // This and the other references point at comprender's own data and at its per-thread copy of the
  // names, so the struct is good for the one call it is built for. The words are those before
  // regional names are translated.
  const std::vector<Palabra>& w;
  // Settled by comprender before the kitchen's reading; leer_cocina uses it to hand hypothetical
  // changes back to the simulation.
  bool es_whatif;
  // True for a percentage, an amount in euros or cents, or a bare number.
  bool con_cifra;
  bool con_euros;  // the figure is a price, not a percentage
  // A full conditional phrase such as «y si» or «me compensa», kept apart from the bare «si» below
  // because the two weigh differently.
  bool condicional;
  bool si;  // a plain «si» in the question
  // Asked what something means. It keeps «¿qué es el food cost?» out of the cost of a dish unless
  // a cue said only of recipes is there as well.
  bool definir;
  bool explicacion;
  int plato;  // the menu's dish named, -1 when none
  // Words of each dish name, in the order of the menu, so plato is an index into it.
  const std::vector<std::vector<std::string>>& platos;
  // Words of each ingredient's name; a position here is what goes into Comprension::ingrediente.
  const std::vector<std::vector<std::string>>& ingredientes;
  const std::vector<std::vector<std::string>>& recetas;
  // Full names as the caller gave them, for the slot of the answer; de_proveedores holds their
  // words at the same positions.
  const std::vector<std::string>& proveedores;
  const std::vector<std::vector<std::string>>& de_proveedores;
};

// Words of a supplier's name that do not tell one supplier from another.
bool generica_de_proveedor(std::string_view w) {
  static const std::unordered_set<std::string_view> s = {"distribuciones",
                                                         "distribucion",
                                                         "distribuidora",
                                                         "distribuidor",
                                                         "comercial",
                                                         "hermanos",
                                                         "hnos",
                                                         "grupo",
                                                         "sociedad",
                                                         "cooperativa",
                                                         "almacenes",
                                                         "almacen",
                                                         "suministros",
                                                         "productos",
                                                         "alimentacion",
                                                         "alimentos",
                                                         "sl",
                                                         "sa",
                                                         "slu",
                                                         "cb",
                                                         "hijos",
                                                         "casa",
                                                         "la",
                                                         "el"};
  return s.contains(w);
}

// The one supplier the question names, or -1: a word of its name that is not food
// («cárnicas», «martín»), two of its words («rías baixas»), or a food word said of the people
// who sell it («los de pescados»). Food alone («el marisco») names what was bought. -2 when
// the question names several.
int proveedor_nombrado(const LecturaCocina& l, const std::vector<Palabra>& w) {
  // Becomes an index as soon as one supplier qualifies. A second one ends the search with -2, so
  // callers have to tell -1 (none) from -2 (several) and must not use a negative value as an
  // index.
  int elegido = -1;
  for (std::size_t i = 0; i < l.de_proveedores.size(); ++i) {
    int vistas = 0;
    // Set when one word is enough to know the supplier, without a second word of its name.
    bool por_si_sola = false;
    for (const std::string& pw : l.de_proveedores[i]) {
      if (generica_de_proveedor(pw)) continue;
      for (std::size_t k = 0; k < w.size(); ++k) {
        if (w[k].numero || !(w[k].texto == pw || singular(w[k].texto) == singular(pw))) continue;
        ++vistas;
        // Tested with the owner's word and with its singular, because the list has some foods in
        // the singular without a star.
        bool comida = false;
        for (std::string_view f : kIngredienteComun)
          comida = comida || casa_palabra(f, w[k].texto) || casa_palabra(f, singular(w[k].texto));
        // Looks for an article and «de» or «del» right before the word: «los de pescados» speaks
        // of people, while «los pescados» speaks of fish.
        const bool de_la_gente = k >= 2 && (w[k - 1].texto == "de" || w[k - 1].texto == "del") &&
                                 (w[k - 2].texto == "los" || w[k - 2].texto == "el" ||
                                  w[k - 2].texto == "la" || w[k - 2].texto == "las");
        if (!comida || de_la_gente) por_si_sola = true;
        // One hit is enough for this word of the name. Without the break a word said twice would
        // count as two and pass the test below on its own.
        break;
      }
    }
    if (vistas >= 2 || por_si_sola) {
      if (elegido >= 0) return -2;
      elegido = static_cast<int>(i);
    }
  }
  return elegido;
}

// The name that the question names best among `nombres` (their words), and how well: the
// most of its words found, then the fewest of them missing. -1 when none is named.
std::pair<int, double> mejor_nombre(const std::vector<std::vector<std::string>>& nombres,
                                    const std::vector<Palabra>& w) {
  // The index goes with the score so that leer_cocina can weigh an ingredient against a dish and a
  // recipe. -1 comes with 0 points.
  int mejor = -1;
  double puntos = 0;
  for (std::size_t i = 0; i < nombres.size(); ++i) {
    const Coincidencia k = coincide(nombres[i], w);
    // A name known by weak words alone does not count here, unlike in comprender, where a dish
    // such as «Menú del día» may be recognised by them.
    if (k.fuertes == 0) continue;
    // Half a point off for each strong word not said, too little to outweigh a word found. For
    // «tortilla», a recipe called «Tortilla» scores 10 and «Tortilla de patatas» 9.5, so the plain
    // one wins.
    const double p = k.puntos() - 0.5 * (k.total_fuertes - k.fuertes);
    if (p > puntos) {
      puntos = p;
      mejor = static_cast<int>(i);
    }
  }
  return {mejor, puntos};
}

// Reads a question about supplier prices, recipes or the margin the rises take. The cues
// are said in the past («me ha subido», «cuánto me cuesta hacer»), so a change the owner
// wonders about stays a what-if, and the month's own topics (rent, sales, staff) stay theirs.
bool leer_cocina(const LecturaCocina& l, Comprension& c) {
  // A chain of tests in order of certainty: margin, cost of a named dish, price of an ingredient,
  // cost of recipes, and general rises. The first that holds fills in c and returns true. False
  // leaves c as it came, and comprender goes on with the other topics. The words are copied
  // because the regional names are translated here for the kitchen alone.
  std::vector<Palabra> w = l.w;
  for (Palabra& p : w)
    if (const auto it = alias_de_cocina().find(p.texto); it != alias_de_cocina().end())
      p.texto = std::string(it->second);
  const Pregunta q(w);

  // «facturas con precios más altos», «qué aumentó en los remitos»: rises the invoices show.
  const bool en_facturas =
      q.alguna({"factura*", "albaran*", "remito*", "proveedor*", "compra*", "genero"});
  // «más altos» or «vienen más» speak of prices only beside a word for invoices, suppliers or
  // purchases; alone, «vienen más» may be about clients.
  const bool ya_subido =
      q.alguna(kYaSubido) ||
      (en_facturas && q.alguna({"mas alt*", "mas elevad*", "aumento", "vinieron mas", "vienen mas",
                                "llegaron mas", "precios mas"}));
  const bool ya_bajado = q.alguna(kYaBajado);
  const bool pasado = ya_subido || ya_bajado;
  // «me han subido el aceite un 12 %» tells what the invoices show; «si me sube un 12 %»
  // wonders, and so does a new price for a dish of the menu («…a 13 euros porque todo ha
  // subido»).
  const bool hecho_contado = pasado && !l.condicional && !l.si && !l.con_euros && l.plato < 0;
  // Leaves two kinds of what-if to the simulation: a change with a figure that is not told as a
  // fact, and a conditional about something that has not happened. «si sube el aceite un 10 %»
  // leaves here. «me han subido el aceite un 12 %» stays, because it is in the past, has no «si»
  // and names neither euros nor a dish.
  if (l.es_whatif && ((l.con_cifra && !hecho_contado) || (l.condicional && !pasado))) return false;

  // Uses the translated words, so «oli» finds an ingredient called «Aceite». The score is kept to
  // settle whether a shared word means the ingredient or a dish.
  const auto [ingrediente, puntos_ingrediente] = mejor_nombre(l.ingredientes, w);
  // Plain names, not a structured binding: the choices below capture them.
  const auto mejor_receta = mejor_nombre(l.recetas, w);
  const auto receta = mejor_receta.first;
  const auto puntos_receta = mejor_receta.second;
  // Scored again with the translated words and without the half points that mejor_nombre takes off
  // for missing ones, so a dish named in part keeps 10 per strong word where a recipe of the same
  // name gets a little less.
  const double puntos_plato = l.plato >= 0 ? coincide(l.platos[l.plato], w).puntos() : 0;
  const bool plato_nombrado = l.plato >= 0 || receta >= 0;
  // Food the owner names that is neither on the menu nor in the kitchen.
  std::string comida;
  // With a known ingredient there is nothing left to guess. Otherwise a prepared food is looked
  // for first, unless a dish is already named, and then a common ingredient.
  if (ingrediente < 0) {
    if (!plato_nombrado) comida = comida_nombrada(q);
    if (comida.empty()) {
      for (std::string_view f : kIngredienteComun) {
        if (q.tiene(f)) {
          // Copies the owner's own form of the word, since the cue may be a prefix. The loop does
          // not stop at the first match, so the last word that fits the cue is the one kept.
          for (const Palabra& p : w)
            if (casa_palabra(f, p.texto)) comida = p.texto;
          break;
        }
      }
    }
  }
  const bool personal = q.alguna(kPersonal);
  // «lo que me venden los proveedores» is what he buys, not his sales.
  const bool ajeno = (q.alguna(kNoEsCocina) &&
                      !q.alguna({"me venden", "me vende", "me lo vend*", "me la vend*",
                                 "me los vend*", "me las vend*", "me estan vend*", "lo estan vend*",
                                 "la estan vend*", "los estan vend*", "las estan vend*"})) ||
                     personal;
  // The menu or the recipes as a whole, or some dish among them not named; together with a word
  // for suppliers or rises it turns into a question on which dishes lose margin.
  const bool platos_en_general =
      q.alguna({"platos", "recetas", "que plato", "que receta", "algun plato", "cada plato",
                "cual* plato", "el plato mas"});
  // The cause the owner gives: what the suppliers charge now.
  const bool por_proveedores = ya_subido || q.alguna({"proveedor*",
                                                      "subida*",
                                                      "aumento*",
                                                      "alza*",
                                                      "inflacion",
                                                      "insumo*",
                                                      "facturas nuevas",
                                                      "nuevas facturas",
                                                      "ultimas facturas",
                                                      "nuevos costes",
                                                      "costes nuevos",
                                                      "precios nuevos",
                                                      "nuevos precios",
                                                      "lo que vale ahora",
                                                      "lo que me vale ahora",
                                                      "lo que cuesta ahora",
                                                      "lo que me cuesta ahora",
                                                      "lo que pago ahora",
                                                      "como esta ahora",
                                                      "como esta el",
                                                      "como esta la"});
  // A word of the margin or of the price to charge, beyond the cost itself.
  const bool de_margen = q.alguna(
      {"margen",          "pierd*", "perd*",           "cobrar",  "cobro",    "poner",     "pongo",
       "subir*",          "subo",   "mantener",        "rentab*", "compens*", "a cuenta",  "pvp",
       "precio de venta", "peor",   "menos que antes", "afecta*", "afectad*", "dej* menos"});
  // Many of these cues also fit dishes («precio del», «cuanto vale»). Alone the match leads to an
  // ingredient only when no dish is named; precio_fuerte below lifts that condition.
  const bool precio_de_compra = q.alguna(kPrecioDeIngrediente);
  const bool unidad = q.alguna(kUnidadDeCompra);
  // Covers cost words in general, most of them usable for other things too, so it is combined with
  // a named dish, a food or a unit before it decides.
  const bool coste_de_plato = q.alguna(kCosteDePlato);
  // A strong cue for one ingredient's price beats a dish that shares its word («¿a cómo está
  // la merluza?»); a weak one («precio del pulpo») leaves the dish its question.
  const bool precio_fuerte =
      unidad || q.alguna({"a cuanto esta*", "a como esta*",   "a cuanto va",   "a como va",
                          "cobran",         "me cobra*",      "le pago",       "cuanto pago por",
                          "ultimo precio",  "a que precio",   "precio actual", "me esta llegando",
                          "me llega*",      "viene mas car*", "preu*",         "cuanto esta*",
                          "cobrando",       "me la dej*",     "me lo dej*",    "me las dej*",
                          "me los dej*",    "how much",       "price of"}) ||
      // The invoices and the people who charge it: the ingredient, not the dish.
      q.alguna({"a como van",       "a cuanto van",    "a quant va*",      "a quant esta*",
                "quant val*",       "quant em cobren", "a como me esta*",  "a cuanto me esta*",
                "me esta saliendo", "a cuanto me lo*", "a cuanto me la*",  "a como me lo*",
                "a como me la*",    "cuanto pago",     "pagando",          "ultima factura",
                "ultimas facturas", "en factura*",     "en los albaranes", "me facturan"}) ||
      // «que precio tiene la leche entera»: the ingredient named better than any dish.
      (ingrediente >= 0 && puntos_ingrediente > std::max(puntos_plato, puntos_receta));
  // What one named dish costs to make, asked with no word of margin: «con los precios de
  // ahora» dates the cost, it does not ask for the margin.
  const bool coste_sin_margen = plato_nombrado && coste_de_plato && !de_margen;
  // A dish's cost said of the dish itself («por plato», «hacer las croquetas»).
  const bool coste_del_plato_fuerte =
      coste_sin_margen &&
      q.alguna({"por plato", "por racion", "el plato", "la racion", "una racion", "cada racion",
                "hacer", "prepara*", "elaborar", "sacar", "que lleva*", "costando*", "fer",
                "en genero", "se me va en", "desglose", "con su precio"});

  // Picks between a recipe and a dish of the menu, and the recipe wins on equal points. One of the
  // two slots stays at -1, or both do when the question names neither.
  auto elegir_plato = [&] {
    if (receta >= 0 && puntos_receta >= puntos_plato) {
      c.receta = receta;
      c.plato = -1;
    } else {
      c.plato = l.plato;
    }
  };

  // The dishes a rise leaves with less margin.
  const bool margen =
      !(personal && !pasado) && !coste_sin_margen &&
      ((q.alguna(kPierdeMargen) &&
        (pasado || plato_nombrado ||
         q.alguna({"margen", "cuenta", "coste real", "costo real", "tengo", "proveedor*", "subida*",
                   "precio*", "coste*", "costo*", "receta*"}))) ||
       // «¿tengo que subir el arroz con bogavante con lo que vale ahora el bogavante?»
       (plato_nombrado && por_proveedores &&
        q.alguna({"tengo que subir*", "hay que subir*", "deberia subir*", "debo subir*", "subirlo",
                  "subirla", "lo subo", "la subo", "cobrar", "margen", "rentab*", "pvp",
                  "precio de venta"})) ||
       // «qué platos tienen el food cost disparado por los proveedores»
       (platos_en_general && por_proveedores && !q.alguna({"que ingredientes", "que productos"}) &&
        (de_margen || coste_de_plato || q.alguna({"dispar*", "mas car*", "encarec*"}))) ||
       (platos_en_general && ya_subido && !q.alguna({"que ingredientes", "que productos"})) ||
       (ya_subido && plato_nombrado && ingrediente >= 0 &&
        q.alguna({"cobrar", "cobro", "poner", "pongo", "rentable*", "margen"})) ||
       (q.alguna({"recetas", "platos"}) && q.alguna({"cuestan mas", "cuesta mas", "mas caros"})) ||
       // «¿qué platos tengo que subir?»: the dishes whose price no longer keeps the margin.
       (platos_en_general && !l.con_cifra &&
        q.alguna({"tengo que subir*", "hay que subir*", "deberia subir*", "debo subir*",
                  "tendria que subir*", "les subo", "subirle*", "encarecer"})));
  // Turns away «¿cómo me afecta…?» when nothing says that prices have risen and neither «subida»
  // nor «proveedor» is named: that is a change still being wondered about, and the topics after
  // this one may read it.
  if (margen &&
      !(q.alguna({"afecta*", "afectad*"}) && !pasado && !q.alguna({"subida*", "proveedor*"}))) {
    c.tema = Tema::cocina_margen;
    c.ingrediente = ingrediente;
    // With «afecta» the ingredient may be the subject: in «a qué platos afecta la subida del
    // aceite» the oil stays unless a dish is named with more points. Without «afecta» a named dish
    // or recipe is taken at once.
    if (plato_nombrado &&
        (l.plato < 0 || puntos_plato > puntos_ingrediente || !q.alguna({"afecta*", "afectad*"})))
      elegir_plato();
    // The answer is about one thing, so choosing a dish or a recipe clears the ingredient that
    // shares its word.
    if (c.receta >= 0 || c.plato >= 0) c.ingrediente = -1;
    return true;
  }

  // What one dish costs, said of the dish even when it shares its word with an ingredient.
  if (coste_del_plato_fuerte && !l.definir && !q.alguna({"alquiler*", "personal"})) {
    // Stands before the tests on ingredients: «¿cuánto me cuesta hacer las croquetas de jamón?» is
    // about the dish even when ham is an ingredient of the kitchen with a price of its own.
    c.tema = Tema::cocina_receta;
    elegir_plato();
    return true;
  }

  // An ingredient asked of the supplier who sells it («a cuánto me vende el pulpo Mariscos
  // Rías Baixas», «la merluza que me trae Pescados del Cantábrico»): its price, not the dish
  // that shares its word.
  if (ingrediente >= 0 && !ajeno && !l.es_whatif &&
      !q.alguna(
          {"el plato", "la racion", "por plato", "por racion", "hacer", "preparar", "elaborar"}) &&
      (proveedor_nombrado(l, w) >= 0 ||
       q.alguna({"me vende*", "me lo vende*", "me la vende*", "me trae*", "me lo trae*",
                 "me la trae*", "me sirve*", "me lo sirve*", "me la sirve*", "me suministra*"}))) {
    // The exclusions in the condition matter: a portion or a verb of cooking points to the dish, a
    // what-if to the simulation, and staff, rent or sales to their own topics.
    c.tema = Tema::cocina_ingrediente;
    c.ingrediente = ingrediente;
    return true;
  }

  // One supplier's rises: «qué me han subido los de pescados».
  if (ingrediente < 0 && !plato_nombrado && !ajeno && (pasado || precio_de_compra)) {
    // Two negative results with different meanings: -1 goes on to the next tests, while -2 is
    // answered with all the rises and leaves the supplier slot empty.
    if (const int p = proveedor_nombrado(l, w); p != -1) {
      // Several suppliers named («los de pescados y los de mariscos»): every rise.
      c.tema = Tema::cocina_subidas;
      if (p >= 0) c.proveedor = l.proveedores[static_cast<std::size_t>(p)];
      return true;
    }
  }

  // One ingredient's price. A food word the kitchen does not know («pescados») in a question
  // about what went up in general is not one ingredient.
  const bool en_general =
      ingrediente < 0 &&
      q.alguna({"que productos", "que ingredientes", "que cosas", "que genero", "que insumos",
                "cuales", "que ha", "que me ha", "lo que", "algo"});
  // «me han subido los pescados y los mariscos»: a kind of food that has gone up is what he
  // buys of that kind, not one ingredient.
  const bool de_una_clase = pasado && Pregunta({Palabra{comida, {}, false}})
                                          .alguna({"pescado*", "marisco*", "carne*", "verdura*",
                                                   "fruta*", "genero", "producto*"});
  // A known ingredient is enough. A food the kitchen does not have counts only when the question
  // is neither about rises in general nor about a whole class such as fish.
  const bool de_un_ingrediente =
      ingrediente >= 0 || (!comida.empty() && !en_general && !de_una_clase);
  // Three ways in: a cue of purchase price, which has to be a strong one if a dish is named too; a
  // change already past with no word of cost; or a unit such as the kilo together with a word of
  // cost. «¿cuánto me cuesta el litro de leche?» comes in by the last.
  if (de_un_ingrediente && !ajeno &&
      ((precio_de_compra && (precio_fuerte || !plato_nombrado)) || (pasado && !coste_de_plato) ||
       (unidad && coste_de_plato))) {
    c.tema = Tema::cocina_ingrediente;
    c.ingrediente = ingrediente;
    // An ingredient the kitchen does not have: its index stays at -1 and the owner's word is
    // handed over, so the answer can name what was asked for.
    if (ingrediente < 0) c.plato_pedido = comida;
    return true;
  }

  // What one dish costs to make. «la tortilla de patatas» names a dish, not the potato.
  if (comida.empty() && !plato_nombrado && q.alguna(kRecetaConCoste)) comida = comida_nombrada(q);
  // «el coste por ración de toda la carta»: a portion, not a dish.
  if (comida == "racion de" || comida == "tapa de") comida.clear();
  if ((plato_nombrado || !comida.empty()) && coste_de_plato &&
      !(l.definir && !q.alguna(kRecetaConCoste)) && !q.alguna({"alquiler*", "personal"})) {
    // Comes after the ingredients, so the looser wording of a dish's cost is taken here once a
    // purchase price has been ruled out. A food not on the menu goes into plato_pedido when
    // neither dish nor recipe is chosen.
    c.tema = Tema::cocina_receta;
    elegir_plato();
    if (c.receta < 0 && c.plato < 0) c.plato_pedido = comida;
    return true;
  }

  // What every recipe costs.
  if (!plato_nombrado && !l.definir && !l.explicacion &&
      (q.alguna(kRecetaConCoste) || (q.alguna({"receta*"}) && coste_de_plato) ||
       (q.alguna({"todos mis platos", "todos los platos", "todas mis recetas",
                  "cada cosa de la carta"}) &&
        coste_de_plato))) {
    // No dish is named at this point, so the cost cues can only be about the recipes as a set.
    // Definitions and explanations are left for comprender.
    c.tema = Tema::cocina_recetas;
    return true;
  }

  // What went up this month.
  if (ya_subido && !ajeno && !(l.explicacion && !q.alguna(kCompras)) &&
      (!q.alguna({"mas car*"}) || q.alguna(kCompras))) {
    // The general list of rises, last but one because kYaSubido matches so much. «más caro» alone
    // is not enough: a word for purchases must go with it, since it may be said of the owner's own
    // prices.
    c.tema = Tema::cocina_subidas;
    return true;
  }
  if ((q.alguna({"alerta*", "aviso*"}) ||
       q.alguna({"cambio* de precio*", "cambiado de precio*", "cambiado los precios"})) &&
      q.alguna({"proveedor*", "de precios", "precios de", "ingrediente*", "factura*", "albaran*",
                "producto*"})) {
    // An alert or a changed price is a question for the kitchen only with suppliers, ingredients,
    // products or invoices beside it; a bare «¿tengo alertas?» goes on to the general alerts.
    c.tema = Tema::cocina_subidas;
    return true;
  }
  // Nothing has been written to c on the way here, as the branches that fill it return true;
  // comprender can carry on with it.
  return false;
}

}  // namespace

// Reads the question in three stages: it normalises the words, fills the slots (dish, figures,
// directions, staff change) and then runs down the topics from the most telling to the least,
// returning at the first that holds. Moving a block changes which topic wins for questions that
// match several. plato, ingrediente and receta in the result are indexes into the lists passed in,
// so they hold for those lists and in that order.
Comprension comprender(std::string_view mensaje, const std::vector<std::string>& platos,
                       const std::vector<std::string>& ingredientes,
                       const std::vector<std::string>& recetas,
                       const std::vector<std::string>& proveedores) {
  Comprension c;
  // A question that one of the keyword topics answers as it stands.
  const auto al_tema = [&c](Intencion tema) {
    // Used for topics with no Tema of their own. It returns a copy of c, so the texts and slots
    // read so far go with it.
    c.descrita = tema;
    c.tema = Tema::descrito;
    return c;
  };
  // Folded once for the question, with the same function that palabras_de_nombre applies to the
  // names; the comparison of the two depends on that.
  const std::string plegado = fold_for_matching(mensaje);

  // The dishes' own words are vocabulary too: «merluza a la basca» is the «vasca». They are
  // read again only when the menu's names change (a question after another on the same
  // menu reuses them), so a long menu costs one comparison of names per question.
  struct PalabrasDeCarta {
    // The names as last received, kept whole to be compared with the next call's. They are the key
    // that tells whether the split words below are still good.
    std::vector<std::string> platos;
    // One entry per dish, empty if its name has no usable word, so that a position here is a
    // position in the menu.
    std::vector<std::vector<std::string>> nombres;
    // The strong words of four letters or more from dishes, ingredients and recipes together.
    // corregir takes them as targets and separar_pegadas as known halves.
    std::unordered_set<std::string> de_platos;
    // The kitchen's names, read the same way.
    std::vector<std::string> ingredientes, recetas, proveedores;
    // Parallel to the name lists above: entry i holds the words of name i.
    std::vector<std::vector<std::string>> de_ingredientes, de_recetas, de_proveedores;
  };
  // One copy per thread, so no lock is needed and two threads serving different restaurants do not
  // overwrite each other. The references taken from it below are used within this call; the next
  // call on the thread may rebuild it.
  thread_local PalabrasDeCarta carta;
  // Compares the contents, not the addresses, so a caller may rebuild equal lists for each
  // question without forcing a new reading. A change of order counts as a change, as it must,
  // because the results are indexes.
  if (carta.platos != platos || carta.ingredientes != ingredientes || carta.recetas != recetas ||
      carta.proveedores != proveedores) {
    carta.platos = platos;
    carta.ingredientes = ingredientes;
    carta.recetas = recetas;
    carta.proveedores = proveedores;
    carta.nombres.clear();
    carta.de_platos.clear();
    carta.de_ingredientes.clear();
    carta.de_recetas.clear();
    carta.de_proveedores.clear();
    carta.nombres.reserve(platos.size());
    // Adds one entry per name, even an empty one, which keeps the indexes in step with the
    // caller's list. Weak words such as «menu» stay in the entry but are not offered as
    // corrections.
    auto leer = [&](const std::vector<std::string>& de, std::vector<std::vector<std::string>>& en) {
      for (const std::string& n : de) {
        en.push_back(palabras_de_nombre(n));
        for (const std::string& w : en.back())
          if (w.size() >= 4 && !es_debil(w)) carta.de_platos.insert(w);
      }
    };
    leer(platos, carta.nombres);
    leer(ingredientes, carta.de_ingredientes);
    leer(recetas, carta.de_recetas);
    // Suppliers' names are read for the slot only: «Frutas Paco» is no word to correct to.
    for (const std::string& n : proveedores)
      carta.de_proveedores.push_back(palabras_de_nombre(n));
  }
  const std::vector<std::vector<std::string>>& nombres = carta.nombres;
  const std::unordered_set<std::string>& de_platos = carta.de_platos;

  // Numbers are read before the later steps so that a number word is already a figure when
  // corregir arrives; as a plain unknown word it could be taken for a slip of something else.
  std::vector<Palabra> w = leer_numeros(trocear(plegado));
  separar_pegadas(w, de_platos);
  // The second reading is for words that were just parted: «cincoeuros» becomes «cinco» and
  // «euros», and only now can «cinco» turn into 5 and be paired with its unit.
  w = leer_numeros(std::move(w));
  // Comes last, when glued words have been parted and numbers read, so that it sees only the words
  // still unknown.
  corregir(w, de_platos);
  // alias_de_cocina also knows these two, but that table works inside leer_cocina; here the change
  // reaches all topics and the joined text.
  for (Palabra& p : w) {
    if (p.texto == "dishes") p.texto = "platos";
    if (p.texto == "dish") p.texto = "plato";
  }
  // The corrected words joined by single spaces. This is the text that para_manejador starts from.
  for (const Palabra& p : w) {
    if (!c.texto.empty()) c.texto.push_back(' ');
    c.texto += p.texto;
  }
  // Takes its own copy of the words. w is still used below for positions and figures, and from
  // here on it must not change or the two would disagree.
  const Pregunta q(w);
  // Thanks and goodbyes: a friendly line, not the list of what was not understood.
  {
    static const std::unordered_set<std::string_view> cortesia = {
        "gracias", "muchas",  "vale",   "ok",    "okey", "perfecto", "genial",    "adios",
        "hasta",   "luego",   "chao",   "bien",  "de",   "nada",     "entendido", "estupendo",
        "merci",   "gracies", "thanks", "thank", "you",  "bye",      "fenomenal", "buenisimo"};
    // Starts false for a question with no words, so an empty message does not count as a goodbye.
    // One word outside the set, or one figure, is enough to make it an ordinary question:
    // «gracias, ¿y el stock?» goes on.
    bool solo_cortesia = !w.empty();
    for (const Palabra& p : w)
      solo_cortesia = solo_cortesia && !p.numero && cortesia.contains(p.texto);
    // «bien», «de» and «nada» are words of courtesy only in company. Without them the message is
    // taken at once; with them the next test asks for a clear word too, so «bien, gracias» passes
    // and a bare «nada» does not.
    if (solo_cortesia && !q.alguna({"bien", "de", "nada"})) {
      c.tema = Tema::cortesia;
      return c;
    }
    if (solo_cortesia && q.alguna({"gracias", "adios", "vale", "ok", "perfecto", "genial"})) {
      c.tema = Tema::cortesia;
      return c;
    }
  }
  // The keyword topics' own variant tests («mejor», «elimino», «reducir»…) read the
  // question with the owner's words put in the keywords' terms.
  c.para_manejador = c.texto;
  for (const Sinonimo& s : sinonimos()) {
    // One key per entry however many of its cues match. The test is on the owner's words, so a key
    // just added cannot set off another entry.
    if (q.alguna(s.cues)) {
      c.para_manejador.push_back(' ');
      c.para_manejador += s.clave;
    }
  }

  // --- Slots -----------------------------------------------------------------------
  // The dish named: the best match on its telling words.
  int mejor_plato = -1;
  double mejor_puntos = 0;
  // True when the best dish was reached by weak words that do not make up its name, such as «menú»
  // for «Menú del día». Later branches then treat the question as naming no dish, except when
  // money or a bare figure is given.
  bool solo_debil = false;
  for (std::size_t i = 0; i < nombres.size(); ++i) {
    const Coincidencia k = coincide(nombres[i], w);
    const bool valido =
        k.fuertes > 0 || (k.total_fuertes == 0 && k.debiles == k.total_debiles && k.debiles >= 2);
    // Found by weak words alone. It is passed over if the name is valid anyway, and otherwise
    // earns half its points, so «menú» gets 0.5 for «Menú del día» against the 2 of the full name.
    const bool debil = k.fuertes == 0 && k.debiles > 0;
    const double puntos = valido ? k.puntos() : (debil ? k.puntos() * 0.5 : 0);
    // Strictly greater, so on equal points the dish that comes first in the menu stays. Words of
    // the name not said take nothing off here.
    if (puntos > mejor_puntos) {
      mejor_puntos = puntos;
      mejor_plato = static_cast<int>(i);
      solo_debil = !valido;
    }
  }

  // A figure with its unit.
  std::optional<double> porcentaje, euros, centimos, numero_suelto;
  bool porcentaje_negativo = false;
  // The word after a figure says what it is, and the first figure of each kind is kept. In «subo
  // la paella de 12 a 14 euros» the 12 is followed by «a» and becomes the bare number, while the
  // 14 goes to euros, which the dish branch looks at first.
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (!w[i].numero) continue;
    const std::string_view sig = i + 1 < w.size() ? std::string_view(w[i + 1].texto) : "";
    const std::string_view sig2 = i + 2 < w.size() ? std::string_view(w[i + 2].texto) : "";
    if (sig == "%") {
      if (!porcentaje) {
        porcentaje = *w[i].numero;
        // The sign is stored with the percentage that was accepted, replacing what an earlier bare
        // number may have left.
        porcentaje_negativo = w[i].negativo;
      }
    } else if (sig == "euros" || sig == "euro" || sig == "eur" || sig == "pavos" ||
               sig == "eurillos" || (sig == "e" && sig2.empty())) {
      // A lone «e» is read as euros only at the very end of the question, since elsewhere it is a
      // conjunction.
      if (!euros) euros = *w[i].numero;
    } else if (sig == "centimos" || sig == "cts" || sig == "cent" || sig == "centims") {
      // Stored in euros: 50 cents become 0.5.
      if (!centimos) centimos = *w[i].numero / 100;
    } else if (!numero_suelto) {
      numero_suelto = *w[i].numero;
      // The bare number uses the same flag, because it may stand in for a percentage below.
      if (!porcentaje_negativo) porcentaje_negativo = w[i].negativo;
    }
  }

  // Both directions may hold at once, as in «si subo precios y pierdo clientes»; the branches
  // below settle that case by case.
  const bool sube = q.alguna(kSube);
  const bool baja = q.alguna(kBaja);

  // --- Intent, from the most telling cue to the least ---------------------------------
  // A plain «si» is a what-if only with a figure or a lever and a direction: «¿cuál es mi
  // ROI si pierdo dinero?» asks for the ROI.
  const bool condicional = q.alguna(kCondicional);
  const bool si_suelto = q.tiene("si");
  const bool palanca_nombrada = q.alguna(kPalancaPrecios) || q.alguna(kPalancaMateria) ||
                                q.alguna(kPalancaClientes) || q.alguna(kPersonal) ||
                                q.alguna({"alquiler*", "renta", "luz", "suministro*", "seguros"});
  const bool personal = q.alguna(kPersonal);
  // The verbs alone are too general, hence the second condition: a staff word in the question, or
  // the verb for hiring itself.
  bool contratar = q.alguna(kContratar) && (personal || q.tiene("contrat*"));
  bool despedir = q.alguna(kDespedir) && (personal || q.tiene("despid*"));
  // «quito dos camareros», «meto tres extras»: a count of people after a staff verb.
  for (std::size_t i = 1; i + 1 < w.size(); ++i) {
    // Asks whether the word after the figure is staff by making a question of that single word.
    // The loop starts at 1 and stops one short of the end, so there is a word on either side.
    if (!w[i].numero || !Pregunta({w[i + 1]}).alguna(kPersonal)) continue;
    const std::string& v = w[i - 1].texto;
    // Compared by their beginnings, so «contrato», «contratamos» and «contratar» all count. The
    // short verbs are compared whole, because «met» would also begin other words.
    if (v.starts_with("contrat") || v.starts_with("fich") || v == "meto" || v == "meter" ||
        v == "anado" || v == "sumo")
      contratar = true;
    if (v.starts_with("quit") || v.starts_with("ech") || v.starts_with("despid") ||
        v.starts_with("prescind") || v.starts_with("sobr"))
      despedir = true;
  }
  // «what is my net profit» asks for the owner's own figure, not what a term means.
  const bool definir = q.alguna(kDefinir) && !q.alguna({"what is my", "what s my", "whats my",
                                                        "what are my", "what is our"});

  auto fuera_de_ambito = [&] {
    // Gathers the subjects the chatbot does not answer. It is written as a function and called
    // after the kitchen's reading, because several of its cues, such as «receta*», would otherwise
    // take kitchen questions.
    if (q.alguna(kIvaPago) || q.alguna(kImpuestos) || q.alguna(kTiempoMeteo) || q.alguna(kReceta) ||
        q.alguna(kDeporte) || q.alguna(kOtrosFuera))
      return true;
    return q.alguna(kLaboral);
  };

  // A change the owner wonders about ("y si…", "si subo…", "contratar otro camarero").
  const bool cambio_con_cifra = (porcentaje || euros || centimos) && (sube || baja);
  // Routes to a what-if: a conditional phrase with a direction, a figure, a scenario word or a
  // staff change; a bare «si» with a figure, or with a direction and a lever; a hire; a dismissal
  // with «ahorr*» or «si»; a direction with a percentage or money; or a named dish with money or a
  // bare number and a verb of pricing. A definition with no percentage, euros or bare number is
  // kept out first, so «¿qué es la simulación?» is answered as a term.
  const bool es_whatif =
      !(definir && !porcentaje && !euros && !numero_suelto) &&
      ((condicional && (sube || baja || porcentaje || euros || centimos || numero_suelto ||
                        q.alguna({"simula*", "escenario*", "what if"}) || contratar || despedir)) ||
       (si_suelto && (porcentaje || euros || centimos || numero_suelto ||
                      ((sube || baja) && palanca_nombrada))) ||
       contratar || (despedir && q.alguna({"ahorr*", "si"})) || cambio_con_cifra ||
       (mejor_plato >= 0 && (euros || centimos || numero_suelto) &&
        q.alguna({"pongo", "poner", "cobro", "cobrar", "cambio", "dejo", "sub*", "baj*", "vendo",
                  "vender", "cobrara", "pusiera", "cobrase", "pujo", "apujo"})));

  // Closing one day a week («¿y si cierro los lunes?»): the simulation has no lever for it.
  if (q.alguna({"cierro", "cerrar", "cerramos", "cerrando", "cierre", "dejo de abrir",
                "dejar de abrir", "no abro", "no abrir", "no abrimos", "chapo", "chapar"}) &&
      q.alguna({"lunes", "martes", "miercoles", "jueves", "viernes", "sabado*", "domingo*",
                "un dia", "dia libre", "dia de descanso", "a la semana", "por semana",
                "descanso semanal"})) {
    // Returned whether or not the question counts as a what-if. The day is what matters: «cierro»
    // with no day or weekly rest goes on, and may be read as a question on whether the business
    // pays, since kBeneficio lists it too.
    c.partida = "el cierre de un día";
    c.tema = Tema::whatif_no_simulable;
    return c;
  }

  // What the utilities cost: «¿cuánto me gasto en luz, agua y gas?» (not the mineral water).
  if (!es_whatif && !condicional && !si_suelto &&
      q.alguna({"luz", "electricidad", "gas", "suministro*", "energia", "factura de la luz"}) &&
      q.alguna({"cuanto*", "gasto", "gasta*", "pago", "pagando", "me sale", "se me va", "factura*",
                "how much"})) {
    // Hypothetical questions are kept out, so «¿y si sube la luz?» gets to the what-if branch and
    // is told that there is no lever for it.
    c.tema = Tema::suministros;
    return c;
  }

  // My prices against the places around («lo que cobran los bares de la zona»): the price
  // analysis, not what the suppliers charge.
  if (!es_whatif && mejor_plato < 0 &&
      q.alguna({"bares", "restaurantes", "competencia", "la zona", "de la zona", "el barrio",
                "mi barrio", "vecinos", "otros locales", "otros sitios", "los de al lado"}) &&
      q.alguna({"cobr*", "precio*", "caro", "caros", "barato*", "por encima", "por debajo"}) &&
      !q.alguna({"proveedor*", "factura*", "albaran*", "compra*", "genero"})) {
    // The condition asks for no dish, a word for the places around and a word of price, with
    // nothing about purchases; without that last part «lo que cobran los proveedores de la zona»
    // would come here.
    return al_tema(Intencion::precios);
  }

  // The braces fill LecturaCocina by position, so the order has to follow its members. Several
  // neighbours are bool, and two swapped ones would still compile. A dish known by weak words
  // alone is passed as -1, because in the kitchen's reading it would count as named and outweigh
  // an ingredient.
  if (leer_cocina(
          {w, es_whatif, porcentaje || euros || centimos || numero_suelto,
           (euros || centimos) && !porcentaje, condicional, si_suelto, definir,
           explicacion_pedida(q), mejor_plato >= 0 && !solo_debil ? mejor_plato : -1, nombres,
           carta.de_ingredientes, carta.de_recetas, carta.proveedores, carta.de_proveedores},
          c))
    return c;

  if (fuera_de_ambito() && !(es_whatif && !q.alguna(kTiempoMeteo) && !q.alguna(kReceta) &&
                             !q.alguna(kDeporte) && (condicional && !q.alguna(kImpuestos)))) {
    // Gets here unless the question is a conditional what-if free of weather, recipes, sport and
    // taxes. «¿y si subo los sueldos un 5 % por convenio?» matches the labour cues, but it is such
    // a what-if and goes on to the simulation.
    c.tema = Tema::fuera_de_ambito;
    return c;
  }

  // Asked how a figure is worked out: the keyword topic of explanations, except a "why"
  // about losing or making money, which is a question about the profit.
  const bool explicacion =
      q.alguna({"como calcula*", "como se calcula*", "explica", "explicame", "formula",
                "de donde sale*", "como has calculado", "como lo calculas", "por que"});

  if (es_whatif) {
    // A number with no unit is taken for a percentage: «si subo los precios 5» means 5 %. It stays
    // empty when the question has only euros or cents.
    c.porcentaje = porcentaje ? porcentaje : numero_suelto;
    // «200 clientes más»: a number of people, not a percentage.
    if (!porcentaje) {
      // Looks for a figure right before a word for clients. The same number is already in
      // c.porcentaje from the line above; clientes_absolutos tells that it counts people, and the
      // range check further down lets it through for that reason.
      for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        if (w[i].numero &&
            Pregunta({w[i + 1]})
                .alguna({"client*", "comensal*", "cubierto*", "personas", "clientela"})) {
          c.clientes_absolutos = *w[i].numero;
          break;
        }
      }
    }
    // The sign matters only when a percentage or a bare number is there to carry it; an amount of
    // money alone leaves this false.
    bool negativo = porcentaje ? porcentaje_negativo : (numero_suelto && porcentaje_negativo);
    // A dish named with no figure: the question is about the dish («¿lo tengo que subir?»).
    if (mejor_plato >= 0 && !solo_debil && !porcentaje && !euros && !centimos && !numero_suelto &&
        !contratar && !despedir) {
      // A question such as «¿y si subo la tortilla?» has nothing to calculate with, so it is
      // answered with what is known of the dish. Staff changes are excluded, as there the dish is
      // only mentioned.
      c.plato = mejor_plato;
      c.tema = Tema::plato;
      return c;
    }
    // Dish price.
    if (mejor_plato >= 0 && (!solo_debil || euros || centimos || numero_suelto) &&
        !q.alguna(kPalancaClientes)) {
      c.plato = mejor_plato;
      if (euros) {
        // Euros are the new price, not a step: «pongo la paella a 14 euros» gives 14.
        c.precio = euros;
      } else if (centimos) {
        // Cents are a step from the present price, and their sign comes from the words: «bajo la
        // caña 20 céntimos» gives -0.2. With both directions, or with none, the step is upwards.
        c.delta_precio = (baja && !sube) ? -*centimos : *centimos;
      } else if (porcentaje) {
        // handled below as a dish change by percent
      } else if (numero_suelto) {
        // A bare number beside a dish is a price, as in «pongo la paella a 14». c.porcentaje holds
        // the same 14 from above.
        c.precio = numero_suelto;
      }
      // A rise wins when both directions match; with neither word the direction is left open.
      c.direccion = baja && !sube ? Direccion::baja : (sube ? Direccion::sube : Direccion::ninguna);
      // Returns only when there is something to apply to the dish. Otherwise the question goes on
      // to the staff and the general levers.
      if (c.precio || c.delta_precio || porcentaje) {
        if (porcentaje && !c.precio && !c.delta_precio) c.porcentaje = porcentaje;
        c.tema = Tema::whatif_plato;
        return c;
      }
    }
    // A dish that is not on the menu.
    if (mejor_plato < 0 && (euros || centimos)) {
      // Asked only with money in the question: a price needs a dish, while «¿y si bajo las
      // croquetas un 5 %?» without such a dish can still be read as a general change.
      if (std::string pedido = comida_nombrada(q); !pedido.empty()) {
        c.plato_pedido = std::move(pedido);
        c.tema = Tema::plato_ausente;
        return c;
      }
    }
    // The staff, one person at a time.
    if (contratar || despedir) {
      c.palanca = Palanca::empleado;
      // One person out when only a dismissal is read, one in otherwise, also when the question has
      // both. The loop below multiplies this by the count.
      c.empleados = despedir && !contratar ? -1 : 1;
      // «contrato a dos camareros»: a count right before the staff word, after the verb
      // (not «tengo 7 empleados»).
      for (std::size_t i = 1; i + 1 < w.size(); ++i) {
        // A percentage rules out counting people, since the figure then belongs to a change of
        // cost.
        if (!w[i].numero || porcentaje) continue;
        const Pregunta siguiente({w[i + 1]});
        const std::string& antes = w[i - 1].texto;
        const bool tras_verbo = antes == "a" || antes.starts_with("contrat") ||
                                antes.starts_with("fich") || antes == "meto" ||
                                antes.starts_with("despid") || antes.starts_with("ech") ||
                                antes.starts_with("quit") || antes == "otros" || antes == "otras";
        // From 2 to 20 people, right after a verb or a word such as «otros». «si quito dos
        // camareros» starts at -1 and ends at -2. In «tengo 7 empleados y contrato a uno» the 7
        // follows «tengo», so it is not taken as people to hire.
        if (tras_verbo && siguiente.alguna(kPersonal) && *w[i].numero >= 2 && *w[i].numero <= 20)
          c.empleados *= static_cast<int>(*w[i].numero);
      }
      c.tema = Tema::whatif;
      return c;
    }
    // The three levers as yes or no, worked out once; they may hold together, and the chain below
    // decides which one is used.
    const bool mp = q.alguna(kPalancaMateria);
    const bool clientes = q.alguna(kPalancaClientes);
    const bool precios = q.alguna(kPalancaPrecios);
    // A change the simulation has no lever for.
    if (!personal && !clientes && !q.alguna({"precio*", "preu*", "carta", "descuento*"}) &&
        !q.alguna({"materia prima", "materias primas", "proveedor*", "insumo*", "food cost",
                   "ingrediente*", "genero", "mercancia*", "aceite", "carne*", "pescado*"})) {
      // Only reached when no staff, clients, price or purchase word points to a real lever, so «¿y
      // si sube el alquiler un 10 %?» stops here with the rent named.
      for (const NoSimulable& ns : no_simulables()) {
        if (q.alguna(ns.cues)) {
          c.partida = std::string(ns.partida);
          c.tema = Tema::whatif_no_simulable;
          return c;
        }
      }
    }
    if (c.porcentaje && *c.porcentaje > kMaxPorcentajeWhatIf && !c.clientes_absolutos &&
        (personal || mp || clientes || precios || sube || baja)) {
      // Above the limit the question is understood but not calculated. The limit also applies to a
      // bare number taken for a percentage, but not to a count of clients: «200 clientes más» is
      // not 200 %.
      c.tema = Tema::whatif_fuera_rango;
      return c;
    }
    // NOLINTBEGIN(bugprone-branch-clone): the same lever is reached by cues of different
    // strength, tried in this order; merging the branches would change which cue wins.
    if (personal) {
      // Staff goes first: «si subo los sueldos un 5 % y también los precios» changes the staff
      // cost, as one question moves one lever.
      c.palanca = Palanca::personal;
    } else if (clientes && !q.alguna({"precio*", "preu*"})) {
      // Gives way when prices are named outright: in «si subo los precios y pierdo clientes» the
      // owner's own move is the price.
      c.palanca = Palanca::clientes;
    } else if (q.alguna({"precio*", "preu*", "carta", "descuento*", "rebajamos", "tarifa*", "pvp",
                         "cobro", "cobrar"}) ||
               (precios && !mp)) {
      c.palanca = Palanca::precios;
    } else if (mp) {
      c.palanca = Palanca::materia_prima;
    } else if (clientes) {
      c.palanca = Palanca::clientes;
    } else if (q.alguna({"subo", "subir", "subimos", "pujo", "apujo"})) {
      c.palanca = Palanca::precios;  // «si subo un 5 %»: the owner raises what he charges
    } else if (q.alguna({"bajo", "bajar", "bajamos", "reduzco", "reducir"})) {
      c.palanca = Palanca::materia_prima;  // as the keyword reading takes it
    } else if (q.alguna({"aumento", "aumentar"})) {
      c.palanca = Palanca::clientes;
    } else {
      // A simulation asked for with no lever named. It gets no default percentage and no direction
      // below.
      c.palanca = Palanca::escenario;
    }
    // NOLINTEND(bugprone-branch-clone)
    if (c.palanca == Palanca::precios && !porcentaje && (euros || centimos))
      c.euros_por_plato = euros ? *euros : *centimos;
    // A lever with no percentage or bare number is tried at 10 %: «¿y si suben los sueldos?» is
    // simulated as a rise of 10 %. The same value is filled in when the figure was an amount in
    // euros, so euros_por_plato has to be looked at as well.
    if (c.palanca != Palanca::escenario && !c.porcentaje) c.porcentaje = 10;
    // «si el food cost sube al 35 %», «hasta el 40 %»: a level, not a change.
    if (porcentaje && (c.palanca == Palanca::materia_prima || c.palanca == Palanca::personal)) {
      // Examines the first percentage and stops, whether or not it turns out to be a level. The
      // loop starts at 1 because the word before the figure is what tells a level from a change.
      for (std::size_t i = 1; i + 1 < w.size(); ++i) {
        if (!w[i].numero || w[i + 1].texto != "%") continue;
        const std::string& antes = w[i - 1].texto;
        // «sube al 35 %» gives a level of 35, while «sube un 35 %» is a change. «hasta el 40 %»
        // needs the second word back, since «el» alone also stands before plain changes.
        // c.porcentaje keeps the same figure in both cases.
        if (antes == "al" ||
            (i >= 2 && w[i - 2].texto == "hasta" && (antes == "el" || antes == "un")))
          c.porcentaje_objetivo = *w[i].numero;
        break;
      }
    }
    // leer_numeros leaves this word behind its 50 %, and here it makes the change a fall even when
    // a word of rising is in the question too.
    const bool mitad = q.tiene("mitad");
    switch (c.palanca) {
      case Palanca::precios:
      case Palanca::clientes:
        // Prices and clients go up unless something says otherwise: a minus sign, «mitad», or a
        // word of falling with none of rising.
        c.direccion = negativo || mitad || (baja && !sube) ? Direccion::baja : Direccion::sube;
        break;
      case Palanca::materia_prima:
      case Palanca::personal:
        // Costs are the other way round: they go up only when the question speaks of a rise alone,
        // and down when it has both directions, none, or a minus sign.
        c.direccion = sube && !baja && !negativo ? Direccion::sube : Direccion::baja;
        break;
      // The general scenario has no direction; a change of staff by persons has already returned
      // above.
      default:
        break;
    }
    c.tema = Tema::whatif;
    return c;
  }

  // A "what is" question about a term the window shows.
  if (definir) {
    // A term and the words it is asked by.
    struct Termino {
      // Identifier handed over in Comprension::termino, not text for the owner.
      std::string_view clave;
      // Points at an array that lives as long as the static table, as in no_simulables.
      Lista cues;
    };
    // Tried from the top, so the specific terms stand before the general ones that share a word:
    // «margen de seguridad» and «margen de contribución» come before the entry that takes a bare
    // «margen». A new term with a shared word has to be placed with that in mind.
    static const std::array<Termino, 27> terminos = {{
        {"margen_seguridad", {"margen de seguridad"}},
        {"margen_contribucion", {"margen de contribucion", "contribucion"}},
        {"punto_muerto",
         {"punto muerto", "punto de equilibrio", "equilibrio", "break even", "umbral",
          "punt mort"}},
        {"margen_neto", {"margen neto", "beneficio neto", "margen"}},
        {"ip", {"ip", "indice de popularidad", "popularidad"}},
        {"im", {"im", "indice de margen"}},
        {"estrella", {"estrella*"}},
        {"vaca", {"vaca*"}},
        {"puzzle", {"puzzle*", "puzle*"}},
        {"perro", {"perro*"}},
        {"menu_engineering", {"menu engineering", "ingenieria de menu*", "clasificacion"}},
        {"salud", {"salud", "puntuacion", "health"}},
        {"whatif", {"what if", "whatif", "simulacion", "simulador", "simula*"}},
        {"food_cost", {"food cost", "materia prima", "coste de materia", "mp"}},
        {"escandallo", {"escandallo*", "ficha tecnica", "fichas tecnicas"}},
        {"ticket_medio", {"ticket*", "tique*"}},
        {"rotacion", {"rotacion", "dias de stock"}},
        {"cash_flow", {"cash flow", "flujo de caja", "flujo", "caja", "fluxe", "ebitda"}},
        {"liquidez", {"liquidez", "tesoreria"}},
        {"ocupacion", {"ocupacion"}},
        {"roi", {"roi", "retorno", "rentabilidad economica", "rentabilidad"}},
        {"payback", {"payback", "recuperacion"}},
        {"personal_pct", {"personal", "coste de personal"}},
        {"costes_fijos", {"costes fijos", "coste fijo", "gastos fijos"}},
        {"costes_variables", {"costes variables", "coste variable", "gastos variables"}},
        {"benchmark", {"benchmark*", "sector"}},
        {"stock", {"stock", "inventario", "wilson", "pedido optimo"}},
    }};
    // When no term matches, the question is not lost: «¿qué es lo que más vendo?» leaves the loop
    // and goes on to the topics below.
    for (const Termino& t : terminos) {
      if (q.alguna(t.cues)) {
        c.termino = std::string(t.clave);
        c.tema = Tema::definicion;
        return c;
      }
    }
  }

  if (explicacion) {
    // «¿por qué pierdo dinero?» wants the month's result, not a formula. Any other request for an
    // explanation skips the topics in the else branch and goes to the keyword reading at the end.
    if (q.alguna({"pierd*", "perd*", "gano poco", "no gano", "gano tan poco", "no me queda",
                  "numeros rojos"})) {
      c.tema = Tema::beneficio;
      return c;
    }
    // Otherwise the keyword topic of explanations (below).
  } else {
    // «¿qué día vendo más?»: one day against another.
    if (q.alguna(kDiaDeVentas) &&
        q.alguna({"vend*", "factur*", "venta*", "mejor*", "peor*", "mas", "menos", "flojo",
                  "fuerte", "lleno", "gente", "clientes", "caja", "sell*", "best"}) &&
        !q.alguna({"stock", "rotacion", "inventario"})) {
      // Needs a word of selling or comparing besides the day, and no word of stock, because «días
      // de stock» and the like also speak of days.
      c.tema = Tema::registro_diario;
      return c;
    }
    // One dish.
    if (mejor_plato >= 0 && !solo_debil) {
      // A dish named by its strong words, or in full when it has only weak ones, outweighs the
      // topics that follow: «¿gano dinero con la tortilla?» is answered about the dish.
      c.plato = mejor_plato;
      c.tema = Tema::plato;
      return c;
    }
    if (mejor_plato < 0 || solo_debil) {
      // «los postres», «las bebidas»: words about a part of the menu are not a dish.
      std::string pedido = q.alguna({"postres", "cafes", "bebidas"}) ? "" : comida_nombrada(q);
      if (!pedido.empty()) {
        // A food word that is on nobody's list of dishes here: the owner's word is kept so that
        // the answer can say it is not on the menu.
        c.plato_pedido = std::move(pedido);
        c.tema = Tema::plato_ausente;
        return c;
      }
    }
    if (q.alguna(kSalud)) {
      // Tested first among the general topics because its cues are narrow; «salud del negocio»
      // would otherwise fall to looser phrases about how things are going.
      c.tema = Tema::salud;
      return c;
    }
    if (q.alguna(kRoi)) {
      // Before the alerts and the profit, as explained by the cues it shares with the latter.
      c.tema = Tema::roi;
      return c;
    }
    if (q.alguna(kAlertas)) {
      c.tema = Tema::alertas;
      return c;
    }
    if (q.alguna(kMargenSeguridad) || q.alguna(kPuntoMuerto) ||
        q.alguna({"cuanto tengo que vender", "cuanto tengo que facturar", "cuanto necesito vender",
                  "cuanto necesito facturar", "cuanto tendria que vender",
                  "cuanto tendria que facturar", "cuantos platos necesito",
                  "cuantos platos tengo que", "cuanto me falta"})) {
      // Both break-even and safety margin lead here, together with phrases on how much there is
      // left to sell. It has to precede the profit test, whose «ganar» and «perdida*» also occur
      // in these questions.
      return al_tema(Intencion::punto_muerto);
    }
    // Which dishes do best or worst: the menu, however the owner says «profit».
    if (q.alguna({"plato*", "platillo*", "plats", "carta"}) &&
        q.alguna({"mas", "menos", "mejor*", "peor*", "cual*", "que platos", "que plato", "best",
                  "worst", "most", "top"}) &&
        !q.alguna(kPrevision)) {
      // Needs a word for dishes and one for ranking: «¿con qué platos gano más?» is about the menu
      // although «gan*» belongs to the profit. A forecast is left for later.
      return al_tema(Intencion::menu);
    }
    // Weighing the staff («¿tengo el personal sobredimensionado?», «el personal me come el
    // margen») is a question about the staff cost, whatever else the owner tells.
    if (personal && q.alguna({"sobredimension*", "demasiad*", "mucho",   "muchos",    "sobra*",
                              "caro*",           "cara",      "alto*",   "alta*",     "elevad*",
                              "normal",          "me come",   "se come", "se lleva",  "porcentaje",
                              "parte de",        "supone",    "pesa",    "razonable", "bien"})) {
      // Before the profit test, since «el personal me come el margen» or «gano poco, ¿tengo
      // demasiado personal?» mention the result but ask about the staff.
      return al_tema(Intencion::costes);
    }
    if (q.alguna(kMargenNeto) || (q.alguna(kBeneficioPedido) && !q.alguna(kPrevision)) ||
        (q.alguna(kBeneficio) && !q.alguna(kPrevision) &&
         !q.alguna({"como puedo", "que puedo hacer", "que hago", "para ganar mas", "ganar mas",
                    "consejo*"}) &&
         !q.alguna({"ticket", "por cliente", "por comensal"}))) {
      // Three strengths of cue: the margin by name answers at once; an outright «cuánto gano»
      // gives way to a forecast; the loose words also give way to requests for advice and to
      // questions about the ticket.
      c.tema = Tema::beneficio;
      return c;
    }
    if (q.alguna(kDesglose) || (q.alguna(kPartidas) && q.alguna({"cuanto*", "pago", "gasto"}))) {
      // Bare names of costs need an asking word; the phrases of kDesglose do not.
      c.tema = Tema::desglose;
      return c;
    }
    if (personal || q.alguna({"gente en sala", "me sobra gente", "sobra gente"})) {
      // Whatever else speaks of staff and was not a change, a judgement or a matter of law ends as
      // a question on costs.
      return al_tema(Intencion::costes);
    }
    if (q.alguna(kPrevision)) {
      // The position in the table gives the number of the month: «marzo» is at 2 and becomes 3, so
      // the table must stay in calendar order. With two months in the question the earlier in the
      // year is used.
      for (std::size_t m = 0; m < std::size(kMesesDelAno); ++m) {
        if (q.tiene(kMesesDelAno[m])) {
          c.mes_pedido = static_cast<int>(m) + 1;
          c.tema = Tema::prevision_mes;
          return c;
        }
      }
      // A forecast with no month named is left to the general topic of predictions.
      return al_tema(Intencion::predicciones);
    }
    if (q.alguna(kIngresosDueno)) {
      // Sales and income have no topic of their own; the month's summary answers them.
      return al_tema(Intencion::resumen);
    }
    // «¿cómo voy de caja?» asks for the cash, not the month's summary.
    if (q.alguna({"de caja", "liquidez", "tesoreria", "cash flow", "flujo de caja"})) {
      // Must precede the summary phrases, because «cómo voy» in «¿cómo voy de caja?» would match
      // there.
      return al_tema(Intencion::liquidez);
    }
    // «¿cómo estoy frente a la competencia?» compares; it is not the month's summary.
    if (q.alguna({"sector", "competencia", "otros bares", "otros restaurantes", "otras tabernas",
                  "comparado con", "compar*", "frente a los", "benchmark"})) {
      // Also ahead of the summary for the same reason: «¿cómo estoy frente a la competencia?»
      // begins like a general question.
      return al_tema(Intencion::benchmark);
    }
    if (q.alguna(kResumenDueno)) {
      // By now the narrower topics have had their turn, so «¿cómo va?» can be taken as a request
      // for the overall picture.
      return al_tema(Intencion::resumen);
    }
    // Owners' words for the keyword topics, most telling first.
    for (const TemaDeDueno& t : temas_de_dueno()) {
      // First entry with a match wins; the order of the table is part of the reading.
      if (q.alguna(t.cues)) {
        return al_tema(t.intencion);
      }
    }
  }
  // Reached by questions that no cue above took, and by requests for an explanation that are not
  // about losses. The keyword reading gets the text with the synonyms added, which is why
  // para_manejador is used here and not the bare question.
  c.tema = Tema::descrito;
  c.descrita = RestaurantChatbot::intencion_plegada(c.para_manejador);
  return c;
}

}  // namespace fondalia
