// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// The subcommands: tessora convert, list and extract. They need no display
// and make no window; ui/main.cpp hands them the command line before any
// part of the window exists.

// When the first argument after the program's name is a subcommand's name,
// runs it with the rest and returns its exit status; otherwise nullopt.
std::optional<int> RunSubcommand(const std::vector<std::string>& arguments);

// The names, for the program's usage text.
struct TSubcommand {
    const char* Name;
    const char* Summary;
};
extern const TSubcommand kSubcommands[3];

// Each takes the arguments after its name and returns its exit status,
// having said on standard error why it failed.
int RunConvert(const std::vector<std::string>& arguments);
int RunList(const std::vector<std::string>& arguments);
int RunExtract(const std::vector<std::string>& arguments);
