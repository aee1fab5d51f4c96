// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Arguments.h"

#include <algorithm>

namespace {

// Sorts a command line into options and operands in one pass from left to right. ParseArguments
// looks each option up in the caller's table and files its value under the long name, so Has and
// Value find it whichever form was typed. The first mistake ends the pass with a reason in Error,
// and what was read before it stays in the result, so a caller must look at Error first.
std::string Quoted(const std::string& text) {
    return "«" + text + "»";
}

}  // namespace

// A flag that was given yields an empty string; nullopt means the option was absent.
std::optional<std::string> TParsedArguments::Value(const std::string& name) const {
    const auto found = Options.find(name);
    if (found == Options.end()) return std::nullopt;
    return found->second;
}

TParsedArguments ParseArguments(std::span<const std::string> arguments,
                                std::span<const TKnownOption> options) {
    TParsedArguments parsed;
    auto fail = [&](std::string reason) {
        parsed.Error = std::move(reason);
        return parsed;
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument and a lone "-" are operands. The length test also keeps argument[1]
        // below within the string.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            parsed.Operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const TKnownOption* option = nullptr;
        std::optional<std::string> attached;  // a value in the same argument
        if (argument[1] == '-') {
            const std::size_t equals = argument.find('=');
            // For "--sizes=16,32" equals is 7, so five characters, "sizes", are taken. Without "="
            // the count stays huge and substr stops at the end of the text.
            const std::string name = argument.substr(2, equals - 2);
            if (equals != std::string::npos) attached = argument.substr(equals + 1);
            const auto found = std::find_if(options.begin(), options.end(),
                                            [&](const TKnownOption& o) { return o.Long == name; });
            if (found != options.end()) option = &*found;
        } else {
            const auto found = std::find_if(
                options.begin(), options.end(),
                [&](const TKnownOption& o) { return o.Short != 0 && o.Short == argument[1]; });
            if (found != options.end()) option = &*found;
            // "-style" is one unknown word, not a cluster of letters.
            if (option && argument.size() > 2) {
                // Letters after a flag make the whole word unknown, while "-oapp.ico" attaches
                // "app.ico".
                if (!option->TakesValue)
                    option = nullptr;
                else
                    attached = argument.substr(2);
            }
        }
        if (!option) return fail("Неизвестный параметр " + Quoted(argument) + ".");
        const std::string shown = argument.substr(0, argument.find('='));
        // The check goes by long name, so "-o a --output b" is a repeat too.
        if (parsed.Has(option->Long)) return fail("Параметр " + Quoted(shown) + " указан дважды.");
        if (!option->TakesValue) {
            if (attached)
                return fail("Параметр " + Quoted(shown) +
                            " не принимает значения: " + Quoted(argument) + ".");
            parsed.Options[option->Long] = {};
            continue;
        }
        // "--name=" attaches an empty value and does not reach for the next argument. Otherwise
        // the next argument is the value whatever it looks like, even "--", and the index steps
        // past it.
        if (!attached) {
            if (i + 1 == arguments.size())
                return fail("После " + Quoted(argument) + " нужно значение.");
            attached = arguments[++i];
        }
        parsed.Options[option->Long] = *attached;
    }
    return parsed;
}
