#include "platform/Dialogs.h"

#include <QFile>

#include "platform/Application.h"

bool TFileDialog::Execute() {
    return Application->Questions().ExecuteFileDialog(*this);
}

bool TColorDialog::Execute() {
    return Application->Questions().ExecuteColorDialog(*this);
}

std::string LocalPath(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}
