// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CommandLine.h"

#include <iterator>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Terminal.h"
#include "editor/Caption.h"
#include "platform/Dialogs.h"

namespace {

// Turns the program's arguments into a request and answers on the terminal when no editor is
// wanted. ProgramArguments copies argv, ParseCommandLine checks the copy against the two options
// here and fills a TCommandLine, and AnswerOnTerminal prints for that result and returns the exit
// status. One file, or none, leaves the request at Edit.
const TKnownOption kOptions[] = {{'h', "help", false}, {'v', "version", false}};

std::string Usage() {
    std::string usage =
        "Использование: tessora [параметры] [файл]\n"
        "       tessora КОМАНДА [параметры] ...\n"
        "\n" +
        std::string(ProgramTitle) +
        " — редактор иконок 16 × 16 и 32 × 32.\n"
        "\n"
        "Параметры:\n"
        "  -h, --help     Показать эту справку и выйти.\n"
        "  -v, --version  Показать версию программы и выйти.\n"
        "\n"
        "Аргументы:\n"
        "  файл           Иконка или курсор (.ico, .cur), которые открыть, или рисунок\n"
        "                 другого формата, который импортировать.\n"
        "\n"
        "Команды (работают без окна и без дисплея; tessora КОМАНДА --help — справка):\n";
    for (const TSubcommand& subcommand : kSubcommands) {
        std::string name = subcommand.Name;
        // Pads the name to 13 characters so that the summaries line up: "convert" has 7 and gets 6
        // spaces. A longer name would be cut to 13.
        name.resize(13, ' ');
        usage += "  " + name + subcommand.Summary + "\n";
    }
    usage +=
        "\n"
        "Файл, названный как команда, открывается так: tessora -- convert\n"
        "или tessora ./convert.\n"
        "\n"
        "В окне F1 открывает справку. Клавиши, меню и команды описаны\n"
        "в man tessora (по-русски: man -L ru tessora).\n";
    return usage;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, std::next(argv, argc));
}

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    // Skips the program's name, so the vector must hold at least that one element; stepping past
    // the start of an empty one is undefined.
    const std::vector<std::string> rest(std::next(arguments.begin()), arguments.end());
    const TParsedArguments parsed = ParseArguments(rest, kOptions);
    TCommandLine command;
    // The order sets the precedence: a parsing error beats --help, --help beats --version, and
    // both beat the operand count, so "--help a.ico b.ico" still shows the help.
    if (!parsed.Error.empty()) {
        command.request = TCommandLine::Request::Refused;
        command.refusal = parsed.Error;
    } else if (parsed.Has("help")) {
        command.request = TCommandLine::Request::Help;
    } else if (parsed.Has("version")) {
        command.request = TCommandLine::Request::Version;
    } else if (parsed.Operands.size() > 1) {
        command.request = TCommandLine::Request::Refused;
        command.refusal =
            "Лишний аргумент " + Quoted(parsed.Operands[1]) + ": открыть можно только один файл.";
    } else if (parsed.Operands.size() == 1) {
        command.fileName = QtFileName(parsed.Operands[0]);
    }
    return command;
}

int AnswerOnTerminal(const TCommandLine& command) {
    try {
        switch (command.request) {
            case TCommandLine::Request::Help:
                PrintOut(Usage());
                break;
            case TCommandLine::Request::Version:
                PrintOut(std::string(ProgramTitle) + " " + TESSORA_VERSION + "\n");
                break;
            case TCommandLine::Request::Refused:
            case TCommandLine::Request::Edit:
                PrintError("", command.refusal + "\n\n" + Usage());
                return kStatusUsage;
        }
        // Kept inside the try, so that an ECommandFailure thrown while finishing the output also
        // becomes a message and an exit status.
        FinishOutput();
    } catch (const ECommandFailure& failure) {
        PrintError("", failure.what());
        return failure.Status;
    }
    return kStatusSucceeded;
}
