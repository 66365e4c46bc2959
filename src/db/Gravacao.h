#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

namespace quorvel::db {

class clsBaseDados;

// Opens the main database for one action. False after logging and telling the user why it
// could not be opened (information box "Atenção").
bool abre_terminal(clsBaseDados& bd);

// Why the last statement of the connection was refused, in the user's words.
QString motivo_falha_gravacao(int numero, const QString& descricao);

// "Não foi possível gravar as alterações na Base de Dados: " + motivo.
QString texto_falha_gravacao(const QString& motivo);

// Tells the user that the changes were not saved and why ("Não foi possível gravar as
// alterações na Base de Dados: <motivo>"), from the connection's last failed statement.
void avisa_falha_gravacao(const clsBaseDados& bd);

// The statement as the log shows it: every "?" replaced by its value, texts between
// apostrophes (doubled inside), numbers as written on the screens' "." form, a null as Null.
QString texto_comando(const QString& sql, const QVariantList& valores);

// How many times a transaction the server gave up for another's sake is run in all.
inline constexpr int tentativas_conflito = 3;

// Runs passos between the start of a writing transaction (clsBaseDados::IniciaEscrita) and
// COMMIT: true when all of it was saved; false (and everything taken back) when the transaction
// could not start, passos returned false or the commit failed. The failing statement has been
// logged by the connection. A transaction the server gave up for another one's sake is run
// again from the start (at most tentativas_conflito times in all): passos must begin from
// scratch each time.
bool em_transaccao(clsBaseDados& bd, const std::function<bool()>& passos);

} // namespace quorvel::db
