/*
 * Tests collection orders end to end: how a line's reference is checked and normalised under a
 * creditor identification, how PS2 records carry it, how a lines file is read, how clients are
 * loaded against the RAD authorisations and how a line is written back as a client. linha and
 * cabecalho build a line and a header with fixed bank data and matching check digits. Guiao stands
 * in for the user, answering each question from a queue and recording every question and notice in
 * the order shown. The CollectionOrders fixture adds clients and RAD rows to the test database
 * before a load.
 */
#include "parties/TerceirosTeste.h"

#include "app/ContextoValidacao.h"
#include "files/RegistoPS2.h"
#include "files/ValidaPS2.h"
#include "orders/Cobrancas.h"
#include "orders/LinhasCsv.h"
#include "sdd/Referencias.h"
#include "support/FicheirosTeste.h"

#include <QDir>
#include <QFileInfo>

#include <deque>

using namespace quorvel;
using namespace quorvel::orders;
using quorvel::testes::TerceirosTest;

namespace {

// Creditor identification shared by the tests; referencia_com_credor appends it, so "12345"
// becomes "12345123456".
const QString credor = QStringLiteral("123456");

// The check digits are derived from bank, branch and account, so a line built here always has a
// NIB that matches its own account.
LinhaOrdem linha(const QString& codigo, const QString& importancia, const QString& ref1,
                 const QString& conta = QStringLiteral("12345678901")) {
    LinhaOrdem l;
    l.codigo = codigo;
    l.referencia1 = ref1;
    // The apostrophe and accented letter are read back from the clients table in the
    // synchronisation test.
    l.referencia2 = QStringLiteral("D'Ávila");
    l.importancia = importancia;
    l.banco = QStringLiteral("0035");
    l.balcao = QStringLiteral("0001");
    l.conta = conta;
    l.chdgt = banking::calcula_nib(l.banco + l.balcao + l.conta);
    return l;
}

CabecalhoOrdem cabecalho(const QString& id_cred) {
    CabecalhoOrdem c;
    c.codope = QStringLiteral("51");
    c.banco = QStringLiteral("0035");
    c.balcao = QStringLiteral("0002");
    c.conta = QStringLiteral("98765432109");
    c.nome = QStringLiteral("Cobranças D'Ávila");
    c.data = QStringLiteral("2026-12-14");
    c.id_cred = id_cred;
    return c;
}

// Each question takes the next queued answer, and is kept as "title|text"; each notice is kept as
// "!text". A question with the queue empty fails the test and answers no.
class Guiao final : public sdd::PerguntasAdc {
public:
    std::deque<bool> respostas;
    QStringList vistas;
    bool pergunta(const QString& texto, const QString& titulo) override {
        vistas << titulo + u'|' + texto;
        if (respostas.empty()) {
            ADD_FAILURE() << "unexpected question: " << texto.toStdString();
            return false;
        }
        const bool r = respostas.front();
        respostas.pop_front();
        return r;
    }
    void informa(const QString& texto) override { vistas << u'!' + texto; }
};

TEST(CollectionReferences, NormalisedUnderACreditorIdentificationAndNeverRepeated) {
    LinhaOrdem l = linha(QStringLiteral("C1"), QStringLiteral("1"), QStringLiteral(" 12345 "));
    // An empty string means accepted; the reference is trimmed in place and its normalised form
    // computed.
    EXPECT_EQ(prepara_referencias(l, credor), QString());
    EXPECT_EQ(l.referencia1, QStringLiteral("12345"));
    EXPECT_EQ(l.referencia_normalizada, sdd::normaliza_referencia(QStringLiteral("12345"), credor));
    // Under this creditor the normalised reference is 11 characters long.
    EXPECT_EQ(l.referencia_normalizada.size(), 11);

    const struct {
        const char* ref;
        const char* erro;
    } recusas[] = {{"123456789012", "Referência Interna: no máximo 11 algarismos."},
                   {"12A45", "Referência Interna: no máximo 11 algarismos."}};
    for (const auto& c : recusas) {
        LinhaOrdem x = linha(QStringLiteral("C"), QStringLiteral("1"), QLatin1String(c.ref));
        EXPECT_EQ(prepara_referencias(x, credor), QString::fromUtf8(c.erro)) << c.ref;
    }
    // Without a creditor identification the reference stays as typed, letters and all.
    LinhaOrdem livre = linha(QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("D'Ávila 7"));
    EXPECT_EQ(prepara_referencias(livre, QString()), QString());
    EXPECT_TRUE(livre.referencia_normalizada.isEmpty());

    // The column of a found debtor carries the identification after the reference.
    EXPECT_EQ(referencia_com_credor(QStringLiteral("12345"), credor), QStringLiteral("12345123456"));
    // A reference already ending in the identification ("99" + "123456") is left unchanged rather
    // than given it twice.
    EXPECT_EQ(referencia_com_credor(QStringLiteral("99123456"), credor), QStringLiteral("99123456"));
    EXPECT_EQ(referencia_da_coluna(QStringLiteral("12345123456"), credor), QStringLiteral("12345"));
    // A column that holds only the identification gives an empty reference.
    EXPECT_EQ(referencia_da_coluna(credor, credor), QString());

    ListaOrdem lista;
    LinhaOrdem a = l;
    // The stored line carries the identification in its column, as a found debtor's would.
    a.referencia1 = referencia_com_credor(a.referencia1, credor);
    lista.insere(a);
    lista.insere(linha(QStringLiteral("C2"), QStringLiteral("1"), QString()));
    LinhaOrdem outra = linha(QStringLiteral("C3"), QStringLiteral("1"), QStringLiteral("12345"));
    prepara_referencias(outra, credor);
    EXPECT_EQ(referencia_repetida(lista, outra, credor), 0);
    // Passing the index of the line being altered leaves that line out, so its own reference is
    // not reported as a repeat.
    EXPECT_EQ(referencia_repetida(lista, outra, credor, 0), -1); // the line being altered
    LinhaOrdem vazia = linha(QStringLiteral("C4"), QStringLiteral("1"), QString());
    // An empty reference is never reported as repeated, even with another empty one in the list.
    EXPECT_EQ(referencia_repetida(lista, vazia, credor), -1);
    // Once the matching line is removed, no repeat is found.
    lista.elimina(0);
    EXPECT_EQ(referencia_repetida(lista, outra, credor), -1);
    // Without one the internal references are compared, trimmed.
    ListaOrdem simples;
    simples.insere(linha(QStringLiteral("C1"), QStringLiteral("1"), QStringLiteral("D'Ávila")));
    EXPECT_EQ(referencia_repetida(
                  simples, linha(QStringLiteral("C2"), QStringLiteral("1"), QStringLiteral(" D'Ávila ")),
                  QString()),
              0);
}

class CollectionOrders : public TerceirosTest {
protected:
    void SetUp() override {
        TerceirosTest::SetUp();
        // Collection orders are written into this folder by grava_ordem_ps2, so it has to exist
        // before any test writes there.
        ASSERT_TRUE(QDir().mkpath(pasta_recomendada(TipoOrdem::Cobrancas)));
    }
    static void cliente(const QString& codigo, const QString& ref1, const QString& montante,
                        const QString& conta) {
        parties::Registo r = registo(codigo);
        r.referencia1 = ref1;
        r.importancia = montante;
        r.conta = conta;
        // The account changed, so the check digits are recomputed to keep the client's NIB
        // consistent.
        r.chdgt = banking::calcula_nib(r.banco + r.balcao + r.conta);
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(parties::grava_registo(bd, parties::tabela_clientes(), 1, r, QString()).gravado);
    }
    // Adds an authorisation for this creditor on the account at bank 0035, branch 0001, with type
    // "A", the given maximum amount and limit date "000000".
    static void rad(const QString& conta, const char* mont_max) {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(bd.ExecutarCmd(
            QStringLiteral("insert into RAD (ID_CRED, NIBDEV, TIP_ACT, MONT_MAX, DT_LIM) values (?,?,?,?,?)"),
            {credor,
             sdd::nib_da_linha(QStringLiteral("0035"), QStringLiteral("0001"), conta,
                               banking::calcula_nib(QStringLiteral("00350001") + conta)),
             QStringLiteral("A"), QLatin1String(mont_max), QStringLiteral("000000")}));
    }
};

// The same lines written for a company with a creditor identification (the normalised
// reference in the detail) and for one without (the internal reference); 5,00 as 500 cents.
TEST_F(CollectionOrders, DetailCarriesTheNormalisedReferenceOnlyUnderACreditorIdentification) {
    ListaOrdem l;
    for (const auto& [codigo, montante, ref] :
         {std::tuple{"C1", "5,00", "12345"}, std::tuple{"C2", "7,25", "999"}, std::tuple{"C3", "1", "77"}}) {
        LinhaOrdem x = linha(QLatin1String(codigo), QLatin1String(montante), QLatin1String(ref));
        ASSERT_EQ(prepara_referencias(x, credor), QString());
        l.insere(x);
    }
    // Only C1 and C2 remain: 5,00 + 7,25 gives n = 2 and total = 500 + 725 = 1225 cents.
    l.elimina(2);
    qint64 n = 0, total = 0;
    const QByteArray com = registos_ordem(ordem_cobrancas(), cabecalho(credor), l, &n, &total);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(total, 1225);
    testes::compara_com_esperado(QStringLiteral("ordens/cobrancas.cob"), com);
    // The first detail record, 80 bytes starting at offset 82.
    const QByteArray detalhe1 = com.mid(82, 80); // the record the views below look into
    const auto d1 = files::le_detalhe_ps2(detalhe1);
    // The amount field holds cents zero-padded to 13 digits: 5,00 becomes 0000000000500.
    EXPECT_EQ(d1.importancia.toByteArray(), "0000000000500");
    EXPECT_EQ(d1.referencia1.toByteArray().trimmed(), l.linha(0).referencia_normalizada.toLatin1());
    // Bytes 4 and 5 of the file repeat the header's operation code.
    EXPECT_EQ(com.mid(4, 2), "51");

    const QByteArray sem = registos_ordem(ordem_cobrancas(), cabecalho(QString()), l);
    const QByteArray detalhe_sem = sem.mid(82, 80);
    // Without an identification the field holds the typed reference, padded with spaces to 20.
    EXPECT_EQ(files::le_detalhe_ps2(detalhe_sem).referencia1.toByteArray(),
              QByteArray("12345").leftJustified(20));

    const GravacaoOrdem g =
        grava_ordem_ps2(ordem_cobrancas(), cabecalho(credor), l, pasta_recomendada(TipoOrdem::Cobrancas));
    ASSERT_EQ(g.resultado, 1) << g.mensagem.toStdString();
    EXPECT_EQ(QFileInfo(g.destino).fileName(), QStringLiteral("26121001.cob"));
    // The file on disk holds exactly the records built in memory.
    EXPECT_EQ(le(g.destino), com);
}

// A lines file holds the typed fields only: the normalised reference is computed afterwards.
TEST_F(CollectionOrders, LinesFileColumnsAreTheTypedFields) {
    const LeituraLinhas r =
        le_linhas_csv(ordem_cobrancas(),
                      "codigo;referencia1;referencia2;importancia;banco;balcao;conta;chdgt\r\n"
                      "C1;123;D'Ávila;5;0035;0001;12345678901;" +
                          banking::calcula_nib(QStringLiteral("0035000112345678901")).toLatin1() + "\r\n");
    // When a line is refused, the first refusal's message is shown.
    ASSERT_TRUE(r.recusadas.empty()) << r.recusadas.front().mensagem.toStdString();
    ASSERT_EQ(r.lista.tamanho(), 1);
    EXPECT_EQ(r.lista.linha(0).referencia1, QStringLiteral("123"));
    // Reading a file never fills the normalised reference; it is left for prepara_referencias to
    // compute.
    EXPECT_TRUE(r.lista.linha(0).referencia_normalizada.isEmpty());
}

// Every client with an empty RAD table: the notice once, then one question per client.
TEST_F(CollectionOrders, LoadingEveryClientAsksForEachDebtorNotAuthorised) {
    cliente(QStringLiteral("C1"), QStringLiteral("111"), QStringLiteral("10"), QStringLiteral("00000000001"));
    cliente(QStringLiteral("C2"), QStringLiteral("222"), QStringLiteral("20"), QStringLiteral("00000000002"));
    cliente(QStringLiteral("C3"), QStringLiteral("333"), QStringLiteral("30"), QStringLiteral("00000000003"));
    db::clsBaseDados bd;
    ASSERT_TRUE(abre(bd));
    {
        Guiao g;
        // Yes, no, yes: C1 and C3 are kept and C2 is dropped.
        g.respostas = {true, false, true};
        ListaOrdem l;
        const Carregamento c = carrega_clientes(bd, ordem_cobrancas(), 1, credor, l, g, QDate(2026, 12, 10));
        EXPECT_EQ(c.resultado, 1);
        // The empty-table notice comes once, before the three questions.
        ASSERT_EQ(g.vistas.size(), 4);
        EXPECT_EQ(g.vistas[0], u'!' + sdd::aviso_rad_vazia());
        EXPECT_TRUE(g.vistas[1].startsWith(QStringLiteral("Listagem de Clientes|Devedor C1 inexistente")));
        EXPECT_TRUE(g.vistas[3].startsWith(QStringLiteral("Listagem de Clientes|Devedor C3 inexistente")));
        ASSERT_EQ(l.tamanho(), 2);
        EXPECT_EQ(l.linha(1).codigo, QStringLiteral("C3"));
        // Lines are numbered by their position in the list, so C3 becomes "002" once C2 has been
        // dropped.
        EXPECT_EQ(l.linha(1).numero, QStringLiteral("002"));
        EXPECT_EQ(l.linha(1).referencia_normalizada,
                  sdd::normaliza_referencia(QStringLiteral("333"), credor));
        // The client's amount "30" becomes the line's "30,00".
        EXPECT_EQ(l.linha(1).importancia, QStringLiteral("30,00"));
    }
    // With authorisations: the authorised clients pass, one above its limit is asked about,
    // the unknown one gets the other text; no notice.
    rad(QStringLiteral("00000000001"), "0");
    rad(QStringLiteral("00000000002"), "1000");
    Guiao g;
    // Both questions are answered no, so C2 and C3 are dropped and only C1 remains.
    g.respostas = {false, false};
    ListaOrdem l;
    carrega_clientes(bd, ordem_cobrancas(), 1, credor, l, g, QDate(2026, 12, 10));
    ASSERT_EQ(g.vistas.size(), 2);
    EXPECT_TRUE(g.vistas[0].startsWith(
        QStringLiteral("ATENÇÃO|Foi ultrapassado o limite da ADC do devedor com a referência 222")));
    EXPECT_TRUE(g.vistas[1].contains(
        QStringLiteral("Devedor C3 inexistente na Base de Dados de Cobranças RAD. Deseja")));
    ASSERT_EQ(l.tamanho(), 1);
    EXPECT_EQ(l.linha(0).codigo, QStringLiteral("C1"));

    // Without a creditor identification every client is a line, nothing asked.
    Guiao nada;
    ListaOrdem todos;
    // An empty creditor identification skips the RAD check entirely.
    carrega_clientes(bd, ordem_cobrancas(), 1, QString(), todos, nada, QDate(2026, 12, 10));
    EXPECT_EQ(todos.tamanho(), 3);
    EXPECT_TRUE(nada.vistas.isEmpty());
}

// A line of an unknown client becomes a client with its code, NIB, references, normalised
// reference and amount only; a later change of the line updates that client.
TEST_F(CollectionOrders, ClientSynchronisationKeepsTheNormalisedReference) {
    db::clsBaseDados bd;
    ASSERT_TRUE(abre(bd));
    LinhaOrdem l = linha(QStringLiteral("NOVO"), QStringLiteral("5,00"), QStringLiteral("4321"));
    ASSERT_EQ(prepara_referencias(l, credor), QString());
    // With an insertion and no client of this code, the answer is Novo.
    EXPECT_EQ(pergunta_devolucao(bd, ordem_cobrancas(), 1, l, parties::op_inserir, QString()),
              PerguntaDevolucao::Novo);
    ASSERT_TRUE(devolve_linha(bd, ordem_cobrancas(), 1, l, PerguntaDevolucao::Novo, QString()));
    // The new client has no name, shown through coalesce as '-', and its amount is stored as 5.0.
    EXPECT_EQ(linhas(QStringLiteral("clientes"),
                     QStringLiteral(
                         "coalesce(nome,'-') || '|' || referencia1 || '|' || referenciaNormalizada || '|' || "
                         "referencia2 || '|' || importancia")),
              QStringList{QStringLiteral("NOVO|1|-|4321|") + l.referencia_normalizada +
                          QStringLiteral("|D'Ávila|5.0")});

    // The reference is prepared again so that the normalised form follows the new one before the
    // client is updated.
    l.referencia1 = QStringLiteral("99");
    ASSERT_EQ(prepara_referencias(l, credor), QString());
    // An alteration naming the existing client NOVO gives Alterar rather than a new client.
    EXPECT_EQ(pergunta_devolucao(bd, ordem_cobrancas(), 1, l, parties::op_alterar, QStringLiteral("NOVO")),
              PerguntaDevolucao::Alterar);
    ASSERT_TRUE(
        devolve_linha(bd, ordem_cobrancas(), 1, l, PerguntaDevolucao::Alterar, QStringLiteral("NOVO")));
    EXPECT_EQ(
        linhas(QStringLiteral("clientes"), QStringLiteral("referencia1 || '|' || referenciaNormalizada")),
        QStringList{QStringLiteral("NOVO|1|99|") + sdd::normaliza_referencia(QStringLiteral("99"), credor)});
}

} // namespace
