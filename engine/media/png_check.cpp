#include "engine/media/png_check.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

std::optional<std::string> pngProblem(const Bytes& png) {
    if (!pngSize(png.data(), png.size())) return std::string("not a PNG picture");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        std::string why = image.message;
        png_image_free(&image);
        return why.empty() ? std::string("not a PNG picture") : why;
    }
    image.format = PNG_FORMAT_RGBA;
    const std::uint64_t pixels = std::uint64_t(image.width) * image.height;
    if (pixels == 0 || pixels > kMaxCheckedPixels) {
        png_image_free(&image);
        return std::string("a picture of ") + std::to_string(image.width) + " x " +
               std::to_string(image.height) + " pixels";
    }
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        return why.empty() ? std::string("its pixels cannot be read") : why;
    }
    png_image_free(&image);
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
