#include "pdf/ocr_reader.hpp"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace fondalia {

namespace {

struct PixFree {
  void operator()(Pix* p) const {
    if (p) pixDestroy(&p);
  }
};
using PixPtr = std::unique_ptr<Pix, PixFree>;

// Words read with less confidence than this are mostly specks of noise read as letters.
constexpr float kMinConfidence = 10.0F;

// A page photographed or scanned a little askew gives lines that drift across the rows
// of a table: the page is turned back by the angle the text lines show, when the angle
// is measured with some confidence.
PixPtr straightened(Pix* gray) {
  PixPtr binary(pixConvertTo1(gray, 150));
  if (!binary) return PixPtr(pixClone(gray));
  l_float32 angle = 0, confidence = 0;
  if (pixFindSkew(binary.get(), &angle, &confidence) != 0 || confidence < 2.5F ||
      std::abs(angle) < 0.1F || std::abs(angle) > 10.0F)
    return PixPtr(pixClone(gray));
  const l_float32 radians = angle * 3.14159265F / 180.0F;
  PixPtr turned(pixRotate(gray, radians, L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
  return turned ? std::move(turned) : PixPtr(pixClone(gray));
}

// The recognition library asks OpenMP for a team of threads as large as the machine. On a
// machine busy with other work those threads spin waiting for each other, and a photo that
// reads in two seconds on a quiet machine ran past the reading's deadline on a loaded one.
// With dynamic teams the runtime sizes each team by the cores the machine has free. It is
// reached by name: the runtime is the recognition library's dependency, not ours.
void fit_recognition_threads_to_load() {
  using SetInt = void (*)(int);
  if (void* f = dlsym(RTLD_DEFAULT, "omp_set_dynamic")) reinterpret_cast<SetInt>(f)(1);
}

Outcome<std::vector<PageWord>> read_words(Pix* picture) {
  fit_recognition_threads_to_load();
  PixPtr gray(pixConvertTo8(picture, 0));
  if (!gray) return Failure{FailureKind::unreadable, "la imagen no se puede interpretar"};
  // Photos taken at a low resolution read far better at twice their size.
  if (pixGetWidth(gray.get()) < 1600) {
    PixPtr bigger(pixScale(gray.get(), 2.0F, 2.0F));
    if (bigger) gray = std::move(bigger);
  }
  PixPtr page = straightened(gray.get());
  tesseract::TessBaseAPI api;
  if (api.Init(nullptr, "spa") != 0)
    return Failure{FailureKind::unavailable,
                   std::string(OCR_READER_NAME) + " (idioma español) no instalado"};
  api.SetVariable("debug_file", "/dev/null");
  // Blank space between a dish and its price is kept as space, not taken for a column
  // break that reorders the words.
  api.SetPageSegMode(tesseract::PSM_AUTO);
  api.SetVariable("preserve_interword_spaces", "1");
  api.SetImage(page.get());
  if (api.Recognize(nullptr) != 0)
    return Failure{FailureKind::unreadable, "no se ha podido reconocer el texto de la imagen"};
  std::vector<PageWord> words;
  std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
  if (!it) return words;
  do {
    if (it->Confidence(tesseract::RIL_WORD) < kMinConfidence) continue;
    std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
    if (!text || !*text.get()) continue;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!it->BoundingBox(tesseract::RIL_WORD, &x0, &y0, &x1, &y1)) continue;
    words.push_back({text.get(), static_cast<double>(x0), static_cast<double>(y0),
                     static_cast<double>(x1), static_cast<double>(y1)});
  } while (it->Next(tesseract::RIL_WORD));
  api.End();
  return words;
}

}  // namespace

bool looks_like_image(const std::string& b) {
  const bool jpeg = b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
                    static_cast<unsigned char>(b[1]) == 0xD8 &&
                    static_cast<unsigned char>(b[2]) == 0xFF;
  const bool png = b.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
  return jpeg || png;
}

Outcome<std::vector<PageWord>> ocr_image_file(const std::string& path) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { setMsgSeverity(L_SEVERITY_NONE); });
  PixPtr picture(pixRead(path.c_str()));
  if (!picture) return Failure{FailureKind::unreadable, "la imagen está dañada o no se puede leer"};
  return read_words(picture.get());
}

Outcome<std::vector<PageWord>> ocr_gray_pixels(const unsigned char* pixels, int width, int height,
                                               int stride, int dpi) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { setMsgSeverity(L_SEVERITY_NONE); });
  if (!pixels || width <= 0 || height <= 0)
    return Failure{FailureKind::unreadable, "la página no tiene imagen"};
  PixPtr picture(pixCreate(width, height, 8));
  if (!picture) return Failure{FailureKind::too_large, "la página es demasiado grande"};
  pixSetResolution(picture.get(), dpi, dpi);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x)
      pixSetPixel(picture.get(), x, y, row[x]);
  }
  return read_words(picture.get());
}

}  // namespace fondalia
