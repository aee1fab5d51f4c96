// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "cli/Arguments.h"

// What every subcommand shares: its options with -h/--help, the answer to a
// wrong command line (the reason, then the usage, status 2), and one place
// where a failure becomes a message and a status.
struct TCommand {
    const char* Name;
    const char* Help;  // the whole --help text
    std::vector<TKnownOption> Options;
};

// Parses the arguments; answers --help or a wrong command line itself. Calls
// run with what was parsed otherwise, and returns the status.
int RunCommand(const TCommand& command, const std::vector<std::string>& arguments,
               const std::function<void(const TParsedArguments&)>& run);

// Throws ECommandFailure with status 2: a wrong command line found after parsing.
[[noreturn]] void RefuseCommandLine(const std::string& reason);
