/*
 * Runs the "rad importar" command. It checks the one file argument and the file itself, prepares
 * an environment with a required database and the active company, and hands the file to
 * sdd::TransferenciaRad, which writes into the database given by the environment. The transfer's
 * ending is mapped to an exit status. The four counters go to standard output in every ending
 * except a missing or invalid file, and progress goes to standard error only when standard error
 * is a terminal.
 */
#include "cli/Rad.h"

#include "cli/Ambiente.h"
#include "cli/CliInterface.h"
#include "cli/Saida.h"
#include "cli/Validar.h"
#include "db/clsBaseDados.h"
#include "sdd/TransferenciaRad.h"

#include <QFileInfo>

#include <unistd.h>

namespace quorvel::cli {

namespace {

// Prefixes the program name, writes to standard error and returns the status given, so each caller
// can refuse in one statement.
int falha(int saida, const QString& texto) {
    escreve(stderr, QStringLiteral("quorvel-cli: ") + texto + u'\n');
    return saida;
}

// Four labelled counter lines, each ending in a newline, printed on standard output after the
// transfer whether it completed or stopped early.
QString texto_contadores(const sdd::ContadoresRad& c) {
    return QStringLiteral("Nº linhas no ficheiro: ") + QString::number(c.linhas) +
           QStringLiteral("\nNº de Registos Novos Transferidos para a  BD: ") + QString::number(c.novos) +
           QStringLiteral("\nNº de Registos Alterados na  BD: ") + QString::number(c.alterados) +
           QStringLiteral("\nNº de Registos Não Transferidos: ") + QString::number(c.nao_transferidos) +
           u'\n';
}

} // namespace

int comando_rad(const QStringList& args) {
    QStringList resto = args;
    // takeFirst both tests and removes the action word, so resto then holds only what follows it;
    // an empty list or any other word is a usage error.
    if (resto.isEmpty() || resto.takeFirst() != QLatin1String("importar"))
        return erro_uso(QStringLiteral("rad precisa de importar FICHEIRO"));
    // The command takes no options: a leading "--" is dropped so that a file named "-x" can be
    // given as "-- -x", and any other word starting with '-' is refused.
    if (!resto.isEmpty() && resto.first() == QLatin1String("--"))
        resto.removeFirst();
    else if (!resto.isEmpty() && resto.first().startsWith(u'-'))
        return erro_uso(QStringLiteral("opção desconhecida em rad importar: ") + resto.first());
    if (resto.size() != 1 || resto.first().isEmpty())
        return erro_uso(QStringLiteral("rad importar precisa de um FICHEIRO"));
    const QString caminho = QFileInfo(resto.first()).absoluteFilePath();

    SessaoSemPerguntas sessao;
    const QFileInfo info(caminho);
    // The file is checked before the environment is prepared, so a wrong path ends with status 3
    // without opening the database.
    if (!info.exists())
        return falha(saida_ilegivel,
                     QStringLiteral("o ficheiro ") + escapa(caminho) + QStringLiteral(" não existe"));
    if (!info.isFile() || !info.isReadable())
        return falha(saida_ilegivel,
                     QStringLiteral("o ficheiro ") + escapa(caminho) + QStringLiteral(" não pode ser lido"));

    const Ambiente ambiente =
        prepara_ambiente({.tabelas = false, .base_dados = BaseDados::Obrigatoria, .empresa = true});
    if (!ambiente.pronto())
        return recusa_ambiente(ambiente);
    // A blank or space-only creditor identification counts as missing and is refused with status 4
    // before any line is read.
    if (ambiente.empresa.id_cred.trimmed().isEmpty())
        return falha(saida_nao_executado, QStringLiteral("a empresa activa ") +
                                              escapa(ambiente.empresa.designacao) +
                                              QStringLiteral(" não tem identificação de credor"));

    sdd::TransferenciaRad run(caminho, ambiente.empresa);
    // Progress only where someone watches: a terminal.
    if (isatty(STDERR_FILENO))
        run.define_progresso(
            [](const sdd::ContadoresRad& c) {
                // The leading carriage return rewrites the same terminal line on each update
                // instead of adding lines.
                escreve(stderr, QStringLiteral("\r%1 linhas: %2 novos, %3 alterados, %4 não transferidos")
                                    .arg(c.linhas)
                                    .arg(c.novos)
                                    .arg(c.alterados)
                                    .arg(c.nao_transferidos));
                std::fflush(stderr);
            },
            200);
    const sdd::FimTransferencia fim = run.TransfereDados(*ambiente.bd);
    // Ends the progress line so the counters start on a line of their own; written only when
    // progress was.
    if (isatty(STDERR_FILENO))
        escreve(stderr, QStringLiteral("\n"));
    switch (fim) {
    case sdd::FimTransferencia::SemFicheiro:
        return falha(saida_ilegivel,
                     QStringLiteral("o ficheiro ") + escapa(caminho) + QStringLiteral(" não existe"));
    case sdd::FimTransferencia::FicheiroInvalido:
        // Status 3 with no counters and no message written here.
        return saida_ilegivel;
    // Counters are still printed so that what reached the database before the failure can be seen;
    // status 4.
    case sdd::FimTransferencia::FalhaBaseDados:
        escreve(stdout, texto_contadores(run.contadores()));
        return saida_nao_executado;
    case sdd::FimTransferencia::CredorAlheio:
        escreve(stdout, texto_contadores(run.contadores()));
        return saida_com_errados;
    case sdd::FimTransferencia::Concluida:
    // A cancelled run is reported exactly like a completed one: counters, then the status from
    // nao_transferidos.
    case sdd::FimTransferencia::Cancelada:
        break;
    }
    escreve(stdout, texto_contadores(run.contadores()));
    // For example 10 lines with 2 not transferred gives status 1; 0 not transferred gives 0.
    return run.contadores().nao_transferidos > 0 ? saida_com_errados : saida_ok;
}

} // namespace quorvel::cli
