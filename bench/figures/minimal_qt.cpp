// The floor for start-up time and memory: the least a Qt Widgets program of the editor's shape
// does (a main window, a menu bar with four menus, one 256 x 256 view painted from an image).
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

namespace {

class ImageView : public QWidget {
  public:
    explicit ImageView(QWidget* parent) : QWidget(parent), image_(256, 256, QImage::Format_RGB32) {
        image_.fill(Qt::white);
        setFixedSize(image_.size());
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(rect(), image_);
    }

  private:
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
