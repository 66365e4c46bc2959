/*
 * Opens the main database for one action and turns a failed statement into text for the user and
 * the log. motivo_falha_gravacao reads an error number in SQLite's codes, which Motor's
 * numero_erro also gives for PostgreSQL, so one message table serves both engines. em_transaccao
 * wraps the writing steps of an action, and repeats them when the server dropped the transaction
 * over a conflict with another one.
 */
#include "db/Gravacao.h"

#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "db/clsBaseDados.h"
#include "db/Motor.h"

#include <QMetaType>

namespace quorvel::db {

bool abre_terminal(clsBaseDados& bd) {
    const QString ficheiro = app::estado().base_dados_terminal;
    // A server's name goes to the log as nome_base_principal gives it, so the connection text is
    // never logged as written.
    if (bd.AbrirSemAviso(ficheiro))
        return true;
    app::regista_log(QStringLiteral("Erro ao abrir a Base de Dados ") +
                     (no_servidor(ficheiro) ? nome_base_principal() : ficheiro) +
                     QStringLiteral(" (Erro nr.") + QString::number(bd.numeroErro()) + QStringLiteral(" - ") +
                     bd.ultimoErro() + u')');
    // A server's failure is told in its own words (unreachable, refused, no such database).
    app::mostra_mensagem(0,
                         QStringLiteral("Não foi possível abrir a Base de Dados: ") +
                             (no_servidor(ficheiro)
                                  ? bd.motivoAbertura()
                                  : motivo_falha_gravacao(bd.numeroErro(), bd.ultimoErro())),
                         1);
    return false;
}

QString motivo_falha_gravacao(int numero, const QString& descricao) {
    // Only the low byte, SQLite's primary result code, chooses the text. An extended code such as
    // a NOT NULL constraint (the constraint code with 5 in its second byte) reads as a constraint.
    switch (numero & 0xff) {
    case sqlite_busy:
    case sqlite_locked:
        return QStringLiteral("a Base de Dados está a ser utilizada por outro programa.");
    case sqlite_readonly:
        return QStringLiteral("a Base de Dados só pode ser lida.");
    case sqlite_full:
        return QStringLiteral("o disco está cheio.");
    case sqlite_ioerr:
        return QStringLiteral("erro de escrita no disco (") + descricao + QStringLiteral(").");
    case sqlite_constraint:
        return QStringLiteral("os dados não foram aceites (") + descricao + QStringLiteral(").");
    default:
        return descricao.isEmpty() ? QStringLiteral("erro desconhecido.") : descricao + u'.';
    }
}

QString texto_falha_gravacao(const QString& motivo) {
    return QStringLiteral("Não foi possível gravar as alterações na Base de Dados: ") + motivo;
}

void avisa_falha_gravacao(const clsBaseDados& bd) {
    app::mostra_mensagem(
        0, texto_falha_gravacao(motivo_falha_gravacao(bd.numeroErroComando(), bd.erroComando())), 1);
}

// Fills in the placeholders in order; a "?" past the last value is copied as it is. Example:
// "UPDATE t SET a = ? WHERE b = ?" with {"O'Neil", null} gives "UPDATE t SET a = 'O''Neil' WHERE b
// = Null".
QString texto_comando(const QString& sql, const QVariantList& valores) {
    QString out;
    qsizetype i = 0;
    for (const QChar c : sql) {
        if (c != u'?' || i >= valores.size()) {
            out += c;
            continue;
        }
        const QVariant& v = valores[i++];
        if (v.isNull())
            out += QStringLiteral("Null");
        else if (v.metaType().id() == QMetaType::QString)
            out += u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
        else if (v.metaType().id() == QMetaType::Double)
            out += app::escreve_numero(v.toDouble());
        else
            out += v.toString();
    }
    return out;
}

bool em_transaccao(clsBaseDados& bd, const std::function<bool()>& passos) {
    // The write lock is taken here: a database another copy holds for writing is met before
    // any change.
    for (int tentativa = 1;; ++tentativa) {
        // A failure to begin leaves nothing to roll back, so it returns at once.
        if (!bd.IniciaEscrita())
            return false;
        if (passos() && bd.ExecutarCmd(QStringLiteral("COMMIT")))
            return true;
        // RollbackTrans leaves the failed statement's error as the one to report.
        const bool repete = bd.conflitoComando() && tentativa < tentativas_conflito;
        bd.RollbackTrans();
        if (!repete)
            return false;
        // The log counts the attempt about to start, e.g. "2ª tentativa" after the first one is
        // undone.
        app::regista_log(
            QStringLiteral("O servidor desfez a transacção por conflito com outra; a repetir (") +
            QString::number(tentativa + 1) + QStringLiteral("ª tentativa)"));
    }
}

} // namespace quorvel::db
