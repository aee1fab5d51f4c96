#include "platform/MenuHelp.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"

namespace {

// An open menu holds the keyboard, so the window's own F1 never fires there;
// the menus themselves have to answer it.
class MenuHelpFilter : public QObject {
  public:
    explicit MenuHelpFilter(QMenuBar* menuBar) : QObject(menuBar) {}

    void Watch(QMenu* menu) {
        menus_.push_back(menu);
        menu->installEventFilter(this);
        for (QAction* action : menu->actions()) {
            if (QMenu* submenu = action->menu()) Watch(submenu);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier)) return false;
        const auto* menu = static_cast<QMenu*>(watched);
        const QAction* item = menu->activeAction();
        const int topic = HelpContextOf(item ? static_cast<const QObject*>(item) : menu);
        // The help window cannot take the keyboard while a menu grabs it.
        CloseMenus();
        Application->Dispatch([topic] {
            if (topic > 0) {
                Application->HelpContext(topic);
            } else {
                Application->HelpCommand(HELP_CONTENTS, 0);
            }
        });
        return true;
    }

  private:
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
