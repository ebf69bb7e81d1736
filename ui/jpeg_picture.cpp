#include "jpeg_picture.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <new>

#include <jpeglib.h>

namespace quorin {
namespace {

// libjpeg's own error_exit prints the message and calls exit(); ours jumps
// back to DecodeInto instead.
struct JumpingErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JumpingErrorManager*>(cinfo->err);
    std::longjmp(errors->jump, 1);
}

void StaySilent(j_common_ptr) {}

struct Decoder {
    jpeg_decompress_struct cinfo;
    JumpingErrorManager errors;
};

// Holds the setjmp. Everything it changes lives in the caller's objects, so
// nothing it owns is left half-updated or skipped by the jump.
bool DecodeInto(Decoder& d, std::span<const unsigned char> bytes, RgbPicture& out) {
    d.cinfo.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = JumpOnError;
    d.errors.base.output_message = StaySilent;
    if (setjmp(d.errors.jump)) {
        jpeg_destroy_decompress(&d.cinfo);
        return false;
    }
    jpeg_create_decompress(&d.cinfo);
    jpeg_mem_src(&d.cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d.cinfo, TRUE);
    if (d.cinfo.image_width > MaxJpegSide || d.cinfo.image_height > MaxJpegSide) {
        jpeg_destroy_decompress(&d.cinfo);
        return false;
    }
    d.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.cinfo);
    if (d.cinfo.output_components != 3) {
        jpeg_destroy_decompress(&d.cinfo);
        return false;
    }
    out.width = static_cast<int>(d.cinfo.output_width);
    out.height = static_cast<int>(d.cinfo.output_height);
    const std::size_t stride = std::size_t{d.cinfo.output_width} * 3;
    try {
        out.rgb.resize(stride * d.cinfo.output_height);
    } catch (const std::bad_alloc&) {
        jpeg_destroy_decompress(&d.cinfo);
        return false;
    }
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = out.rgb.data() + stride * d.cinfo.output_scanline;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    // Premature end of data and corrupt segments are only warnings to libjpeg.
    const bool clean = d.errors.base.num_warnings == 0;
    jpeg_destroy_decompress(&d.cinfo);
    return clean;
}

}  // namespace

RgbPicture DecodeJpeg(std::span<const unsigned char> bytes) {
    RgbPicture picture;
    if (bytes.empty()) return picture;
    Decoder decoder{};
    if (!DecodeInto(decoder, bytes, picture)) return RgbPicture{};
    return picture;
}

}  // namespace quorin
