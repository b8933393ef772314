#pragma once
// What the editor asks of Qt itself once the application exists: Qt's own
// texts (standard buttons, file dialogs, file errors) in Czech like the rest
// of the program.

class QApplication;

/// Installs Qt's Czech translations for the life of `app`; false when they
/// are not there (the package of Qt's translations is missing).
bool SetUpQtForEditor(QApplication& app);
