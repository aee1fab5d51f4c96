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
        Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
    return 0;
}
