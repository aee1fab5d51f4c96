// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/Document.h"
#include "editor/History.h"
#include "editor/Palette.h"
#include "editor/Preview.h"
#include "editor/Tool.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/SpeedButton.h"
#include "raster/Canvas.h"

class QButtonGroup;
class QCursor;
class QKeyEvent;
class QFrame;
class QScrollBar;
class QWheelEvent;

// The main window. It holds the whole editing state, partly in its fields and
// partly in its components; its handlers live in the folder of their subsystem.
class TForm1 : public TForm {
  public:
    TForm1();
    ~TForm1() override;

    // Components, in the order of the form.
    QFrame* Panel2;
    TPaintBox* BigIcon;
    QFrame* Panel1;
    TPaintBox* Palette;
    // Beside the strip, in the window's corner: a fully transparent colour.
    QFrame* TransparentPanel;
    TPaintBox* TransparentSwatch;
    QGroupBox* GroupBox1;
    QButtonGroup* ToolGroup;
    TSpeedButton* EraseButton;
    TSpeedButton* FloodButton;
    TSpeedButton* LineButton;
    TSpeedButton* PencilButton;
    TSpeedButton* PointButton;
    TSpeedButton* ScaleButton;
    TSpeedButton* EllipseButton;
    TSpeedButton* RectButton;
    TSpeedButton* FillEllipseButton;
    TSpeedButton* FillRectButton;
    QGroupBox* GroupBox2;
    TImage* SmallIcon;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    QMenuBar* MainMenu;
    QMenu* FileMenu;
    QMenu* NewMenu;
    TMenuItem* N16x161;
    TMenuItem* N32x321;
    TMenuItem* NewCursorItem;  // a one-page cursor, hot spot (0, 0)
    TMenuItem* NewKeyItem;     // Ctrl+N: a new picture of the size being drawn
    TMenuItem* N2;
    TMenuItem* OpenEntryItem;
    TMenuItem* N3;
    TMenuItem* N4;
    TMenuItem* ImportItem;
    TMenuItem* ExportItem;
    TMenuItem* N6;
    QMenu* EditMenu;
    TMenuItem* UndoItem;
    TMenuItem* RedoItem;
    TMenuItem* CopyItem;
    TMenuItem* PasteItem;
    QMenu* PictureMenu;
    QMenu* ConvertMenu;
    TMenuItem* N10;
    TMenuItem* N11;
    TMenuItem* N8;
    TMenuItem* N9;
    TMenuItem* FlipHorizontalItem;
    TMenuItem* FlipVerticalItem;
    TMenuItem* RotateClockwiseItem;
    TMenuItem* RotateCounterClockwiseItem;
    TMenuItem* N32;
    TMenuItem* AlphaChannelItem;
    TMenuItem* GridItem = nullptr;
    TMenuItem* CheckerItem = nullptr;
    TMenuItem* PreviewItem;
    QMenu* ToolsMenu;
    TMenuItem* N15;
    TMenuItem* N16;
    TMenuItem* N17;
    TMenuItem* N18;
    TMenuItem* N19;
    TMenuItem* N20;
    TMenuItem* N27;
    TMenuItem* N28;
    TMenuItem* N21;
    TMenuItem* N22;
    QMenu* HelpMenu;
    TMenuItem* N24;
    TMenuItem* N26;
    TOpenDialog* OpenDialog;
    TSaveDialog* SaveDialog;
    TOpenDialog* ImportDialog;
    TSaveDialog* ExportDialog;
    TColorDialog* ColorDialog;

    // Choosing a tool (editor/ToolChoice.cpp); the records are the table in
    // editor/Tools.cpp, their fields in editor/ToolRecords.h.
    void PencilButtonClick(QObject* Sender);  // every tool button
    void N15Click(QObject* Sender);           // Инструменты › Карандаш
    void N16Click(QObject* Sender);           // Инструменты › Линия
    void N17Click(QObject* Sender);           // Инструменты › Эллипс
    void N18Click(QObject* Sender);  // Инструменты › Парямоугольник
    void N19Click(QObject* Sender);  // Инструменты › Заливка
    void N20Click(QObject* Sender);  // Инструменты › Резинка
    void N27Click(QObject* Sender);  // Инструменты › Пипетка
    void N28Click(QObject* Sender);  // Инструменты › Масштаб
    void N21Click(QObject* Sender);  // Инструменты › Эллипс заполненный
    void N22Click(QObject* Sender);  // Инструменты › Прямоугольник заполн.
    // The tool whose button is down.
    Tool CurrentTool() const;
    TSpeedButton* ButtonOf(Tool tool) const;
    // As its menu item chooses it.
    void SelectTool(Tool tool);

    // Views (editor/Views.cpp).
    void BigIconPaint(QObject* Sender);
    bool MapToIcon(QObject* Sender, int X, int Y, int& IconX, int& IconY) const;

    // The program's message box (editor/Notices.cpp). Detail, when given, is a
    // line of its own after the formatted text.
    void ShowNotice(const char* Format, int Code, const QString& Detail = QString());

    // Drawing tools (editor/Tools.cpp).
    void BigIconMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BigIconMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void BigIconMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void DrawFigure(int IconX, int IconY);
    // Esc during a drag: as a second button does; false when nothing is dragged.
    bool CancelDragByKey();
    void PickColor(TMouseButton Button, int IconX, int IconY);

    // Picture commands (editor/ImageCommands.cpp).
    void N10Click(QObject* Sender);  // Рисунок › Преобразовать к › 16x16 and 32x32 пикселей
    void N8Click(QObject* Sender);  // Рисунок › Инвертировать
    void N9Click(QObject* Sender);  // Рисунок › Очистить
    // What Clear does to the picture, which New and Open start from; no step, no unsaved mark.
    void ClearIconSquare();
    void N32Click(QObject* Sender);  // Рисунок › Использовать прозрачность
    void AlphaChannelItemClick(QObject* Sender);  // Рисунок › Сохранять с альфа-каналом
    // Рисунок › Отразить по горизонтали, по вертикали, Повернуть по и против часовой стрелки.
    void FlipItemClick(QObject* Sender);

    // Рисунок › Сетка: lines between the pixels of the magnified view.
    void GridItemClick(QObject* Sender);
    // Рисунок › Шахматка: transparent pixels over a checkerboard in both views.
    void CheckerItemClick(QObject* Sender);

    // Рисунок › Горячая точка and Проверить курсор (editor/CursorCommands.cpp).
    TMenuItem* HotSpotItem = nullptr;
    TMenuItem* TryCursorItem = nullptr;
    void HotSpotItemClick(QObject* Sender);
    void TryCursorItemClick(QObject* Sender);
    bool SettingHotSpot() const;
    bool TryingCursor() const;
    // Taking a tool ends both.
    void EndCursorModes();
    // The current page's hot spot at the icon pixel, as one step; a pixel
    // outside the page, or the spot it has, changes nothing.
    void SetHotSpot(int IconX, int IconY);
    // The current page's hot spot, its mark, label and tried cursor; no step.
    void MoveHotSpot(THotSpot Spot);
    // Label3 while the hot spot is being set.
    void ShowHotSpotLabel();
    // Each view's cursor: the tool's, a cross while the hot spot is set, the
    // page itself over the magnified view while it is tried.
    void ShowViewCursors();
    // The tried cursor made again from the page as it is now.
    void RefreshTriedCursor();
    // The page as a cursor at the magnified view's display scale.
    QCursor PageCursor();

    // Рисунок › Просмотр (editor/PreviewWindow.cpp): made at its first use.
    void PreviewItemClick(QObject* Sender);
    TForm* PreviewWindow = nullptr;
    TImage* PreviewImage = nullptr;
    // After anything the saved file depends on has changed: the icon square,
    // its size, the transparency option or the second colour. The tried
    // cursor follows too.
    void RefreshPreview();

    // Правка › Отменить and Повторить, and the steps they take back (editor/EditCommands.cpp).
    void UndoItemClick(QObject* Sender);
    void RedoItemClick(QObject* Sender);
    // A gesture is one step from the press that starts a drag to its release
    // or cancel; a command is one step from its start to its end.
    void BeginGesture();
    void EndGesture();
    void BeginCommand();
    void EndCommand(StepKind Kind);
    // A command that changes the list of pages: the step keeps the list.
    void BeginPagesCommand();
    // New and Open: the history starts again with the picture as it is now.
    void StartHistory();

    // Palette strip (editor/PaletteStrip.cpp).
    void PalettePaint(QObject* Sender);
    void PaletteMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaletteDblClick(QObject* Sender);
    void DrawBackSwatch();
    void DrawForeSwatch();
    void TransparentSwatchPaint(QObject* Sender);
    void TransparentSwatchMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                    int Y);

    // Document commands (editor/Documents.cpp, editor/WriteIcon.cpp).
    bool WriteIcon(const QString& FileName);
    // The file holding the document's entries; 0 when written, 1 when refused.
    int WriteIconFile(const TEntriesToSave& Save, const QString& FileName);
    // How the document's edited pages are written: the transparency option and BackColor.
    TSavedLook SavedLook() const;
    // Through the safe writer; false when refused, after one message saying why.
    bool WriteFileReporting(const std::vector<std::uint8_t>& Bytes, const QString& FileName);
    // The one message of a failed save: the first line by its kind, then the file and why.
    void ReportWriteFailure(const struct FileWriteResult& Result, const QString& FileName);
    bool SaveIcon(bool UseName);
    bool QuerySave();
    void N16x161Click(QObject* Sender);  // Файл › Создать › 16x16 and 32x32 пикселей
    void N2Click(QObject* Sender);  // Файл › Открыть
    // Opens the file named by OpenDialog; false when it was refused (and said why).
    bool OpenIcon(QObject* Sender);
    // Файл › Открыть изображение...: the file with any 16 × 16 or 32 × 32 entry current.
    void OpenEntryItemClick(QObject* Sender);
    // The file at path becomes the document with the entry at index current,
    // decoded as icon; false when that picture is refused (and said why).
    // Listing is the file's, where the reader made it already.
    bool OpenFileAt(const std::string& Path, std::vector<std::uint8_t> Bytes, std::size_t Index,
                    const TIconPicture& Icon, const std::optional<IconListing>& Listing = {});
    // The one way a document replaces the one shown: New, Open and Import
    // end here. The unsaved mark stays as it was.
    void BecomeDocument(TDocument Next);
    // The current page on the surface and in the views, labels and menu.
    void ShowCurrentPage();
    void N3Click(QObject* Sender);  // Файл › Сохранить
    void N4Click(QObject* Sender);  // Файл › Сохранить как...
    void N6Click(QObject* Sender);  // Файл › Выход
    void FormClose(QObject* Sender, TCloseAction& Action) override;

    // Exchange with other programs (editor/ExchangeCommands.cpp, editor/DropFiles.cpp).
    void ImportItemClick(QObject* Sender);  // Файл › Импорт рисунка...
    void ExportItemClick(QObject* Sender);  // Файл › Экспорт в PNG...
    void CopyItemClick(QObject* Sender);    // Правка › Копировать
    void PasteItemClick(QObject* Sender);   // Правка › Вставить
    // The image file as a new unsaved picture; false when refused (and said why).
    bool ImportPicture(const QString& FileName);
    // The picture last imported: Export never offers its name, one Enter from
    // replacing the original with the icon.
    QString ImportedFileName;
    // Вставить is enabled while the clipboard holds an image; AskAgain for
    // clipboards that may not have told of a change.
    void ShowPasteState(bool AskAgain = false);
    // A name dropped on the window, empty for a drop of no single file.
    void OpenDropped(const QString& FileName);

    // Ра&змеры (editor/PageCommands.cpp): the pages of the document.
    QMenu* PagesMenu = nullptr;
    QAction* PagesEnd = nullptr;  // the separator after the page items
    std::vector<QAction*> PageItems;
    TMenuItem* AddPageItem;
    TMenuItem* RemovePageItem;
    QMenu* FormatMenu;
    TMenuItem* Masked24Item;
    TMenuItem* Alpha32Item;
    TMenuItem* PngItem;
    TMenuItem* WindowsSetItem;
    TMenuItem* SiteSetItem;
    TMenuItem* PagesFromPictureItem;
    // The page items with their icons, as the menu opens, and ShowPageState.
    void ShowPages();
    // The checks and what the page and format commands allow.
    void ShowPageState();
    // Makes the page at Index current; not a step.
    void MakePageCurrent(std::size_t Index);
    // Ctrl+PgDown and Ctrl+PgUp: the next or previous page that can be edited.
    void StepPage(int Direction);
    void AddPageItemClick(QObject* Sender);
    void RemovePageItemClick(QObject* Sender);
    void FormatItemClick(QObject* Sender);
    // Both sets: the missing sizes, each made from the largest page.
    void PageSetItemClick(QObject* Sender);
    void PagesFromPictureItemClick(QObject* Sender);
    // The current page's format becomes Format, as one step.
    void SetPageFormat(PageFormat Format);

    // Help and About box (ui/Help.cpp).
    void N24Click(QObject* Sender);  // Помощь › Справка
    void N26Click(QObject* Sender);  // Помощь › О программе

    // The file being edited; the fields below show its current page.
    TDocument Document;

    // Fields, in this order.
    int StartX = 0;
    int StartY = 0;
    std::unique_ptr<TRaster> Snapshot;
    TColor ForeColor = PaletteColors[0];
    TColor BackColor = PaletteColors[1];
    int PaletteIndex = 0;
    int Drawing = 0;
    int& Modified = Document.Modified;
    int& HasFileName = Document.HasFileName;
    int Zoom = 8;
    int IconSize = 32;

    THistory History;

    // The 32 × 32 raster whose top-left IconSize square is the icon; held by SmallIcon.
    TRaster& WorkingSurface() { return SmallIcon->Picture(); }
    TCanvas& SurfaceCanvas() { return SmallIcon->Canvas; }

    // The page is kept at 32 bits or as PNG, so its pixels keep any alpha; else
    // it is kept with a 1-bit mask and every pixel is either a hole or opaque.
    bool KeepsAlpha() const;
    // The colour a tool paints for a button's colour: BackColor makes holes,
    // and without alpha kept a colour's alpha is cut to the mask's two values.
    TColor PaintColour(TColor Colour) const;
    // What shows through the picture's pixels in the views.
    TBackdrop ViewBackdrop() const {
        return {KeepsAlpha(), BackColor, CheckerItem && CheckerItem->Checked()};
    }
    // After BackColor or the kept alpha changed: the views and the preview again.
    void BackdropChanged();

    // Both views sized to IconSize and Zoom, and refreshed.
    void ResizeViews();
    void ShowIconSize();
    // The first icon pixel the magnified view shows, when it scrolls: the
    // page is larger than its area at this zoom.
    TPoint Scroll;
    QScrollBar* BigIconHScroll = nullptr;
    QScrollBar* BigIconVScroll = nullptr;
    // Repaint forces a whole repaint even when the view stays where it was.
    void ScrollBigIcon(TPoint To, bool Repaint);
    // One zoom step (1 up, -1 down) keeping the icon pixel at InView under it.
    void ZoomAround(int Direction, QPoint InView);

  protected:
    // A tool's key puts its button down, as its menu item does.
    void keyPressEvent(QKeyEvent* event) override;
    // Esc during a drag, whichever control of the window has the keyboard.
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Over the magnified view: scrolling, and with Ctrl zooming.
    void wheelEvent(QWheelEvent* event) override;

  private:
    // The tool that started the gesture in progress.
    Tool GestureTool = Tool::Pencil;

    // The whole surface, or with WithPages the list of pages, the current one taken.
    PictureState CurrentPicture(bool WithPages = false);
    void ShowPicture(const PictureState& State);
    void ShowHistory();
    // Undoes (Back) or redoes one step, when there is one and no drag is in progress.
    void StepThroughHistory(bool Back);

    // Where the picture changed since the magnified view last showed it.
    void IconChanged(const TRect& r);
    TRect bigIconStale_{0, 0, 32, 32};
    // The mark of the hot spot at Spot drawn again or taken away.
    void HotSpotMarkChanged(THotSpot Spot);
    // Over the icon pixels of the view just repainted, when the mark is shown.
    void DrawHotSpotMarkOver(const TRect& Repainted);
    bool TriedCursorPending = false;

    bool PreviewPending = false;
    // Since the preview's last frame.
    QElapsedTimer PreviewFrame;
    TPreviewPainter PreviewPainter;
    void SizePreview();
    void ShowPreview();
    void CreateComponents();
    void CreateMenu();
    void LoadCursors();
    void InitializeState();
};

extern TForm1* Form1;
