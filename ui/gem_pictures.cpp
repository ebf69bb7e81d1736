#include "gem_pictures.h"

#include <QFile>
#include <QResource>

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

// The pixel files are stored uncompressed, so this is their bytes in place.
QByteArray EmbeddedPixels(const QString& path) {
    return QResource(path).uncompressedData();
}

constexpr int FormGemSide = 36;
constexpr int IconSide = 48;

}  // namespace

QByteArray AboutGemJpeg() {
    return EmbeddedFile(QStringLiteral(":/quorin/about_gem.jpg"));
}

QImage RgbImage(QByteArrayView rgb, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    if (static_cast<std::size_t>(rgb.size()) != rowBytes * static_cast<std::size_t>(height))
        return {};
    QImage image(width, height, QImage::Format_RGB888);
    // A QImage row starts on a 4-byte boundary: rows are copied one by one.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), rgb.data() + rowBytes * y, rowBytes);
    return image;
}

QImage JpegImage(QByteArrayView bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const RgbPicture picture =
        DecodeJpeg(std::span<const unsigned char>(data, static_cast<std::size_t>(bytes.size())));
    if (picture.empty()) return {};
    return RgbImage(QByteArrayView(picture.rgb.data(), qsizetype(picture.rgb.size())),
                    picture.width, picture.height);
}

QPixmap FormGemPixmap() {
    return QPixmap::fromImage(RgbImage(EmbeddedPixels(QStringLiteral(":/quorin/form_gem.rgb")),
                                       FormGemSide, FormGemSide));
}

QPixmap AboutGemPixmap() {
    return QPixmap::fromImage(JpegImage(AboutGemJpeg()));
}

// The PNG's own pixels, without the PNG: even a reader told the format first
// lists every image plugin installed (GIF, ICO, JPEG, ...) and reads each
// one's description, and then inflates the file, all before the first frame.
// In the format Qt's PNG reader gives an opaque picture, so the icon is the
// same to the last bit.
QIcon GemIcon() {
    const QImage image =
        RgbImage(EmbeddedPixels(QStringLiteral(":/quorin/gem_icon_48.rgb")), IconSide, IconSide);
    if (image.isNull()) return {};
    return QIcon(QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32)));
}

}  // namespace quorin
