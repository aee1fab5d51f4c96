#include <QTimer>
#include <exception>

#include "editor/Unit1.h"
#include "iconfile/Caption.h"
#include "platform/Application.h"
#include "ui/Unit2.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    try {
        Application->Initialize();
        Application->Title = ProgramTitle;
        Application->HelpFile = TESSORA_HELP_FILE;
        Application->CreateForm(Form1);
        Application->CreateForm(AboutBox);
        // The desktop hands over an icon the user opened with the program: it
        // opens as if chosen in the open dialog, once the window is up.
        if (argc > 1) {
            Form1->OpenDialog->FileName = QString::fromLocal8Bit(argv[1]);
            QTimer::singleShot(0, Form1,
                               [] { Application->Dispatch([] { Form1->OpenIcon(Form1->N2); }); });
        }
        Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
    return 0;
}
