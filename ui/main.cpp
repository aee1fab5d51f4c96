// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTimer>
#include <exception>

#include "editor/Caption.h"
#include "editor/Unit1.h"
#include "iconfile/SafeFileWriter.h"
#include "platform/Application.h"
#include "platform/QtQuestions.h"
#include "ui/CommandLine.h"
#include "ui/Unit2.h"

int main(int argc, char** argv) {
    IgnoreSignalsThatEndWrites();
    // Help, the version and a wrong command line are answered on the terminal,
    // before anything needs a display.
    const TCommandLine command = ParseCommandLine(ProgramArguments(argc, argv));
    if (command.request != TCommandLine::Request::Edit) return AnswerOnTerminal(argc, argv);
    // The command line was the program's own: Qt is given only its name.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    TApplication application(qtArgc, qtArgv);
    Application->SetQuestions(std::make_unique<TQtQuestions>());
    try {
        Application->Initialize();
        Application->Title = ProgramTitle;
        Application->HelpFile = TESSORA_HELP_FILE;
        Application->CreateForm(Form1);
        Application->CreateForm(AboutBox);
        // The desktop hands over an icon the user opened with the program: it
        // opens as if chosen in the open dialog, once the window is up.
        if (command.fileName) {
            Form1->OpenDialog->FileName = *command.fileName;
            QTimer::singleShot(0, Form1,
                               [] { Application->Dispatch([] { Form1->OpenIcon(Form1->N2); }); });
        }
        Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
    return 0;
}
