// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Terminal.h"

#include <cerrno>
#include <cstdio>

#include "iconfile/SystemReason.h"

namespace {

// Sends results to standard output and messages to standard error. PrintOut goes through stdio's
// buffer, so a write error may surface only in a later call; FinishOutput therefore has to run
// after the last PrintOut, and both report through here.
[[noreturn]] void FailToWrite(int error) {
    throw ECommandFailure(kStatusFailed, "Не удалось вывести результат на стандартный вывод: " +
                                             SystemReason(error, FileAction::Write) + ".");
}

}  // namespace

std::string Quoted(std::string_view text) {
    // Appended piece by piece: "«" + std::string trips a false -Wrestrict in g++ 12.
    std::string quoted("«");
    quoted.append(text);
    quoted.append("»");
    return quoted;
}

void PrintOut(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) FailToWrite(errno);
}

void FinishOutput() {
    // ferror also catches a failure left by an earlier write, even when this flush succeeds.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) FailToWrite(errno);
}

void PrintError(std::string_view command, std::string_view message) {
    std::string line = "tessora";
    if (!command.empty()) line.append(" ").append(command);
    line.append(": ").append(message);
    if (!line.ends_with('\n')) line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
