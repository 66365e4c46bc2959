/*
 * Exercises EdicaoPS2, the editor of PS2 order files. abre loads a file into a working copy in the
 * TMP folder, INSERE_PS2, ELIMINA_PS2 and Altera_PS2 rewrite rows of that copy and its trailer,
 * and registos_novo_ficheiro builds the output records. Each test writes a generated order into
 * TRANSFER/FORNECED, opens it, and checks both the editor's counters and the bytes of the copy,
 * while the original file must keep the bytes it was written with. Rows are counted from 0 over
 * the detail records only, so row 0 is record 2 of the file.
 */
#include "app/Estado.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "files/EdicaoPS2.h"
#include "support/FicheirosTeste.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFileInfo>

using namespace quorvel;
using namespace quorvel::files;

namespace {

class EditingRun : public testes::QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        // A failed table load stops each test here, before any file is opened.
        ASSERT_TRUE(banking::carrega_tabelas());
    }
    QString tmp() const { return app("TMP"); }
    // Writes bytes as a file of the supplier folder and returns its path.
    QString ficheiro(const QByteArray& bytes, const QString& nome = QStringLiteral("26121001.for")) {
        const QString f = app(QStringLiteral("TRANSFER/FORNECED/") + nome);
        escreve(f, bytes);
        return f;
    }
    // Builds a detail for one account with its check digits computed by calcula_nib over bank,
    // branch and account; the amount is in cents.
    static DetalhePS2 detalhe(qint64 centimos, const QString& ref = QStringLiteral("NOVA")) {
        DetalhePS2 d;
        d.banco = QStringLiteral("0035");
        d.balcao = QStringLiteral("0002");
        d.conta = QStringLiteral("00000099999");
        d.ckdg = banking::calcula_nib(d.banco + d.balcao + d.conta);
        d.importancia = centimos;
        d.referencia1 = ref;
        d.referencia2 = QStringLiteral("R2");
        return d;
    }
    // Records are 80 bytes each followed by CR LF, so record n, counting from 1, starts at (n - 1)
    // * 82: for n = 2 that is byte 82, the first detail.
    static QByteArray registo(const QByteArray& ficheiro, int n) { return ficheiro.mid((n - 1) * 82, 80); }
};

TEST_F(EditingRun, LoadsHeaderTrailerAndSumFromItsOwnCopy) {
    const QByteArray original = testes::ficheiro_ps2(3);
    const QString f = ficheiro(original);
    EdicaoPS2 e(tmp());
    ASSERT_EQ(e.abre(f), edicao_carregada);
    EXPECT_TRUE(ui.mensagens.empty());
    // ficheiro_ps2(3) gives a header, three details of 1234 cents each and a trailer; linhas and
    // quantidade count the details only.
    EXPECT_EQ(e.linhas(), 3);
    EXPECT_EQ(e.quantidade(), 3);
    EXPECT_EQ(e.total(), 3 * 1234);
    EXPECT_EQ(e.cabecalho().banco, QStringLiteral("0901"));
    EXPECT_EQ(e.cabecalho().data, QStringLiteral("20261210"));
    EXPECT_EQ(e.nome(), QStringLiteral("EMPRESA TESTE"));
    EXPECT_EQ(e.registo_linha(0), registo(original, 2));
    // Detail number 3 is row 2, and a number with no detail gives -1.
    EXPECT_EQ(e.linha_do_numero(3), 2);
    EXPECT_EQ(e.linha_do_numero(4), -1);
    // The search starts after the row given: from -1 it finds REF 1 at row 1, from 1 it finds
    // nothing.
    EXPECT_EQ(e.procura_referencia(QStringLiteral("REF 1"), -1), 1);
    EXPECT_EQ(e.procura_referencia(QStringLiteral("REF 1"), 1), -1);

    // The working copy lives in TMP under its own name and goes when the run ends.
    const QString copia = e.copia().caminho();
    EXPECT_EQ(QFileInfo(copia).absolutePath(), QFileInfo(tmp()).absoluteFilePath());
    EXPECT_NE(QFileInfo(copia).fileName(), QFileInfo(f).fileName());
    e.fecha();
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_EQ(le(f), original);
}

TEST_F(EditingRun, TwoRunsOnOneFileNeverShareACopy) {
    const QString f = ficheiro(testes::ficheiro_ps2(2));
    EdicaoPS2 a(tmp()), b(tmp());
    ASSERT_EQ(a.abre(f), edicao_carregada);
    ASSERT_EQ(b.abre(f), edicao_carregada);
    // Each run copies the file under its own name, so a deletion through a shows nothing through
    // b.
    EXPECT_NE(a.copia().caminho(), b.copia().caminho());
    ASSERT_EQ(a.ELIMINA_PS2(0), ResultadoEdicao::Feito);
    EXPECT_FALSE(eliminado_ps2(b.registo_linha(0)));
    EXPECT_EQ(b.quantidade(), 2);
}

TEST_F(EditingRun, AFileThatCannotBeEditedIsRefusedAndLeftAsItWas) {
    QByteArray trailer_errado = testes::ficheiro_ps2(2);
    // Byte 3 of record 4 is the trailer's record type; '2' makes it read as a detail.
    trailer_errado[82 * 3 + 3] = '2';
    QByteArray cheques = testes::ficheiro_ps2(1);
    // Overwrites the header's operation code at bytes 4 and 5, and the byte after it, with a code
    // the editor refuses as cheque emission.
    cheques.replace(4, 3, "493");
    QByteArray binario = testes::ficheiro_ps2(1);
    binario.replace(0, 10, QByteArray(10, '\0'));
    const struct {
        const char* caso;
        QByteArray bytes;
        const char* mensagem;
    } casos[] = {
        {"wrong trailer", trailer_errado, "Registo de totais errado"},
        {"cheques", cheques, "Não é possivel editar ficheiros de emissão de cheques"},
        {"short", testes::ficheiro_ps2(1).left(200),
         "O ficheiro não pode ser editado: o seu tamanho não corresponde a "
         "registos PS2 de 80 caracteres seguidos de mudança de linha."},
        {"two records", testes::ficheiro_ps2(0).left(164), "O ficheiro não tem no minimo 3 registos"},
        {"binary", binario, "Registo de cabeçalho errado"},
    };
    // Each case must give edicao_recusada, exactly one message and no change to the file. 200
    // bytes are no multiple of 82, ficheiro_ps2(0) has only header and trailer (164 bytes), and
    // zeroed first bytes spoil the header.
    for (const auto& c : casos) {
        ui.mensagens.clear();
        const QString f = ficheiro(c.bytes);
        EdicaoPS2 e(tmp());
        EXPECT_EQ(e.abre(f), edicao_recusada) << c.caso;
        EXPECT_EQ(ui.textos(), QStringList{QString::fromUtf8(c.mensagem)}) << c.caso;
        EXPECT_EQ(le(f), c.bytes) << c.caso;
    }
}

TEST_F(EditingRun, ATrailerTotalOtherThanTheSumGivesWayToTheSum) {
    QByteArray bytes = testes::ficheiro_ps2(2);
    // Bytes 29 to 41 of the trailer hold its 13-digit total; the editor keeps the read value in
    // total_lido but works on the sum of the details, 2 * 1234 = 2468.
    bytes.replace(82 * 3 + 29, 13, "0000000009999");
    EdicaoPS2 e(tmp());
    ASSERT_EQ(e.abre(ficheiro(bytes)), edicao_carregada);
    EXPECT_EQ(e.total_lido(), 9999);
    EXPECT_EQ(e.total(), 2468);
}

TEST_F(EditingRun, InsertingIntoAThreeRecordFileMakesFourRecords) {
    const QString f = ficheiro(testes::ficheiro_ps2(1));
    EdicaoPS2 e(tmp());
    ASSERT_EQ(e.abre(f), edicao_carregada);
    // The operation code set here goes into the inserted detail and the rewritten trailer.
    e.define_codope(QStringLiteral("04"));
    ASSERT_EQ(e.INSERE_PS2(detalhe(500)), ResultadoEdicao::Feito);
    const QByteArray copia = le(e.copia().caminho());
    // Header, old detail, new detail and trailer: the new detail goes before the trailer, which
    // now counts 2 details and 1234 + 500 = 1734 cents.
    ASSERT_EQ(copia.size(), 4 * 82);
    DetalhePS2 esperado = detalhe(500);
    esperado.codope = QStringLiteral("04");
    EXPECT_EQ(registo(copia, 3), registo_detalhe_ps2(esperado));
    EXPECT_EQ(registo(copia, 4), registo_total_ps2({QStringLiteral("04"), 2, 1734}));
    EXPECT_EQ(e.quantidade(), 2);
    EXPECT_EQ(e.linhas(), 2);
}

TEST_F(EditingRun, DeletingAndRevivingADetail) {
    EdicaoPS2 e(tmp());
    ASSERT_EQ(e.abre(ficheiro(testes::ficheiro_ps2(3))), edicao_carregada);
    ASSERT_EQ(e.ELIMINA_PS2(1), ResultadoEdicao::Feito);
    QByteArray copia = le(e.copia().caminho());
    // Row 1 is record 3; a deletion blanks it in place to *** and spaces, and the trailer drops
    // one detail and its 1234 cents.
    EXPECT_EQ(registo(copia, 3), QByteArray("***") + QByteArray(77, ' '));
    EXPECT_EQ(registo(copia, 5), registo_total_ps2({QStringLiteral("01"), 2, 2468}));
    EXPECT_EQ(e.linhas(), 3); // the row keeps its place and number
    EXPECT_EQ(e.ELIMINA_PS2(1), ResultadoEdicao::JaEliminado);
    // A row number outside the details gives SemLinha, and a deleted row is no longer found by its
    // reference.
    EXPECT_EQ(e.ELIMINA_PS2(-1), ResultadoEdicao::SemLinha);
    EXPECT_EQ(e.procura_referencia(QStringLiteral("REF 1"), -1), -1);

    // Altering a deleted row brings it back with the new detail, so count and total take it in
    // again.
    ASSERT_EQ(e.Altera_PS2(1, detalhe(100)), ResultadoEdicao::Feito);
    EXPECT_EQ(e.quantidade(), 3);
    EXPECT_EQ(e.total(), 2468 + 100);
    copia = le(e.copia().caminho());
    EXPECT_EQ(registo(copia, 5), registo_total_ps2({QStringLiteral("01"), 3, 2568}));
}

TEST_F(EditingRun, AlteringKeepsTheStatusFieldInRecordAndTrailer) {
    QByteArray bytes = testes::ficheiro_ps2(2);
    // Puts 07 in bytes 6 and 7 of the first detail; after the change those bytes read 07 in that
    // detail and in the trailer as well.
    bytes.replace(82 + 6, 2, "07");
    EdicaoPS2 e(tmp());
    ASSERT_EQ(e.abre(ficheiro(bytes)), edicao_carregada);
    ASSERT_EQ(e.Altera_PS2(0, detalhe(34)), ResultadoEdicao::Feito);
    const QByteArray copia = le(e.copia().caminho());
    EXPECT_EQ(registo(copia, 2).mid(6, 2), "07");
    EXPECT_EQ(registo(copia, 4).mid(6, 2), "07");
    // The altered row's 1234 cents become 34, next to the other detail's 1234.
    EXPECT_EQ(e.total(), 1234 + 34);
    EXPECT_EQ(e.quantidade(), 2);
}

TEST_F(EditingRun, ATotalThatWouldNotFitIsRefusedWithoutAChange) {
    EdicaoPS2 e(tmp());
    ASSERT_EQ(e.abre(ficheiro(testes::ficheiro_ps2(1))), edicao_carregada);
    const QByteArray antes = le(e.copia().caminho());
    // Adding the largest allowed amount to the 1234 already there would push the total past the
    // limit, so copy and count stay as they were.
    EXPECT_EQ(e.INSERE_PS2(detalhe(total_maximo_centimos_ps2)), ResultadoEdicao::ImportanciaGrande);
    EXPECT_EQ(le(e.copia().caminho()), antes);
    EXPECT_EQ(e.quantidade(), 1);
}

TEST_F(EditingRun, TheNewFileLeavesDeletedRecordsOutAndCountsWhatItWrites) {
    EdicaoPS2 e(tmp());
    ASSERT_EQ(e.abre(ficheiro(testes::ficheiro_ps2(3))), edicao_carregada);
    ASSERT_EQ(e.ELIMINA_PS2(0), ResultadoEdicao::Feito);
    e.define_codope(QStringLiteral("05"));
    e.define_nome(QStringLiteral("  NOVO NOME "));
    e.define_nova_data(QStringLiteral("20261215"));
    e.define_nova_conta(QStringLiteral("0035"), QStringLiteral("0002"), QStringLiteral("00000012345"));
    qint64 n = 0, total = 0;
    // Starts true so the check proves registos_novo_ficheiro writes it.
    bool excedido = true;
    const QByteArray novo = e.registos_novo_ficheiro(&n, &total, &excedido);
    EXPECT_FALSE(excedido);
    // Row 0 was deleted, so only two details are written and counted: 2 * 1234 = 2468, in four
    // records with header and trailer.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(total, 2468);
    ASSERT_EQ(novo.size(), 4 * 82);
    // The header's check digits are computed over its real branch; the name runs into the filler.
    EXPECT_EQ(registo(novo, 1),
              QByteArray("PS2105000003500020000001234518EUR20261215NOVO NOME").leftJustified(80, '0'));
    // Bytes 4 and 5 of each written detail carry the new operation code.
    EXPECT_EQ(registo(novo, 2).mid(4, 2), "05");
    EXPECT_EQ(registo(novo, 4), registo_total_ps2({QStringLiteral("05"), 2, 2468}));
}

TEST_F(EditingRun, AWorkingFolderThatCannotBeUsedIsTold) {
    const QString f = ficheiro(testes::ficheiro_ps2(1));
    // TMP is replaced by a plain file, so the working copy cannot be made there; abre reports
    // edicao_falhou with an error message and leaves no copy open.
    ASSERT_TRUE(QDir(tmp()).removeRecursively());
    escreve(tmp(), "not a folder");
    EdicaoPS2 e(tmp());
    EXPECT_EQ(e.abre(f), edicao_falhou);
    EXPECT_TRUE(ultimo_de(ui.textos()).startsWith(QStringLiteral("ERRO NA ABERTURA DO FICHEIRO.")));
    EXPECT_FALSE(e.copia().aberta());
}

} // namespace
