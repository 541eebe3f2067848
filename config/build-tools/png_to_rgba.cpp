// Build tool: writes a PNG image's pixels as straight (not premultiplied) RGBA bytes into a
// C++ source file.
//   png_to_rgba <input.png> <output.cpp> <symbol>
// The file defines, in namespace `embedded`, `<symbol>_rgba[]`, `<symbol>_width` and
// `<symbol>_height`.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Cairo's ARGB32 is a native-endian 32-bit word per pixel with premultiplied colour.
std::vector<std::uint8_t> straight_rgba(cairo_surface_t* surface) {
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<std::uint8_t> out;
  out.reserve(std::size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t argb = row[x];
      const unsigned a = argb >> 24;
      auto unpremultiply = [a](unsigned c) -> std::uint8_t {
        return a == 0 ? 0 : std::uint8_t((c * 255 + a / 2) / a);
      };
      out.push_back(unpremultiply((argb >> 16) & 0xFF));
      out.push_back(unpremultiply((argb >> 8) & 0xFF));
      out.push_back(unpremultiply(argb & 0xFF));
      out.push_back(std::uint8_t(a));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: png_to_rgba <input.png> <output.cpp> <symbol>\n");
    return 2;
  }
  const std::string input = argv[1], output = argv[2], symbol = argv[3];

  cairo_surface_t* png = cairo_image_surface_create_from_png(input.c_str());
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "png_to_rgba: cannot read %s: %s\n", input.c_str(),
                 cairo_status_to_string(cairo_surface_status(png)));
    cairo_surface_destroy(png);
    return 1;
  }
  // Draw onto an ARGB32 surface so that every PNG colour type ends up in one layout.
  const int width = cairo_image_surface_get_width(png);
  const int height = cairo_image_surface_get_height(png);
  if (width == 0 || height == 0) {
    std::fprintf(stderr, "png_to_rgba: %s has no pixels\n", input.c_str());
    cairo_surface_destroy(png);
    return 1;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const std::vector<std::uint8_t> rgba = straight_rgba(surface);
  cairo_surface_destroy(surface);
  cairo_surface_destroy(png);

  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << "// Generated from " << input << "; do not edit.\n"
      << "#include <cstdint>\nnamespace embedded {\n"
      << "extern const unsigned char " << symbol << "_rgba[];\n"
      << "extern const std::uint32_t " << symbol << "_width;\n"
      << "extern const std::uint32_t " << symbol << "_height;\n"
      << "alignas(16) const unsigned char " << symbol << "_rgba[] = {";
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    out << (i % 16 == 0 ? "\n" : "") << unsigned(rgba[i]) << ',';
  }
  out << "\n};\nconst std::uint32_t " << symbol << "_width = " << width << ";\n"
      << "const std::uint32_t " << symbol << "_height = " << height << ";\n"
      << "}  // namespace embedded\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "png_to_rgba: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
