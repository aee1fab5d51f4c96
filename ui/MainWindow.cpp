// SPDX-License-Identifier: GPL-3.0-or-later
// Construction of the main window: its components, menu, cursors and start state.
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QScrollBar>

#include "editor/Caption.h"
#include "editor/HelpTopics.h"
#include "editor/ToolRecords.h"
#include "editor/Unit1.h"
#include "platform/Application.h"
#include "platform/ImageExchange.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/MenuHelp.h"
#include "raster/Alpha.h"

// Builds the main window and puts it into its start state. The constructor makes the widgets and
// dialogs, then the menus, then loads the cursors, draws the start picture and takes the pencil;
// the later steps use what the earlier ones stored in the form's fields. Events reach the form's
// methods through small closures that pass the sender on, which lets several controls share one
// handler. The tool buttons and the Tools menu are both filled from ToolRecords(), so a tool's
// entry there serves both.
TForm1* Form1 = nullptr;

namespace {

// Fits the panels placed in CreateComponents: Panel1 starts at 70 and is 265 wide, which gives
// 335, and ends at 266 + 43 = 309, leaving 2 pixels below it. Change these together with that
// layout.
constexpr int kClientWidth = 335;
constexpr int kClientHeight = 311;
constexpr char kMainIcon[] = ":/icons/mainicon.xpm";

QFrame* CreatePanel(QWidget* parent, int left, int top, int width, int height) {
    auto* panel = new QFrame(parent);
    panel->setGeometry(left, top, width, height);
    // A plain child widget lets its parent show through; filling makes the panel paint its own
    // background role, which Panel2 needs for its grey.
    panel->setAutoFillBackground(true);
    return panel;
}

TLabel* CreateLabel(QWidget* parent, int left, int top, const QString& caption) {
    auto* label = new TLabel(caption, parent);
    label->SetBounds(left, top, 57, 17);
    return label;
}

}  // namespace

// The order matters. CreateComponents sets BigIcon and PencilButton, and CreateMenu sets MainMenu,
// all passed on further down. InitializeState sets the zoom, size and colours and draws the start
// picture before the first BigIconPaint.
TForm1::TForm1() {
    CreateComponents();
    CreateMenu();
    SetClientSize(kClientWidth, kClientHeight);
    move(210, 116);
    SetCaption(ProgramTitle);
    SetHelpContext(this, kHelpMainWindow);
    setWindowIcon(QIcon(kMainIcon));
    // Every other window (messages, dialogs, help, the About box) shows it too.
    QApplication::setWindowIcon(windowIcon());
    // The flags replace the default set: there is a minimize and a close button but no maximize
    // button, and on Windows the fixed-size hint gives a border that can't be dragged. Qt hides a
    // visible window when its flags change, so this is done before the first show.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    LoadCursors();
    InitializeState();
    BigIconPaint(BigIcon);
    // Starts with the pencil by the same path as a click on its button, with the button as the
    // sender.
    PencilButtonClick(PencilButton);
    InstallMenuHelp(MainMenu);
    setAcceptDrops(true);
}

// The five dialogs are created without a parent, so Qt's object tree doesn't free them as it does
// the child widgets; a dialog added in CreateComponents in the same way needs its own delete here.
// Form1 is cleared only if it still points to this form, so destroying another instance leaves it
// alone.
TForm1::~TForm1() {
    delete OpenDialog;
    delete SaveDialog;
    delete ImportDialog;
    delete ExportDialog;
    delete ColorDialog;
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreateComponents() {
    QWidget* client = Client();
    // Children without a background role of their own inherit this one, so the panels take the
    // button colour unless they say otherwise.
    client->setBackgroundRole(QPalette::Button);

    Panel2 = CreatePanel(client, 70, 1, 262, 262);
    QPalette workspace = Panel2->palette();
    workspace.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    Panel2->setPalette(workspace);
    // Without this the panel would inherit the client's Button role, and the grey set for the
    // Window role would not be seen.
    Panel2->setBackgroundRole(QPalette::Window);
    BigIcon = new TPaintBox(Panel2);
    // The view is 256 pixels square with a 3-pixel margin on each side: 3 + 256 + 3 = 262, the
    // panel's size.
    BigIcon->SetBounds(3, 3, 256, 256);
    BigIconHScroll = new QScrollBar(Qt::Horizontal, Panel2);
    BigIconVScroll = new QScrollBar(Qt::Vertical, Panel2);
    for (QScrollBar* scrollBar : {BigIconHScroll, BigIconVScroll}) {
        // An explicit hide keeps the bar out of sight when the parent is shown; it appears only
        // when it is shown itself.
        scrollBar->hide();
        // Each bar reports just its own value, so the closure reads both and passes a complete
        // position whichever one moved.
        connect(scrollBar, &QScrollBar::valueChanged, this, [this] {
            ScrollBigIcon({BigIconHScroll->value(), BigIconVScroll->value()}, false);
        });
    }

    Panel1 = CreatePanel(client, 70, 266, 265, 43);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SetHelpContext(Panel1, kHelpMainWindow);
    Palette = new TPaintBox(Panel1);
    Palette->SetBounds(5, 6, 255, 32);
    // The strip fills its panel to the last pixel; the corner left of it and
    // under the 1:1 view is free, and its panel lines up with the strip's.
    TransparentPanel = CreatePanel(client, 2, 266, 65, 43);
    TransparentPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SetHelpContext(TransparentPanel, kHelpPalettesAndHelp);
    TransparentSwatch = new TPaintBox(TransparentPanel);
    TransparentSwatch->SetBounds(16, 6, 32, 32);
    TransparentSwatch->setToolTip("Прозрачный цвет: левой кнопкой");

    GroupBox1 = new QGroupBox("Палитра", client);
    GroupBox1->setGeometry(2, 0, 65, 153);
    SetHelpContext(GroupBox1, kHelpPalettesAndHelp);
    ToolGroup = new QButtonGroup(this);
    // Exclusive, so pressing one tool's button releases the one that was down.
    ToolGroup->setExclusive(true);
    for (const ToolRecord& record : ToolRecords()) {
        // The record holds a pointer to a member, and the reference makes the assignment below
        // fill that very field of the form, such as PencilButton. A new tool needs a field and a
        // record, not another block here.
        TSpeedButton*& button = this->*record.button;
        button = new TSpeedButton(GroupBox1, ToolGroup);
        button->setObjectName(record.buttonName);
        button->setGeometry(record.buttonPlace.X, record.buttonPlace.Y, 25, 25);
        button->setIcon(CrispIcon(QString(":/glyphs/%1.xpm").arg(record.glyph)));
        button->setToolTip(QString("%1 (%2)").arg(record.tooltip).arg(QChar(record.key)));
        // All the tool buttons share this handler, so the sender is what tells it which tool was
        // clicked.
        button->OnClick = [this](QObject* sender) { PencilButtonClick(sender); };
    }
    // Has to follow the loop, which creates the button.
    PencilButton->SetDown(true);

    GroupBox2 = new QGroupBox(client);
    GroupBox2->setGeometry(2, 152, 65, 105);
    SetHelpContext(GroupBox2, kHelpMainWindow);
    SmallIcon = new TImage(GroupBox2, 32, 32);
    SmallIcon->SetBounds(26, 12, 32, 32);
    Label1 = CreateLabel(GroupBox2, 5, 48, "32x32");
    Label2 = CreateLabel(GroupBox2, 5, 64, "0,0");
    Label3 = CreateLabel(GroupBox2, 5, 80, "");

    // The enlarged view and the 1:1 view feed the same three mouse methods, with the view passed
    // as the sender. The casts give the list a single element type.
    for (TGraphicControl* view :
         {static_cast<TGraphicControl*>(BigIcon), static_cast<TGraphicControl*>(SmallIcon)}) {
        view->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            BigIconMouseDown(s, b, sh, x, y);
        };
        view->OnMouseMove = [this](QObject* s, TShiftState sh, int x, int y) {
            BigIconMouseMove(s, sh, x, y);
        };
        view->OnMouseUp = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            BigIconMouseUp(s, b, sh, x, y);
        };
    }
    BigIcon->OnPaint = [this](QObject* sender) { BigIconPaint(sender); };
    SmallIcon->OnPictureChange = [this](const TRect& r) { IconChanged(r); };

    Palette->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaletteMouseDown(s, b, sh, x, y);
    };
    Palette->OnDblClick = [this](QObject* sender) { PaletteDblClick(sender); };
    Palette->OnPaint = [this](QObject* sender) { PalettePaint(sender); };
    TransparentSwatch->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x,
                                            int y) { TransparentSwatchMouseDown(s, b, sh, x, y); };
    TransparentSwatch->OnPaint = [this](QObject* sender) { TransparentSwatchPaint(sender); };

    // The form's names, for tests and accessibility tools.
    const std::pair<QObject*, const char*> names[] = {
        {Panel2, "Panel2"},
        {BigIcon, "BigIcon"},
        {Panel1, "Panel1"},
        {Palette, "Palette"},
        {GroupBox1, "GroupBox1"},
        {GroupBox2, "GroupBox2"},
        {SmallIcon, "SmallIcon"},
        {Label1, "Label1"},
        {Label2, "Label2"},
        {Label3, "Label3"},
        {TransparentPanel, "TransparentPanel"},
        {TransparentSwatch, "TransparentSwatch"},
    };
    for (const auto& [component, name] : names) component->setObjectName(name);

    OpenDialog = new TOpenDialog();
    OpenDialog->Title = "Открытие иконки";
    // A filter is a row of label and pattern pairs separated by bars; this one has four pairs, and
    // the last accepts every file.
    OpenDialog->Filter = "Иконка|*.ico|Иконки и курсоры|*.ico;*.cur|Курсор|*.cur|Все файлы|*";
    OpenDialog->DefaultExt = "ICO";
    SaveDialog = new TSaveDialog();
    SaveDialog->Title = "Сохранить иконку";
    // The first two pairs have the same *.ico pattern, so the file's extension can't tell them
    // apart; only the chosen pair does. Reordering the pairs changes what each filter index means.
    SaveDialog->Filter = "24-Разрядная иконка|*.ico|Иконка|*.ico|Курсор|*.cur";
    SaveDialog->DefaultExt = "ICO";
    ImportDialog = new TOpenDialog();
    ImportDialog->Title = "Импорт рисунка";
    ImportDialog->Filter = ImageReaderFilter();
    ExportDialog = new TSaveDialog();
    ExportDialog->Title = "Экспорт в PNG";
    ExportDialog->Filter = "Рисунок PNG|*.png";
    ExportDialog->DefaultExt = "PNG";
    ColorDialog = new TColorDialog();
}

void TForm1::CreateMenu() {
    MainMenu = menuBar();
    // Six menus in the documented width: narrower margins keep the last one
    // on the bar rather than behind its overflow button.
    MainMenu->setStyleSheet("QMenuBar { spacing: 0px; } QMenuBar::item { padding: 2px 3px; }");
    // Makes an item that calls the given method of the form, and returns it for the caller to
    // keep. The handler is captured by value because the parameter is gone by the time the item is
    // clicked.
    auto item = [this](QMenu* menu, const char* caption, int help,
                       void (TForm1::*handler)(QObject*)) {
        auto* menuItem = new TMenuItem(menu, caption, help);
        menuItem->OnClick = [this, handler](QObject* sender) { (this->*handler)(sender); };
        return menuItem;
    };

    FileMenu = AddSubmenu(MainMenu, "&Файл", kHelpFileAndPictureMenus);
    NewMenu = AddSubmenu(FileMenu, "Со&здать", kHelpNewIcon);
    // These three items share one handler and differ only in the sender, so the fields must hold
    // the items for the handler to compare with.
    N16x161 = item(NewMenu, "&16x16 пикселей", kHelpNewIcon, &TForm1::N16x161Click);
    N32x321 = item(NewMenu, "&32x32 пикселей", kHelpNewIcon, &TForm1::N16x161Click);
    NewCursorItem = item(NewMenu, "&Курсор 32x32", kHelpNewIcon, &TForm1::N16x161Click);
    // Each item of the submenu names its size; the key keeps the one being drawn.
    NewKeyItem = new TMenuItem(this, "Создать", kHelpNewIcon);
    NewKeyItem->setShortcut(Qt::CTRL | Qt::Key_N);
    // IconSize is read when the key is pressed, not when the menu is built: 16 passes the 16x16
    // item as the sender, and any other size, 48 for example, passes the 32x32 one.
    NewKeyItem->OnClick = [this](QObject*) { N16x161Click(IconSize == 16 ? N16x161 : N32x321); };
    FileMenu->addSeparator();
    N2 = item(FileMenu, "&Открыть", kHelpOpenIcon, &TForm1::N2Click);
    // The documented key first: the menu shows it; the others are the ones
    // every other program uses.
    N2->setShortcuts({Qt::Key_F3, Qt::CTRL | Qt::Key_O});
    OpenEntryItem =
        item(FileMenu, "Открыть &изображение...", kHelpOpenIcon, &TForm1::OpenEntryItemClick);
    N3 = item(FileMenu, "&Сохранить", kHelpSaveIcon, &TForm1::N3Click);
    N3->setShortcuts({Qt::Key_F2, Qt::CTRL | Qt::Key_S});
    N4 = item(FileMenu, "Сохранить &как...", kHelpSaveIcon, &TForm1::N4Click);
    N4->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    FileMenu->addSeparator();
    ImportItem = item(FileMenu, "И&мпорт рисунка...", kHelpExchange, &TForm1::ImportItemClick);
    ExportItem = item(FileMenu, "&Экспорт в PNG...", kHelpExchange, &TForm1::ExportItemClick);
    FileMenu->addSeparator();
    N6 = item(FileMenu, "В&ыход", kHelpFileAndPictureMenus, &TForm1::N6Click);
    N6->setShortcut(Qt::CTRL | Qt::Key_Q);

    EditMenu = AddSubmenu(MainMenu, "&Правка", kHelpFileAndPictureMenus);
    UndoItem = item(EditMenu, "&Отменить", kHelpUndoRedo, &TForm1::UndoItemClick);
    UndoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoItem = item(EditMenu, "&Повторить", kHelpUndoRedo, &TForm1::RedoItemClick);
    RedoItem->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    EditMenu->addSeparator();
    CopyItem = item(EditMenu, "&Копировать", kHelpExchange, &TForm1::CopyItemClick);
    CopyItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    PasteItem = item(EditMenu, "&Вставить", kHelpExchange, &TForm1::PasteItemClick);
    PasteItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    // Both calls come after the Edit items have been created and stored, so the menu has its start
    // state before it is first opened.
    ShowHistory();
    ShowPasteState();
    // The clipboard belongs to the application and can outlive the form; naming the form as the
    // receiver makes Qt drop the connection when the form is destroyed.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { ShowPasteState(); });
    // Not every clipboard tells of its changes.
    connect(EditMenu, &QMenu::aboutToShow, this, [this] { ShowPasteState(true); });

    PictureMenu = AddSubmenu(MainMenu, "&Рисунок", kHelpFileAndPictureMenus);
    ConvertMenu = AddSubmenu(PictureMenu, "Преобразовать к", kHelpFileAndPictureMenus);
    // Both conversions go to N10Click, with the clicked item as the sender to tell the target
    // size.
    N10 = item(ConvertMenu, "&16x16 пикселей", kHelpFileAndPictureMenus, &TForm1::N10Click);
    N11 = item(ConvertMenu, "&32x32 пикселей", kHelpFileAndPictureMenus, &TForm1::N10Click);
    PictureMenu->addSeparator();
    N8 = item(PictureMenu, "&Инвертировать", kHelpFileAndPictureMenus, &TForm1::N8Click);
    N9 = item(PictureMenu, "&Очистить", kHelpFileAndPictureMenus, &TForm1::N9Click);
    PictureMenu->addSeparator();
    // The two flips and the two rotations share FlipItemClick, which gets the chosen item as its
    // sender.
    FlipHorizontalItem = item(PictureMenu, "Отразить по &горизонтали", kHelpFileAndPictureMenus,
                              &TForm1::FlipItemClick);
    FlipVerticalItem = item(PictureMenu, "Отразить по &вертикали", kHelpFileAndPictureMenus,
                            &TForm1::FlipItemClick);
    RotateClockwiseItem = item(PictureMenu, "Повернуть по &часовой стрелке",
                               kHelpFileAndPictureMenus, &TForm1::FlipItemClick);
    RotateCounterClockwiseItem = item(PictureMenu, "Повернуть п&ротив часовой стрелки",
                                      kHelpFileAndPictureMenus, &TForm1::FlipItemClick);
    PictureMenu->addSeparator();
    // Transparency starts switched on, in line with InitializeState, which makes the start
    // picture's background transparent.
    N32 = item(PictureMenu, "Использовать прозрачность", kHelpTransparency, &TForm1::N32Click);
    N32->SetChecked(true);
    // The current page's format: the documented file is 24-bit.
    AlphaChannelItem = item(PictureMenu, "Сохранять с &альфа-каналом (32 бита)", kHelpTransparency,
                            &TForm1::AlphaChannelItemClick);
    AlphaChannelItem->SetChecked(false);
    PictureMenu->addSeparator();
    // Off at every start: nothing is kept between runs.
    GridItem = item(PictureMenu, "&Сетка", kHelpFileAndPictureMenus, &TForm1::GridItemClick);
    GridItem->SetChecked(false);
    GridItem->setShortcut(Qt::CTRL | Qt::Key_G);
    CheckerItem =
        item(PictureMenu, "Ша&хматка", kHelpFileAndPictureMenus, &TForm1::CheckerItemClick);
    CheckerItem->SetChecked(false);
    PreviewItem =
        item(PictureMenu, "Прос&мотр...", kHelpFileAndPictureMenus, &TForm1::PreviewItemClick);
    PictureMenu->addSeparator();
    // Both off at every start, and both end when a tool is taken.
    HotSpotItem = item(PictureMenu, "Горячая &точка", kHelpHotSpot, &TForm1::HotSpotItemClick);
    HotSpotItem->SetChecked(false);
    TryCursorItem =
        item(PictureMenu, "Проверить &курсор", kHelpTryCursor, &TForm1::TryCursorItemClick);
    TryCursorItem->SetChecked(false);

    PagesMenu = AddSubmenu(MainMenu, "Ра&змеры", kHelpPages);
    // Unlike the other separators this one is kept in a field. It goes in first, so it marks the
    // place above the fixed commands.
    PagesEnd = PagesMenu->addSeparator();
    AddPageItem = item(PagesMenu, "&Добавить размер...", kHelpPages, &TForm1::AddPageItemClick);
    RemovePageItem = item(PagesMenu, "&Удалить размер", kHelpPages, &TForm1::RemovePageItemClick);
    FormatMenu = AddSubmenu(PagesMenu, "&Формат", kHelpPages);
    // An action group is exclusive by default, so checking one of the three formats unchecks the
    // other two.
    auto* formats = new QActionGroup(FormatMenu);
    Masked24Item = item(FormatMenu, "&24 бита с маской", kHelpPages, &TForm1::FormatItemClick);
    Alpha32Item = item(FormatMenu, "&32 бита", kHelpPages, &TForm1::FormatItemClick);
    PngItem = item(FormatMenu, "&PNG", kHelpPages, &TForm1::FormatItemClick);
    for (TMenuItem* format : {Masked24Item, Alpha32Item, PngItem}) {
        format->setCheckable(true);
        formats->addAction(format);
    }
    PagesMenu->addSeparator();
    // Both ready-made sets share PageSetItemClick and are told apart by the sender.
    WindowsSetItem = item(PagesMenu, "&Набор для Windows (16, 24, 32, 48, 256)", kHelpPages,
                          &TForm1::PageSetItemClick);
    SiteSetItem =
        item(PagesMenu, "Набор для са&йта (16, 32, 48)", kHelpPages, &TForm1::PageSetItemClick);
    PagesFromPictureItem = item(PagesMenu, "Создать размеры из &рисунка...", kHelpPages,
                                &TForm1::PagesFromPictureItemClick);
    // The menu's pictures follow the drawing.
    connect(PagesMenu, &QMenu::aboutToShow, this, [this] { ShowPages(); });
    // The number is the step passed to StepPage: Ctrl+PageDown goes forward by 1 and Ctrl+PageUp
    // back by 1.
    const std::pair<QKeySequence, int> pageKeys[] = {{Qt::CTRL | Qt::Key_PageDown, 1},
                                                     {Qt::CTRL | Qt::Key_PageUp, -1}};
    for (const auto& [key, direction] : pageKeys) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        // The direction is copied into the closure, as the loop's own variable no longer exists
        // when the key is pressed.
        connect(action, &QAction::triggered, this, [this, direction = direction] {
            Application->Dispatch([&] { StepPage(direction); });
        });
        // These actions sit in no menu, and a shortcut works only for an action that has been
        // added to a widget, so without this line the keys would do nothing.
        addAction(action);
    }

    ToolsMenu = AddSubmenu(MainMenu, "&Инструменты", kHelpDrawingTools);
    for (const ToolRecord& record : ToolRecords()) {
        // The first ten tools keep handlers of their own names; a later one needs none.
        auto* menuItem = new TMenuItem(ToolsMenu, record.menuCaption, record.helpTopic);
        // The tool and its handler are copied out of the record. A null handler is allowed and
        // leads straight to SelectTool, so it must be tested before the call through the pointer.
        menuItem->OnClick = [this, tool = record.tool, handler = record.menuClick](QObject* s) {
            if (handler != nullptr)
                (this->*handler)(s);
            else
                SelectTool(tool);
        };
        // Stores the item in the form's field named by the record, as CreateComponents does with
        // the buttons.
        this->*record.menuItem = menuItem;
    }

    HelpMenu = AddSubmenu(MainMenu, "Помощь", kHelpPalettesAndHelp);
    N24 = item(HelpMenu, "Справка", kHelpPalettesAndHelp, &TForm1::N24Click);
    N24->setShortcut(Qt::Key_F1);
    HelpMenu->addSeparator();
    N26 = item(HelpMenu, "О программе", kHelpAbout, &TForm1::N26Click);
}

// Registers each picture of the table under its name. The hot spot is counted in pixels from the
// picture's top left corner, and a wrong one would make the tool act beside the point the user
// sees.
void TForm1::LoadCursors() {
    for (const CursorPicture& cursor : kCursorPictures) {
        Application->SetCursor(cursor.name,
                               QCursor(QPixmap(cursor.file), cursor.hotX, cursor.hotY));
    }
}

// The steps build on one another: the colours and size come first, then the picture, then its
// transparent background, and only then does the document take the surface. Taking it earlier
// would hand over the picture with its white still opaque.
void TForm1::InitializeState() {
    BackColor = PaletteColors[1];
    // The drawing colour and PaletteIndex both refer to entry 0 of the palette, so change them
    // together.
    ForeColor = PaletteColors[0];
    PaletteIndex = 0;
    // Eight screen pixels for each picture pixel: 32 × 8 = 256, which fills BigIcon exactly, with
    // nothing to scroll.
    Zoom = 8;
    IconSize = 32;
    SurfaceCanvas().Draw(0, 0, IconPictureFromImage(QImage(kMainIcon)));
    // The start picture is drawn as if with the two colours: its white is a hole.
    MakeBackTransparent(WorkingSurface(), WorkingSurface().Bounds(), BackColor);
    Document = TDocument::Blank(IconSize, PageFormat::Masked24, "");
    Document.TakeCurrentPage(WorkingSurface());
    // Comes last, when the document and its current page are in place.
    ShowPageState();
}
