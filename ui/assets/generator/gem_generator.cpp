// Draws Quorin's gem pictures: a red-orange trillion-cut stone on pale green.
//
//   gem_generator DIR   writes into DIR
//     form_gem.jpg        36 x 36 JFIF, main window, background RGB (191, 220, 190)
//     about_gem.jpg       65 x 65 JFIF, About window, background RGB (191, 220, 192)
//     gem_icon_48.png     48 x 48 24-bit, the same gem inside a 2-pixel dark grey frame
//     gem_icon_64.png, gem_icon_128.png, gem_icon_256.png   larger icons for packaging
//     form_gem.rgb        the pixels that libjpeg decodes from form_gem.jpg
//     gem_icon_48.rgb     the pixels of gem_icon_48.png
//
// The two .rgb files are rows of 3-byte RGB pixels, top to bottom, without
// padding or header. The main window shows them as they stand, so that its
// first frame waits for neither libjpeg nor a PNG reader.
//
// Nothing is random: with the same Qt and libjpeg, running it again writes the
// same bytes, so a change to the committed pictures always comes from here.
//
// Each picture is drawn eight times larger and averaged down, which keeps the
// facet edges smooth without blurring the flat background: a pixel that the
// gem does not touch keeps the exact background colour.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <span>
#include <vector>

#include <jpeglib.h>

#include "jpeg_picture.h"
#include "window_facts.h"

namespace {

constexpr int Supersample = 8;

const QColor AboutPictureBackground(191, 220, 192);
const QColor IconFrame(64, 64, 64);

struct Vec3 {
    double x, y, z;
};

Vec3 Normalized(Vec3 v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

double Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Light from the upper left and in front, as on a window's bevels
// (screen y grows downwards).
const Vec3 LightFrom = Normalized({-0.5, -0.7, 0.75});

QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Brightness 0..1 to the stone's colour: deep red in shadow, red-orange in the
// body, pale orange where a facet faces the light.
QColor StoneColour(double brightness) {
    struct Stop {
        double at;
        QColor colour;
    };
    static const std::array<Stop, 5> stops{{{0.00, QColor(105, 18, 8)},
                                            {0.40, QColor(192, 48, 16)},
                                            {0.65, QColor(236, 92, 30)},
                                            {0.85, QColor(252, 150, 70)},
                                            {1.00, QColor(255, 214, 160)}}};
    brightness = std::clamp(brightness, 0.0, 1.0);
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (brightness <= stops[i].at) {
            const double t = (brightness - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
            return Mix(stops[i - 1].colour, stops[i].colour, t);
        }
    }
    return stops.back().colour;
}

QPointF Lerp(QPointF a, QPointF b, double t) {
    return a + (b - a) * t;
}

// A point on the line from `from` through `through`, well beyond `through`.
QPointF Beyond(QPointF from, QPointF through) {
    return through + (through - from) * 3.0;
}

// The crown of a trillion seen from above, in a unit frame: corners on a
// circle of radius 1 around the origin, one corner pointing up.
struct Trillion {
    std::array<QPointF, 3> corner;      // girdle corners V0 (top), V1, V2
    std::array<QPointF, 3> sideMiddle;  // girdle point in the middle of side Vi..Vi+1
    std::array<QPointF, 3> table;       // table corners, facing the girdle corners
    QPainterPath girdle;
};

Trillion MakeTrillion() {
    Trillion gem;
    for (int i = 0; i < 3; ++i) {
        const double angle = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / 3;
        gem.corner[i] = QPointF(std::cos(angle), std::sin(angle));
        gem.table[i] = gem.corner[i] * 0.40;
    }
    // The sides of a trillion bulge outwards; the corners are slightly blunted.
    constexpr double bulge = 0.08;
    constexpr double blunt = 0.08;
    for (int i = 0; i < 3; ++i) {
        const QPointF a = gem.corner[i];
        const QPointF b = gem.corner[(i + 1) % 3];
        const QPointF middle = (a + b) / 2;
        const QPointF outward = middle / std::hypot(middle.x(), middle.y());
        gem.sideMiddle[i] = middle + outward * bulge;
    }
    QPainterPath& path = gem.girdle;
    for (int i = 0; i < 3; ++i) {
        const QPointF a = gem.corner[i];
        const QPointF b = gem.corner[(i + 1) % 3];
        // Quadratic control point that puts the curve's middle at sideMiddle.
        const QPointF control = gem.sideMiddle[i] * 2 - (a + b) / 2;
        const QPointF start = Lerp(a, control, blunt);
        const QPointF end = Lerp(b, control, blunt);
        if (i == 0)
            path.moveTo(start);
        else
            path.quadTo(a, start);
        // The side itself, from just after corner a to just before corner b.
        path.cubicTo(Lerp(start, control, 2.0 / 3), Lerp(end, control, 2.0 / 3), end);
    }
    path.quadTo(gem.corner[0], path.elementAt(0));
    path.closeSubpath();
    return gem;
}

struct Facet {
    QPolygonF outline;  // may reach beyond the girdle; drawing clips it
    Vec3 normal;
};

// The normal of a crown facet that meets the girdle along the chord a..b and
// leans outwards, away from the table, by `tiltDegrees`.
Vec3 TiltedNormal(QPointF a, QPointF b, double tiltDegrees) {
    QPointF outward(b.y() - a.y(), a.x() - b.x());  // perpendicular to the chord
    if (QPointF::dotProduct(outward, (a + b) / 2) < 0) outward = -outward;
    const double length = std::hypot(outward.x(), outward.y());
    const double tilt = tiltDegrees * std::numbers::pi / 180;
    return {outward.x() / length * std::sin(tilt), outward.y() / length * std::sin(tilt),
            std::cos(tilt)};
}

std::vector<Facet> CrownFacets(const Trillion& gem) {
    std::vector<Facet> facets;
    facets.push_back({QPolygonF({gem.table[0], gem.table[1], gem.table[2]}), {0, 0, 1}});
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const QPointF ti = gem.table[i];
        const QPointF tj = gem.table[j];
        const QPointF m = gem.sideMiddle[i];
        const QPointF vi = gem.corner[i];
        const QPointF vj = gem.corner[j];
        // Between the table edge and the middle of the side: it leans the
        // way the table edge faces.
        facets.push_back({QPolygonF({ti, tj, m}), TiltedNormal(ti, tj, 34)});
        // The two facets that run from the table corners out to the girdle,
        // one on each half of the side. The pair that meets at a girdle corner
        // lean apart, which is what makes a corner sparkle in two tones.
        facets.push_back({QPolygonF({ti, Beyond(ti, vi), Beyond(ti, m)}), TiltedNormal(vi, m, 44)});
        facets.push_back({QPolygonF({tj, Beyond(tj, m), Beyond(tj, vj)}), TiltedNormal(m, vj, 44)});
    }
    return facets;
}

// Paints the gem into `canvas` (already filled with the background), fitted
// into the square `box` with the given margin.
void PaintGem(QImage& canvas, const QRectF& box, double margin) {
    const Trillion gem = MakeTrillion();
    const QRectF bounds = gem.girdle.boundingRect();
    const double scale = (box.width() - 2 * margin) / std::max(bounds.width(), bounds.height());
    QTransform toCanvas;
    toCanvas.translate(box.center().x(), box.center().y());
    toCanvas.scale(scale, scale);
    toCanvas.translate(-bounds.center().x(), -bounds.center().y());

    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(toCanvas);
    painter.setClipPath(gem.girdle);

    const QPointF lightDirection(LightFrom.x, LightFrom.y);
    for (const Facet& facet : CrownFacets(gem)) {
        const double brightness = 0.18 + 0.85 * std::max(0.0, Dot(facet.normal, LightFrom));
        // A little darker on the side away from the light, so a facet reads as
        // a plane in the stone rather than a flat patch.
        const QRectF r = facet.outline.boundingRect();
        QLinearGradient shade(r.center() + lightDirection * 0.5, r.center() - lightDirection * 0.5);
        shade.setColorAt(0, StoneColour(brightness + 0.08));
        shade.setColorAt(1, StoneColour(brightness - 0.10));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawPolygon(facet.outline);
    }

    // A glint on the table, toward the light.
    const QPointF glintAt = (gem.table[0] + gem.table[2]) / 2 * 0.55 + gem.table[0] * 0.1;
    QRadialGradient glint(glintAt, 0.16);
    glint.setColorAt(0, QColor(255, 245, 225, 230));
    glint.setColorAt(1, QColor(255, 245, 225, 0));
    painter.setBrush(glint);
    painter.drawEllipse(glintAt, 0.16, 0.16);

    // Facet edges: thin and light, as the polished junctions catch the light.
    const double pixel = 1.0 / (scale / Supersample);  // one output pixel in gem units
    QPen edge(QColor(255, 200, 160, 170), 0.55 * pixel);
    edge.setJoinStyle(Qt::RoundJoin);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(edge);
    painter.drawPolygon(QPolygonF({gem.table[0], gem.table[1], gem.table[2]}));
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        painter.drawLine(gem.table[i], Beyond(gem.table[i], gem.corner[i]));
        painter.drawLine(gem.table[i], gem.sideMiddle[i]);
        painter.drawLine(gem.table[j], gem.sideMiddle[i]);
    }

    // The girdle: a light rim on the lit side fading to a dark one opposite.
    painter.setClipping(false);
    QLinearGradient rim(lightDirection, -lightDirection);
    rim.setColorAt(0, QColor(255, 232, 200));
    rim.setColorAt(0.5, QColor(240, 140, 80));
    rim.setColorAt(1, QColor(120, 28, 10));
    QPen rimPen(QBrush(rim), 1.0 * pixel);
    rimPen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(rimPen);
    painter.drawPath(gem.girdle);
}

// The gem alone on a flat background, `size` x `size` pixels.
QImage GemOnBackground(int size, const QColor& background, double marginPixels) {
    const int big = size * Supersample;
    QImage canvas(big, big, QImage::Format_RGB32);
    canvas.fill(background);
    PaintGem(canvas, QRectF(0, 0, big, big), marginPixels * Supersample);
    return canvas.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}

// The icon: the gem on pale green inside a dark grey frame, 2 pixels at 48.
QImage Icon(int size) {
    const int frame = std::max(2, static_cast<int>(std::lround(2.0 * size / 48)));
    const QImage inner =
        GemOnBackground(size - 2 * frame, facts::FormPictureBackground, size / 24.0);
    QImage icon(size, size, QImage::Format_RGB888);
    icon.fill(IconFrame);
    QPainter painter(&icon);
    painter.drawImage(frame, frame, inner);
    painter.end();
    return icon;
}

bool WriteFile(const unsigned char* bytes, std::size_t size, const QString& path) {
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    bool written = file && std::fwrite(bytes, 1, size, file) == size;
    if (file) written = std::fclose(file) == 0 && written;
    return written;
}

// An RGB888 picture's pixels without the padding a QImage may add to a row.
bool WriteRgb(const QImage& picture, const QString& path) {
    const std::size_t row = std::size_t(picture.width()) * 3;
    std::vector<unsigned char> rgb;
    rgb.reserve(row * std::size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y)
        rgb.insert(rgb.end(), picture.constScanLine(y), picture.constScanLine(y) + row);
    return WriteFile(rgb.data(), rgb.size(), path);
}

// The JPEG file at `path`, and beside it (`rgbPath`, when given) the pixels
// that the program's own decoder reads from it.
bool WriteJpeg(const QImage& picture, const QString& path, const QString& rgbPath = {}) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);  // a failure here ends the tool: fine
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);  // YCbCr with a JFIF header
    jpeg_set_quality(&cinfo, 95, TRUE);
    // No chroma subsampling: at 36 pixels it would smear the red edges into
    // the green and tint the background next to the stone.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    cinfo.optimize_coding = TRUE;
    cinfo.density_unit = 1;  // dots per inch
    cinfo.X_density = 96;
    cinfo.Y_density = 96;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(picture.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    bool written = WriteFile(buffer, size, path);
    if (!rgbPath.isEmpty()) {
        const quorin::RgbPicture decoded = quorin::DecodeJpeg(std::span(buffer, size));
        written = !decoded.empty() && WriteFile(decoded.rgb.data(), decoded.rgb.size(), rgbPath) &&
                  written;
    }
    std::free(buffer);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]) + '/';
    bool ok = WriteJpeg(GemOnBackground(36, facts::FormPictureBackground, 1.5),
                        dir + "form_gem.jpg", dir + "form_gem.rgb");
    ok = WriteJpeg(GemOnBackground(65, AboutPictureBackground, 3.0), dir + "about_gem.jpg") && ok;
    for (int size : {48, 64, 128, 256}) {
        const QImage icon = Icon(size);
        ok = icon.save(dir + QString("gem_icon_%1.png").arg(size), "PNG") && ok;
        // PNG keeps every pixel, so the drawn icon is what the file holds.
        if (size == 48) ok = WriteRgb(icon, dir + "gem_icon_48.rgb") && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "%s: could not write the pictures into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
