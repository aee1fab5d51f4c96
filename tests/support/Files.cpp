// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

// Gives tests a scratch folder tied to an object's lifetime, and reads and writes of whole files.
// mkdtemp fills in the X's in place, so pattern then names the folder made. path_ stays empty when
// a call fails, which Made() reports and the destructor takes as nothing to do.
ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = fs::temp_directory_path() / (prefix + "-XXXXXX");
    if (mkdtemp(pattern.data()) != nullptr && chmod(pattern.c_str(), 0755) == 0) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    // A folder is entered only on the next increment, so its rights are back by then.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
        // permissions follows links, so a linked folder is skipped to leave its target alone.
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path_, ignored);
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}
