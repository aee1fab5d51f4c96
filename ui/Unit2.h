// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "platform/Form.h"

// The About box: made once, hidden, at start-up and shown without being modal.
// Closing it only hides it; the application destroys it at the end.
class TAboutBox : public TForm {
  public:
    TAboutBox();
    ~TAboutBox() override;

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* RightsNotice;
    QPushButton* OKButton;

    void OKButtonClick(QObject* Sender);

  protected:
    void showEvent(QShowEvent* event) override;
};

extern TAboutBox* AboutBox;
