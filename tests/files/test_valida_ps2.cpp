/*
 * Tests the PS2 payment-file validator end to end. Each test builds header, detail and trailer
 * records with the record builders, writes them under the fixture's app folder and runs VALIDA_PS2
 * or valida_ps2_memoria on a fresh ContextoValidacao. It then checks the return code, the listed
 * error lines, the record counts, the failures kept as data and the working copy in TMP/PS2.DAT.
 * Ecra records what the validation reports to the screen and can request cancellation from its
 * yield hook. Further tests compare the block reader with le_por_caracter over many block sizes,
 * compare the quick NIB and bank checks with the full ones, and break each detail field on its own
 * through valida_regmov_ps2.
 */
#include "app/ContextoValidacao.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "files/RegistoPS2.h"
#include "files/ValidaPS2.h"
#include "files/VerificaPS2.h"
#include "support/Fixture.h"
#include "support/ValidacaoTeste.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel::files {
namespace {

// What the validation screen would show.
struct Ecra final : app::ObservadorValidacao {
    // Counts every yield and runs the optional hook; CancelStops uses the hook to set cancelar
    // while the reading is under way.
    void cede() override {
        ++cedencias;
        if (ao_ceder)
            ao_ceder();
    }
    // Receives the correct, faulty, expected and maximum record counts in one call; the comma
    // operator makes the four assignments a single statement.
    void escala(qint64 c, qint64 e, qint64 esp, qint64 max) override {
        correctos = c, errados = e, esperados = esp, maximo = max;
    }
    void conta(const QString& t) override { m_conta = t; }
    void reg(const QString& t) override { m_reg = t; }
    void soma_importancias(const QString& t) override { soma = t; }
    void importancia_total(const QString& t) override { total = t; }

    std::function<void()> ao_ceder;
    int cedencias = 0;
    // Starting at -1 tells a count never reported apart from a reported zero.
    qint64 correctos = -1, errados = -1, esperados = -1, maximo = -1;
    QString m_conta, m_reg, soma, total;
};

// Check digits come from the 4-digit bank, 4-digit branch and 11-digit account joined into 19
// characters, in that order.
QString nib(const char* banco, const char* balcao, const char* conta) {
    return banking::calcula_nib(QString::fromLatin1(banco) + QString::fromLatin1(balcao) + QString::fromLatin1(conta));
}

// With the defaults this is a valid EUR header for bank 0901, branch 0000; moeda, data and codope
// are exposed so tests can break one field at a time.
QByteArray cabecalho(const char* moeda = "EUR", const char* data = "20261210", const char* codope = "01") {
    return registo_cabecalho_ps2({QString::fromLatin1(codope), QStringLiteral("0901"), QStringLiteral("0000"),
                                  QStringLiteral("12345678901"), nib("0901", "0000", "12345678901"),
                                  QString::fromLatin1(moeda), QString::fromLatin1(data), QStringLiteral("EMPRESA")});
}

// Amounts in euros here, for readable cases; the records take cents.
qint64 centimos(double euros) {
    // Rounds to the nearest cent instead of truncating, so a product such as 12.34 * 100 that
    // lands just off an integer still gives 1234.
    return std::llround(euros * 100);
}

// The bank argument also feeds the NIB, so a detail for another bank keeps correct check digits;
// only the fields a test changes are wrong.
QByteArray detalhe(double valor = 12.34, const QString& ref1 = QStringLiteral("FORNECEDOR"),
                   const char* banco = "0033") {
    return registo_detalhe_ps2({QStringLiteral("01"), QString::fromLatin1(banco), QStringLiteral("0001"),
                                QStringLiteral("00000000001"), nib(banco, "0001", "00000000001"), centimos(valor), ref1,
                                QStringLiteral("REF2")});
}

// total(1, 12.34) matches one default detail; a mismatch in either argument is how the count and
// sum errors are provoked.
QByteArray total(qint64 quantidade, double soma) {
    return registo_total_ps2({QStringLiteral("01"), quantidade, centimos(soma)});
}

// The separator follows every record, the last one included; with the default CRLF this is the
// form the working copy takes, which is why copies compare equal to ficheiro_correcto().
QByteArray junta(const QList<QByteArray>& registos, const QByteArray& fim = "\r\n") {
    QByteArray r;
    for (const QByteArray& x : registos)
        r += x + fim;
    return r;
}

// The smallest file that passes: one header, one detail and a trailer for that detail.
QByteArray ficheiro_correcto() {
    return junta({cabecalho(), detalhe(), total(1, 12.34)});
}

class ValidaPS2 : public testes::QuorvelTest {
protected:
    // Each table loader must return 1, or the test stops before it runs against empty tables.
    void SetUp() override {
        QuorvelTest::SetUp();
        ASSERT_EQ(banking::CARREGA_BANCOS(), 1);
        ASSERT_EQ(banking::CARREGA_CODOPE(), 1);
        ASSERT_EQ(banking::CARREGA_BANCOS_VRZ(), 1);
        caminho = app("TRANSFER/FORNECED/teste.for");
    }

    // A fresh validation watched by the screen stand-in, shown as the screen shows it.
    app::ContextoValidacao& novo() {
        // Replaces the previous context, so references returned by earlier calls must not be used
        // afterwards; ecra is kept and shared across runs.
        m_contexto = std::make_unique<app::ContextoValidacao>(&ecra);
        m_contexto->mostrada = true;
        return *m_contexto;
    }
    app::ContextoValidacao& ctx() { return *m_contexto; }
    // A fresh validation made the running one, for record checks called on their own; its
    // header, as the header check would have set it, had that operation code.
    void em_curso(const QString& codope_cabecalho = QStringLiteral("01")) {
        // Reset first so the running validation never outlives the context it was built on,
        // because novo() then destroys that context.
        m_em_curso.reset();
        // While m_em_curso holds it, this context is the running one for checks called outside a
        // file validation.
        m_em_curso = std::make_unique<app::ValidacaoEmCurso>(novo());
        ctx().codope_cabecalho = codope_cabecalho;
    }
    // Writes the bytes to caminho and validates them with a new context, so ctx() and erros()
    // always refer to this latest run.
    int valida(const QByteArray& bytes) {
        escreve(caminho, bytes);
        return VALIDA_PS2(novo(), caminho);
    }
    // An empty list before any validation, so a test may call it first.
    QStringList erros() const { return m_contexto ? m_contexto->erros : QStringList(); }
    QByteArray copia() const { return le(app("TMP/PS2.DAT")); }

    Ecra ecra;
    QString caminho;
    std::unique_ptr<app::ContextoValidacao> m_contexto;
    std::unique_ptr<app::ValidacaoEmCurso> m_em_curso;
};

TEST_F(ValidaPS2, CorrectFileOfThreeRecords) {
    // Return 1 means a valid file; the screen shows amounts with a comma for the decimals and the
    // account as bank . branch . account . check digits.
    EXPECT_EQ(valida(ficheiro_correcto()), 1);
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'|').toStdString();
    EXPECT_EQ(ctx().registos_correctos, 3);
    EXPECT_EQ(ctx().registos_errados, 0);
    EXPECT_EQ(ecra.correctos, 3);
    EXPECT_EQ(ecra.errados, 0);
    EXPECT_EQ(ecra.esperados, 3);
    EXPECT_EQ(ecra.soma, QStringLiteral("12,34"));
    EXPECT_EQ(ecra.total, QStringLiteral("12,34"));
    EXPECT_EQ(ecra.m_reg, QStringLiteral("1"));
    EXPECT_EQ(ecra.m_conta, QStringLiteral("0901 . 0000 . 12345678901 . ") + nib("0901", "0000", "12345678901"));
    EXPECT_EQ(ctx().codope_cabecalho, QStringLiteral("01"));
    // The copy matches the input byte for byte, CRLF included.
    EXPECT_EQ(copia(), ficheiro_correcto());
    EXPECT_TRUE(ui.mensagens.empty());
}

// Each validation replaces the previous working copy and leaves nothing else in TMP.
TEST_F(ValidaPS2, WorkingCopyReplacesThePreviousOne) {
    // Two correct files in a row fail with 9 but still leave a copy; the next run must replace
    // that copy, not append to it.
    ASSERT_EQ(valida(ficheiro_correcto() + ficheiro_correcto()), 9);
    ASSERT_EQ(valida(ficheiro_correcto()), 1);
    EXPECT_EQ(copia(), ficheiro_correcto());
    // Only the working copy remains, so no temporary files are left behind.
    EXPECT_EQ(QDir(app("TMP")).entryList(QDir::Files), QStringList{QStringLiteral("PS2.DAT")});
}

// The working copy itself, validated, stays as it was: the run's own copy is dropped.
TEST_F(ValidaPS2, ValidatingTheWorkingCopyLeavesItAlone) {
    const QByteArray bytes = "LIXO\r\n" + ficheiro_correcto();
    escreve(app("TMP/PS2.DAT"), bytes);
    // Here the input path is the copy target itself; the original bytes, leading junk included,
    // must survive the run.
    EXPECT_EQ(VALIDA_PS2(novo(), app("TMP/PS2.DAT")), 9);
    EXPECT_EQ(le(app("TMP/PS2.DAT")), bytes);
    EXPECT_EQ(QDir(app("TMP")).entryList(QDir::Files), QStringList{QStringLiteral("PS2.DAT")});
}

// A working folder that cannot be written says so; the file was not checked, so nothing is
// pinned to a record and the file and the previous copy stay as they were.
TEST_F(ValidaPS2, WorkingFolderThatCannotBeWrittenIsNotAVerdict) {
    // A plain file takes the folder's place, so the working folder can be neither created nor
    // written.
    QDir(app("TMP")).removeRecursively();
    escreve(app("TMP"), "um ficheiro onde devia estar a pasta");
    EXPECT_EQ(valida(ficheiro_correcto()), 9);
    // The failure kind is Ambiente, not an error line, which separates a broken environment from a
    // verdict on the file.
    EXPECT_EQ(ctx().falha, app::FalhaValidacao::Ambiente);
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'|').toStdString();
    ASSERT_EQ(ui.textos().size(), 1);
    EXPECT_TRUE(primeiro_de(ui.textos()).startsWith(QStringLiteral("Não é possível escrever na pasta de trabalho ")));
    EXPECT_TRUE(primeiro_de(ui.textos()).endsWith(QStringLiteral("O ficheiro não foi validado.")));
    EXPECT_EQ(le(caminho), ficheiro_correcto());
    ASSERT_FALSE(linhas_log().isEmpty());
    EXPECT_TRUE(ultimo_de(linhas_log()).startsWith(QStringLiteral("Function VALIDA_PS2( Erro nr.75 - Não é possível")));
}

// A copy whose writes fail half-way (a full disk) ends the reading the same way.
TEST_F(ValidaPS2, FullDiskWhileCopyingIsReported) {
    // A device whose every read and write fails, as a full disk would.
    class Cheio final : public QIODevice {
    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char*, qint64) override { return -1; }
    } cheio;
    // Opened for writing so the validator's writes reach writeData and fail there.
    cheio.open(QIODevice::WriteOnly);
    // Validates the bytes in memory, copying to the given device; the result carries both the code
    // and the copy failure.
    const ResultadoValidacaoPS2 r = valida_ps2_memoria(novo(), ficheiro_correcto(), &cheio);
    EXPECT_TRUE(r.copia_falhou);
    EXPECT_EQ(r.resultado, 9);
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(ValidaPS2, RecordsWithoutSeparatorOrWithLineFeedOnlyAreTheSame) {
    const QList<QByteArray> registos{cabecalho(), detalhe(), total(1, 12.34)};
    // A bare LF and no separator at all give the same outcome: only record 3 is reported short,
    // and the copy still has CRLF after each record.
    for (const QByteArray& fim : {QByteArray("\n"), QByteArray()}) {
        SCOPED_TRACE(fim.size());
        EXPECT_EQ(valida(junta(registos, fim)), 9);
        EXPECT_EQ(erros(), (QStringList{QStringLiteral("Registo :  3"),
                                        QStringLiteral("   ERRO : O registo tem MENOS caracteres que o esperado")}));
        EXPECT_EQ(ctx().registos_correctos, 3);
        EXPECT_EQ(ctx().registos_errados, 1);
        EXPECT_EQ(copia(), ficheiro_correcto());
    }
}

// A detail cut to 70 or 79 characters, or grown to 85, is flagged as record 2; the trailer then
// gets the length error.
TEST_F(ValidaPS2, RecordsOfWrongLengthAreRepaired) {
    const QByteArray d = detalhe();
    struct Caso {
        QByteArray lido;
        QByteArray reparado;
        const char* linha_tamanho;
    };
    // A record under 79 characters is padded with spaces to 78 and then with zeros to 80, so 70
    // becomes 70 + 8 spaces + "00". At 79 only a "0" is added, and an overlong record is cut to
    // 80.
    const Caso casos[] = {
        {d.left(70), d.left(70) + QByteArray(8, ' ') + "00", "   ERRO : O registo tem MENOS caracteres que o esperado"},
        {d.left(79), d.left(79) + "0", "   ERRO : O registo tem MENOS caracteres que o esperado"},
        {d + "ABCDE", d, "   ERRO : O registo tem MAIS caracteres que o esperado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lido.size());
        EXPECT_EQ(valida(junta({cabecalho(), c.lido, total(1, 12.34)})), 9);
        EXPECT_EQ(erros(), (QStringList{QStringLiteral("Registo :  2"),
                                        QStringLiteral("   ERRO : Registo sem o comprimento de registos PS2."),
                                        QString(), QStringLiteral("Registo :  3"), QString::fromUtf8(c.linha_tamanho)}));
        EXPECT_EQ(ctx().registos_errados, 2);
        EXPECT_EQ(ctx().registos_correctos, 2);
        EXPECT_EQ(copia(), junta({cabecalho(), c.reparado, total(1, 12.34)}));
        // A size error: no offer to save.
        EXPECT_TRUE(ui.mensagens.empty());
    }
}

// A short and a long record that balance the length: the repaired copy may replace the file.
class SaveRepair : public ValidaPS2, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveRepair, AsksAndSavesOnlyOnYes) {
    const bool sim = GetParam();
    const QByteArray d = detalhe();
    // One record of 79 and one of 81 characters add up to two records' length, so the repair is
    // two plain details. The question is asked only then, not for the unbalanced cases above.
    const QByteArray lido = junta({cabecalho(), d.left(79), d + "X", total(2, 24.68)});
    // The queued answer is consumed by the one question the validation asks.
    ui.respostas.push_back(sim ? app::Resposta::Sim : app::Resposta::Nao);
    EXPECT_EQ(valida(lido), 9);
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(ui.mensagens[0].texto, QStringLiteral("Existem registos sem o comprimento de registos PS2.\n\n"
                                                    "A validação alterou o seu ficheiro.Pretende gravar?"));
    EXPECT_EQ(ui.mensagens[0].botoes, app::Botoes::SimNao);
    EXPECT_EQ(ui.mensagens[0].icone, app::Icone::Pergunta);
    const QByteArray reparado = junta({cabecalho(), d, d, total(2, 24.68)});
    EXPECT_EQ(copia(), reparado);
    // Only a yes writes the repaired copy over the user's file; a no leaves the input untouched.
    EXPECT_EQ(le(caminho), sim ? reparado : lido);
    // No temporary file left beside the user's file.
    EXPECT_EQ(QDir(app("TRANSFER/FORNECED")).entryList(QDir::Files), QStringList{QStringLiteral("teste.for")});
}

// Bool() instantiates the suite with false and with true.
INSTANTIATE_TEST_SUITE_P(YesNo, SaveRepair, ::testing::Bool());

TEST_F(ValidaPS2, FewerThanThreeRecordsIsNotRead) {
    // Header plus trailer is 164 bytes, two records' worth, so the file is refused before any
    // record is checked and the correct count stays 0.
    EXPECT_EQ(valida(junta({cabecalho(), total(0, 0)})), 9);
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("O ficheiro não tem no minimo 3 registos")});
    EXPECT_EQ(erros(), QStringList{QStringLiteral("   ERRO : O ficheiro nao tem no minimo 3 registos")});
    EXPECT_EQ(ctx().registos_correctos, 0);
}

TEST_F(ValidaPS2, CountOfTheTrailer) {
    const QList<QByteArray> detalhes(5, detalhe(1.0));
    // Five details of one euro each: a trailer count of 5 passes, while 4 fails on record 7, the
    // trailer (1 header + 5 details + 1).
    EXPECT_EQ(valida(junta(QList<QByteArray>{cabecalho()} + detalhes + QList<QByteArray>{total(5, 5.0)})), 1);
    EXPECT_TRUE(erros().isEmpty());
    EXPECT_EQ(valida(junta(QList<QByteArray>{cabecalho()} + detalhes + QList<QByteArray>{total(4, 5.0)})), 9);
    EXPECT_EQ(erros(), (QStringList{QStringLiteral("Registo :  7"),
                                    QStringLiteral("   ERRO : Numero total de registos errado")}));
}

TEST_F(ValidaPS2, TotalsDifferentOrZero) {
    // The trailer says 12.35 against a computed 12.34; the screen shows both figures so the
    // difference is visible.
    EXPECT_EQ(valida(junta({cabecalho(), detalhe(), total(1, 12.35)})), 9);
    EXPECT_EQ(ultimo_de(erros()), QStringLiteral("   ERRO : A importancia total é diferente da calculada."));
    EXPECT_EQ(ecra.soma, QStringLiteral("12,34"));
    EXPECT_EQ(ecra.total, QStringLiteral("12,35"));
    // A zero file balances but is refused with its own warning; the computed sum shows as 0,00.
    EXPECT_EQ(valida(junta({cabecalho(), detalhe(0), total(1, 0)})), 9);
    EXPECT_EQ(ultimo_de(erros()), QStringLiteral("   ERRO : Atenção - a importância total é zero."));
    EXPECT_EQ(ecra.soma, QStringLiteral("0,00"));
}

TEST_F(ValidaPS2, AccentedNameOnlyForTheOwnBank) {
    const QString nome = QStringLiteral("JOSÉ CONCEIÇÃO");
    // The same accented name passes with bank 0901 and fails with 0033. Detail errors leave the
    // return at 1 and only count the record as faulty.
    EXPECT_EQ(valida(junta({cabecalho(), detalhe(1.0, nome, "0901"), total(1, 1.0)})), 1);
    EXPECT_TRUE(erros().isEmpty());
    // Errors in details do not make the file invalid; they are listed and counted.
    EXPECT_EQ(valida(junta({cabecalho(), detalhe(1.0, nome, "0033"), total(1, 1.0)})), 1);
    EXPECT_EQ(erros(), (QStringList{QStringLiteral("Registo :  2"),
                                    QStringLiteral("   ERRO : Nome com caracteres inválidos")}));
    EXPECT_EQ(ctx().registos_errados, 1);
}

TEST_F(ValidaPS2, CharactersAllowedInTheName) {
    // valida_nome takes raw bytes and returns 1 or 0; letters, digits, space and this punctuation
    // are accepted.
    EXPECT_EQ(valida_nome("Az09 .-\\|!#$%&/()=?+*_:,;<>'`"), 1);
    EXPECT_EQ(valida_nome("\xab\xbb\xb4"), 1); // « » ´
    // Each byte here must be rejected on its own, so one accepted byte would show in that case's
    // trace.
    for (const char* mau : {"\xc9", "@", "\"", "~", "^", "[", "{", "\xba", "\t"}) {
        SCOPED_TRACE(mau);
        EXPECT_EQ(valida_nome(QByteArrayView(mau)), 0);
    }
}

TEST_F(ValidaPS2, CurrencyPTEOnlyUntil2001) {
    // PTE is accepted up to the last allowed header date and refused from the next day with a
    // message asking for EUR; any other currency is refused outright.
    EXPECT_EQ(valida(junta({cabecalho("PTE", "20011231"), detalhe(), total(1, 12.34)})), 1);
    EXPECT_TRUE(ui.mensagens.empty());
    EXPECT_EQ(valida(junta({cabecalho("PTE", "20020101"), detalhe(), total(1, 12.34)})), 9);
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_TRUE(ui.mensagens[0].texto.endsWith(QStringLiteral("\n\nEDITA_PS2 : MOEDA INVALIDA - TEM QUE SER EUR")));
    EXPECT_EQ(valida(junta({cabecalho("USD"), detalhe(), total(1, 12.34)})), 9);
    EXPECT_TRUE(ultimo_de(ui.textos()).endsWith(
        QStringLiteral("O ficheiro não pode ser processado! não é permitida a moeda em questão!")));
}

TEST_F(ValidaPS2, SecondHeaderInTheWrongPlace) {
    // A second type 1 record in third place counts as one faulty record but leaves the file valid.
    // codope_cabecalho keeps the first header's 01, so the details are still checked against it.
    EXPECT_EQ(valida(junta({cabecalho(), detalhe(), cabecalho("EUR", "20261210", "02"), total(2, 12.34)})), 1);
    EXPECT_EQ(erros(), (QStringList{QStringLiteral("Registo :  3"),
                                    QStringLiteral("   ERRO : Foi encontrado um registo tipo 1 na posição errada")}));
    EXPECT_EQ(ctx().registos_errados, 1);
    EXPECT_EQ(ctx().registos_correctos, 3);
    EXPECT_EQ(ctx().codope_cabecalho, QStringLiteral("01"));
}

TEST_F(ValidaPS2, AThousandFaultyRecordsReachTheLimit) {
    QByteArray mau = detalhe();
    // Position 29 is the last check digit; raising it by one, with 9 wrapping to 0, always gives a
    // wrong NIB.
    mau[29] = mau[29] == '9' ? '0' : char(mau[29] + 1); // wrong check digits
    QList<QByteArray> registos{cabecalho()};
    for (int i = 0; i < 1000; ++i)
        registos << mau;
    // Count and sum match the thousand details, so the NIB is the only fault in each.
    registos << total(1000, 12340.0);
    EXPECT_EQ(valida(junta(registos)), 1);
    const QStringList e = erros();
    // The limit line appears once, as the last line of the list, and listing starts at the first
    // detail, record 2.
    EXPECT_EQ(e.count(QStringLiteral("   EXCEDEU O LIMITE DE ERROS")), 1);
    EXPECT_EQ(ultimo_de(e), QStringLiteral("   EXCEDEU O LIMITE DE ERROS"));
    EXPECT_EQ(primeiro_de(e), QStringLiteral("Registo :  2"));
    // One failure kept per error line shown, and the cut is known.
    EXPECT_EQ(ctx().achados.size(), e.filter(QStringLiteral("   ERRO : ")).size());
    EXPECT_TRUE(ctx().erros_cortados);
    EXPECT_EQ(ctx().registos_errados, 1000);
    EXPECT_EQ(ctx().registos_correctos, 2);
}

// A faulty file's failures as data: record, message (as the list shows it) and field; the
// totals in cents, the trailer's one empty when it is not a number.
TEST_F(ValidaPS2, FailuresOfAFileCarryRecordMessageAndField) {
    // Copies the record and replaces one byte.
    const auto com = [](QByteArray r, qsizetype posicao, char c) {
        r[posicao] = c;
        return r;
    };
    const QString total_diferente = QStringLiteral("A importancia total é diferente da calculada.");
    struct Caso {
        const char* nome;
        QByteArray ficheiro;
        QList<app::Achado> achados;
        QStringList linhas;
        qint64 soma;
        std::optional<qint64> total;
    };
    // A letter at position 35 of a detail spoils its amount, so that amount is not summed (soma 0)
    // and the trailer's 1234 then mismatches. The same letter in the trailer leaves
    // importancia_total empty and gives no separate mismatch line.
    const Caso casos[] = {
        {"amount with a letter",
         junta({cabecalho(), com(detalhe(), 35, 'X'), total(1, 12.34)}),
         {{2, QStringLiteral("Importancia com caracteres"), QStringLiteral("importancia")},
          {3, total_diferente, QStringLiteral("total")}},
         {QStringLiteral("Registo :  2"), QStringLiteral("   ERRO : Importancia com caracteres"), QString(),
          QStringLiteral("Registo :  3"), QStringLiteral("   ERRO : ") + total_diferente},
         0,
         1234},
        {"trailer total wrong",
         junta({cabecalho(), detalhe(), total(1, 99.99)}),
         {{3, total_diferente, QStringLiteral("total")}},
         {QStringLiteral("Registo :  3"), QStringLiteral("   ERRO : ") + total_diferente},
         1234,
         9999},
        {"trailer total with a letter",
         junta({cabecalho(), detalhe(), com(total(1, 12.34), 35, 'X')}),
         {{3, QStringLiteral("Importância total com caracteres"), QStringLiteral("total")}},
         {QStringLiteral("Registo :  3"), QStringLiteral("   ERRO : Importância total com caracteres")},
         1234,
         std::nullopt},
        {"wrong check digits",
         junta({cabecalho(), com(detalhe(), 29, detalhe()[29] == '9' ? '0' : char(detalhe()[29] + 1)),
                total(1, 12.34)}),
         {{2, QStringLiteral("NIB incorrecto."), QStringLiteral("nib")}},
         {QStringLiteral("Registo :  2"), QStringLiteral("   ERRO : NIB incorrecto.")},
         1234,
         1234},
        {"unknown record type",
         junta({cabecalho(), com(detalhe(), 3, '5'), total(1, 12.34)}),
         {{2, QStringLiteral("O tipo de registo : 5 é desconhecido"), QStringLiteral("tipo")},
          {3, total_diferente, QStringLiteral("total")}},
         {QStringLiteral("Registo :  2"), QStringLiteral("   ERRO : O tipo de registo : 5 é desconhecido"),
          QString(), QStringLiteral("Registo :  3"), QStringLiteral("   ERRO : ") + total_diferente},
         0,
         1234},
    };
    // Every case runs on a new context, so failures from one case never carry over to the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        valida(c.ficheiro);
        EXPECT_EQ(ctx().achados, c.achados);
        EXPECT_EQ(erros(), c.linhas);
        EXPECT_FALSE(ctx().erros_cortados);
        EXPECT_EQ(ctx().soma_importancias, c.soma);
        EXPECT_EQ(ctx().importancia_total, c.total);
    }
}

TEST_F(ValidaPS2, RecordsAfterTheTrailer) {
    // Reading stops at the trailer: the extra detail is reported on record 3, is not copied, and
    // the expected and maximum counts both stay at 3.
    EXPECT_EQ(valida(junta({cabecalho(), detalhe(), total(1, 12.34), detalhe()})), 9);
    EXPECT_EQ(erros(), (QStringList{QStringLiteral("Registo :  3"),
                                    QStringLiteral("   ERRO : Existem registos depois do registo de totais."),
                                    QStringLiteral("   ERRO : O registo tem MAIS caracteres que o esperado")}));
    EXPECT_EQ(ecra.esperados, 3);
    EXPECT_EQ(ecra.maximo, 3);
    EXPECT_EQ(copia(), ficheiro_correcto());
}

TEST_F(ValidaPS2, CharactersBeforeTheFirstRecord) {
    // The junk before the first "PS2" takes record number 1, so the header is record 2 and the
    // trailer record 4, whose count and length then fail.
    EXPECT_EQ(valida("LIXO\r\n" + ficheiro_correcto()), 9);
    EXPECT_EQ(erros(), (QStringList{QStringLiteral("Registo :  1"),
                                    QStringLiteral("   ERRO : Existem caracteres antes do registo inicial."),
                                    QString(), QStringLiteral("Registo :  4"),
                                    QStringLiteral("   ERRO : Numero total de registos errado"),
                                    QStringLiteral("   ERRO : O registo tem MENOS caracteres que o esperado")}));
    // The header is still checked as the header (the dropped text took record number 1); the dropped text is not copied.
    EXPECT_EQ(ctx().codope_cabecalho, QStringLiteral("01"));
    // The dropped text is not copied, so the copy is the clean file.
    EXPECT_EQ(copia(), ficheiro_correcto());
}

TEST_F(ValidaPS2, LastRecordThatIsNotATrailer) {
    EXPECT_EQ(valida(junta({cabecalho(), detalhe(), detalhe()})), 9);
    EXPECT_EQ(erros(), (QStringList{QStringLiteral("Registo :  3"),
                                    QStringLiteral("   ERRO : O ultimo registo do ficheiro não é do tipo 9")}));
    // Only one record, and not a header.
    const QByteArray d = detalhe();
    // One detail plus 170 bytes is about three records' length, so reading goes on. That single
    // record is both first and last, and fails as neither type 1 nor type 9.
    EXPECT_EQ(valida(d + QByteArray(170, 'x')), 9);
    EXPECT_EQ(erros(), (QStringList{QStringLiteral("Registo :  1"),
                                    QStringLiteral("   ERRO : Registo sem o comprimento de registos PS2."),
                                    QStringLiteral("   ERRO : O primeiro registo não é do tipo 1"),
                                    QStringLiteral("   ERRO : O ultimo registo do ficheiro não é do tipo 9"),
                                    QStringLiteral("   ERRO : O registo tem MAIS caracteres que o esperado")}));
}

TEST_F(ValidaPS2, CancelStops) {
    // ctx() is evaluated when the hook runs, so it reaches the context of the validation that is
    // yielding. With a first yield that cancels, the return is -18 and no message is shown.
    ecra.ao_ceder = [this] { ctx().cancelar = true; };
    EXPECT_EQ(valida(ficheiro_correcto()), -18);
    EXPECT_TRUE(ui.mensagens.empty());
    // With 16-byte blocks the cancel comes before any record is finished, so the current record is
    // still 0.
    EXPECT_EQ(valida_ps2_memoria(novo(), ficheiro_correcto(), nullptr, 16).resultado, -18);
    EXPECT_EQ(ctx().registo_corrente, 0);
}

// "PS2" is a legal text in a name or a reference: it does not start a record.
TEST_F(ValidaPS2, PS2InsideANameOrReferenceIsText) {
    // Both the name and the reference carry "PS2" between words.
    QByteArray d = registo_detalhe_ps2({QStringLiteral("01"), QStringLiteral("0033"), QStringLiteral("0001"),
                                        QStringLiteral("00000000001"), nib("0033", "0001", "00000000001"), 1234,
                                        QStringLiteral("PAGAMENTO PS2 JAN"), QStringLiteral("FACT PS2")});
    for (const QByteArray& fim : {QByteArray("\r\n"), QByteArray()}) {
        SCOPED_TRACE(fim.size());
        const QByteArray bytes = junta({cabecalho(), d, total(1, 12.34)}, fim);
        const int esperado = fim.isEmpty() ? 9 : 1; // without line ends the length is short, as any such file
        EXPECT_EQ(valida(bytes), esperado);
        EXPECT_EQ(ctx().registos_correctos, 3) << erros().join(u'|').toStdString();
        EXPECT_EQ(copia(), junta({cabecalho(), d, total(1, 12.34)}));
    }
}

TEST_F(ValidaPS2, FileThatDoesNotOpen) {
    // A missing file gives 9, a message ending in error 53, one error line and a log line.
    EXPECT_EQ(VALIDA_PS2(novo(), app("TRANSFER/nao_existe.for")), 9);
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_TRUE(ui.mensagens[0].texto.endsWith(QStringLiteral("FUNCAO VALIDA_PS2 : ERRO N. 53 - Ficheiro não encontrado")));
    EXPECT_EQ(erros(), QStringList{QStringLiteral("   ERRO : Ficheiro não encontrado")});
    EXPECT_TRUE(linhas_log().contains(QStringLiteral("Function VALIDA_PS2( Erro nr.53 - Ficheiro não encontrado)")));

    // A folder with a file-like name cannot be read as a file and gives error 75.
    QDir().mkpath(app("TRANSFER/pasta.for"));
    EXPECT_EQ(VALIDA_PS2(novo(), app("TRANSFER/pasta.for")), 9);
    EXPECT_TRUE(ultimo_de(ui.textos()).contains(QStringLiteral("FUNCAO VALIDA_PS2 : ERRO N. 75 - ")));
}

// ---- The block reader against a plain character-at-a-time reading ----

struct Referencia {
    // copia holds the expected working copy; ultimo counts every record position met, dropped text
    // included, for comparison with the screen's maximum.
    QByteArray copia;
    qint64 ultimo = 0;
};

// The record-finding rules, one character at a time, kept as simple as possible.
Referencia le_por_caracter(const QByteArray& dados) {
    Referencia r;
    QByteArray janela, texto;
    bool primeiro = true;
    // Counts a record, copies it in repaired form and returns true when it is a trailer, which
    // ends reading.
    auto guarda = [&](QByteArray reg, bool ultimo) -> bool {
        ++r.ultimo;
        // A fragment under 44 characters is counted but never copied.
        if (reg.size() < 44)
            return false;
        if (reg.size() != 80) {
            // Only a record that is not the last gets spaces; a last record of 70 characters gets
            // ten zeros.
            if (!ultimo && reg.size() < 79)
                reg = reg.leftJustified(78, ' ');
            reg = reg.left(80).leftJustified(80, '0');
        }
        r.copia += reg + "\r\n";
        // The first record is never taken as a trailer, even when its type byte is '9'.
        const bool trailer = !primeiro && reg[3] == '9';
        primeiro = false;
        return trailer;
    };
    // About two records or fewer is not read: 164 bytes give 2 and nothing is read, while 250
    // bytes round to 3 and are read.
    if (qRound(double(dados.size()) / 82) <= 2)
        return r;
    auto fim_linha = [](char c) { return c == '\r' || c == '\n'; };
    for (qsizetype k = 0; k < dados.size(); ++k) {
        const char c = dados[k];
        // The window keeps CR and LF, so a line break inside "P\r\nS2" keeps it from matching.
        janela = (janela + c).right(3);
        if (c != '\r' && c != '\n')
            texto += c;
        if (janela != "PS2")
            continue;
        // A "PS2" inside a short record, not after a line end and not followed by a record
        // type and two digits, is text of the record.
        const bool depois_de_linha = k < 3 || fim_linha(dados[k - 3]);
        const QByteArray seguinte = dados.mid(k + 1, 3);
        const bool tipo = seguinte.size() == 3 && QByteArray("129").contains(seguinte[0]) &&
                          std::isdigit(uchar(seguinte[1])) && std::isdigit(uchar(seguinte[2]));
        // Only a "PS2" inside text under 80 characters needs these clues; a longer run of text
        // always splits.
        if (!depois_de_linha && texto.size() - 3 < 80 && !tipo)
            continue;
        // An empty record between two "PS2"s is skipped, and text that does not start with "PS2"
        // in any case is counted but not copied.
        if (texto == "PS2") {
        } else if (!texto.toUpper().startsWith("PS2")) {
            ++r.ultimo;
        } else if (guarda(texto.chopped(3), false)) {
            return r;
        }
        // The "PS2" just found begins the next record.
        texto = "PS2";
    }
    // Whatever remains is the last record; its trailer result no longer matters.
    guarda(texto, true);
    return r;
}

// For each input, every block size must give the reference copy, the same maximum and the same
// error lines as a 1-byte reading.
TEST_F(ValidaPS2, BlockReadingEqualsCharacterReading) {
    const QByteArray bom = ficheiro_correcto();
    const QByteArray d = detalhe();
    const QByteArray entradas[] = {
        bom,
        "P\r\nS2" + bom,                                 // CR LF inside "PS2" breaks it
        junta({cabecalho(), d.left(40) + "P\nS2" + d.mid(40), total(1, 12.34)}),
        "ps2" + bom.mid(3),                              // lower case start
        "PPS2PS2PS2" + bom,                              // overlapping and empty records
        // "PS2" as text of a name, with and without line ends, and one that looks like a record
        junta({cabecalho(), detalhe(1.0, QStringLiteral("PAGAMENTO PS2 JAN")), total(1, 1.0)}),
        junta({cabecalho(), detalhe(1.0, QStringLiteral("PAGAMENTO PS2 JAN")), total(1, 1.0)}, ""),
        junta({cabecalho(), detalhe(1.0, QStringLiteral("X PS2199 Y")), total(1, 1.0)}),
        bom + "xPS2",
        bom + "xPS21",
        junta({cabecalho(), QByteArray(3 * 1024 * 1024, 'x'), d, total(1, 12.34)}), // long run without "PS2"
        junta({cabecalho(), d, total(1, 12.34), d, d}, "\n"),
        bom.left(200) + "\r" + bom.mid(200),
        QByteArray(50000, '\n'),
        junta({cabecalho(), d.left(85), d + "PS", total(2, 24.68)}, ""),
        // "PS" then CR before "2", lower case and broken "PS2"s inside records, "P" runs
        junta({cabecalho(), d.left(50) + "PS\r2pS2Ps2PPSPS" + d.mid(50), d, total(2, 24.68)}),
        junta({cabecalho(), "PPPPP" + d, d + "PPS2", total(2, 24.68)}, "\r"),
        // long records whose CR and LF come after the bytes kept for the checks
        junta({cabecalho(), d + QByteArray(60, 'y') + "\r\n\r" + QByteArray(30, 'z') + "\n", total(1, 12.34)}),
        // the data ending inside a "PS2"
        ficheiro_correcto() + "P",
        ficheiro_correcto().chopped(2) + "PS",
    };
    for (const QByteArray& dados : entradas) {
        const Referencia ref = le_por_caracter(dados);
        QByteArray primeiro_erros;
        // Sizes around one record (81 to 83) and tiny blocks put "PS2" and the line ends across
        // block edges; bloco_leitura_ps2 is the size the validator uses.
        for (qsizetype bloco : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7), qsizetype(81),
                                qsizetype(82), qsizetype(83), bloco_leitura_ps2}) {
            // The input's index is its distance from the start of the array.
            SCOPED_TRACE(testing::Message() << "entrada " << (&dados - entradas) << " bloco " << bloco);
            QBuffer copia;
            copia.open(QIODevice::WriteOnly);
            valida_ps2_memoria(novo(), dados, &copia, bloco);
            EXPECT_EQ(copia.data(), ref.copia);
            // The maximum is compared only when the reference met any record, since a refused
            // short file reports none.
            if (ref.ultimo > 0) {
                EXPECT_EQ(ecra.maximo, ref.ultimo);
            }
            const QByteArray lista = ctx().erros.join(u'|').toUtf8();
            // Block size 1 comes first and sets the error list every later size must repeat.
            if (bloco == 1)
                primeiro_erros = lista;
            EXPECT_EQ(lista, primeiro_erros);
        }
    }
}

// ---- The quick checks of a correct detail against the full ones ----

TEST_F(ValidaPS2, QuickNibCheckEqualsTheFullOne) {
    // Random bases and check digits, some with a stray character or an account of zeros.
    quint32 semente = 12345;
    // A fixed linear congruential generator, so the 20000 cases are the same on every run.
    auto aleatorio = [&semente](quint32 n) {
        semente = semente * 1103515245u + 12345u;
        return (semente >> 8) % n;
    };
    int correctos = 0;
    for (int i = 0; i < 20000; ++i) {
        QByteArray base(19, '0');
        for (char& c : base)
            c = char('0' + aleatorio(10));
        // Every 7th case zeroes the account, every 5th plants a non-digit, every 3rd takes random
        // check digits and every 11th puts an 'x' in them.
        if (i % 7 == 0)
            base.replace(8, 11, "00000000000");
        if (i % 5 == 0)
            base[aleatorio(19)] = "a /:\xe9"[aleatorio(5)];
        const QString texto = QString::fromLatin1(base);
        QByteArray ckdg = banking::calcula_nib(texto).toLatin1();
        if (i % 3 == 0)
            ckdg = QByteArray::number(aleatorio(100)).rightJustified(2, '0');
        if (i % 11 == 0)
            ckdg[aleatorio(2)] = 'x';
        // The full check writes its errors into the running validation, so each case starts with a
        // fresh one.
        em_curso();
        const banking::VerificacaoNib completa = banking::verifica_nib_registo(
            QStringView(texto).first(4), QStringView(texto).sliced(4, 4), QStringView(texto).sliced(8),
            QString::fromLatin1(ckdg));
        // The full verdict is correct only with both flags set and no error lines written.
        const bool sem_erros = completa.conta && completa.nib && ctx().erros.isEmpty();
        SCOPED_TRACE((base + " " + ckdg).toStdString());
        // Anything but digits is left to the full check.
        if (so_digitos_ps2(base + ckdg))
            EXPECT_EQ(banking::nib_registo_correcto(base, ckdg), sem_erros);
        else
            EXPECT_FALSE(banking::nib_registo_correcto(base, ckdg));
        // Counting correct cases makes sure the quick path was compared on accepted input too;
        // more than 1000 are required.
        correctos += sem_erros;
    }
    EXPECT_GT(correctos, 1000);
    // An 18-digit base, one digit short, must be rejected.
    EXPECT_FALSE(banking::nib_registo_correcto("090100000001234567", "00"));
}

TEST_F(ValidaPS2, QuickBankLookupEqualsTheFullOne) {
    for (int n = 0; n < 10000; ++n) {
        // Every code from 0000 to 9999 is compared with the full lookup.
        const QByteArray codigo = QByteArray::number(n).rightJustified(4, '0');
        EXPECT_EQ(banking::existe_banco_digitos(codigo), banking::existe_banco(QString::fromLatin1(codigo))) << n;
    }
    EXPECT_TRUE(banking::existe_banco_digitos("0035"));
    // The quick lookup needs exactly four digits; wrong lengths, spaces, letters and the empty
    // code fail.
    for (const char* fora : {"035", "00035", " 035", "003a", ""})
        EXPECT_FALSE(banking::existe_banco_digitos(fora)) << fora;
    // The index follows the table when it changes.
    app::estado().tabela_bancos.removeFirst();
    EXPECT_EQ(banking::existe_banco_digitos("0035"), banking::existe_banco(u"0035"));
}

// Each check of a detail, broken on its own, still gives its own message (the quick path
// for correct details must never hide one).
TEST_F(ValidaPS2, EachFaultOfADetailHasItsMessage) {
    // A running validation with header code 01 lets the detail check run on its own; the clean
    // detail returns 1 with no lines.
    em_curso();
    const QByteArray bom = detalhe();
    ASSERT_EQ(valida_regmov_ps2(bom), 1);
    EXPECT_TRUE(erros().isEmpty());
    struct Caso {
        qsizetype posicao;
        QByteArray bytes;
        QString erro;
        const char* campo;
    };
    // Field positions in the detail: format 0, type 3, operation code 4, bank 9, account 17, check
    // digits 28, amount 40, name 50.
    const Caso casos[] = {
        {0, "X", QStringLiteral("O formato do ficheiro é : PS2 e não XS2"), "formato"},
        {3, "3", QStringLiteral("Foi encontrado o tipo de registo : 3 em vez de 2"), "tipo"},
        {4, "02", QStringLiteral("Codigo de operação diferente do Registo de inicio : 02"), "codope"},
        {9, "0002", QStringLiteral("Não existe o codigo de banco : 0002"), "banco"},
        {17, "00000000000", QStringLiteral("Numero de conta a zeros"), "conta"},
        {17, "0000000000a", QStringLiteral("Conta com caracteres"), "conta"},
        {28, "00", QStringLiteral("NIB incorrecto."), "nib"},
        {40, "1 3", QStringLiteral("Importancia com caracteres"), "importancia"},
        {50, "\xe9", QStringLiteral("Nome com caracteres inválidos"), "nome"},
    };
    for (const Caso& c : casos) {
        QByteArray r = bom;
        // Each break is made on a copy of the clean detail, so exactly one field is wrong per
        // case.
        r.replace(c.posicao, c.bytes.size(), c.bytes);
        em_curso();
        // A faulty detail returns 8; the record number is 0 because no file is being read.
        EXPECT_EQ(valida_regmov_ps2(r), 8) << r.constData();
        EXPECT_TRUE(erros().contains(QStringLiteral("   ERRO : ") + c.erro)) << erros().join(u'|').toStdString();
        // The failure as data names the field broken.
        EXPECT_TRUE(ctx().achados.contains(app::Achado{0, c.erro, QString::fromLatin1(c.campo)})) << c.campo;
    }
    // A name the own bank may carry, and a header code outside ASCII.
    app::estado().banco_rede = QStringLiteral("0033");
    QByteArray r = bom;
    r[50] = '\xe9';
    em_curso();
    EXPECT_EQ(valida_regmov_ps2(r), 1);
    // A header code outside ASCII and a record byte above 127 in the code field still pass with no
    // error line.
    ctx().codope_cabecalho = QStringLiteral("0\u20ac");
    r = bom;
    r[5] = '\x80';
    EXPECT_EQ(valida_regmov_ps2(r), 1);
    EXPECT_TRUE(erros().isEmpty());
}

} // namespace
} // namespace quorvel::files
