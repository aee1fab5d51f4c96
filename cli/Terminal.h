// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// What the program says on the terminal and the status it ends with.

inline constexpr int kStatusSucceeded = 0;
inline constexpr int kStatusFailed = 1;  // an input unreadable, an output unwritable
inline constexpr int kStatusUsage = 2;   // a wrong command line

// How a command ends when it cannot do what it was asked: the status and one
// Russian sentence or more saying what failed, with which file and why.
class ECommandFailure : public std::runtime_error {
  public:
    ECommandFailure(int status, const std::string& message)
        : std::runtime_error(message), Status(status) {}
    int Status;
};

// "«name»", the way every message quotes a file or an argument.
std::string Quoted(std::string_view text);

// Standard output, written through and checked: a write that fails (a full
// disk, a closed pipe) is an error, not success. Throws ECommandFailure.
void PrintOut(std::string_view text);

// Flushes standard output; a failure to do so throws ECommandFailure.
void FinishOutput();

// The message on standard error after "tessora" (and the command's name, if
// any); a write error there has nowhere left to be told.
void PrintError(std::string_view command, std::string_view message);
