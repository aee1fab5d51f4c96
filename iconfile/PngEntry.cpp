// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconfile/PngEntry.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Ancillary chunks are the only ones libpng buffers whole; an icon has no
// business carrying megabytes of them.
constexpr png_alloc_size_t kMaxChunkBytes = 4u << 20;
constexpr png_uint_32 kMaxCachedChunks = 128;

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

int ChannelCount(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        default:
            return 0;
    }
}

// libpng sizes a chunk's buffer from its length field before reading the
// chunk, and does not apply the chunk limit to every kind of chunk. Walking
// the chunks first keeps every allocation within the bytes of the entry.
// Every CRC up to IEND is checked here: libpng stops once the rows are
// complete and never sees the chunks after them.
bool ChunksFitInEntry(std::span<const std::uint8_t> entry) {
    std::size_t at = sizeof kSignature;
    while (entry.size() - at >= 12) {
        const std::uint32_t length = BigEndian32(entry.data() + at);
        if (length > PNG_UINT_31_MAX || length > entry.size() - at - 12) return false;
        const std::uint8_t* type = entry.data() + at + 4;
        if (crc32(0, type, static_cast<uInt>(length) + 4) != BigEndian32(type + 4 + length))
            return false;
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        at += 12 + std::size_t{length};
    }
    return false;
}

struct TPngSource {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Position;
    png_uint_32 Height;
    bool Interlaced;
    bool RowsComplete;
};

// Once the last row of the last pass is out, libpng goes on to inflate
// whatever compressed data follows, however much: gigabytes of zeros fit in
// a few megabytes. Nothing after the rows is part of the picture.
bool AllRowsRead(png_structp png, const TPngSource& source) {
    if (source.Interlaced) return png_get_current_pass_number(png) >= 7;
    return png_get_current_row_number(png) >= source.Height;
}

// The callbacks below run inside libpng and may leave it by longjmp, so
// they hold nothing with a destructor.
void ReadFromEntry(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
    if (AllRowsRead(png, *source)) {
        source->RowsComplete = true;
        png_error(png, "rows complete");
    }
    if (length > source->Size - source->Position) png_error(png, "PNG runs past its entry");
    std::memcpy(out, source->Data + source->Position, length);
    source->Position += length;
}

void JumpOnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp back to the setjmp below. These two frames
// hold only trivially destructible locals and write their results through
// pointers, so a jump skips no destructor and reads no clobbered local.
bool ReadHeaderAndSetUp(png_structp png, png_infop info, bool scale16, bool blueFirst,
                        png_uint_32* width, png_uint_32* height, bool* interlaced) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);
    if (blueFirst) png_set_bgr(png);
    if (scale16) {
        png_set_scale_16(png);
    } else {
        png_set_strip_16(png);
    }
    png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_channels(png, info) != 4 || png_get_bit_depth(png, info) != 8) return false;
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    *interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    return png_get_rowbytes(png, info) == png_size_t{*width} * 4;
}

// The chunks after the rows were checked by ChunksFitInEntry; libpng is
// stopped once the rows are complete (AllRowsRead), and that stop is success.
bool ReadRows(png_structp png, png_bytepp rows, const TPngSource* source) {
    if (setjmp(png_jmpbuf(png))) return source->RowsComplete;
    png_read_image(png, rows);
    return true;
}

class TPngReadStruct {
  public:
    TPngReadStruct() {
        Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
        if (Png) Info = png_create_info_struct(Png);
    }
    ~TPngReadStruct() { png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr); }
    TPngReadStruct(const TPngReadStruct&) = delete;
    TPngReadStruct& operator=(const TPngReadStruct&) = delete;

    png_structp Png = nullptr;
    png_infop Info = nullptr;
};

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> entry) {
    return entry.size() >= sizeof kSignature &&
           std::memcmp(entry.data(), kSignature, sizeof kSignature) == 0;
}

std::optional<TPngInfo> ReadPngInfo(std::span<const std::uint8_t> entry) {
    // Signature, then the IHDR chunk: length 13, type, width, height, depth, colour type.
    constexpr std::size_t kIhdrEnd = 8 + 8 + 13;
    if (!HasPngSignature(entry) || entry.size() < kIhdrEnd) return std::nullopt;
    const std::uint8_t* chunk = entry.data() + 8;
    if (BigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return std::nullopt;
    const int sampleBits = chunk[16];
    const int channels = ChannelCount(chunk[17]);
    const bool validSampleBits = sampleBits == 1 || sampleBits == 2 || sampleBits == 4 ||
                                 sampleBits == 8 || sampleBits == 16;
    if (channels == 0 || !validSampleBits) return std::nullopt;
    return TPngInfo{BigEndian32(chunk + 8), BigEndian32(chunk + 12), sampleBits * channels};
}

namespace {

// Decodes the PNG into 8-bit RGBA (or BGRA) rows, each width × 4 bytes at
// the pointer rowAt(y) gives, once the header's size is known and within the
// limits.
template <typename RowAt>
bool DecodeRgba(std::span<const std::uint8_t> entry, const TPngInfo& header, bool scale16,
                bool blueFirst, RowAt rowAt) {
    if (!ChunksFitInEntry(entry)) return false;

    TPngReadStruct reader;
    if (!reader.Info) return false;
    png_set_user_limits(reader.Png, header.Width, header.Height);
    png_set_chunk_cache_max(reader.Png, kMaxCachedChunks);
    png_set_chunk_malloc_max(reader.Png, kMaxChunkBytes);
    // Only IHDR, PLTE, tRNS, IDAT and IEND make the picture; every other
    // chunk (text, colour profiles, ...) is passed over with its CRC checked,
    // never inflated or kept.
    png_set_keep_unknown_chunks(reader.Png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_crc_action(reader.Png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    TPngSource source{entry.data(), entry.size(), 0, header.Height, false, false};
    png_set_read_fn(reader.Png, &source, ReadFromEntry);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool interlaced = false;
    if (!ReadHeaderAndSetUp(reader.Png, reader.Info, scale16, blueFirst, &width, &height,
                            &interlaced))
        return false;
    if (width != header.Width || height != header.Height) return false;
    source.Interlaced = interlaced;

    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = rowAt(y);
    return ReadRows(reader.Png, rows.data(), &source);
}

}  // namespace

std::optional<TIconPicture> DecodePng(std::span<const std::uint8_t> entry, int maxEdge) {
    const std::optional<TPngInfo> header = ReadPngInfo(entry);
    if (!header) return std::nullopt;
    const auto edgeLimit = static_cast<std::uint32_t>(maxEdge);
    if (header->Width == 0 || header->Height == 0 || header->Width > edgeLimit ||
        header->Height > edgeLimit)
        return std::nullopt;

    const png_uint_32 width = header->Width;
    const png_uint_32 height = header->Height;
    std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4);
    if (!DecodeRgba(entry, *header, false, false,
                    [&](png_uint_32 y) { return rgba.data() + std::size_t{y} * width * 4; }))
        return std::nullopt;

    TIconPicture picture;
    picture.Width = static_cast<int>(width);
    picture.Height = static_cast<int>(height);
    picture.BitDepth = header->BitDepth;
    const std::size_t pixelCount = std::size_t{width} * height;
    picture.Colors.resize(pixelCount);
    picture.Alpha.resize(pixelCount);
    picture.Mask.assign(pixelCount, 0);
    for (std::size_t i = 0; i < pixelCount; ++i) {
        const std::uint8_t* p = rgba.data() + i * 4;
        picture.Colors[i] = RGB(p[0], p[1], p[2]);
        picture.Alpha[i] = p[3];
    }
    return picture;
}

TPngPictureRead::Status DecodePngInto(
    std::span<const std::uint8_t> png, std::uint64_t maxPixels,
    const std::function<TPngRows(std::uint32_t width, std::uint32_t height)>& place) {
    using Status = TPngPictureRead::Status;
    const std::optional<TPngInfo> header = ReadPngInfo(png);
    if (!header || header->Width == 0 || header->Height == 0 || header->Width > PNG_UINT_31_MAX ||
        header->Height > PNG_UINT_31_MAX)
        return Status::Damaged;
    if (std::uint64_t{header->Width} * header->Height > maxPixels) return Status::TooLarge;
    const TPngRows rows = place(header->Width, header->Height);
    if (rows.Rows == nullptr) return Status::TooLarge;
    const auto rowAt = [&](png_uint_32 y) { return rows.Rows + std::size_t{y} * rows.Stride; };
    return DecodeRgba(png, *header, true, rows.BlueFirst, rowAt) ? Status::Read : Status::Damaged;
}

TPngPictureRead DecodePngPicture(std::span<const std::uint8_t> png, std::uint64_t maxPixels) {
    TPngPictureRead read;
    TRgbaPicture& picture = read.Picture;
    // Decoded in place: each pixel's four bytes R, G, B, A become its word.
    read.Result = DecodePngInto(png, maxPixels, [&](std::uint32_t width, std::uint32_t height) {
        picture.Pixels.resize(std::size_t{width} * height);
        picture.Width = static_cast<int>(width);
        picture.Height = static_cast<int>(height);
        return TPngRows{reinterpret_cast<std::uint8_t*>(picture.Pixels.data()),
                        std::size_t{width} * 4, false};
    });
    if (read.Result != TPngPictureRead::Status::Read) return {read.Result, {}};
    for (std::uint32_t& pixel : picture.Pixels) {
        std::uint8_t p[4];
        std::memcpy(p, &pixel, 4);
        pixel = TRgbaPicture::Make(RGB(p[0], p[1], p[2]), p[3]);
    }
    return read;
}
