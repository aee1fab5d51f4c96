// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The program's command-line grammar, one for the editor and every
// subcommand: "-x", "--name", a value after "-o", "-oVALUE", "--name VALUE" or
// "--name=VALUE"; "--" ends the options; anything else is an operand.
// Arguments are bytes, passed on as the system gave them.

struct TKnownOption {
    char Short = 0;  // 0 when the option has no one-letter form
    std::string Long;
    bool TakesValue = false;
};

struct TParsedArguments {
    // The value of each option given, by its long name (empty for a flag).
    std::map<std::string, std::string> Options;
    std::vector<std::string> Operands;
    // Why the command line is wrong, in Russian, naming the argument as
    // typed; empty when it is right.
    std::string Error;

    bool Has(const std::string& name) const { return Options.contains(name); }
    std::optional<std::string> Value(const std::string& name) const;
};

TParsedArguments ParseArguments(std::span<const std::string> arguments,
                                std::span<const TKnownOption> options);
