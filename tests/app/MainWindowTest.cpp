// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it starts: components, menu, state, cursors.
#include <QAbstractButton>
#include <QMenuBar>

#include "FormFixture.h"
#include "editor/Cursors.h"
#include "editor/Palette.h"
#include "platform/Application.h"

namespace {

using MainWindowTest = FormTest;

// Checks a newly made main window against expected values: fields, geometry, help contexts, menu
// entries, dialog texts and cursors. Larger sets are kept in tables of object names or member
// pointers, and a loop looks each row up in the form, so a new menu item, for instance, needs a
// row at its place in the list. Later tests act through menu items, buttons and ShowNotice, then
// read the tool buttons, the cursors of both views and the messages recorded by questions(). The
// fixture supplies the form, except in the MapToIcon test, which builds its own.
TEST_F(MainWindowTest, StartsWithThe32x32DocumentAtZoom8AndNothingModified) {
    TForm1& f = form();
    EXPECT_EQ(f.IconSize, 32);
    EXPECT_EQ(f.Zoom, 8);
    EXPECT_EQ(f.ForeColor, clBlack);
    EXPECT_EQ(f.BackColor, clWhite);
    EXPECT_EQ(f.PaletteIndex, 0);
    EXPECT_EQ(f.Drawing, 0);
    EXPECT_EQ(f.Modified, 0);
    EXPECT_EQ(f.HasFileName, 0);
    EXPECT_EQ(f.Snapshot, nullptr);
    EXPECT_EQ(f.Caption(), "Тессора");
    EXPECT_EQ(f.Label1->text(), "32x32");
    EXPECT_EQ(f.Label2->text(), "0,0");
    EXPECT_EQ(f.Label3->text(), "");
    EXPECT_TRUE(f.PencilButton->Down());
    // The tool the form reports has to agree with the button that is down.
    EXPECT_EQ(f.CurrentTool(), Tool::Pencil);
    EXPECT_TRUE(f.N32->Checked());
    EXPECT_EQ(f.SaveDialog->FileName, "");
    EXPECT_EQ(f.WorkingSurface().Width(), 32);
    EXPECT_EQ(f.WorkingSurface().Height(), 32);
}

TEST_F(MainWindowTest, ClientAreaIsExactlyTheFormsSizeUnderTheMenuBar) {
    // The size counts without the menu bar: the client area begins where the bar ends, so its top
    // equals the bar's height. The window itself is exactly as wide as the client area.
    EXPECT_EQ(form().Client()->size(), QSize(335, 311));
    EXPECT_EQ(form().Client()->y(), form().menuBar()->height());
    EXPECT_EQ(form().width(), 335);
    EXPECT_FALSE(form().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form().windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(MainWindowTest, StartPictureIsTheProgramIconShownMagnifiedEightTimes) {
    TForm1& f = form();
    const TRaster surface = ShownSurface();
    const TDisplayImage& view = f.BigIcon->Display();
    ASSERT_EQ(view.Width(), 256);
    ASSERT_EQ(view.Height(), 256);
    // A blank white surface would pass the magnification check too, so the pixels that are not
    // white are counted to show that an icon is there.
    int nonWhite = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (surface.Pixel(x, y) != clWhite) ++nonWhite;
            // Compares all 64 view pixels of a cell: surface pixel (3, 2) must fill the view from
            // (24, 16) to (31, 23).
            for (int dy = 0; dy < 8; ++dy)
                for (int dx = 0; dx < 8; ++dx)
                    ASSERT_EQ(view.Pixel(x * 8 + dx, y * 8 + dy), surface.Pixel(x, y))
                        << "view pixel " << x * 8 + dx << "," << y * 8 + dy;
        }
    }
    EXPECT_GT(nonWhite, 50) << "the program's icon should be drawn on the surface";
}

// Both names are Qt object names, as findChild looks them up. The geometry is relative to the
// parent, not to the window.
struct Placement {
    const char* name;
    const char* parent;  // nullptr: the window's client area
    QRect geometry;
};

// The numbers depend on each other, so a change to one often means a change to its neighbours:
// Panel2's 262 pixels are the 256 of BigIcon with 3 on either side, and the tool buttons stand
// edge to edge, 25 pixels apart, in columns at 8 and 33.
const Placement kPlacements[] = {
    {"Panel2", nullptr, {70, 1, 262, 262}},
    {"BigIcon", "Panel2", {3, 3, 256, 256}},
    {"Panel1", nullptr, {70, 266, 265, 43}},
    {"Palette", "Panel1", {5, 6, 255, 32}},
    {"GroupBox1", nullptr, {2, 0, 65, 153}},
    {"EraseButton", "GroupBox1", {8, 19, 25, 25}},
    {"FloodButton", "GroupBox1", {33, 19, 25, 25}},
    {"LineButton", "GroupBox1", {8, 44, 25, 25}},
    {"PencilButton", "GroupBox1", {33, 44, 25, 25}},
    {"PointButton", "GroupBox1", {8, 69, 25, 25}},
    {"ScaleButton", "GroupBox1", {33, 69, 25, 25}},
    {"EllipseButton", "GroupBox1", {8, 94, 25, 25}},
    {"RectButton", "GroupBox1", {33, 94, 25, 25}},
    {"FillEllipseButton", "GroupBox1", {8, 119, 25, 25}},
    {"FillRectButton", "GroupBox1", {33, 119, 25, 25}},
    {"GroupBox2", nullptr, {2, 152, 65, 105}},
    {"SmallIcon", "GroupBox2", {26, 12, 32, 32}},
    {"Label1", "GroupBox2", {5, 48, 57, 17}},
    {"Label2", "GroupBox2", {5, 64, 57, 17}},
    {"Label3", "GroupBox2", {5, 80, 57, 17}},
};

TEST_F(MainWindowTest, EveryComponentSitsInItsParentAtItsPlace) {
    for (const Placement& p : kPlacements) {
        // findChild searches at any depth, so finding the widget does not say where it hangs; its
        // direct parent is compared separately.
        const auto* widget = form().findChild<QWidget*>(p.name);
        ASSERT_NE(widget, nullptr) << p.name;
        const QWidget* parent = p.parent ? form().findChild<QWidget*>(p.parent) : form().Client();
        EXPECT_EQ(widget->parentWidget(), parent) << p.name;
        EXPECT_EQ(widget->geometry(), p.geometry) << p.name;
    }
    EXPECT_EQ(form().GroupBox1->title(), "Палитра");
    EXPECT_EQ(form().GroupBox2->title(), "");
}

// GroupBox1, which holds the tool buttons, has a context of its own, while the other controls
// checked here share the window's 5.
TEST_F(MainWindowTest, HelpContextsOfTheWindowAndItsControls) {
    EXPECT_EQ(HelpContextOf(&form()), 5);
    EXPECT_EQ(HelpContextOf(form().Panel1), 5);
    EXPECT_EQ(HelpContextOf(form().GroupBox2), 5);
    EXPECT_EQ(HelpContextOf(form().GroupBox1), 1);
}

// One line of the flattened menu. Walk gives separators the context 0 and no shortcuts.
struct MenuEntry {
    std::string caption;
    int helpContext;
    QList<QKeySequence> shortcuts;  // the one the menu shows first
};

// The menu bar walked in order: top-level menus, their items and submenus,
// with separators as "-".
void Walk(QMenu* menu, std::vector<MenuEntry>& entries) {
    // An entry is added before the contents of its submenu, so the list reads from top to bottom
    // like a fully opened menu: "Преобразовать к" is followed at once by its two sizes.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            entries.push_back({"-", 0, {}});
            continue;
        }
        entries.push_back(
            {action->text().toStdString(), HelpContextOf(action), action->shortcuts()});
        // A plain item has no submenu and returns null here, which Walk must not be given, as it
        // uses the pointer unchecked.
        if (action->menu()) Walk(action->menu(), entries);
    }
}

// Compares the menu as one flat list, so the order and the separators count as much as the
// captions. The ampersands are part of the text compared, which means that changing an access key
// changes a row here.
TEST_F(MainWindowTest, MenuHasEveryCaptionHelpContextAndShortcut) {
    const std::vector<MenuEntry> expected = {
        {"&Файл", 8, {}},
        {"Со&здать", 3, {}},
        {"&16x16 пикселей", 3, {}},
        {"&32x32 пикселей", 3, {}},
        {"&Курсор 32x32", 3, {}},
        {"-", 0, {}},
        {"&Открыть", 4, {Qt::Key_F3, Qt::CTRL | Qt::Key_O}},
        {"Открыть &изображение...", 4, {}},
        {"&Сохранить", 9, {Qt::Key_F2, Qt::CTRL | Qt::Key_S}},
        {"Сохранить &как...", 9, {Qt::CTRL | Qt::SHIFT | Qt::Key_S}},
        {"-", 0, {}},
        {"И&мпорт рисунка...", 12, {}},
        {"&Экспорт в PNG...", 12, {}},
        {"-", 0, {}},
        {"В&ыход", 8, {Qt::CTRL | Qt::Key_Q}},
        {"&Правка", 8, {}},
        {"&Отменить", 10, {Qt::CTRL | Qt::Key_Z}},
        {"&Повторить", 10, {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}},
        {"-", 0, {}},
        {"&Копировать", 12, {Qt::CTRL | Qt::Key_C}},
        {"&Вставить", 12, {Qt::CTRL | Qt::Key_V}},
        {"&Рисунок", 8, {}},
        {"Преобразовать к", 8, {}},
        {"&16x16 пикселей", 8, {}},
        {"&32x32 пикселей", 8, {}},
        {"-", 0, {}},
        {"&Инвертировать", 8, {}},
        {"&Очистить", 8, {}},
        {"-", 0, {}},
        {"Отразить по &горизонтали", 8, {}},
        {"Отразить по &вертикали", 8, {}},
        {"Повернуть по &часовой стрелке", 8, {}},
        {"Повернуть п&ротив часовой стрелки", 8, {}},
        {"-", 0, {}},
        {"Использовать прозрачность", 6, {}},
        {"Сохранять с &альфа-каналом (32 бита)", 6, {}},
        {"-", 0, {}},
        {"&Сетка", 8, {Qt::CTRL | Qt::Key_G}},
        {"Ша&хматка", 8, {}},
        {"Прос&мотр...", 8, {}},
        {"-", 0, {}},
        {"Горячая &точка", 14, {}},
        {"Проверить &курсор", 15, {}},
        {"Ра&змеры", 13, {}},
        {"32x32, 24 бита с маской", 13, {}},
        {"-", 0, {}},
        {"&Добавить размер...", 13, {}},
        {"&Удалить размер", 13, {}},
        {"&Формат", 13, {}},
        {"&24 бита с маской", 13, {}},
        {"&32 бита", 13, {}},
        {"&PNG", 13, {}},
        {"-", 0, {}},
        {"&Набор для Windows (16, 24, 32, 48, 256)", 13, {}},
        {"Набор для са&йта (16, 32, 48)", 13, {}},
        {"Создать размеры из &рисунка...", 13, {}},
        {"&Инструменты", 7, {}},
        {"&Карандаш", 7, {}},
        {"&Линия", 7, {}},
        {"&Эллипс", 7, {}},
        {"&Парямоугольник", 7, {}},
        {"&Заливка", 7, {}},
        {"&Резинка", 7, {}},
        {"Пипетка", 7, {}},
        {"Масштаб", 7, {}},
        {"Э&ллипс заполненный", 7, {}},
        {"П&рямоугольник заполн.", 7, {}},
        {"Помощь", 1, {}},
        {"Справка", 1, {Qt::Key_F1}},
        {"-", 0, {}},
        {"О программе", 2, {}},
    };
    std::vector<MenuEntry> actual;
    // The page items are made as their menu opens.
    form().PagesMenu->aboutToShow();
    // Walk records only what lies inside a menu, so the top-level captions are added here, with an
    // empty list for their shortcuts. Each top-level action needs a menu, as its pointer is passed
    // on without a check.
    for (QAction* top : form().MainMenu->actions()) {
        actual.push_back({top->text().toStdString(), HelpContextOf(top), {}});
        Walk(top->menu(), actual);
    }
    // This has to stop the test on a mismatch, since the loop below indexes actual by the length
    // of expected.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].caption, expected[i].caption) << "entry " << i;
        EXPECT_EQ(actual[i].helpContext, expected[i].helpContext) << expected[i].caption;
        // The lists are compared in order, so the shortcut that the menu shows must come first: F3
        // before Ctrl+O for opening.
        EXPECT_EQ(actual[i].shortcuts, expected[i].shortcuts) << expected[i].caption;
    }
    EXPECT_TRUE(form().N32->isCheckable());
    EXPECT_TRUE(form().AlphaChannelItem->isCheckable());
    for (TMenuItem* mode : {form().HotSpotItem, form().TryCursorItem}) {
        EXPECT_TRUE(mode->isCheckable());
        EXPECT_FALSE(mode->Checked()) << "off at start";
    }
    EXPECT_FALSE(form().AlphaChannelItem->Checked()) << "the 32-bit option is off at start";
    EXPECT_FALSE(form().N15->isCheckable()) << "tool items carry no check marks";
}

TEST_F(MainWindowTest, DialogsKeepTheirTitlesFiltersAndExtension) {
    // A filter alternates caption and pattern between bars, and a semicolon joins patterns within
    // one entry, which makes four entries for opening. In the save filter the first two entries
    // share *.ico, so only their caption and position tell them apart.
    EXPECT_EQ(form().OpenDialog->Title, "Открытие иконки");
    // The documented filter first, then the ones for cursors.
    EXPECT_EQ(form().OpenDialog->Filter,
              "Иконка|*.ico|Иконки и курсоры|*.ico;*.cur|Курсор|*.cur|Все файлы|*");
    EXPECT_EQ(form().OpenDialog->DefaultExt, "ICO");
    EXPECT_EQ(form().SaveDialog->Title, "Сохранить иконку");
    EXPECT_EQ(form().SaveDialog->Filter, "24-Разрядная иконка|*.ico|Иконка|*.ico|Курсор|*.cur");
    EXPECT_EQ(form().SaveDialog->DefaultExt, "ICO");
}

// For the big view the expected values follow C++ integer division, which truncates toward zero:
// -5 / 8 is 0, -8 / 8 and -9 / 8 are -1, and 300 / 8 is 37. The small view passes its coordinates
// through although the zoom is 8. Nothing is clamped, so a caller can receive a position outside
// the icon, negative ones included.
TEST(MapToIcon, MapsBothViewsAndRefusesOtherSenders) {
    struct Case {
        const char* view;
        int zoom;
        int x, y;
        bool accepted;
        int iconX, iconY;
    };
    const Case cases[] = {
        {"big", 8, 0, 0, true, 0, 0},      {"big", 8, 7, 7, true, 0, 0},
        {"big", 8, 8, 15, true, 1, 1},     {"big", 8, 255, 255, true, 31, 31},
        {"big", 8, -5, 3, true, 0, 0},     {"big", 8, -8, -8, true, -1, -1},
        {"big", 8, -9, 300, true, -1, 37}, {"big", 16, 17, 33, true, 1, 2},
        {"small", 8, 5, 31, true, 5, 31},  {"small", 8, -3, 40, true, -3, 40},
        {"other", 8, 5, 5, false, 0, 0},
    };
    // A plain TEST has no fixture to prepare anything, so the shared palette is set here, before
    // the form is built.
    PaletteColors = DefaultPaletteColors;
    TForm1 f;
    for (const Case& c : cases) {
        // Only the field changes and the view is not resized, so the case with zoom 16 shows that
        // the mapping follows Zoom and not the size of the widget: 17 / 16 = 1 and 33 / 16 = 2.
        f.Zoom = c.zoom;
        // The casts give the branches of the conditional one common type. The palette serves as a
        // sender that is neither of the two views.
        QObject* sender = std::string(c.view) == "big"     ? static_cast<QObject*>(f.BigIcon)
                          : std::string(c.view) == "small" ? static_cast<QObject*>(f.SmallIcon)
                                                           : static_cast<QObject*>(f.Palette);
        int ix = 0, iy = 0;
        EXPECT_EQ(f.MapToIcon(sender, c.x, c.y, ix, iy), c.accepted) << c.view << c.x;
        // After a refusal the coordinates carry no meaning and are not compared.
        if (c.accepted) {
            EXPECT_EQ(ix, c.iconX) << c.view << " " << c.x << "," << c.y;
            EXPECT_EQ(iy, c.iconY) << c.view << " " << c.x << "," << c.y;
        }
    }
}

// The code serves twice: it replaces %d in the text, and a value other than 0, negative ones
// included, turns the information icon into the error icon.
TEST_F(MainWindowTest, ShowNoticeSubstitutesTheCodeAndChoosesTheIcon) {
    struct Case {
        const char* format;
        int code;
        const char* text;
        unsigned icon;
    };
    const Case cases[] = {
        {"Ошибка Col: %d", 8, "Ошибка Col: 8", MB_ICONERROR},
        {"Cannot create file!", 0, "Cannot create file!", MB_ICONINFORMATION},
        {"Код %d", -13, "Код -13", MB_ICONERROR},
    };
    for (const Case& c : cases) {
        // The record grows with each notice, so it is emptied for index 0 to be the message of
        // this case.
        questions().asked.clear();
        form().ShowNotice(c.format, c.code);
        ASSERT_EQ(questions().asked.size(), 1u);
        const auto& asked = questions().asked[0];
        EXPECT_EQ(asked.text, QString::fromUtf8(c.text));
        EXPECT_EQ(asked.caption, "Тессора");
        // The flags hold the icon and the buttons in separate groups of bits; each mask picks out
        // one group, so the two can be compared apart.
        EXPECT_EQ(asked.flags & MB_ICONS, c.icon) << c.format;
        EXPECT_EQ(asked.flags & MB_BUTTONS, MB_OK);
    }
}

TEST_F(MainWindowTest, ShowNoticeKeepsAtMost127Characters) {
    // Well past the limit, and in an ASCII letter, so 127 is the same count in bytes and in
    // characters.
    const std::string longFormat(300, 'x');
    form().ShowNotice(longFormat.c_str(), 0);
    ASSERT_EQ(questions().asked.size(), 1u);
    EXPECT_EQ(questions().asked[0].text.size(), 127);
}

// The item string is used only in failure messages. The two member pointers pair a menu item with
// the button it must put down, and cursor is the index given to Application->Cursor.
struct ToolChoice {
    const char* item;
    TMenuItem* TForm1::*menuItem;
    TSpeedButton* TForm1::*button;
    int cursor;
};

// The table is also the list of buttons that must be up while another is down, so a tool left out
// here goes unchecked in each round. Five rows share crFigures; for those the button, not the
// cursor, tells the tools apart.
const ToolChoice kToolChoices[] = {
    {"N15", &TForm1::N15, &TForm1::PencilButton, crPen},
    {"N16", &TForm1::N16, &TForm1::LineButton, crFigures},
    {"N17", &TForm1::N17, &TForm1::EllipseButton, crFigures},
    {"N18", &TForm1::N18, &TForm1::RectButton, crFigures},
    {"N19", &TForm1::N19, &TForm1::FloodButton, crFlood},
    {"N20", &TForm1::N20, &TForm1::EraseButton, crArrow},
    {"N27", &TForm1::N27, &TForm1::PointButton, crPipette},
    {"N28", &TForm1::N28, &TForm1::ScaleButton, crScale},
    {"N21", &TForm1::N21, &TForm1::FillEllipseButton, crFigures},
    {"N22", &TForm1::N22, &TForm1::FillRectButton, crFigures},
};

// Compares shape and hot spot, not the image. The program's own cursors all have the shape
// BitmapCursor, so among them the hot spot makes the difference; the five listed in
// CursorsCarryTheirHotSpots are distinct.
void ExpectCursor(const QWidget* view, int index, const char* what) {
    const QCursor expected = Application->Cursor(index);
    EXPECT_EQ(view->cursor().shape(), expected.shape()) << what;
    EXPECT_EQ(view->cursor().hotSpot(), expected.hotSpot()) << what;
}

TEST_F(MainWindowTest, ToolMenuItemsPutTheirButtonDownAndSetTheCursorOnBothViews) {
    for (const ToolChoice& choice : kToolChoices) {
        (form().*choice.menuItem)->trigger();
        // Goes through the whole table again to show that exactly one of these buttons is down:
        // after the line item, LineButton must be down and PencilButton, down in the round before,
        // must have come up.
        for (const ToolChoice& other : kToolChoices) {
            EXPECT_EQ((form().*other.button)->Down(), other.button == choice.button)
                << choice.item << " leaves " << other.item << "'s button wrong";
        }
        ExpectCursor(form().BigIcon, choice.cursor, choice.item);
        ExpectCursor(form().SmallIcon, choice.cursor, choice.item);
    }
}

TEST_F(MainWindowTest, CursorsCarryTheirHotSpots) {
    // Indices 1 to 5 are the program's bitmap cursors, with hot spots in pixels of the cursor
    // image. crArrow, checked after the loop, gives Qt's standard arrow instead.
    const std::pair<int, QPoint> hotSpots[] = {
        {1, {12, 24}}, {2, {8, 23}}, {3, {8, 22}}, {4, {10, 9}}, {5, {16, 16}}};
    for (const auto& [index, hotSpot] : hotSpots) {
        EXPECT_EQ(Application->Cursor(index).shape(), Qt::BitmapCursor) << index;
        EXPECT_EQ(Application->Cursor(index).hotSpot(), hotSpot) << index;
    }
    EXPECT_EQ(Application->Cursor(crArrow).shape(), Qt::ArrowCursor);
}

TEST_F(MainWindowTest, ClickingTheButtonThatIsDownKeepsItDownAndSetsThePenCursorAgain) {
    // The pencil is down from the start, so the view could already have its cursor. Putting a
    // foreign one there first proves that the click sets it again.
    form().BigIcon->setCursor(Qt::CrossCursor);
    // (12, 12) is the middle of a 25 × 25 button.
    Click(form().PencilButton, Qt::LeftButton, {12, 12});
    EXPECT_TRUE(form().PencilButton->Down());
    ExpectCursor(form().BigIcon, 1, "pencil");
    Click(form().RectButton, Qt::LeftButton, {12, 12});
    EXPECT_TRUE(form().RectButton->Down());
    EXPECT_FALSE(form().PencilButton->Down());
    ExpectCursor(form().SmallIcon, 5, "figures");
}

TEST_F(MainWindowTest, AnErrorEscapingAHandlerIsShownOnceAndTheProgramCarriesOn) {
    // Takes the place of the item's own handler, so the trigger does nothing but throw. The text
    // mixes Cyrillic letters with markup, and the message must carry both literally, tags
    // included.
    form().N9->OnClick = [](QObject*) { throw std::runtime_error("Сбой «<b>x</b>»"); };
    // The trigger has to return normally: an exception that got out of it would end the test here,
    // before the message is checked.
    form().N9->trigger();
    ASSERT_EQ(questions().asked.size(), 1u);
    EXPECT_EQ(questions().asked[0].text, "Сбой «<b>x</b>»");
    EXPECT_EQ(questions().asked[0].caption, "Тессора");
    EXPECT_EQ(questions().asked[0].flags & MB_ICONS, MB_ICONERROR);
    form().N15->trigger();
    EXPECT_TRUE(form().PencilButton->Down());
}

}  // namespace
