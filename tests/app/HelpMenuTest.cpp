// SPDX-License-Identifier: GPL-3.0-or-later
// F1: the contents with no menu open, the highlighted item's topic over an open
// menu. Menus are opened, items highlighted and keys pressed as a user would.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "platform/Application.h"

namespace {

using Kind = TScriptedQuestions::Kind;

// Drives the main form's menus with simulated clicks and keys, and checks which help request F1
// leads to. A test opens or highlights something, presses F1 and reads what the scripted questions
// recorded. Help requests share that record with the other questions, so its total size also shows
// whether anything besides help was asked. The parameterised tests walk one table row each through
// the submenus and compare the form's state before and after the key.
class HelpMenuTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        // The name that must come back in the request's helpFile.
        Application->HelpFile = "/opt/tessora/Tessora.HLP";
        form().activateWindow();
        // Keys are sent to this window, so it has to be active before a test presses one. A fatal
        // failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }
    // The active popup is the one opened last, so nested menus close from the innermost outwards.
    // This comes before the base class's teardown, as an open popup would go on taking mouse and
    // key input.
    void TearDown() override {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        FormTest::TearDown();
    }

    // Keys go to the main window; Qt hands them to an open menu from there.
    void Key(Qt::Key key) { QTest::keyClick(form().windowHandle(), key); }

    // Finds the title by its whole text, ampersand included, and clicks the middle of its
    // rectangle on the bar. Null means that no title matched. A menu that stays hidden for a
    // second is reported as a failure but still returned.
    QMenu* OpenTopMenu(const QString& title) {
        QMenuBar* bar = form().MainMenu;
        for (QAction* action : bar->actions()) {
            if (action->text() != title) continue;
            Click(bar, Qt::LeftButton, bar->actionGeometry(action).center());
            QMenu* menu = action->menu();
            EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000)) << Text(title);
            return menu;
        }
        ADD_FAILURE() << "no menu " << Text(title);
        return nullptr;
    }

    // Moves the highlight down to the item, as the arrow keys do.
    QAction* Highlight(QMenu* menu, const QString& caption) {
        // The limit ends the search with a failure when the caption is never reached. The key
        // comes before the look, so an item already highlighted is found only once the highlight
        // has come round to it again.
        for (int step = 0; step < 20; ++step) {
            Key(Qt::Key_Down);
            QAction* active = menu->activeAction();
            if (active && active->text() == caption) return active;
        }
        ADD_FAILURE() << "no item " << Text(caption);
        return nullptr;
    }

    // Highlights the item, then presses Right to open its submenu. Null means that the item was
    // not found or has no submenu; the second case reports nothing itself, so callers must check
    // the result.
    QMenu* OpenSubmenu(QMenu* menu, const QString& caption) {
        QAction* item = Highlight(menu, caption);
        if (!item || !item->menu()) return nullptr;
        Key(Qt::Key_Right);
        QMenu* submenu = item->menu();
        EXPECT_TRUE(QTest::qWaitFor([submenu] { return submenu->isVisible(); }, 1000));
        return submenu;
    }

    // Copies the help requests out of the record in the order asked, so a result already taken
    // does not change when later keys add more. The cast lets a const method call questions(); the
    // record is only read.
    std::vector<TScriptedQuestions::Asked> HelpRequests() const {
        std::vector<TScriptedQuestions::Asked> requests;
        for (const auto& asked : const_cast<HelpMenuTest*>(this)->questions().asked) {
            if (asked.kind == Kind::Help) requests.push_back(asked);
        }
        return requests;
    }

    static std::string Text(const QString& text) { return text.toStdString(); }
};

TEST_F(HelpMenuTest, F1WithNoMenuOpenAsksForTheContents) {
    Key(Qt::Key_F1);
    const auto requests = HelpRequests();
    // Fatal, because the lines below index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].helpCommand, HELP_CONTENTS);
    EXPECT_EQ(requests[0].helpData, 0);
    EXPECT_EQ(requests[0].helpFile, "/opt/tessora/Tessora.HLP");
    EXPECT_EQ(questions().asked.size(), 1u);
}

TEST_F(HelpMenuTest, F1OverOpenAsksForTopic4AndNeitherOpensNorShowsTheContents) {
    QMenu* file = OpenTopMenu("&Файл");
    ASSERT_NE(file, nullptr);
    // Highlight hands back the action itself, which ties the caption to the form's own item before
    // F1 is pressed.
    ASSERT_EQ(Highlight(file, "&Открыть"), form().N2);
    Key(Qt::Key_F1);
    const auto requests = HelpRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].helpCommand, HELP_CONTEXT);
    EXPECT_EQ(requests[0].helpData, 4);
    EXPECT_EQ(questions().asked.size(), 1u) << "the open dialog was asked as well";
    EXPECT_FALSE(file->isVisible()) << "the menu stays open over the help";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Alt highlights the first title of the menu bar and the arrows move along it,
// with no menu open; F1 then asks for the highlighted menu's topic and ends the
// highlight, so that the next F1 is the window's again.
TEST_F(HelpMenuTest, F1OverAHighlightedMenuTitleAsksForThatMenusTopic) {
    const std::pair<const char*, int> titles[] = {
        {"&Файл", 8}, {"&Правка", 8}, {"&Рисунок", 8}, {"&Инструменты", 7}, {"Помощь", 1}};
    QMenuBar* bar = form().MainMenu;
    for (const auto& [title, topic] : titles) {
        SCOPED_TRACE(title);
        // Each pass leaves two requests behind, so the record is emptied to let the counts start
        // from zero for every title.
        questions().asked.clear();
        const QList<QAction*> actions = bar->actions();
        const auto at = std::find_if(actions.begin(), actions.end(),
                                     [&](QAction* a) { return a->text() == title; });
        ASSERT_NE(at, actions.end());
        Key(Qt::Key_Alt);
        // Alt has already highlighted the first title, so that one needs no Right and the fourth
        // needs three.
        for (auto step = actions.begin(); step != at; ++step) Key(Qt::Key_Right);
        ASSERT_EQ(bar->activeAction(), *at) << "not highlighted";
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";

        Key(Qt::Key_F1);

        const auto requests = HelpRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].helpCommand, HELP_CONTEXT);
        EXPECT_EQ(requests[0].helpData, topic);
        EXPECT_EQ(questions().asked.size(), 1u);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(bar->activeAction(), nullptr) << "the title is still highlighted";
        Key(Qt::Key_F1);
        // Asked for afresh, since the earlier copy was taken before this second F1.
        ASSERT_EQ(HelpRequests().size(), 2u);
        EXPECT_EQ(HelpRequests()[1].helpCommand, HELP_CONTENTS) << "F1 stays the menu's";
    }
}

// The path holds at least the menu title, as the test takes its front without checking.
struct MenuTopic {
    std::vector<const char*> path;  // menu title, then submenus, then the item
    int topic;
};

// gtest finds this by its name and argument type and uses it to print the parameter. The row for
// &Открыть prints as "&Файл > &Открыть > 4".
void PrintTo(const MenuTopic& row, std::ostream* out) {
    for (const char* step : row.path) *out << step << " > ";
    *out << row.topic;
}

bool SamePixels(const TRaster& a, const TRaster& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return a.Width() == b.Width() && a.Height() == b.Height();
}

class MenuTopicTest : public HelpMenuTest, public ::testing::WithParamInterface<MenuTopic> {
  protected:
    // A disabled item cannot be highlighted: give the Edit items a step each.
    void SetUp() override {
        HelpMenuTest::SetUp();
        // Two inversions and one undo leave one step to undo and one to redo. Both captions in the
        // table that end in "инвертировать" depend on this.
        form().N8->trigger();
        form().N8->trigger();
        form().UndoItem->trigger();
        // Puts a picture on the clipboard for the Paste item.
        form().CopyItem->trigger();
    }
};

// The last step of a path is highlighted; a path of one menu highlights nothing.
TEST_P(MenuTopicTest, F1OverTheHighlightedItemAsksForItsTopicAndRunsNothing) {
    const MenuTopic& row = GetParam();
    QMenu* menu = OpenTopMenu(row.path.front());
    ASSERT_NE(menu, nullptr);
    // Opens only the steps between the title and the last one. For "&Файл", "Со&здать", "&16x16
    // пикселей" it runs once, for "Со&здать"; with two steps it does not run, so a submenu's own
    // item is highlighted but left closed.
    for (size_t step = 1; step + 1 < row.path.size(); ++step) {
        menu = OpenSubmenu(menu, row.path[step]);
        ASSERT_NE(menu, nullptr) << row.path[step];
    }
    if (row.path.size() > 1) {
        ASSERT_NE(Highlight(menu, row.path.back()), nullptr);
    }
    // Taken after the walk through the menus and just before F1, so a difference found below comes
    // from the key alone.
    const Tool tool = form().CurrentTool();
    const int size = form().IconSize;
    const bool transparency = form().N32->Checked();
    // A copy, as a reference would compare the surface with itself.
    const TRaster picture = form().WorkingSurface();
    const int terminations = Application->TerminateRequests();

    Key(Qt::Key_F1);

    const auto requests = HelpRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].helpCommand, HELP_CONTEXT);
    EXPECT_EQ(requests[0].helpData, row.topic);
    // An item that asks something when run, such as &Открыть, would add a second record here.
    EXPECT_EQ(questions().asked.size(), 1u);
    EXPECT_EQ(form().CurrentTool(), tool);
    EXPECT_EQ(form().IconSize, size);
    EXPECT_EQ(form().N32->Checked(), transparency);
    EXPECT_TRUE(SamePixels(form().WorkingSurface(), picture));
    EXPECT_EQ(Application->TerminateRequests(), terminations);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Captions are compared whole, so ampersands and dots must match the menus exactly.
const MenuTopic kMenuTopics[] = {
    {{"&Файл"}, 8},
    {{"&Файл", "Со&здать"}, 3},
    {{"&Файл", "Со&здать", "&16x16 пикселей"}, 3},
    {{"&Файл", "Со&здать", "&32x32 пикселей"}, 3},
    {{"&Файл", "&Открыть"}, 4},
    {{"&Файл", "&Сохранить"}, 9},
    {{"&Файл", "Сохранить &как..."}, 9},
    {{"&Файл", "И&мпорт рисунка..."}, 12},
    {{"&Файл", "&Экспорт в PNG..."}, 12},
    {{"&Файл", "В&ыход"}, 8},
    {{"&Правка"}, 8},
    {{"&Правка", "&Отменить: инвертировать"}, 10},
    {{"&Правка", "&Повторить: инвертировать"}, 10},
    {{"&Правка", "&Копировать"}, 12},
    {{"&Правка", "&Вставить"}, 12},
    {{"&Рисунок"}, 8},
    {{"&Рисунок", "Преобразовать к"}, 8},
    {{"&Рисунок", "Преобразовать к", "&16x16 пикселей"}, 8},
    {{"&Рисунок", "Преобразовать к", "&32x32 пикселей"}, 8},
    {{"&Рисунок", "&Инвертировать"}, 8},
    {{"&Рисунок", "&Очистить"}, 8},
    {{"&Рисунок", "Отразить по &горизонтали"}, 8},
    {{"&Рисунок", "Отразить по &вертикали"}, 8},
    {{"&Рисунок", "Повернуть по &часовой стрелке"}, 8},
    {{"&Рисунок", "Повернуть п&ротив часовой стрелки"}, 8},
    {{"&Рисунок", "Использовать прозрачность"}, 6},
    {{"&Рисунок", "&Сетка"}, 8},
    {{"&Рисунок", "Ша&хматка"}, 8},
    {{"&Рисунок", "Прос&мотр..."}, 8},
    {{"&Рисунок", "Горячая &точка"}, 14},
    {{"&Рисунок", "Проверить &курсор"}, 15},
    {{"&Инструменты"}, 7},
    {{"&Инструменты", "&Карандаш"}, 7},
    {{"&Инструменты", "&Линия"}, 7},
    {{"&Инструменты", "&Эллипс"}, 7},
    {{"&Инструменты", "&Парямоугольник"}, 7},
    {{"&Инструменты", "&Заливка"}, 7},
    {{"&Инструменты", "&Резинка"}, 7},
    {{"&Инструменты", "Пипетка"}, 7},
    {{"&Инструменты", "Масштаб"}, 7},
    {{"&Инструменты", "Э&ллипс заполненный"}, 7},
    {{"&Инструменты", "П&рямоугольник заполн."}, 7},
    {{"Помощь"}, 1},
    {{"Помощь", "Справка"}, 1},
    {{"Помощь", "О программе"}, 2},
};

INSTANTIATE_TEST_SUITE_P(EveryItem, MenuTopicTest, ::testing::ValuesIn(kMenuTopics));

}  // namespace
