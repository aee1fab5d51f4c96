// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A folder of its own under the system's temporary folder, removed with all it
// holds when the object goes, folders a test locked included. Open to everyone,
// so that a child which dropped root can reach into it.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix = "tessora");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// A whole file's bytes; empty when it cannot be read.
Bytes ReadBytes(const std::string& path);
// False when the file cannot be written whole.
bool WriteBytes(const std::string& path, const Bytes& bytes);
