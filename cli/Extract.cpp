// SPDX-License-Identifier: GPL-3.0-or-later
// tessora extract: the entries of an icon or cursor file as PNG files.
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/Inputs.h"
#include "cli/Outputs.h"
#include "cli/Terminal.h"
#include "iconfile/IconReader.h"
#include "iconfile/PngWriter.h"

namespace {

const char kHelp[] =
    "Использование: tessora extract ФАЙЛ -o ПАПКА [--entry N]\n"
    "\n"
    "Записывает изображения иконки (.ico) или курсора (.cur) файлами PNG в ПАПКУ\n"
    "(она создаётся, если её нет): ИМЯ-N-ШxВ.png, где ИМЯ — имя ФАЙЛА без\n"
    "расширения, N — номер изображения (с 1, как в tessora list), ШxВ — размер.\n"
    "Изображение, хранимое как PNG, записывается как есть; точечный рисунок —\n"
    "с точной прозрачностью: альфа-канал 32-битного рисунка сохраняется, точки\n"
    "под маской остальных становятся прозрачными. Существующие файлы\n"
    "с этими именами заменяются.\n"
    "\n"
    "Параметры:\n"
    "  -o, --output ПАПКА  куда записать файлы\n"
    "  --entry N           только изображение номер N\n"
    "  -h, --help          показать эту справку и выйти\n"
    "\n"
    "Выход: 0 — записаны все изображения, 1 — файл не читается, какое-то\n"
    "изображение не читается (остальные записаны) или файл не записывается,\n"
    "2 — неверная командная строка.\n";

std::optional<std::size_t> EntryNumber(const std::string& text) {
    std::size_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end || number == 0) return std::nullopt;
    return number;
}

// The PNG an entry becomes: a PNG entry's own bytes, a bitmap encoded.
std::vector<std::uint8_t> EntryAsPng(std::span<const std::uint8_t> file, const IconEntryInfo& info,
                                     const TIconPicture& picture) {
    if (info.Format == IconEntryFormat::Png)
        return {file.begin() + static_cast<std::ptrdiff_t>(info.Offset),
                file.begin() + static_cast<std::ptrdiff_t>(info.Offset + info.Size)};
    return EncodePng(PictureFromIconPicture(picture));
}

void Extract(const TParsedArguments& arguments) {
    if (arguments.Operands.size() != 1)
        RefuseCommandLine(arguments.Operands.empty()
                              ? "Не указан файл."
                              : "Лишний аргумент " + Quoted(arguments.Operands[1]) +
                                    ": извлечь можно из одного файла.");
    const std::optional<std::string> folder = arguments.Value("output");
    if (!folder) RefuseCommandLine("Не указана папка для файлов: -o ПАПКА.");
    if (folder->empty()) RefuseCommandLine("Пустое имя папки после «-o».");
    std::optional<std::size_t> only;
    if (const std::optional<std::string> entry = arguments.Value("entry")) {
        only = EntryNumber(*entry);
        if (!only)
            RefuseCommandLine("Номер изображения " + Quoted(*entry) +
                              " — не целое число от 1: «--entry 2».");
    }

    const std::string& path = arguments.Operands[0];
    const std::vector<std::uint8_t> bytes = ReadInputFile(path);
    const IconListing listing = ListIconFile(path, bytes);
    const std::size_t count = listing.Entries.size();
    if (only && *only > count)
        RefuseCommandLine("В " + Quoted(path) + " нет изображения " + std::to_string(*only) +
                          ": их " + std::to_string(count) + ".");

    // Every entry is decoded before anything is written, so an unreadable
    // file leaves no folder and no file behind.
    struct TExtracted {
        std::string Name;
        std::vector<std::uint8_t> Png;
    };
    std::vector<TExtracted> extracted;
    bool skipped = false;
    const std::string stem = FileStem(path);
    for (std::size_t i = only ? *only - 1 : 0; i < (only ? *only : count); ++i) {
        const IconEntryInfo& info = listing.Entries[i];
        IconReadResult read =
            info.Refusal.empty() ? ReadIconEntry(bytes, i) : IconReadResult{{}, info.Refusal};
        const std::string number = std::to_string(i + 1);
        if (read.Error.empty()) {
            std::vector<std::uint8_t> png = EntryAsPng(bytes, info, read.Picture);
            if (png.empty()) throw std::bad_alloc();
            extracted.push_back({stem + "-" + number + "-" + std::to_string(read.Picture.Width) +
                                     "x" + std::to_string(read.Picture.Height) + ".png",
                                 std::move(png)});
            continue;
        }
        const std::string which =
            "изображение " + number + " из " + Quoted(path) + ": " + read.Error + ".";
        if (only) throw ECommandFailure(kStatusFailed, "Не удалось извлечь " + which);
        skipped = true;
        PrintError("extract", "Пропущено " + which);
    }
    if (extracted.empty())
        throw ECommandFailure(kStatusFailed, "Не удалось извлечь из " + Quoted(path) +
                                                 " ни одного изображения" +
                                                 (count == 0 ? ": их в файле нет." : "."));

    MakeOutputFolder(*folder);
    const std::string prefix = folder->ends_with('/') ? *folder : *folder + "/";
    for (const TExtracted& file : extracted) {
        WriteOutputFile(prefix + file.Name, file.Png);
        PrintOut(prefix + file.Name + "\n");
    }
    if (skipped)
        throw ECommandFailure(kStatusFailed,
                              "Из " + Quoted(path) + " извлечены не все изображения.");
}

}  // namespace

int RunExtract(const std::vector<std::string>& arguments) {
    const TCommand command{"extract", kHelp, {{'o', "output", true}, {0, "entry", true}}};
    return RunCommand(command, arguments, Extract);
}
