/*
 * Tests the PS2 order editor's rules without a window: record checks, header date, account and
 * operation-code checks, naming of the next file, saving, and the direct-debit check against
 * authorisations. Most tests open a generated PS2 file in a files::EdicaoPS2 that works in the TMP
 * folder. The editor's changes go to a working copy, and GRAVA_PS2 writes them to a new file. Each
 * save is judged by the name it picks, by its bytes against an expected file, by the PS2
 * validator, and by the opened file being left unchanged.
 */
#include "app/ContextoValidacao.h"
#include "app/Estado.h"
#include "app/Texto.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "db/Gravacao.h"
#include "files/EdicaoPS2.h"
#include "files/ValidaPS2.h"
#include "orders/EditorPS2.h"
#include "sdd/RadTeste.h"
#include "support/FicheirosTeste.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFileInfo>

using namespace quorvel;
using namespace quorvel::orders;

namespace {

class FileEditor : public testes::QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        // The banking tables are loaded after the base setup. If they fail to load, the test stops
        // here.
        ASSERT_TRUE(banking::carrega_tabelas());
    }
    // Writes the bytes under the app folder, by default as the supplier file 26121001.for. Returns
    // the full path, which is what abre takes.
    QString ficheiro(const QByteArray& bytes,
                     const QString& relativo = QStringLiteral("TRANSFER/FORNECED/26121001.for")) {
        escreve(app(relativo), bytes);
        return app(relativo);
    }
    // Builds a record whose check digits come from bank, branch and account padded to 4, 4 and 11
    // digits. For example, "35", "1", "123" is checked as 0035 0001 00000000123. referencia2
    // carries an accent so the write-back below can show it removed.
    static RegistoEditor registo(const char* banco, const char* balcao, const char* conta,
                                 const char* importancia, const char* ref1 = "FACTURA") {
        RegistoEditor r;
        r.banco = QString::fromUtf8(banco);
        r.balcao = QString::fromUtf8(balcao);
        r.conta = QString::fromUtf8(conta);
        r.ckdg = banking::calcula_nib(app::lpad(r.banco, 4, u"0") + app::lpad(r.balcao, 4, u"0") +
                                      app::lpad(r.conta, 11, u"0"));
        r.importancia = QString::fromUtf8(importancia);
        r.referencia1 = QString::fromUtf8(ref1);
        r.referencia2 = QStringLiteral("Março");
        return r;
    }
    // Whether our validator takes the bytes without a faulty record.
    static bool valido(const QByteArray& bytes) {
        app::ContextoValidacao contexto;
        contexto.mostrada = true;
        const app::ValidacaoEmCurso em_curso(contexto);
        // Counts as valid only when the result is valid, no record was counted wrong and at least
        // one was counted correct. A file with no details is therefore not valid.
        return files::valida_ps2_memoria(contexto, bytes).resultado == app::validacao_valida &&
               contexto.registos_errados == 0 && contexto.registos_correctos > 0;
    }
};

TEST_F(FileEditor, RecordPanelChecksInTheirOrder) {
    files::EdicaoPS2 e(app("TMP"));
    ASSERT_EQ(e.abre(ficheiro(testes::ficheiro_ps2(2))), files::edicao_carregada);
    RegistoEditor nib_errado = registo("35", "1", "123", "1");
    // Everything else in this record is right, so only the check-digit test can fail, and it names
    // no field to focus.
    nib_errado.ckdg = QStringLiteral("00");
    // Each case breaks one check. mensagem is the text expected back and foco is the field the
    // panel should focus. Bank 0901 with branch 0000 is accepted while 0035 with branch 0000 is
    // refused.
    const struct {
        const char* caso;
        RegistoEditor r;
        const char* mensagem; // nullptr: accepted
        FocoEditor foco;
    } casos[] = {
        {"amount above the limit", registo("35", "1", "123", "100000000,00"),
         "O valor máximo permitido na Importância é 99999999,99", FocoEditor::Importancia},
        {"no bank", registo("0", "1", "123", "1"), "Introduza código do banco", FocoEditor::Banco},
        {"unknown bank", registo("0002", "1", "123", "1"), "Não existe o código de banco", FocoEditor::Banco},
        {"branch 0000 outside the group", registo("0035", "0000", "123", "1"), "Introduza código do balcão",
         FocoEditor::Balcao},
        {"branch 0000 of a group bank", registo("0901", "0000", "123", "1"), nullptr, FocoEditor::Nenhum},
        {"no account", registo("0035", "1", "0", "1"), "Introduza o número da conta", FocoEditor::Conta},
        {"wrong check digits", nib_errado, "NIB incorrecto.", FocoEditor::Nenhum},
        {"not an amount", registo("35", "1", "123", "1.234,5"), "Importância inválida ou de valor negativo!",
         FocoEditor::Importancia},
        {"accepted", registo("35", "1", "123", "99999999,99"), nullptr, FocoEditor::Nenhum},
    };
    for (auto c : casos) {
        // Every case is a new supplier record (row -1, no creditor identification). The case name
        // is streamed into each failure so the broken case shows.
        const VerificacaoEditor v = verifica_registo_editor(e, c.r, TipoOrdem::Fornecedores, QString(), -1);
        EXPECT_EQ(v.ok, c.mensagem == nullptr) << c.caso;
        EXPECT_EQ(v.mensagem, c.mensagem ? QString::fromUtf8(c.mensagem) : QString()) << c.caso;
        EXPECT_EQ(v.foco, c.foco) << c.caso;
    }
    // What the panel writes back: padded fields, references without accents.
    RegistoEditor r = registo("35", "1", "123", "12.5");
    // The record is passed by reference and rewritten when accepted: "12.5" becomes "12,50" and
    // "Março" becomes "Marco".
    ASSERT_TRUE(verifica_registo_editor(e, r, TipoOrdem::Fornecedores, QString(), -1).ok);
    EXPECT_EQ(r.banco + r.balcao + r.conta, QStringLiteral("0035000100000000123"));
    EXPECT_EQ(r.importancia, QStringLiteral("12,50"));
    EXPECT_EQ(r.referencia2, QStringLiteral("Marco"));
}

TEST_F(FileEditor, ACollectionReferenceMayBelongToOneRowOnly) {
    files::EdicaoPS2 e(app("TMP"));
    ASSERT_EQ(
        e.abre(ficheiro(testes::ficheiro_ps2(2, "51"), QStringLiteral("TRANSFER/COBRANCA/26121001.cob"))),
        files::edicao_carregada);
    // The generated collection file already holds a detail with reference "REF 1", so a new record
    // with the same reference clashes.
    RegistoEditor r = registo("35", "1", "123", "1", "REF 1");
    VerificacaoEditor v = verifica_registo_editor(e, r, TipoOrdem::Cobrancas, QString(), -1);
    EXPECT_FALSE(v.ok);
    // The refusal also asks the panel to clear the reference fields.
    EXPECT_TRUE(v.limpa_referencias);
    EXPECT_EQ(v.mensagem, QStringLiteral("O Número de Autorização já existe associado a outro registo."));
    // The row being altered does not count against itself.
    EXPECT_TRUE(verifica_registo_editor(e, r, TipoOrdem::Cobrancas, QString(), 1).ok);
}

TEST_F(FileEditor, HeaderChangeChecks) {
    // Today is passed in, so the accepted window is fixed: with 2026-12-10 it runs from 2026-10-21
    // to 2027-01-29. The cases sit on both sides of each edge. An empty error means accepted.
    const QDate hoje(2026, 12, 10);
    const struct {
        const char* texto;
        const char* erro;
    } datas[] = {
        {"", "Preencha a data de processamento!"},
        {"2026-02-30", "Data inválida, por favor insira nova data(aaaa-mm-dd)!"},
        {"10-12-2026", "Data inválida, por favor insira nova data(aaaa-mm-dd)!"},
        {"2026-12-5", "Formato de data inválida, por favor insira (aaaa-mm-dd)!"},
        {"2027-01-29", ""},
        {"2027-01-30",
         "Data de Processamento não válida.\nA data de processamento não pode ser posterior a 2027-01-29."},
        {"2026-10-21", ""},
        {"2026-10-20",
         "Data de Processamento não válida.\nA data de processamento não pode ser anterior a 2026-10-21."},
    };
    // A day that does not exist and a day-month-year order both give the invalid-date text. A
    // one-digit day gives the format text instead.
    for (const auto& d : datas)
        EXPECT_EQ(verifica_nova_data(QString::fromUtf8(d.texto), hoje), QString::fromUtf8(d.erro)) << d.texto;

    // Account as bank.branch.account.check digits; 18 passes the check and 19 does not.
    const QString certa = QStringLiteral("0035.0002.00000012345.18");
    const struct {
        QString texto;
        const char* erro;
    } contas[] = {
        {QString(), "O nº de conta não pode ser vazio!"},
        {QStringLiteral("003500020000001234518"),
         "Por favor insira a conta com o seguinte formato: 0000.0000.00000000000.00 "},
        {certa + u'9',
         "Formato de conta inválido, por favor insira com o formato: 0000.0000.00000000000.00 "},
        {QStringLiteral("0035.0002.00000012345.19"), "NIB incorrecto."},
        {certa, ""},
    };
    for (const auto& c : contas)
        EXPECT_EQ(verifica_nova_conta(c.texto).mensagem, QString::fromUtf8(c.erro)) << c.texto.toStdString();
    // On success the account comes back split into its bank, branch and account parts.
    const ContaEditor c = verifica_nova_conta(certa);
    EXPECT_EQ(c.banco + u'|' + c.balcao + u'|' + c.conta, QStringLiteral("0035|0002|00000012345"));

    // Each code is allowed for one order type only: 55 for collections, 12 for suppliers, and 99
    // for neither.
    EXPECT_FALSE(codope_editor_valido(TipoOrdem::Fornecedores, QStringLiteral("55")));
    EXPECT_TRUE(codope_editor_valido(TipoOrdem::Cobrancas, QStringLiteral("55")));
    EXPECT_TRUE(codope_editor_valido(TipoOrdem::Fornecedores, QStringLiteral("12")));
    EXPECT_FALSE(codope_editor_valido(TipoOrdem::Cobrancas, QStringLiteral("12")));
    EXPECT_FALSE(codope_editor_valido(TipoOrdem::Cobrancas, QStringLiteral("99")));
}

TEST_F(FileEditor, TheNextNameWhenTakenBecomesTodaysNextFreeSequence) {
    const QString pasta = app("TRANSFER/FORNECED");
    // Names are the date as yymmdd plus a two-digit sequence. After 26121001 the first free one is
    // 02. Once 02 and 03 exist it is 04.
    EXPECT_EQ(nome_novo_ficheiro(pasta, QStringLiteral("26121001.for")), QStringLiteral("26121002.for"));
    escreve(pasta + QStringLiteral("/26121002.for"), "x");
    escreve(pasta + QStringLiteral("/26121003.for"), "x");
    EXPECT_EQ(nome_novo_ficheiro(pasta, QStringLiteral("26121001.for")), QStringLiteral("26121004.for"));
    // A file of another day starts today's series.
    EXPECT_EQ(nome_novo_ficheiro(pasta, QStringLiteral("25010107.for")), QStringLiteral("26121001.for"));
}

TEST_F(FileEditor, SavingWritesANewValidFileAndLeavesTheOpenedOneAlone) {
    // The file holds three details and 26121002.for is already taken, so the save must pick
    // 26121003.for.
    const QByteArray original = testes::ficheiro_ps2(3);
    const QString aberto = ficheiro(original);
    escreve(app("TRANSFER/FORNECED/26121002.for"), "ocupado");
    files::EdicaoPS2 e(app("TMP"));
    ASSERT_EQ(e.abre(aberto), files::edicao_carregada);
    // One detail out and one in leaves three details, which quantidade confirms after the save.
    ASSERT_EQ(e.ELIMINA_PS2(1), files::ResultadoEdicao::Feito);
    RegistoEditor r = registo("35", "2", "777", "10,05", "NOVA");
    ASSERT_TRUE(verifica_registo_editor(e, r, TipoOrdem::Fornecedores, QString(), -1).ok);
    // The accepted record is turned into a detail of the supplier type before it is inserted.
    ASSERT_EQ(e.INSERE_PS2(detalhe_do_registo(r, TipoOrdem::Fornecedores, QString())),
              files::ResultadoEdicao::Feito);
    e.define_codope(QStringLiteral("07"));
    // The new date is given here as yyyymmdd, without separators.
    e.define_nova_data(QStringLiteral("20261214"));

    const GravacaoEditor g = GRAVA_PS2(e, app("TRANSFER/FORNECED"));
    // Result 1 is a save. copia stays empty because the file went straight to the standard folder.
    ASSERT_EQ(g.resultado, 1) << g.mensagem.toStdString();
    EXPECT_EQ(QFileInfo(g.destino).fileName(), QStringLiteral("26121003.for"));
    EXPECT_TRUE(g.copia.isEmpty());
    const QByteArray novo = le(g.destino);
    testes::compara_com_esperado(QStringLiteral("editor/editado.for"), novo);
    EXPECT_TRUE(valido(novo));
    // The working copy in TMP holds the same bytes as the new file, and the opened file keeps its
    // original bytes.
    EXPECT_EQ(le(app("TMP/PS2.DAT")), novo);
    EXPECT_EQ(le(aberto), original);
    // The run follows the new file.
    EXPECT_EQ(e.ficheiro(), g.destino);
    EXPECT_EQ(e.quantidade(), 3);
    EXPECT_EQ(app::estado().ficheiro_corrente, g.destino);
}

TEST_F(FileEditor, SavingElsewhereCopiesIntoTheStandardFolder) {
    files::EdicaoPS2 e(app("TMP"));
    ASSERT_EQ(e.abre(ficheiro(testes::ficheiro_ps2(1))), files::edicao_carregada);
    // The target folder is created first, since a folder that does not exist refuses the save.
    QDir().mkpath(app("OUTRO"));
    const GravacaoEditor g = GRAVA_PS2(e, app("OUTRO"));
    ASSERT_EQ(g.resultado, 1);
    // A save outside the standard folder still takes the next free name there, and a
    // byte-identical copy lands in the standard folder.
    EXPECT_EQ(g.destino, app("OUTRO/26121002.for"));
    EXPECT_EQ(g.copia, app("TRANSFER/FORNECED/26121002.for"));
    EXPECT_EQ(le(g.copia), le(g.destino));
}

TEST_F(FileEditor, NothingIsSavedWithoutDetailsOrIntoAFolderThatIsNotThere) {
    files::EdicaoPS2 e(app("TMP"));
    ASSERT_EQ(e.abre(ficheiro(testes::ficheiro_ps2(1))), files::edicao_carregada);
    // A missing folder gives result 9 with a message.
    const GravacaoEditor sem_pasta = GRAVA_PS2(e, app("NAO_EXISTE"));
    EXPECT_EQ(sem_pasta.resultado, 9);
    EXPECT_FALSE(sem_pasta.mensagem.isEmpty());
    // Removing the only detail leaves a file with no movement records, which gives result 0.
    ASSERT_EQ(e.ELIMINA_PS2(0), files::ResultadoEdicao::Feito);
    const GravacaoEditor g = GRAVA_PS2(e, app("TRANSFER/FORNECED"));
    EXPECT_EQ(g.resultado, 0);
    EXPECT_EQ(g.mensagem, QStringLiteral("Ficheiro sem registos de movimento"));
    // Neither refusal wrote anything: only the opened file is in the folder.
    EXPECT_EQ(QDir(app("TRANSFER/FORNECED")).entryList(QDir::Files),
              QStringList{QStringLiteral("26121001.for")});
}

TEST_F(FileEditor, AFileTheValidatorRefusesIsNotWritten) {
    // A detail with letters in its account came with the file: the new file would not pass.
    QByteArray bytes = testes::ficheiro_ps2(1);
    bytes.replace(82 + 17, 4, "ABCD");
    files::EdicaoPS2 e(app("TMP"));
    ASSERT_EQ(e.abre(ficheiro(bytes)), files::edicao_carregada);
    const GravacaoEditor g = GRAVA_PS2(e, app("TRANSFER/FORNECED"));
    // A refusal by the validator gives result 9 and its message, and no file is written.
    EXPECT_EQ(g.resultado, 9);
    EXPECT_TRUE(g.mensagem.startsWith(QStringLiteral("O ficheiro não passa a validação PS2")))
        << g.mensagem.toStdString();
    EXPECT_EQ(QDir(app("TRANSFER/FORNECED")).entryList(QDir::Files),
              QStringList{QStringLiteral("26121001.for")});
}

// Builds on the RadTest fixture and opens no PS2 file; the check reads the database opened below.
class FileEditorDebits : public testes::RadTest {};

TEST_F(FileEditorDebits, ACollectionRecordIsCheckedAgainstTheAuthorisations) {
    ASSERT_TRUE(banking::carrega_tabelas());
    RegistoEditor r;
    r.banco = QStringLiteral("0035");
    r.balcao = QStringLiteral("0001");
    r.conta = QStringLiteral("00000009999");
    // The parts are already full length, so the check digits are computed without padding.
    r.ckdg = banking::calcula_nib(r.banco + r.balcao + r.conta);
    r.importancia = QStringLiteral("5,00");
    db::clsBaseDados bd;
    ASSERT_TRUE(db::abre_terminal(bd));
    // Records each question as "title|text" and each notice as its text, and answers every
    // question with resposta.
    struct Guiao final : sdd::PerguntasAdc {
        QStringList vistas;
        bool resposta = false;
        bool pergunta(const QString& texto, const QString& titulo) override {
            vistas << titulo + u'|' + texto;
            return resposta;
        }
        void informa(const QString& texto) override { vistas << texto; }
    } guiao;
    // No creditor identification: nothing is asked.
    EXPECT_TRUE(verifica_debito_editor(bd, r, QString(), QDate(2026, 12, 10), -1, guiao));
    EXPECT_TRUE(guiao.vistas.isEmpty());
    // A debtor without an authorisation: the user decides.
    EXPECT_FALSE(verifica_debito_editor(bd, r, QStringLiteral("123456"), QDate(2026, 12, 10), -1, guiao));
    ASSERT_EQ(guiao.vistas.size(), 1);
    EXPECT_TRUE(
        guiao.vistas[0].contains(QStringLiteral("Devedor inexistente na Base de Dados de Cobranças RAD.")))
        << guiao.vistas[0].toStdString();
    guiao.resposta = true;
    // Answering yes accepts the same debtor, here as an alteration of row 2.
    EXPECT_TRUE(verifica_debito_editor(bd, r, QStringLiteral("123456"), QDate(2026, 12, 10), 2, guiao));
}

} // namespace
