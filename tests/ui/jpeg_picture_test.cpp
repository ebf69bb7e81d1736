// The gem pictures as the program embeds them, decoded by libjpeg, and what
// damaged JPEG data turns into: an empty picture, never a crash or an exit.
// The main window's picture and the icon are built in as plain pixels: they
// must be the very pixels of the JPEG and PNG files they stand for.

#include <QByteArray>
#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QtTest>

#include <cstdlib>
#include <span>

#include "gem_pictures.h"
#include "jpeg_picture.h"

using quorin::RgbPicture;

namespace {

// The main window's picture as the JPEG file it is built from (the program
// itself carries only the pixels).
QByteArray FormGemJpeg() {
    QFile file(QStringLiteral(":/quorin-test/form_gem.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

RgbPicture Decode(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    return quorin::DecodeJpeg(std::span<const unsigned char>(data, bytes.size()));
}

QColor PixelAt(const RgbPicture& picture, int x, int y) {
    const unsigned char* p = picture.rgb.data() + (y * picture.width + x) * 3;
    return QColor(p[0], p[1], p[2]);
}

bool Near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The stone's body: clearly red, with some orange, little blue.
bool RedOrange(const QColor& c) {
    return c.red() >= 170 && c.red() > c.green() + 40 && c.green() > c.blue() && c.blue() < 120;
}

// Offset of the baseline frame header (SOF0), whose fields hold the picture's size.
qsizetype FrameHeader(const QByteArray& jpeg) {
    return jpeg.indexOf(QByteArray("\xFF\xC0", 2));
}

QByteArray WithSize(QByteArray jpeg, int width, int height) {
    const qsizetype sof = FrameHeader(jpeg);
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

}  // namespace

class JpegPictureTest : public QObject {
    Q_OBJECT

private slots:
    void embedded_pictures_decode_to_their_size_and_colours_data();
    void embedded_pictures_decode_to_their_size_and_colours();
    void qimage_keeps_every_pixel_of_the_decoded_rows();
    void icon_is_the_gem_in_a_two_pixel_dark_frame();
    void built_in_pixels_are_those_of_the_files_data();
    void built_in_pixels_are_those_of_the_files();
    void rgb_rows_become_an_image_of_exactly_their_size_data();
    void rgb_rows_become_an_image_of_exactly_their_size();
    void damaged_data_gives_an_empty_picture_data();
    void damaged_data_gives_an_empty_picture();
};

void JpegPictureTest::embedded_pictures_decode_to_their_size_and_colours_data() {
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<QPixmap>("pixmap");
    QTest::addColumn<int>("side");
    QTest::addColumn<QColor>("background");

    QTest::newRow("main window, 36 x 36")
        << FormGemJpeg() << quorin::FormGemPixmap() << 36 << QColor(191, 220, 190);
    QTest::newRow("About window, 65 x 65")
        << quorin::AboutGemJpeg() << quorin::AboutGemPixmap() << 65 << QColor(191, 220, 192);
}

void JpegPictureTest::embedded_pictures_decode_to_their_size_and_colours() {
    QFETCH(QByteArray, jpeg);
    QFETCH(QPixmap, pixmap);
    QFETCH(int, side);
    QFETCH(QColor, background);

    QVERIFY2(jpeg.startsWith(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11)),
             "not a JFIF file");
    const RgbPicture picture = Decode(jpeg);
    QCOMPARE(picture.width, side);
    QCOMPARE(picture.height, side);
    QCOMPARE(picture.rgb.size(), std::size_t(side * side * 3));
    QCOMPARE(pixmap.size(), QSize(side, side));

    // The corners blend into the window; the middle is the stone.
    const int last = side - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QVERIFY2(Near(PixelAt(picture, corner.x(), corner.y()), background, 3),
                 qPrintable(QStringLiteral("corner %1,%2 is %3")
                                .arg(corner.x())
                                .arg(corner.y())
                                .arg(PixelAt(picture, corner.x(), corner.y()).name())));
    const QColor middle = PixelAt(picture, side / 2, side * 2 / 3);
    QVERIFY2(RedOrange(middle), qPrintable(middle.name()));
}

// 65 pixels of RGB are 195 bytes, which a QImage pads to 196: a copy that
// ignored the padding would shear every row after the first.
void JpegPictureTest::qimage_keeps_every_pixel_of_the_decoded_rows() {
    const QByteArray jpeg = quorin::AboutGemJpeg();
    const RgbPicture picture = Decode(jpeg);
    const QImage image = quorin::JpegImage(jpeg);
    QCOMPARE(image.size(), QSize(picture.width, picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (image.pixelColor(x, y) != PixelAt(picture, x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
}

void JpegPictureTest::icon_is_the_gem_in_a_two_pixel_dark_frame() {
    const QIcon icon = quorin::GemIcon();
    QVERIFY(icon.availableSizes().contains(QSize(48, 48)));
    const QImage image = icon.pixmap(48, 48).toImage();
    QCOMPARE(image.size(), QSize(48, 48));
    QVERIFY(!image.hasAlphaChannel());
    const QColor frame = image.pixelColor(0, 0);
    QVERIFY2(frame.red() < 100 && frame == QColor(frame.red(), frame.red(), frame.red()),
             qPrintable(frame.name()));
    for (int i : {0, 1}) {
        QCOMPARE(image.pixelColor(i, 24), frame);
        QCOMPARE(image.pixelColor(47 - i, 24), frame);
        QCOMPARE(image.pixelColor(24, i), frame);
        QCOMPARE(image.pixelColor(24, 47 - i), frame);
    }
    QVERIFY(Near(image.pixelColor(2, 2), QColor(191, 220, 190), 3));
    QVERIFY2(RedOrange(image.pixelColor(24, 30)), qPrintable(image.pixelColor(24, 30).name()));
}

// The generator writes the pixel files beside the pictures; one left behind
// when a picture is redrawn would show an old gem in the main window.
void JpegPictureTest::built_in_pixels_are_those_of_the_files_data() {
    QTest::addColumn<QImage>("shown");
    QTest::addColumn<QImage>("file");

    QTest::newRow("main window picture, form_gem.jpg")
        << quorin::FormGemPixmap().toImage()
        << QPixmap::fromImage(quorin::JpegImage(FormGemJpeg())).toImage();

    // The icon as Qt's own PNG reader gives it, made into a pixmap as before.
    QImageReader png(QStringLiteral(":/quorin-test/gem_icon_48.png"), "png");
    const QImage decoded = png.read();
    QVERIFY2(!decoded.isNull(), qPrintable(png.errorString()));
    QTest::newRow("icon, gem_icon_48.png")
        << quorin::GemIcon().pixmap(48, 48).toImage() << QPixmap::fromImage(decoded).toImage();
}

void JpegPictureTest::built_in_pixels_are_those_of_the_files() {
    QFETCH(QImage, shown);
    QFETCH(QImage, file);

    QVERIFY(!file.isNull());
    QCOMPARE(shown.format(), file.format());
    QCOMPARE(shown.size(), file.size());
    for (int y = 0; y < file.height(); ++y)
        for (int x = 0; x < file.width(); ++x)
            if (shown.pixel(x, y) != file.pixel(x, y))
                QFAIL(qPrintable(
                    QStringLiteral("pixel %1,%2 is %3, the file has %4")
                        .arg(x)
                        .arg(y)
                        .arg(shown.pixelColor(x, y).name(), file.pixelColor(x, y).name())));
}

void JpegPictureTest::rgb_rows_become_an_image_of_exactly_their_size_data() {
    QTest::addColumn<QByteArray>("rgb");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("made");

    // 5 pixels are 15 bytes, which a QImage pads to 16.
    QByteArray rows;
    for (int i = 0; i < 5 * 3 * 3; ++i) rows.append(char(i * 5 + 1));
    QTest::newRow("5 x 3, rows padded in the image") << rows << 5 << 3 << true;
    QTest::newRow("one byte short") << rows.first(rows.size() - 1) << 5 << 3 << false;
    QTest::newRow("one byte over") << rows + QByteArray(1, '\0') << 5 << 3 << false;
    QTest::newRow("a row short") << rows.first(5 * 3 * 2) << 5 << 3 << false;
    QTest::newRow("no bytes") << QByteArray() << 5 << 3 << false;
    QTest::newRow("no bytes, no size") << QByteArray() << 0 << 0 << false;
    QTest::newRow("negative size") << rows << -5 << -3 << false;
}

void JpegPictureTest::rgb_rows_become_an_image_of_exactly_their_size() {
    QFETCH(QByteArray, rgb);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, made);

    const QImage image = quorin::RgbImage(rgb, width, height);
    QCOMPARE(!image.isNull(), made);
    if (!made) return;
    QCOMPARE(image.size(), QSize(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const qsizetype at = (qsizetype(y) * width + x) * 3;
            const QColor expected(uchar(rgb[at]), uchar(rgb[at + 1]), uchar(rgb[at + 2]));
            QCOMPARE(image.pixelColor(x, y), expected);
        }
}

void JpegPictureTest::damaged_data_gives_an_empty_picture_data() {
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray good = quorin::AboutGemJpeg();
    QVERIFY(FrameHeader(good) > 0);
    QTest::newRow("empty buffer") << QByteArray();
    QTest::newRow("text") << QByteArray("this is not a picture at all");
    QTest::newRow("GIF") << QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    QTest::newRow("start marker only") << QByteArray("\xFF\xD8", 2);
    QTest::newRow("header without a frame") << good.first(20);
    QTest::newRow("cut inside the frame header") << good.first(FrameHeader(good) + 6);
    QTest::newRow("cut in the middle of the pixels") << good.first(good.size() / 2);
    QTest::newRow("end marker missing") << good.first(good.size() - 2);
    QTest::newRow("zero width") << WithSize(good, 0, 65);
    QTest::newRow("larger than the pixels it holds") << WithSize(good, 200, 200);
    QTest::newRow("declares 60000 x 60000") << WithSize(good, 60000, 60000);
    QTest::newRow("all bytes 0xFF") << QByteArray(4096, '\xFF');
}

void JpegPictureTest::damaged_data_gives_an_empty_picture() {
    QFETCH(QByteArray, bytes);

    QElapsedTimer clock;
    clock.start();
    const RgbPicture picture = Decode(bytes);
    QVERIFY(picture.empty());
    QCOMPARE(picture.width, 0);
    QCOMPARE(picture.height, 0);
    QVERIFY(quorin::JpegImage(bytes).isNull());
    // Refused from the header, not after filling gigabytes with grey.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(JpegPictureTest)
#include "jpeg_picture_test.moc"
