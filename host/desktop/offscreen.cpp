/*
 * Draws frames into a surface in memory and writes them out as PNG files. The canvas builds
 * surface, software renderer and painter in that order and stops at the first failure with the
 * reason in error_, so having a painter means it is usable. Saving encodes the picture into a byte
 * vector first, then writeFile puts that on disk. writeScreenshot runs the whole path once with a
 * canvas of its own.
 */
#include "host/desktop/offscreen.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/desktop/sdl_libraries.h"

namespace desktop {

OffscreenCanvas::OffscreenCanvas(eng::Size2 framePixels) {
    // Rounded to whole pixels: 99.6 gives 100, while 0.4 gives 0 and is refused below.
    const int w = static_cast<int>(std::lround(framePixels.width));
    const int h = static_cast<int>(std::lround(framePixels.height));
    if (w <= 0 || h <= 0) {
        error_ = "the frame has no pixels";
        return;
    }
    if (!startSdlLibraries(error_)) return;
    // A software renderer on a plain surface needs no video driver at all,
    // so this works with no display and beside a window alike.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("cannot make a picture in memory: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("cannot start the software renderer: ") + SDL_GetError();
        return;
    }
    painter_ = std::make_unique<Painter>(renderer_,
                                         eng::Size2{static_cast<float>(w), static_cast<float>(h)});
}

OffscreenCanvas::~OffscreenCanvas() {
    // Torn down in reverse: the painter's textures belong to the renderer, and the renderer draws
    // into the surface.
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenCanvas::draw(const eng::DrawList& list) {
    if (!painter_) return;
    painter_->draw(list);
    SDL_RenderPresent(renderer_);
}

std::uint32_t OffscreenCanvas::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // SDL may hold drawing calls back; the flush gets them into the surface before it is read.
    SDL_RenderFlush(renderer_);
    // The pitch is a row's length in bytes, which may be more than w * 4.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    std::uint32_t value = 0;
    SDL_memcpy(&value, row + x * 4, 4);
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    // The surface holds alpha first, the result has it last: opaque red is 0xFFFF0000 there and
    // 0xFF0000FF here.
    return (std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) | a;
}

bool OffscreenCanvas::savePng(const std::string& file, std::string& error) const {
    if (!surface_) {
        error = error_;
        return false;
    }
    SDL_RenderFlush(renderer_);
    // Qualified because the plain name would find this member function.
    return desktop::savePng(surface_, file, error);
}

namespace {

// Collects what SDL_image writes, so that the file itself is written by
// code that sees every error: SDL's own file writer drops the errors of a
// full disk or a device that refuses data.
struct MemorySink {
    std::vector<unsigned char> bytes;

    static std::size_t write(SDL_RWops* rw, const void* data, std::size_t size, std::size_t n) {
        auto* sink = static_cast<MemorySink*>(rw->hidden.unknown.data1);
        const auto* p = static_cast<const unsigned char*>(data);
        sink->bytes.insert(sink->bytes.end(), p, p + size * n);
        // SDL counts items of `size` bytes here, so full success is n and not the number of bytes.
        return n;
    }
    static Sint64 size(SDL_RWops* rw) {
        return static_cast<Sint64>(
            static_cast<MemorySink*>(rw->hidden.unknown.data1)->bytes.size());
    }
    static Sint64 seek(SDL_RWops*, Sint64, int) { return -1; }
    static std::size_t read(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }
    // Frees just the SDL_RWops; the sink belongs to savePng, which reads its bytes after SDL_image
    // has closed the stream.
    static int close(SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    }
};

}  // namespace

bool writeFile(const std::string& file, const std::vector<unsigned char>& bytes,
               std::string& error) {
    const auto failed = [&](int code) {
        error = "cannot write " + file + ": " + std::strerror(code);
        return false;
    };
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return failed(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved now because close may change errno. A write of 0 bytes sets no errno, so it is
            // reported as a full disk.
            const int code = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return failed(code);
        }
        // A write may take part of the data: if 4 of 10 bytes go, the next starts at byte 4 and
        // asks for 6.
        done += static_cast<std::size_t>(n);
    }
    // Some write errors show up only at close, so its result counts too.
    if (::close(fd) != 0) return failed(errno);
    return true;
}

bool savePng(SDL_Surface* surface, const std::string& file, std::string& error) {
    MemorySink sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = std::string("cannot make a picture in memory: ") + SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    rw->size = &MemorySink::size;
    rw->seek = &MemorySink::seek;
    rw->read = &MemorySink::read;
    rw->write = &MemorySink::write;
    rw->close = &MemorySink::close;
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        error = "cannot write " + file + ": " + IMG_GetError();
        return false;
    }
    return writeFile(file, sink.bytes, error);
}

bool writeScreenshot(const eng::DrawList& list, eng::Size2 framePixels, const std::string& file,
                     std::string& error) {
    OffscreenCanvas canvas(framePixels);
    if (!canvas.ok()) {
        error = "cannot take a screenshot: " + canvas.error();
        return false;
    }
    canvas.draw(list);
    return canvas.savePng(file, error);
}

}  // namespace desktop
