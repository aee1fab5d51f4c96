// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

enum TCloseAction { caNone, caHide, caFree, caMinimize };

// A top-level window with a fixed client area; components are placed on
// Client() by their position inside it.
class TForm : public QMainWindow {
  public:
    explicit TForm(QWidget* parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    QWidget* Client() const { return client_; }

    // Fixes the client area (under the menu bar, if any) and so the window.
    void SetClientSize(int width, int height);

  protected:
    // Decides whether a close request goes through; caNone refuses it.
    virtual void FormClose(QObject* sender, TCloseAction& action);
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* client_;
};
