// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for start-up time, memory and the cost of a drawing event: the least a careful Qt
// Widgets programmer's program of the editor's shape does (a main window, a menu bar with four
// menus, one 256 x 256 view painted from a Format_RGB32 image). A move with the left button
// held sets the 8 x 8 cell under the pointer and repaints that cell alone (also when it was
// set already, so that every move of a stroke costs a frame, as the editor's position label does).
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kCell = 8;
constexpr QRgb kInk = 0xFF000000u;

class ImageView : public QWidget {
  public:
    explicit ImageView(QWidget* parent) : QWidget(parent), image_(256, 256, QImage::Format_RGB32) {
        image_.fill(Qt::white);
        setFixedSize(image_.size());
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        for (const QRect& part : event->region()) painter.drawImage(part, image_, part);
    }
    void mousePressEvent(QMouseEvent* event) override { Draw(event); }
    void mouseMoveEvent(QMouseEvent* event) override { Draw(event); }

  private:
    void Draw(const QMouseEvent* event) {
        if (!(event->buttons() & Qt::LeftButton)) return;
        const QPoint at = event->position().toPoint();
        const QRect cell =
            QRect(at.x() / kCell * kCell, at.y() / kCell * kCell, kCell, kCell) & image_.rect();
        if (cell.isEmpty()) return;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
            for (int x = cell.left(); x <= cell.right(); ++x) row[x] = kInk;
        }
        update(cell);
    }

    QImage image_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    for (const char* title : {"&Файл", "&Рисунок", "&Инструменты", "Помощь"}) {
        window.menuBar()->addMenu(QString::fromUtf8(title));
    }
    window.setCentralWidget(new ImageView(&window));
    window.setWindowTitle("minimal_qt");
    window.show();
    return application.exec();
}
