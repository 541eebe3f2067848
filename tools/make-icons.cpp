// Draws the application icon and writes the icon files of desktop-icons/:
//   make_icons <output-dir>
// A lavender columned building (pediment, columns, base) on a purple rounded square, with a
// small round badge at the lower right. The drawing is made in a 512-unit square and scaled.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A double, so that size / kUnits is not an integer division: 32 / kUnits is 0.0625, not 0.
constexpr double kUnits = 512;

// Channels run from 0 to 1, as cairo expects; 0x7A is 122 / 255, about 0.478.
struct Colour {
  double r, g, b;
};

constexpr Colour kPurpleTop{0.478, 0.310, 0.788};     // #7A4FC9
constexpr Colour kPurpleBottom{0.294, 0.165, 0.549};  // #4B2A8C
constexpr Colour kLavender{0.890, 0.843, 0.980};      // #E3D7FA
constexpr Colour kBadge{1.000, 0.722, 0.302};         // #FFB84D
constexpr Colour kBadgeRing{0.259, 0.141, 0.494};     // #42247E

void set_colour(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Adds the outline to the current path without painting it. Cairo joins each arc to the next with
// a straight line, which forms the sides, so only the corners are given. The radius must not
// exceed half the size.
void rounded_square(cairo_t* cr, double x, double y, double size, double radius) {
  // Without a new sub-path, the first arc would be joined by a line to any current point.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + size - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, x + size - radius, y + size - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x + radius, y + size - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void draw_background(cairo_t* cr) {
  rounded_square(cr, 16, 16, kUnits - 32, 104);
  // Runs from the top edge of the square at 16 to its bottom edge at 496, so both end colours are
  // reached exactly.
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 16, 0, kUnits - 16);
  cairo_pattern_add_color_stop_rgb(gradient, 0, kPurpleTop.r, kPurpleTop.g, kPurpleTop.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, kPurpleBottom.r, kPurpleBottom.g, kPurpleBottom.b);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  // The context holds its own reference to the pattern; this drops the one from the create call.
  cairo_pattern_destroy(gradient);
}

// The parts are centred on x = 256. Each cairo_fill also clears the path, so the next shape starts
// afresh.
void draw_building(cairo_t* cr) {
  set_colour(cr, kLavender);
  // Pediment.
  cairo_move_to(cr, 112, 196);
  cairo_line_to(cr, 256, 104);
  cairo_line_to(cr, 400, 196);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Entablature.
  cairo_rectangle(cr, 112, 204, 288, 28);
  cairo_fill(cr);
  // Four columns.
  constexpr double kColumnWidth = 34, kFirstColumn = 140, kColumnStep = 66;
  // The columns start at 140, 206, 272 and 338. The last ends at 372, leaving 28 units to the
  // entablature's end at 400, the same as on the left.
  for (int i = 0; i < 4; ++i) {
    cairo_rectangle(cr, kFirstColumn + i * kColumnStep, 244, kColumnWidth, 112);
  }
  cairo_fill(cr);
  // Base: two steps.
  cairo_rectangle(cr, 120, 366, 272, 22);
  cairo_rectangle(cr, 100, 396, 312, 24);
  cairo_fill(cr);
  // Round window in the pediment.
  set_colour(cr, kPurpleTop);
  cairo_arc(cr, 256, 162, 16, 0, 2 * M_PI);
  cairo_fill(cr);
}

// Two concentric discs: the smaller one covers the middle of the larger and leaves a ring 14 units
// wide. It must be drawn after the building, whose lower right corner it overlaps.
void draw_badge(cairo_t* cr) {
  set_colour(cr, kBadgeRing);
  cairo_arc(cr, 404, 404, 66, 0, 2 * M_PI);
  cairo_fill(cr);
  set_colour(cr, kBadge);
  cairo_arc(cr, 404, 404, 52, 0, 2 * M_PI);
  cairo_fill(cr);
}

// Returns a surface that the caller must destroy.
cairo_surface_t* draw_icon(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  // From here on all coordinates are in the 512-unit square; at size 32 the corner radius of 104
  // becomes 6.5 pixels.
  cairo_scale(cr, size / kUnits, size / kUnits);
  draw_background(cr);
  draw_building(cr);
  draw_badge(cr);
  cairo_destroy(cr);
  // Finishes pending drawing before the pixels are read.
  cairo_surface_flush(surface);
  return surface;
}

// Cairo may call this several times for one image, so each piece is added at the end of the vector
// passed as closure.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<unsigned char>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Appends to out without clearing it, so callers pass an empty vector. After a failure it may hold
// part of a stream.
bool png_bytes(int size, std::vector<unsigned char>& out) {
  cairo_surface_t* surface = draw_icon(size);
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, append_bytes, &out);
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS;
}

bool write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing flushes the buffer, so the test below also catches errors that appear only at the
  // final write.
  file.close();
  if (!file) std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
  return bool(file);
}

// Low byte first, as ICO requires, whatever the byte order of the host: 0x1234 is stored as 34 12.
void put_u16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back(v & 0xFF);
  out.push_back(v >> 8);
}

void put_u32(std::vector<unsigned char>& out, std::uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}

// An ICO file whose images are PNG streams: a 6-byte header, one 16-byte entry per image,
// then the images.
bool ico_bytes(const std::vector<int>& sizes, std::vector<unsigned char>& out) {
  std::vector<std::vector<unsigned char>> images(sizes.size());
  // All images are encoded first because the entries, which precede them in the file, need their
  // lengths.
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (!png_bytes(sizes[i], images[i])) return false;
  }
  put_u16(out, 0);  // reserved
  put_u16(out, 1);  // type: icon
  put_u16(out, std::uint16_t(sizes.size()));
  // Offsets count from the start of the file: with four images the first one begins at 6 + 16 * 4
  // = 70.
  std::uint32_t offset = 6 + 16 * std::uint32_t(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const auto dimension = std::uint8_t(sizes[i] >= 256 ? 0 : sizes[i]);  // 0 means 256
    out.push_back(dimension);
    out.push_back(dimension);
    out.push_back(0);  // no palette
    out.push_back(0);  // reserved
    put_u16(out, 1);   // colour planes
    put_u16(out, 32);  // bits per pixel
    put_u32(out, std::uint32_t(images[i].size()));
    put_u32(out, offset);
    offset += std::uint32_t(images[i].size());
  }
  // Must keep the order of the entries, since the offsets were summed in that order.
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  return true;
}

}  // namespace

// Exits with 2 for wrong usage and 1 when an image cannot be made or written. The output directory
// must already exist, and files written before a failure stay there.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons <output-dir>\n");
    return 2;
  }
  const std::string dir = argv[1];
  struct PngFile {
    const char* name;
    int size;
  };
  constexpr PngFile kPngFiles[] = {
      {"32x32.png", 32}, {"128x128.png", 128}, {"128x128@2x.png", 256}, {"icon.png", 512}};
  for (const PngFile& file : kPngFiles) {
    // A fresh vector for each file, since png_bytes appends.
    std::vector<unsigned char> bytes;
    if (!png_bytes(file.size, bytes) || !write_file(dir + "/" + file.name, bytes)) return 1;
  }
  std::vector<unsigned char> ico;
  if (!ico_bytes({16, 32, 48, 256}, ico) || !write_file(dir + "/icon.ico", ico)) return 1;
  return 0;
}
