// Decoding a JPEG (JFIF) picture held in memory with libjpeg, into plain RGB.
//
//   the 65 x 65 About picture -> {65, 65, 65 * 65 * 3 bytes}
//   {} or "GIF89a..."         -> empty picture
//   a file cut short          -> empty picture (libjpeg would pad it with grey)
//
// A picture that libjpeg can only read with a warning counts as damaged: we
// would rather leave a box empty than show a half-grey gem. Nothing is printed
// and the process never ends here, whatever the bytes are.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace quorin {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top to bottom, 3 bytes a pixel, no padding

    bool empty() const { return rgb.empty(); }
};

// Pictures wider or higher than this are refused before any pixel memory is
// taken, so a damaged header cannot ask for gigabytes.
inline constexpr int MaxJpegSide = 4096;

RgbPicture DecodeJpeg(std::span<const unsigned char> bytes);

}  // namespace quorin
