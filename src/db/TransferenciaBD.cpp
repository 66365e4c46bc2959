#include "db/TransferenciaBD.h"

#include "app/Estado.h"
#include "app/Log.h"
#include "db/CopiaSeguranca.h"
#include "db/Gravacao.h"
#include "db/LeitorJet.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QSqlError>
#include <QSqlQuery>

namespace quorvel::db {

namespace {

constexpr int sqlite_constraint_trigger = sqlite_constraint | (7 << 8);
constexpr int sqlite_constraint_primarykey = sqlite_constraint | (6 << 8);
constexpr qint64 passo_progresso = 250; // rows between two progress calls

// Names of the older network's file, used when the chosen path says "QTL.MDB" (upper case).
const QString marca_qtl = QStringLiteral("QTL.MDB");

// The source tables by the names the current files use; the others are mapped on reading.
struct Nomes {
    QString clientes, fornecedores, codigo, chdgt, actividade;
};

Nomes nomes(bool qtl) {
    if (qtl)
        return {QStringLiteral("Cliente"), QStringLiteral("Fornecedor"), QStringLiteral("numero"),
                QStringLiteral("ckdg"), QStringLiteral("actividade")};
    return {QStringLiteral("Clientes"), QStringLiteral("Fornecedores"), QStringLiteral("codigo"),
            QStringLiteral("chdgt"), QStringLiteral("act_economica")};
}

bool tem_coluna(const Recordset& rs, const QString& coluna) {
    return rs.colunas().contains(coluna, Qt::CaseInsensitive);
}

// A text value as the old statements took it: a NULL gives "".
QString txt(const Recordset& rs, const QString& coluna) {
    return rs.texto(coluna);
}

// A reference column: read only when the table has it; a NULL is empty.
QString referencia(const Recordset& rs, const QString& coluna) {
    return tem_coluna(rs, coluna) ? rs.texto(coluna) : QString();
}

QVariant numero_ou_nulo(const QVariant& v, bool decimal) {
    if (v.isNull())
        return {};
    return decimal ? QVariant(v.toDouble()) : QVariant(v.toLongLong());
}

// Jet booleans arrive as bool; an older SQLite file may hold 1/0, -1 or "TRUE".
bool verdadeiro(const QVariant& v) {
    if (v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || s.toLongLong() != 0;
    }
    return v.toDouble() != 0;
}

// One statement prepared once and re-bound per row, with the failure of its last run.
struct Comando {
    QSqlQuery q;
    QString sql;
    int numero = 0;
    QString descricao;

    // On the connection of bd (none: every run fails), whose last command's failure each
    // failure here becomes too.
    Comando(clsBaseDados* bd, QString texto)
        : q(bd ? bd->dbC() : QSqlDatabase()), sql(std::move(texto)), db(bd ? bd->dbC() : QSqlDatabase()),
          motor(motor_de(db)), dono(bd) {}

    bool corre(const QVariantList& valores) {
        if (!preparado && !(preparado = q.prepare(sql)))
            return falha();
        // A text read as NULL is written as "" (never NULL): a null QString would bind as NULL.
        static const QString vazio = QStringLiteral("");
        for (qsizetype i = 0; i < valores.size(); ++i) {
            const QVariant& v = valores[i];
            const bool texto_nulo = v.metaType().id() == QMetaType::QString && v.toString().isNull();
            q.bindValue(int(i), texto_nulo ? QVariant(vazio) : v);
        }
        if (!q.exec())
            return falha();
        numero = 0;
        descricao.clear();
        return true;
    }
    // The same for one row of a copy. On the server a refused statement spoils the whole
    // transaction: a copy runs there first without savepoints (each costs the server a
    // subtransaction), and a refusal asks for the copy to be run again with a savepoint per
    // row, so that the refused row is taken back alone.
    bool corre_linha(const QVariantList& valores) {
        if (motor != Motor::PostgreSQL || !modo)
            return corre(valores);
        if (!modo->pontos) {
            if (corre(valores))
                return true;
            modo->pedido = modo->pedido || recusa_de_linha();
            return false;
        }
        if (!ponto(QStringLiteral("SAVEPOINT linha")))
            return false;
        if (corre(valores))
            return ponto(QStringLiteral("RELEASE SAVEPOINT linha"));
        const int n = numero;
        const QString d = descricao;
        if (!ponto(QStringLiteral("ROLLBACK TO SAVEPOINT linha")) ||
            !ponto(QStringLiteral("RELEASE SAVEPOINT linha")))
            return false;
        numero = n;
        descricao = d;
        return false;
    }
    // True when the query found a row.
    bool encontra(const QVariantList& valores, bool* encontrou) {
        if (!corre(valores))
            return false;
        *encontrou = q.next();
        q.finish();
        return true;
    }
    // A refusal of the row's values (a key, a length or a check) rather than of the work.
    bool recusa_de_linha() const {
        return (numero & 0xff) == sqlite_constraint && numero != sqlite_constraint_trigger;
    }
    bool chave_duplicada() const {
        return numero == sqlite_constraint_unique || numero == sqlite_constraint_primarykey;
    }

    // The table copy's way of writing rows on the server (none: never a savepoint).
    bool sem_ponto_recusado() const { return modo && modo->pedido; }
    QSqlDatabase db;
    Motor motor;
    ModoLinhas* modo = nullptr;

private:
    bool preparado = false;
    clsBaseDados* dono;
    bool falha() { return falha_de(q.lastError()); }
    bool falha_de(const QSqlError& e) {
        numero = numero_erro(motor, e);
        descricao = descricao_erro(motor, e);
        if (dono)
            dono->notaFalhaComando(e);
        return false;
    }
    bool ponto(const QString& comando) {
        QSqlQuery p(db);
        return p.exec(comando) || falha_de(p.lastError());
    }
};

// The table-level failure: logged in the routines' common form, kept for the summary.
bool falha_tabela(ResultadoTabela& r, const QString& rotina, const Comando& c) {
    r.motivo = c.descricao;
    // A refusal met without a savepoint is not the table's failure: the copy runs again.
    if (!c.sem_ponto_recusado())
        app::regista_log(app::texto_erro(rotina, c.numero, c.descricao));
    return false;
}

// Inserts one row: written, refused (logged) or a failure of the whole table (false).
enum class Insercao { Escrita, Recusada, Falhou };

Insercao insere(Comando& c, const QVariantList& valores, const QString& palavra) {
    if (c.corre_linha(valores))
        return Insercao::Escrita;
    if (c.sem_ponto_recusado())
        return Insercao::Falhou;
    app::regista_log(QStringLiteral("Erro na inserção de ") + palavra + QStringLiteral(":<") +
                     texto_comando(c.sql, valores) + u'>');
    return c.recusa_de_linha() ? Insercao::Recusada : Insercao::Falhou;
}

// Counts a row's insertion as copied or refused; false when the work itself failed (the table
// is then taken back).
bool conta_insercao(Insercao i, ResultadoTabela& r) {
    if (i == Insercao::Escrita)
        ++r.copiados;
    else if (i == Insercao::Recusada)
        ++r.recusados;
    return i != Insercao::Falhou;
}

} // namespace

TipoBaseAntiga reconhece_base_antiga(const QString& ficheiro) {
    QFile f(ficheiro);
    if (!f.open(QIODevice::ReadOnly))
        return TipoBaseAntiga::Desconhecida;
    const QByteArray inicio = f.read(20);
    if (inicio.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return TipoBaseAntiga::SQLite;
    const QByteArray assinatura = inicio.mid(4, 15);
    if (assinatura == QByteArrayLiteral("Standard Jet DB") ||
        assinatura == QByteArrayLiteral("Standard ACE DB"))
        return TipoBaseAntiga::Jet;
    return TipoBaseAntiga::Desconhecida;
}

QString texto_resultado(const ResultadoTabela& r) {
    if (r.falhou)
        return r.tabela + QStringLiteral(": a cópia falhou e foi desfeita (") + r.motivo + u')';
    return r.tabela + QStringLiteral(": ") + QString::number(r.copiados) + QStringLiteral(" copiados, ") +
           QString::number(r.existentes) + QStringLiteral(" já existentes, ") + QString::number(r.recusados) +
           QStringLiteral(" recusados");
}

TransferenciaBD::TransferenciaBD(QString origem, EmpresaActiva empresa)
    : m_origem(std::move(origem)), m_empresa(std::move(empresa)), m_qtl(m_origem.contains(marca_qtl)) {}

QString TransferenciaBD::linha_copia() const {
    if (m_no_servidor)
        return QStringLiteral(
            "Base de Dados no servidor: não é copiada antes da transferência (cada tabela é "
            "copiada numa só transacção).");
    return QStringLiteral("Cópia da Base de Dados antes da transferência: ") + m_copia;
}

bool TransferenciaBD::algum_escrito() const {
    for (const auto& r : m_resultados)
        if (r.resultado == copia_escrita)
            return true;
    return false;
}

bool TransferenciaBD::alguma_falhou() const {
    for (const auto& r : m_resultados)
        if (r.falhou)
            return true;
    return false;
}

Recordset* TransferenciaBD::tabela(const QString& nome) {
    const auto it = m_tabelas.find(nome.toLower());
    return it == m_tabelas.end() ? nullptr : &it.value();
}

bool TransferenciaBD::le_origem() {
    const Nomes n = nomes(m_qtl);
    const QStringList tabelas{QStringLiteral("empresas"), n.clientes,
                              QStringLiteral("pessoal"),  n.fornecedores,
                              QStringLiteral("contas"),   QStringLiteral("FicheirosRAD"),
                              QStringLiteral("RAD")};
    m_tabelas.clear();
    switch (reconhece_base_antiga(m_origem)) {
    case TipoBaseAntiga::Desconhecida:
        m_erro = QStringLiteral("o ficheiro não é uma Base de Dados ou não pode ser lido");
        return false;
    case TipoBaseAntiga::Jet: {
        // While the old file is read the progress says so, with no count yet.
        LeituraJet l = le_jet(m_origem, tabelas, [this] {
            if (m_progresso)
                m_progresso(QString(), 0, 0);
        });
        if (!l.lida) {
            m_erro = l.erro;
            return false;
        }
        for (auto it = l.tabelas.begin(); it != l.tabelas.end(); ++it)
            m_tabelas.insert(it.key().toLower(), std::move(it.value()));
        return true;
    }
    case TipoBaseAntiga::SQLite:
        break;
    }
    clsBaseDados origem;
    if (!origem.AbrirFicheiroSemAviso(m_origem)) {
        m_erro = origem.ultimoErro();
        return false;
    }
    for (const QString& t : tabelas) {
        const auto existe = origem.AbreRecordSet(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
            {t});
        if (!existe) {
            m_erro = QStringLiteral("o ficheiro não pode ser lido");
            return false;
        }
        if (existe->count() == 0)
            continue;
        // The name found in the catalogue, quoted: never a value from outside the program.
        QString nome = existe->texto(QStringLiteral("name"));
        auto rs = origem.AbreRecordSet(QStringLiteral("SELECT * FROM \"") +
                                       nome.replace(u'"', QStringLiteral("\"\"")) + u'"');
        if (!rs) {
            m_erro = QStringLiteral("a tabela ") + t + QStringLiteral(" não pode ser lida");
            return false;
        }
        m_tabelas.insert(t.toLower(), std::move(*rs));
    }
    return true;
}

FimTransferenciaBD TransferenciaBD::executa(clsBaseDados& destino, const QString& ficheiro_destino) {
    m_resultados.clear();
    m_copia.clear();
    m_erro.clear();
    const QFileInfo origem(m_origem);
    if (!origem.isFile()) {
        m_erro = QStringLiteral("o ficheiro não existe");
        return FimTransferenciaBD::Ilegivel;
    }
    // On a server the configured file is not the current database: moving that very file
    // into the server is what a transfer is for there.
    const bool servidor = destino.motor() == Motor::PostgreSQL;
    m_no_servidor = servidor;
    if (!servidor && origem.canonicalFilePath() == QFileInfo(ficheiro_destino).canonicalFilePath()) {
        m_erro = QStringLiteral("a Base de Dados antiga é a Base de Dados actual");
        return FimTransferenciaBD::MesmaBase;
    }
    if (!le_origem()) {
        app::regista_log(
            app::texto_erro(QStringLiteral("TransfereBD"), -1, m_origem + QStringLiteral(": ") + m_erro));
        return FimTransferenciaBD::Ilegivel;
    }
    if (servidor) {
        // A server's database is not a file to copy aside: its own backups keep it; each table's
        // copy is still one transaction.
        app::regista_log(linha_copia());
    } else {
        m_copia = copia_seguranca(ficheiro_destino, app::agora(), &m_erro);
        if (m_copia.isEmpty()) {
            app::regista_log(QStringLiteral("Não foi possível copiar a Base de Dados ") + ficheiro_destino +
                             QStringLiteral(" antes da transferência: ") + m_erro);
            return FimTransferenciaBD::SemCopiaSeguranca;
        }
        app::regista_log(linha_copia());
    }

    m_destino = &destino;
    InsEmpresas();
    InsClientes();
    InsPessoal();
    InsFornecedores();
    InsContas();
    InsFicheirosRAD();
    InsRAD();
    m_destino = nullptr;
    for (const auto& r : m_resultados)
        app::regista_log(QStringLiteral("Transferência de ") + m_origem + QStringLiteral(": ") +
                         texto_resultado(r));
    return FimTransferenciaBD::Concluida;
}

// Companies and accounts keep their old numbers: the counter of new ones must pass them.
void TransferenciaBD::acerta_contador(const QString& tabela, const QString& coluna) {
    if (m_destino && !acerta_autonumero(*m_destino, tabela, coluna))
        app::regista_log(QStringLiteral("Não foi possível acertar a numeração de ") + tabela +
                         QStringLiteral(" depois da transferência"));
}

int TransferenciaBD::copia_tabela(const QString& palavra, const QString& nome_origem,
                                  const std::function<bool(Recordset&, ResultadoTabela&)>& por_linha,
                                  const std::function<void()>& recomeco) {
    ResultadoTabela r;
    r.tabela = palavra;
    Recordset* fonte = tabela(nome_origem);
    if (fonte && fonte->count() > 0 && m_destino) {
        Recordset& linhas = *fonte;
        const qint64 total = linhas.count();
        m_modo = {};
        const auto passos = [&] {
            // From the first row each time the transaction is run.
            linhas.moveFirst();
            r = ResultadoTabela{};
            r.tabela = palavra;
            if (recomeco)
                recomeco();
            qint64 feitos = 0;
            for (; !linhas.eof(); linhas.moveNext()) {
                if (!por_linha(linhas, r))
                    return false;
                if (m_progresso && ++feitos % passo_progresso == 0)
                    m_progresso(palavra, feitos, total);
            }
            return true;
        };
        bool feita = em_transaccao(*m_destino, passos);
        if (!feita && m_modo.pedido) {
            m_modo = {true, false};
            feita = em_transaccao(*m_destino, passos);
        }
        if (!feita) {
            r.falhou = true;
            r.copiados = 0; // taken back with the transaction
            if (r.motivo.isEmpty())
                r.motivo = m_destino->erroComando();
        }
        if (m_progresso)
            m_progresso(palavra, total, total);
    }
    r.resultado = r.falhou          ? copia_falhou
                  : r.copiados > 0  ? copia_escrita
                  : r.recusados > 0 ? copia_falhou
                                    : copia_vazia;
    m_resultados.push_back(r);
    return r.resultado;
}

// A copied company keeps its old flag, but never becomes a second active company: the
// program works for the first active one, which must not change behind the user's back. Where
// each user keeps his own choice, the flag decides nothing and is not copied: a company that was
// active becomes this user's choice when he has none yet.
int TransferenciaBD::InsEmpresas() {
    const bool na_coluna = !m_destino || guarda_empresa_activa(*m_destino) == GuardaEmpresa::Coluna;
    Comando activa(m_destino, QStringLiteral("SELECT 1 FROM empresas WHERE Activa <> 0"));
    Comando ins(
        m_destino,
        QStringLiteral(
            "INSERT INTO empresas (CodigoEmpr, DesignacaoEmpr, Id_Cred, Activa) VALUES (?, ?, ?, ?)"));
    ins.modo = &m_modo;
    bool ha_activa = false;
    bool consultada = false;
    QVariant escolhida;
    const int resultado = copia_tabela(
        QStringLiteral("empresas"), QStringLiteral("empresas"),
        [&](Recordset& rs, ResultadoTabela& r) {
            if (!consultada) {
                if (!na_coluna)
                    ha_activa = le_empresa_activa(*m_destino).existe;
                else if (!activa.encontra({}, &ha_activa))
                    return falha_tabela(r, QStringLiteral("InsEmpresas"), activa);
            }
            consultada = true;
            const bool fica_activa = !ha_activa && verdadeiro(rs.field(QStringLiteral("Activa")));
            const QVariant codigo = numero_ou_nulo(rs.field(QStringLiteral("CodigoEmpr")), false);
            const QVariantList v{codigo, txt(rs, QStringLiteral("DesignacaoEmpr")),
                                 txt(rs, QStringLiteral("Id_Cred")),
                                 na_coluna ? QVariant(fica_activa ? 1 : 0) : QVariant(false)};
            const Insercao i = insere(ins, v, QStringLiteral("empresas"));
            if (i == Insercao::Escrita && fica_activa) {
                ha_activa = true;
                escolhida = codigo;
            }
            return conta_insercao(i, r) || falha_tabela(r, QStringLiteral("InsEmpresas"), ins);
        },
        [&] {
            ha_activa = false;
            consultada = false;
            escolhida.clear();
        });
    if (resultado == copia_escrita)
        acerta_contador(QStringLiteral("empresas"), QStringLiteral("CodigoEmpr"));
    // Only once the companies are there for good.
    if (!na_coluna && resultado == copia_escrita && !escolhida.isNull())
        grava_empresa_do_utilizador(escolhida.toLongLong());
    return resultado;
}

// Clients, staff and suppliers: the existence test on (code, company), the insert, and for
// a table keyed on the code alone the move of the existing row to the company.
int TransferenciaBD::copia_terceiro(const QString& palavra, const QString& nome_origem) {
    const Nomes n = nomes(m_qtl);
    const bool clientes = palavra == QLatin1String("clientes");
    const bool pessoal = palavra == QLatin1String("pessoal");
    const QString rotina = clientes  ? QStringLiteral("InsClientes")
                           : pessoal ? QStringLiteral("InsPessoal")
                                     : QStringLiteral("InsFornecedores");
    const QString tabela_destino = clientes ? QStringLiteral("Clientes") : palavra;
    const QString texto_existe = clientes  ? QStringLiteral("Existe registo na table clientes:<")
                                 : pessoal ? QStringLiteral("Existe registo na tabela pessoal:<")
                                           : QStringLiteral("Existe registo na tabela  fornecedores:<");
    const qint64 empresa = m_empresa.existe ? m_empresa.numero() : 0;

    Comando existe(m_destino, QStringLiteral("Select * from ") + tabela_destino +
                                  QStringLiteral(" where codigo=? and codigoempr=?"));
    QString sql_insere;
    if (clientes)
        sql_insere = QStringLiteral(
            "INSERT INTO clientes (codigo, nome, morada, cpostal, cpostal2, localidade, pais, referencia1, "
            "referencia2, referenciaNormalizada, importancia, banco, balcao, conta, chdgt, act_economica, "
            "filler, "
            "codigoEmpr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    else if (pessoal)
        sql_insere = QStringLiteral("INSERT INTO pessoal (codigo, nome, morada, cpostal, cpostal2, "
                                    "localidade, data_admissao, funcao, "
                                    "vencimento, banco, balcao, conta, chdgt, filler, codigoEmpr) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    else
        sql_insere = QStringLiteral(
            "INSERT INTO fornecedores (codigo, nome, morada, cpostal, cpostal2, localidade, pais, "
            "referencia1, "
            "referencia2, importancia, banco, balcao, conta, chdgt, act_economica, filler, codigoEmpr) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // On a server every statement is a round trip: the existence test goes inside the insert,
    // which then writes nothing for a row already there.
    const bool teste_no_insert = existe.motor == Motor::PostgreSQL;
    if (teste_no_insert) {
        sql_insere.replace(QStringLiteral(") VALUES ("), QStringLiteral(") SELECT "));
        sql_insere.chop(1); // the closing bracket of the values
        sql_insere += QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ") + tabela_destino +
                      QStringLiteral(" WHERE codigo=? AND codigoempr=?)");
    }
    Comando ins(m_destino, sql_insere);
    ins.modo = &m_modo;
    Comando muda(m_destino,
                 QStringLiteral("update ") + palavra + QStringLiteral(" set CodigoEmpr=? where codigo=?"));
    muda.modo = &m_modo;
    // The postal code's second part is not taken from the old file, and amounts start at zero.
    const QString cpostal2 = QStringLiteral("000");
    const double importancia = 0.0;

    return copia_tabela(palavra, nome_origem, [&](Recordset& rs, ResultadoTabela& r) {
        const QString codigo = txt(rs, n.codigo);
        bool encontrou = false;
        const QVariantList chave{codigo, empresa};
        const auto ja_existe = [&] {
            app::regista_log(texto_existe + texto_comando(existe.sql, chave) + u'>');
            ++r.existentes;
            return true;
        };
        if (!teste_no_insert && !existe.encontra(chave, &encontrou))
            return falha_tabela(r, rotina, existe);
        if (encontrou)
            return ja_existe();
        QVariantList v;
        if (pessoal) {
            const QVariant admissao = tem_coluna(rs, QStringLiteral("data_admissao"))
                                          ? rs.field(QStringLiteral("data_admissao"))
                                          : QVariant();
            v = {codigo,
                 txt(rs, QStringLiteral("nome")).left(50),
                 txt(rs, QStringLiteral("morada")).left(90),
                 txt(rs, QStringLiteral("cpostal")),
                 cpostal2,
                 txt(rs, QStringLiteral("localidade")).left(35),
                 admissao.isNull() ? QStringLiteral("01-01-1900") : admissao.toString(),
                 txt(rs, QStringLiteral("funcao")),
                 numero_ou_nulo(rs.field(QStringLiteral("vencimento")), true),
                 txt(rs, QStringLiteral("banco")),
                 txt(rs, QStringLiteral("balcao")),
                 txt(rs, QStringLiteral("conta")),
                 txt(rs, n.chdgt),
                 txt(rs, QStringLiteral("filler")),
                 empresa};
        } else {
            const QString ref1 = referencia(rs, QStringLiteral("referencia1"));
            const QString ref2 = referencia(rs, QStringLiteral("referencia2"));
            v = {codigo,
                 txt(rs, QStringLiteral("nome")),
                 txt(rs, QStringLiteral("morada")),
                 txt(rs, QStringLiteral("cpostal")),
                 cpostal2,
                 txt(rs, QStringLiteral("localidade")),
                 txt(rs, QStringLiteral("pais")),
                 clientes ? ref1.trimmed() : ref1,
                 clientes ? ref2.trimmed() : ref2};
            if (clientes)
                v << referencia(rs, QStringLiteral("referenciaNormalizada")).trimmed();
            v << importancia << txt(rs, QStringLiteral("banco")) << txt(rs, QStringLiteral("balcao"))
              << txt(rs, QStringLiteral("conta")) << txt(rs, n.chdgt) << txt(rs, n.actividade)
              << txt(rs, QStringLiteral("filler")) << empresa;
        }
        if (teste_no_insert)
            v << chave;
        switch (insere(ins, v, palavra)) {
        case Insercao::Escrita:
            if (teste_no_insert && ins.q.numRowsAffected() == 0)
                return ja_existe();
            ++r.copiados;
            return true;
        case Insercao::Falhou:
            return falha_tabela(r, rotina, ins);
        case Insercao::Recusada:
            break;
        }
        if (!ins.chave_duplicada()) {
            ++r.recusados;
            return true;
        }
        // Only a table whose key is still the code alone refuses a new (code, company).
        app::regista_log(QStringLiteral("BD apenas com uma chave primaria"));
        const QVariantList m{empresa, codigo};
        if (muda.corre_linha(m)) {
            ++r.copiados;
            return true;
        }
        app::regista_log(QStringLiteral("Erro no update de ") + palavra + QStringLiteral(":<") +
                         texto_comando(muda.sql, m) + u'>');
        if (!muda.recusa_de_linha())
            return falha_tabela(r, rotina, muda);
        ++r.recusados;
        return true;
    });
}

int TransferenciaBD::InsClientes() {
    return copia_terceiro(QStringLiteral("clientes"), nomes(m_qtl).clientes);
}

int TransferenciaBD::InsPessoal() {
    return copia_terceiro(QStringLiteral("pessoal"), QStringLiteral("pessoal"));
}

int TransferenciaBD::InsFornecedores() {
    return copia_terceiro(QStringLiteral("fornecedores"), nomes(m_qtl).fornecedores);
}

// Accounts keep their old numbers: the existence test looks for that number, so a second
// transfer finds them.
int TransferenciaBD::InsContas() {
    Comando existe(m_destino, QStringLiteral("Select * from contas where id=?"));
    Comando ins(m_destino, QStringLiteral("INSERT INTO contas (Id, banco, balcao, conta, chckd, codigoEmpr) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"));
    ins.modo = &m_modo;
    const int resultado = copia_tabela(
        QStringLiteral("contas"), QStringLiteral("contas"), [&](Recordset& rs, ResultadoTabela& r) {
            const QVariantList chave{numero_ou_nulo(rs.field(QStringLiteral("Id")), false)};
            bool encontrou = false;
            if (!existe.encontra(chave, &encontrou))
                return falha_tabela(r, QStringLiteral("InsContas"), existe);
            if (encontrou) {
                app::regista_log(QStringLiteral("Existe registo na table contas:<") +
                                 texto_comando(existe.sql, chave) + u'>');
                ++r.existentes;
                return true;
            }
            const QVariantList v{chave[0],
                                 txt(rs, QStringLiteral("banco")),
                                 txt(rs, QStringLiteral("balcao")),
                                 txt(rs, QStringLiteral("conta")),
                                 txt(rs, QStringLiteral("chckd")),
                                 numero_ou_nulo(rs.field(QStringLiteral("CodigoEmpr")), false)};
            return conta_insercao(insere(ins, v, QStringLiteral("contas")), r) ||
                   falha_tabela(r, QStringLiteral("InsContas"), ins);
        });
    if (resultado == copia_escrita)
        acerta_contador(QStringLiteral("contas"), QStringLiteral("Id"));
    return resultado;
}

// RAD files get numbers of this database: an old number may name another file here. A file
// recorded under the same name at the same moment is the same file (a second transfer); the
// authorisations are then pointed at the numbers their files have here.
int TransferenciaBD::InsFicheirosRAD() {
    Comando existe(m_destino, QStringLiteral("Select codigo from FicheirosRAD where nomefich=? and data=?"));
    // The server gives the new number back with the row; SQLite keeps the connection's last one.
    const bool servidor = m_destino && m_destino->motor() == Motor::PostgreSQL;
    Comando ins(m_destino, QStringLiteral("INSERT INTO FicheirosRAD (nomefich, data) VALUES (?, ?)") +
                               (servidor ? QStringLiteral(" RETURNING codigo") : QString()));
    ins.modo = &m_modo;
    m_ficheiros_rad.clear();
    return copia_tabela(
        QStringLiteral("FicheirosRAD"), QStringLiteral("FicheirosRAD"),
        [&](Recordset& rs, ResultadoTabela& r) {
            const QVariant antigo = numero_ou_nulo(rs.field(QStringLiteral("Codigo")), false);
            const QVariantList chave{txt(rs, QStringLiteral("nomefich")), txt(rs, QStringLiteral("data"))};
            bool encontrou = false;
            if (!existe.corre(chave))
                return falha_tabela(r, QStringLiteral("InsFicheirosRAD"), existe);
            encontrou = existe.q.next();
            if (encontrou) {
                if (!antigo.isNull())
                    m_ficheiros_rad.insert(antigo.toLongLong(), existe.q.value(0).toLongLong());
                existe.q.finish();
                app::regista_log(QStringLiteral("Existe registo na table FicheirosRAD:<") +
                                 texto_comando(existe.sql, chave) + u'>');
                ++r.existentes;
                return true;
            }
            existe.q.finish();
            const Insercao i = insere(ins, chave, QStringLiteral("FicheirosRAD"));
            if (i == Insercao::Escrita && !antigo.isNull())
                m_ficheiros_rad.insert(antigo.toLongLong(), servidor && ins.q.next()
                                                                ? ins.q.value(0).toLongLong()
                                                                : ins.q.lastInsertId().toLongLong());
            return conta_insercao(i, r) || falha_tabela(r, QStringLiteral("InsFicheirosRAD"), ins);
        },
        [this] { m_ficheiros_rad.clear(); });
}

int TransferenciaBD::InsRAD() {
    static const char* const colunas[] = {"HDT",      "TIP_ACT", "DES_ACT",  "ORIG_ACT",  "ID_CRED",
                                          "CODBAN",   "NUM_AUT", "SEQ_ACT",  "CODOPER",   "MONT_MAX",
                                          "CODMOEDA", "DT_LIM",  "NIBDEV",   "INDESTR",   "MODENV",
                                          "DHMSG",    "CODRESP", "NRIDRESP", "CODIGOFICH"};
    QStringList nomes_colunas;
    for (const char* c : colunas)
        nomes_colunas << QLatin1String(c);
    Comando ins(m_destino, QStringLiteral("INSERT INTO RAD (") + nomes_colunas.join(u',') +
                               QStringLiteral(") VALUES (") +
                               QStringLiteral("?, ").repeated(nomes_colunas.size() - 1) +
                               QStringLiteral("?)"));
    ins.modo = &m_modo;
    return copia_tabela(QStringLiteral("rad"), QStringLiteral("RAD"), [&](Recordset& rs, ResultadoTabela& r) {
        QVariantList v;
        for (const QString& c : nomes_colunas) {
            const bool numero = c == QLatin1String("CODOPER") || c == QLatin1String("CODIGOFICH");
            v << (numero ? numero_ou_nulo(rs.field(c), false) : QVariant(txt(rs, c)));
        }
        // The file's number here; an authorisation whose file did not come along names none.
        QVariant& ficheiro = v.last();
        if (!ficheiro.isNull())
            ficheiro = m_ficheiros_rad.contains(ficheiro.toLongLong())
                           ? QVariant(m_ficheiros_rad.value(ficheiro.toLongLong()))
                           : QVariant(QMetaType(QMetaType::LongLong));
        return conta_insercao(insere(ins, v, QStringLiteral("rad")), r) ||
               falha_tabela(r, QStringLiteral("InsRAD"), ins);
    });
}

} // namespace quorvel::db
