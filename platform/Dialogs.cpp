#include "platform/Dialogs.h"

#include "platform/Application.h"

bool TFileDialog::Execute() { return Application->Questions().ExecuteFileDialog(*this); }

bool TColorDialog::Execute() { return Application->Questions().ExecuteColorDialog(*this); }
