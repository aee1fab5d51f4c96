// SPDX-License-Identifier: GPL-3.0-or-later
// tessora convert: an icon, a cursor or a PNG made from pictures of any format.
#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/Inputs.h"
#include "cli/MakeIcon.h"
#include "cli/Outputs.h"
#include "cli/Terminal.h"
#include "iconfile/PngWriter.h"
#include "raster/IconSizes.h"

namespace {

// Makes one icon, cursor or PNG file out of the input pictures. Convert checks the options against
// each other and the output's extension, reads the inputs into one list, settles the sizes, has
// the pages made and encodes them in memory, and only then writes. The small parsers before it
// throw through RefuseCommandLine, so a value they return has already passed its checks.
const char kHelp[] =
    "Использование: tessora convert ВХОД... -o ВЫХОД [--sizes РАЗМЕРЫ]\n"
    "                       [--format bmp|bmp32|png|auto] [--cursor X,Y]\n"
    "\n"
    "Делает иконку (ВЫХОД.ico), курсор (ВЫХОД.cur) или рисунок PNG одного размера\n"
    "(ВЫХОД.png). ВХОД — рисунок любого формата, который читает Qt (PNG, BMP, JPEG,\n"
    "GIF, WebP, TIFF...), или иконка и курсор, из которых берутся все изображения.\n"
    "Изображение размера, которого среди входов нет, делается из самого большого\n"
    "рисунка: уменьшение усредняет точки в линейном свете с учётом прозрачности,\n"
    "увеличение в целое число раз повторяет точки. Рисунок не квадратный\n"
    "вписывается в квадрат по центру, поля прозрачные. Мелкие размеры обычно\n"
    "стоит подправить вручную. Одни и те же входы всегда дают одни и те же байты.\n"
    "\n"
    "Параметры:\n"
    "  -o, --output ВЫХОД  что записать; тип — по расширению: .ico, .cur или .png\n"
    "  --sizes РАЗМЕРЫ     размеры через запятую, от 1 до 256 (16,32,48), или набор:\n"
    "                      windows — 16,24,32,48,256, site — 16,32,48. Без него:\n"
    "                      из одного рисунка — набор windows, из нескольких —\n"
    "                      каждый рисунок становится изображением своего размера\n"
    "                      (тогда все они квадратные, не больше 256). Для .png\n"
    "                      нужен ровно один размер.\n"
    "  --format ФОРМАТ     как хранить изображения: bmp — 24 бита с маской (точки\n"
    "                      прозрачнее половины прозрачны, остальные непрозрачны),\n"
    "                      bmp32 — 32 бита с альфа-каналом и маской, png — PNG,\n"
    "                      auto (по умолчанию) — PNG для 256, 32 бита для остальных\n"
    "  --cursor X,Y        записать курсор с горячей точкой X,Y: точка самого\n"
    "                      большого рисунка, для каждого размера пересчитанная\n"
    "  -h, --help          показать эту справку и выйти\n"
    "\n"
    "Примеры:\n"
    "  tessora convert logo.png -o app.ico\n"
    "  tessora convert logo.png --sizes site -o favicon.ico\n"
    "  tessora convert icon16.png icon32.png icon48.png -o app.ico\n"
    "  tessora convert pointer.png --cursor 0,0 --sizes 32,48 -o pointer.cur\n"
    "  tessora convert app.ico --sizes 48 -o app48.png\n"
    "\n"
    "Выход: 0 — файл записан, 1 — вход не читается или выход не записывается\n"
    "(файл тогда остаётся прежним), 2 — неверная командная строка.\n";

// Taken from the output's extension alone; it decides which options are required and which are
// refused.
enum class TOutputKind { Icon, Cursor, Png };

// The whole text must be a number: "16x", an empty string and a value too large for int give
// nullopt. A minus sign is accepted, so "-3" returns -3 and the callers check the lower bound
// themselves.
std::optional<int> WholeNumber(const std::string& text) {
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end || text.empty() || text[0] == '+') return std::nullopt;
    return number;
}

// A set's name stands for the whole list and cannot be mixed with numbers: in "site,64" the item
// "site" is refused. Sizes keep the order they were typed in.
std::vector<int> ParseSizes(const std::string& text) {
    if (text == "windows") return {kWindowsIconSizes.begin(), kWindowsIconSizes.end()};
    if (text == "site") return {kSiteIconSizes.begin(), kSiteIconSizes.end()};
    std::vector<int> sizes;
    std::size_t start = 0;
    while (true) {
        // With no comma left the end of the text stands in for it, which marks the last item. For
        // "16,32" the first comma is at 2 and the next search starts at 3; then comma is 5, the
        // length, and the loop returns after adding 32. A trailing comma leaves an empty last
        // item, which is refused.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        const std::optional<int> size = WholeNumber(item);
        if (!size || *size < 1 || *size > 256)
            RefuseCommandLine("Размер " + Quoted(item) + " в " + Quoted("--sizes " + text) +
                              " — не число от 1 до 256 (или набор windows, site).");
        // Numbers are compared, not text, so "16,016" is a repeat.
        if (std::find(sizes.begin(), sizes.end(), *size) != sizes.end())
            RefuseCommandLine("Размер " + item + " указан в " + Quoted("--sizes " + text) +
                              " дважды.");
        sizes.push_back(*size);
        if (comma == text.size()) return sizes;
        start = comma + 1;
    }
}

// Returns the storage for a format's name; names are matched exactly, so "PNG" is refused.
TEntryStorage ParseFormat(const std::string& text) {
    static const std::map<std::string, TEntryStorage> kFormats = {
        {"auto", TEntryStorage::Auto},
        {"bmp", TEntryStorage::Masked24},
        {"bmp32", TEntryStorage::Alpha32},
        {"png", TEntryStorage::Png},
    };
    const auto found = kFormats.find(text);
    if (found == kFormats.end())
        RefuseCommandLine("Неизвестный формат " + Quoted(text) +
                          ": нужен bmp, bmp32, png или auto.");
    return found->second;
}

TPicturePoint ParsePoint(const std::string& text) {
    const std::size_t comma = text.find(',');
    // Without a comma x takes the whole text and y stays empty, so "3" is refused. In "3,5,7" the
    // second part is "5,7", which is not a whole number.
    const std::optional<int> x = WholeNumber(text.substr(0, comma));
    const std::optional<int> y =
        comma == std::string::npos ? std::nullopt : WholeNumber(text.substr(comma + 1));
    if (!x || !y || *x < 0 || *y < 0)
        RefuseCommandLine("Горячая точка " + Quoted(text) +
                          " — не два целых числа от 0 через запятую: «--cursor 3,5».");
    return {*x, *y};
}

// RefuseCommandLine does not return, so falling past the last test needs no value.
TOutputKind OutputKind(const std::string& path) {
    if (HasExtension(path, ".ico")) return TOutputKind::Icon;
    if (HasExtension(path, ".cur")) return TOutputKind::Cursor;
    if (HasExtension(path, ".png")) return TOutputKind::Png;
    RefuseCommandLine("Неясно, что записать в " + Quoted(path) +
                      ": имя выхода должно кончаться на .ico, .cur или .png.");
}

// Used in messages only, as in "48x32".
std::string SizeText(const TRgbaPicture& picture) {
    return std::to_string(picture.Width) + "x" + std::to_string(picture.Height);
}

// With no --sizes: the Windows set from one picture, else each picture as
// the entry of its size.
std::vector<int> SizesOfPictures(const std::vector<TSourcePicture>& pictures) {
    // Pictures are counted, not files: an icon that yields a single picture gets the Windows set
    // as well. The one picture may be of any shape, as the square test below is not reached.
    if (pictures.size() == 1) return {kWindowsIconSizes.begin(), kWindowsIconSizes.end()};
    std::map<int, const TSourcePicture*> bySize;
    for (const TSourcePicture& source : pictures) {
        const TRgbaPicture& picture = source.Picture;
        // Each picture here becomes the entry of its own size, so one that is not square or is
        // over 256 has no entry to become.
        if (picture.Width != picture.Height || picture.Width > 256)
            RefuseCommandLine("Рисунок " + source.Origin + " (" + SizeText(picture) +
                              ") не квадратный или больше 256, а входов несколько: укажите "
                              "--sizes, и размеры сделаются из самого большого.");
        // emplace leaves the earlier picture in place when the size is taken, so the message can
        // name both.
        const auto [found, added] = bySize.emplace(picture.Width, &source);
        if (!added)
            RefuseCommandLine("Два рисунка размера " + SizeText(picture) + ": " +
                              found->second->Origin + " и " + source.Origin +
                              "; оставьте один или укажите --sizes.");
    }
    // The map is ordered by size, so the sizes rise whatever the order of the inputs: 48, 16, 32
    // become 16, 32, 48.
    std::vector<int> sizes;
    for (const auto& [size, source] : bySize) sizes.push_back(size);
    return sizes;
}

// What can be judged from the command line is refused before any input is read. The output is
// touched only by the last call, so a failure in reading or encoding leaves an existing file as it
// was.
void Convert(const TParsedArguments& arguments) {
    if (arguments.Operands.empty()) RefuseCommandLine("Не указан входной файл.");
    const std::optional<std::string> output = arguments.Value("output");
    if (!output) RefuseCommandLine("Не указано, что записать: -o ВЫХОД.");
    const TOutputKind kind = OutputKind(*output);
    std::optional<std::vector<int>> sizes;
    if (const auto text = arguments.Value("sizes")) sizes = ParseSizes(*text);
    const auto format = arguments.Value("format");
    const TEntryStorage storage = format ? ParseFormat(*format) : TEntryStorage::Auto;
    std::optional<TPicturePoint> hotSpot;
    if (const auto text = arguments.Value("cursor")) hotSpot = ParsePoint(*text);
    // The extension and --cursor must agree in both directions: a hot spot needs .cur, and .cur
    // needs a hot spot.
    if (hotSpot && kind != TOutputKind::Cursor)
        RefuseCommandLine("С --cursor получается курсор: имя выхода должно кончаться на .cur.");
    if (!hotSpot && kind == TOutputKind::Cursor)
        RefuseCommandLine("Для курсора нужна горячая точка: --cursor X,Y.");
    if (kind == TOutputKind::Png) {
        // The size must be stated even for a single input, since the default would be the whole
        // Windows set.
        if (!sizes || sizes->size() != 1)
            RefuseCommandLine("Рисунок PNG — один размер: укажите его, например --sizes 48.");
        if (format)
            RefuseCommandLine("--format задаёт хранение изображений в .ico и .cur, не в .png.");
    }

    std::vector<TSourcePicture> pictures;
    for (std::size_t i = 0; i < arguments.Operands.size(); ++i) {
        // The operand's index goes with its pictures; an icon may add several with the same index.
        std::vector<TSourcePicture> read =
            ReadSourcePictures(arguments.Operands[i], static_cast<int>(i));
        for (TSourcePicture& picture : read) pictures.push_back(std::move(picture));
    }
    // This waits for the reading because the default depends on how many pictures there are and on
    // their sizes.
    if (!sizes) sizes = SizesOfPictures(pictures);
    const TRgbaPicture& largest = LargestPicture(pictures).Picture;
    // The hot spot is a point of the largest picture, so it can be checked only now. Points count
    // from 0: a picture 32 wide takes X up to 31 and refuses 32. It is still a wrong command line,
    // with the usage status, although the inputs have been read.
    if (hotSpot && (hotSpot->X >= largest.Width || hotSpot->Y >= largest.Height))
        RefuseCommandLine("Горячая точка " + std::to_string(hotSpot->X) + "," +
                          std::to_string(hotSpot->Y) + " вне рисунка " + SizeText(largest) +
                          ", из которого делается курсор.");

    const std::vector<TRgbaPicture> pages = MakePages(pictures, *sizes);
    std::vector<std::uint8_t> bytes;
    if (kind == TOutputKind::Png) {
        // The checks above left exactly one size for a PNG, so the first page is the one wanted.
        bytes = EncodePng(pages.front());
        // An empty result stands for lack of memory; RunCommand turns this exception into its
        // message and status.
        if (bytes.empty()) throw std::bad_alloc();
    } else {
        // The hot spot is in the largest picture's points, so that picture's dimensions go along
        // with it.
        bytes = ComposePages(pages, storage, hotSpot, largest.Width, largest.Height);
    }
    WriteOutputFile(*output, bytes);
}

}  // namespace

int RunConvert(const std::vector<std::string>& arguments) {
    // The long names are the keys Convert asks for, so a name changed here must change there.
    // Options with 0 have no short form, and the parser skips them when it matches a letter.
    const TCommand command{
        "convert",
        kHelp,
        {{'o', "output", true}, {0, "sizes", true}, {0, "format", true}, {0, "cursor", true}}};
    return RunCommand(command, arguments, Convert);
}
