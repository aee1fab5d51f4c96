// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The numbered topics of the help file (the anchors in resources/help/Tessora.HLP).
enum HelpTopic : int {
    kHelpPalettesAndHelp = 1,
    kHelpAbout = 2,
    kHelpNewIcon = 3,
    kHelpOpenIcon = 4,
    kHelpMainWindow = 5,
    kHelpTransparency = 6,
    kHelpDrawingTools = 7,
    kHelpFileAndPictureMenus = 8,
    kHelpSaveIcon = 9,
    // Правка › Отменить and Повторить; the menu itself has topic 8, which links here.
    kHelpUndoRedo = 10,
    // Icons of several sizes: the save's rule and the two recipes.
    kHelpSeveralSizes = 11,
    // Import and export in Файл, copy and paste in Правка.
    kHelpExchange = 12,
    // Ра&змеры: the pages of an icon file.
    kHelpPages = 13,
    // Рисунок › Горячая точка: where a cursor clicks.
    kHelpHotSpot = 14,
    // Рисунок › Проверить курсор: the page as the mouse cursor.
    kHelpTryCursor = 15,
};
