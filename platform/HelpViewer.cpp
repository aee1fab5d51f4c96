#include "platform/HelpViewer.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "platform/Application.h"

void ShowHelp(const QString& helpFile, int topic) {
    const QFileInfo file(helpFile);
    if (!file.isFile() || !file.isReadable()) {
        Application->MessageBox(
            QString("Не удалось открыть файл справки:\r%1").arg(helpFile), Application->Title,
            MB_OK | MB_ICONERROR);
        return;
    }
    static QPointer<QTextBrowser> viewer;
    if (!viewer) {
        viewer = new QTextBrowser();
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setWindowFlag(Qt::Window);
        viewer->resize(560, 480);
    }
    viewer->setWindowTitle(Application->Title + " - Справка");
    QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    if (topic > 0) url.setFragment(QString::number(topic));
    viewer->setSource(url);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}
