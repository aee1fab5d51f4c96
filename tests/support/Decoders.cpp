// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decoders.h"

#include <sys/wait.h>

#include <cstdio>

// Runs a shell command, collecting its output and exit status, and writes the top left square of a
// raster as text: a size line, then a line of cells for each row. The result keeps its defaults if
// the pipe cannot be opened.
ToolRun RunCommand(const std::string& command) {
    ToolRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    // -1 stands for a shell that did not exit normally.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string DecoderText(const TRaster& surface, int size,
                        const std::function<bool(TColor)>& transparent,
                        const std::string& transparentCell) {
    std::string text = std::to_string(size) + "x" + std::to_string(size) + "\n";
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const TColor c = surface.Pixel(x, y);
            // Separators go before all but the first cell, so no row ends in a space.
            if (x > 0) text += ' ';
            if (transparent(c)) {
                text += transparentCell;
                continue;
            }
            char cell[8];
            std::snprintf(cell, sizeof cell, "%02X%02X%02X", GetRValue(c), GetGValue(c),
                          GetBValue(c));
            text += cell;
        }
        text += "\n";
    }
    return text;
}
