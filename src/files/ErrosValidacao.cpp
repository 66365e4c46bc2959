/*
 * Builds the validation error list in the shared application state: it counts lines, heads each
 * record once and closes the list after a fixed number of lines.
 */
#include "files/ErrosValidacao.h"

#include "app/Estado.h"

namespace quorvel::files {

namespace {

constexpr int limite_linhas = 990;
constexpr int lista_esgotada = -1;

void acrescenta_linha(app::Estado& e, bool mostra, const QString& linha) {
    ++e.linhas_erro;
    if (!mostra)
        return;
    e.erros_validacao.append(linha);
    if (e.observador_erros)
        e.observador_erros(linha);
}

} // namespace

void acrescenta_erro(const QString& mensagem) {
    app::Estado& e = app::estado();
    if (e.linhas_erro == lista_esgotada)
        return;
    const bool mostra = e.operacao_corrente.startsWith(u'V');
    // The limit is checked before adding, so the closing line comes on the call after the count
    // passes 990; the count of -1 then silences every later call.
    if (e.linhas_erro > limite_linhas) {
        acrescenta_linha(e, mostra, QStringLiteral("   EXCEDEU O LIMITE DE ERROS"));
        e.linhas_erro = lista_esgotada;
        return;
    }
    if (e.registo_corrente != e.ultimo_registo_cabecalho) {
        // A blank line separates records, but none goes before the first heading.
        if (e.ultimo_registo_cabecalho > 0)
            acrescenta_linha(e, mostra, QString());
        acrescenta_linha(e, mostra, QStringLiteral("Registo :  ") + QString::number(e.registo_corrente));
    }
    acrescenta_linha(e, mostra, QStringLiteral("   ERRO : ") + mensagem);
    e.ultimo_registo_cabecalho = e.registo_corrente;
}

void reinicia_erros() {
    app::Estado& e = app::estado();
    e.registo_corrente = 0;
    e.ultimo_registo_cabecalho = 0;
    e.linhas_erro = 0;
    e.erros_validacao.clear();
}

} // namespace quorvel::files
