#pragma once

#include <QTranslator>

namespace quorvel::arranque {

// European Portuguese for Qt's own dialogs and buttons, whatever the machine's language.
// Debian's qt_pt_PT is an older, whole-of-Qt translation: Qt 6 looks the standard buttons up
// under another name ("Cancel" of the file dialog stays English with it alone), and newer texts
// of the file dialog, the print preview, the page set-up and the print dialogs are not in it;
// those are answered here. The Brazilian files read differently ("Arquivo") and are not used.
class TraducaoQt final : public QTranslator {
public:
    // Loads the installed translation. False when the translation files are not installed (the
    // few texts kept here are still given).
    bool carrega();

    QString translate(const char* contexto, const char* texto, const char* desambiguacao = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    QTranslator m_pt;
};

} // namespace quorvel::arranque
