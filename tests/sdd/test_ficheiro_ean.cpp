/*
 * Tests the parts behind EAN authorisation files. DocumentoEAN splits text into records and edits
 * them. Origin descriptions map to one-letter codes. Authorisation numbers are checked for repeats
 * among rows and against a record being inserted or altered. Files are read and written, and a
 * write is refused for an empty document, faulty records, another creditor or the file the user
 * opened. Names come from a daily counter per folder, and a client becomes a record.
 * FicheiroEANTest loads the banking tables before each test and stops the test if they fail to
 * load.
 */
#include "support/Fixture.h"

#include "app/Estado.h"
#include "banking/Tabelas.h"
#include "files/NomeDiario.h"
#include "sdd/ClientesEAN.h"
#include "sdd/DocumentoEAN.h"
#include "sdd/FicheiroEAN.h"
#include "sdd/NumerosAutorizacao.h"
#include "sdd/OrigemEAN.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::sdd {
namespace {

// Records of creditor 123456 (NIB 0035 0001 12345678901 48; 123456 & 000000123 -> 48,
// & 000000777 -> 26).
const QString reg_E = QStringLiteral("11234560035000112345678901480000001234800000000000000000123E");
// Each record has 60 characters: "1" and the creditor 123456, the 21-digit NIB, the 11-digit
// authorisation number (nine digits and two check digits), a 20-character reference and the origin
// letter. The T record carries zeros in its reference field.
const QString reg_T = QStringLiteral("11234560035000112345678901480000007772600000000000000000000T");
const QString credor = QStringLiteral("123456");

class FicheiroEANTest : public testes::QuorvelTest {
protected:
    // The base SetUp runs first, so the tables load into the prepared environment; the ASSERT
    // aborts the test if they fail to load.
    void SetUp() override {
        QuorvelTest::SetUp();
        ASSERT_TRUE(banking::carrega_tabelas());
    }
};

// Records end at CR LF, CR CR, a lone CR or a lone LF. Pieces of two characters or fewer are
// dropped. Text after the last line end still forms a record.
TEST(DocumentoEAN, CutsAtLineEndsAndDropsShortPieces) {
    struct Caso {
        const char* texto;
        QStringList registos;
    } casos[] = {
        {"", {}},
        {"abc\r\rdef\r\r", {QStringLiteral("abc"), QStringLiteral("def")}},
        {"abc\r\ndef\r\n", {QStringLiteral("abc"), QStringLiteral("def")}},
        {"abc\r\n\r\nxy\r\ndef",
         {QStringLiteral("abc"), QStringLiteral("def")}},               // short pieces, last without end
        {"abc\ndef\r", {QStringLiteral("abc"), QStringLiteral("def")}}, // lone line feed
        {"abc\rdef", {QStringLiteral("abc"), QStringLiteral("def")}},   // nothing after CR is lost
    };
    for (const Caso& c : casos) {
        DocumentoEAN d;
        d.define_conteudo(QString::fromLatin1(c.texto));
        EXPECT_EQ(d.registos(), c.registos) << c.texto;
    }
    DocumentoEAN d;
    d.define_conteudo(QStringLiteral("aaa\r\rbbb\r\nccc\r\r"));
    // Trace: aaa, bbb, ccc becomes aaa, BBB, ccc; deleting index 0 leaves BBB, ccc; index 5 is out
    // of range and returns false. conteudo then writes each record followed by CR LF.
    EXPECT_TRUE(d.substitui(1, QStringLiteral("BBB")));
    EXPECT_TRUE(d.elimina(0));
    EXPECT_FALSE(d.elimina(5));
    EXPECT_EQ(d.conteudo(), QStringLiteral("BBB\r\nccc\r\n"));
}

// Valor_Combo matches the whole description with its case, so lower case gives an empty code.
// "Seleccionar" maps to itself. descricoes_para_alterar puts the current origin's description
// first, and for an unknown code the PSC description comes first.
TEST(OrigemEAN, DescriptionsAndCodes) {
    const std::vector<std::pair<QString, QString>> casos{
        {QStringLiteral("Sistema de Telecompensação de Efeitos"), QStringLiteral("E")},
        {QStringLiteral("Sistema de Prestação de Serviços a Clientes(PSC)"), QStringLiteral("P")},
        {QStringLiteral("ADC's Truncadas"), QStringLiteral("T")},
        {QStringLiteral("ADC's Canceladas"), QStringLiteral("C")},
        {QStringLiteral("Seleccionar"), QStringLiteral("Seleccionar")},
        {QStringLiteral("adc's truncadas"), QString()},
        {QString(), QString()},
    };
    for (const auto& [descricao, codigo] : casos)
        EXPECT_EQ(Valor_Combo(descricao), codigo) << descricao.toStdString();
    EXPECT_EQ(descricoes_origem().size(), 4);
    EXPECT_EQ(descricoes_para_alterar(QStringLiteral("T")).first(), QStringLiteral("ADC's Truncadas"));
    EXPECT_EQ(descricoes_para_alterar(QStringLiteral("C")).first(), QStringLiteral("ADC's Canceladas"));
    EXPECT_EQ(descricoes_para_alterar(QStringLiteral("?")).first(),
              QStringLiteral("Sistema de Prestação de Serviços a Clientes(PSC)"));
}

// Numbers are compared after trimming, so " 111 " equals "111". With the mask, only rows 0 to 2
// are compared, and the one pair 111/" 111 " gives one message.
TEST_F(FicheiroEANTest, RepeatedNumbersOncePerPairAmongMarkedRows) {
    const QString texto =
        QStringLiteral("Existem registos diferentes com números de autorização iguais.\nAntes de "
                       "gravar, corrija os números de autorização");
    const QStringList numeros{QStringLiteral("111"), QStringLiteral(" 111 "), QStringLiteral("222"),
                              QStringLiteral("111"), QStringLiteral("222")};
    const std::vector<bool> marcadas{true, true, true, false, false};
    EXPECT_EQ(VerificaNumAutorizacao(numeros, QStringLiteral("gravar"), &marcadas), autorizacoes_repetidas);
    EXPECT_EQ(ui.textos(), QStringList{texto});
    ui.mensagens.clear();
    // Without a mask all rows count. 111 sits at rows 0, 1 and 3, which makes three pairs, and 222
    // sits at rows 2 and 4, which makes one: four messages in all.
    EXPECT_EQ(VerificaNumAutorizacao(numeros, QStringLiteral("gravar")), autorizacoes_repetidas);
    EXPECT_EQ(ui.textos().size(), 4); // three 111 make three pairs, two 222 one
    ui.mensagens.clear();
    // An empty list and a list of distinct numbers both pass without a message.
    EXPECT_EQ(VerificaNumAutorizacao({}, QStringLiteral("gravar")), autorizacoes_distintas);
    EXPECT_EQ(VerificaNumAutorizacao({QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("gravar")),
              autorizacoes_distintas);
    EXPECT_TRUE(ui.mensagens.empty());
}

// ValidaGeraisEAN returns 0 after showing a refusal and -1 when the number may be used. The last
// argument is the row being altered, or -1 on insert.
TEST_F(FicheiroEANTest, RepeatedNumberOnInsertAndAlter) {
    const QStringList registos{reg_E, reg_T};
    const QString mesma = QStringLiteral("Já existe um registo com o mesmo Número de Autorização e o mesmo "
                                         "Sistema de Origem.");
    const QString outra = QStringLiteral("O Número de Autorização já existe associado a outro registo.");
    // The same number with the same origin E gives the "mesma" text; with origin P, which differs
    // from the stored record's origin, it gives the "outra" text.
    EXPECT_EQ(ValidaGeraisEAN(registos, QStringLiteral("00000012348"), QStringLiteral("E"),
                              QStringLiteral("INSERIR"), -1),
              0);
    EXPECT_EQ(ValidaGeraisEAN(registos, QStringLiteral("00000012348"), QStringLiteral("P"),
                              QStringLiteral("INSERIR"), -1),
              0);
    EXPECT_EQ(ui.textos(), (QStringList{mesma, outra}));
    ui.mensagens.clear();
    // Altering a record without changing its number; another number is free.
    EXPECT_EQ(ValidaGeraisEAN(registos, QStringLiteral("00000012348"), QStringLiteral("E"),
                              QStringLiteral("ALTERAR"), 0),
              -1);
    EXPECT_EQ(ValidaGeraisEAN(registos, QStringLiteral("00000099999"), QStringLiteral("E"),
                              QStringLiteral("INSERIR"), -1),
              -1);
    EXPECT_TRUE(ui.mensagens.empty());
    // Giving row 0 the number of row 1 is refused with the "outra" text, even though the origin T
    // is also row 1's.
    EXPECT_EQ(ValidaGeraisEAN(registos, QStringLiteral("00000077726"), QStringLiteral("T"),
                              QStringLiteral("ALTERAR"), 0),
              0);
    EXPECT_EQ(ui.textos(), QStringList{outra});
}

// The queued empty answer acts as a cancelled dialog, so the call returns an empty path. The
// dialog still opens in pasta_ean with that filter, and the folder exists afterwards.
TEST_F(FicheiroEANTest, OpenDialogStartsInTheEANFolder) {
    ui.ficheiros.push_back(QString());
    EXPECT_EQ(escolhe_ficheiro_ean(), QString());
    ASSERT_EQ(ui.dialogos.size(), 1u);
    EXPECT_EQ(ui.dialogos[0].pasta, pasta_ean());
    EXPECT_EQ(ui.dialogos[0].filtro,
              QStringLiteral("Envio de Autorizações de Débito(*.ean;*.txt)|*.ean;*.txt"));
    EXPECT_TRUE(QDir(pasta_ean()).exists());
    // The new name carries counter 1, the same name the naming test below gets with
    // primeiro_contador_criacao in an empty folder.
    EXPECT_EQ(nome_novo_ean(), QStringLiteral("26121001.ean"));
}

// A missing file reads as empty and is not created. Byte 0xE7 decodes to "ç". A NUL byte marks the
// file as not text, which gives erro_grave_ean, a message with the path and a log line.
TEST_F(FicheiroEANTest, ReadsTextAndRefusesBinaryFiles) {
    EXPECT_EQ(Le_EAN(app("TRANSFER/EAN/nada.ean")), QString());
    EXPECT_FALSE(QFile::exists(app("TRANSFER/EAN/nada.ean")));
    escreve(app("TRANSFER/EAN/a.ean"), QByteArray("1\xE7\r\n", 4));
    EXPECT_EQ(Le_EAN(app("TRANSFER/EAN/a.ean")), QStringLiteral("1ç\r\n"));
    escreve(app("TRANSFER/EAN/b.ean"), QByteArray("12\0"
                                                  "34",
                                                  5));
    EXPECT_EQ(Le_EAN(app("TRANSFER/EAN/b.ean")), erro_grave_ean);
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("Não foi possível ler o ficheiro ") + app("TRANSFER/EAN/b.ean") +
                          QStringLiteral(": não é um ficheiro de texto.")});
    EXPECT_TRUE(ultimo_de(linhas_log()).startsWith(QStringLiteral("Function Le_EAN( Erro nr.")));
}

// grava_EAN refuses an empty document and explains why in motivo.
TEST_F(FicheiroEANTest, WritesOnlyWhatPassesTheCheck) {
    DocumentoEAN doc;
    QString motivo;
    const QString destino = app("TRANSFER/EAN/x.ean");
    EXPECT_EQ(grava_EAN(destino, doc, credor, &motivo), ean_nao_gravado);
    EXPECT_EQ(motivo, QStringLiteral("Ficheiro sem registos!"));

    // A record two characters short (a client whose reference had letters) is refused whole.
    doc.acrescenta(reg_E);
    doc.acrescenta(reg_T.left(58));
    // A 58-character record makes the whole file refused; motivo lists each faulty record under a
    // "Registo :" heading.
    EXPECT_EQ(grava_EAN(destino, doc, credor, &motivo), ean_nao_gravado);
    EXPECT_TRUE(motivo.startsWith(
        QStringLiteral("O ficheiro não foi gravado porque tem registos com erros:\nRegisto :")))
        << motivo.toStdString();
    // Another company's creditor identification is refused too.
    doc.define_conteudo(reg_E);
    // The record names creditor 123456, so saving under creditor 654321 is refused and nothing is
    // written.
    EXPECT_EQ(grava_EAN(destino, doc, QStringLiteral("654321"), &motivo), ean_nao_gravado);
    EXPECT_FALSE(QFile::exists(destino));

    // The saved bytes are each record followed by CR LF, and the document's current file becomes
    // the target.
    EXPECT_EQ(grava_EAN(destino, doc, credor, &motivo), ean_gravado) << motivo.toStdString();
    EXPECT_EQ(le(destino), (reg_E + QStringLiteral("\r\n")).toLatin1());
    EXPECT_EQ(doc.ficheiro_corrente(), destino);
    EXPECT_TRUE(ui.mensagens.empty());

    // Never over the file the user opened.
    DocumentoEAN aberto;
    aberto.abre(destino, reg_T + QStringLiteral("\r\n"));
    // A document opened from destino may not be saved over that same file, so the earlier bytes
    // stay.
    EXPECT_EQ(grava_EAN(destino, aberto, credor, &motivo), ean_nao_gravado);
    EXPECT_EQ(le(destino), (reg_E + QStringLiteral("\r\n")).toLatin1());
}

TEST_F(FicheiroEANTest, DiskFailureIsToldAndLogged) {
    DocumentoEAN doc;
    doc.acrescenta(reg_E);
    QString motivo;
    // A folder in place of the file: nothing may be written there.
    QDir().mkpath(app("TRANSFER/EAN/pasta.ean"));
    // A folder at the target path makes the write fail; motivo names the path and a log line names
    // grava_EAN.
    EXPECT_EQ(grava_EAN(app("TRANSFER/EAN/pasta.ean"), doc, credor, &motivo), ean_nao_gravado);
    EXPECT_TRUE(motivo.contains(app("TRANSFER/EAN/pasta.ean"))) << motivo.toStdString();
    EXPECT_TRUE(ultimo_de(linhas_log()).startsWith(QStringLiteral("Function grava_EAN( Erro nr.")));
}

TEST_F(FicheiroEANTest, NamesCountFromTheScreensOwnStart) {
    DocumentoEAN doc;
    doc.acrescenta(reg_E);
    QString motivo;
    const QString pasta = pasta_ean();
    // The EAN folder does not exist yet, but the first save succeeds there, so it is created as
    // needed. The missing folder passed further down is refused instead.
    EXPECT_FALSE(QDir(pasta).exists());
    // The screen's counter starts at 000. Later saves take the next free name: 001, then 002 even
    // with the creation start, because 000 and 001 already exist. In an empty folder the creation
    // start gives 001.
    EXPECT_EQ(grava_EAN_na_pasta(pasta, primeiro_contador_ecra, doc, credor, motivo),
              pasta + QStringLiteral("26121000.ean"));
    EXPECT_EQ(grava_EAN_na_pasta(pasta, primeiro_contador_ecra, doc, credor, motivo),
              pasta + QStringLiteral("26121001.ean"));
    EXPECT_EQ(grava_EAN_na_pasta(pasta, primeiro_contador_criacao, doc, credor, motivo),
              pasta + QStringLiteral("26121002.ean"));
    QDir().mkpath(app("outra"));
    EXPECT_EQ(grava_EAN_na_pasta(app("outra"), primeiro_contador_criacao, doc, credor, motivo),
              app("outra/26121001.ean"));
    EXPECT_EQ(grava_EAN_na_pasta(app("nao_existe"), primeiro_contador_ecra, doc, credor, motivo), QString());
    EXPECT_EQ(motivo, QStringLiteral("Não é possível gravar o ficheiro, local escolhido inexistente!"));
    // A name is the six-digit date, then the counter, then the extension: counter 100 gives
    // "…100.ean".
    EXPECT_EQ(files::nome_diario(QDate(2026, 1, 2), 100, QStringLiteral(".ean")),
              QStringLiteral("260102100.ean"));
}

// registo_cliente_ean builds the same 60-character record as reg_E from the client's NIB and
// authorisation number. The client's name does not appear in it.
TEST(ClientesEAN, RecordOfAClientPerOrigin) {
    ClienteEAN c{QStringLiteral("C1"), QStringLiteral("D'Almeida"), QStringLiteral("003500011234567890148"),
                 QStringLiteral("00000012348")};
    EXPECT_EQ(registo_cliente_ean(c, credor, QStringLiteral("E")), reg_E);
    // Origin C puts zeros in the reference field.
    EXPECT_EQ(registo_cliente_ean(c, credor, QStringLiteral("C")),
              QStringLiteral("11234560035000112345678901480000001234800000000000000000000C"));
    c.referencia.clear(); // the internal reference held a letter
    // An empty reference gives no record at all.
    EXPECT_EQ(registo_cliente_ean(c, credor, QStringLiteral("E")), QString());
}

} // namespace
} // namespace quorvel::sdd
