#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "db/Esquema.h"
#include "orders/ImpressaoPS2.h"
#include "reports/ModeloRelatorio.h"
#include "reports/Relatorios.h"
#include "reports/Renderizador.h"
#include "support/FicheirosTeste.h"
#include "support/Fixture.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

namespace quorvel::reports {
namespace {

using namespace orders;

using app::estado;

// Record of 80 bytes plus CR LF, padded with "0" like the writers pad them.
QByteArray registo(QByteArray r) {
    while (r.size() < 80)
        r.append('0');
    return r.left(80) + "\r\n";
}

QByteArray nib(const QByteArray& banco, const QByteArray& balcao, const QByteArray& conta) {
    return banco + balcao + conta +
           banking::calcula_nib(QString::fromLatin1(banco + balcao + conta)).toLatin1();
}

// A small fixed order: two suppliers, one of them with an apostrophe in its references.
QByteArray ordem_fixa() {
    QByteArray f = registo("PS2101000" + nib("0901", "0001", "00012345678") + "EUR20261210" +
                           QByteArray("D'ALMEIDA & FILHOS").leftJustified(20, ' '));
    f += registo("PS2201000" + nib("0035", "0001", "00000001000") + "0000000123450" +
                 QByteArray("FACT 2026/17").leftJustified(20, ' ') +
                 QByteArray("D'OLIVEIRA").leftJustified(15, ' ') + "00");
    f += registo("PS2201000" + nib("0033", "0123", "00000452311") + "0000000000005" +
                 QByteArray("").leftJustified(20, ' ') + QByteArray("X").leftJustified(15, ' ') + "00");
    f += registo("PS2901000000000" + QByteArray("2").rightJustified(14, '0') +
                 QByteArray("123455").rightJustified(13, '0'));
    return f;
}

class Reports : public testes::QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
        estado().rede_activa = QStringLiteral("VRZ");
        db::manutencaodeBD();
        banking::CARREGA_CODOPE();
    }
    void TearDown() override {
        QLocale::setDefault(m_locale);
        QuorvelTest::TearDown();
    }

    // A PS2 file in the temporary folder and what the order screen would print of it.
    DadosImpressao dados(const QString& nome, const QByteArray& bytes) {
        const QString caminho = bd(nome);
        escreve(caminho, bytes);
        DadosImpressao d;
        QString erro;
        EXPECT_TRUE(dados_de_ficheiro(caminho, d, erro)) << erro.toStdString();
        return d;
    }

    // The staged rows, read back straight from the report database.
    std::vector<std::pair<int, QString>> linhas_encenadas() const {
        std::vector<std::pair<int, QString>> r;
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("teste_report"));
        db.setDatabaseName(estado().base_dados_report);
        if (db.open()) {
            QSqlQuery q(QStringLiteral("select nlinha, detalhe from tmpdet1 order by nlinha"), db);
            while (q.next())
                r.emplace_back(q.value(0).toInt(), q.value(1).toString());
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("teste_report"));
        return r;
    }
    QStringList cabecalho_encenado() const {
        QStringList r;
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("teste_report"));
        db.setDatabaseName(estado().base_dados_report);
        if (db.open()) {
            QSqlQuery q(QStringLiteral("select * from tmpcab1"), db);
            while (q.next())
                for (int i = 0; i < colunas_cabecalho; ++i)
                    r << q.value(i).toString();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("teste_report"));
        return r;
    }
    static QString linha_de(const std::vector<std::pair<int, QString>>& linhas, int n) {
        for (const auto& [numero, texto] : linhas)
            if (numero == n)
                return texto;
        return QStringLiteral("<sem linha %1>").arg(n);
    }

    DestinoPdf pdf;
    QLocale m_locale;
};

// --- templates ---------------------------------------------------------------------------

TEST(ReportTemplate, ReadsKeysFontsAndRepeatedLines) {
    QString erro;
    const auto m =
        interpreta_modelo(QStringLiteral("# nota\r\npagina = A3\norientacao = paisagem\n"
                                         "margens = 10 20 30 40\nfonte_corpo = DejaVu Sans Mono, 8.5\n"
                                         "fonte_titulo = DejaVu Sans, 14, negrito\ntitulo = {cab1}\n"
                                         "cabecalho =    Nome: {cab2}\ncabecalho = {cab3}\n"
                                         "colunas = {cab10}\nrodape = Página {pagina} de {paginas}\n"),
                          QStringLiteral("X.RPT"), erro);
    ASSERT_TRUE(m) << erro.toStdString();
    EXPECT_EQ(m->pagina, QStringLiteral("A3"));
    EXPECT_TRUE(m->paisagem);
    EXPECT_EQ(m->margem_esquerda, 10);
    EXPECT_EQ(m->margem_fundo, 40);
    EXPECT_EQ(m->fonte_corpo.pontos, 8.5);
    EXPECT_FALSE(m->fonte_corpo.negrito);
    EXPECT_TRUE(m->fonte_titulo.negrito);
    // One blank after "=" is dropped; the indentation that follows is the template's own.
    EXPECT_EQ(m->cabecalhos, (QStringList{QStringLiteral("   Nome: {cab2}"), QStringLiteral("{cab3}")}));
    EXPECT_EQ(m->colunas, QStringList{QStringLiteral("{cab10}")});
}

TEST(ReportTemplate, MalformedLinesAreRefusedNamingFileAndLine) {
    struct Caso {
        const char* texto;
        const char* motivo;
    };
    const Caso casos[] = {
        {"pagina = A4\ntitulo {cab1}\n", "linha 2: falta \"=\""},
        {"cor = azul\n", "linha 1: chave desconhecida \"cor\""},
        {"fonte_corpo = DejaVu Sans Mono\n", "linha 1: fonte é"},
        {"fonte_corpo = DejaVu Sans Mono, grande\n", "linha 1: fonte é"},
        {"fonte_corpo = DejaVu Sans Mono, 9, italico\n", "linha 1: fonte é"},
        {"fonte_fundo = DejaVu Sans, 9\n", "linha 1: chave desconhecida \"fonte_fundo\""},
        {"margens = 10 10 10\n", "linha 1: margens"},
        {"pagina = A5\n", "linha 1: tamanho de página desconhecido \"A5\""},
        {"orientacao = deitado\n", "linha 1: orientação"},
        {"\n\ncabecalho = {cab11}\n", "linha 3: campo desconhecido"},
        {"titulo = {cab1\n", "linha 1: campo desconhecido"},
        {"margens = 80 10 80 10\n", "margens maiores que a página"},
    };
    for (const Caso& c : casos) {
        QString erro;
        const auto m =
            interpreta_modelo(QString::fromUtf8(c.texto), QStringLiteral("/app/VRZLST3.RPT"), erro);
        EXPECT_FALSE(m) << c.texto;
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Modelo de relatório inválido: /app/VRZLST3.RPT")))
            << erro.toStdString();
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << erro.toStdString();
    }
}

TEST_F(Reports, EveryNetworkHasBothDeliveredTemplatesAndTheyRead) {
    QFile ini(app("BANCOS.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    int redes = 0;
    for (const QByteArray& linha : ini.readAll().split('\n')) {
        const QString rede = QString::fromUtf8(linha).section(u'|', 0, 0).trimmed();
        if (rede.isEmpty())
            continue;
        ++redes;
        estado().rede_activa = rede;
        for (int numero : {modelo_carta, modelo_listagem}) {
            const QString caminho = caminho_modelo(numero);
            EXPECT_EQ(caminho.section(u'/', -1), rede == QLatin1String("QTL")
                                                     ? QStringLiteral("QTLRPT%1.RPT").arg(numero)
                                                     : rede + QStringLiteral("LST%1.RPT").arg(numero));
            QString erro;
            EXPECT_TRUE(le_modelo(caminho, erro)) << erro.toStdString();
        }
    }
    EXPECT_GE(redes, 2);
}

TEST_F(Reports, MissingTemplateIsReportedNamingTheFile) {
    QFile::remove(app("VRZLST2.RPT"));
    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    EXPECT_EQ(imprime_carta_psc(d, pdf), 0);
    EXPECT_TRUE(ultimo_de(ui.textos())
                    .endsWith(QStringLiteral("FUNCAO imprime_carta_psc : ERRO N. :%1 - Modelo de relatório "
                                             "não encontrado: %2")
                                  .arg(erro_modelo_relatorio)
                                  .arg(app("VRZLST2.RPT"))))
        << ultimo_de(ui.textos()).toStdString();
    EXPECT_TRUE(pdf.documentos().empty());
}

TEST_F(Reports, MalformedDeliveredTemplateIsReportedAndTheFileStays) {
    escreve(app("VRZLST3.RPT"), "titulo = {cab1}\nfonte_corpo = Mono\n");
    const QByteArray bytes = ordem_fixa();
    const auto d = dados(QStringLiteral("ORDEM.for"), bytes);
    EXPECT_EQ(imprime_detlh_ps2(d, pdf), 0);
    EXPECT_TRUE(ultimo_de(ui.textos()).contains(QStringLiteral("FUNCAO imprime_detlh_ps2 : ERRO N. :")));
    EXPECT_TRUE(ultimo_de(ui.textos()).contains(app("VRZLST3.RPT") + QStringLiteral(" (linha 2:")));
    EXPECT_EQ(le(d.ficheiro), bytes);
}

// --- staging -----------------------------------------------------------------------------

TEST_F(Reports, ReportDatabaseThatCannotBeOpenedPrintsNothingAndIsTriedAgain) {
    const QString report = estado().base_dados_report;
    estado().base_dados_report = bd("em_falta/report.mdb");
    EXPECT_EQ(abre_tabela_report(), 1);
    EXPECT_FALSE(estado().tabela_report_preparada);

    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    EXPECT_EQ(imprime_carta_psc(d, pdf), 1);
    EXPECT_EQ(imprime_detlh_ps2(d, pdf), 1);
    EXPECT_TRUE(pdf.documentos().empty());
    ASSERT_EQ(ui.textos().size(), 2);
    EXPECT_TRUE(
        ui.textos()[0].startsWith(QStringLiteral("Não é possível imprimir: a base de dados de relatórios ") +
                                  bd("em_falta/report.mdb")));

    estado().base_dados_report = report;
    EXPECT_EQ(abre_tabela_report(), 1);
    EXPECT_TRUE(estado().tabela_report_preparada);
}

TEST_F(Reports, ApostrophesAreStagedAndPrinted) {
    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    d.nome = QStringLiteral("D'Almeida & Filhos");
    ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1);
    const QStringList cab = cabecalho_encenado();
    ASSERT_EQ(cab.size(), colunas_cabecalho);
    EXPECT_EQ(cab[4], QStringLiteral("    Nome Ordenante : D'Almeida & Filhos"));
    EXPECT_TRUE(linha_de(linhas_encenadas(), 2).endsWith(QStringLiteral("     D'OLIVEIRA")));
    ASSERT_EQ(pdf.documentos().size(), 1u);
    EXPECT_EQ(pdf.documentos()[0].cabecalho[4], cab[4]);
}

TEST_F(Reports, PrintingTwiceKeepsOnlyTheSecondDocument) {
    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1);
    ASSERT_EQ(imprime_carta_psc(d, pdf), 1);
    const auto linhas = linhas_encenadas();
    ASSERT_EQ(linhas.size(), 43u); // 45 lines without 32 and 43
    EXPECT_EQ(linhas.front().second, QString(56, u' ') + QStringLiteral("Ao Banco Varzelim"));
    // The letter's heading row holds no field.
    EXPECT_EQ(cabecalho_encenado(), QStringList(colunas_cabecalho, QString()));
}

TEST_F(Reports, RefusedRowIsLoggedAndTheRestPrinted) {
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("recusa"));
        db.setDatabaseName(estado().base_dados_report);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("create trigger recusa before insert on tmpdet1 when new.nlinha = 3 "
                                  "begin select raise(abort, 'recusada'); end")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("recusa"));
    const auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1);
    const auto l = linhas_encenadas();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].first, 2);
    EXPECT_EQ(l[1].first, 4);
    ASSERT_EQ(pdf.documentos().size(), 1u);
    EXPECT_EQ(pdf.documentos()[0].linhas.size(), 2u);
    EXPECT_TRUE(linhas_log().join(u'\n').contains(QStringLiteral("Erro ao executar:<insert into tmpdet1")));
}

// --- the covering letter -----------------------------------------------------------------

TEST_F(Reports, LetterLinesFollowTheKindOfFile) {
    const QString nib =
        QStringLiteral("0901-0001-00012345678-") + banking::calcula_nib(u"0901000100012345678");
    struct Caso {
        const char* nome;
        QByteArray operacao;
        QString l8, l10, l12, l18;
    };
    const QString b7(7, u' ');
    const Caso casos[] = {
        {"ORDEM.for", "01",
         b7 + QStringLiteral("Queiram debitar o nosso NIB ") + nib + QStringLiteral(", para crédito das"),
         b7 + QStringLiteral("contas destinatárias, conforme suporte magnético em anexo, no valor total "),
         b7 + QStringLiteral("de (EUR):1234,50"),
         QStringLiteral("Código Operação: 01 - Pagamento a fornecedores")},
        {"SALARIO.sal", "77",
         b7 + QStringLiteral("Queiram debitar o nosso NIB ") + nib + QStringLiteral(", para crédito das"),
         b7 + QStringLiteral("contas destinatárias, conforme suporte magnético em anexo, no valor total "),
         b7 + QStringLiteral("de (EUR):1234,50"),
         QStringLiteral("Código Operação: 77 - Ficheiro de Pagamentos")},
        {"COBRA.cob", "77",
         b7 + QStringLiteral(
                  "Queiram debitar as contas incluídas no registo do ficheiro anexo, para crédito, do "),
         b7 + QStringLiteral("NIB ") + nib + QStringLiteral(", conforme suporte magnético em anexo, no"),
         b7 + QStringLiteral("valor total de (EUR):1234,50"),
         QStringLiteral("Código Operação: 77 - Ficheiro de Cobranças")},
        {"ORDEM.x.FOR", "77", {}, {}, {}, QStringLiteral("Código Operação: 77 - FOR")},
    };
    for (const Caso& c : casos) {
        auto d = dados(QString::fromUtf8(c.nome), testes::ficheiro_ps2(3, c.operacao));
        d.total = 1234.5;
        ASSERT_EQ(imprime_carta_psc(d, pdf), 1) << c.nome;
        const auto l = linhas_encenadas();
        EXPECT_EQ(linha_de(l, 8), c.l8) << c.nome;
        EXPECT_EQ(linha_de(l, 10), c.l10) << c.nome;
        EXPECT_EQ(linha_de(l, 12), c.l12) << c.nome;
        EXPECT_EQ(linha_de(l, 18), QString(15, u' ') + c.l18) << c.nome;
        EXPECT_EQ(linha_de(l, 16), QString(15, u' ') + QStringLiteral("Nome: ") + QString::fromUtf8(c.nome));
        EXPECT_EQ(linha_de(l, 20), QString(15, u' ') + QStringLiteral("Conta Ordenante: ") + nib);
        EXPECT_EQ(linha_de(l, 26), QString(15, u' ') + QStringLiteral("Data de Processamento: 2026-12-10"));
        EXPECT_EQ(linha_de(l, 24), QString(15, u' ') + QStringLiteral("Número de Registos: 3"));
    }
    EXPECT_EQ(pdf.documentos().size(), 4u);
    EXPECT_TRUE(ui.textos().isEmpty());
}

TEST_F(Reports, LetterCountsTheFileForTheListingAndStopsWhenTheCountFails) {
    auto d = dados(QStringLiteral("ORDEM.for"), testes::ficheiro_ps2(3));
    d.detalhes = 99;
    ASSERT_EQ(imprime_carta_psc(d, pdf), 1);
    EXPECT_EQ(d.detalhes, 3);
    EXPECT_EQ(linha_de(linhas_encenadas(), 24), QString(15, u' ') + QStringLiteral("Número de Registos: 99"));

    // A file cut in the middle of a record: nothing committed, nothing printed.
    escreve(d.ficheiro, testes::ficheiro_ps2(3).left(200));
    const auto antes = linhas_encenadas();
    EXPECT_EQ(imprime_carta_psc(d, pdf), 1);
    EXPECT_EQ(linhas_encenadas(), antes);
    EXPECT_EQ(pdf.documentos().size(), 1u);
    EXPECT_EQ(imprime_detlh_ps2(d, pdf), 0);
}

TEST_F(Reports, LetterWithProcessingDateThatIsNotADateFails) {
    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    d.data = QStringLiteral("2026-13-45");
    EXPECT_EQ(imprime_carta_psc(d, pdf), 0);
    EXPECT_TRUE(ultimo_de(ui.textos())
                    .endsWith(QStringLiteral(
                        "FUNCAO imprime_carta_psc : ERRO N. :13 - Data de processamento inválida: "
                        "2026-13-45")));
    EXPECT_TRUE(pdf.documentos().empty());
}

// --- the detail listing ------------------------------------------------------------------

TEST_F(Reports, ListingHeadingAndLines) {
    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    d.total = 1234.5;
    ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1);
    const QStringList cab = cabecalho_encenado();
    ASSERT_EQ(cab.size(), colunas_cabecalho);
    EXPECT_EQ(cab[0], QStringLiteral("Detalhe de Ficheiro PS2 criado"));
    EXPECT_EQ(cab[1], QStringLiteral("    Nome : ") + d.ficheiro);
    EXPECT_EQ(cab[2], QStringLiteral("    Código Operação : 01 - Pagamento a fornecedores"));
    EXPECT_EQ(cab[5], QStringLiteral("    Número de Registos : 2"));
    EXPECT_EQ(cab[6], QStringLiteral("    Importância total : 1234,5 EUR"));
    EXPECT_EQ(cab[7], QStringLiteral("    Data de Processamento : 2026-12-10"));
    EXPECT_EQ(cab[8], QString());
    EXPECT_EQ(cab[9].size(), 91);
    const auto l = linhas_encenadas();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0],
              std::make_pair(2, QStringLiteral(" 0035      0001     00000001000     0000000123450          "
                                               "FACT 2026/17        D'OLIVEIRA")));
    EXPECT_EQ(l[0].second.size(), 89);
    EXPECT_EQ(l[1].second, QStringLiteral(" 0033      0123     00000452311     0000000000005  ") +
                               QString(20, u' ') + QStringLiteral("   ") + QString(14, u' ') + u'X');
    EXPECT_EQ(l[2], std::make_pair(4, QString()));
}

TEST_F(Reports, EditorListingHasItsOwnHeadingAndFinalLine) {
    auto d = dados(QStringLiteral("ORDEM.for"), testes::ficheiro_ps2(1));
    d.total = 1234.5;
    d.conta = QStringLiteral("  12345678");
    ASSERT_EQ(imprime_detlhps2(d, pdf), 1);
    const QStringList cab = cabecalho_encenado();
    ASSERT_EQ(cab.size(), colunas_cabecalho);
    EXPECT_EQ(cab[1], QStringLiteral("    Nome: ") + d.ficheiro);
    EXPECT_EQ(cab[3], QStringLiteral("    Conta Ordenante: 0901-0001-00012345678-") +
                          banking::calcula_nib(u"0901000100012345678"));
    EXPECT_EQ(cab[6], QStringLiteral("    Importância total: 1234,50 EUR"));
    EXPECT_EQ(cab[9],
              QStringLiteral(" Banco    Balcão    Número Conta     Importância        Referência 1       "
                             "Referência 2    "));
    const auto l = linhas_encenadas();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].first, 2);
    EXPECT_EQ(l[1], std::make_pair(4, QString()));
}

TEST_F(Reports, LongPathKeepsTheHeadingRowAndTheFileName) {
    const QString pasta = QStringLiteral("uma pasta com um nome comprido/") + QString(60, u'x') + u'/';
    const auto d = dados(pasta + QStringLiteral("ORDEM.for"), ordem_fixa());
    ASSERT_GT(d.ficheiro.size(), 100);
    ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1);
    const QStringList cab = cabecalho_encenado();
    ASSERT_EQ(cab.size(), colunas_cabecalho);
    EXPECT_EQ(cab[1].size(), 100);
    EXPECT_TRUE(cab[1].startsWith(QStringLiteral("    Nome : ...")));
    EXPECT_TRUE(cab[1].endsWith(u'/' + QString(60, u'x') + QStringLiteral("/ORDEM.for")));
}

TEST_F(Reports, ListingOfHeaderAndTrailerOnlyHasOneEmptyLine) {
    auto d = dados(QStringLiteral("VAZIO.for"), testes::ficheiro_ps2(0));
    ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1);
    const auto l = linhas_encenadas();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0], std::make_pair(2, QString()));
}

TEST_F(Reports, ListingOfMissingOrEmptyFile) {
    DadosImpressao d;
    d.ficheiro = bd("NAO_HA.for");
    d.data = QStringLiteral("2026-12-10");
    EXPECT_EQ(imprime_detlh_ps2(d, pdf), 0);
    EXPECT_EQ(ultimo_de(ui.textos()),
              QStringLiteral("Pedimos desculpa. Neste momento não podemos satisfazer o seu pedido."));
    EXPECT_TRUE(
        ultimo_de(linhas_log()).contains(QStringLiteral("FUNCAO imprime_detlh_ps2: NAO EXISTE FICHEIRO .")));
    escreve(d.ficheiro, QByteArray());
    EXPECT_EQ(imprime_detlh_ps2(d, pdf), 0);
    EXPECT_EQ(ultimo_de(ui.textos()), QStringLiteral("Não há elementos a imprimir."));
    EXPECT_TRUE(pdf.documentos().empty());
}

// --- rendering ---------------------------------------------------------------------------

// The PDF's text as pdftotext lays it out; empty when the tool fails. The fixed character
// width is the monospaced body's advance as painted (9 points at 300 dpi, whole pixels), so
// the blanks between columns come back one for one.
QByteArray texto_pdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-fixed"),
                                          QStringLiteral("5.52"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

TEST_F(Reports, FixedOrderRendersToTheExpectedText) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    ASSERT_EQ(imprime_carta_psc(d, pdf), 1);
    ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1);
    const QString saida = bd("ordem.pdf");
    QString erro;
    ASSERT_TRUE(pdf.grava(saida, erro)) << erro.toStdString();
    // The listing prints the file's full path: the temporary folder becomes a fixed name.
    QByteArray texto = texto_pdf(saida);
    ASSERT_FALSE(texto.isEmpty());
    texto.replace(bd().toUtf8(), "<PASTA>");
    testes::compara_com_esperado(QStringLiteral("relatorios/ordem_fixa.txt"), texto);
}

TEST_F(Reports, LongListingRepeatsHeadingsAndNumbersPages) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const auto d = dados(QStringLiteral("LONGA.for"), testes::ficheiro_ps2(150));
    ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1);
    QString erro;
    ASSERT_TRUE(pdf.grava(bd("longa.pdf"), erro)) << erro.toStdString();
    const QString texto = QString::fromUtf8(texto_pdf(bd("longa.pdf")));
    const qsizetype paginas = texto.count(QStringLiteral("Detalhe de Ficheiro PS2 criado"));
    EXPECT_GE(paginas, 2);
    EXPECT_EQ(texto.count(QStringLiteral("Referência 2")), paginas);
    EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %1").arg(paginas)));
    EXPECT_TRUE(texto.contains(QStringLiteral("REF 149")));
    EXPECT_EQ(texto.count(QStringLiteral("0035      0001")), 150);
}

TEST_F(Reports, PdfThatCannotBeWrittenSaysWhereAndLeavesNothing) {
    auto d = dados(QStringLiteral("ORDEM.for"), ordem_fixa());
    ASSERT_EQ(imprime_detlh_ps2(d, pdf), 1);
    QString erro;
    EXPECT_FALSE(pdf.grava(bd("nao/existe/x.pdf"), erro));
    EXPECT_TRUE(
        erro.startsWith(QStringLiteral("Não é possível gravar o ficheiro ") + bd("nao/existe/x.pdf")));
}

} // namespace
} // namespace quorvel::reports
