// The gem pictures and the icon, built into the program.
//
//   FormGemPixmap()   36 x 36, the main window's picture
//   AboutGemPixmap()  65 x 65, the About window's picture
//   GemIcon()         48 x 48, the application's and the main window's icon
//
// The About picture is decoded by libjpeg (jpeg_picture.h) when that window
// is first built, never by Qt's image plugins. The main window's picture and
// the icon, needed before the first frame, are built in as the plain pixels
// that libjpeg decodes from form_gem.jpg and that gem_icon_48.png holds (both
// written by the gem generator), so that start-up decodes nothing. A picture
// that cannot be read gives a null pixmap, and the picture box that shows it
// simply stays empty.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace quorin {

// The embedded About picture, byte for byte.
QByteArray AboutGemJpeg();

// libjpeg's pixels as an RGB888 image; a null image for damaged data.
QImage JpegImage(QByteArrayView bytes);

// Rows of 3-byte RGB pixels, top to bottom and unpadded, as an RGB888 image;
// a null image unless there are exactly width x height pixels.
//   36 x 36 picture, 3888 bytes      -> the 36 x 36 image
//   the same cut short by one byte   -> null
QImage RgbImage(QByteArrayView rgb, int width, int height);

QPixmap FormGemPixmap();
QPixmap AboutGemPixmap();
QIcon GemIcon();

}  // namespace quorin
