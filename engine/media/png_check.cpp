#include "engine/media/png_check.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace eng {

namespace {

// What the row reader needs between libpng's callbacks. Plain data only:
// libpng leaves its calls by longjmp, which runs no destructors.
struct PngRead {
    const png_byte* data;
    std::size_t size;
    std::size_t at;
    char why[160];
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* in = static_cast<PngRead*>(png_get_io_ptr(png));
    if (length > in->size - in->at) png_error(png, "the file ends early");
    std::memcpy(out, in->data + in->at, length);
    in->at += length;
}

void keepError(png_structp png, png_const_charp message) {
    auto* in = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(in->why, sizeof in->why, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Reads every row of every pass into one row buffer (the caller's, so that
// no object of this frame is skipped by the jump back); false when a row
// cannot be read, with the reason in the error pointer's PngRead.
bool readEveryRow(png_structp png, png_infop info, std::vector<png_byte>& row, png_uint_32& width,
                  png_uint_32& height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    const std::uint64_t pixels = std::uint64_t(width) * height;
    if (pixels == 0 || pixels > kMaxCheckedPixels) return true;
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    row.resize(png_get_rowbytes(png, info));
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row.data(), nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

std::optional<std::string> pngProblem(const Bytes& png) {
    if (!pngSize(png.data(), png.size())) return std::string("not a PNG picture");
    PngRead in{png.data(), png.size(), 0, {}};
    png_structp reader =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, keepError, ignoreWarning);
    png_infop info = reader ? png_create_info_struct(reader) : nullptr;
    if (!info) {
        png_destroy_read_struct(&reader, nullptr, nullptr);
        return std::string("its pixels cannot be read");
    }
    png_set_read_fn(reader, &in, readFromMemory);
    // Each chunk's CRC already guards the compressed data; zlib's second
    // checksum over the same bytes finds nothing more and costs a fifth of
    // the check.
    png_set_option(reader, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    std::vector<png_byte> row;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    const bool read = readEveryRow(reader, info, row, width, height);
    png_destroy_read_struct(&reader, &info, nullptr);
    if (!read) return std::string(in.why[0] ? in.why : "its pixels cannot be read");
    const std::uint64_t pixels = std::uint64_t(width) * height;
    if (pixels == 0 || pixels > kMaxCheckedPixels) {
        return std::string("a picture of ") + std::to_string(width) + " x " +
               std::to_string(height) + " pixels";
    }
    return std::nullopt;
}

Bytes placeholderPng(Size2 size) {
    const auto w = static_cast<png_uint_32>(std::clamp(std::lround(size.width), 1L, 8192L));
    const auto h = static_cast<png_uint_32>(std::clamp(std::lround(size.height), 1L, 8192L));
    std::vector<png_byte> pixels(std::size_t(w) * h * 4);
    const png_uint_32 border = std::max<png_uint_32>(1, std::min(w, h) / 16);
    for (png_uint_32 y = 0; y < h; ++y) {
        for (png_uint_32 x = 0; x < w; ++x) {
            const bool edge = x < border || y < border || x >= w - border || y >= h - border;
            const bool stripe = ((x + y) / 8) % 2 == 0;
            png_byte* p = &pixels[(std::size_t(y) * w + x) * 4];
            const bool dark = edge || !stripe;
            p[0] = dark ? 40 : 255;
            p[1] = dark ? 20 : 80;
            p[2] = dark ? 40 : 200;
            p[3] = 255;
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t bytes = 0;
    png_image_write_to_memory(&image, nullptr, &bytes, 0, pixels.data(), 0, nullptr);
    Bytes out(bytes);
    if (bytes == 0 ||
        !png_image_write_to_memory(&image, out.data(), &bytes, 0, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    out.resize(bytes);
    png_image_free(&image);
    return out;
}

}  // namespace eng
