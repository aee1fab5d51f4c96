// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconfile/PngWriter.h"

#include <png.h>

#include <csetjmp>

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng reports through longjmp; nothing with a destructor may live between
// the setjmp and the calls that can jump, so the rows are made by the caller.
bool Write(const TRgbaPicture& picture, std::vector<png_bytep>& rows,
           std::vector<std::uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width),
                 static_cast<png_uint_32>(picture.Height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const TRgbaPicture& picture) {
    if (picture.Width <= 0 || picture.Height <= 0) return {};
    // 0x00BBGGRR with alpha on top is, byte by byte in memory, R, G, B, A:
    // spelled out so that the byte order of the machine does not matter.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(picture.Pixels.size() * 4);
    for (const std::uint32_t pixel : picture.Pixels) {
        bytes.push_back(GetRValue(pixel));
        bytes.push_back(GetGValue(pixel));
        bytes.push_back(GetBValue(pixel));
        bytes.push_back(static_cast<std::uint8_t>(pixel >> 24));
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.Height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = bytes.data() + y * static_cast<std::size_t>(picture.Width) * 4;
    std::vector<std::uint8_t> out;
    if (!Write(picture, rows, out)) return {};
    return out;
}
