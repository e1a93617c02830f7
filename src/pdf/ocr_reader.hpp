// Reading pages that are pictures: a scanned PDF page or a photo of a menu or a till
// ticket. The picture is straightened, read by the character recogniser, and given back
// as words with their boxes, so the same table builder and rules read it as they read a
// PDF's text. The only place that knows the recogniser and the image library.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/io/failure.hpp"
#include "pdf/table_builder.hpp"

namespace fondalia {

// Name of the recogniser, for messages.
inline constexpr const char* OCR_READER_NAME = "Tesseract";

// The kinds of picture file that are read ("jpg", "jpeg", "png"), told by their first bytes.
bool looks_like_image(const std::string& first_bytes);

// Words of an image file, in image pixels (y growing downwards). Fails as `unavailable`
// when the recogniser or its Spanish data is missing, `unreadable` when the picture
// cannot be decoded.
Outcome<std::vector<PageWord>> ocr_image_file(const std::string& path);

// Words of a page already drawn in memory: 8-bit grey pixels, `stride` bytes per row.
Outcome<std::vector<PageWord>> ocr_gray_pixels(const unsigned char* pixels, int width, int height,
                                               int stride, int dpi);

}  // namespace fondalia
