// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks for: the editor, with an icon to open or without,
// or an answer on the terminal and no window at all.
struct TCommandLine {
    enum class Request { Edit, Help, Version, Refused };
    Request request = Request::Edit;
    std::optional<QString> fileName;
    QString refusal;  // why a Refused command line is wrong, in Russian
};

// The arguments as the system passed them, the program's name first; file
// names come out as QtFileName gives them.
QStringList ProgramArguments(int argc, char** argv);

TCommandLine ParseCommandLine(const QStringList& arguments);

// For a command line that asks for no editor: prints the help, the version or
// why it was refused with the usage, and returns the exit status (0, or 2 when
// refused). Needs no display.
int AnswerOnTerminal(int argc, char** argv);
