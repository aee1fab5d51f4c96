// SPDX-License-Identifier: GPL-3.0-or-later
// Prints every image Qt's own icon reader gives for a file, smallest first,
// in the picture format of writer_decode.py: "WxH", then a row a line of
// RRGGBB, "------" (transparent) or RRGGBB/AA cells.
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qt_ico_probe FILE\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "ico");
    std::vector<QImage> images;
    for (int i = 0; i < std::max(reader.imageCount(), 1); ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "qt_ico_probe: %s\n", qPrintable(reader.errorString()));
            return 1;
        }
        images.push_back(image.convertToFormat(QImage::Format_ARGB32));
    }
    std::stable_sort(images.begin(), images.end(),
                     [](const QImage& a, const QImage& b) { return a.width() < b.width(); });
    for (const QImage& image : images) {
        std::printf("%dx%d\n", image.width(), image.height());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (x > 0) std::printf(" ");
                if (qAlpha(pixel) == 0) {
                    std::printf("------");
                    continue;
                }
                std::printf("%02X%02X%02X", qRed(pixel), qGreen(pixel), qBlue(pixel));
                if (qAlpha(pixel) != 255) std::printf("/%02X", qAlpha(pixel));
            }
            std::printf("\n");
        }
    }
    return 0;
}
