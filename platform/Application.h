// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QCursor>
#include <QString>
#include <QWidget>
#include <exception>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Questions.h"

inline constexpr int crDefault = 0;
inline constexpr int crArrow = -2;

// The application object: title, help file, message boxes, help commands,
// the cursor table and the one place where errors escaping a handler stop.
class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Qt's Russian translations and the window font.
    void Initialize();

    QString Title;
    QString HelpFile;

    int MessageBox(const QString& text, const QString& caption, unsigned flags);
    void HelpCommand(int command, int data);
    void HelpContext(int context) { HelpCommand(HELP_CONTEXT, context); }

    // Ends the message loop; no close handler runs on this path.
    void Terminate();
    // How often the program was told to end: tests see it without a running loop.
    int TerminateRequests() const { return terminateRequests_; }

    // Creates a form that lives until the application ends; the first one
    // created is the main form. Known here as a window only: the forms ask the
    // application, never the other way round.
    template <class Form>
    void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        if (!mainForm_) mainForm_ = reference;
        forms_.push_back(std::move(form));
    }
    QWidget* MainForm() const { return mainForm_; }
    // Tests put a window of their own in the main form's place.
    QWidget* SetMainForm(QWidget* form) { return std::exchange(mainForm_, form); }
    void Run();

    // Runs an event handler. An error escaping it ends the handler and is shown
    // here, so no exception ever travels through Qt's event loop.
    template <class Handler>
    void Dispatch(Handler&& handler) noexcept {
        try {
            std::forward<Handler>(handler)();
        } catch (const std::exception& error) {
            ShowException(error);
        } catch (...) {
            ShowException(std::runtime_error("Неизвестная ошибка."));
        }
    }
    void ShowException(const std::exception& error) noexcept;

    // Cursor table: indexes 1 and up are the program's own, crArrow the standard arrow.
    void SetCursor(int index, const QCursor& cursor) { cursors_[index] = cursor; }
    QCursor Cursor(int index) const;

    // Who answers: the program installs Qt's dialogs (ui/main.cpp), tests
    // their scripted answers. Asking before either is installed is a fault.
    TQuestions& Questions() { return *questions_; }
    std::unique_ptr<TQuestions> SetQuestions(std::unique_ptr<TQuestions> questions);

  private:
    std::unique_ptr<TQuestions> questions_;
    std::map<int, QCursor> cursors_;
    std::vector<std::unique_ptr<QWidget>> forms_;
    QWidget* mainForm_ = nullptr;
    int terminateRequests_ = 0;
};

extern TApplication* Application;

// Qt's own texts (dialog buttons, the command line parser's words) in Russian.
void InstallQtTranslations(QCoreApplication& application);
