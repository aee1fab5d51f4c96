#pragma once

#include <string>

// What the user was doing when the system refused: the same errno reads
// differently for a file being opened and for one being saved.
enum class FileAction { Read, Write };

// The one table from errno to a reason in Russian words, lower case, without
// a closing full stop, for the second line of a message that names the file.
std::string SystemReason(int error, FileAction action);
