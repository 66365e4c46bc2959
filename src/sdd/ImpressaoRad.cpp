/*
 * Prints the detail listing of a RAD file. imprime_detlh_rad first refuses a file with control
 * bytes. It then stages a heading and one listing line per RAD line through EncenacaoRelatorio and
 * runs the listing template. linha_listagem_rad picks ten of the fields that corta_linha_rad cuts
 * out of a line.
 */
#include "sdd/ImpressaoRad.h"

#include "app/Destino.h"
#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "db/clsBaseDados.h"
#include "files/Caminhos.h"
#include "reports/ModeloRelatorio.h"
#include "reports/Relatorios.h"
#include "sdd/ContaRegistos.h"
#include "sdd/LeitorLinhas.h"
#include "sdd/LinhaRad.h"

#include <QFile>

namespace quorvel::sdd {

namespace {

const QString rotina = QStringLiteral("imprime_detlh_rad");
// The heading columns hold 100 characters.
constexpr qsizetype largura_cabecalho = 100;

void falha(int numero, const QString& texto) {
    reports::falha_impressao(rotina, numero, texto);
}

} // namespace

QString linha_listagem_rad(QByteArrayView linha) {
    const QStringList campos = corta_linha_rad(linha);
    QString t = QStringLiteral("  ");
    // A line may be shorter than a full one, but missing fields come back empty, so each of the
    // ten still adds its two blanks.
    for (int i :
         {campo_rad::orig_act, campo_rad::id_cred, campo_rad::codban, campo_rad::num_aut, campo_rad::seq_act,
          campo_rad::codoper, campo_rad::mont_max, campo_rad::codmoeda, campo_rad::dt_lim, campo_rad::nibdev})
        t += campos[i] + QStringLiteral("  ");
    return t;
}

int imprime_detlh_rad(const QString& caminho, reports::DestinoRelatorio& destino) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        falha(reports::erro_dados_relatorio,
              caminho + QStringLiteral(": ") + app::em_portugues(f.errorString()));
        return 0;
    }
    std::optional<qint64> controlo;
    QString erro;
    // The file is scanned for control bytes before anything is staged. A binary file is only shown
    // to the user, not logged, and gives 0.
    if (!procura_controlo(caminho, controlo, erro)) {
        falha(reports::erro_dados_relatorio, caminho + QStringLiteral(": ") + erro);
        return 0;
    }
    if (controlo) {
        app::mostra_mensagem(0, texto_ficheiro_binario(files::busca_nome_fich(caminho), *controlo), 1);
        return 0;
    }
    db::clsBaseDados bd;
    if (!reports::abre_report(bd))
        return 1;

    reports::EncenacaoRelatorio enc(bd);
    enc.comeca();
    const QString nome = files::busca_nome_fich(caminho);
    enc.cabecalho(
        {QStringLiteral("cab1"), QStringLiteral("cab3"), QStringLiteral("cab4"), QStringLiteral("cab9"),
         QStringLiteral("cab10")},
        {QStringLiteral(" Detalhe de Ficheiro RAD Transferido "),
         (QStringLiteral("    Nome: ") + nome).left(largura_cabecalho),
         QStringLiteral("    Número de Registos: ") + QString::number(Conta_Registos(caminho)),
         QStringLiteral(" Orig  Id    Cod       Num      Seq Cod     Mont       Cod    Dt            Nib "),
         QStringLiteral(" Act  Cred   Ban       Aut      Act Oper    Max       Moeda   Lim           Dev ")});
    // Keeping one byte more than a full line is enough: longer lines are recognised only by
    // comprimento and are skipped.
    LeitorLinhas leitor(f, tamanho_linha_rad + 1);
    // Empty lines and lines longer than tamanho_linha_rad are skipped but counted, so n stays the
    // line's number in the file.
    for (int n = 1; leitor.proxima(); ++n)
        if (leitor.comprimento() >= 1 && leitor.comprimento() <= tamanho_linha_rad)
            enc.linha(n, linha_listagem_rad(leitor.linha()));
    enc.conclui();
    // A read error found after staging still stops the print with 0.
    if (!leitor.erro().isEmpty()) {
        falha(reports::erro_dados_relatorio, caminho + QStringLiteral(": ") + leitor.erro());
        return 0;
    }
    if (const int n =
            reports::executa_relatorio(reports::caminho_modelo(reports::modelo_listagem), destino, erro);
        n != 0) {
        falha(n, erro);
        return 0;
    }
    return 1;
}

} // namespace quorvel::sdd
