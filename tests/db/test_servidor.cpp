#include "app/Estado.h"
#include "db/clsBaseDados.h"
#include "db/Contas.h"
#include "db/CopiaServidor.h"
#include "db/EmpresaActiva.h"
#include "db/Empresas.h"
#include "db/Esquema.h"
#include "db/Gravacao.h"
#include "db/Motor.h"
#include "db/Resultados.h"
#include "db/TransferenciaBD.h"
#include "parties/Terceiros.h"
#include "support/Servidor.h"

#include <QFileInfo>

#include <iterator>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace quorvel::testes {
namespace {

using db::clsBaseDados;

// The first column of every row of a query on the main database, as text.
QStringList coluna(const QString& sql, const QVariantList& valores = {}) {
    clsBaseDados bd;
    EXPECT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal)) << bd.ultimoErro().toStdString();
    QStringList out;
    auto rs = bd.AbreRecordSet(sql, valores);
    EXPECT_TRUE(rs.has_value()) << sql.toStdString();
    for (; rs && !rs->eof(); rs->moveNext())
        out << rs->field(0).toString();
    return out;
}

const QStringList tabelas{QStringLiteral("empresas"),     QStringLiteral("clientes"),
                          QStringLiteral("fornecedores"), QStringLiteral("pessoal"),
                          QStringLiteral("RAD"),          QStringLiteral("FicheirosRAD"),
                          QStringLiteral("contas")};

// Per table of the main database: its columns in order, then its own indexes as
// "name unique" (the keys made with CREATE INDEX; primary keys are the columns' own), all in
// small letters as the server folds names.
QStringList forma_sqlite() {
    QStringList out;
    for (const QString& t : tabelas) {
        out << t.toLower() + u':' +
                   coluna(QStringLiteral("select name from pragma_table_info(?)"), {t}).join(u',').toLower();
        out << coluna(QStringLiteral(
                          "select name || ' ' || \"unique\" from pragma_index_list(?) where origin = ? "
                          "order by name"),
                      {t, QStringLiteral("c")})
                   .join(u',')
                   .toLower();
    }
    return out;
}

QStringList forma_servidor() {
    QStringList out;
    for (const QString& t : tabelas) {
        out << t.toLower() + u':' +
                   coluna(QStringLiteral(
                              "select column_name from information_schema.columns where table_schema = "
                              "current_schema() and table_name = lower(?) order by ordinal_position"),
                          {t})
                       .join(u',');
        out << coluna(QStringLiteral(
                          "select i.relname || ' ' || x.indisunique::int from pg_index x join pg_class i "
                          "on i.oid = x.indexrelid join pg_class r on r.oid = x.indrelid where "
                          "r.relname = lower(?) and r.relnamespace = current_schema()::regnamespace "
                          "and not x.indisprimary order by 1"),
                      {t})
                   .join(u',');
    }
    return out;
}

using ServerSchema = BaseServidor;

TEST_F(ServerSchema, AnEmptyServerDatabaseGetsTheLocalTablesKeysAndIndexes) {
    db::manutencaodeBD();
    EXPECT_TRUE(linhas_log().contains(QStringLiteral("Base de Dados ") + db::nome_base_principal() +
                                      QStringLiteral(" preparada no servidor")))
        << linhas_log().join(u'\n').toStdString();
    EXPECT_TRUE(linhas_log().contains(QStringLiteral("Criada Tabela Contas!")));
    EXPECT_FALSE(QFileInfo::exists(app::estado().base_dados_terminal)) << "no local main database";
    EXPECT_TRUE(QFileInfo::exists(app::estado().base_dados_report)) << "the report database stays local";
    const QStringList servidor = forma_servidor();

    // A later start finds everything there and keeps the rows.
    {
        clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        ASSERT_EQ(db::InsereEmpresas(bd, QStringLiteral("Alfa"), QString()), db::dados_feito);
    }
    db::manutencaodeBD();
    EXPECT_TRUE(linhas_log().contains(QStringLiteral("A Base de Dados ") + db::nome_base_principal() +
                                      QStringLiteral(" já existe no servidor")));
    EXPECT_EQ(forma_servidor(), servidor);
    EXPECT_EQ(coluna(QStringLiteral("select designacaoempr from empresas")),
              QStringList{QStringLiteral("Alfa")});

    // A table of an older version gets its new column and its key, as a local file does.
    {
        clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("ALTER TABLE fornecedores DROP COLUMN importancia")));
        ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("DROP INDEX pessoal_numindex")));
    }
    db::manutencaodeBD();
    {
        clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        EXPECT_EQ(db::existe_coluna(bd, QStringLiteral("Fornecedores"), QStringLiteral("Importancia")), true);
    }
    EXPECT_TRUE(forma_servidor().contains(QStringLiteral("pessoal_numindex 1")));

    app::estado().ligacao_base_dados.clear();
    db::manutencaodeBD();
    EXPECT_EQ(servidor, forma_sqlite());
}

// What the engine layer promises, checked the same way on a local file and on a server.
void verifica_dialecto() {
    db::manutencaodeBD();
    clsBaseDados bd;
    ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));

    EXPECT_EQ(db::existe_tabela(bd, QStringLiteral("Fornecedores")), true);
    EXPECT_EQ(db::existe_tabela(bd, QStringLiteral("nao_existe")), false);
    EXPECT_EQ(db::existe_coluna(bd, QStringLiteral("CLIENTES"), QStringLiteral("referencianormalizada")),
              true);
    EXPECT_EQ(db::existe_coluna(bd, QStringLiteral("fornecedores"), QStringLiteral("referenciaNormalizada")),
              false);

    // The upsert meets the key without regard to case and changes the row it finds.
    const QString upsert =
        db::sql_upsert(QStringLiteral("fornecedores"),
                       {QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("codigoempr")},
                       {QStringLiteral("codigo"), QStringLiteral("codigoempr")});
    ASSERT_TRUE(bd.ExecutarCmd(upsert, {QStringLiteral("F1"), QStringLiteral("Primeiro"), 1}));
    ASSERT_TRUE(bd.ExecutarCmd(upsert, {QStringLiteral("f1"), QStringLiteral("Segundo"), 1}));
    EXPECT_EQ(coluna(QStringLiteral("select codigo || '|' || nome from fornecedores")),
              QStringList{QStringLiteral("F1|Segundo")});

    // New rows get the next numbers, whoever asks.
    const QString conta =
        QStringLiteral("insert into contas (banco, balcao, conta, chckd, codigoempr) values (?, ?, ?, ?, ?)");
    const QVariantList valores{QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("00000000003"),
                               QStringLiteral("04"), 1};
    EXPECT_EQ(bd.InsereComId(conta, valores, QStringLiteral("id")), 1);
    EXPECT_EQ(bd.InsereComId(conta, valores, QStringLiteral("id")), 2);
    EXPECT_EQ(bd.InsereComId(QStringLiteral("insert into contas (banco) values (?)"), {QStringLiteral("")},
                             QStringLiteral("id")),
              std::nullopt)
        << "an empty bank is refused";

    // A refusal inside a writing transaction takes the whole of it back and is told as such.
    const QString insere =
        QStringLiteral("insert into fornecedores (codigo, nome, codigoempr) values (?, ?, ?)");
    EXPECT_FALSE(db::em_transaccao(bd, [&] {
        return bd.ExecutarCmd(insere, {QStringLiteral("F2"), QStringLiteral("Dois"), 1}) &&
               bd.ExecutarCmd(insere, {QStringLiteral("f2"), QStringLiteral("Outro dois"), 1});
    }));
    EXPECT_EQ(bd.numeroErroComando(), db::sqlite_constraint_unique);
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from fornecedores")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(db::em_transaccao(bd, [&] {
        return bd.ExecutarCmd(insere, {QStringLiteral("F2"), QStringLiteral("Dois"), 1});
    }));
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from fornecedores")), QStringList{QStringLiteral("2")});
}

class EngineLayer : public QuorvelTest {};
TEST_F(EngineLayer, OnTheLocalFile) {
    verifica_dialecto();
}

using ServerEngineLayer = BaseServidor;
TEST_F(ServerEngineLayer, OnTheServer) {
    verifica_dialecto();
}

using ServerCompanies = BaseServidor;

TEST_F(ServerCompanies, NewRowsTheirNumbersAndCaseInsensitiveCodes) {
    db::manutencaodeBD();
    clsBaseDados bd;
    ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
    EXPECT_EQ(bd.motor(), db::Motor::PostgreSQL);

    // Each new company is the only active one; the list keeps the order they were made in,
    // whatever the server did with the rows the activation changed.
    ASSERT_EQ(db::InsereEmpresas(bd, QStringLiteral("Alfa"), QStringLiteral("123456")), db::dados_feito);
    ASSERT_EQ(db::InsereEmpresas(bd, QStringLiteral("D'Almeida"), QString()), db::dados_feito);
    const auto lista = db::lista_empresas(bd);
    ASSERT_TRUE(lista.has_value());
    QStringList linhas;
    for (const db::LinhaEmpresa& e : *lista)
        linhas << db::linha_invisivel(e);
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("1\t123456\tAlfa\tNão"),
                                   QStringLiteral("2\t            \tD'Almeida\tSim")}));
    EXPECT_EQ(db::le_empresa_activa(bd).codigo, QStringLiteral("2"));
    ASSERT_EQ(db::ActivaEmpresa(bd, QStringLiteral("1")), db::dados_feito);
    EXPECT_EQ(db::le_empresa_activa(bd).designacao, QStringLiteral("Alfa"));
    EXPECT_EQ(db::id_cred_empresa(bd, QStringLiteral("1")), QStringLiteral("123456"));

    // Accounts: new rows numbered by the server, found again, listed in their order.
    ASSERT_EQ(
        db::GRAVA_CONTA(bd, QStringLiteral("INSERIR"), QStringLiteral("1"),
                        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}),
        db::dados_feito);
    ASSERT_EQ(
        db::GRAVA_CONTA(bd, QStringLiteral("INSERIR"), QStringLiteral("1"),
                        {QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9")}),
        db::dados_feito);
    db::Conta lida;
    ASSERT_EQ(
        db::LE_CONTA(bd, QStringLiteral("1"),
                     {QStringLiteral("0001"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("04")},
                     &lida),
        db::dados_feito);
    EXPECT_EQ(lida.conta, QStringLiteral("00000000003"));
    EXPECT_EQ(lida.id, 1);
    ASSERT_EQ(db::GRAVA_CONTA(
                  bd, QStringLiteral("ALTERAR"), QStringLiteral("1"),
                  {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5")}, lida),
              db::dados_feito);
    const auto contas = db::carregaGridContas(bd, QStringLiteral("1"));
    ASSERT_TRUE(contas.has_value());
    ASSERT_EQ(contas->size(), 2u);
    EXPECT_EQ((*contas)[0].chckd, QStringLiteral("05"));
    EXPECT_EQ((*contas)[1].id, 2);

    // Suppliers: a code is found in any case, and taken in any case.
    const parties::Tabela& t = parties::tabela_fornecedores();
    parties::Registo r;
    r.codigo = QStringLiteral("F001");
    r.nome = QStringLiteral("Conceição");
    r.importancia = QStringLiteral("12,50");
    ASSERT_TRUE(parties::grava_registo(bd, t, 1, r, QString()).gravado);
    parties::Registo lido;
    ASSERT_EQ(parties::le_registo(bd, t, 1, QStringLiteral("f001"), lido), parties::resultado_ok);
    EXPECT_EQ(lido.codigo, QStringLiteral("F001"));
    EXPECT_EQ(lido.nome, QStringLiteral("Conceição"));
    EXPECT_TRUE(parties::existe_codigo(bd, t, 1, QStringLiteral("f001")));
    EXPECT_FALSE(parties::existe_codigo(bd, t, 2, QStringLiteral("f001")));
    EXPECT_FALSE(
        bd.ExecutarCmd(QStringLiteral("insert into fornecedores (codigo, nome, codigoempr) values (?, ?, ?)"),
                       {QStringLiteral("f001"), QStringLiteral("Outro"), 1}));
    EXPECT_EQ(bd.numeroErroComando(), db::sqlite_constraint_unique);
    EXPECT_EQ(parties::motivo_falha_escrita(bd),
              QStringLiteral("Código já existente, atribua um código novo."));
    // The length rules of the local tables hold on the server too.
    EXPECT_FALSE(
        bd.ExecutarCmd(QStringLiteral("insert into fornecedores (codigo, nome, codigoempr) values (?, ?, ?)"),
                       {QStringLiteral("F002"), QStringLiteral(""), 1}));
    EXPECT_EQ(bd.numeroErroComando() & 0xff, db::sqlite_constraint);

    ASSERT_EQ(db::EliminarEmpresas(bd, QStringLiteral("1")), db::dados_feito);
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from fornecedores")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(coluna(QStringLiteral("select designacaoempr from empresas")),
              QStringList{QStringLiteral("D'Almeida")});
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'\n').toStdString();
}

// A row another workstation holds is waited for as long as the connection's wait, then the
// change is refused as on a busy local file.
TEST_F(ServerCompanies, ARowHeldByAnotherWorkstationIsToldAsBusy) {
    db::manutencaodeBD();
    clsBaseDados outro;
    ASSERT_TRUE(outro.AbrirSemAviso(app::estado().base_dados_terminal));
    ASSERT_EQ(db::InsereEmpresas(outro, QStringLiteral("Alfa"), QString()), db::dados_feito);
    outro.BeginTrans();
    ASSERT_TRUE(outro.ExecutarCmd(QStringLiteral("update empresas set designacaoempr=? where codigoempr=?"),
                                  {QStringLiteral("Beta"), 1}));

    clsBaseDados bd;
    bd.defineEspera(200);
    ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
    EXPECT_EQ(db::AlteraEmpresas(bd, QStringLiteral("1"), QStringLiteral("Gama"), QString()),
              db::dados_falha);
    EXPECT_EQ(bd.numeroErroComando(), db::sqlite_busy);
    EXPECT_EQ(ui.textos(),
              QStringList{QStringLiteral("Não foi possível gravar as alterações na Base de Dados: a "
                                         "Base de Dados está a ser utilizada por outro programa.")});
    outro.RollbackTrans();
    EXPECT_EQ(db::AlteraEmpresas(bd, QStringLiteral("1"), QStringLiteral("Gama"), QString()),
              db::dados_feito);
}

TEST_F(ServerCompanies, AReadOnlyServerIsToldAtStartAndOnEachRefusedChange) {
    db::manutencaodeBD();
    {
        clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        EXPECT_EQ(bd.sondaEscrita().numero, 0);
    }
    app::estado().ligacao_base_dados =
        QStringLiteral("postgresql:") +
        m_esquema->parametros(QStringLiteral("-c default_transaction_read_only=on"));
    clsBaseDados bd;
    ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
    const db::SondaEscrita sonda = bd.sondaEscrita();
    EXPECT_EQ(sonda.numero, db::sqlite_readonly);
    EXPECT_TRUE(db::avisa_so_leitura({{app::estado().base_dados_terminal, sonda}}));
    const QString texto = ultimo_de(ui.textos());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("A Base de Dados ") + db::nome_base_principal() +
                                 QStringLiteral(" só pode ser lida: as alterações não poderão ser gravadas.\n"
                                                "Motivo: o sistema recusou a escrita (")))
        << texto.toStdString();

    // No file to blame: the server's own refusal is the reason.
    parties::Registo r;
    r.codigo = QStringLiteral("F001");
    r.nome = QStringLiteral("Fornecedor");
    const parties::Escrita e = parties::grava_registo(bd, parties::tabela_fornecedores(), 1, r, QString());
    EXPECT_FALSE(e.gravado);
    EXPECT_TRUE(e.motivo.startsWith(QStringLiteral("o sistema recusou a escrita (")))
        << e.motivo.toStdString();
}

// What the start-up shows when the server cannot be used, and that no password shows.
void falha_ligacao(ScriptedUi& ui, const QStringList& log_antes, const QString& ligacao,
                   const QString& motivo, const std::function<QStringList()>& log) {
    ui.mensagens.clear();
    app::estado().ligacao_base_dados = ligacao;
    const auto& e = app::estado();
    clsBaseDados bd;
    EXPECT_FALSE(bd.AbrirBaseDados(e.servidor, e.base_dados_terminal, e.utilizador, e.password, false,
                                   QStringLiteral("ACCESS")));
    const QString texto = ultimo_de(ui.textos());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Erro de acesso a Base de Dados!\nServidor: postgresql:")))
        << texto.toStdString();
    if (ligacao.contains(QStringLiteral("password="))) {
        EXPECT_TRUE(texto.contains(QStringLiteral("password=********"))) << texto.toStdString();
    }
    EXPECT_TRUE(texto.contains(QStringLiteral("Motivo: ") + motivo)) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("A aplicação vai terminar."))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Segredo-123")));
    const QStringList linhas = log();
    EXPECT_GT(linhas.size(), log_antes.size()) << "the failure is logged";
    EXPECT_FALSE(linhas.join(u'\n').contains(QStringLiteral("Segredo-123")));
}

class ConnectionFailure : public QuorvelTest {};

// No server needed: nothing listens on port 1, and libpq reads an unknown service as a mistake
// in the settings (which shows the connection string reached libpq as written).
TEST_F(ConnectionFailure, UnreachableServerOrUnknownServiceSaysWhichWithoutThePassword) {
    const auto log = [this] { return linhas_log(); };
    falha_ligacao(ui, linhas_log(), QStringLiteral("postgresql:host=127.0.0.1 port=1 password=Segredo-123"),
                  QStringLiteral("O servidor de Base de Dados não responde. (connection to server at"), log);
    falha_ligacao(
        ui, linhas_log(), QStringLiteral("postgresql:service=quorvel_nao_existe password=Segredo-123"),
        QStringLiteral("Os parâmetros da ligação ao servidor não são válidos. (definition of service "
                       "\"quorvel_nao_existe\" not found)"),
        log);
}

using ServerConnectionFailure = BaseServidor;

TEST_F(ServerConnectionFailure, RefusedUserOrMissingDatabaseSaysWhichWithoutThePassword) {
    const auto log = [this] { return linhas_log(); };
    falha_ligacao(ui, linhas_log(), QStringLiteral("postgresql:user=quorvel_sem_conta password=Segredo-123"),
                  QStringLiteral("O servidor de Base de Dados recusou o utilizador ou a palavra-passe."),
                  log);
    // The environment's password: one in the string would be checked (and refused) first.
    falha_ligacao(ui, linhas_log(), QStringLiteral("postgresql:dbname=quorvel_nao_existe"),
                  QStringLiteral("A Base de Dados indicada não existe no servidor."), log);

    // Nothing after "postgresql:": libpq's own environment (PG*) names the server.
    app::estado().ligacao_base_dados = QStringLiteral("postgresql:");
    clsBaseDados bd;
    EXPECT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal)) << bd.ultimoErro().toStdString();
    EXPECT_EQ(bd.motor(), db::Motor::PostgreSQL);
}

// Sets an environment variable for one scope and puts back what was there.
class Variavel final {
public:
    Variavel(const char* nome, const QByteArray& valor)
        : m_nome(nome), m_havia(qEnvironmentVariableIsSet(nome)), m_antes(qgetenv(nome)) {
        qputenv(nome, valor);
    }
    ~Variavel() {
        if (m_havia)
            qputenv(m_nome, m_antes);
        else
            qunsetenv(m_nome);
    }

private:
    const char* m_nome;
    bool m_havia;
    QByteArray m_antes;
};

// A service of libpq's service file names the server: the key reaches libpq as written, and
// the service's port wins over a wrong one in the environment.
TEST_F(ServerConnectionFailure, AServiceOfTheServiceFileNamesTheServer) {
    QByteArray servico = "[quorvel_teste]\nport=" + qgetenv("PGPORT") + '\n';
    if (!qEnvironmentVariableIsSet("PGPORT"))
        servico = "[quorvel_teste]\nport=5432\n";
    escreve(bd(QStringLiteral("pg_service.conf")), servico);
    const Variavel ficheiro("PGSERVICEFILE", bd(QStringLiteral("pg_service.conf")).toUtf8());
    const Variavel porta("PGPORT", "1");
    struct Caso {
        const char* ligacao;
        bool abre;
    };
    for (const Caso& c : {Caso{"postgresql:", false}, Caso{"postgresql:service=quorvel_teste ", true}}) {
        app::estado().ligacao_base_dados = QString::fromUtf8(c.ligacao) + m_esquema->parametros();
        clsBaseDados bd;
        EXPECT_EQ(bd.AbrirSemAviso(app::estado().base_dados_terminal), c.abre)
            << c.ligacao << ": " << bd.ultimoErro().toStdString();
    }
}

} // namespace
} // namespace quorvel::testes

namespace quorvel::testes {
namespace {

using ServerTransfer = BaseServidor;

// The single workstation's own database file moved into the server: the configured file itself
// is the source there (on a file it would be the current database). Rows keep their numbers and
// the counters pass them, a refused row is taken back alone, the RAD authorisations follow their
// files' new numbers, and the company active in the file becomes this user's choice.
TEST_F(ServerTransfer, TheLocalFileMovesIntoTheServer) {
    const QString servidor = app::estado().ligacao_base_dados;
    const QString ficheiro = app::estado().base_dados_terminal;
    app::estado().ligacao_base_dados.clear();
    db::manutencaodeBD();
    {
        clsBaseDados velha;
        ASSERT_TRUE(velha.AbrirSemAviso(ficheiro));
        // An older file kept values today's columns refuse.
        ASSERT_TRUE(velha.ExecutarCmd(QStringLiteral("PRAGMA ignore_check_constraints = ON")));
        for (const char* sql :
             {"insert into empresas values (7, 'Irmãos D''Ávila & C.ª', '654321', 1)",
              "insert into empresas values (3, 'Beta', '', 0)",
              "insert into contas (Id, Banco, Balcao, Conta, ChCkd, CodigoEmpr) values (12, '0035', '0001', "
              "'00000000001', '57', 7)",
              "insert into FicheirosRAD values (9, '26120101.RAD', '2026-12-01 08:00:00')",
              "insert into FicheirosRAD values (4, '26110101.RAD', '2026-11-01 08:00:00')",
              "insert into RAD (HDT, NUM_AUT, NIBDEV, CODOPER, CODIGOFICH) values ('1', '00000000001', "
              "'003500010000000000157', 1, 9)"})
            ASSERT_TRUE(velha.ExecutarCmd(QString::fromUtf8(sql))) << sql;
        const QString cliente = QStringLiteral(
            "insert into fornecedores (Codigo, nome, cpostal, cpostal2, localidade, banco, balcao, conta, "
            "chdgt, "
            "CodigoEmpr) values (?, ?, '4000', '123', 'Porto', '0035', '0001', '00000000001', '57', 7)");
        ASSERT_TRUE(velha.ExecutarCmd(cliente, {QStringLiteral("F1"), QStringLiteral("Ção, Lda")}));
        ASSERT_TRUE(
            velha.ExecutarCmd(cliente, {QStringLiteral("CODIGO-DEMASIADO-LONGO"), QStringLiteral("X")}));
        ASSERT_TRUE(velha.ExecutarCmd(cliente, {QStringLiteral("F3"), QStringLiteral("Depois da recusa")}));
    }

    app::estado().ligacao_base_dados = servidor;
    db::manutencaodeBD();
    clsBaseDados bd;
    ASSERT_TRUE(bd.AbrirSemAviso(ficheiro));
    ASSERT_EQ(bd.motor(), db::Motor::PostgreSQL);
    ASSERT_EQ(db::InsereEmpresas(bd, QStringLiteral("Já no servidor"), QString()), db::dados_feito);
    const db::EmpresaActiva destino = db::le_empresa_activa(bd);
    ASSERT_TRUE(destino.existe);
    // The user of this workstation has chosen no company yet.
    ASSERT_TRUE(db::grava_empresa_do_utilizador(0));

    const auto corre = [&] {
        db::TransferenciaBD t(ficheiro, destino);
        EXPECT_EQ(t.executa(bd, ficheiro), db::FimTransferenciaBD::Concluida) << t.erro().toStdString();
        QStringList r{t.linha_copia()};
        for (const auto& x : t.resultados())
            r << db::texto_resultado(x);
        return r;
    };
    EXPECT_EQ(corre(),
              (QStringList{QStringLiteral("Base de Dados no servidor: não é copiada antes da transferência "
                                          "(cada tabela é copiada numa só transacção)."),
                           QStringLiteral("empresas: 2 copiados, 0 já existentes, 0 recusados"),
                           QStringLiteral("clientes: 0 copiados, 0 já existentes, 0 recusados"),
                           QStringLiteral("pessoal: 0 copiados, 0 já existentes, 0 recusados"),
                           QStringLiteral("fornecedores: 2 copiados, 0 já existentes, 1 recusados"),
                           QStringLiteral("contas: 1 copiados, 0 já existentes, 0 recusados"),
                           QStringLiteral("FicheirosRAD: 2 copiados, 0 já existentes, 0 recusados"),
                           QStringLiteral("rad: 1 copiados, 0 já existentes, 0 recusados")}));
    EXPECT_EQ(coluna(QStringLiteral("select codigo || ' ' || nome from fornecedores order by codigo")),
              (QStringList{QStringLiteral("F1 Ção, Lda"), QStringLiteral("F3 Depois da recusa")}));
    // The file named 9 in the old database has a number of this one.
    EXPECT_EQ(
        coluna(QStringLiteral("select f.nomefich from RAD r join FicheirosRAD f on f.codigo = r.codigofich")),
        QStringList{QStringLiteral("26120101.RAD")});
    // The company active in the old file is this user's now, and new rows get free numbers.
    EXPECT_EQ(db::empresa_do_utilizador(), 7);
    EXPECT_EQ(db::le_empresa_activa(bd).designacao, QStringLiteral("Irmãos D'Ávila & C.ª"));
    ASSERT_EQ(db::InsereEmpresas(bd, QStringLiteral("Nova"), QString()), db::dados_feito);
    EXPECT_EQ(coluna(QStringLiteral("select max(CodigoEmpr) from empresas")),
              QStringList{QStringLiteral("8")});
    ASSERT_EQ(
        db::GRAVA_CONTA(bd, QStringLiteral("INSERIR"), QStringLiteral("7"),
                        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}),
        db::dados_feito);
    EXPECT_EQ(coluna(QStringLiteral("select max(Id) from contas")), QStringList{QStringLiteral("13")});

    // A second run finds what came before (the RAD rows, which have no key, come again), each
    // row found told in the log as on the local file.
    const QStringList segunda = corre();
    EXPECT_TRUE(linhas_log().contains(QStringLiteral("Existe registo na tabela  fornecedores:<Select * from "
                                                     "fornecedores where codigo='F1' and codigoempr=") +
                                      destino.codigo + u'>'))
        << linhas_log().join(u'\n').toStdString();
    ASSERT_EQ(segunda.size(), 8);
    EXPECT_EQ(segunda.mid(4, 3),
              (QStringList{QStringLiteral("fornecedores: 0 copiados, 2 já existentes, 1 recusados"),
                           QStringLiteral("contas: 0 copiados, 1 já existentes, 0 recusados"),
                           QStringLiteral("FicheirosRAD: 0 copiados, 2 já existentes, 0 recusados")}))
        << segunda.join(u'\n').toStdString();
}

// Bulk inserts by COPY: any text arrives as it was (the characters COPY's text form gives a
// meaning escaped, an empty text apart from a missing value), rows streamed block by block
// while more are made, a refused row leaves nothing of the rows and the connection usable, and
// numbers taken from a counter are never given again.
using ServerBulk = BaseServidorPreparada;
TEST_F(ServerBulk, CopyTakesAnyTextAndARefusalLeavesNothing) {
    ASSERT_TRUE(
        m_bd.ExecutarCmd(QStringLiteral("create table lote (n bigint check (n <> 2500), a text, b text)")));
    const std::string textos[] = {"tab\tfim", "linha\nnova", "cr\r", "barra\\", "\\N", "{\"x\",NULL}", "ç€"};
    db::CopiaServidor c(m_bd, QStringLiteral("lote"),
                        {QStringLiteral("n"), QStringLiteral("a"), QStringLiteral("b")});
    for (size_t i = 0; i < std::size(textos); ++i) {
        c.inteiro(qint64(i) - std::numeric_limits<qint64>::max());
        c.texto(textos[i]);
        if (i % 2)
            c.nulo();
        else
            c.texto("");
        c.fim_linha();
    }
    ASSERT_TRUE(c.envia()) << m_bd.erroComando().toStdString();
    auto rs = m_bd.AbreRecordSet(QStringLiteral("select n, a, b is null as nulo, b from lote order by n"));
    ASSERT_TRUE(rs);
    for (size_t i = 0; i < std::size(textos); ++i, rs->moveNext()) {
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->field(0).toLongLong(), qint64(i) - std::numeric_limits<qint64>::max());
        EXPECT_EQ(rs->texto(QStringLiteral("a")), QString::fromStdString(textos[i]));
        EXPECT_EQ(rs->field(2).toBool(), i % 2 == 1) << i;
    }

    // Streamed: 5000 rows of about 60 bytes go in several blocks before envia(); row 2500 is
    // refused by the table.
    ASSERT_TRUE(m_bd.ExecutarCmd(QStringLiteral("delete from lote")));
    for (int refusada : {0, 2500}) {
        db::CopiaServidor s(m_bd, QStringLiteral("lote"), {QStringLiteral("n"), QStringLiteral("a")}, true);
        for (int i = 1; i <= 5000; ++i) {
            s.inteiro(i == 2500 ? refusada : i);
            s.texto(std::string(50, 'x'));
            s.fim_linha();
        }
        if (refusada) {
            EXPECT_FALSE(s.envia());
            EXPECT_EQ(m_bd.numeroErroComando(), db::sqlite_constraint | (1 << 8))
                << m_bd.erroComando().toStdString();
            EXPECT_TRUE(m_bd.erroComando().contains(QStringLiteral("lote_n_check")))
                << m_bd.erroComando().toStdString();
        } else {
            EXPECT_TRUE(s.envia()) << m_bd.erroComando().toStdString();
        }
    }
    EXPECT_EQ(coluna(QStringLiteral("select count(*) || ' ' || min(n) || ' ' || max(n) from lote")),
              QStringList{QStringLiteral("5000 0 5000")});

    // Numbers taken from FicheirosRAD's counter.
    const auto primeiro =
        db::reserva_numeros(m_bd, QStringLiteral("ficheirosRad"), QStringLiteral("codigo"), 5);
    ASSERT_TRUE(primeiro);
    EXPECT_EQ(db::reserva_numeros(m_bd, QStringLiteral("ficheirosRad"), QStringLiteral("codigo"), 1),
              *primeiro + 5);
    ASSERT_TRUE(m_bd.ExecutarCmd(QStringLiteral("insert into ficheirosRad (nomefich) values ('f')")));
    EXPECT_EQ(coluna(QStringLiteral("select codigo from ficheirosRad")),
              QStringList{QString::number(*primeiro + 6)});
}

} // namespace
} // namespace quorvel::testes
