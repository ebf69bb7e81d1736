// The gem pictures and the icon, built into the program.
//
//   FormGemPixmap()   36 x 36, the main window's picture
//   AboutGemPixmap()  65 x 65, the About window's picture
//   GemIcon()         48 x 48, the application's and the main window's icon
//
// The two JPEGs are decoded by libjpeg (jpeg_picture.h), never by Qt's image
// plugins. If one cannot be decoded its pixmap is null and the picture box
// that shows it simply stays empty.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace quorin {

// The embedded JPEG files, byte for byte.
QByteArray FormGemJpeg();
QByteArray AboutGemJpeg();

// libjpeg's pixels as an RGB888 image; a null image for damaged data.
QImage JpegImage(QByteArrayView bytes);

QPixmap FormGemPixmap();
QPixmap AboutGemPixmap();
QIcon GemIcon();

}  // namespace quorin
