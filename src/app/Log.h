#pragma once

#include <QString>

namespace quorvel::app {

// The day log and INI reading.
class clsLog final {
public:
    QString Ficheiro;
    QString Utilizador;

    // Appends "date time;user;message" + CR LF to Ficheiro in one write. Failures are
    // ignored (the line is lost). Always true.
    bool Log2File(const QString& strMensagem) const;

    // Value of KeyName in section appName of an INI file; "" when the file, section or key
    // is missing. Sections and keys match without regard to case; at most 254 characters.
    static QString GetStringFromFile(const QString& appName, const QString& KeyName, const QString& FileName);
};

// Path of today's log: <application directory>/LOG/YYYY-MM-DD.log.
QString ficheiro_log_do_dia();

// Appends one line to the day's log. Never fails, never shows anything.
void regista_log(const QString& strMensagem);

// The common failure line: "Function <nome>( Erro nr.<numero> - <descricao>)".
QString texto_erro(const QString& nome, int numero, const QString& descricao);

} // namespace quorvel::app
