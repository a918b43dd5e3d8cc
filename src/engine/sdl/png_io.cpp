/*
 * Moves 8-bit pixels between memory and PNG files through libpng's simplified API. Writing checks
 * the buffer, strips alpha, then opens and checks the target before emptying it and handing it to
 * a stdio stream. Reading takes the header first, sizes the buffer from it and then decodes. Both
 * report failure in the return value and in `error`, which success leaves untouched.
 */
#include "engine/sdl/png_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

bool WritePng(const std::filesystem::path& path, int32_t width, int32_t height,
              const std::vector<uint8_t>& rgba, std::string& error) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "cannot write " + path.string() +
            ": the image is empty or its pixels do not match its size";
    return false;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  // Four bytes in, three out: the second pixel's rgba[4..6] lands in rgb[3..5] and its alpha,
  // rgba[7], is skipped.
  for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  // Opened without blocking and checked before anything is written: a FIFO or a device at
  // the path would otherwise wait for a reader forever or take the image somewhere else.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + path.string() + ": " +
            (errno == ENXIO ? std::string("not a regular file") : std::strerror(errno));
    return false;
  }
  struct stat st {};
  // A FIFO that already has a reader opens without error, so the type is checked too, on the
  // descriptor rather than the path, which could change in between.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "cannot write " + path.string() + ": not a regular file";
    return false;
  }
  // Clearing the flags brings back blocking writes. The file is emptied only now, so a rejected
  // target keeps its contents, and a shorter image leaves no tail of the old one.
  if (::fcntl(fd, F_SETFL, 0) != 0 || ::ftruncate(fd, 0) != 0) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  // From here the stream owns the descriptor and closes it; only when fdopen fails must it be
  // closed by hand.
  File f(::fdopen(fd, "wb"));
  if (!f) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const int ok = png_image_write_to_stdio(&image, f.get(), 0, rgb.data(), 0, nullptr);
  const std::string message = image.message;
  png_image_free(&image);
  // FileCloser drops fclose's result, so buffered bytes are flushed here, where a full disk can
  // still be reported.
  if (!ok || std::fflush(f.get()) != 0) {
    error =
        "cannot write " + path.string() + ": " + (message.empty() ? std::strerror(errno) : message);
    return false;
  }
  return true;
}

std::optional<PngImage> ReadPng(const std::filesystem::path& path, std::string& error) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    error = "cannot read " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&image, f.get())) {
    error = "cannot read " + path.string() + ": " + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  // Must be set before PNG_IMAGE_SIZE, which depends on it: at four bytes per pixel a 10 x 5 image
  // needs 200.
  image.format = PNG_FORMAT_RGBA;
  PngImage out;
  out.width = static_cast<int32_t>(image.width);
  out.height = static_cast<int32_t>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    error = "cannot read " + path.string() + ": " + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  png_image_free(&image);
  return out;
}

}  // namespace engine
