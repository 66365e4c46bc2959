/*
 * Runs the PS2 validation over a file or over bytes in memory, both through valida_ps2 fed by a
 * reading source. For a file, the path is checked first: it must exist, must not be a folder, and
 * must open. Each of those failures is recorded in the context, the error list, a message and the
 * log, and the call returns validacao_com_erros. Next a working copy is opened in the work folder,
 * and validation writes records into it. If the copy cannot be opened, written or closed, the user
 * is told the folder cannot be written. Only a run with no failure in the context gets the save
 * offer and has its copy published.
 */
#include "files/ValidaPS2.h"

#include "app/Destino.h"
#include "app/ContextoValidacao.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "files/CopiaTrabalho.h"
#include "files/FonteValidacao.h"

#include <QFileInfo>

namespace quorvel::files {

namespace {

const QString nome_rotina = QStringLiteral("VALIDA_PS2");

constexpr int erro_nao_encontrado = 53;
constexpr int erro_acesso = 75;
constexpr int erro_permissao = 70;

// Records one file-level failure four ways: the context's failure kind, the error list, a message
// naming the routine and number, and the log. The return value lets each caller end with a single
// statement.
int falha_ficheiro(app::ContextoValidacao& c, int numero, const QString& descricao) {
    c.falhou(app::FalhaValidacao::Ficheiro, descricao);
    app::acrescenta_erro(descricao);
    app::mostra_mensagem(998,
                         QStringLiteral("FUNCAO VALIDA_PS2 : ERRO N. ") + QString::number(numero) +
                             QStringLiteral(" - ") + descricao,
                         0);
    app::regista_log(app::texto_erro(nome_rotina, numero, descricao));
    return app::validacao_com_erros;
}

} // namespace

// Wraps the bytes in a memory source so the same valida_ps2 runs as for a file; copia and bloco
// pass straight through to it.
ResultadoValidacaoPS2 valida_ps2_memoria(app::ContextoValidacao& contexto, QByteArrayView dados,
                                         QIODevice* copia, qsizetype bloco) {
    FonteMemoria fonte(dados);
    return valida_ps2(contexto, fonte, copia, bloco);
}

int VALIDA_PS2(app::ContextoValidacao& contexto, const QString& caminho) {
    const app::ValidacaoEmCurso em_curso(contexto);
    const QFileInfo info(caminho);
    // The path checks run in this order (missing, a folder, failing to open), each with its own
    // number and text, so a folder is never reported as a permission failure.
    if (!info.exists())
        return falha_ficheiro(contexto, erro_nao_encontrado, QStringLiteral("Ficheiro não encontrado"));
    if (info.isDir())
        return falha_ficheiro(contexto, erro_acesso, QStringLiteral("Erro de acesso ao caminho/ficheiro"));
    FonteFicheiro fonte(caminho);
    if (!fonte.abre())
        return falha_ficheiro(contexto, erro_permissao, QStringLiteral("Permissão negada"));

    CopiaTrabalho copia(pasta_trabalho());
    // If the copy cannot be opened, nothing is validated: the user is told about the folder and
    // its reason, and the call ends with errors.
    if (!copia.abre(caminho)) {
        avisa_pasta_sem_escrita(contexto, nome_rotina, copia.pasta(), copia.motivo());
        return app::validacao_com_erros;
    }
    const ResultadoValidacaoPS2 r = valida_ps2(contexto, fonte, copia.dispositivo());
    // Captured before fecha(). It is the text reported when r.copia_falhou; otherwise
    // copia.motivo() is used.
    const QString erro_copia = app::em_portugues(copia.dispositivo()->errorString());
    // A copy that failed to close or to take the records ends the call with errors before the save
    // offer, and the copy is not published.
    if (!copia.fecha() || r.copia_falhou) {
        avisa_pasta_sem_escrita(contexto, nome_rotina, copia.pasta(),
                                r.copia_falhou ? erro_copia : copia.motivo());
        return app::validacao_com_erros;
    }
    // A failure the validation recorded in the context returns its own result, skipping both the
    // save offer and publica().
    if (contexto.falha != app::FalhaValidacao::Nenhuma)
        return r.resultado;

    // The offer needs all three: a run that was not cancelled, records the validation altered, and
    // no size error.
    if (r.resultado != app::validacao_cancelada && r.alterado && !r.erro_tamanho) {
        const auto resposta = app::pergunta(
            QStringLiteral("Existem registos sem o comprimento de registos PS2.") + app::quebra +
                app::quebra + QStringLiteral("A validação alterou o seu ficheiro.Pretende gravar?"),
            QStringLiteral("ATENÇÃO"), app::Botoes::SimNao, app::Icone::Pergunta);
        QString motivo;
        // A No answer leaves the original untouched. A failed overwrite is logged with its reason
        // and the user is told the file was not changed; the copy is still published.
        if (resposta == app::Resposta::Sim && !copia.grava_sobre(caminho, &motivo)) {
            app::regista_log(
                app::texto_erro(nome_rotina, erro_acesso, caminho + QStringLiteral(" : ") + motivo));
            app::mostra_mensagem(0,
                                 QStringLiteral("Não foi possível gravar o ficheiro ") + caminho +
                                     QStringLiteral(". O ficheiro não foi alterado."),
                                 1);
        }
    }
    copia.publica();
    return r.resultado;
}

} // namespace quorvel::files
