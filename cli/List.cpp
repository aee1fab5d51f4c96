// SPDX-License-Identifier: GPL-3.0-or-later
// tessora list: what an icon or cursor file holds, one line per entry.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/EntryErrors.h"
#include "cli/Inputs.h"
#include "cli/Terminal.h"
#include "iconfile/IconReader.h"
#include "iconfile/IconWriter.h"

namespace {

// Reads one icon or cursor file and prints what its directory says of each entry, with the reason
// where an entry does not decode. List gathers everything first: the bytes, the listing made from
// them, then one error string per entry, joined by position into records. The same records go
// through either Line or JsonEntry, so both outputs number entries from 1 and agree on which do
// not decode. Such an entry does not stop the command.
const char kHelp[] =
    "Использование: tessora list [параметры] ФАЙЛ\n"
    "\n"
    "Перечисляет изображения иконки (.ico) или курсора (.cur), по строке на каждое:\n"
    "номер (с 1), размер, глубина цвета в битах на точку, хранение (BMP или PNG),\n"
    "байты файла, которые оно занимает (первый и последний), горячая точка курсора\n"
    "и, если изображение не читается, почему.\n"
    "\n"
    "Параметры:\n"
    "  --json      вывести то же одним объектом JSON: {\"type\": \"icon\" или \"cursor\",\n"
    "              \"entries\": [{\"index\", \"width\", \"height\", \"depth\", \"format\" "
    "(\"bmp\"\n"
    "              или \"png\"), \"offset\", \"size\", \"hotspot\" ([x, y] или null),\n"
    "              \"error\" (строка или null)}]}\n"
    "  -h, --help  показать эту справку и выйти\n"
    "\n"
    "Выход: 0 — файл прочитан (даже если некоторые изображения в нём не читаются),\n"
    "1 — файл не читается или это не иконка, 2 — неверная командная строка.\n";

// Info points into the listing's own Entries, so the listing has to outlive these records and its
// vector must not grow while they are in use.
struct TListedEntry {
    const IconEntryInfo* Info;
    bool Cursor;
    std::string Error;  // why the entry does not decode; empty when it does
};

// Bytes from 0x80 up pass through unchanged, so UTF-8 text such as the Russian errors stays
// readable. c is unsigned because as a signed char those bytes would be negative and land in the
// control-character branch.
std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

// Little-endian: bytes 4 and 5 holding 0x10 and 0x01 give 272. An icon keeps other fields in these
// bytes, so ask only for a cursor.
int HotSpotX(const IconEntryInfo& info) {
    return info.Directory[4] | info.Directory[5] << 8;
}

int HotSpotY(const IconEntryInfo& info) {
    return info.Directory[6] | info.Directory[7] << 8;
}

// "1 бит", "24 бита", "32 бита", "8 бит".
std::string Bits(int count) {
    // The form for 2 to 4 goes by the last digit, except for 12 to 14: 24 takes it, 12 does not.
    const bool few = count % 10 >= 2 && count % 10 <= 4 && (count % 100 < 12 || count % 100 > 14);
    return std::to_string(count) + (few ? " бита" : " бит");
}

std::string Line(std::size_t index, const TListedEntry& entry) {
    const IconEntryInfo& info = *entry.Info;
    std::string size = std::to_string(info.Width) + "x" + std::to_string(info.Height);
    // Pads to the width of "256x256" so the columns line up; max keeps a longer size from being
    // cut.
    size.resize(std::max<std::size_t>(size.size(), 7), ' ');
    std::string line = std::to_string(index + 1) + "  " + size + "  ";
    line += info.BitDepth > 0 ? Bits(info.BitDepth) : "? бит";
    line += info.Format == IconEntryFormat::Png ? "  PNG" : "  BMP";
    line += "  байты ";
    // The range is inclusive: offset 22 and size 40 give 22–61. With size 0 there is no last byte,
    // and the subtraction would name one before the start.
    line += info.Size == 0
                ? "нет"
                : std::to_string(info.Offset) + "–" + std::to_string(info.Offset + info.Size - 1);
    if (entry.Cursor)
        line += "  горячая точка " + std::to_string(HotSpotX(info)) + "," +
                std::to_string(HotSpotY(info));
    if (!entry.Error.empty()) line += "  не читается: " + entry.Error;
    return line + "\n";
}

std::string JsonEntry(std::size_t index, const TListedEntry& entry) {
    const IconEntryInfo& info = *entry.Info;
    std::string json =
        "{\"index\": " + std::to_string(index + 1) + ", \"width\": " + std::to_string(info.Width) +
        ", \"height\": " + std::to_string(info.Height) +
        ", \"depth\": " + (info.BitDepth > 0 ? std::to_string(info.BitDepth) : "null") +
        ", \"format\": " + (info.Format == IconEntryFormat::Png ? "\"png\"" : "\"bmp\"") +
        ", \"offset\": " + std::to_string(info.Offset) +
        ", \"size\": " + std::to_string(info.Size) + ", \"hotspot\": ";
    if (entry.Cursor) {
        json.append("[").append(std::to_string(HotSpotX(info)));
        json.append(", ").append(std::to_string(HotSpotY(info))).append("]");
    } else {
        json.append("null");
    }
    json.append(", \"error\": ").append(entry.Error.empty() ? "null" : JsonString(entry.Error));
    return json + "}";
}

void List(const TParsedArguments& arguments) {
    if (arguments.Operands.size() != 1)
        RefuseCommandLine(arguments.Operands.empty()
                              ? "Не указан файл."
                              : "Лишний аргумент " + Quoted(arguments.Operands[1]) +
                                    ": перечислить можно один файл.");
    const std::string& path = arguments.Operands[0];
    const std::vector<std::uint8_t> bytes = ReadInputFile(path);
    const IconListing listing = ListIconFile(path, bytes);
    const bool cursor = listing.Type == kCursorFileType;
    // One string per entry in directory order, empty where it decodes; the loop below moves each
    // out by the same index.
    std::vector<std::string> errors = EntryErrors(bytes, listing);
    std::vector<TListedEntry> entries;
    for (std::size_t i = 0; i < listing.Entries.size(); ++i)
        entries.push_back({&listing.Entries[i], cursor, std::move(errors[i])});
    if (arguments.Has("json")) {
        std::string json =
            std::string("{\"type\": ") + (cursor ? "\"cursor\"" : "\"icon\"") + ", \"entries\": [";
        for (std::size_t i = 0; i < entries.size(); ++i)
            json += (i ? ",\n  " : "\n  ") + JsonEntry(i, entries[i]);
        // With no entries the brackets close on the same line, as []; otherwise the last entry
        // still needs its line break.
        json += entries.empty() ? "]}\n" : "\n]}\n";
        PrintOut(json);
        return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) PrintOut(Line(i, entries[i]));
}

}  // namespace

int RunList(const std::vector<std::string>& arguments) {
    // The option name has to match the one List passes to Has.
    const TCommand command{"list", kHelp, {{0, "json", false}}};
    return RunCommand(command, arguments, List);
}
