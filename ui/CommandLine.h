// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

// What the command line asks for: the editor, with a file to open or without,
// or an answer on the terminal and no window at all. The subcommands (convert,
// list, extract) are cli/'s and are taken before this is asked.
struct TCommandLine {
    enum class Request { Edit, Help, Version, Refused };
    Request request = Request::Edit;
    std::optional<QString> fileName;  // as QtFileName gives it
    std::string refusal;              // why a Refused command line is wrong, in Russian
};

// The arguments as the system passed them, the program's name first.
std::vector<std::string> ProgramArguments(int argc, char** argv);

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// For a command line that asks for no editor: prints the help, the version or
// why it was refused with the usage, and returns the exit status: 0, 2 when
// refused, 1 when the answer could not be written. Needs no display.
int AnswerOnTerminal(const TCommandLine& command);
