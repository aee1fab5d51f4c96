// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"

#include <iterator>

const TSubcommand kSubcommands[1] = {
    {"list", "перечислить изображения иконки или курсора"},
};

std::optional<int> RunSubcommand(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) return std::nullopt;
    const std::vector<std::string> rest(std::next(arguments.begin(), 2), arguments.end());
    const std::string& name = arguments[1];
    if (name == "list") return RunList(rest);
    return std::nullopt;
}
