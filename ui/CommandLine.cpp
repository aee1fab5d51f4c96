// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "editor/Caption.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

namespace {

constexpr int kRefusedStatus = 2;

struct TOptions {
    QCommandLineOption help{{"h", "help"}, "Показать эту справку и выйти."};
    QCommandLineOption version{{"v", "version"}, "Показать версию программы и выйти."};
};

// One parser for parsing and for the usage text, so the two never disagree.
void Describe(QCommandLineParser& parser, const TOptions& options) {
    parser.setApplicationDescription(QString(ProgramTitle) +
                                     " — редактор иконок 16 × 16 и 32 × 32.");
    // "-style" is one unknown word, as Qt's own options are spelt, not five letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(options.help);
    parser.addOption(options.version);
    parser.addPositionalArgument("файл", "Иконка (.ico), которую открыть.", "[файл]");
}

void Print(std::FILE* stream, const QString& text) {
    // LocalPath gives back a named file's bytes as they were typed.
    const std::string bytes = LocalPath(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

}  // namespace

QStringList ProgramArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QtFileName(argv[i]);
    return arguments;
}

TCommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const TOptions options;
    Describe(parser, options);
    TCommandLine command;
    if (!parser.parse(arguments)) {
        command.request = TCommandLine::Request::Refused;
        command.refusal = parser.errorText();
    } else if (parser.isSet(options.help)) {
        command.request = TCommandLine::Request::Help;
    } else if (parser.isSet(options.version)) {
        command.request = TCommandLine::Request::Version;
    } else if (const QStringList files = parser.positionalArguments(); files.size() > 1) {
        command.request = TCommandLine::Request::Refused;
        command.refusal =
            QString("Лишний аргумент «%1»: открыть можно только одну иконку.").arg(files[1]);
    } else if (files.size() == 1) {
        command.fileName = files[0];
    }
    return command;
}

int AnswerOnTerminal(int argc, char** argv) {
    // An application object without a display, for Qt's Russian words in the
    // usage and in the parser's reasons.
    QCoreApplication application(argc, argv);
    InstallQtTranslations(application);
    const TCommandLine command = ParseCommandLine(ProgramArguments(argc, argv));
    QCommandLineParser parser;
    const TOptions options;
    Describe(parser, options);
    switch (command.request) {
        case TCommandLine::Request::Help:
            Print(stdout, parser.helpText());
            return 0;
        case TCommandLine::Request::Version:
            Print(stdout, QString("%1 %2\n").arg(ProgramTitle, TESSORA_VERSION));
            return 0;
        case TCommandLine::Request::Refused:
        case TCommandLine::Request::Edit:
            break;
    }
    Print(stderr, command.refusal + "\n\n" + parser.helpText());
    return kRefusedStatus;
}
