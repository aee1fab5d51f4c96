// Construction of the main window: its components, menu, cursors and start state.
#include <QButtonGroup>
#include <QFrame>
#include <QIcon>
#include <QImage>

#include "editor/Unit1.h"
#include "iconfile/Caption.h"
#include "platform/Application.h"
#include "platform/Images.h"
#include "platform/MenuHelp.h"

TForm1* Form1 = nullptr;

namespace {

constexpr int kClientWidth = 335;
constexpr int kClientHeight = 311;
constexpr char kMainIcon[] = ":/icons/mainicon.xpm";

struct CursorResource {
    int index;
    const char* file;
    int hotX;
    int hotY;
};

// IDC_PEN, IDC_PIPETKA, IDC_FLOOD, IDC_SCALE, IDC_FIGURES.
constexpr CursorResource kCursors[] = {
    {1, ":/cursors/pen.xpm", 12, 24},     {2, ":/cursors/pipetka.xpm", 8, 23},
    {3, ":/cursors/flood.xpm", 8, 22},    {4, ":/cursors/scale.xpm", 10, 9},
    {5, ":/cursors/figures.xpm", 16, 16},
};

QFrame* CreatePanel(QWidget* parent, int left, int top, int width, int height) {
    auto* panel = new QFrame(parent);
    panel->setGeometry(left, top, width, height);
    panel->setAutoFillBackground(true);
    return panel;
}

QLabel* CreateLabel(QWidget* parent, int left, int top, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(left, top, 57, 17);
    return label;
}

}  // namespace

TForm1::TForm1() {
    CreateComponents();
    CreateMenu();
    SetClientSize(kClientWidth, kClientHeight);
    move(210, 116);
    SetCaption(ProgramTitle);
    SetHelpContext(this, 5);
    setWindowIcon(QIcon(kMainIcon));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    LoadCursors();
    InitializeState();
    BigIconPaint(BigIcon);
    PencilButtonClick(PencilButton);
    InstallMenuHelp(MainMenu);
}

TForm1::~TForm1() {
    delete OpenDialog;
    delete SaveDialog;
    delete ColorDialog;
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreateComponents() {
    QWidget* client = Client();
    client->setBackgroundRole(QPalette::Button);

    Panel2 = CreatePanel(client, 70, 1, 262, 262);
    QPalette workspace = Panel2->palette();
    workspace.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    Panel2->setPalette(workspace);
    Panel2->setBackgroundRole(QPalette::Window);
    BigIcon = new TPaintBox(Panel2);
    BigIcon->SetBounds(3, 3, 256, 256);

    Panel1 = CreatePanel(client, 70, 266, 265, 43);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SetHelpContext(Panel1, 5);
    Palette = new TPaintBox(Panel1);
    Palette->SetBounds(5, 6, 255, 32);

    GroupBox1 = new QGroupBox("Палитра", client);
    GroupBox1->setGeometry(2, 0, 65, 153);
    SetHelpContext(GroupBox1, 1);
    ToolGroup = new QButtonGroup(this);
    ToolGroup->setExclusive(true);
    struct ButtonPlace {
        TSpeedButton*& button;
        int left;
        int top;
        const char* name;
        const char* glyph;
        const char* hint;
    };
    const ButtonPlace buttons[] = {
        {EraseButton, 8, 19, "EraseButton", "erase", "Резинка"},
        {FloodButton, 33, 19, "FloodButton", "flood", "Заливка"},
        {LineButton, 8, 44, "LineButton", "line", "Линия"},
        {PencilButton, 33, 44, "PencilButton", "pencil", "Карандаш"},
        {PointButton, 8, 69, "PointButton", "point", "Пипетка"},
        {ScaleButton, 33, 69, "ScaleButton", "scale", "Масштаб"},
        {EllipseButton, 8, 94, "EllipseButton", "ellipse", "Эллипс"},
        {RectButton, 33, 94, "RectButton", "rect", "Прямоугольник"},
        {FillEllipseButton, 8, 119, "FillEllipseButton", "fillellipse", "Эллипс заполненный"},
        {FillRectButton, 33, 119, "FillRectButton", "fillrect", "Прямоугольник заполненный"},
    };
    for (const ButtonPlace& place : buttons) {
        place.button = new TSpeedButton(GroupBox1, ToolGroup);
        place.button->setObjectName(place.name);
        place.button->setGeometry(place.left, place.top, 25, 25);
        place.button->setIcon(QIcon(QString(":/glyphs/%1.xpm").arg(place.glyph)));
        place.button->setToolTip(place.hint);
        place.button->OnClick = [this](QObject* sender) { PencilButtonClick(sender); };
    }
    PencilButton->SetDown(true);

    GroupBox2 = new QGroupBox(client);
    GroupBox2->setGeometry(2, 152, 65, 105);
    SetHelpContext(GroupBox2, 5);
    SmallIcon = new TImage(GroupBox2, 32, 32);
    SmallIcon->SetBounds(26, 12, 32, 32);
    Label1 = CreateLabel(GroupBox2, 5, 48, "32x32");
    Label2 = CreateLabel(GroupBox2, 5, 64, "0,0");
    Label3 = CreateLabel(GroupBox2, 5, 80, "");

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

    Palette->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaletteMouseDown(s, b, sh, x, y);
    };
    Palette->OnDblClick = [this](QObject* sender) { PaletteDblClick(sender); };
    Palette->OnPaint = [this](QObject* sender) { PalettePaint(sender); };

    // The form's names, for tests and accessibility tools.
    const std::pair<QObject*, const char*> names[] = {
        {Panel2, "Panel2"},       {BigIcon, "BigIcon"},     {Panel1, "Panel1"},
        {Palette, "Palette"},     {GroupBox1, "GroupBox1"}, {GroupBox2, "GroupBox2"},
        {SmallIcon, "SmallIcon"}, {Label1, "Label1"},       {Label2, "Label2"},
        {Label3, "Label3"},
    };
    for (const auto& [component, name] : names) component->setObjectName(name);

    OpenDialog = new TOpenDialog();
    OpenDialog->Title = "Открытие иконки";
    OpenDialog->Filter = "Иконка|*.ico";
    OpenDialog->DefaultExt = "ICO";
    SaveDialog = new TSaveDialog();
    SaveDialog->Title = "Сохранить иконку";
    SaveDialog->Filter = "24-Разрядная иконка|*.ico";
    SaveDialog->DefaultExt = "ICO";
    ColorDialog = new TColorDialog();
}

void TForm1::CreateMenu() {
    MainMenu = menuBar();
    auto item = [this](QMenu* menu, const char* caption, int help,
                       void (TForm1::*handler)(QObject*)) {
        auto* menuItem = new TMenuItem(menu, caption, help);
        menuItem->OnClick = [this, handler](QObject* sender) { (this->*handler)(sender); };
        return menuItem;
    };

    FileMenu = AddSubmenu(MainMenu, "&Файл", 8);
    NewMenu = AddSubmenu(FileMenu, "Со&здать", 3);
    N16x161 = item(NewMenu, "&16x16 пикселей", 3, &TForm1::N16x161Click);
    N32x321 = item(NewMenu, "&32x32 пикселей", 3, &TForm1::N16x161Click);
    FileMenu->addSeparator();
    N2 = item(FileMenu, "&Открыть", 4, &TForm1::N2Click);
    N2->setShortcut(Qt::Key_F3);
    N3 = item(FileMenu, "&Сохранить", 9, &TForm1::N3Click);
    N3->setShortcut(Qt::Key_F2);
    N4 = item(FileMenu, "Сохранить &как...", 9, &TForm1::N4Click);
    FileMenu->addSeparator();
    N6 = item(FileMenu, "В&ыход", 8, &TForm1::N6Click);

    PictureMenu = AddSubmenu(MainMenu, "&Рисунок", 8);
    ConvertMenu = AddSubmenu(PictureMenu, "Преобразовать к", 8);
    N10 = item(ConvertMenu, "&16x16 пикселей", 8, &TForm1::N10Click);
    N11 = item(ConvertMenu, "&32x32 пикселей", 8, &TForm1::N10Click);
    PictureMenu->addSeparator();
    N8 = item(PictureMenu, "&Инвертировать", 8, &TForm1::N8Click);
    N9 = item(PictureMenu, "&Очистить", 8, &TForm1::N9Click);
    PictureMenu->addSeparator();
    N32 = item(PictureMenu, "Использовать прозрачность", 6, &TForm1::N32Click);
    N32->SetChecked(true);

    ToolsMenu = AddSubmenu(MainMenu, "&Инструменты", 7);
    N15 = item(ToolsMenu, "&Карандаш", 7, &TForm1::N15Click);
    N16 = item(ToolsMenu, "&Линия", 7, &TForm1::N16Click);
    N17 = item(ToolsMenu, "&Эллипс", 7, &TForm1::N17Click);
    N18 = item(ToolsMenu, "&Парямоугольник", 7, &TForm1::N18Click);
    N19 = item(ToolsMenu, "&Заливка", 7, &TForm1::N19Click);
    N20 = item(ToolsMenu, "&Резинка", 7, &TForm1::N20Click);
    N27 = item(ToolsMenu, "Пипетка", 7, &TForm1::N27Click);
    N28 = item(ToolsMenu, "Масштаб", 7, &TForm1::N28Click);
    N21 = item(ToolsMenu, "Э&ллипс заполненный", 7, &TForm1::N21Click);
    N22 = item(ToolsMenu, "П&рямоугольник заполн.", 7, &TForm1::N22Click);

    HelpMenu = AddSubmenu(MainMenu, "Помощь", 1);
    N24 = item(HelpMenu, "Справка", 1, &TForm1::N24Click);
    N24->setShortcut(Qt::Key_F1);
    HelpMenu->addSeparator();
    N26 = item(HelpMenu, "О программе", 2, &TForm1::N26Click);
}

void TForm1::LoadCursors() {
    for (const CursorResource& cursor : kCursors) {
        Application->SetCursor(cursor.index,
                               QCursor(QPixmap(cursor.file), cursor.hotX, cursor.hotY));
    }
}

void TForm1::InitializeState() {
    BackColor = PaletteColors[1];
    ForeColor = PaletteColors[0];
    PaletteIndex = 0;
    Zoom = 8;
    IconSize = 32;
    SurfaceCanvas().Draw(0, 0, IconPictureFromImage(QImage(kMainIcon)));
}

TSpeedButton* TForm1::ButtonOf(Tool tool) const {
    switch (tool) {
        case Tool::Pencil:
            return PencilButton;
        case Tool::Line:
            return LineButton;
        case Tool::Ellipse:
            return EllipseButton;
        case Tool::Rect:
            return RectButton;
        case Tool::FillEllipse:
            return FillEllipseButton;
        case Tool::FillRect:
            return FillRectButton;
        case Tool::Flood:
            return FloodButton;
        case Tool::Erase:
            return EraseButton;
        case Tool::Point:
            return PointButton;
        case Tool::Scale:
            return ScaleButton;
    }
    return PencilButton;
}

Tool TForm1::CurrentTool() const {
    for (Tool tool : {Tool::Pencil, Tool::Line, Tool::Ellipse, Tool::Rect, Tool::FillEllipse,
                      Tool::FillRect, Tool::Flood, Tool::Erase, Tool::Point, Tool::Scale}) {
        if (ButtonOf(tool)->Down()) return tool;
    }
    return Tool::Pencil;
}

void TForm1::PencilButtonClick(QObject*) {
    const int cursor = ToolCursor(CurrentTool());
    SetControlCursor(BigIcon, cursor);
    SetControlCursor(SmallIcon, cursor);
}

void TForm1::SelectTool(Tool tool) {
    ButtonOf(tool)->SetDown(true);
    PencilButtonClick(ButtonOf(tool));
}

void TForm1::N15Click(QObject*) {
    SelectTool(Tool::Pencil);
}
void TForm1::N16Click(QObject*) {
    SelectTool(Tool::Line);
}
void TForm1::N17Click(QObject*) {
    SelectTool(Tool::Ellipse);
}
void TForm1::N18Click(QObject*) {
    SelectTool(Tool::Rect);
}
void TForm1::N19Click(QObject*) {
    SelectTool(Tool::Flood);
}
void TForm1::N20Click(QObject*) {
    SelectTool(Tool::Erase);
}
void TForm1::N27Click(QObject*) {
    SelectTool(Tool::Point);
}
void TForm1::N28Click(QObject*) {
    SelectTool(Tool::Scale);
}
void TForm1::N21Click(QObject*) {
    SelectTool(Tool::FillEllipse);
}
void TForm1::N22Click(QObject*) {
    SelectTool(Tool::FillRect);
}
