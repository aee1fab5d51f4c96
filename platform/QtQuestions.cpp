// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtQuestions.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/EntryChooser.h"
#include "platform/HelpViewer.h"

namespace {

QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & MB_ICONS) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// "Icons|*.ico|All|*" becomes "Icons (*.ico);;All (*)".
QString QtFilterOf(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters << QString("%1 (%2)").arg(parts[i], patterns);
    }
    return filters.join(";;");
}

// The extension a filter's only pattern names ("*.cur" gives "cur"); empty
// for several patterns or none.
QString ExtensionOf(const QString& qtFilter) {
    const qsizetype open = qtFilter.lastIndexOf('(');
    if (open < 0 || !qtFilter.endsWith(')')) return {};
    const QString patterns = qtFilter.sliced(open + 1, qtFilter.size() - open - 2);
    if (patterns.contains(' ') || !patterns.startsWith("*.")) return {};
    return patterns.mid(2);
}

// By the name's own bytes: Qt's conversion would miss a name that is not UTF-8.
bool IsTaken(const QString& fileName) {
    namespace fs = std::filesystem;
    const std::string path = LocalPath(fileName);
    std::error_code error;
    const fs::file_status target = fs::status(path, error);
    // A folder is opened, not replaced; a dangling link would be written through.
    if (fs::exists(target)) return !fs::is_directory(target);
    return fs::is_symlink(fs::symlink_status(path, error));
}

// Every dialog that saves asks before it replaces a file, and says No by
// default: one Enter on an offered name must not destroy a picture. Qt's own
// question is not ours in words, so it is off and this one asks; No keeps the
// dialog open on the name, as Qt's does.
class TAskingFileDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

  protected:
    void accept() override {
        const QStringList chosen = selectedFiles();
        if (acceptMode() == AcceptSave && !chosen.isEmpty() && !MayReplace(chosen.first())) return;
        QFileDialog::accept();
    }

  private:
    bool MayReplace(const QString& fileName) {
        if (!IsTaken(fileName)) return true;
        QMessageBox box(
            QMessageBox::Warning, "Внимание!",
            QString("Файл «%1» уже существует. Заменить его?").arg(ShownFileName(fileName)),
            QMessageBox::Yes | QMessageBox::No, this);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
};

// Every question belongs to the main window and opens over it. The active
// window will not do: right after a file dialog or a message box has closed
// there is none yet, and a box without an owner opens in the middle of the
// screen.
QWidget* Owner() {
    return Application ? Application->MainForm() : nullptr;
}

}  // namespace

int TQtQuestions::MessageBox(const QString& text, const QString& caption, unsigned flags) {
    QMessageBox box(IconOf(flags), caption, text, QMessageBox::NoButton, Owner());
    // Texts may carry file names from outside: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    if ((flags & MB_BUTTONS) == MB_YESNOCANCEL) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        case QMessageBox::Cancel:
            return IDCANCEL;
        default:
            return (flags & MB_BUTTONS) == MB_YESNOCANCEL ? IDCANCEL : IDOK;
    }
}

bool TQtQuestions::ExecuteFileDialog(TFileDialog& dialog) {
    TAskingFileDialog fileDialog(Owner(), dialog.Title);
    fileDialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters = QtFilterOf(dialog.Filter).split(";;");
    fileDialog.setNameFilters(filters);
    // Linux names are case-sensitive and lower case is the custom there.
    const QString defaultSuffix = dialog.DefaultExt.toLower();
    // A name typed without an extension takes the chosen filter's.
    const auto suffixOf = [&fileDialog, defaultSuffix](const QString& filter) {
        const QString extension = ExtensionOf(filter);
        fileDialog.setDefaultSuffix(extension.isEmpty() ? defaultSuffix : extension);
    };
    QObject::connect(&fileDialog, &QFileDialog::filterSelected, &fileDialog, suffixOf);
    fileDialog.setDefaultSuffix(defaultSuffix);
    if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size()) {
        fileDialog.selectNameFilter(filters[dialog.FilterIndex - 1]);
        suffixOf(filters[dialog.FilterIndex - 1]);
    }
    if (dialog.DialogKind() == TFileDialog::Kind::Open) {
        // As on the classic platform, a typed name need not exist.
        fileDialog.setAcceptMode(QFileDialog::AcceptOpen);
        fileDialog.setFileMode(QFileDialog::AnyFile);
    } else {
        fileDialog.setAcceptMode(QFileDialog::AcceptSave);
        fileDialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    const QFileInfo current(dialog.FileName);
    if (current.isAbsolute()) {
        fileDialog.setDirectory(current.absolutePath());
        // The whole path: when its folder has gone the dialog stays where it
        // was, and the bare name would land there.
        fileDialog.selectFile(dialog.FileName);
    } else if (!dialog.FileName.isEmpty()) {
        // A name with no file behind it yet ("NewIcon.ico") goes where the
        // last dialog was.
        fileDialog.selectFile(current.fileName());
    }
    if (fileDialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = fileDialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    dialog.FileName = chosen.first();
    dialog.FilterIndex = static_cast<int>(filters.indexOf(fileDialog.selectedNameFilter())) + 1;
    return true;
}

bool TQtQuestions::ExecuteColorDialog(TColorDialog& dialog) {
    QColorDialog colorDialog(Owner());
    colorDialog.setOption(QColorDialog::DontUseNativeDialog);
    colorDialog.setOption(QColorDialog::ShowAlphaChannel, dialog.ShowAlpha);
    const TColor start = dialog.ShowAlpha ? dialog.Color : ColourOf(dialog.Color);
    colorDialog.setCurrentColor(
        QColor(GetRValue(start), GetGValue(start), GetBValue(start), AlphaOf(start)));
    if (colorDialog.exec() != QDialog::Accepted) return false;
    const QColor chosen = colorDialog.currentColor();
    const TColor colour =
        RGB(static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
            static_cast<std::uint8_t>(chosen.blue()));
    dialog.Color =
        dialog.ShowAlpha ? WithAlpha(colour, static_cast<std::uint8_t>(chosen.alpha())) : colour;
    return true;
}

int TQtQuestions::ChooseEntry(const QString& fileName, const TEntryRows& rows, int preselected) {
    TEntryChooser chooser(Owner(), fileName, rows, preselected);
    if (chooser.exec() != QDialog::Accepted) return -1;
    return chooser.ChosenRow();
}

bool TQtQuestions::AskNewPage(TNewPage& page, const std::vector<int>& sizes) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle("Добавить размер");
    auto* layout = new QFormLayout(&dialog);
    auto* size = new QComboBox(&dialog);
    size->setEditable(true);
    for (const int offered : sizes) size->addItem(QString("%1x%1").arg(offered), offered);
    size->setCurrentText(QString("%1x%1").arg(page.Size));
    layout->addRow("&Размер:", size);
    auto* blank = new QRadioButton("&Пустой, цветом правой кнопки", &dialog);
    auto* fromCurrent = new QRadioButton("&Из текущего рисунка", &dialog);
    (page.FromCurrent ? fromCurrent : blank)->setChecked(true);
    layout->addRow(blank);
    layout->addRow(fromCurrent);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // "48", "48x48" and "48 x 48" all name 48.
    auto typed = [size] {
        const QString text = size->currentText().section(QRegularExpression("[xх×]"), 0, 0);
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        return ok && value >= 1 && value <= 256 ? value : 0;
    };
    QObject::connect(size, &QComboBox::currentTextChanged, &dialog, [buttons, typed] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(typed() != 0);
    });
    if (dialog.exec() != QDialog::Accepted || typed() == 0) return false;
    page.Size = typed();
    page.FromCurrent = fromCurrent->isChecked();
    return true;
}

std::vector<int> TQtQuestions::ChooseSizes(const std::vector<int>& offered,
                                           const std::vector<int>& checked) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle("Создать размеры из рисунка");
    auto* layout = new QVBoxLayout(&dialog);
    std::vector<QCheckBox*> boxes;
    for (const int size : offered) {
        auto* box = new QCheckBox(QString("%1x%1").arg(size), &dialog);
        box->setChecked(std::find(checked.begin(), checked.end(), size) != checked.end());
        layout->addWidget(box);
        boxes.push_back(box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return {};
    std::vector<int> chosen;
    for (std::size_t i = 0; i < offered.size(); ++i)
        if (boxes[i]->isChecked()) chosen.push_back(offered[i]);
    return chosen;
}

void TQtQuestions::Help(const QString& helpFile, int command, int data) {
    ShowHelp(helpFile, command == HELP_CONTEXT ? data : 0);
}
