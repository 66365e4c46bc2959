/*
 * Tests the PS2 order workflow from line entry to the written file. ListaOrdem holds the lines,
 * and verifica_linha and verifica_ordenante check and normalize a line and the ordering header.
 * grava_ordem_ps2 refuses bad totals, then writes under the day's series name. carrega_terceiros,
 * le_terceiro, pergunta_devolucao and devolve_linha move lines between the supplier and staff
 * tables and the list. Supplier and salary orders differ only by the DescricaoOrdem that
 * ordem_fornecedores or ordem_salarios returns. Written files are compared byte for byte with
 * stored expected files and passed through files::VALIDA_PS2, and a refused order must leave no
 * file in the target folder or the recommended one.
 */
#include "parties/TerceirosTeste.h"

#include "app/ContextoValidacao.h"
#include "app/Datas.h"
#include "app/Encoding.h"
#include "app/Texto.h"
#include "files/RegistoPS2.h"
#include "files/ValidaPS2.h"
#include "orders/OrdemPS2.h"
#include "support/FicheirosTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace quorvel;
using namespace quorvel::orders;
using quorvel::testes::TerceirosTest;

namespace {

// Builds a line with fixed bank, branch and account. Its check digits come from
// banking::calcula_nib over their concatenation, so the NIB check passes unless a test overwrites
// chdgt.
LinhaOrdem linha(const QString& codigo, const QString& importancia,
                 const QString& ref1 = QStringLiteral("FACT 1"),
                 const QString& ref2 = QStringLiteral("JAN")) {
    LinhaOrdem l;
    l.codigo = codigo;
    l.referencia1 = ref1;
    l.referencia2 = ref2;
    l.importancia = importancia;
    l.banco = QStringLiteral("0035");
    l.balcao = QStringLiteral("0001");
    l.conta = QStringLiteral("12345678901");
    l.chdgt = banking::calcula_nib(l.banco + l.balcao + l.conta);
    return l;
}

// Ordering header with valid check digits and operation code 04 by default. Its name holds
// accents, an ampersand and an apostrophe, so every written file carries characters outside plain
// ASCII.
CabecalhoOrdem cabecalho(const QString& codope = QStringLiteral("04")) {
    CabecalhoOrdem c;
    c.codope = codope;
    c.banco = QStringLiteral("0035");
    c.balcao = QStringLiteral("0002");
    c.conta = QStringLiteral("98765432109");
    c.chdgt = banking::calcula_nib(c.banco + c.balcao + c.conta);
    c.nome = QStringLiteral("Conceição & Irmã D'Ávila Lda");
    c.data = QStringLiteral("2026-12-14");
    return c;
}

// Builds a QStringList from UTF-8 literals, so expectations with accents compare correctly against
// QString values.
QStringList L(std::initializer_list<const char*> textos) {
    QStringList l;
    for (const char* t : textos)
        l << QString::fromUtf8(t);
    return l;
}

// Hidden files are listed too, so any leftover dot or temporary file makes a "no file" expectation
// fail.
QStringList ficheiros(const QString& pasta) {
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class OrderLines : public ::testing::Test {};

// elimina marks a line deleted in place. Its number stays and its code shows as *** with empty
// amount and bank. Deleting it again reports JaEliminada, and an index past the end reports
// SemLinha. insere appends after the last row whatever is deleted, and returns the new index.
TEST_F(OrderLines, DeletedLinesKeepTheirRowAndNewLinesFollowTheLastRow) {
    ListaOrdem l;
    for (const char* c : {"A", "B", "C"})
        l.insere(linha(QLatin1String(c), QStringLiteral("1,00")));
    EXPECT_EQ(l.elimina(1), ListaOrdem::Eliminacao::Eliminada);
    EXPECT_EQ(l.elimina(1), ListaOrdem::Eliminacao::JaEliminada);
    EXPECT_EQ(l.elimina(3), ListaOrdem::Eliminacao::SemLinha);
    EXPECT_EQ(l.insere(linha(QStringLiteral("D"), QStringLiteral("2,50"))), 3);

    QStringList vistas;
    for (const LinhaOrdem& x : l.linhas())
        vistas << x.numero + u' ' + x.codigo + u' ' + x.importancia + u' ' + x.banco;
    EXPECT_EQ(vistas, (L({"001 A 1,00 0035", "002 ***  ", "003 C 1,00 0035", "004 D 2,50 0035"})));
    // vivas and total_centimos count live lines only: 1,00 + 1,00 + 2,50 gives 450 cents.
    EXPECT_EQ(l.vivas(), 3);
    EXPECT_EQ(l.total_centimos(), 450);
    // altera refuses a deleted line. On a live line it keeps the row number, so index 2 still
    // reads 003. Its new 0,00 amount makes it the first line without an amount, because the
    // deleted line is not counted.
    EXPECT_FALSE(l.altera(1, linha(QStringLiteral("E"), QStringLiteral("1"))));
    EXPECT_TRUE(l.altera(2, linha(QStringLiteral("E"), QStringLiteral("0,00"))));
    EXPECT_EQ(l.linha(2).numero, QStringLiteral("003"));
    EXPECT_EQ(l.primeira_sem_montante(), 2);
}

// Exactly max_linhas_ordem lines fit and each insert returns its index. Numbers are padded to
// three digits up to 999 and then widen, so the last line is 9998. Once full, insere returns -1.
TEST_F(OrderLines, TheListHoldsNineThousandNineHundredNinetyEightLines) {
    ListaOrdem l;
    for (int i = 0; i < max_linhas_ordem; ++i)
        ASSERT_EQ(l.insere(linha(QString::number(i), QStringLiteral("1"))), i);
    EXPECT_TRUE(l.cheia());
    EXPECT_EQ(l.insere(linha(QStringLiteral("X"), QStringLiteral("1"))), -1);
    EXPECT_EQ(l.linha(max_linhas_ordem - 1).numero, QStringLiteral("9998"));
    EXPECT_EQ(l.linha(998).numero, QStringLiteral("999"));
}

// centimos_de_texto accepts a comma or a dot as decimal separator and drops spaces. It rounds at
// the third decimal: 0,005 gives 1 and 0,004 gives 0. It returns -1 for a sign, letters, empty
// text, an exponent or two separators. So 1.234,56 is refused while 1 234,56 gives 123456.
TEST_F(OrderLines, AmountTextsInCents) {
    const struct {
        const char* texto;
        qint64 centimos;
    } casos[] = {
        {"12,5", 1250},
        {"12.5", 1250},
        {" 3 ", 300},
        {",5", 50},
        {"0,005", 1},
        {"0,004", 0},
        {"1.234,56", -1},
        {"1 234,56", 123456},
        {"-5", -1},
        {"abc", -1},
        {"", -1},
        {"12,3,4", -1},
        {"99999999999,99", 9999999999999},
        {"1e5", -1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(app::centimos_de_texto(QString::fromUtf8(c.texto)), c.centimos) << c.texto;
    // texto_de_centimos writes two decimals after a comma, padding small values to 0,05.
    EXPECT_EQ(app::texto_de_centimos(1250), QStringLiteral("12,50"));
    EXPECT_EQ(app::texto_de_centimos(5), QStringLiteral("0,05"));
    // normaliza_importancia appends ,00 to a whole amount. It leaves text it cannot read, such as
    // 1.234,56, unchanged.
    EXPECT_EQ(normaliza_importancia(QStringLiteral("7")), QStringLiteral("7,00"));
    EXPECT_EQ(normaliza_importancia(QStringLiteral("1.234,56")), QStringLiteral("1.234,56"));
}

class OrderWriting : public TerceirosTest {
protected:
    // Both recommended folders are created before each writing test; ASSERT stops the test if
    // either cannot be made.
    void SetUp() override {
        TerceirosTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(pasta_recomendada(TipoOrdem::Fornecedores)));
        ASSERT_TRUE(QDir().mkpath(pasta_recomendada(TipoOrdem::Salarios)));
    }

    // Validates a written file as the validation screen would: 1 and no faulty record.
    static void valida(const QString& caminho) {
        // The context collects the validator's count of faulty records and their messages, printed
        // on failure.
        app::ContextoValidacao ctx;
        EXPECT_EQ(files::VALIDA_PS2(ctx, caminho), 1) << caminho.toStdString();
        EXPECT_EQ(ctx.registos_errados, 0) << ctx.erros.join(u'\n').toStdString();
    }

    // Inserts one supplier row through parties::grava_registo on a newly opened database, and
    // fails the test if it is not saved.
    static void insere_fornecedor(const parties::Registo& r) {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(parties::grava_registo(bd, parties::tabela_fornecedores(), 1, r, QString()).gravado);
    }
};

TEST_F(OrderWriting, SupplierOrderIsWrittenInTheRecommendedFolderAndValidates) {
    ListaOrdem l;
    l.insere(linha(QStringLiteral("F1"), QStringLiteral("12,5"), QStringLiteral("Fact. Conceição"),
                   QStringLiteral("Irmã D'Ávila")));
    l.insere(linha(QStringLiteral("F2"), QStringLiteral("3,00")));
    l.insere(linha(QStringLiteral("F3"), QStringLiteral("1000000,01"), QStringLiteral("PAGAMENTO PS2 JAN")));
    l.elimina(1);

    const GravacaoOrdem g =
        grava_ordem_ps2(ordem_fornecedores(), cabecalho(), l, pasta_recomendada(TipoOrdem::Fornecedores));
    ASSERT_EQ(g.resultado, 1) << g.mensagem.toStdString();
    EXPECT_EQ(QFileInfo(g.destino).fileName(), QStringLiteral("26121001.for"));
    // Written straight into the recommended folder, no extra copy is made.
    EXPECT_TRUE(g.copia.isEmpty());
    EXPECT_EQ(g.detalhes, 2);
    EXPECT_EQ(g.total_centimos, 100001251);
    EXPECT_EQ(ficheiros(pasta_recomendada(TipoOrdem::Fornecedores)), L({"26121001.for"}));
    // compara_com_esperado checks the exact bytes, including the transliteration and padding of
    // the accented header name and references.
    testes::compara_com_esperado(QStringLiteral("ordens/fornecedores.for"), le(g.destino));
    valida(g.destino);

    // The next order of the day takes the next number.
    const GravacaoOrdem g2 =
        grava_ordem_ps2(ordem_fornecedores(), cabecalho(), l, pasta_recomendada(TipoOrdem::Fornecedores));
    // The first file now holds 01, so a second write the same day takes 02.
    EXPECT_EQ(QFileInfo(g2.destino).fileName(), QStringLiteral("26121002.for"));
}

TEST_F(OrderWriting, SalaryOrderCarriesCodeEightAndNeverTheName) {
    ListaOrdem l;
    LinhaOrdem a = linha(QStringLiteral("7"), QStringLiteral("950"), QStringLiteral("Salário Dezembro"));
    a.nome = QStringLiteral("João Conceição D'Almeida");
    l.insere(a);
    // The salary description forces operation code 08 whatever the header carries.
    CabecalhoOrdem c = cabecalho(QStringLiteral("04")); // ignored: salaries are always 08
    const GravacaoOrdem g = grava_ordem_ps2(ordem_salarios(), c, l, pasta_recomendada(TipoOrdem::Salarios));
    ASSERT_EQ(g.resultado, 1) << g.mensagem.toStdString();
    EXPECT_TRUE(g.destino.endsWith(QStringLiteral("/TRANSFER/SALARIOS/26121001.sal")));
    const QByteArray bytes = le(g.destino);
    // One detail line gives three records of 82 bytes each, and every record carries 08 at offset
    // 4.
    ASSERT_EQ(bytes.size(), 3 * 82);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(bytes.mid(r * 82 + 4, 2), "08") << r;
    // The employee's name is never written, so no part of it may appear in the bytes.
    EXPECT_FALSE(bytes.contains("Jo"));
    // Accents are transliterated as the bank takes them.
    EXPECT_EQ(bytes.mid(82 + 43, 20), "Salario Dezembro    ");
    testes::compara_com_esperado(QStringLiteral("ordens/salarios.sal"), bytes);
    valida(g.destino);
}

// The target folder already has 01, so the order is written there as 02. The identical copy in the
// recommended folder takes that folder's own first free name, 01. The existing file in the target
// folder is left untouched.
TEST_F(OrderWriting, AnotherFolderGetsTheFileAndTheRecommendedFolderAnIdenticalCopy) {
    const QString outra = app("Outra pasta.d/");
    ASSERT_TRUE(QDir().mkpath(outra));
    escreve(outra + QStringLiteral("26121001.for"), "antigo");
    ListaOrdem l;
    l.insere(linha(QStringLiteral("F1"), QStringLiteral("1")));
    const GravacaoOrdem g = grava_ordem_ps2(ordem_fornecedores(), cabecalho(), l, outra);
    ASSERT_EQ(g.resultado, 1) << g.mensagem.toStdString();
    EXPECT_EQ(QFileInfo(g.destino).fileName(), QStringLiteral("26121002.for"));
    EXPECT_EQ(QFileInfo(g.copia).fileName(), QStringLiteral("26121001.for"));
    EXPECT_EQ(le(g.destino), le(g.copia));
    EXPECT_EQ(ficheiros(outra).size(), 2);
    EXPECT_EQ(le(outra + QStringLiteral("26121001.for")), "antigo");
}

// Refusals happen before any file is made. 99999999999,99 plus 0,01 exceeds the total maximum. A
// list whose only line is deleted has no movement records. Both messages are returned with result
// 0, and neither folder holds a file afterwards, also when the target is the recommended folder.
TEST_F(OrderWriting, RefusedOrdersLeaveNoFileAnywhere) {
    const QString outra = app("outra/");
    ASSERT_TRUE(QDir().mkpath(outra));
    ListaOrdem grande;
    grande.insere(linha(QStringLiteral("F1"), QStringLiteral("99999999999,99")));
    grande.insere(linha(QStringLiteral("F2"), QStringLiteral("0,01")));
    ListaOrdem vazia;
    vazia.insere(linha(QStringLiteral("F1"), QStringLiteral("1")));
    vazia.elimina(0);

    const struct {
        const ListaOrdem* lista;
        QString pasta;
        QString mensagem;
    } casos[] = {
        {&grande, outra, QStringLiteral("Total de importâncias maior que o permitido.")},
        {&vazia, outra, QStringLiteral("Ficheiro sem registos de movimento")},
        {&grande, pasta_recomendada(TipoOrdem::Fornecedores),
         QStringLiteral("Total de importâncias maior que o permitido.")},
    };
    for (const auto& c : casos) {
        const GravacaoOrdem g = grava_ordem_ps2(ordem_fornecedores(), cabecalho(), *c.lista, c.pasta);
        EXPECT_EQ(g.resultado, 0);
        EXPECT_EQ(g.mensagem, c.mensagem);
    }
    EXPECT_TRUE(ficheiros(outra).isEmpty());
    EXPECT_TRUE(ficheiros(pasta_recomendada(TipoOrdem::Fornecedores)).isEmpty());

    // The largest total that fits is written.
    grande.elimina(1);
    EXPECT_EQ(grava_ordem_ps2(ordem_fornecedores(), cabecalho(), grande, outra).resultado, 1);
}

// Lines loaded from the tables never went through the line panel: an amount there that does
// not fit is named by its line, and many large lines never wrap the total.
TEST_F(OrderWriting, AmountsThatDoNotFitAreRefusedWithoutWrappingTheTotal) {
    const QString outra = app("outra/");
    ASSERT_TRUE(QDir().mkpath(outra));
    ListaOrdem fora;
    fora.insere(linha(QStringLiteral("F1"), QStringLiteral("1")));
    // The per-line maximum is checked at writing time too, and the message names the line by its
    // three-digit number.
    fora.insere(linha(QStringLiteral("F2"), QStringLiteral("9999999999999")));
    GravacaoOrdem g = grava_ordem_ps2(ordem_fornecedores(), cabecalho(), fora, outra);
    EXPECT_EQ(g.resultado, 0);
    EXPECT_EQ(g.mensagem,
              QStringLiteral("linha 002: Importância superior ao máximo permitido (99 999 999 999,99)."));

    ListaOrdem muitas;
    // 9300 lines, fewer than max_linhas_ordem, each at the per-line maximum.
    for (int i = 0; i < 9300; ++i)
        muitas.insere(linha(QStringLiteral("F%1").arg(i), QStringLiteral("99999999999,99")));
    // The list's own total is above files::total_maximo_centimos_ps2, and the writer must refuse
    // with the total message and write nothing.
    EXPECT_GT(muitas.total_centimos(), files::total_maximo_centimos_ps2);
    g = grava_ordem_ps2(ordem_fornecedores(), cabecalho(), muitas, outra);
    EXPECT_EQ(g.resultado, 0);
    EXPECT_EQ(g.mensagem, QStringLiteral("Total de importâncias maior que o permitido."));
    EXPECT_TRUE(ficheiros(outra).isEmpty());
    EXPECT_TRUE(ficheiros(pasta_recomendada(TipoOrdem::Fornecedores)).isEmpty());
}

TEST_F(OrderWriting, AFolderThatCannotBeWrittenIsNamedAndNothingIsLeft) {
    // A regular file where a folder is expected makes the target path impossible to create.
    escreve(app("ficheiro"), "x");
    ListaOrdem l;
    l.insere(linha(QStringLiteral("F1"), QStringLiteral("1")));
    const GravacaoOrdem g = grava_ordem_ps2(ordem_fornecedores(), cabecalho(), l, app("ficheiro/sub/"));
    EXPECT_EQ(g.resultado, 0);
    EXPECT_TRUE(
        g.mensagem.startsWith(QStringLiteral("Não foi possível gravar o ficheiro: pasta inexistente")))
        << g.mensagem.toStdString();
    // No copy reaches the recommended folder when the target fails.
    EXPECT_TRUE(ficheiros(pasta_recomendada(TipoOrdem::Fornecedores)).isEmpty());
}

// Each row sets a single fault on an otherwise valid line and expects verifica_linha's message and
// the field to focus. The last row passes and shows the line normalized in place: the code is
// trimmed, the bank padded to four digits (35 becomes 0035) and the amount written with two
// decimals.
TEST_F(OrderWriting, LineChecksInTheirOrder) {
    const struct {
        const char* codigo;
        const char* banco;
        const char* ckdg; // "ok": the right digits
        const char* importancia;
        const char* mensagem;
        FocoOrdem foco;
    } casos[] = {
        {" ", "0035", "ok", "1", "Preencha o código do fornecedor.", FocoOrdem::Codigo},
        {"F", "", "ok", "1", "Introduza código do banco", FocoOrdem::Nenhum},
        {"F", "0999", "ok", "1", "Não existe o código de banco", FocoOrdem::Banco},
        {"F", "0035", "00", "1", "NIB incorrecto.", FocoOrdem::Nenhum},
        {"F", "0035", "ok", "", "Importância não preenchida ou de valor negativo!", FocoOrdem::Importancia},
        {"F", "0035", "ok", "-5", "Importância não preenchida ou de valor negativo!", FocoOrdem::Importancia},
        {"F", "0035", "ok", "1.234,56", "Importância incorrecta: use só algarismos e uma vírgula decimal.",
         FocoOrdem::Importancia},
        // 13 characters of whole euros are 15 digits in cents: they do not fit the record.
        {"F", "0035", "ok", "9999999999999", "Importância superior ao máximo permitido (99 999 999 999,99).",
         FocoOrdem::Importancia},
        {"F", "0035", "ok", "100000000000", "Importância superior ao máximo permitido (99 999 999 999,99).",
         FocoOrdem::Importancia},
        {" F ", "35", "ok", "12,5", "", FocoOrdem::Nenhum},
    };
    for (const auto& c : casos) {
        LinhaOrdem l = linha(QString::fromUtf8(c.codigo), QString::fromUtf8(c.importancia));
        l.banco = QLatin1String(c.banco);
        // Check digits are overwritten only for the row that gives them; otherwise the valid ones
        // from linha stay.
        if (QLatin1String(c.ckdg) != QLatin1String("ok"))
            l.chdgt = QLatin1String(c.ckdg);
        const VerificacaoOrdem v = verifica_linha(ordem_fornecedores(), l);
        EXPECT_EQ(v.mensagem, QString::fromUtf8(c.mensagem)) << c.codigo << c.banco << c.importancia;
        EXPECT_EQ(v.foco, c.foco) << c.mensagem;
        // ok holds exactly when no message is returned.
        EXPECT_EQ(v.ok, v.mensagem.isEmpty());
        if (v.ok) {
            EXPECT_EQ(l.codigo, QStringLiteral("F"));
            EXPECT_EQ(l.banco, QStringLiteral("0035"));
            EXPECT_EQ(l.importancia, QStringLiteral("12,50"));
        }
    }
    // Salary lines ask for the staff code with their own message.
    LinhaOrdem s = linha(QString(), QStringLiteral("1"));
    EXPECT_EQ(verifica_linha(ordem_salarios(), s).mensagem, QStringLiteral("Introduza o código do Pessoal."));

    // The references are made fit for the bank; the employee's name, never written to the
    // file, is kept as typed for the staff table.
    LinhaOrdem e = linha(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("Salário"));
    // The name is only trimmed and keeps its accents, while referencia1 loses them.
    e.nome = QStringLiteral(" Ana Sá D'Ávila ");
    ASSERT_TRUE(verifica_linha(ordem_salarios(), e).ok);
    EXPECT_EQ(e.nome, QStringLiteral("Ana Sá D'Ávila"));
    EXPECT_EQ(e.referencia1, QStringLiteral("Salario"));
}

// Each row breaks one header field and expects verifica_ordenante's message for that kind. The
// supplier and salary kinds word some messages differently and check different fields.
TEST_F(OrderWriting, OrderingPanelChecksForSuppliersAndSalaries) {
    const struct {
        bool salarios;
        void (*muda)(CabecalhoOrdem&);
        const char* mensagem;
    } casos[] = {
        {false, [](CabecalhoOrdem& c) { c.codope.clear(); }, "Especifique um código operativo."},
        {false, [](CabecalhoOrdem& c) { c.chdgt = QStringLiteral("00"); }, "NIB incorrecto."},
        {false, [](CabecalhoOrdem& c) { c.nome = QStringLiteral("  "); }, "Especifique o nome do ordenante."},
        {false, [](CabecalhoOrdem& c) { c.data.clear(); }, "A data de processamento não pode ser vazia!"},
        {true, [](CabecalhoOrdem& c) { c.banco = QStringLiteral("0000"); },
         "Especifique um código de banco."},
        {true, [](CabecalhoOrdem& c) { c.conta.clear(); }, "Especifique a conta."},
        {true, [](CabecalhoOrdem& c) { c.nome.clear(); }, "Especifique nome de ordenante."},
        // Salaries check the ordering NIB only when its check digits are left, on the screen.
        {true, [](CabecalhoOrdem& c) { c.chdgt = QStringLiteral("00"); }, ""},
    };
    for (const auto& c : casos) {
        CabecalhoOrdem cab = cabecalho();
        c.muda(cab);
        const VerificacaoOrdem v =
            verifica_ordenante(c.salarios ? ordem_salarios() : ordem_fornecedores(), cab);
        EXPECT_EQ(v.mensagem, QString::fromUtf8(c.mensagem));
        // Only the last salary row passes, and its operation code, 04 from cabecalho, must come
        // back as 08.
        if (v.ok) {
            EXPECT_EQ(cab.codope, QStringLiteral("08"));
        }
    }
    // None of these checks may show a message through the ui; they only return it.
    EXPECT_TRUE(ui.mensagens.empty());

    // The processing date: 50 days ahead accepted, 51 refused by the date check's own message
    // (today a Monday, so neither is a weekend day, which would ask).
    app::estado().agora_fixo = QDateTime(QDate(2026, 12, 7), QTime(9, 0));
    CabecalhoOrdem cab = cabecalho();
    cab.data = QStringLiteral("2027-01-26");
    EXPECT_TRUE(verifica_ordenante(ordem_fornecedores(), cab).ok);
    cab.data = QStringLiteral("2027-01-27");
    // The refusal past the limit goes through the ui's date message and sets the focus on the
    // date.
    const VerificacaoOrdem v = verifica_ordenante(ordem_fornecedores(), cab);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.foco, FocoOrdem::Data);
    EXPECT_TRUE(ultimo_de(ui.textos())
                    .endsWith(QStringLiteral("A data de processamento não pode ser posterior a 2027-01-26.")))
        << ultimo_de(ui.textos()).toStdString();
}

TEST_F(OrderWriting, LoadingAllSuppliersAndEmployees) {
    ListaOrdem l;
    db::clsBaseDados bd;
    ASSERT_TRUE(abre(bd));
    // With no suppliers in the table, carrega_terceiros returns -9 and leaves the list empty.
    EXPECT_EQ(carrega_terceiros(bd, ordem_fornecedores(), 1, l).resultado, -9);
    EXPECT_EQ(l.tamanho(), 0);

    parties::Registo r = registo(QStringLiteral("F1"));
    r.referencia2 = QStringLiteral("Ref dois longa!");
    insere_fornecedor(r);
    r = registo(QStringLiteral("F2"));
    r.importancia.clear();
    insere_fornecedor(r);
    // Loaded amounts are normalized to two decimals. An empty amount becomes 0,00 and is the one
    // primeira_sem_montante reports. referencia2 is loaded as stored, without being cut.
    const Carregamento c = carrega_terceiros(bd, ordem_fornecedores(), 1, l);
    EXPECT_EQ(c.resultado, 1);
    ASSERT_EQ(l.tamanho(), 2);
    EXPECT_EQ(l.linha(0).importancia, QStringLiteral("12,50"));
    EXPECT_EQ(l.linha(0).referencia2, QStringLiteral("Ref dois longa!"));
    EXPECT_EQ(l.linha(1).importancia, QStringLiteral("0,00"));
    EXPECT_EQ(l.primeira_sem_montante(), 1);

    // An employee's name is cut to 27 characters.
    parties::Registo p = registo(QStringLiteral("7"), QStringLiteral("Maria da Conceição Sant'Ana Ferreira"));
    // The loaded employee's name keeps only its first 27 characters.
    ASSERT_TRUE(parties::grava_registo(bd, parties::tabela_pessoal(), 1, p, QString()).gravado);
    ListaOrdem s;
    EXPECT_EQ(carrega_terceiros(bd, ordem_salarios(), 1, s).resultado, 1);
    ASSERT_EQ(s.tamanho(), 1);
    EXPECT_EQ(s.linha(0).nome, QStringLiteral("Maria da Conceição Sant'Ana"));
}

TEST_F(OrderWriting, MoreSuppliersThanTheListHoldsAreCountedNotListed) {
    db::clsBaseDados bd;
    ASSERT_TRUE(abre(bd));
    std::vector<parties::Registo> todos;
    for (int i = 0; i < max_linhas_ordem + 2; ++i)
        todos.push_back(registo(QStringLiteral("F%1").arg(i)));
    ASSERT_TRUE(parties::grava_registos(bd, parties::tabela_fornecedores(), 1, todos,
                                        std::vector<bool>(todos.size(), false))
                    .gravado);
    ListaOrdem l;
    // With two rows more than the list holds, the result is 0, excedidos counts the rows left out,
    // and the list is filled to max_linhas_ordem.
    const Carregamento c = carrega_terceiros(bd, ordem_fornecedores(), 1, l);
    EXPECT_EQ(c.resultado, 0);
    EXPECT_EQ(c.excedidos, 2);
    EXPECT_EQ(l.tamanho(), max_linhas_ordem);

    // The whole list is written and validates.
    const GravacaoOrdem g =
        grava_ordem_ps2(ordem_fornecedores(), cabecalho(), l, pasta_recomendada(TipoOrdem::Fornecedores));
    ASSERT_EQ(g.resultado, 1);
    EXPECT_EQ(g.detalhes, max_linhas_ordem);
    valida(g.destino);
}

// pergunta_devolucao compares a line with its table row and decides what devolve_linha must do. It
// returns Nenhuma when they match, Alterar when an existing row changes and Novo for a new code.
TEST_F(OrderWriting, WriteBackAsksOnlyWhenTheLineDiffersAndKeepsTheRestOfTheRecord) {
    insere_fornecedor(registo(QStringLiteral("F1")));
    db::clsBaseDados bd;
    ASSERT_TRUE(abre(bd));
    const DescricaoOrdem& d = ordem_fornecedores();
    LinhaOrdem l;
    ASSERT_TRUE(le_terceiro(bd, d, 1, QStringLiteral("F1"), l));
    // The stored amount reads back normalized to 12,50.
    EXPECT_EQ(l.importancia, QStringLiteral("12,50"));

    // As read: nothing to ask, on insertion or alteration.
    EXPECT_EQ(pergunta_devolucao(bd, d, 1, l, parties::op_inserir, QStringLiteral("F1")),
              PerguntaDevolucao::Nenhuma);
    EXPECT_EQ(pergunta_devolucao(bd, d, 1, l, parties::op_alterar, QStringLiteral("F1")),
              PerguntaDevolucao::Nenhuma);

    // Another amount on the same code: an update that keeps name and address.
    l.importancia = QStringLiteral("20,00");
    l.referencia1 = QStringLiteral("Nova ref'");
    ASSERT_EQ(pergunta_devolucao(bd, d, 1, l, parties::op_alterar, QStringLiteral("F1")),
              PerguntaDevolucao::Alterar);
    ASSERT_TRUE(devolve_linha(bd, d, 1, l, PerguntaDevolucao::Alterar, QStringLiteral("F1")));
    // Only amount and reference change. The amount reads back as 20.0, and the apostrophe in the
    // reference is stored as typed.
    EXPECT_EQ(linhas(QStringLiteral("fornecedores"),
                     QStringLiteral("nome || '|' || importancia || '|' || referencia1")),
              L({"F1|1|D'Almeida & Filhos|20.0|Nova ref'"}));

    // A change of code moves the record; the old row goes only once the new one is in.
    l.codigo = QStringLiteral("F9");
    l.importancia = QStringLiteral("21,00");
    ASSERT_EQ(pergunta_devolucao(bd, d, 1, l, parties::op_alterar, QStringLiteral("F1")),
              PerguntaDevolucao::Alterar);
    // Moving to F9 keeps the name and leaves no F1 row.
    ASSERT_TRUE(devolve_linha(bd, d, 1, l, PerguntaDevolucao::Alterar, QStringLiteral("F1")));
    EXPECT_EQ(linhas(QStringLiteral("fornecedores"), QStringLiteral("nome || '|' || importancia")),
              L({"F9|1|D'Almeida & Filhos|21.0"}));

    // A code taken by another supplier: the move fails and both rows stay.
    insere_fornecedor(registo(QStringLiteral("F2")));
    l.codigo = QStringLiteral("F2");
    // F2 already exists, so the move from F9 fails and both rows stay as they were.
    EXPECT_FALSE(devolve_linha(bd, d, 1, l, PerguntaDevolucao::Alterar, QStringLiteral("F9")));
    EXPECT_EQ(linhas(QStringLiteral("fornecedores"), QStringLiteral("importancia")),
              L({"F2|1|12.5", "F9|1|21.0"}));

    // A new code on insertion: a row with only the line's values, the name without one.
    LinhaOrdem n = linha(QStringLiteral("N1"), QStringLiteral("5,00"));
    // On insertion with a code not in the table, the answer is Novo.
    ASSERT_EQ(pergunta_devolucao(bd, d, 1, n, parties::op_inserir, QString()), PerguntaDevolucao::Novo);
    ASSERT_TRUE(devolve_linha(bd, d, 1, n, PerguntaDevolucao::Novo, QString()))
        << linhas_log().join(u'\n').toStdString();
    // coalesce shows the new row's name is NULL while amount and reference come from the line.
    EXPECT_EQ(ultimo_de(linhas(
                  QStringLiteral("fornecedores"),
                  QStringLiteral("coalesce(nome, 'sem nome') || '|' || importancia || '|' || referencia1"))),
              QStringLiteral("N1|1|sem nome|5.0|FACT 1"));
}

TEST_F(OrderWriting, EmployeeWriteBackComparesTheNameWithoutRegardToCase) {
    db::clsBaseDados bd;
    ASSERT_TRUE(abre(bd));
    ASSERT_TRUE(parties::grava_registo(bd, parties::tabela_pessoal(), 1,
                                       registo(QStringLiteral("7"), QStringLiteral("Ana Sá")), QString())
                    .gravado);
    const DescricaoOrdem& d = ordem_salarios();
    LinhaOrdem l;
    ASSERT_TRUE(le_terceiro(bd, d, 1, QStringLiteral("7"), l));
    // Letter case and a trailing space alone do not count as a change of name.
    l.nome = QStringLiteral("ANA SÁ ");
    EXPECT_EQ(pergunta_devolucao(bd, d, 1, l, parties::op_alterar, QStringLiteral("7")),
              PerguntaDevolucao::Nenhuma);
    l.nome = QStringLiteral("Ana Sá Lopes");
    ASSERT_EQ(pergunta_devolucao(bd, d, 1, l, parties::op_alterar, QStringLiteral("7")),
              PerguntaDevolucao::Alterar);
    // A real change of name is stored as typed.
    ASSERT_TRUE(devolve_linha(bd, d, 1, l, PerguntaDevolucao::Alterar, QStringLiteral("7")));
    EXPECT_EQ(linhas(QStringLiteral("pessoal")), L({"7|1|Ana Sá Lopes"}));
}

} // namespace

// The kinds differ only by their descriptions: the operation codes each offers and accepts,
// and what a field of a line admits.
TEST_F(OrderWriting, OperationCodesAndFieldsComeFromTheKind) {
    // Each entry is a two-character code followed by its description. Suppliers offer three of
    // these entries, and salaries offer none, yet still accept 08.
    app::estado().tabela_codope = {QStringLiteral("01Pagamento a fornecedores"), QStringLiteral("08Salários"),
                                   QStringLiteral("50Último de pagamentos"), QStringLiteral("51Cobrança"),
                                   QStringLiteral("xxSem número")};
    EXPECT_EQ(codigos_operacao(ordem_fornecedores()).size(), 3);
    EXPECT_TRUE(codigos_operacao(ordem_salarios()).isEmpty());
    const struct {
        const DescricaoOrdem* d;
        const char* codope;
        bool permitido;
    } codigos[] = {
        {&ordem_fornecedores(), "01", true},  {&ordem_fornecedores(), "50", true},
        {&ordem_fornecedores(), "51", false}, {&ordem_fornecedores(), "02", false},
        {&ordem_salarios(), "08", true},      {&ordem_salarios(), "01", false},
    };
    for (const auto& c : codigos)
        EXPECT_EQ(codope_permitido(*c.d, QLatin1String(c.codope)), c.permitido)
            << c.d->nome_comando.toStdString() << c.codope;
    // The selection list shows no row past the 499th of those it offers.
    QStringList muitos;
    // 600 repeated rows push 02 past the offered limit, so it is not permitted.
    for (int i = 0; i < 600; ++i)
        muitos << QStringLiteral("01Repetido");
    muitos << QStringLiteral("02Depois do limite");
    app::estado().tabela_codope = muitos;
    EXPECT_FALSE(codope_permitido(ordem_fornecedores(), QStringLiteral("02")));

    const struct {
        const char* campo;
        QString valor;
        const char* mensagem;
    } campos[] = {
        {"codigo", QStringLiteral("1234567890"), "Código: no máximo 9 caracteres."},
        {"banco", QStringLiteral("00a5"), "Banco: só são aceites algarismos."},
        {"referencia1", QStringLiteral("A\tB"), "Referência 1: não são aceites caracteres de controlo."},
        {"referencia2", QStringLiteral("A") + QChar(0x7f),
         "Referência 2: não são aceites caracteres de controlo."},
        {"referencia1", QStringLiteral("A") + QChar(0) + QStringLiteral("B"),
         "Referência 1: não são aceites caracteres de controlo."},
        {"referencia1", QStringLiteral("Conceição D'Ávila"), ""},
    };
    // verifica_campos applies the kind's field rules: codigo has at most 9 characters, banco only
    // digits, and the references refuse control characters such as tab, DEL and NUL while
    // accepting accents and apostrophes.
    for (const auto& c : campos) {
        LinhaOrdem l = linha(QStringLiteral("F1"), QStringLiteral("1"));
        // campo returns a field descriptor whose campo member points to a LinhaOrdem member, so
        // each value is set through the kind's own description.
        l.*(ordem_fornecedores().campo(QLatin1String(c.campo))->campo) = c.valor;
        EXPECT_EQ(verifica_campos(ordem_fornecedores(), l), QString::fromUtf8(c.mensagem)) << c.campo;
    }
    // The employee's name is a field of salary lines only.
    EXPECT_EQ(ordem_fornecedores().campo(QStringLiteral("nome")), nullptr);
    // Field lookup by name ignores letter case, since NOME finds the salary name field.
    ASSERT_NE(ordem_salarios().campo(QStringLiteral("NOME")), nullptr);
    // The name is the second column in the salary table's headers.
    EXPECT_EQ(ordem_salarios().cabecalhos().value(1), QStringLiteral("Nome"));
}
