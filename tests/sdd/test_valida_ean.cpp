/*
 * Checks valida_EAN, on a file, and valida_EAN_dados, on bytes in memory, against files of 60-byte
 * EAN records followed by CR LF. Each validation runs in a new app::ContextoValidacao tied to a
 * recording Observador. The tests read back the return code (1, 9, or -18 when cancelled), the
 * error list, the correct and wrong counters, the message boxes and the working copy at
 * TMP/PS2.DAT. The active company's creditor is set to 123456 so the hand-made records match it,
 * and the bank table is loaded so that NIBs can be checked. The registo_ean field cutters and
 * monta are checked at the end.
 */
#include "sdd/ValidaEAN.h"

#include "app/Estado.h"
#include "app/Log.h"
#include "banking/Tabelas.h"
#include "app/ContextoValidacao.h"
#include "sdd/RegistoEAN.h"
#include "support/Fixture.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quorvel::sdd {
namespace {

// Records of creditor 123456 whose check digits were worked out by hand
// (NIB 0035 0001 12345678901 -> 48; 123456 & 000000123 -> 48, & 000000777 -> 26,
// & 987654321 -> 36).
const QByteArray reg_E = QByteArrayLiteral("1123456003500011234567890148000000123480000000000000000012" "3E");
// Like reg_E, each record has these 1-based fields: creditor 2–7, bank 8–11, branch 12–15, account
// 16–26, check digits 27–28, authorization 29–39, reference 40–59 and origin 60. reg_T and reg_C
// keep an all-zero reference.
const QByteArray reg_T = QByteArrayLiteral("11234560035000112345678901480000007772600000000000000000000T");
const QByteArray reg_C = QByteArrayLiteral("11234560035000112345678901489876543213600000000000000000000C");
// reg_P repeats its authorization number 987654321 in the reference; changing one digit there is
// reported as an authorization error.
const QByteArray reg_P = QByteArrayLiteral("11234560035000112345678901489876543213600000000000987654321P");

// Adds CR LF after every record, including the last, so that the file size is 62 bytes per record.
QByteArray linhas(const std::vector<QByteArray>& registos) {
    QByteArray out;
    for (const QByteArray& r : registos)
        out += r + "\r\n";
    return out;
}

// A record with bytes replaced from a 1-based position.
QByteArray com(QByteArray registo, qsizetype posicao, const QByteArray& texto) {
    // posicao is 1-based to match the field positions above; the replaced span has the text's own
    // length, so the record stays 60 bytes when the text fits.
    registo.replace(posicao - 1, texto.size(), texto);
    return registo;
}

// Records what the validation tells the screen: yields, scale updates and account texts. It can
// also cancel the running validation from a yield, through app::validacao_em_curso().
class Observador final : public app::ObservadorValidacao {
public:
    // Sets cancelar on the current validation only when cancela_ao_ceder is set, so the run stops
    // at its next check.
    void cede() override {
        ++cedencias;
        if (cancela_ao_ceder)
            app::validacao_em_curso()->cancelar = true;
    }
    // Each call is stored in order, so tests can read the first scale (the expected count) and the
    // last (the final counters).
    void escala(qint64 correctos, qint64 errados, qint64 esperados, qint64 maximo) override {
        escalas.push_back({correctos, errados, esperados, maximo});
    }
    // Keeps every account text, so a test can compare the last one shown.
    void conta(const QString& texto) override { contas << texto; }

    struct Escala {
        qint64 correctos, errados, esperados, maximo;
    };
    std::vector<Escala> escalas;
    QStringList contas;
    int cedencias = 0;
    bool cancela_ao_ceder = false;
};

class ValidaEAN : public testes::QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        // CARREGA_BANCOS must return 1 for the bank codes in the NIBs to be known; creditor 123456
        // matches every record here.
        ASSERT_EQ(banking::CARREGA_BANCOS(), 1);
        app::estado().id_cred_empresa = QStringLiteral("123456");
    }

    // Each validation gets a new context, so errors and counters never carry over; mostrada is set
    // true before use.
    app::ContextoValidacao& novo() {
        m_contexto = std::make_unique<app::ContextoValidacao>(&observador);
        m_contexto->mostrada = true;
        return *m_contexto;
    }
    // Reads the last context made by novo(); valid only after novo() or valida().
    app::ContextoValidacao& ctx() { return *m_contexto; }
    // Validates the bytes as a file, in a validation of its own.
    int valida(const QByteArray& bytes, bool ja_cancelada = false) {
        escreve(ficheiro(), bytes);
        novo().cancelar = ja_cancelada;
        return valida_EAN(ctx(), ficheiro());
    }
    // The file name is fixed, so each valida() overwrites the file of the previous one.
    QString ficheiro() const { return app("TRANSFER/EAN/26121000.ean"); }
    // The working copy the validation writes out as it reads.
    QByteArray copia_trabalho() const { return le(app("TMP/PS2.DAT")); }

    QStringList erros() const { return m_contexto->erros; }
    qint64 correctos() const { return m_contexto->registos_correctos; }
    qint64 errados() const { return m_contexto->registos_errados; }

    Observador observador;
    std::unique_ptr<app::ContextoValidacao> m_contexto;
};

TEST_F(ValidaEAN, CorrectFile) {
    std::vector<QByteArray> registos;
    for (int i = 0; i < 500; ++i) // 2 000 records: lines run across the reading blocks
        registos.insert(registos.end(), {reg_E, reg_T, reg_C, reg_P});
    const QByteArray bytes = linhas(registos);

    // 2000 correct records of the four kinds give result 1, no errors and no box.
    EXPECT_EQ(valida(bytes), 1);
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
    EXPECT_TRUE(ui.mensagens.empty());
    // Expected count 2000, from a size of 2000 × 62 bytes.
    EXPECT_EQ(ctx().registos_esperados, 2000);
    EXPECT_EQ(correctos(), 2000);
    EXPECT_EQ(errados(), 0);
    EXPECT_EQ(ctx().registo_corrente, 2000);
    // The working copy equals the input byte for byte.
    EXPECT_EQ(copia_trabalho(), bytes);

    // The bars get the expected count first, the final counters once at the end.
    ASSERT_EQ(observador.escalas.size(), 2u);
    EXPECT_EQ(observador.escalas[0].maximo, 2000);
    EXPECT_EQ(observador.escalas[1].correctos, 2000);
    EXPECT_EQ(observador.escalas[1].errados, 0);
    ASSERT_FALSE(observador.contas.isEmpty());
    // The last account text is the NIB (bank, branch, account, check digits) of the last record,
    // reg_P.
    EXPECT_EQ(ultimo_de(observador.contas), QStringLiteral("003500011234567890148"));
}

// The T record with creditor 654321 makes 2 correct and 1 wrong. Validating the same bytes in
// memory, with a QBuffer for the copy, must give the same errors, copy and counters as the file
// run.
TEST_F(ValidaEAN, MemoryGivesTheSameResult) {
    const QByteArray bytes = linhas({reg_E, com(reg_T, 2, "654321"), reg_P});
    EXPECT_EQ(valida(bytes), 1);
    const QStringList erros_ficheiro = erros();
    const QByteArray copia_ficheiro = copia_trabalho();

    QByteArray copia;
    QBuffer destino(&copia);
    destino.open(QIODevice::WriteOnly);
    // novo() gives a fresh context, so errors() and the counters now refer to the memory run.
    EXPECT_EQ(valida_EAN_dados(novo(), bytes, &destino), 1);
    EXPECT_EQ(erros(), erros_ficheiro);
    EXPECT_EQ(copia, copia_ficheiro);
    EXPECT_EQ(correctos(), 2);
    EXPECT_EQ(errados(), 1);

    // Empty data fails with 9.
    EXPECT_EQ(valida_EAN_dados(novo(), QByteArrayView()), 9);
}

// One faulty record between two correct ones: its messages under "Registo :  2".
TEST_F(ValidaEAN, ErrorsOfOneRecord) {
    // Each case puts one faulty record between reg_E and reg_C. It expects that record's errors
    // under the heading of record 2, plus the message boxes it raises.
    struct Caso {
        const char* nome;
        QByteArray registo;
        QStringList mensagens;
        QStringList caixas;
    };
    const QString credor_digitos = QStringLiteral("O código da entidade credora deverá ser constituida por digitos!");
    const QString ref_digitos = QStringLiteral("A referência do devedor deverá ser constituida por digitos!");
    const std::vector<Caso> casos = {
        {"origem invalida", com(reg_E, 60, "X"),
         {QStringLiteral("Foi encontrado um registo com um sistema de origem de referência inválido. ")},
         {}},
        {"credor com letras", com(reg_E, 2, "12345A"),
         {QStringLiteral("Identificação do Credor não válida.")},
         {credor_digitos}},
        {"credor de outra empresa", com(reg_E, 2, "654321"),
         {QStringLiteral("A identificação do Credor não corresponde à identificação de Credor da empresa activa.")},
         {}},
        {"referencia com letras", com(reg_E, 51, "00000012A"),
         {QStringLiteral("Foi encontrado um registo com erros na identificação do Credor e/ou na referência do "
                         "mandato não normalizado.")},
         {ref_digitos}},
        {"autorizacao com letras (T)", com(reg_T, 29, "00000077A"),
         {QStringLiteral("Foi encontrado um registo com erros na identificação do Credor e/ou na referência do "
                         "mandato não normalizado.")},
         {ref_digitos}},
        {"digitos de controlo errados", com(reg_E, 38, "49"),
         {QStringLiteral("Foi encontrado um registo com erros no número autorização de débito normalizada.")},
         {}},
        {"referencia diferente da autorizacao", com(reg_P, 51, "987654322"),
         {QStringLiteral("Foi encontrado um registo com erros no número autorização de débito normalizada.")},
         {}},
        {"truncada com referencia", com(reg_T, 59, "1"),
         {QStringLiteral("A referência antiga deve ser preenchida a zeros.")},
         {}},
        {"truncada com letras na referencia", com(reg_T, 40, "A"),
         {QStringLiteral("A referência antiga deve ser preenchida a zeros.")},
         {}},
        {"conta a zeros", com(reg_E, 16, "00000000000"),
         {QStringLiteral("Numero de conta a zeros"), QStringLiteral("NIB incorrecto.")},
         {}},
        {"banco inexistente", com(reg_E, 8, "0999"),
         {QStringLiteral("Não existe o codigo de banco : 0999"), QStringLiteral("NIB incorrecto.")},
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.mensagens.clear();
        // Every case keeps the 60-byte length, so only the content is at fault.
        ASSERT_EQ(c.registo.size(), 60);

        EXPECT_EQ(valida(linhas({reg_E, c.registo, reg_C})), 1);
        QStringList esperado = {QStringLiteral("Registo :  2")};
        for (const QString& m : c.mensagens)
            esperado << QStringLiteral("   ERRO : ") + m;
        // The error list is the heading followed by each message with the "   ERRO : " prefix.
        EXPECT_EQ(erros(), esperado);
        // The records around it stay correct: 2 correct, 1 wrong.
        EXPECT_EQ(correctos(), 2);
        EXPECT_EQ(errados(), 1);
        EXPECT_EQ(ui.textos(), c.caixas);
        // Any box shown is titled "Erro" with the critical icon.
        for (const app::Mensagem& m : ui.mensagens) {
            EXPECT_EQ(m.titulo, QStringLiteral("Erro"));
            EXPECT_EQ(m.icone, app::Icone::Critico);
        }
    }
}

// A file of bad creditors shows the box once, not once per record; every record is still
// counted and listed.
TEST_F(ValidaEAN, OneBoxForManyInvalidCreditors) {
    std::vector<QByteArray> registos(50, com(reg_E, 2, "ABCDEF"));
    EXPECT_EQ(valida(linhas(registos)), 1);
    // A single box, although all 50 records fail.
    EXPECT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(errados(), 50);
    EXPECT_EQ(ctx().erros.count(QStringLiteral("   ERRO : Identificação do Credor não válida.")), 50);
}

// Lines that cannot be read as records. Each case gives the return code, the full error list and
// the three counters it expects. An error raised before any record has no heading, and a blank
// entry separates the groups of two records.
TEST_F(ValidaEAN, LinesThatAreNotRecords) {
    struct Caso {
        const char* nome;
        QByteArray bytes;
        int resultado;
        QStringList erros;
        qint64 correctos, errados, registo_corrente;
    };
    // The origin at position 60 is blanked; such records are reported as badly formatted and make
    // the result 9.
    const QByteArray criado_sem_origem = com(reg_E, 60, " ");
    const std::vector<Caso> casos = {
        {"linha acabada em digito", linhas({reg_E, com(reg_C, 60, "7"), reg_T}), 1, {}, 2, 0, 2},
        {"registos sem origem", linhas({criado_sem_origem, criado_sem_origem}), 9,
         {QStringLiteral("Registo :  1"), QStringLiteral("   ERRO : Registos mal formatados."), QString(),
          QStringLiteral("Registo :  2"), QStringLiteral("   ERRO : Registos mal formatados.")},
         0, 2, 2},
        {"caracteres antes do registo", linhas({com(reg_E, 1, "X"), reg_E}), 9,
         {QStringLiteral("   ERRO : Existem caracteres antes do registo inicial.")},
         1, 1, 1},
        {"linha em branco", linhas({reg_E, QByteArray(60, ' '), reg_T}), 1, {}, 2, 0, 2},
        // A short line after a record also makes the length check fail.
        {"linha curta depois de registo", linhas({reg_E, "XYZ"}), 9,
         {QStringLiteral("Registo :  1"), QStringLiteral("   ERRO : Registo com tamanho inválido."),
          QStringLiteral("   ERRO : O registo tem mais caracteres que o esperado.")},
         1, 2, 1},
        {"duas linhas curtas contam uma vez", linhas({reg_E, com(reg_E, 2, "654321"), "XY", "XY"}) + "XY", 9,
         {QStringLiteral("Registo :  2"),
          QStringLiteral("   ERRO : A identificação do Credor não corresponde à identificação de Credor da empresa "
                         "activa."),
          QStringLiteral("   ERRO : Registo com tamanho inválido."),
          QStringLiteral("   ERRO : Registo com tamanho inválido."),
          QStringLiteral("   ERRO : Registo com tamanho inválido."),
          QStringLiteral("   ERRO : O registo tem mais caracteres que o esperado.")},
         1, 2, 2},
        {"linha curta antes do primeiro registo", "XY\r\n" + linhas({reg_E}), 9,
         {QStringLiteral("Registo :  1"), QStringLiteral("   ERRO : O registo tem mais caracteres que o esperado.")},
         1, 1, 1},
        // An empty line is a short line like any other.
        {"linha vazia", linhas({reg_E, "", reg_T}), 9,
         {QStringLiteral("Registo :  1"), QStringLiteral("   ERRO : Registo com tamanho inválido."),
          QString(), QStringLiteral("Registo :  2"),
          QStringLiteral("   ERRO : O registo tem mais caracteres que o esperado.")},
         2, 2, 2},
        // Only the first 60 characters are checked; the length check sees the extra one.
        {"registo de 61 caracteres", linhas({reg_E, reg_T + "T"}), 9,
         {QStringLiteral("Registo :  2"), QStringLiteral("   ERRO : O registo tem mais caracteres que o esperado.")},
         2, 1, 2},
        {"sem CR LF no fim", linhas({reg_E, reg_T}) + reg_C, 9,
         {QStringLiteral("Registo :  3"), QStringLiteral("   ERRO : Registo com menos caracteres que o esperado.")},
         3, 1, 3},
        // LF alone does not end a line: the whole file is one line ending in LF.
        {"so LF", reg_E + "\n" + reg_T + "\n" + reg_C + "\n", 9,
         {QStringLiteral("   ERRO : Registo com menos caracteres que o esperado.")},
         0, 1, 0},
        {"CR sem LF", reg_E + "\r" + reg_T + "\r" + reg_C + "\r", 9,
         {QStringLiteral("Registo :  3"), QStringLiteral("   ERRO : Registo com menos caracteres que o esperado.")},
         3, 1, 3},
    };
    // None of these cases shows a box: all are reported only in the list.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(valida(c.bytes), c.resultado);
        EXPECT_EQ(erros(), c.erros);
        EXPECT_EQ(correctos(), c.correctos);
        EXPECT_EQ(errados(), c.errados);
        EXPECT_EQ(ctx().registo_corrente, c.registo_corrente);
        EXPECT_TRUE(ui.mensagens.empty());
    }
}

TEST_F(ValidaEAN, FileWithoutOneRecord) {
    // The expected count is the file size over 62 (60 bytes plus CR LF), rounded half to even. 0,
    // 30 and 31 bytes all give 0 and raise the one-record warning.
    for (int tamanho : {0, 30, 31}) { // 31 / 62 is a half, rounded to the even 0
        SCOPED_TRACE(tamanho);
        ui.mensagens.clear();
        EXPECT_EQ(valida(QByteArray(tamanho, 'E')), 9);
        EXPECT_EQ(ctx().registos_esperados, 0);
        EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("O ficheiro não tem no minimo 1 registo")});
        ASSERT_EQ(ui.mensagens.size(), 1u);
        // The warning box is titled "Atenção", not "Erro".
        EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Atenção"));
        // Nothing was read: the message has no record heading.
        EXPECT_EQ(erros(), QStringList{QStringLiteral("   ERRO : O ficheiro não tem no minimo 1 registo")});
    }
    // 93 / 62 = 1.5 rounds to 2: half a record short.
    ui.mensagens.clear();
    // One full record plus 31 bytes gives 2 expected records and result 9.
    EXPECT_EQ(valida(reg_E + "\r\n" + QByteArray(31, 'E')), 9);
    EXPECT_EQ(ctx().registos_esperados, 2);
}

// A first file with one bad origin lists 2 lines, the heading and the error. The next validation
// starts with an empty list and counts one record.
TEST_F(ValidaEAN, ErrorListStartsAgainAtEachValidation) {
    EXPECT_EQ(valida(linhas({com(reg_E, 60, "X")})), 1);
    EXPECT_EQ(erros().size(), 2);
    EXPECT_EQ(valida(linhas({reg_E})), 1);
    EXPECT_TRUE(erros().isEmpty());
    EXPECT_EQ(ctx().registo_corrente, 1);
}

// Nothing of one validation carries into the next one in the same process.
TEST_F(ValidaEAN, TwoValidationsInOneProcessCountTheSame) {
    const QByteArray bytes = linhas({reg_E, com(reg_T, 2, "654321"), reg_P});
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Validation in memory without a copy device, done twice in a row with fresh contexts.
        EXPECT_EQ(valida_EAN_dados(novo(), bytes), 1);
        EXPECT_EQ(errados(), 1);
        EXPECT_EQ(correctos(), 2);
    }
}

TEST_F(ValidaEAN, Cancelling) {
    // Cancelled before it starts: -18, with no record counted as correct.
    EXPECT_EQ(valida(linhas({reg_E, reg_T}), true), -18);
    EXPECT_EQ(correctos(), 0);

    // Cancelled from the screen while the validation yields.
    observador.cancela_ao_ceder = true;
    // 200000 records give the validation room to yield; the first yield sets cancelar, so fewer
    // than all records are counted.
    const std::vector<QByteArray> muitos(200000, reg_E);
    EXPECT_EQ(valida(linhas(muitos)), -18);
    EXPECT_GE(observador.cedencias, 1);
    EXPECT_LT(correctos(), 200000);
}

TEST_F(ValidaEAN, FileThatDoesNotOpen) {
    const QString caminho = app("TRANSFER/EAN/naoexiste.ean");
    // A missing file gives 9 and one error naming the path. The log gets the line app::texto_erro
    // builds for valida_EAN with 53, and no box is shown.
    EXPECT_EQ(valida_EAN(novo(), caminho), 9);
    const QString descricao = QStringLiteral("Ficheiro não encontrado: ") + caminho;
    EXPECT_EQ(erros(), QStringList{QStringLiteral("   ERRO : ") + descricao});
    EXPECT_TRUE(linhas_log().contains(app::texto_erro(QStringLiteral("valida_EAN"), 53, descricao)));
    EXPECT_TRUE(ui.mensagens.empty());
}

// A line longer than what is kept in memory still reaches the working copy whole.
TEST_F(ValidaEAN, VeryLongLineCopiedWhole) {
    // The first 59 bytes of reg_E, then 200000 '7's, then the origin 'E'.
    const QByteArray longa = reg_E.left(59) + QByteArray(200000, '7') + "E";
    const QByteArray bytes = linhas({reg_T, longa, reg_C});
    EXPECT_EQ(valida(bytes), 9); // its length makes the file longer than expected
    // Even so, the working copy equals the input.
    EXPECT_EQ(copia_trabalho(), bytes);
    EXPECT_EQ(correctos(), 2);
    // The records around the long line are still counted as correct, and the count reaches record
    // 3.
    EXPECT_EQ(ctx().registo_corrente, 3);
}

TEST_F(ValidaEAN, CreditorAndReferenceChecks) {
    // Empty text, plain digits and "0" pass with -1 and no box.
    for (const char16_t* bom : {u"", u"123456", u"0"}) {
        EXPECT_EQ(valida_idCred(QStringView(bom)), -1);
        EXPECT_EQ(valida_RMandat(QStringView(bom)), -1);
    }
    EXPECT_TRUE(ui.mensagens.empty());
    // A letter, a space, a dot or a sign fails with 0, and each check raises its own box.
    for (const char16_t* mau : {u"12A", u" 123", u"   ", u"1.5", u"-1"}) {
        SCOPED_TRACE(QString::fromUtf16(mau).toStdString());
        ui.mensagens.clear();
        EXPECT_EQ(valida_idCred(QStringView(mau)), 0);
        EXPECT_EQ(valida_RMandat(QStringView(mau)), 0);
        EXPECT_EQ(ui.textos(), (QStringList{QStringLiteral("O código da entidade credora deverá ser constituida por digitos!"),
                                            QStringLiteral("A referência do devedor deverá ser constituida por digitos!")}));
    }
}

// The accessors cut fields by position. A record too short for the origin gives an empty view, and
// campo clips a field that runs past the end: position 2, length 5 of "12" gives "2".
TEST(RegistoEAN, FieldsAndAssembly) {
    namespace r = registo_ean;
    EXPECT_EQ(r::credor(reg_E), QByteArrayView("123456"));
    EXPECT_EQ(r::nib(reg_E), QByteArrayView("003500011234567890148"));
    EXPECT_EQ(r::banco(reg_E), QByteArrayView("0035"));
    EXPECT_EQ(r::balcao(reg_E), QByteArrayView("0001"));
    EXPECT_EQ(r::conta(reg_E), QByteArrayView("12345678901"));
    EXPECT_EQ(r::ckdg(reg_E), QByteArrayView("48"));
    EXPECT_EQ(r::autorizacao(reg_E), QByteArrayView("00000012348"));
    EXPECT_EQ(r::referencia(reg_E), QByteArrayView("00000000000000000123"));
    EXPECT_EQ(r::origem(reg_E), QByteArrayView("E"));
    EXPECT_TRUE(r::origem(QByteArrayView("1234")).isEmpty());
    EXPECT_EQ(r::campo(QByteArrayView("12"), 2, 5), QByteArrayView("2"));

    // Reference 123 of creditor 123456 with origin "E": padded to the 60-byte layout.
    const QByteArray montado = r::monta({QStringLiteral("123456"), QStringLiteral("35"), QStringLiteral("1"),
                                         QStringLiteral("12345678901"), QStringLiteral("48"),
                                         QStringLiteral("12348"), QStringLiteral("123"), QStringLiteral("E")});
    // monta pads each part with zeros to its field width, e.g. "35" to "0035" and "123" to the
    // 20-digit reference, and rebuilds reg_E exactly.
    EXPECT_EQ(montado, reg_E);
    // The assembled record is registo_ean::comprimento bytes long.
    EXPECT_EQ(montado.size(), r::comprimento);
}

} // namespace
} // namespace quorvel::sdd
