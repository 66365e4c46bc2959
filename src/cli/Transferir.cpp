/*
 * Runs the "transferir" command. It takes one path, checks that it names a readable file, prepares
 * an environment with a required database and runs db::TransferenciaBD from that file into the
 * main database. Output is the line naming the copy of the main database, then one line per table
 * result. Progress is written to standard error only when that is a terminal.
 */
#include "cli/Transferir.h"

#include "app/Estado.h"
#include "cli/Ambiente.h"
#include "cli/CliInterface.h"
#include "cli/Saida.h"
#include "cli/Validar.h"
#include "db/clsBaseDados.h"
#include "db/TransferenciaBD.h"

#include <QFileInfo>

#include <unistd.h>

namespace quorvel::cli {

namespace {

int falha(int saida, const QString& texto) {
    escreve(stderr, QStringLiteral("quorvel-cli: ") + texto + u'\n');
    return saida;
}

} // namespace

int comando_transferir(const QStringList& args) {
    QStringList resto = args;
    // A leading "--" lets a path starting with '-' through; without it such a word is refused as
    // an unknown option.
    if (!resto.isEmpty() && resto.first() == QLatin1String("--"))
        resto.removeFirst();
    else if (!resto.isEmpty() && resto.first().startsWith(u'-'))
        return erro_uso(QStringLiteral("opção desconhecida em transferir: ") + resto.first());
    if (resto.size() != 1 || resto.first().isEmpty())
        return erro_uso(QStringLiteral("transferir precisa de BASE_ANTIGA"));
    // The path as given: the older network's names follow what it says ("QTL.MDB").
    const QString caminho = resto.first();

    SessaoSemPerguntas sessao;
    const QFileInfo info(caminho);
    // One check covers a missing file, a directory and an unreadable file; exists() only chooses
    // the wording, and each case gives status 3.
    if (!info.isFile() || !info.isReadable())
        return falha(saida_ilegivel, QStringLiteral("o ficheiro ") + escapa(caminho) +
                                         (info.exists() ? QStringLiteral(" não pode ser lido")
                                                        : QStringLiteral(" não existe")));

    const Ambiente ambiente = prepara_ambiente({.tabelas = false, .base_dados = BaseDados::Obrigatoria});
    if (!ambiente.pronto())
        return recusa_ambiente(ambiente);

    db::TransferenciaBD run(caminho, ambiente.empresa);
    if (isatty(STDERR_FILENO))
        run.define_progresso([](const QString& tabela, qint64 feitos, qint64 total) {
            if (tabela.isEmpty())
                return;
            escreve(stderr, QStringLiteral("\r%1: %2 de %3").arg(tabela).arg(feitos).arg(total));
            if (feitos == total)
                escreve(stderr, QStringLiteral("\n"));
            std::fflush(stderr);
        });
    switch (run.executa(*ambiente.bd, app::estado().base_dados_terminal)) {
    case db::FimTransferenciaBD::Ilegivel:
        return falha(saida_ilegivel, QStringLiteral("nada foi transferido de ") + escapa(caminho) +
                                         QStringLiteral(": ") + run.erro());
    // The old database path names the database currently in use, so there is nothing to transfer;
    // status 3.
    case db::FimTransferenciaBD::MesmaBase:
        return falha(saida_ilegivel, QStringLiteral("o ficheiro ") + escapa(caminho) +
                                         QStringLiteral(" é a Base de Dados actual"));
    // Status 4: the copy of the main database failed, so the transfer did not start.
    case db::FimTransferenciaBD::SemCopiaSeguranca:
        return falha(
            saida_nao_executado,
            QStringLiteral("não foi possível copiar a Base de Dados actual antes da transferência (") +
                run.erro() + QStringLiteral("); nada foi transferido"));
    case db::FimTransferenciaBD::Concluida:
        break;
    }
    // The copy's name comes first so that it is the first line whatever the table results are.
    QString saida = escapa(run.linha_copia()) + u'\n';
    for (const auto& r : run.resultados())
        saida += escapa(db::texto_resultado(r)) + u'\n';
    escreve(stdout, saida);
    // Status 1 when any table's copy failed, even though the other tables were kept.
    return run.alguma_falhou() ? saida_com_errados : saida_ok;
}

} // namespace quorvel::cli
