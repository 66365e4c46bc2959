/*
 * Runs the validator that matches the recognised file format on the current file. Any standard
 * exception a validator throws is caught and recorded in the error list, shown to the user and
 * written to the log. An unknown format gets the same error result without any validator running.
 */
#include "sdd/ValidaFicheiro.h"

#include "app/ContextoValidacao.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "files/ValidaPS2.h"
#include "sdd/ValidaEAN.h"

#include <exception>

namespace quorvel::sdd {

int VALIDA_FIC(app::ContextoValidacao& contexto) {
    const auto& e = app::estado();
    // Built before the try, so it stays alive through the catch branch as well as the normal
    // returns.
    const app::ValidacaoEmCurso em_curso(contexto);
    try {
        if (e.formato_ficheiro == QStringLiteral("EAN"))
            return valida_EAN(contexto, e.ficheiro_corrente);
        if (e.formato_ficheiro == QStringLiteral("PS2"))
            return files::VALIDA_PS2(contexto, e.ficheiro_corrente);
        // Any format other than EAN or PS2 returns the same error result as a thrown exception.
        return app::validacao_com_erros;
    } catch (const std::exception& ex) {
        const QString descricao = QString::fromLocal8Bit(ex.what());
        app::acrescenta_erro(descricao);
        const QString texto = QStringLiteral("FUNCAO VALIDA_FIC : ERRO N. 5 - ") + descricao;
        app::mostra_mensagem(998, texto, 0);
        app::regista_log(texto);
        return app::validacao_com_erros;
    }
}

} // namespace quorvel::sdd
