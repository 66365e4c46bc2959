/*
 * Exercises the EAN creation screen end to end. Each test seeds clients directly into the terminal
 * database, opens the screen for the fixture's company, picks an origin in the combo and presses
 * the create button. It then checks the grid cells, the messages gathered in ui and the bytes of
 * the file written under pasta_ean(). Clients must be seeded before abre(), because the grid is
 * filled when the screen opens. m_ecra is a QPointer, so TearDown and the helpers see null once
 * the screen is destroyed. Each written record is 62 bytes, which is how file sizes are checked
 * against the number of marked rows.
 */
#include "sdd/EANTeste.h"
#include "support/Ecras.h"
#include "support/FicheirosTeste.h"

#include "db/clsBaseDados.h"
#include "sdd/DocumentoEAN.h"
#include "sdd/FicheiroEAN.h"
#include "sdd/OrigemEAN.h"
#include "sdd/ui/Frm_GeraEAN.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace quorvel::sdd {
namespace {

using testes::filho;

class FrmGeraEAN : public testes::EANTest {
protected:
    void TearDown() override {
        if (m_ecra)
            m_ecra->close();
        // Flushes widgets queued for deletion now, so the screen is gone before the base fixture's
        // teardown runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EANTest::TearDown();
    }

    // Plain C strings let test tables be written as brace lists; clientes() converts each with
    // fromUtf8, so accented names such as "Conceição" arrive intact.
    struct Cliente {
        const char* codigo;
        const char* nome;
        const char* referencia;
    };
    // Clients of company 1 (and one of company 2, never listed), all with NIB 0035 0001
    // 12345678901 48.
    void clientes(const std::vector<Cliente>& lista, int empresa_cliente = 1) {
        db::clsBaseDados bd;
        // ASSERT_TRUE in a void helper only returns from the helper: a failed open, prepare or
        // insert leaves the transaction uncommitted, while gtest still records the failure for the
        // test.
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        bd.BeginTrans();
        ASSERT_TRUE(bd.Prepara(
            QStringLiteral("insert into clientes (codigo, nome, referencia1, banco, balcao, conta, "
                           "chdgt, CodigoEmpr) values (?, ?, ?, ?, ?, ?, ?, ?)")));
        // Every client gets the same bank fields and the given company; with empresa_cliente 2 the
        // row is stored, but the screen opened for company 1 does not list it.
        for (const Cliente& c : lista)
            ASSERT_TRUE(bd.ExecutaPreparado({QString::fromUtf8(c.codigo), QString::fromUtf8(c.nome),
                                             QString::fromUtf8(c.referencia), QStringLiteral("35"),
                                             QStringLiteral("1"), QStringLiteral("12345678901"),
                                             QStringLiteral("48"), empresa_cliente}));
        // One commit covers the whole list, which keeps the ten-thousand-client test to a single
        // transaction.
        bd.CommitTrans();
    }
    Frm_GeraEAN* abre() {
        m_ecra = abre_Frm_GeraEAN(empresa);
        return m_ecra;
    }
    QTableView* grelha() const { return filho<QTableView>(m_ecra, "GridCliEAN"); }
    QString celula(int linha, int coluna) const {
        return grelha()->model()->index(linha, coluna).data().toString();
    }
    // Selects by the visible description; a code with no matching entry makes findText return -1,
    // which clears the selection and behaves like "no origin".
    void origem(const QString& codigo) {
        auto* c = filho<QComboBox>(m_ecra, "cbo_origem");
        c->setCurrentIndex(c->findText(descricao_origem(codigo)));
    }
    void cria() { filho<QPushButton>(m_ecra, "cmd_criar")->click(); }

    QPointer<Frm_GeraEAN> m_ecra;
};

TEST_F(FrmGeraEAN, WritesAFileOurValidatorPasses) {
    clientes({{"C1", "D'Almeida & Filhos", "123"}, {"C2", "Conceição", "987654321999"}});
    clientes({{"X9", "Outra empresa", "5"}}, 2);
    abre();
    ASSERT_TRUE(m_ecra);
    // Only the two company-1 clients appear; X9 belongs to company 2.
    ASSERT_EQ(grelha()->model()->rowCount(), 2);
    EXPECT_TRUE(filho<QCheckBox>(m_ecra, "chk_todos")->isChecked());
    EXPECT_EQ(celula(0, 0), QStringLiteral("X"));
    EXPECT_EQ(celula(0, 2), QStringLiteral("D'Almeida & Filhos"));
    // The NIB cell joins banco "35" and balcao "1", each padded to four digits, with conta and
    // chdgt: 0035 + 0001 + 12345678901 + 48.
    EXPECT_EQ(celula(0, 3), QStringLiteral("003500011234567890148"));
    // Reference "123" shows as the 11-digit normalised "00000012348"; the 12-digit "987654321999"
    // still yields an 11-digit value, "98765432136".
    EXPECT_EQ(celula(0, 4), QStringLiteral("00000012348"));
    EXPECT_EQ(celula(1, 4), QStringLiteral("98765432136"));
    testes::QuorvelTest::captura(m_ecra, QStringLiteral("Frm_GeraEAN"));

    // Without an origin nothing is written.
    cria();
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("Tem que seleccionar um sistema de Origem da Referência!")});
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Erro"));
    // Checks that the name a successful press would use does not exist yet.
    EXPECT_FALSE(QFile::exists(pasta_ean() + QStringLiteral("26121001.ean")));

    // Cleared so that ui.textos() holds only the messages of the next press.
    ui.mensagens.clear();
    origem(QStringLiteral("E"));
    cria();
    // First file of the run; the next press in the same test gets the following name, ending 1002.
    const QString caminho = pasta_ean() + QStringLiteral("26121001.ean");
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("O Ficheiro") + caminho +
                          QStringLiteral(" foi gravado com sucesso!\nDeve proceder à manutenção deste "
                                         "ficheiro no Menu EAN, opção Consulta/Manutenção.")});
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Ficheiro EAN"));
    testes::compara_com_esperado(QStringLiteral("ean/criacao.ean"), le(caminho));
    EXPECT_TRUE(valido(caminho));

    // Each press writes a new file of its own; "T" carries the zeros the validator wants.
    origem(QStringLiteral("T"));
    cria();
    const QString segundo = pasta_ean() + QStringLiteral("26121002.ean");
    EXPECT_TRUE(valido(segundo));
    // Bytes 39 to 59 of the first record: twenty zeros, then the origin code T.
    EXPECT_EQ(le(segundo).mid(39, 21), QByteArray(20, '0') + 'T');
}

TEST_F(FrmGeraEAN, ClientsWithLettersAreRefusedByName) {
    clientes({{"C1", "D'Almeida & Filhos", "123"}, {"C2", "Letras Lda", "12A"}});
    abre();
    // A reference containing a letter gets no normalised value, so its cell is empty.
    EXPECT_EQ(celula(1, 4), QString());
    origem(QStringLiteral("P"));
    cria();
    // The refusal that names C2 by code and name comes first; the file is still written with the
    // clients that remain.
    ASSERT_EQ(ui.mensagens.size(), 2u);
    EXPECT_TRUE(ui.mensagens[0].texto.endsWith(QStringLiteral(":\nC2 - Letras Lda")))
        << ui.mensagens[0].texto.toStdString();
    const QByteArray escrito = le(pasta_ean() + QStringLiteral("26121001.ean"));
    // One 62-byte record: only C1 is written.
    EXPECT_EQ(escrito.size(), 62);
    EXPECT_TRUE(escrito.startsWith("1123456"));
    EXPECT_TRUE(valido(pasta_ean() + QStringLiteral("26121001.ean")));
}

TEST_F(FrmGeraEAN, OnlyRowsMarkedNowAndNoRepeatedNumbers) {
    // "123" and "000123" normalise to the same number, so C1 and C2 clash while both are marked.
    clientes({{"C1", "Um", "123"}, {"C2", "Dois", "000123"}, {"C3", "Tres", "777"}});
    abre();
    origem(QStringLiteral("E"));
    // C1 and C2 share a number: refused while both are marked.
    cria();
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("Existem registos diferentes com números de autorização "
                                         "iguais.\nAntes de criar o EAN, corrija os números de "
                                         "autorização")});
    // A click unmarks a row and unticks "Todos os Clientes", the other marks stay.
    grelha()->clicked(grelha()->model()->index(1, 1));
    EXPECT_FALSE(filho<QCheckBox>(m_ecra, "chk_todos")->isChecked());
    EXPECT_EQ(celula(0, 0), QStringLiteral("X"));
    EXPECT_EQ(celula(1, 0), QString());
    ui.mensagens.clear();
    cria();
    const QByteArray escrito = le(pasta_ean() + QStringLiteral("26121001.ean"));
    // Two records: C1 and C3.
    EXPECT_EQ(escrito.size(), 2 * 62);
    // Bytes 28 to 38 of the first record hold C1's normalised reference.
    EXPECT_EQ(escrito.mid(28, 11), QByteArray("00000012348"));

    // Nothing marked.
    grelha()->clicked(grelha()->model()->index(0, 1));
    grelha()->clicked(grelha()->model()->index(2, 1));
    ui.mensagens.clear();
    // An answer is queued for the message box this press raises.
    ui.respostas.push_back(app::Resposta::Ok);
    cria();
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral(
                               "Não foram seleccionados registos para a criação do ficheiro EAN.")});
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Criar ficheiro EAN"));
}

TEST_F(FrmGeraEAN, CancellingWritesNothing) {
    clientes({{"C1", "Um", "123"}, {"C2", "Dois", "456"}, {"C3", "Tres", "777"}});
    abre();
    origem(QStringLiteral("E"));
    m_ecra->define_cadencia(0); // the user's events are looked at after every row
    // A zero-delay timer fires only when events are processed, which with cadence 0 happens inside
    // cria() after the first row. The progress bar is therefore visible, and cancel is clicked in
    // the middle of the run.
    QTimer::singleShot(0, m_ecra, [this] {
        EXPECT_TRUE(filho<QWidget>(m_ecra, "prg_criacao")->isVisible());
        testes::QuorvelTest::captura(m_ecra, QStringLiteral("Frm_GeraEAN_progresso"));
        filho<QPushButton>(m_ecra, "cmd_cancelar")->click();
    });
    cria();
    EXPECT_TRUE(ui.mensagens.empty());
    // After a cancel, the folder is either absent or empty.
    EXPECT_FALSE(QDir(pasta_ean()).exists() && !QDir(pasta_ean()).isEmpty());
    EXPECT_FALSE(filho<QWidget>(m_ecra, "prg_criacao")->isVisible());
    // The create button is enabled again once the cancelled run ends.
    EXPECT_TRUE(filho<QPushButton>(m_ecra, "cmd_criar")->isEnabled());
}

TEST_F(FrmGeraEAN, TenThousandClientsLoadIntoTheList) {
    // lista stores raw const char* into these arrays, so codigos must outlive it; reserving up
    // front means the vector never reallocates while those pointers are being taken.
    std::vector<QByteArray> codigos;
    codigos.reserve(10000);
    std::vector<Cliente> lista;
    lista.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        codigos.push_back(QByteArray::number(i + 1));
        lista.push_back({codigos.back().constData(), "Cliente", codigos.back().constData()});
    }
    clientes(lista);
    abre();
    ASSERT_EQ(grelha()->model()->rowCount(), 10000);
    EXPECT_EQ(celula(9999, 0), QStringLiteral("X"));
    origem(QStringLiteral("E"));
    cria();
    // All 10000 rows stay marked and are written: 10000 × 62 bytes.
    EXPECT_EQ(le(pasta_ean() + QStringLiteral("26121001.ean")).size(), 10000 * 62);
    // The progress bar is hidden again after a run that completes.
    EXPECT_FALSE(filho<QWidget>(m_ecra, "prg_criacao")->isVisible());
}

} // namespace
} // namespace quorvel::sdd
