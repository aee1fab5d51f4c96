// SPDX-License-Identifier: GPL-3.0-or-later
// tessora extract: the entries of an icon or cursor file as PNG files.
#include <charconv>
#include <map>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/Inputs.h"
#include "cli/Outputs.h"
#include "cli/Terminal.h"
#include "iconfile/IconReader.h"
#include "iconfile/PngWriter.h"

namespace {

// Writes the entries of one icon or cursor file as separate PNG files. Extract checks the command
// line, lists the file and walks the chosen entries, and DecodeRun turns the bytes of each into a
// size and, for bitmaps, an encoded PNG. Results are shared through a map keyed by offset and
// size, as entries may point at the same bytes. A bad entry is reported and passed over unless it
// was the only one asked for, and the exit status tells whether anything was missed.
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

using TRun = std::pair<std::uint64_t, std::uint64_t>;

// What a run of bytes decodes to, as extract writes it.
struct TDecodedRun {
    // Empty when the run decoded; only then do the other fields count.
    std::string Error;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Png;  // a bitmap's; a PNG entry is written as its own bytes
};

// Decodes one entry. A refusal from the listing is returned as the error without touching the
// bytes, and a decoding error is returned rather than thrown, so the caller can go on with the
// next entry.
TDecodedRun DecodeRun(std::span<const std::uint8_t> file, const IconEntryInfo& info,
                      std::size_t index) {
    TDecodedRun run;
    if (!info.Refusal.empty()) {
        run.Error = info.Refusal;
        return run;
    }
    const IconReadResult read = ReadIconEntry(file, index);
    run.Error = read.Error;
    run.Width = read.Picture.Width;
    run.Height = read.Picture.Height;
    // A PNG entry is decoded too, for its errors and its size, but Png stays empty since its
    // stored bytes are written.
    if (read.Error.empty() && info.Format != IconEntryFormat::Png) {
        run.Png = EncodePng(PictureFromIconPicture(read.Picture));
        // An empty encoding means lack of memory, not a bad entry, so it ends the whole command.
        if (run.Png.empty()) throw std::bad_alloc();
    }
    return run;
}

// Entry numbers start at 1, so 0 is refused. The type is unsigned, so from_chars rejects "-1" as
// well; "2x" fails because text is left over.
std::optional<std::size_t> EntryNumber(const std::string& text) {
    std::size_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end || number == 0) return std::nullopt;
    return number;
}

// The checks run from cheap to dear: the command line first, then the listing, then the decoding.
// Files are written as the walk goes on, so those written before a later failure stay in the
// folder.
void Extract(const TParsedArguments& arguments) {
    if (arguments.Operands.size() != 1)
        RefuseCommandLine(arguments.Operands.empty()
                              ? "Не указан файл."
                              : "Лишний аргумент " + Quoted(arguments.Operands[1]) +
                                    ": извлечь можно из одного файла.");
    const std::optional<std::string> folder = arguments.Value("output");
    if (!folder) RefuseCommandLine("Не указана папка для файлов: -o ПАПКА.");
    // An empty name would otherwise give the prefix "/" and send the files to the root folder.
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
    // Comparing the number as typed with the count also covers a file with no entries, where any
    // number is too large.
    if (only && *only > count)
        RefuseCommandLine("В " + Quoted(path) + " нет изображения " + std::to_string(*only) +
                          ": их " + std::to_string(count) + ".");

    // Each run of bytes is decoded once however many entries share it, and
    // what a bitmap run becomes is kept only until its last entry is written.
    const std::size_t first = only ? *only - 1 : 0;
    // The walk covers indexes from first up to but not including stop. With --entry 3 first is 2
    // and stop is 3, so one entry is visited.
    const std::size_t stop = only ? *only : count;
    std::map<TRun, std::size_t> lastEntryOf;
    // Later entries overwrite earlier ones, which leaves the last index for each run. Only the
    // chosen range counts, so with --entry the run is released right after its one use.
    for (std::size_t i = first; i < stop; ++i)
        if (listing.Entries[i].Refusal.empty())
            lastEntryOf[{listing.Entries[i].Offset, listing.Entries[i].Size}] = i;
    std::map<TRun, TDecodedRun> decoded;

    // The folder is made with the first file, so a file none of whose entries
    // reads leaves no folder behind.
    bool written = false;
    // Remembered until the end, so the remaining entries are still written before the command
    // reports failure.
    bool skipped = false;
    const std::string stem = FileStem(path);
    const std::string prefix = folder->ends_with('/') ? *folder : *folder + "/";
    for (std::size_t i = first; i < stop; ++i) {
        const IconEntryInfo& info = listing.Entries[i];
        const TRun run{info.Offset, info.Size};
        // A refused entry gets a result of its own and stays out of the map, as its offset and
        // size are not used as a key.
        TDecodedRun refused;
        TDecodedRun* decoding = &refused;
        if (info.Refusal.empty()) {
            // A second entry with the same bytes finds the stored result, an error included, and
            // is not decoded again. The pointer taken below stays good until the erase, because
            // map elements do not move.
            const auto [entry, added] = decoded.try_emplace(run);
            if (added) entry->second = DecodeRun(bytes, info, i);
            decoding = &entry->second;
        } else {
            refused = DecodeRun(bytes, info, i);
        }
        // The index counts from 0, the names and messages from 1.
        const std::string number = std::to_string(i + 1);
        if (decoding->Error.empty()) {
            if (!written) MakeOutputFolder(*folder);
            written = true;
            const std::string name = prefix + stem + "-" + number + "-" +
                                     std::to_string(decoding->Width) + "x" +
                                     std::to_string(decoding->Height) + ".png";
            // Only an entry that decoded without error gets here, so a refused entry's offset and
            // size are never used to cut the file.
            WriteOutputFile(name, info.Format == IconEntryFormat::Png
                                      ? std::span(bytes).subspan(info.Offset, info.Size)
                                      : std::span<const std::uint8_t>(decoding->Png));
            PrintOut(name + "\n");
        } else {
            const std::string which =
                "изображение " + number + " из " + Quoted(path) + ": " + decoding->Error + ".";
            // When one entry was asked for there is nothing to go on with, so its error becomes
            // the command's failure.
            if (only) throw ECommandFailure(kStatusFailed, "Не удалось извлечь " + which);
            skipped = true;
            PrintError("extract", "Пропущено " + which);
        }
        // If entries 1 and 3 share a run, its last index is 2: the result made at index 0 is kept
        // through index 1 and dropped at 2. This must come after the writing, which uses the
        // stored bytes.
        if (info.Refusal.empty() && lastEntryOf[run] == i) decoded.erase(run);
    }
    // Reached without --entry when every entry failed or the file lists none; the ending of the
    // message tells the two apart.
    if (!written)
        throw ECommandFailure(kStatusFailed, "Не удалось извлечь из " + Quoted(path) +
                                                 " ни одного изображения" +
                                                 (count == 0 ? ": их в файле нет." : "."));
    if (skipped)
        throw ECommandFailure(kStatusFailed,
                              "Из " + Quoted(path) + " извлечены не все изображения.");
}

}  // namespace

// The long names must match those Extract asks for; "entry" has no short form.
int RunExtract(const std::vector<std::string>& arguments) {
    const TCommand command{"extract", kHelp, {{'o', "output", true}, {0, "entry", true}}};
    return RunCommand(command, arguments, Extract);
}
