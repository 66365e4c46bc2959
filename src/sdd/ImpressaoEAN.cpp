/*
 * Prints EAN files as reports. Each print opens the report database, stages heading fields and
 * numbered lines through EncenacaoRelatorio (comeca, cabecalho, linha, conclui, in that order),
 * and then runs a template on the chosen destination. The covering letter takes its text from the
 * letter template and fills in the file's name and record count. The detail listing reads the file
 * and formats each record with linha_listagem_ean.
 */
#include "sdd/ImpressaoEAN.h"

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

#include <QFile>

namespace quorvel::sdd {

namespace {

QString brancos(int n) {
    return QString(n, u' ');
}

} // namespace

// Drops the record's first character and spaces out five fields: characters 1-6, 7-27, 28-38,
// 39-58 and 59. A 60-character record gives 3+6+5+21+4+11+4+20+7+1 = 82 characters; a shorter
// record gives shorter or empty fields.
QString linha_listagem_ean(const QString& r) {
    return brancos(3) + r.mid(1, 6) + brancos(5) + r.mid(7, 21) + brancos(4) + r.mid(28, 11) + brancos(4) +
           r.mid(39, 20) + brancos(7) + r.mid(59, 1);
}

int imprime_carta_ean(const QString& ficheiro, reports::DestinoRelatorio& destino) {
    const QString rotina = QStringLiteral("imprime_carta_ean");
    db::clsBaseDados bd;
    if (!reports::abre_report(bd))
        return 1;
    QString erro;
    const auto modelo = reports::le_modelo(reports::caminho_modelo(reports::modelo_carta), erro);
    // A template without the letter's text is a failure of its own, named with the template's
    // file; a template that could not be read keeps le_modelo's reason.
    if (!modelo || modelo->carta_ean.empty()) {
        if (modelo)
            erro = QStringLiteral("Modelo de relatório sem o texto da carta EAN: ") + modelo->ficheiro;
        reports::falha_impressao(rotina, reports::erro_modelo_relatorio, erro);
        return 0;
    }
    reports::CamposCarta campos;
    campos.ficheiro = files::busca_nome_fich(ficheiro);
    campos.registos = QString::number(Conta_Registos(ficheiro));

    reports::EncenacaoRelatorio enc(bd);
    enc.comeca();
    // The letter has no heading fields; its heading row holds none.
    enc.cabecalho({QStringLiteral("cab1")}, {QString()});
    for (const auto& [n, texto] : reports::linhas_carta_ean(*modelo, campos))
        enc.linha(n, texto);
    enc.conclui();

    if (const int n = reports::executa_relatorio(*modelo, destino, erro); n != 0) {
        reports::falha_impressao(rotina, n, erro);
        return 0;
    }
    return 1;
}

int imprime_detlh_ean(const QString& ficheiro, reports::DestinoRelatorio& destino) {
    const QString rotina = QStringLiteral("imprime_detlh_ean");
    db::clsBaseDados bd;
    if (!reports::abre_report(bd))
        return 1;
    QFile f(ficheiro);
    if (!f.open(QIODevice::ReadOnly)) {
        reports::falha_impressao(rotina, reports::erro_dados_relatorio, app::em_portugues(f.errorString()));
        return 0;
    }
    const QString texto = app::de_cp1252(f.readAll());
    f.close();
    // Lines as the file has them (CR LF, or a lone CR or LF), numbered from 1.
    QStringList linhas = texto.split(QStringLiteral("\r\n"));
    // The CR LF ending the last line leaves an empty last piece, which is dropped so it is not
    // counted.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();

    reports::EncenacaoRelatorio enc(bd);
    enc.comeca();
    enc.cabecalho(
        {QStringLiteral("cab1"), QStringLiteral("cab3"), QStringLiteral("cab4"), QStringLiteral("cab9"),
         QStringLiteral("cab10")},
        {QStringLiteral("Detalhe de Ficheiro EAN criado"), QStringLiteral("    Nome: ") + ficheiro,
         QStringLiteral("    Número de Registos: ") + QString::number(Conta_Registos(ficheiro)),
         QStringLiteral(" Identificação         NIB               Número           Referência           "
                        "Origem "),
         QStringLiteral("    Credor           Devedor           Autorização          Devedor          "
                        "Referência ")});
    int n = 0;
    for (const QString& linha : linhas) {
        ++n;
        // Pieces of 2 characters or fewer are not printed but still take a number, so each printed
        // line keeps its position in the file.
        if (linha.size() > 2)
            enc.linha(n, linha_listagem_ean(linha));
    }
    enc.linha(n + 2, QStringLiteral(""));
    enc.conclui();

    QString erro;
    if (const int r =
            reports::executa_relatorio(reports::caminho_modelo(reports::modelo_listagem), destino, erro);
        r != 0) {
        reports::falha_impressao(rotina, r, erro);
        return 0;
    }
    return 1;
}

} // namespace quorvel::sdd
