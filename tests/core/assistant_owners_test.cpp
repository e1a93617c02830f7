// The assistant asked the way owners of bars, tabernas and menú-del-día restaurants type:
// typos, no accents, regional and trade words, dish names, numbers in words, long
// questions with context. Three months: the demo taberna (profitable), a bar that loses
// money and a restaurant whose staff eats half of its revenue. Each row says what a useful
// answer must hold; {name} marks one of the month's own figures, written as the answers
// write them, and "a|b" accepts either text.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/analysis/analysis_engine.hpp"
#include "core/analysis/prediction_source.hpp"
#include "core/analysis/what_if.hpp"
#include "core/assistant/chatbot.hpp"
#include "core/session/data_persistence.hpp"
#include "core/text/format.hpp"

namespace fondalia {
namespace {

// Each value picks a session file in mes() and a label in nombre_mes(). Both are chains of
// conditionals whose last branch takes whatever is left, so a value added here without touching
// them would load the high-staff month under its label.
enum class Mes { demo, perdidas, personal };

// One question and the conditions on its answer. The rows are brace lists filled by position, so
// the order of these members is the format of the table: first brace list required, second
// forbidden. Swapping the two vectors would still compile and turn the checks around.
struct Caso {
  Mes mes;
  // Points at a string literal, which lives as long as the program. It is passed to chat() as
  // typed, typos included, and printed in the failure messages.
  const char* pregunta;
  // Entries are matched as exact, case-sensitive substrings, accents included, which is why a row
  // writes "PERROS|perro" to accept either a heading or running text. Figures are filled in before
  // the entry is split at the bar, so "{resultado}|{pm}" is a valid choice between two figures.
  std::vector<std::string> debe;     // every entry must appear (an entry "a|b": one of them)
  // The bar has no special meaning in this list: "a|b" would be searched for as those three
  // characters. Two banned texts need two entries. {name} marks do work here.
  std::vector<std::string> no_debe;  // none may appear
};

// How the answer to a question that was not understood begins. The first test rejects it as a
// prefix for all rows; rows that also list it as forbidden reject it anywhere in the answer.
const std::string kNoEntiendo = "No he entendido";
// Marks a refusal. The rows that require it also forbid "€", so a refusal that still quotes an
// amount fails. The capital matters: "no puedo" in the middle of a sentence does not satisfy it.
const std::string kNoPuedo = "No puedo";

// clang-format off
const std::vector<Caso>& casos() {
  // Built once, on the first call from a test. Use a {name} mark for figures the analysis
  // computes, and literals for what the session file states: the caña is expected at "2.50€" in
  // one row, so raising it 20 céntimos must show "2.70€" in another. A changed price in a session
  // file therefore means changing its literals here. Rows are asked in table order, and those of
  // one month share one bot.
  static const std::vector<Caso> tabla = {
    // How much do I make: profit or loss, with the two largest costs.
    {Mes::demo, "¿Cuánto he ganado este mes?", {"{resultado}", "{margen}", "Personal", "Materia prima"}, {}},
    {Mes::demo, "cuanto gano al mes limpio", {"{resultado}"}, {}},
    {Mes::demo, "Oye, ¿al final este mes gano dinero o no?", {"{resultado}"}, {"LIQUIDEZ"}},
    {Mes::demo, "cual es mi margen neto", {"{margen}"}, {"ANÁLISIS DE PRECIOS"}},
    {Mes::demo, "qué beneficio me queda después de pagarlo todo", {"{resultado}"}, {}},
    {Mes::demo, "com va el benefici aquest mes?", {"{resultado}"}, {}},
    {Mes::demo, "cuál es la utilidad del mes", {"{resultado}"}, {}},
    {Mes::demo, "¿Cuánta ganancia tuve?", {"{resultado}"}, {}},
    {Mes::demo, "estoy ganando pasta o que", {"{resultado}"}, {}},
    {Mes::demo, "llevo la taberna con mi mujer y no sabemos si este mes hemos ganado algo despues de pagar sueldos y alquiler, me lo puedes decir?", {"{resultado}"}, {}},
    {Mes::demo, "cuanto me queda limpio despues de gastos", {"{resultado}"}, {}},
    {Mes::demo, "¿Tengo beneficios o pérdidas?", {"{resultado}"}, {}},
    {Mes::demo, "MARGEN NETO??", {"{margen}"}, {"ANÁLISIS DE PRECIOS"}},
    {Mes::demo, "dime el resultado del mes", {"{resultado}"}, {}},
    {Mes::demo, "cuanto es el beneficio neto", {"{resultado}"}, {}},
    {Mes::demo, "what's my profit this month", {"{resultado}"}, {}},
    {Mes::perdidas, "no se si este mes he ganado dinero o no, la verdad", {"{resultado}", "Personal"}, {"LIQUIDEZ"}},
    {Mes::perdidas, "¿estoy perdiendo dinero?", {"{resultado}"}, {}},
    {Mes::perdidas, "cuanto he perdido este mes", {"{resultado}"}, {}},
    {Mes::perdidas, "por que pierdo dinero", {"{resultado}", "Personal"}, {"Puedo explicarte"}},
    {Mes::perdidas, "estoy en numeros rojos?", {"{resultado}"}, {}},
    {Mes::perdidas, "margen neto", {"{margen}"}, {"ANÁLISIS DE PRECIOS"}},
    {Mes::personal, "¿Cuánto gano?", {"{resultado}", "Personal"}, {}},
    {Mes::personal, "quanto guanyo aquest mes", {"{resultado}"}, {}},
    {Mes::personal, "cual fue la ganancia neta", {"{resultado}"}, {}},

    // Return on investment and payback, saying against what.
    {Mes::demo, "¿Cuál es mi ROI?", {"{roi}", "inversión"}, {}},
    {Mes::demo, "en cuanto tiempo recupero la inversion", {"{payback}", "inversión"}, {}},
    {Mes::demo, "cuántos meses para amortizar lo invertido", {"{payback}"}, {}},
    {Mes::demo, "retorno de la inversión?", {"{roi}"}, {}},
    {Mes::demo, "payback", {"{payback}"}, {}},
    {Mes::demo, "cuando recupero lo que meti en el local", {"{payback}"}, {}},
    {Mes::demo, "que rentabilidad saco de lo invertido", {"{roi}"}, {}},
    {Mes::perdidas, "en cuanto recupero la inversión", {"{payback}", "pérdidas"}, {}},
    {Mes::personal, "roi", {"{roi}"}, {}},

    // Alerts of the analysis.
    {Mes::demo, "¿Hay alguna alerta?", {"alerta"}, {kNoEntiendo}},
    {Mes::demo, "hay algo preocupante en mis numeros?", {"alerta"}, {kNoEntiendo}},
    {Mes::demo, "avisos?", {"alerta"}, {kNoEntiendo}},
    {Mes::perdidas, "¿Tengo algún problema grave?", {"alerta", "Costes"}, {kNoEntiendo}},
    {Mes::perdidas, "que deberia preocuparme", {"alerta"}, {kNoEntiendo}},
    {Mes::perdidas, "alguna alarma?", {"alerta", "Cash flow negativo"}, {}},
    {Mes::personal, "hay alertas", {"alerta", "Personal ("}, {}},
    {Mes::personal, "algo en rojo?", {"alerta"}, {kNoEntiendo}},

    // What a figure or a word means: a definition and then the owner's value.
    {Mes::demo, "¿Qué es el punto muerto?", {"ventas", "{pm}"}, {}},
    {Mes::demo, "que significa margen de seguridad", {"{ms}"}, {}},
    {Mes::demo, "qué es un plato estrella", {"popular", "margen"}, {"Tus ESTRELLAS"}},
    {Mes::demo, "que son los perros", {"popular", "margen"}, {}},
    {Mes::demo, "qué es una vaca en la carta", {"popular", "margen"}, {}},
    {Mes::demo, "que quiere decir puzzle", {"popular", "margen"}, {}},
    {Mes::demo, "para qué sirve el what-if", {"simula"}, {"SIMULACIÓN WHAT-IF"}},
    {Mes::demo, "qué es el IP", {"popularidad"}, {}},
    {Mes::demo, "que es el IM", {"margen"}, {}},
    {Mes::demo, "que significa la puntuacion de salud", {"/100"}, {}},
    {Mes::demo, "qué es el food cost", {"materia prima", "{mp}"}, {}},
    {Mes::demo, "que es el ticket medio", {"cliente", "{ticket}"}, {}},
    {Mes::demo, "qué es la rotación de stock", {"veces"}, {}},
    {Mes::demo, "que es el cash flow", {"€"}, {"LIQUIDEZ Y CASH FLOW"}},
    {Mes::demo, "que es un escandallo", {"coste"}, {}},
    {Mes::demo, "qué significa el índice de popularidad", {"popularidad", "%"}, {}},
    {Mes::demo, "que es el margen de contribucion", {"€"}, {}},
    {Mes::demo, "q es el margen neto", {"{margen}"}, {"ANÁLISIS DE PRECIOS"}},
    {Mes::demo, "que es el punto de equilibrio", {"{pm}"}, {}},
    {Mes::perdidas, "que es el punto muerto", {"{pm}"}, {}},
    {Mes::personal, "que significa el % de personal", {"{per}"}, {}},

    // How the month goes.
    {Mes::demo, "como voy este mes", {"RESUMEN"}, {kNoEntiendo}},
    {Mes::demo, "com va el mes?", {"RESUMEN"}, {kNoEntiendo}},
    {Mes::demo, "qué tal va el negocio", {"RESUMEN"}, {}},
    {Mes::demo, "¿cómo está la cosa?", {"RESUMEN"}, {}},
    {Mes::demo, "dame un resumen rapido", {"RESUMEN"}, {}},
    {Mes::demo, "cómo vamos", {"RESUMEN"}, {}},
    {Mes::perdidas, "como va el bar", {"RESUMEN"}, {}},
    {Mes::personal, "como esta el restaurante", {"RESUMEN"}, {}},

    // Staff.
    {Mes::demo, "¿puedo permitirme contratar otro camarero?", {"SIMULACIÓN", "Beneficio"}, {}},
    {Mes::demo, "gasto mucho en personal?", {"{per}"}, {}},
    {Mes::demo, "cuánto me cuestan los sueldos", {"{per}"}, {}},
    {Mes::personal, "las nóminas son muy altas?", {"{per}"}, {kNoEntiendo}},
    {Mes::personal, "que pasa si contrato a un cocinero más", {"SIMULACIÓN"}, {}},
    {Mes::personal, "¿y si quito un empleado?", {"SIMULACIÓN"}, {}},
    {Mes::personal, "si reduzco el personal un 10%", {"SIMULACIÓN", "-"}, {}},
    {Mes::personal, "tengo demasiada planilla?", {"{per}"}, {kNoEntiendo}},
    {Mes::personal, "cuánto pago a los meseros", {"{per}"}, {kNoEntiendo}},
    {Mes::personal, "el coste de personal esta bien?", {"{per}"}, {}},
    {Mes::personal, "el personal me come el margen?", {"{per}"}, {"ANÁLISIS DE PRECIOS"}},
    {Mes::personal, "cuanto se me va en nominas", {"{per}"}, {}},
    {Mes::personal, "me sobra gente en sala?", {"{per}"}, {kNoEntiendo}},
    {Mes::personal, "cuanto supone la plantilla sobre las ventas", {"{per}"}, {}},
    {Mes::personal, "A ver, el mes pasado cerre con la sensacion de trabajar mucho y ganar poco, ¿tengo el personal sobredimensionado?", {"{per}"}, {}},
    {Mes::perdidas, "si echo a un camarero cuanto ahorro", {"SIMULACIÓN"}, {}},

    // Break-even in the owner's words.
    {Mes::demo, "cuánto tengo que facturar para no perder dinero", {"PUNTO MUERTO", "{pm}"}, {"LIQUIDEZ"}},
    {Mes::demo, "cuanto tengo que vender para cubrir gastos", {"{pm}"}, {}},
    {Mes::demo, "punto muerot", {"{pm}"}, {}},
    {Mes::demo, "cual es mi punto de equilibrio", {"{pm}"}, {}},
    {Mes::demo, "break even?", {"{pm}"}, {}},
    {Mes::demo, "cuantos platos necesito vender al mes para no palmar", {"{pm}"}, {}},
    {Mes::demo, "a partir de que facturacion empiezo a ganar", {"{pm}"}, {}},
    {Mes::demo, "umbral de rentabilidad", {"{pm}"}, {}},
    {Mes::demo, "¿cuál es mi margen de seguridad?", {"{ms}"}, {"ANÁLISIS DE PRECIOS"}},
    {Mes::demo, "el minimo que tengo que hacer de caja para cubrir", {"{pm}"}, {}},
    {Mes::perdidas, "cuanto me falta para cubrir costes", {"{pm}"}, {}},
    {Mes::perdidas, "¿cuánto me falta para llegar al punto muerto?", {"{pm}"}, {}},
    {Mes::perdidas, "Buenas, tengo un bar de tapas en Sevilla y este verano ha ido regular, queria saber si con lo que facturo llego a cubrir los gastos o estoy en numeros rojos", {"{resultado}|{pm}"}, {}},
    {Mes::personal, "cuanto necesito facturar para cubrir todo", {"{pm}"}, {}},

    // The menu and single dishes.
    {Mes::demo, "¿qué platos debería quitar de la carta?", {"PERROS|perro"}, {}},
    {Mes::demo, "cuál es el plato que más me deja", {"Cachopo|ESTRELLAS"}, {}},
    {Mes::demo, "¿Qué hago con las croquetas?", {"Croquetas caseras de jamón", "8.50€"}, {"CONSEJOS"}},
    {Mes::demo, "cómo va el cachopo", {"Cachopo asturiano", "22.00€", "180"}, {}},
    {Mes::demo, "el pulpo a la gallega me sale rentable?", {"Pulpo a la gallega", "18.50€"}, {}},
    {Mes::demo, "¿y la paella?", {"no está en tu carta"}, {"SIMULACIÓN"}},
    {Mes::demo, "cuánto gano con cada caña", {"Caña de cerveza", "2.50€"}, {}},
    {Mes::demo, "que tal funciona la tarta de queso", {"Tarta de queso", "6.50€"}, {}},
    {Mes::demo, "cuales son mis estrellas", {"ESTRELLAS"}, {}},
    {Mes::demo, "qué platos son perro", {"PERROS|perro"}, {}},
    {Mes::demo, "analiza mi carta", {"MENU ENGINEERING"}, {}},
    {Mes::demo, "el salmorejo lo quito o lo dejo?", {"Salmorejo cordobés"}, {}},
    {Mes::demo, "merluza a la basca", {"Merluza a la vasca", "19.50€"}, {}},
    {Mes::demo, "las lentejas?", {"Lentejas de la abuela"}, {}},
    {Mes::demo, "que hago con el bacalao", {"Bacalao al pil-pil"}, {}},
    {Mes::demo, "el solomillo vende poco, lo saco de la carta?", {"Solomillo al Pedro Ximénez"}, {}},
    {Mes::demo, "los platillos que menos se venden", {"PERROS|perro|Puzzle|PUZZLE"}, {kNoEntiendo}},
    {Mes::demo, "tienes datos del chuleton?", {"no está en tu carta"}, {}},
    {Mes::demo, "Mira, mi cuñado dice que las croquetas no me dejan nada porque el jamon esta carisimo, es verdad?", {"Croquetas caseras de jamón", "Margen"}, {}},
    {Mes::perdidas, "cómo va el menú del día", {"Menú del día", "12.00€"}, {}},
    {Mes::perdidas, "las bravas se venden bien?", {"Patatas bravas", "350"}, {}},
    {Mes::perdidas, "que hago con el bocata de calamares", {"Bocadillo de calamares"}, {}},
    {Mes::perdidas, "y el pulpo?", {"no está en tu carta"}, {}},
    {Mes::perdidas, "cual es mi mejor plato", {"ESTRELLAS|estrella"}, {}},
    {Mes::personal, "com va la fideua?", {"Fideuà", "14.00€"}, {}},
    {Mes::personal, "la crema catalana es rentable", {"Crema catalana"}, {}},
    {Mes::personal, "els calçots valen la pena?", {"Calçots con romesco"}, {}},
    {Mes::personal, "que platos tengo que potenciar", {"ESTRELLAS|PUZZLE|Puzzle|MENU ENGINEERING"}, {}},

    // What-ifs on one dish's price.
    {Mes::demo, "¿y si subo el cachopo a 24 euros?", {"Cachopo asturiano", "22.00€", "24.00€", "Beneficio"}, {"5,430"}},
    {Mes::demo, "y si subo la paella a 14 euros?", {"no está en tu carta"}, {"SIMULACIÓN"}},
    {Mes::demo, "si pongo las croquetas a 9,50", {"Croquetas caseras de jamón", "9.50€", "Beneficio"}, {}},
    {Mes::demo, "que pasa si bajo el flan a 4 euros", {"Flan de huevo", "4.00€", "Beneficio"}, {}},
    {Mes::demo, "subir la caña 20 centimos", {"Caña de cerveza", "2.70€"}, {}},
    {Mes::perdidas, "y si bajo el menú del día a 11 euros", {"Menú del día", "11.00€", "Beneficio"}, {}},
    {Mes::perdidas, "y si cobro el cafe a 1,60", {"Café solo", "1.60€"}, {}},
    {Mes::perdidas, "te cuento: estoy pensando en subir el menu del dia a 13 euros porque todo ha subido, ¿como me afectaria?", {"Menú del día", "13.00€", "Beneficio"}, {}},
    {Mes::personal, "si subo el menu a 15,50 €", {"Menú del día", "15.50€"}, {}},
    {Mes::personal, "què passa si pujo la fideuà a 15 euros", {"Fideuà", "15.00€"}, {}},

    // What-ifs read from any wording, in the right direction.
    {Mes::demo, "si la materia prima me sube un 8 por ciento", {"SIMULACIÓN", "materia prima", "+8"}, {"ESTRUCTURA DE COSTES"}},
    {Mes::demo, "que pasa si pierdo un 10% de clientes", {"SIMULACIÓN", "clientes", "-10"}, {"ANÁLISIS DE CLIENTES"}},
    {Mes::demo, "si los clientes bajan un 20%", {"SIMULACIÓN", "-20"}, {}},
    {Mes::demo, "y si bajo precios un 5%", {"SIMULACIÓN", "precios", "-5"}, {}},
    {Mes::demo, "si rebajamos la carta un diez por ciento", {"SIMULACIÓN", "-10"}, {}},
    {Mes::demo, "si hago un descuento del 10%", {"SIMULACIÓN", "-10"}, {}},
    {Mes::demo, "que pasa si el alquiler sube un 10%", {"alquiler", "no puedo simular|No puedo simular"}, {"SIMULACIÓN WHAT-IF"}},
    {Mes::demo, "si subo los precios un 2,5 %", {"SIMULACIÓN", "+2.5"}, {}},
    {Mes::demo, "qué pasa si subo precios 1.000 %", {"fuera de rango"}, {"SIMULACIÓN WHAT-IF"}},
    {Mes::demo, "si los proveedores se encarecen un 15%", {"SIMULACIÓN", "+15"}, {}},
    {Mes::demo, "y si vienen la mitad de clientes", {"SIMULACIÓN", "-50"}, {}},
    {Mes::demo, "si el aceite sube un 20%", {"SIMULACIÓN", "+20"}, {}},
    {Mes::demo, "que pasaria si tuviera un 15 por ciento mas de clientes", {"SIMULACIÓN"}, {}},
    {Mes::demo, "los insumos suben 12%, como me afecta", {"SIMULACIÓN", "+12"}, {}},
    {Mes::demo, "si la luz sube un 30%", {"No puedo simular|no puedo simular"}, {"SIMULACIÓN WHAT-IF"}},
    {Mes::demo, "i si apujo els preus un 5%?", {"SIMULACIÓN", "+5"}, {}},
    {Mes::demo, "what if food cost goes up 10%", {"SIMULACIÓN", "+10"}, {}},
    {Mes::perdidas, "y si subo todo un 3%", {"SIMULACIÓN"}, {}},
    {Mes::perdidas, "si consigo un veinte por ciento mas de clientela", {"SIMULACIÓN", "+20"}, {}},
    {Mes::perdidas, "que pasa si la compra me sale un 10% mas barata", {"SIMULACIÓN", "-10"}, {}},
    {Mes::perdidas, "si los precios bajan un 5 por ciento", {"SIMULACIÓN", "-5"}, {}},
    {Mes::perdidas, "si me suben la renta un 5%", {"alquiler", "No puedo simular|no puedo simular"}, {"SIMULACIÓN WHAT-IF"}},
    {Mes::personal, "si reduzco plantilla un 15 por ciento", {"SIMULACIÓN", "-15"}, {}},
    {Mes::personal, "y si bajo los sueldos un 5%", {"SIMULACIÓN", "-5"}, {}},
    {Mes::personal, "un empleado menos cuanto me ahorra", {"SIMULACIÓN"}, {}},
    {Mes::personal, "si contrato un camarero mas", {"SIMULACIÓN"}, {}},
    {Mes::personal, "y si la clientela cae un 30%", {"SIMULACIÓN", "-30"}, {}},

    // Owners who mix topics: the one they ask about wins.
    {Mes::demo, "¿Estoy pagando mucho en sueldos?", {"{per}"}, {"Este mes ganas"}},
    {Mes::demo, "Mi gestor dice que pago mucho de personal pero yo creo que no, ¿qué dices tú?", {"{per}"}, {kNoPuedo}},
    {Mes::demo, "Perdona que te moleste, ¿me puedes decir si el cachopo me está dando dinero o si lo tengo que subir de precio?", {"Cachopo asturiano", "22.00€"}, {"SIMULACIÓN WHAT-IF"}},
    {Mes::demo, "Tengo 7 empleados y estoy pensando en contratar a otro para los fines de semana, ¿me lo puedo permitir?", {"1 empleado más"}, {}},
    {Mes::demo, "¿Cuánto IVA le cobro a los clientes?", {"IVA"}, {"ANÁLISIS DE CLIENTES"}},
    {Mes::demo, "¿qué tal estamos este mes?", {"RESUMEN"}, {"Hola"}},
    {Mes::demo, "ke tal las ventas este mes", {"RESUMEN"}, {"Hola"}},
    {Mes::demo, "¿qué pasa si subo todos los precios 1 euro?", {"+1.00€ en cada plato"}, {}},
    {Mes::demo, "¿y las hamburguesas?", {"no está en tu carta"}, {}},
    {Mes::demo, "¿Me conviene hacerme sociedad?", {kNoPuedo}, {"€"}},
    {Mes::demo, "estoy cubriendo gastos?", {"{pm}"}, {}},
    {Mes::demo, "en cuántos años amortizo el negocio", {"{payback}"}, {}},
    {Mes::perdidas, "cual es mi ROI si pierdo dinero", {"{roi}"}, {"SIMULACIÓN"}},
    {Mes::perdidas, "el bar da dinero?", {"{resultado}"}, {}},
    {Mes::perdidas, "¿voy a tener que cerrar el bar?", {"{resultado}"}, {}},
    {Mes::personal, "si quito dos camareros", {"2 empleados menos"}, {}},
    {Mes::personal, "¿Qué pasa si quito un camarero?", {"1 empleado menos"}, {}},
    {Mes::demo, "como ba el negosio", {"RESUMEN"}, {}},
    {Mes::demo, "cual es el plato mas rentable", {"ESTRELLAS"}, {"Este mes ganas"}},
    {Mes::demo, "que platillo me deja mas utilidad", {"ESTRELLAS"}, {"Este mes ganas"}},
    {Mes::demo, "que plato se vende menos", {"PERROS"}, {}},
    {Mes::demo, "como ira diciembre", {"PREDICCIÓN"}, {}},
    {Mes::perdidas, "que hago con el cafe", {"Café solo", "1.40€"}, {"no está en tu carta"}},
    {Mes::demo, "muchas gracias", {"¡A ti!"}, {}},
    {Mes::demo, "cada cuanto tengo que pedir al proveedor", {"STOCK"}, {}},
    {Mes::demo, "cuál sería el precio ideal del cachopo", {"Cachopo asturiano", "Precio con la materia prima al 38%: 18.95€"}, {}},
    {Mes::perdidas, "y si consigo 200 clientes mas", {"+200 clientes al mes"}, {}},
    {Mes::perdidas, "si pierdo 100 clientes al mes", {"-100 clientes al mes"}, {}},
    // Forecasts.
    {Mes::demo, "¿Cuánto voy a facturar el mes que viene?", {"PREDICCIÓN"}, {}},
    {Mes::demo, "prevision de ventas", {"PREDICCIÓN"}, {}},
    {Mes::demo, "como ira el proximo trimestre", {"PREDICCIÓN"}, {}},
    {Mes::demo, "pronostico", {"PREDICCIÓN"}, {}},
    {Mes::demo, "cuantos clientes tendre el mes que viene", {"PREDICCIÓN"}, {}},
    {Mes::perdidas, "el mes que viene voy a seguir perdiendo?", {"PREDICCIÓN"}, {}},
    {Mes::personal, "qué ventas espero para los próximos meses", {"PREDICCIÓN"}, {}},

    // Outside the restaurant's figures: a polite line, never a block of figures.
    {Mes::demo, "cuánto tengo que pagar de IRPF este trimestre", {kNoPuedo}, {"€"}},
    {Mes::demo, "cuándo se presenta el modelo 303", {kNoPuedo}, {"€"}},
    {Mes::demo, "¿va a llover el sábado?", {kNoPuedo}, {"€"}},
    {Mes::demo, "dame la receta de la tortilla de patatas", {kNoPuedo}, {"€"}},
    {Mes::demo, "cuántas horas puede trabajar un camarero segun el convenio", {kNoPuedo}, {"€"}},
    {Mes::demo, "quien gano el madrid ayer", {kNoPuedo}, {"€"}},
    {Mes::demo, "cuanto IVA tengo que pagar a hacienda", {kNoPuedo}, {"€"}},
    {Mes::perdidas, "como despido a un empleado", {kNoPuedo}, {"€"}},
    {Mes::perdidas, "que tiempo va a hacer mañana", {kNoPuedo}, {"€"}},
    {Mes::personal, "cuanto cobra un camarero por convenio en barcelona", {kNoPuedo}, {"€"}},
    {Mes::personal, "como se hace el sofrito", {kNoPuedo}, {"€"}},
    {Mes::personal, "qué impuesto de sociedades pago", {kNoPuedo}, {"€"}},

    // Costs, raw material, stock, customers, cash, sector, advice.
    {Mes::demo, "en qué se me va el dinero", {"Personal", "Materia prima"}, {kNoEntiendo}},
    {Mes::demo, "cual es mi mayor gasto", {"Personal"}, {}},
    {Mes::demo, "la materia prima esta cara?", {"{mp}"}, {}},
    {Mes::demo, "food cost?", {"{mp}"}, {}},
    {Mes::demo, "cuanto gasto en insumos", {"{mp}"}, {}},
    {Mes::demo, "como puedo ahorrar en la compra", {"REDUCIR COSTES"}, {}},
    {Mes::demo, "rotacion del stok", {"STOCK"}, {}},
    {Mes::demo, "cuánto dinero tengo parado en el almacén", {"Stock medio"}, {}},
    {Mes::demo, "tiket medio", {"{ticket}"}, {}},
    {Mes::demo, "cuanto se gasta de media cada cliente", {"{ticket}"}, {}},
    {Mes::demo, "cuantos clientes tengo", {"CLIENTES"}, {}},
    {Mes::demo, "ocupacion del local", {"Ocupación"}, {}},
    {Mes::demo, "fluxe de caixa", {"Cash flow"}, {}},
    {Mes::demo, "como estoy de caja", {"Cash flow"}, {}},
    {Mes::demo, "comparado con otros bares como estoy", {"SECTOR"}, {}},
    {Mes::demo, "estoy por encima de la media del sector?", {"SECTOR"}, {}},
    {Mes::demo, "dame consejos para mejorar", {"CONSEJOS"}, {}},
    {Mes::demo, "los precios de la carta estan bien?", {"PRECIOS"}, {}},
    {Mes::demo, "debo subir precios?", {"PRECIOS"}, {}},
    {Mes::demo, "hola buenas", {"Hola"}, {}},
    {Mes::demo, "cuánto facturo al mes", {"Ingresos"}, {kNoEntiendo}},
    {Mes::demo, "cuanto vendi este mes", {"Ingresos"}, {kNoEntiendo}},
    {Mes::demo, "escandallo de los platos", {"Croquetas caseras de jamón"}, {}},
    {Mes::demo, "cuanto pago de alquiler", {"2,600"}, {}},
    {Mes::demo, "que salud financiera tiene mi negocio", {"/100"}, {}},
    {Mes::perdidas, "qué tengo que hacer para dejar de perder dinero", {"CONSEJOS|Margen muy bajo"}, {}},
    {Mes::perdidas, "tengo liquidez para pagar a proveedores?", {"Cash flow"}, {}},
    {Mes::perdidas, "cuanto me gasto en materia prima", {"{mp}"}, {}},
    {Mes::perdidas, "dame un consejo", {"CONSEJOS"}, {}},
    {Mes::perdidas, "como estoy frente a la competencia", {"SECTOR"}, {}},
    {Mes::perdidas, "que tal mi ticket medio", {"{ticket}"}, {}},
    {Mes::personal, "cuanto me cuesta el personal al mes", {"{per}"}, {}},
    {Mes::personal, "que puedo hacer para ganar mas", {"CONSEJOS|Personal"}, {}},
    {Mes::personal, "en que me gasto mas", {"Personal"}, {}},
    {Mes::personal, "cuanto gano por comensal", {"{ticket}|{resultado}"}, {}},
    {Mes::personal, "mis costes", {"ESTRUCTURA DE COSTES"}, {}},
  };
  // Both tests walk this same object. It is static, so references to its rows stay valid after the
  // call.
  return tabla;
}
// clang-format on

// The engine as the core sees it: the described simulation on the month, and a plain
// three-month forecast (the forecast's own figures are tested with the engine).
class MotorDeMes : public PredictionSource {
 public:
  // Keeps a reference to d, not a copy, so the data must outlive the engine. Passing a temporary
  // would compile and leave d_ dangling.
  explicit MotorDeMes(const DatosRestaurante& d) : d_(d) {}
  // There is no training step here: the source reports itself ready from construction, so forecast
  // questions can be asked straight away.
  bool is_trained() const override { return true; }
  // A flat forecast: every month repeats the loaded month's revenue and customers. Asking for 3
  // months gives "Mes 1", "Mes 2" and "Mes 3" with equal figures; zero or a negative number gives
  // an empty vector, because the loop does not run.
  std::vector<PrediccionIngresosMes> predict_revenue(int months_ahead) const override {
    std::vector<PrediccionIngresosMes> v;
    // The index starts at 0 and the label at 1, hence the i + 1 in the name.
    for (int i = 0; i < months_ahead; ++i)
      v.push_back({"Mes " + std::to_string(i + 1), d_.ingresos_totales(), d_.clientes_mes, 80});
    return v;
  }
  // Hands the changes to the real simulation instead of returning canned figures, so the what-if
  // rows show amounts computed from the loaded month. d_ is a const reference, so a simulated
  // change is not written back through it into the data that later rows rely on.
  ResultadoSimulacion whatif_simulation(const CambiosSimulacion& c) const override {
    return simular_cambios(d_, c);
  }

 private:
  // Being a reference, it follows any later change to the data and makes the engine
  // non-assignable.
  const DatosRestaurante& d_;
};

// One loaded month with everything needed to question it. The engine and the bot are built on the
// address of datos inside this very object, so it must stay where it was built: moving it would
// leave them pointing at the old place. That is why mes() keeps it behind a unique_ptr and hands
// out references.
struct MesCargado {
  // Must stay the first member. Members are destroyed in reverse order, so the bot goes first,
  // then the engine and the analysis, and the data they were built on goes last.
  DatosRestaurante datos;
  // A pointer, like the two below, so that it can be created after the session has been applied to
  // datos instead of together with the struct.
  std::unique_ptr<AnalisisFinanciero> analisis;
  std::unique_ptr<MotorDeMes> motor;
  // Receives plain pointers to the members above and does not own them; this struct frees them.
  std::unique_ptr<RestaurantChatbot> bot;
  // The keys include their braces, so a mark is replaced whole. The closing brace also keeps
  // similar names apart, such as {mp}, {ms} and {margen}.
  std::map<std::string, std::string> cifras;  // {name} → text
};

// Loads a month the first time a row asks for it and returns the same object from then on, so the
// file is read and the figures are worked out once per month, not once per question.
MesCargado& mes(Mes m) {
  static std::map<Mes, std::unique_ptr<MesCargado>> cargados;
  // operator[] adds an empty pointer for a month not seen before, so null here means not loaded
  // yet. The reference to the slot remains valid because a std::map does not move its elements.
  auto& ranura = cargados[m];
  if (ranura) return *ranura;
  // The slot is filled before the file is read. If the session cannot be loaded, the next row
  // finds the slot taken and does not try again: the load failure is reported once, and the rows
  // of that month run on whatever datos holds.
  ranura = std::make_unique<MesCargado>();
  MesCargado& x = *ranura;
  // FONDALIA_TEST_DATA has to be a string literal, since it is joined to the text beside it at
  // compile time. The demo month is the session in the examples folder, reached from the test data
  // by going up two levels, so editing that example can break rows of this table.
  const std::string ruta =
      m == Mes::demo       ? std::string(FONDALIA_TEST_DATA "/../../examples/demo_session.json")
      : m == Mes::perdidas ? std::string(FONDALIA_TEST_DATA "/assistant/mes_perdidas.json")
                           : std::string(FONDALIA_TEST_DATA "/assistant/mes_personal_alto.json");
  const Outcome<Json> sesion = read_session(ruta);
  // EXPECT and not ASSERT: a fatal assertion returns without a value and compiles only in a
  // function returning void, while this one returns a reference. Execution goes on after a
  // failure, so the next line checks ok() again before it touches value().
  EXPECT_TRUE(sesion.ok()) << ruta;
  if (sesion.ok()) EXPECT_TRUE(static_cast<bool>(apply_session(x.datos, sesion.value())));
  // The order of these three lines matters. The data is already filled in, and the bot comes last
  // because it takes the pointers held by the other two, which are null until those are created.
  x.analisis = std::make_unique<AnalisisFinanciero>(x.datos);
  x.motor = std::make_unique<MotorDeMes>(x.datos);
  x.bot = std::make_unique<RestaurantChatbot>(&x.datos, x.analisis.get(), x.motor.get());

  // The expected figures come from the same analysis object the bot was given. The rows therefore
  // check that an answer quotes the right figure in the right format, not that the analysis
  // computes it correctly.
  const EstructuraCostes e = x.analisis->analisis_costes();
  const double b = e.beneficio_neto;
  // The verb carries the sign and the amount is absolute: a result of -500 becomes "pierdes 500€",
  // with no minus sign, and exactly zero counts as "ganas 0€". The lower case is part of the
  // match, so an answer that only says "Ganas" does not satisfy the row.
  x.cifras["{resultado}"] =
      (b >= 0 ? "ganas " : "pierdes ") + fmt_fixed(std::abs(b), 0, true) + "€";
  // Unlike the result, the margin keeps its sign, so a losing month expects a negative percentage.
  // One decimal and no space before the % sign: an answer that rounds or spaces it differently
  // fails.
  x.cifras["{margen}"] = fmt_fixed(e.margen_neto_pct, 1) + "%";
  x.cifras["{mp}"] = fmt_fixed(e.pct_materia_prima, 1) + "%";
  x.cifras["{per}"] = fmt_fixed(e.pct_personal, 1) + "%";
  // Taken from the data itself, not from the analysis, and written with two decimals like the dish
  // prices.
  x.cifras["{ticket}"] = fmt_fixed(x.datos.ticket_medio(), 2) + "€";
  // The break-even may come back as something other than a PuntoMuerto. In that case neither {pm}
  // nor {ms} is added, con_cifras() leaves the mark as it stands, and the rows that need it fail
  // with the bare "{pm}" or "{ms}" visible in the message.
  const Result<PuntoMuerto> pm = x.analisis->punto_muerto();
  if (const auto* r = std::get_if<PuntoMuerto>(&pm)) {
    x.cifras["{pm}"] = fmt_fixed(r->punto_muerto_euros, 0, true) + "€";
    x.cifras["{ms}"] = fmt_fixed(r->margen_seguridad_pct, 1) + "%";
  }
  const LargoPlazo lp = x.analisis->analisis_largo_plazo();
  x.cifras["{roi}"] = fmt_fixed(lp.roi, 1) + "%";
  // An infinite payback has no number of months to print, so a phrase is expected in its place. A
  // finite one is written without decimals: 28 gives "28 meses".
  x.cifras["{payback}"] =
      std::isinf(lp.payback_meses) ? "no se recupera" : fmt_fixed(lp.payback_meses, 0) + " meses";
  return x;
}

// Works on its own copy of the text, so the table keeps its marks and one row format serves the
// three months. Text without marks comes back unchanged.
std::string con_cifras(std::string texto, const MesCargado& m) {
  for (const auto& [clave, valor] : m.cifras) {
    // Each search starts again from the beginning of the text, so the loop ends only because no
    // value contains its own key. A figure whose text included its own mark would be replaced
    // forever.
    for (std::size_t at = texto.find(clave); at != std::string::npos; at = texto.find(clave))
      texto.replace(at, clave.size(), valor);
  }
  return texto;
}

// "a|b": one of them.
bool contiene_alguna(const std::string& respuesta, const std::string& esperado) {
  // Tries the pieces between bars from left to right. For "PERROS|perro" the first bar is at 6, so
  // the first piece is "PERROS"; the search resumes at 7, finds no further bar and takes "perro".
  std::size_t inicio = 0;
  while (true) {
    const std::size_t barra = esperado.find('|', inicio);
    // When no bar is left, barra is npos and the length is a huge number; substr cuts it at the
    // end of the text, which gives the last piece.
    const std::string parte = esperado.substr(inicio, barra - inicio);
    // An empty piece is found in any answer, so an empty entry or a trailing bar, as in "a|",
    // would make the check pass without testing anything. Being a substring match, "5.0%" is also
    // found inside "35.0%".
    if (respuesta.find(parte) != std::string::npos) return true;
    // Comes after the search so that the last piece, or an entry without bars, is still tried
    // before giving up.
    if (barra == std::string::npos) return false;
    // Skips the bar itself. If the bar was the last character, this equals the length of the text,
    // which substr still accepts.
    inicio = barra + 1;
  }
}

// Only for the failure messages, so that a failed row says which month it was asked on.
const char* nombre_mes(Mes m) {
  return m == Mes::demo ? "demo" : m == Mes::perdidas ? "pérdidas" : "personal alto";
}

// The failures inside the loop are non-fatal, so one run lists all the rows that break instead of
// stopping at the first. That helps when a change to the bot mends one wording and spoils another.
TEST(AssistantOwnersWords, EveryQuestionGetsAUsefulAnswer) {
  int utiles = 0;
  for (const Caso& c : casos()) {
    MesCargado& m = mes(c.mes);
    // Asked once per row; the checks below all read this same text.
    const std::string respuesta = m.bot->chat(c.pregunta);
    bool ok = true;
    // Every entry is checked even after one fails, so a row can report several missing texts. The
    // message shows the entry with the month's figures already filled in, next to the full answer.
    for (const std::string& d : c.debe) {
      const std::string esperado = con_cifras(d, m);
      if (!contiene_alguna(respuesta, esperado)) {
        ADD_FAILURE() << "[" << nombre_mes(c.mes) << "] «" << c.pregunta << "» debe contener «"
                      << esperado << "»\n--- respuesta:\n"
                      << respuesta;
        ok = false;
      }
    }
    for (const std::string& d : c.no_debe) {
      const std::string vetado = con_cifras(d, m);
      // A plain search, so the length of the banned text matters: "SIMULACIÓN" bans any mention in
      // capitals, while "SIMULACIÓN WHAT-IF" bans that heading and leaves other uses of the word
      // alone.
      if (respuesta.find(vetado) != std::string::npos) {
        ADD_FAILURE() << "[" << nombre_mes(c.mes) << "] «" << c.pregunta << "» no debe contener «"
                      << vetado << "»\n--- respuesta:\n"
                      << respuesta;
        ok = false;
      }
    }
    // Only questions that are plainly not understood may get the fallback.
    if (respuesta.starts_with(kNoEntiendo)) {
      // Applies to rows that do not ban the fallback themselves. A row that does ban it reports
      // twice, here and in the loop above.
      ADD_FAILURE() << "[" << nombre_mes(c.mes) << "] «" << c.pregunta << "» sin entender";
      ok = false;
    }
    // Counts rows, not checks: a row with three failed checks loses one point, the same as a row
    // with one.
    utiles += ok ? 1 : 0;
  }
  // A floor on the size of the table, so that removing many rows does not pass unnoticed. It says
  // nothing about how many answers were useful; a row that is not useful has already failed the
  // test above.
  EXPECT_GE(casos().size(), 150u);
  // Writes the count into the XML or JSON report of GoogleTest, where runs can be compared.
  RecordProperty("utiles", utiles);
}

// Before any analysis, and on a month without dishes, every question still gets a text:
// the precondition of its topic, never a crash nor an empty answer.
TEST(AssistantOwnersWords, WithoutDataOrDishesEveryQuestionGetsAText) {
  // Built with no data, analysis or engine, which is the state before anything is loaded. Both
  // bots of this test are const, so chat() has to remain a const method.
  const RestaurantChatbot vacio;
  // Declared before the analysis, the engine and the bot that are built on it: locals are
  // destroyed in reverse order, so it outlives them.
  DatosRestaurante sin_platos;
  const Outcome<Json> sesion = read_session(FONDALIA_TEST_DATA "/assistant/sin_platos.json");
  // ASSERT works here because a test body returns void. Stopping is right, as value() is read on
  // the next line and the loop would mean little without the month.
  ASSERT_TRUE(sesion.ok());
  ASSERT_TRUE(static_cast<bool>(apply_session(sin_platos, sesion.value())));
  const AnalisisFinanciero analisis(sin_platos);
  const MotorDeMes motor(sin_platos);
  const RestaurantChatbot sin_carta(&sin_platos, &analisis, &motor);
  // Reuses the questions and ignores what the rows require or forbid, since those texts belong to
  // the other months. A row added to the table is covered here too.
  for (const Caso& c : casos()) {
    EXPECT_FALSE(vacio.chat(c.pregunta).empty()) << c.pregunta;
    const std::string r = sin_carta.chat(c.pregunta);
    EXPECT_FALSE(r.empty()) << c.pregunta;
    // A ratio over zero gives inf or nan in floating point, and these are the ways it would show
    // in a text. The unit or the leading space is needed because the bare letters occur in
    // ordinary Spanish words: "ganancia" contains "nan" and "información" contains "inf".
    for (const char* roto : {"nan€", "nan%", " nan", "inf€"})
      EXPECT_EQ(r.find(roto), std::string::npos) << c.pregunta << "\n" << r;
  }
}

}  // namespace
}  // namespace fondalia
