// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"

#include <iterator>

// Picks the subcommand by the first argument after the program's name and passes on the rest. The
// names stand both in this table and in the comparisons below, so a new subcommand needs both.
const TSubcommand kSubcommands[3] = {
    {"convert", "сделать иконку, курсор или PNG из рисунков"},
    {"list", "перечислить изображения иконки или курсора"},
    {"extract", "записать изображения иконки или курсора файлами PNG"},
};

std::optional<int> RunSubcommand(const std::vector<std::string>& arguments) {
    // This guard is what makes the step of two below valid.
    if (arguments.size() < 2) return std::nullopt;
    const std::vector<std::string> rest(std::next(arguments.begin(), 2), arguments.end());
    const std::string& name = arguments[1];
    if (name == "convert") return RunConvert(rest);
    if (name == "list") return RunList(rest);
    if (name == "extract") return RunExtract(rest);
    return std::nullopt;
}
