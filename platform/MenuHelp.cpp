// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MenuHelp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"

namespace {

bool IsPlainF1(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_F1 && !(key->modifiers() & ~Qt::KeypadModifier);
}

void AskForTopic(int topic) {
    Application->Dispatch([topic] {
        if (topic > 0) {
            Application->HelpContext(topic);
        } else {
            Application->HelpCommand(HELP_CONTENTS, 0);
        }
    });
}

// An open menu holds the keyboard, so the window's own F1 never fires there;
// the menus themselves have to answer it. So does the menu bar while a title
// is highlighted from the keyboard (Alt, then the arrows) with no menu open:
// the bar has the keyboard then, and the window's F1 would show the contents.
class MenuHelpFilter : public QObject {
  public:
    explicit MenuHelpFilter(QMenuBar* menuBar) : QObject(menuBar), menuBar_(menuBar) {
        menuBar->installEventFilter(this);
    }

    void Watch(QMenu* menu) {
        menus_.push_back(menu);
        menu->installEventFilter(this);
        for (QAction* action : menu->actions()) {
            if (QMenu* submenu = action->menu()) Watch(submenu);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == menuBar_) return MenuBarEvent(event);
        if (event->type() != QEvent::KeyPress || !IsPlainF1(event)) return false;
        const auto* menu = static_cast<QMenu*>(watched);
        const QAction* item = menu->activeAction();
        const int topic = HelpContextOf(item ? static_cast<const QObject*>(item) : menu);
        // The help window cannot take the keyboard while a menu grabs it.
        CloseMenus();
        AskForTopic(topic);
        return true;
    }

  private:
    // The menu whose title the bar highlights with none open, or nullptr.
    QMenu* HighlightedClosedMenu() const {
        const QAction* title = menuBar_->hasFocus() ? menuBar_->activeAction() : nullptr;
        QMenu* menu = title ? title->menu() : nullptr;
        return menu && !menu->isVisible() ? menu : nullptr;
    }

    bool MenuBarEvent(QEvent* event) {
        const bool shortcut = event->type() == QEvent::ShortcutOverride;
        if ((!shortcut && event->type() != QEvent::KeyPress) || !IsPlainF1(event)) return false;
        QMenu* menu = HighlightedClosedMenu();
        if (!menu) return false;
        if (shortcut) {
            // Ours, not the window's F1: the key press comes to the bar next.
            event->accept();
            return true;
        }
        // Escape is how the bar itself lets the keyboard go back to the window.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(menuBar_, &escape);
        AskForTopic(HelpContextOf(menu));
        return true;
    }

    QMenuBar* menuBar_;
    void CloseMenus() {
        // Innermost first, so that no parent reopens a child on its way out.
        for (auto menu = menus_.rbegin(); menu != menus_.rend(); ++menu) {
            if (*menu && (*menu)->isVisible()) (*menu)->hide();
        }
    }

    std::vector<QPointer<QMenu>> menus_;
};

}  // namespace

void InstallMenuHelp(QMenuBar* menuBar) {
    auto* filter = new MenuHelpFilter(menuBar);
    for (QAction* action : menuBar->actions()) {
        if (QMenu* menu = action->menu()) filter->Watch(menu);
    }
}
