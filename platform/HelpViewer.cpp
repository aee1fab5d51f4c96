// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HelpViewer.h"

#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QUrl>

#include "platform/Application.h"
#include "platform/Placement.h"

namespace {

QTextBrowser* window = nullptr;

// Qt deletes no top-level widget by itself. This runs while the application
// object still stands, however the program ends.
void DestroyWindow() {
    delete window;
    window = nullptr;
}

QTextBrowser* CreateWindow() {
    auto* browser = new QTextBrowser();
    browser->setWindowFlag(Qt::Window);
    browser->resize(560, 480);
    // Qt gives a window without an owner no icon of the application's own.
    browser->setWindowIcon(QApplication::windowIcon());
    // Links move within the help file only; nothing is handed to other programs
    // and no other file replaces the help.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [browser](const QUrl& link) {
        const bool withinDocument = link.isRelative() && link.path().isEmpty();
        if (withinDocument && link.hasFragment()) browser->scrollToAnchor(link.fragment());
    });
    qAddPostRoutine(DestroyWindow);
    return browser;
}

bool ReadHtml(const QString& path, QString& html) {
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    html = decoder.isValid() ? QString(decoder(bytes)) : QString::fromUtf8(bytes);
    return true;
}

}  // namespace

void ShowHelp(const QString& helpFile, int topic) {
    QString html;
    if (!ReadHtml(helpFile, html)) {
        Application->MessageBox(QString("Не удалось открыть файл справки:\r%1").arg(helpFile),
                                Application->Title, MB_OK | MB_ICONERROR);
        return;
    }
    if (!window) window = CreateWindow();
    window->setWindowTitle(Application->Title + " — справка");
    // Where the user put it stays while it is open; it opens beside the main
    // window wherever that is now.
    if (!window->isVisible()) PlaceBesideMainWindow(window, TBeside::RightOrLeft);
    BringForward(window);
    window->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath()));
    window->setHtml(html);
    if (topic > 0) {
        window->scrollToAnchor(QString::number(topic));
    } else {
        window->verticalScrollBar()->setValue(0);
    }
}

QTextBrowser* HelpWindow() {
    return window;
}
