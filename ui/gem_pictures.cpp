#include "gem_pictures.h"

#include <QFile>
#include <QImageReader>

#include <cstring>
#include <span>

#include "jpeg_picture.h"

namespace quorin {
namespace {

QByteArray EmbeddedFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace

QByteArray FormGemJpeg() {
    return EmbeddedFile(QStringLiteral(":/quorin/form_gem.jpg"));
}

QByteArray AboutGemJpeg() {
    return EmbeddedFile(QStringLiteral(":/quorin/about_gem.jpg"));
}

QImage JpegImage(QByteArrayView bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const RgbPicture picture =
        DecodeJpeg(std::span<const unsigned char>(data, static_cast<std::size_t>(bytes.size())));
    if (picture.empty()) return {};
    QImage image(picture.width, picture.height, QImage::Format_RGB888);
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.rgb.data() + rowBytes * y, rowBytes);
    return image;
}

QPixmap FormGemPixmap() {
    return QPixmap::fromImage(JpegImage(FormGemJpeg()));
}

QPixmap AboutGemPixmap() {
    return QPixmap::fromImage(JpegImage(AboutGemJpeg()));
}

// Qt's own PNG reader, named outright: a reader left to guess the format
// first loads every image plugin installed (GIF, ICO, JPEG, ...) to ask each
// one, which costs start-up time and memory for a file whose type is known.
QIcon GemIcon() {
    QImageReader reader(QStringLiteral(":/quorin/gem_icon_48.png"), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) return {};
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace quorin
