#include "db/Esquema.h"

#include "app/Config.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "db/clsBaseDados.h"
#include "db/Motor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <exception>
#include <optional>
#include <vector>

namespace quorvel::db {

namespace {

// The two files are the ones the configuration names (NomeT, NomeR): the program opens those,
// so those are the ones to create and bring up to date.
enum class Base { Terminal, Report };

QString configurado(Base b) {
    const auto& e = app::estado();
    return b == Base::Terminal ? e.base_dados_terminal : e.base_dados_report;
}

QString caminho_base(Base b) {
    return app::testaCaminho(configurado(b));
}

// The file's name as the configuration gives it, relative to the database directory, for the
// log lines; "" when the configuration names no file.
QString nome_base(Base b) {
    const QString caminho = configurado(b);
    const QString directoria = app::estado().path_base_dados;
    const QString nome = caminho.startsWith(directoria) ? caminho.mid(directoria.size()) : caminho;
    return nome.endsWith(u'/') ? QString() : nome;
}

struct Erro {
    int numero = -1;
    QString descricao;
};

Erro erro_de(Motor m, const QSqlError& e) {
    return {numero_erro(m, e), descricao_erro(m, e)};
}

// "<text><number>-><description>": the form of every step failure line.
void regista_falha(const QString& texto, const Erro& e) {
    app::regista_log(texto + QString::number(e.numero) + QStringLiteral("->") + e.descricao);
}

// Runs the statements as one transaction: all of them or none.
std::optional<Erro> executa_todos(QSqlDatabase& db, const QStringList& comandos) {
    const Motor m = motor_de(db);
    if (!db.transaction())
        return erro_de(m, db.lastError());
    for (const QString& sql : comandos) {
        std::optional<Erro> erro;
        {
            QSqlQuery q(db);
            if (!q.exec(sql))
                erro = erro_de(m, q.lastError());
        }
        if (erro) {
            db.rollback();
            return erro;
        }
    }
    if (!db.commit()) {
        const Erro erro = erro_de(m, db.lastError());
        db.rollback();
        return erro;
    }
    return std::nullopt;
}

QString identificador(const QString& nome) {
    QString s = nome;
    return u'"' + s.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Column definitions, in the words of the engine m. Texts compare without regard to case (as
// the users are used to); declared lengths are enforced, and "no empty text" where the column
// asks for it.
QString texto(Motor m, const QString& coluna, int comprimento, bool vazio_permitido, bool chave = false) {
    QString s = coluna + QStringLiteral(" TEXT") + sql_sem_caixa(m);
    if (chave)
        s += QStringLiteral(" NOT NULL");
    if (!vazio_permitido)
        s += QStringLiteral(" CHECK(length(") + coluna + QStringLiteral(") > 0)");
    return s + QStringLiteral(" CHECK(length(") + coluna + QStringLiteral(") <= ") +
           QString::number(comprimento) + u')';
}

QString inteiro(Motor m, const QString& coluna, bool chave = false) {
    return coluna + u' ' + sql_inteiro(m) + (chave ? QStringLiteral(" NOT NULL") : QString());
}

QString duplo(Motor m, const QString& coluna) {
    return coluna + u' ' + sql_duplo(m);
}

QString autonumero(Motor m, const QString& coluna) {
    return coluna + u' ' + sql_autonumero(m);
}

QString cria_tabela(const QString& tabela, const QStringList& colunas) {
    return QStringLiteral("CREATE TABLE ") + tabela + QStringLiteral(" (") +
           colunas.join(QStringLiteral(", ")) + u')';
}

// Index names are database-wide in SQLite (schema-wide on a server), hence the table name in front.
QString cria_chave(const QString& tabela, const QStringList& colunas) {
    return QStringLiteral("CREATE UNIQUE INDEX ") + tabela + QStringLiteral("_NumIndex ON ") + tabela +
           QStringLiteral(" (") + colunas.join(QStringLiteral(", ")) + u')';
}

// Columns of clientes; fornecedores has the same without referenciaNormalizada.
QStringList colunas_terceiros(Motor m, bool com_referencia_normalizada) {
    QStringList c{texto(m, QStringLiteral("Codigo"), 10, false, true),
                  texto(m, QStringLiteral("nome"), 50, false),
                  texto(m, QStringLiteral("morada"), 90, true),
                  texto(m, QStringLiteral("cpostal"), 4, true),
                  texto(m, QStringLiteral("cpostal2"), 3, true),
                  texto(m, QStringLiteral("localidade"), 35, true),
                  texto(m, QStringLiteral("pais"), 35, true),
                  texto(m, QStringLiteral("referencia1"), 20, true),
                  texto(m, QStringLiteral("referencia2"), 18, true)};
    if (com_referencia_normalizada)
        c << texto(m, QStringLiteral("referenciaNormalizada"), 11, true);
    c << duplo(m, QStringLiteral("importancia")) << texto(m, QStringLiteral("banco"), 4, true)
      << texto(m, QStringLiteral("balcao"), 4, true) << texto(m, QStringLiteral("conta"), 11, true)
      << texto(m, QStringLiteral("chdgt"), 2, true) << texto(m, QStringLiteral("act_economica"), 50, true)
      << texto(m, QStringLiteral("filler"), 50, true) << inteiro(m, QStringLiteral("CodigoEmpr"), true);
    return c;
}

QStringList colunas_pessoal(Motor m) {
    // data_admissao has no declared length; 50 is the engine's default text length (the
    // staff screen writes at most "aaaa-mm-dd").
    return {texto(m, QStringLiteral("Codigo"), 10, false, true),
            texto(m, QStringLiteral("nome"), 50, false),
            texto(m, QStringLiteral("morada"), 90, true),
            texto(m, QStringLiteral("cpostal"), 4, true),
            texto(m, QStringLiteral("cpostal2"), 3, true),
            texto(m, QStringLiteral("localidade"), 35, true),
            texto(m, QStringLiteral("data_admissao"), 50, true),
            texto(m, QStringLiteral("funcao"), 20, true),
            duplo(m, QStringLiteral("vencimento")),
            texto(m, QStringLiteral("banco"), 4, true),
            texto(m, QStringLiteral("balcao"), 4, true),
            texto(m, QStringLiteral("conta"), 11, true),
            texto(m, QStringLiteral("chdgt"), 2, true),
            texto(m, QStringLiteral("referencia1"), 22, true),
            texto(m, QStringLiteral("referencia2"), 20, true),
            texto(m, QStringLiteral("filler"), 50, true),
            inteiro(m, QStringLiteral("CodigoEmpr"), true)};
}

QStringList colunas_rad(Motor m) {
    QStringList c;
    for (const char* nome : {"HDT", "TIP_ACT", "DES_ACT", "ORIG_ACT", "ID_CRED", "CODBAN", "NUM_AUT",
                             "SEQ_ACT", "CODOPER", "MONT_MAX", "CODMOEDA", "DT_LIM", "NIBDEV", "INDESTR",
                             "MODENV", "DHMSG", "CODRESP", "NRIDRESP", "CODIGOFICH"}) {
        const QString coluna = QLatin1String(nome);
        const bool numero = coluna == QLatin1String("CODOPER") || coluna == QLatin1String("CODIGOFICH");
        c << (numero ? inteiro(m, coluna) : texto(m, coluna, 50, true));
    }
    return c;
}

QStringList colunas_tmpcab1() {
    const Motor m = Motor::SQLite; // the report database is always a local file
    QStringList c;
    for (int i = 1; i <= 10; ++i)
        c << texto(m, QStringLiteral("cab") + QString::number(i), i <= 8 ? 100 : 150, false);
    c << texto(m, QStringLiteral("rod1"), 100, false) << texto(m, QStringLiteral("rod2"), 100, false);
    return c;
}

struct Passo {
    Base ficheiro;
    QStringList comandos; // the table first, then its key and indexes
    QString sucesso;
    QString falha;
};

std::vector<Passo> passos_terminal(Motor m) {
    const QStringList codigo_empresa{QStringLiteral("Codigo"), QStringLiteral("CodigoEmpr")};
    return {
        {Base::Terminal,
         {cria_tabela(QStringLiteral("empresas"), {autonumero(m, QStringLiteral("CodigoEmpr")),
                                                   texto(m, QStringLiteral("DesignacaoEmpr"), 90, false),
                                                   texto(m, QStringLiteral("Id_Cred"), 50, true),
                                                   QStringLiteral("Activa BOOLEAN DEFAULT FALSE")})},
         QStringLiteral("Criada Tabela Empresas!"),
         QStringLiteral("Encontrado erro na criação da Tabela Empresas:")},
        {Base::Terminal,
         {cria_tabela(QStringLiteral("clientes"), colunas_terceiros(m, true)),
          cria_chave(QStringLiteral("clientes"), codigo_empresa)},
         QStringLiteral("Criação da Tabela Clientes!"),
         QStringLiteral("Erro na criação da Tabela Clientes: ")},
        {Base::Terminal,
         {cria_tabela(QStringLiteral("fornecedores"), colunas_terceiros(m, false)),
          cria_chave(QStringLiteral("fornecedores"), codigo_empresa)},
         QStringLiteral("Criação da tabela Fornecedores!"),
         QStringLiteral("Erro na criação da Tabela Fornecedores: ")},
        {Base::Terminal,
         {cria_tabela(QStringLiteral("pessoal"), colunas_pessoal(m)),
          cria_chave(QStringLiteral("pessoal"), codigo_empresa)},
         QStringLiteral("Criação da Tabela Pessoal!"),
         QStringLiteral("Erro na criação da tabela Pessoal:")},
        {Base::Terminal,
         // The authorisation checks look RAD rows up by the debtor's NIB.
         {cria_tabela(QStringLiteral("RAD"), colunas_rad(m)),
          QStringLiteral("CREATE INDEX RAD_NIBDEV ON RAD (NIBDEV)")},
         QStringLiteral("Criação da Tabela RAD!"),
         QStringLiteral("Erro na Criação da Tabela RAD :")},
        {Base::Terminal,
         {cria_tabela(QStringLiteral("FicheirosRAD"), {autonumero(m, QStringLiteral("Codigo")),
                                                       texto(m, QStringLiteral("nomefich"), 90, false),
                                                       QStringLiteral("data ") + sql_data_hora(m)})},
         QStringLiteral("Criação da tabela FicheirosRAD!"),
         QStringLiteral("Erro na criação da tabela FicheirosRAD: ")},
        {Base::Terminal,
         {cria_tabela(
             QStringLiteral("contas"),
             {autonumero(m, QStringLiteral("Id")), texto(m, QStringLiteral("Banco"), 4, false),
              texto(m, QStringLiteral("Balcao"), 4, false), texto(m, QStringLiteral("Conta"), 11, false),
              texto(m, QStringLiteral("ChCkd"), 2, false), inteiro(m, QStringLiteral("CodigoEmpr"))})},
         QStringLiteral("Criada Tabela Contas!"),
         QStringLiteral("Encontrado erro na criação da Tabela Contas:")},
    };
}

std::vector<Passo> passos_report() {
    const Motor m = Motor::SQLite;
    return {
        {Base::Report,
         {cria_tabela(QStringLiteral("tmpdet1"), {inteiro(m, QStringLiteral("nlinha"), true),
                                                  texto(m, QStringLiteral("detalhe"), 150, true)}),
          cria_chave(QStringLiteral("tmpdet1"), {QStringLiteral("nlinha")})},
         QStringLiteral("Criada Tabela tmpdet1!"),
         QStringLiteral("Encontrado erro na criação da Tabela Tmpdet1:")},
        {Base::Report,
         {cria_tabela(QStringLiteral("tmpcab1"), colunas_tmpcab1())},
         QStringLiteral("Criada Tabela tmpcab1!"),
         QStringLiteral("Encontrado erro na criação da Tabela Tmpcab1:")},
    };
}

// A table step: an existing table makes CREATE TABLE fail, which is logged and leaves it as it was.
void executa_passo(const Passo& p) {
    clsBaseDados bd;
    if (!bd.AbrirSemAviso(caminho_base(p.ficheiro))) {
        regista_falha(p.falha, {bd.numeroErro(), bd.ultimoErro()});
        return;
    }
    QSqlDatabase db = bd.dbC();
    if (const auto erro = executa_todos(db, p.comandos))
        regista_falha(p.falha, *erro);
    else
        app::regista_log(p.sucesso);
}

// Upgrade of a table of the previous version: the new columns (all or none; the first that
// already exists ends the step, as on every current database), then its key.
void actualiza_tabela(const QString& tabela, const QStringList& colunas_novas, const QString& nome_indices,
                      const QString& falha) {
    clsBaseDados bd;
    if (!bd.AbrirSemAviso(caminho_base(Base::Terminal))) {
        regista_falha(falha, {bd.numeroErro(), bd.ultimoErro()});
        return;
    }
    QSqlDatabase db = bd.dbC();
    if (!colunas_novas.isEmpty()) {
        QStringList comandos;
        for (const QString& coluna : colunas_novas)
            comandos << QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" ADD COLUMN ") + coluna;
        if (const auto erro = executa_todos(db, comandos)) {
            regista_falha(falha, *erro);
            return;
        }
    }
    UpdateIndices(QStringLiteral("Codigo"), QStringLiteral("CodigoEmpr"), nome_indices, db);
}

int cria_base_dados(Base base, const QString& rotina) {
    const QString directoria = app::estado().path_base_dados;
    const QString nome = nome_base(base);
    const QString destino = caminho_base(base);
    if (nome.trimmed().isEmpty()) {
        app::regista_log(app::texto_erro(QStringLiteral("Frm_utilitarios.") + rotina, -1,
                                         QStringLiteral("o CONFIG.INI não indica o nome do ficheiro")));
        return -1;
    }
    if (QFileInfo::exists(destino)) {
        app::regista_log(QStringLiteral("A Base de Dados ") + nome +
                         QStringLiteral(" já existe na directoria ") + directoria);
        return -1;
    }
    // A name with a folder in it (NomeT=dados/terminal.mdb) needs that folder; a failure shows
    // up in the log line below.
    QDir().mkpath(QFileInfo(destino).absolutePath());

    // Made under a temporary name and renamed without overwriting: a failure never leaves a
    // half-made file under the real name, and a file that appeared meanwhile is kept.
    const QString temporario = destino + QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(),
                                                                       8, 16, QLatin1Char('0'));
    std::optional<Erro> erro;
    {
        QFile f(temporario);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            erro = Erro{static_cast<int>(f.error()), f.errorString()};
    }
    if (!erro) {
        // SQLite takes the empty file as an empty database; VACUUM writes its header.
        clsBaseDados bd;
        if (!bd.AbrirSemAviso(temporario)) {
            erro = Erro{bd.numeroErro(), bd.ultimoErro()};
        } else {
            QSqlQuery q(bd.dbC());
            if (!q.exec(QStringLiteral("VACUUM")))
                erro = erro_de(Motor::SQLite, q.lastError());
        }
    }
    if (!erro) {
        QFile f(temporario);
        if (!f.rename(destino))
            erro = Erro{static_cast<int>(f.error()), f.errorString()};
    }
    if (erro) {
        QFile::remove(temporario);
        QFile::remove(temporario + QStringLiteral("-journal"));
        app::regista_log(
            app::texto_erro(QStringLiteral("Frm_utilitarios.") + rotina, erro->numero, erro->descricao));
        return -1;
    }
    app::regista_log(QStringLiteral("Base de Dados ") + nome + QStringLiteral(" criada na directoria ") +
                     directoria);
    return 1;
}

// The main database on a server: nothing to create but the collation its texts use, made
// with the first tables. 1 when the server's database had no tables yet, -1 when it had them
// or could not be reached (logged).
int prepara_servidor(const QString& rotina) {
    const QString nome = nome_base_principal();
    clsBaseDados bd;
    const auto falha = [&](const Erro& e) {
        app::regista_log(app::texto_erro(QStringLiteral("Frm_utilitarios.") + rotina, e.numero, e.descricao));
        return -1;
    };
    if (!bd.AbrirSemAviso(caminho_base(Base::Terminal)))
        return falha({bd.numeroErro(), bd.ultimoErro()});
    const std::optional<bool> existe = existe_tabela(bd, QStringLiteral("empresas"));
    if (!existe)
        return falha({-1, QStringLiteral("o catálogo do servidor não pôde ser lido")});
    if (*existe) {
        app::regista_log(QStringLiteral("A Base de Dados ") + nome +
                         QStringLiteral(" já existe no servidor"));
        return -1;
    }
    QSqlQuery q(bd.dbC());
    if (!q.exec(sql_cria_sem_caixa(bd.motor())))
        return falha(erro_de(bd.motor(), q.lastError()));
    app::regista_log(QStringLiteral("Base de Dados ") + nome + QStringLiteral(" preparada no servidor"));
    return 1;
}

// The engine the main database's tables are made for.
Motor motor_terminal() {
    return no_servidor(caminho_base(Base::Terminal)) ? Motor::PostgreSQL : Motor::SQLite;
}

void manutencao() {
    const QString directoria = app::estado().path_base_dados;
    if (directoria.trimmed().isEmpty()) {
        app::regista_log(app::texto_erro(QStringLiteral("Frm_utilitarios.manutencaoBD"), -1,
                                         QStringLiteral("directoria da Base de Dados não definida")));
        return;
    }
    // A directory that cannot be created shows up in the log lines of the steps below.
    if (!QFileInfo::exists(caminho_base(Base::Terminal)))
        QDir().mkpath(directoria);

    CreateDataBaseTerminal();
    const Motor m = motor_terminal();
    for (const Passo& p : passos_terminal(m))
        executa_passo(p);
    actualiza_tabela(QStringLiteral("clientes"),
                     {texto(m, QStringLiteral("referenciaNormalizada"), 11, true),
                      duplo(m, QStringLiteral("importancia"))},
                     QStringLiteral("Clientes"),
                     QStringLiteral("Encontrado erro na criação da Tabela Clientes:"));
    actualiza_tabela(QStringLiteral("fornecedores"), {duplo(m, QStringLiteral("importancia"))},
                     QStringLiteral("Fornecedores"),
                     QStringLiteral("Erro na criação da Tabela Fornecedores: "));
    actualiza_tabela(QStringLiteral("pessoal"), {}, QStringLiteral("Pessoal"),
                     QStringLiteral("Erro na criação da tabela Pessoal:"));

    CreateDataBaseReport();
    for (const Passo& p : passos_report())
        executa_passo(p);
}

} // namespace

void manutencaodeBD() {
    app::cursor_ocupado();
    try {
        manutencao();
    } catch (const std::exception& e) {
        app::regista_log(app::texto_erro(QStringLiteral("Frm_utilitarios.manutencaoBD"), -1,
                                         QString::fromLocal8Bit(e.what())));
    } catch (...) {
        app::regista_log(app::texto_erro(QStringLiteral("Frm_utilitarios.manutencaoBD"), -1,
                                         QStringLiteral("erro inesperado")));
    }
    app::cursor_normal();
}

int CreateDataBaseTerminal() {
    const QString rotina = QStringLiteral("CreateDataBaseTerminal");
    return motor_terminal() == Motor::PostgreSQL ? prepara_servidor(rotina)
                                                 : cria_base_dados(Base::Terminal, rotina);
}

int CreateDataBaseReport() {
    return cria_base_dados(Base::Report, QStringLiteral("CreateDataBaseReport"));
}

bool UpdateIndices(const QString& Indice1, const QString& Indice2, const QString& NomeTabela,
                   const QSqlDatabase& Nomedatabase) {
    // Older tables get the same key as new ones, (code, company): a key on the code alone
    // would refuse the same code in two companies.
    const bool composta = !Indice2.trimmed().isEmpty();
    const Motor m = motor_de(Nomedatabase);
    // NOCASE in the index: an older table's text columns may compare case-sensitively, the
    // key must not (numbers are not affected by a collation). A server's tables were all made
    // by this program, their texts already without regard to case; there a collation on a
    // number is an error, and a quoted name keeps its capitals while the tables' names were
    // folded to small letters.
    const bool servidor = m == Motor::PostgreSQL;
    const QString nocase = servidor ? QString() : sql_sem_caixa(m);
    const auto nome = [servidor](const QString& n) { return identificador(servidor ? n.toLower() : n); };
    QString sql = QStringLiteral("CREATE UNIQUE INDEX ") +
                  nome(NomeTabela + (composta ? QStringLiteral("_NumIndex") : QStringLiteral("_TextIndex"))) +
                  QStringLiteral(" ON ") + nome(NomeTabela) + QStringLiteral(" (") + nome(Indice1) + nocase;
    if (composta)
        sql += QStringLiteral(", ") + nome(Indice2) + nocase;
    sql += u')';

    Erro erro{-1, QStringLiteral("a ligação à Base de Dados não está aberta")};
    if (Nomedatabase.isOpen()) {
        QSqlQuery q(Nomedatabase);
        if (q.exec(sql))
            return true;
        erro = erro_de(m, q.lastError());
    }
    app::regista_log(QStringLiteral("Encontrado erro na criação de Indices na Tabela") + NomeTabela +
                     QStringLiteral("Erro Nº:") + QString::number(erro.numero) + QStringLiteral("->") +
                     erro.descricao);
    return false;
}

} // namespace quorvel::db
