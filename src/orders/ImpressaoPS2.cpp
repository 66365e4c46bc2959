/*
 * Prints an order file's covering letter and its detail listings by staging rows in a report
 * transaction and then running the matching report template, and reads a PS2 file's header and
 * total records into the DadosImpressao those printers take. dados_de_ficheiro turns the header
 * date into yyyy-MM-dd, the form imprime_carta_psc and the order screens' listing require; a raw
 * date it could not read makes them fail with error 13. The two listings share one routine and
 * differ only in wording and layout. Each printer returns 1 once its report has run and 0 when it
 * stops with a message.
 */
#include "orders/ImpressaoPS2.h"

#include "app/Destino.h"
#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "db/clsBaseDados.h"
#include "files/Caminhos.h"
#include "files/RegistoPS2.h"
#include "reports/ModeloRelatorio.h"
#include "reports/Relatorios.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace quorvel::orders {
namespace {

// Error number of a processing date that is not a date.
constexpr int erro_data_invalida = 13;

// Row limit of the operation-code search.
constexpr int maximo_linhas_codope = 499;

// Text after the first "." of the file name: "cob", "for", "sal" or anything else.
QString tipo_ficheiro(const QString& caminho) {
    // Only the file name is searched, so a dot in a folder of the path never counts. Everything
    // after the first dot is kept: "x.cob" gives "cob", "x.2.cob" gives "2.cob", which is neither
    // kind.
    const QString nome = files::busca_nome_fich(caminho);
    const qsizetype ponto = nome.indexOf(u'.');
    return ponto < 0 ? QString() : nome.mid(ponto + 1);
}

bool e_pagamento(const QString& tipo) {
    return tipo == QLatin1String("for") || tipo == QLatin1String("sal");
}
bool e_cobranca(const QString& tipo) {
    return tipo == QLatin1String("cob");
}

QString brancos(int n) {
    return QString(n, u' ');
}

// An amount in cents as a plain number, whatever the machine's language: a decimal comma and
// no trailing decimal zeros ("1234,5", "7").
QString numero_de_centimos(qint64 centimos) {
    // The cents come as a comma text and lose only their trailing zeros: 123450 gives "1234,50"
    // and then "1234,5", 700 gives "7,00" and then "7", 1010 gives "10,10" and then "10,1".
    QString t = app::texto_de_centimos(centimos);
    if (t.endsWith(QLatin1String(",00")))
        t.chop(3);
    else if (t.endsWith(u'0'))
        t.chop(1);
    return t;
}

// The heading's file line fits its column (100 characters): a long path keeps its end, where
// the file name is, behind "...".
QString nome_cabecalho(const QString& rotulo, const QString& caminho) {
    constexpr qsizetype largura = 100;
    const QString t = rotulo + caminho;
    if (t.size() <= largura)
        return t;
    // The cut keeps the line at exactly 100 characters: a label of 11 and a path of 150 give the
    // label, "..." and the path's last 86 characters.
    return rotulo + QStringLiteral("...") + caminho.right(largura - rotulo.size() - 3);
}

} // namespace

QString nib_impresso(const QString& banco, const QString& balcao, const QString& conta) {
    // Only the account's last 11 characters are printed, and the check digits are computed from
    // bank, branch and those 11 rather than read from the file.
    const QString c11 = conta.right(11);
    return banco + u'-' + balcao + u'-' + c11 + u'-' + banking::calcula_nib(banco + balcao + c11);
}

QString descricao_codope(const QString& codope, const QString& tipo, const QString& alternativa) {
    const QStringList& tabela = app::estado().tabela_codope;
    // With no table loaded there is no description at all, not even the payment or collection
    // fallback below.
    if (tabela.isEmpty())
        return {};
    const qsizetype n = std::min<qsizetype>(tabela.size(), maximo_linhas_codope);
    // The first row whose first two characters equal the code wins, and rows past the limit are
    // never looked at.
    for (qsizetype i = 0; i < n; ++i)
        if (tabela[i].left(2) == codope)
            return tabela[i].mid(2).trimmed();
    if (e_pagamento(tipo))
        return QStringLiteral("Ficheiro de Pagamentos");
    if (e_cobranca(tipo))
        return QStringLiteral("Ficheiro de Cobranças");
    return alternativa;
}

QString linha_listagem(const QByteArray& registo) {
    const auto campo = [&](qsizetype inicio, qsizetype comprimento) {
        return app::de_cp1252(files::campo_ps2(registo, inicio, comprimento));
    };
    // The columns come from fixed offsets of the record: bank 10, branch 14, account 18 (the two
    // characters at 29 are skipped), then 31, 44 and 64. The last two fields are trimmed and
    // right-aligned, and each field is decoded from CP1252 on its own.
    return u' ' + campo(10, 4) + brancos(6) + campo(14, 4) + brancos(5) + campo(18, 11) + brancos(5) +
           campo(31, 13) + brancos(2) + campo(44, 20).trimmed().rightJustified(20, u' ') + brancos(3) +
           campo(64, 15).trimmed().rightJustified(15, u' ');
}

int imprime_carta_psc(DadosImpressao& d, reports::DestinoRelatorio& destino) {
    const QString rotina = QStringLiteral("imprime_carta_psc");
    db::clsBaseDados bd;
    if (!reports::abre_report(bd))
        return 1;
    // Only a trimmed yyyy-MM-dd date is taken, the form dados_de_ficheiro writes.
    const QDate data = QDate::fromString(d.data.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!data.isValid()) {
        reports::falha_impressao(rotina, erro_data_invalida, QStringLiteral("Data de processamento inválida: ") + d.data);
        return 0;
    }
    // The letter's wording is the network's own, in its template.
    QString erro;
    const auto modelo = reports::le_modelo(reports::caminho_modelo(reports::modelo_carta), erro);
    if (!modelo || modelo->carta.empty()) {
        if (modelo)
            erro = QStringLiteral("Modelo de relatório sem o texto da carta: ") + modelo->ficheiro;
        reports::falha_impressao(rotina, reports::erro_modelo_relatorio, erro);
        return 0;
    }

    const QString tipo = tipo_ficheiro(d.ficheiro);
    const QString& caminho = d.ficheiro;
    // The fallback description here is the text after the last dot of the whole path, which can
    // differ from tipo, taken after the first dot of the name.
    const qsizetype ponto = caminho.lastIndexOf(u'.');
    reports::CamposCarta campos;
    campos.nib = nib_impresso(d.banco, d.balcao, d.conta);
    campos.total = app::texto_de_centimos(d.total_centimos);
    campos.ficheiro = files::busca_nome_fich(caminho);
    campos.codope = d.codope;
    campos.descricao = descricao_codope(d.codope, tipo, ponto < 0 ? QString() : caminho.mid(ponto + 1));
    campos.nome = d.nome;
    campos.registos = QString::number(d.detalhes);
    campos.data = data.toString(QStringLiteral("yyyy-MM-dd"));
    // A file of neither kind still prints, with the template's variant for no kind.
    const reports::VarianteCarta variante = e_cobranca(tipo)    ? reports::VarianteCarta::cobranca
                                            : e_pagamento(tipo) ? reports::VarianteCarta::pagamento
                                                                : reports::VarianteCarta::nenhuma;

    reports::EncenacaoRelatorio enc(bd);
    enc.comeca();
    // The letter has no heading fields; its heading row holds none (an empty text is refused
    // by the table).
    enc.cabecalho({QStringLiteral("cab1")}, {QString()});
    for (const auto& [n, texto] : reports::linhas_carta(*modelo, variante, campos))
        enc.linha(n, texto);

    // The letter prints the count it was given; the listing that follows prints the file's.
    const auto registos = banking::numero_registos_ficheiro(files::tamanho_linha_ps2, caminho);
    if (!registos)
        return 1; // the count has told why; the transaction goes with bd
    // The count includes the header and total records: a file of 12 records gives 10 details.
    // d.detalhes is only reset after the letter's lines have been staged with the value it came
    // with.
    d.detalhes = *registos - 2;
    enc.conclui();

    // The report runs only after the staged rows are concluded, and any failure is reported under
    // this routine's name with the report's own number.
    if (const int n = reports::executa_relatorio(*modelo, destino, erro); n != 0) {
        reports::falha_impressao(rotina, n, erro);
        return 0;
    }
    return 1;
}

namespace {

// The two listings differ only in the heading row's wording, the date and total forms and the
// number of the final empty line: the order screens' (editor false) and the editor's.
int imprime_listagem(const DadosImpressao& d, bool editor, reports::DestinoRelatorio& destino) {
    // The two listings log their failures under different routine names.
    const QString rotina = editor ? QStringLiteral("imprime_detlhps2") : QStringLiteral("imprime_detlh_ps2");
    if (!QFileInfo(d.ficheiro).isFile()) {
        // Both listings show the same text.
        app::mostra_mensagem(999, QStringLiteral("FUNCAO imprime_detlh_ps2: NAO EXISTE FICHEIRO ."), 1);
        // The message shown is a general apology: the log keeps which file was missing.
        app::regista_log(QStringLiteral("FUNCAO imprime_detlh_ps2: NAO EXISTE FICHEIRO . ") + d.ficheiro);
        return 0;
    }
    // When the count fails it has already reported why; the listing then just stops.
    const auto registos = banking::numero_registos_ficheiro(files::tamanho_linha_ps2, d.ficheiro);
    if (!registos)
        return 0;
    const qint64 n_registos = *registos;
    if (n_registos == 0) {
        app::mostra_mensagem(0, QStringLiteral("Não há elementos a imprimir."), 1);
        return 0;
    }
    db::clsBaseDados bd;
    if (!reports::abre_report(bd))
        return 1;
    const QDate data = QDate::fromString(d.data.trimmed(), QStringLiteral("yyyy-MM-dd"));
    // The editor's listing does not require a valid date, because it prints the typed text as it
    // stands.
    if (!editor && !data.isValid()) {
        reports::falha_impressao(rotina, erro_data_invalida, QStringLiteral("Data de processamento inválida: ") + d.data);
        return 0;
    }
    QFile f(d.ficheiro);
    if (!f.open(QIODevice::ReadOnly)) {
        reports::falha_impressao(rotina, reports::erro_dados_relatorio, app::em_portugues(f.errorString()));
        return 0;
    }
    const QByteArray bytes = f.readAll();
    f.close();

    reports::EncenacaoRelatorio enc(bd);
    enc.comeca();
    const QString tipo = tipo_ficheiro(d.ficheiro);
    const QStringList colunas{QStringLiteral("cab1"), QStringLiteral("cab2"), QStringLiteral("cab3"),
                              QStringLiteral("cab4"), QStringLiteral("cab5"), QStringLiteral("cab6"),
                              QStringLiteral("cab7"), QStringLiteral("cab8"), QStringLiteral("cab10")};
    // The order screens' heading puts a blank before each colon; the editor's does not.
    const QString dois = editor ? QStringLiteral(": ") : QStringLiteral(" : ");
    // The editor pads the account to 11 digits: " 123" becomes "00000000123". The order screens
    // pass the account whole, and nib_impresso then takes its last 11 characters.
    const QString conta = editor ? d.conta.right(11).trimmed().rightJustified(11, u'0') : d.conta;
    // Nine texts for the nine heading columns; there is no cab9.
    const QStringList textos{
        QStringLiteral("Detalhe de Ficheiro PS2 criado"),
        nome_cabecalho(QStringLiteral("    Nome") + dois, d.ficheiro),
        QStringLiteral("    Código Operação") + dois + d.codope + QStringLiteral(" - ") +
            descricao_codope(d.codope, tipo, tipo),
        QStringLiteral("    Conta Ordenante") + dois + nib_impresso(d.banco, d.balcao, conta),
        QStringLiteral("    Nome Ordenante") + dois + d.nome,
        QStringLiteral("    Número de Registos") + dois + QString::number(d.detalhes),
        QStringLiteral("    Importância total") + dois +
            (editor ? app::texto_de_centimos(d.total_centimos) : numero_de_centimos(d.total_centimos)) +
            QStringLiteral(" ") + d.moeda,
        QStringLiteral("    Data de Processamento") + dois +
            (editor ? d.data.trimmed() : data.toString(QStringLiteral("yyyy-MM-dd"))),
        editor ? QStringLiteral(" Banco    Balcão    Número Conta     Importância        Referência 1       "
                                "Referência 2    ")
               : QStringLiteral(" Banco    Balcão    Número Conta     Importância       Referência 1        "
                                "Referência 2    ")};
    enc.cabecalho(colunas, textos);
    // Record 1 is the header and the last is the total, so only the detail records are listed:
    // with 5 records, rows 2, 3 and 4.
    for (qint64 n = 2; n <= n_registos - 1; ++n) {
        // Each record begins at a whole line's offset, but only the record's length is taken.
        const QByteArray registo = bytes.mid((n - 1) * files::tamanho_linha_ps2, files::tamanho_registo_ps2);
        enc.linha(static_cast<int>(n), linha_listagem(registo).left(150));
    }
    // The closing empty line's number depends on the caller: with 5 records it is row 5 for the
    // order screens and row 6 for the editor.
    enc.linha(static_cast<int>(editor ? n_registos + 1 : n_registos), QStringLiteral(""));
    enc.conclui();

    QString erro;
    if (const int n =
            reports::executa_relatorio(reports::caminho_modelo(reports::modelo_listagem), destino, erro);
        n != 0) {
        reports::falha_impressao(rotina, n, erro);
        return 0;
    }
    return 1;
}

} // namespace

int imprime_detlh_ps2(const DadosImpressao& d, reports::DestinoRelatorio& destino) {
    return imprime_listagem(d, false, destino);
}

int imprime_detlhps2(const DadosImpressao& d, reports::DestinoRelatorio& destino) {
    return imprime_listagem(d, true, destino);
}

bool dados_de_ficheiro(const QString& caminho, DadosImpressao& d, QString& erro) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Não é possível ler o ficheiro ") + caminho + QStringLiteral(": ") +
               app::em_portugues(f.errorString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    // A file is taken only when it is made of whole lines, has at least a header and a total, and
    // starts with "PS2"; an empty file, or one with a partial last line, is refused.
    if (bytes.size() < 2 * files::tamanho_linha_ps2 || bytes.size() % files::tamanho_linha_ps2 != 0 ||
        !bytes.startsWith("PS2")) {
        erro = QStringLiteral("O ficheiro ") + caminho + QStringLiteral(" não é um ficheiro PS2.");
        return false;
    }
    const QByteArray cab = bytes.left(files::tamanho_registo_ps2);
    // The total is read from the last line, whatever lies between it and the header.
    const QByteArray fim = bytes.mid(bytes.size() - files::tamanho_linha_ps2, files::tamanho_registo_ps2);
    const auto c = files::le_cabecalho_ps2(cab);
    const auto t = files::le_total_ps2(fim);
    d.ficheiro = caminho;
    d.banco = app::de_cp1252(c.banco);
    d.balcao = app::de_cp1252(c.balcao);
    d.conta = app::de_cp1252(c.conta);
    d.codope = app::de_cp1252(c.codope);
    d.moeda = app::de_cp1252(c.moeda);
    d.nome = files::nome_cabecalho_ps2(cab);
    const QDate data = QDate::fromString(app::de_cp1252(c.data), QStringLiteral("yyyyMMdd"));
    // An unreadable date is kept as the raw header text, so the order screens' listing and the
    // letter refuse it later.
    d.data = data.isValid() ? data.toString(QStringLiteral("yyyy-MM-dd")) : app::de_cp1252(c.data);
    // The count and the total both come from the total record, not from counting or adding the
    // details.
    d.detalhes = files::valor_digitos_ps2(t.quantidade);
    d.total_centimos = files::valor_digitos_ps2(t.total);
    return true;
}

} // namespace quorvel::orders
