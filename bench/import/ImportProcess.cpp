// SPDX-License-Identifier: GPL-3.0-or-later
// One import of a picture file in a process of its own, for bench/figures/imports.py:
//   tessora_import tessora FILE   the main window, shown, imports FILE (Файл › Импорт рисунка
//                                 without its dialog): read, decode, fit, the new document
//   tessora_import qt FILE        the floor for the time: Qt's reader decodes FILE and QImage
//                                 scales it smoothly to fit 32 × 32, nothing kept
//   tessora_import decode FILE    the floor for the memory: Qt's reader decodes FILE
//   tessora_import open FILE      the main window, shown, opens the icon FILE (Файл › Открыть
//                                 without its dialog): read, decode the entry shown, the
//                                 document, the views
//   tessora_import page FILE      FILE opened as above first; the step measured makes its last
//                                 page the one shown (Ра&змеры): decode it, the views
// Prints the wall time of that step in ms and the peak of the resident set above what the
// process held just before it, in KiB (the kernel's high-water mark, reset first). Starting
// up, showing and painting the window are left out; so is any X I/O (offscreen platform).
#include <QApplication>
#include <QImageReader>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "editor/Unit1.h"
#include "platform/Application.h"
#include "platform/QtQuestions.h"

namespace {

long StatusKib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    return -1;
}

// The high-water mark starts again from the resident set now.
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tessora_import tessora|qt|decode|open|page FILE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string mode = argv[1];
    const QString file = QString::fromLocal8Bit(argv[2]);
    TApplication application(argc, argv);
    Application->SetQuestions(std::make_unique<TQtQuestions>());
    std::unique_ptr<TForm1> form;
    const bool window = mode == "tessora" || mode == "open" || mode == "page";
    if (window) {
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        form->show();
        QCoreApplication::processEvents();
    }
    if (mode == "page") {
        form->OpenDialog->FileName = file;
        if (!form->OpenIcon(form->N2)) return 1;
    }
    if (!ResetPeak()) {
        std::fprintf(stderr, "tessora_import: the peak resident set cannot be reset here\n");
        return 1;
    }
    const long before = StatusKib("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    bool done = false;
    if (mode == "tessora") {
        done = form->ImportPicture(file);
    } else if (mode == "open") {
        form->OpenDialog->FileName = file;
        done = form->OpenIcon(form->N2);
    } else if (mode == "page") {
        const std::size_t last = form->Document.Pages.size() - 1;
        form->MakePageCurrent(last);
        done = form->Document.Current == last;
    } else {
        QImageReader reader(file);
        const QImage image = reader.read();
        done = mode == "decode"
                   ? !image.isNull()
                   : !image.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation).isNull();
    }
    const auto end = std::chrono::steady_clock::now();
    const long peak = StatusKib("VmHWM");
    if (!done) {
        std::fprintf(stderr, "tessora_import: %s failed on %s\n", mode.c_str(), argv[2]);
        return 1;
    }
    std::printf("%.2f %ld\n", std::chrono::duration<double, std::milli>(end - start).count(),
                peak - before);
    Form1 = nullptr;
    return 0;
}
