// Documents built to make the PDF library's text layout take minutes or gigabytes: each
// is refused as too complex within its reading deadline, and the next document of a batch
// still reads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "pdf/pdf_content_wire.hpp"
#include "pdf/pdf_extractor.hpp"

namespace fondalia {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string fixture(const std::string& name) {
  return std::string(FONDALIA_TEST_DATA) + "/pdf/" + name;
}

// A reading that succeeds has no failure detail to show, so it gives a fixed marker instead; a
// comparison with an expected message then fails with readable text.
std::string failure_text(const ExtractionOutcome& o) {
  return o ? "(leído sin error)" : o.detail();
}

// Stopping the reader and collecting it may take a moment beyond the deadline itself.
constexpr auto kStopMargin = 2s;

TEST(HostilePdf, EachIsRefusedWithinItsDeadline) {
  struct Case {
    const char* file;
    const char* why;
    PdfReadLimits limits;
  };
  // Each case starts from the default limits and changes only the fields its lambda sets, so a
  // case without a lambda runs under the defaults.
  auto with = [](auto change) {
    PdfReadLimits l;
    change(l);
    return l;
  };
  const std::vector<Case> cases = {
      {"hostile/texto_superpuesto.pdf", "one line drawn 20,000 times over itself",
       with([](PdfReadLimits& l) { l.deadline = 2s; })},
      {"hostile/pagina_abarrotada.pdf", "120,000 words on one page",
       with([](PdfReadLimits& l) { l.deadline = 2s; })},
      {"hostile/pagina_abarrotada.pdf", "the same page with little memory to spare",
       with([](PdfReadLimits& l) {
         // The deadline is five times that of the case above, leaving time for the memory cap of
         // 33,554,432 bytes to end the reading first.
         l.deadline = 10s;
         l.memory_bytes = 32u * 1024 * 1024;
       })},
      {"hostile/demasiadas_paginas.pdf", "600 pages, over the page cap", PdfReadLimits{}},
      {"hostile/demasiadas_palabras.pdf", "300,000 words, over the word cap", PdfReadLimits{}},
      {"hostile/demasiadas_palabras.pdf", "the same words, over a small text cap",
       with([](PdfReadLimits& l) {
         // The word cap goes above the file's 300,000 words so that it cannot be the one that
         // refuses. At one byte or more per word, the text must pass the 65,536-byte cap.
         l.max_words = 1'000'000;
         l.max_text_bytes = 64 * 1024;
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.why);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers reserve terabytes of address space, so the reading's memory cap is off
    // in those builds: a case that only a tight memory cap stops is not theirs.
    if (c.limits.memory_bytes != PdfReadLimits{}.memory_bytes) continue;
#endif
    const PDFExtractor reader(c.limits);
    const auto start = Clock::now();
    const ExtractionOutcome o = reader.extract(fixture(c.file));
    const auto took = Clock::now() - start;
    EXPECT_EQ(failure_text(o), TOO_COMPLEX_PDF);
    // With a 2 s deadline the whole call, stopping included, has to return in under 4 s.
    EXPECT_LT(took, c.limits.deadline + kStopMargin);
  }
}

// One reader takes all three files in turn, so a refusal in the middle must leave nothing behind
// that spoils the third reading.
TEST(HostilePdf, TheBatchGoesOnAfterARefusal) {
  PdfReadLimits quick;
  quick.deadline = 2s;
  const PDFExtractor reader(quick);
  std::vector<std::string> seen;
  for (const char* name : {"menu_tabla.pdf", "hostile/texto_superpuesto.pdf", "factura.pdf"}) {
    const ExtractionOutcome o = reader.extract(fixture(name));
    seen.push_back(!o ? failure_text(o) : std::string(document_kind_name(o->tipo_documento)));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"menu", TOO_COMPLEX_PDF, "factura"}));
}

// The flag is set from a second thread about 300 ms into the reading. The expected text is the
// cancellation one, so a stop caused by the deadline would not pass.
TEST(HostilePdf, CancellingStopsTheReadingAtOnce) {
  const PDFExtractor reader;  // the program's own 20-second deadline
  std::atomic<bool> cancel{false};
  std::thread owner([&] {
    std::this_thread::sleep_for(300ms);
    cancel = true;
  });
  const auto start = Clock::now();
  const ExtractionOutcome o = reader.extract(fixture("hostile/texto_superpuesto.pdf"), &cancel);
  const auto took = Clock::now() - start;
  // Joined before the flag goes out of scope, since the thread writes to it by reference;
  // destroying a thread still joinable would end the program.
  owner.join();
  EXPECT_EQ(failure_text(o), CANCELLED_PDF);
  EXPECT_LT(took, reader.limits.deadline);
}

TEST(HostilePdf, ReadingInAChildGivesWhatReadingHereGives) {
  for (const char* name : {"menu_tabla.pdf", "menu_dos_columnas.pdf", "informe_z.pdf",
                           "escaneado.pdf", "cifrado.pdf", "no_es_pdf.pdf"}) {
    SCOPED_TRACE(name);
    const Outcome<PdfContent> here = read_pdf_here(fixture(name));
    const Outcome<PdfContent> there = read_pdf(fixture(name));
    // Has to be fatal: the lines below read either the failure or the content of both outcomes,
    // which is valid only if they agree.
    ASSERT_EQ(there.ok(), here.ok());
    if (!here) {
      EXPECT_EQ(there.kind(), here.kind());
      EXPECT_EQ(there.detail(), here.detail());
      continue;
    }
    EXPECT_EQ(there->text, here->text);
    EXPECT_EQ(there->tables, here->tables);
    EXPECT_EQ(there->pages, here->pages);
  }
}

TEST(PdfContentWire, CutOrPaddedBytesAreRefused) {
  PdfContent c;
  c.text = "Carta\n";
  c.pages = 1;
  // The missing cell beside "Plato" checks that an absent value survives the round trip as absent,
  // not as empty text.
  c.tables = {{{Cell("Plato"), std::nullopt}, {Cell("Paella"), Cell("12,50 €")}}};
  const std::string bytes = encode_pdf_content(c);
  // Two layers: the outer optional is empty when the bytes are malformed, while the inner outcome
  // carries a failure that was itself sent correctly.
  const std::optional<Outcome<PdfContent>> back = decode_pdf_content(bytes);
  ASSERT_TRUE(back.has_value() && back->ok());
  EXPECT_EQ((*back)->tables, c.tables);
  // Tries every proper prefix, from no bytes at all to all but the last one.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_FALSE(decode_pdf_content(bytes.substr(0, cut)).has_value()) << cut;
  EXPECT_FALSE(decode_pdf_content(bytes + "x").has_value());
}

TEST(PdfContentWire, AFailureComesBackWithItsKindAndDetail) {
  for (const Failure& sent :
       {Failure{FailureKind::unreadable, "el PDF está protegido con contraseña"},
        Failure{FailureKind::too_large, TOO_COMPLEX_PDF}}) {
    const std::optional<Outcome<PdfContent>> back =
        decode_pdf_content(encode_pdf_content(Outcome<PdfContent>(sent)));
    ASSERT_TRUE(back.has_value());
    ASSERT_FALSE(back->ok());
    EXPECT_EQ(back->kind(), sent.kind);
    EXPECT_EQ(back->detail(), sent.detail);
  }
  // Relies on the encoding starting with the byte that tells the kind, and on a default Failure
  // having the highest value there. A new kind numbered above it would make the altered byte
  // valid.
  std::string unknown_kind = encode_pdf_content(Outcome<PdfContent>(Failure{}));
  unknown_kind[0] = static_cast<char>(unknown_kind[0] + 1);  // past the last kind
  EXPECT_FALSE(decode_pdf_content(unknown_kind).has_value());
}

}  // namespace
}  // namespace fondalia
