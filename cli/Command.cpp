// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Command.h"

#include <exception>
#include <new>

#include "cli/Terminal.h"

// Runs one subcommand from its parsed arguments to an exit status. RunCommand adds the help option
// to a copy of the command's table, parses, then prints the help or calls run. Refusals and
// failures arrive as ECommandFailure in one handler, which prints them and returns their status.
void RefuseCommandLine(const std::string& reason) {
    throw ECommandFailure(kStatusUsage, reason);
}

int RunCommand(const TCommand& command, const std::vector<std::string>& arguments,
               const std::function<void(const TParsedArguments&)>& run) {
    std::vector<TKnownOption> options = command.Options;
    options.push_back({'h', "help", false});
    const TParsedArguments parsed = ParseArguments(arguments, options);
    try {
        // A parsing mistake wins over --help, and --help wins over whatever run would refuse.
        if (!parsed.Error.empty()) RefuseCommandLine(parsed.Error);
        if (parsed.Has("help")) {
            PrintOut(command.Help);
        } else {
            run(parsed);
        }
        // Inside the try, so an ECommandFailure from here replaces the success status.
        FinishOutput();
        return kStatusSucceeded;
    } catch (const ECommandFailure& failure) {
        std::string message = failure.what();
        if (failure.Status == kStatusUsage)
            message += std::string("\nСправка: tessora ") + command.Name + " --help";
        PrintError(command.Name, message);
        return failure.Status;
    } catch (const std::bad_alloc&) {
        PrintError(command.Name, "не хватает памяти.");
        return kStatusFailed;
    }
}
