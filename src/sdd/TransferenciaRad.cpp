#include "sdd/TransferenciaRad.h"

#include "app/Destino.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "db/clsBaseDados.h"
#include "db/Gravacao.h"
#include "db/Motor.h"
#include "files/Caminhos.h"
#include "sdd/LeitorLinhas.h"
#include "sdd/LinhaRad.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel::sdd {

namespace {

// Visual Basic's "Bad file mode": the number the log has always carried for a file that
// cannot be read.
constexpr int erro_leitura = 54;
// The longest file name FicheirosRAD.nomefich takes.
constexpr qsizetype maximo_nome = 90;
// How many lines pass between two looks at the clock.
constexpr qint64 linhas_entre_relogio = 64;

const QString sql_credor =
    QStringLiteral("Select id_cred from empresas where id_cred=? and designacaoempr=? and CodigoEmpr=?");
// A line's field as bound: CODOPER's column holds whole numbers. SQLite keeps a field that is
// not one as it came; the server's column cannot, so it gets no value there instead of the
// whole transfer failing on it.
QVariant valor_campo(const QStringList& campos, int i, db::Motor motor) {
    const QString& campo = campos[i];
    if (i != campo_rad::codoper || motor != db::Motor::PostgreSQL)
        return campo;
    bool numero = false;
    const qlonglong n = campo.trimmed().toLongLong(&numero);
    return numero ? QVariant(n) : QVariant(QMetaType(QMetaType::LongLong));
}

const QString sql_nibs = QStringLiteral("Select nibdev from RAD");
const QString sql_ficheiro = QStringLiteral("Insert into ficheirosRad (nomefich,data) values(?,?)");
const QString sql_altera = QStringLiteral(
    "Update RAD set hdt=?,tip_act=?, des_act=?, orig_act=?, id_cred=?, codban=?, num_aut=?, seq_act=?, "
    "codoper=?, mont_max=?, codmoeda=?, dt_lim=?, indestr=?, modenv=?, dhmsg=?, codresp=?, nridresp=?, "
    "codigofich=? Where nibdev=?");
const QString sql_insere = QStringLiteral(
    "Insert into RAD (hdt,tip_act,des_act,orig_act,id_cred, codban, num_aut,seq_act,codoper,mont_max, "
    "codmoeda, dt_lim, nibdev,indestr,modenv,dhmsg,codresp, nridresp,codigofich) "
    "Values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

// A NIB as the table's text comparison sees it (COLLATE NOCASE folds ASCII letters only).
QString chave_nib(const QString& nib) {
    QString k = nib;
    for (QChar& c : k)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return k;
}

// The statements of one run, prepared once and re-bound per line.
class Comandos final {
public:
    explicit Comandos(const QSqlDatabase& bd)
        : m_credor(bd), m_ficheiro(bd), m_altera(bd), m_insere(bd), m_motor(db::motor_de(bd)), m_bracket(bd) {
    }

    bool prepara() {
        return prepara(m_credor, sql_credor) && prepara(m_ficheiro, sql_ficheiro) &&
               prepara(m_altera, sql_altera) && prepara(m_insere, sql_insere);
    }
    // The number of the FicheirosRAD row the last run of m_ficheiro wrote (a local file: on a
    // server the lines go in batches, LoteServidor).
    QVariant codigo_ficheiro() { return m_ficheiro.lastInsertId(); }
    // Opens the run's transaction with the write lock taken at once.
    bool inicia() {
        const QString trinco = db::sql_trinco_escrita(m_motor);
        return comando(db::sql_inicio_escrita(m_motor)) && (trinco.isEmpty() || comando(trinco));
    }
    bool executa(QSqlQuery& q, const QString& sql, const QVariantList& valores) {
        for (qsizetype i = 0; i < valores.size(); ++i)
            q.bindValue(int(i), valores[i]);
        if (q.exec())
            return true;
        falha(sql, valores, q.lastError());
        return false;
    }
    // Runs a statement whose values were bound beforehand.
    bool corre(QSqlQuery& q, const QString& sql) {
        if (q.exec())
            return true;
        falha(sql, q.boundValues(), q.lastError());
        return false;
    }
    bool comando(const QString& sql) {
        if (m_bracket.exec(sql))
            return true;
        falha(sql, {}, m_bracket.lastError());
        return false;
    }
    // Takes back what is not committed; a failure here (no transaction open) adds nothing to
    // the fault already met.
    void desfaz() { m_bracket.exec(QStringLiteral("ROLLBACK")); }

    bool prepara(QSqlQuery& q, const QString& sql) {
        if (q.prepare(sql))
            return true;
        falha(sql, {}, q.lastError());
        return false;
    }
    // A batch of lines the server refused (the statement named, not its values).
    void falha_lote(const QString& comando, int n, const QString& d) {
        numero = n;
        descricao = d;
        regista(comando);
    }

    QSqlQuery m_credor, m_ficheiro, m_altera, m_insere;
    const db::Motor m_motor;
    int numero = 0;
    QString descricao;

private:
    void falha(const QString& sql, const QVariantList& valores, const QSqlError& e) {
        numero = db::numero_erro(m_motor, e);
        descricao = db::descricao_erro(m_motor, e);
        regista(db::texto_comando(sql, valores));
    }
    void regista(const QString& comando) {
        app::regista_log(QStringLiteral("Erro na inserção de: <") + comando + u'>');
        app::regista_log(QStringLiteral("FUNÇÃO TransfereDados ( Erro nr.") + QString::number(numero) +
                         QStringLiteral(" - ") + descricao + u')');
    }

    QSqlQuery m_bracket;
};

// On a server every statement is a round trip: the lines are written there in batches, a
// few statements for hundreds of lines. Each line still gets a FicheirosRAD row of its own,
// numbered in the order of the lines, and the lines of a batch write in their order: a NIB
// already waiting in the batch sends the batch first.
class LoteServidor final {
public:
    LoteServidor(db::clsBaseDados& bd, Comandos& cmd, QString nome, QString momento)
        : m_bd(bd), m_cmd(cmd), m_nome(std::move(nome)), m_momento(std::move(momento)) {}

    static constexpr int linhas_por_lote = 2000;

    bool tem(const QString& chave) const { return m_chaves.contains(chave); }
    void junta(const QStringList& campos, const QString& chave, bool altera) {
        m_linhas.push_back({campos, altera});
        m_chaves.insert(chave);
    }
    bool cheio() const { return m_linhas.size() >= linhas_por_lote; }

    // Writes what waits; false (the statement's failure told to cmd) when the server refused it.
    bool descarrega() {
        if (m_linhas.empty())
            return true;
        std::vector<qint64> codigos;
        if (!numera(codigos))
            return false;
        std::vector<QVariantList> novos, alterados;
        for (size_t l = 0; l < m_linhas.size(); ++l) {
            QVariantList linha;
            for (int i = 0; i < campos_linha_rad; ++i)
                linha << valor_campo(m_linhas[l].campos, i, db::Motor::PostgreSQL);
            linha << codigos[l];
            (m_linhas[l].altera ? alterados : novos).push_back(std::move(linha));
        }
        if (!novos.empty() && !db::insere_lote(m_bd, QStringLiteral("RAD"), colunas(), tipos(), novos))
            return falha(QStringLiteral("Insert into RAD"), novos.size());
        if (!alterados.empty() && !db::corre_lote(m_bd, sql_altera_lote(), alterados))
            return falha(QStringLiteral("Update RAD"), alterados.size());
        m_linhas.clear();
        m_chaves.clear();
        return true;
    }

private:
    struct Linha {
        QStringList campos;
        bool altera;
    };

    // One FicheirosRAD row per waiting line, their numbers in ascending order.
    bool numera(std::vector<qint64>& codigos) {
        const QString sql = QStringLiteral("Insert into ficheirosRad (nomefich,data) Select ?, ? From "
                                           "generate_series(1, ?) Returning codigo");
        QSqlQuery q(m_bd.dbC());
        if (!m_cmd.prepara(q, sql) || !m_cmd.executa(q, sql, {m_nome, m_momento, qlonglong(m_linhas.size())}))
            return false;
        while (q.next())
            codigos.push_back(q.value(0).toLongLong());
        std::sort(codigos.begin(), codigos.end());
        return codigos.size() == m_linhas.size();
    }
    // A batch the server refused: its statement named, not its values.
    bool falha(const QString& comando, size_t linhas) {
        m_cmd.falha_lote(comando + QStringLiteral(" (") + colunas().join(u',') + QStringLiteral(") de ") +
                             QString::number(linhas) + QStringLiteral(" linhas"),
                         m_bd.numeroErroComando(), m_bd.erroComando());
        return false;
    }
    // The table's columns in the order of a line's fields, then the FicheirosRAD number.
    static const QStringList& colunas() {
        static const QStringList c =
            QStringLiteral("hdt,tip_act,des_act,orig_act,id_cred,codban,num_aut,seq_act,codoper,mont_max,"
                           "codmoeda,dt_lim,nibdev,indestr,modenv,dhmsg,codresp,nridresp,codigofich")
                .split(u',');
        return c;
    }
    static const QStringList& tipos() {
        static const QStringList t = [] {
            QStringList l;
            for (const QString& c : colunas())
                l << (c == QLatin1String("codoper") || c == QLatin1String("codigofich")
                          ? QStringLiteral("bigint")
                          : QStringLiteral("text"));
            return l;
        }();
        return t;
    }
    static QString sql_altera_lote() {
        QStringList sets;
        for (const QString& c : colunas())
            if (c != QLatin1String("nibdev"))
                sets << c + QStringLiteral("=v.") + c;
        return QStringLiteral("Update RAD set ") + sets.join(u',') + QStringLiteral(" From ") +
               db::sql_linhas_lote(colunas(), tipos()) + QStringLiteral(" Where RAD.nibdev = v.nibdev") +
               db::sql_sem_caixa(db::Motor::PostgreSQL);
    }

    db::clsBaseDados& m_bd;
    Comandos& m_cmd;
    QString m_nome;
    QString m_momento;
    std::vector<Linha> m_linhas;
    QSet<QString> m_chaves;
};

} // namespace

TransferenciaRad::TransferenciaRad(QString caminho, db::EmpresaActiva empresa)
    : m_caminho(std::move(caminho)), m_empresa(std::move(empresa)) {}

void TransferenciaRad::define_progresso(std::function<void(const ContadoresRad&)> progresso,
                                        int intervalo_ms) {
    m_progresso = std::move(progresso);
    m_intervalo_ms = intervalo_ms;
}

FimTransferencia TransferenciaRad::falha_ficheiro(const QString& motivo) {
    m_motivo = motivo;
    app::mostra_mensagem(0, motivo, 1);
    return FimTransferencia::FicheiroInvalido;
}

FimTransferencia TransferenciaRad::TransfereDados(db::clsBaseDados& bd) {
    m_contadores = {};
    m_motivo.clear();
    m_cancelada = false;
    if (!QFileInfo(m_caminho).isFile())
        return FimTransferencia::SemFicheiro;

    const QString nome = files::busca_nome_fich(m_caminho);
    const auto falha_leitura = [&](const QString& motivo) {
        app::regista_log(QStringLiteral("FUNÇÃO TransfereDados ( Erro nr.") + QString::number(erro_leitura) +
                         QStringLiteral(" - ") + m_caminho + QStringLiteral(": ") + motivo + u')');
        return falha_ficheiro(QStringLiteral("Não é possível ler o ficheiro ") + m_caminho +
                              QStringLiteral(": ") + motivo + QStringLiteral(" Nada foi transferido."));
    };
    if (nome.size() > maximo_nome)
        return falha_ficheiro(QStringLiteral("O nome do ficheiro ") + nome +
                              QStringLiteral(" tem mais de 90 caracteres e não pode ser registado na Base de "
                                             "Dados. Nada foi transferido."));
    // A binary file is refused before its first line is taken: its pieces would otherwise each
    // be told as an incomplete line.
    std::optional<qint64> controlo;
    QString erro;
    if (!procura_controlo(m_caminho, controlo, erro))
        return falha_leitura(erro);
    if (controlo)
        return falha_ficheiro(texto_ficheiro_binario(nome, *controlo) +
                              QStringLiteral(" Nada foi transferido."));
    QFile f(m_caminho);
    if (!f.open(QIODevice::ReadOnly))
        return falha_leitura(app::em_portugues(f.errorString()));

    Comandos cmd(bd.dbC());
    const auto falha_bd = [&] {
        cmd.desfaz();
        m_contadores.novos = 0;
        m_contadores.alterados = 0;
        m_motivo = db::motivo_falha_gravacao(cmd.numero, cmd.descricao);
        app::mostra_mensagem(0,
                             QStringLiteral("Não foi possível transferir o ficheiro ") + nome +
                                 QStringLiteral(" para a Base de Dados: ") + m_motivo +
                                 QStringLiteral(" Nenhuma linha desta transferência ficou na Base de Dados."),
                             1);
        if (m_progresso)
            m_progresso(m_contadores);
        return FimTransferencia::FalhaBaseDados;
    };
    if (!cmd.prepara() || !cmd.inicia())
        return falha_bd();
    // Every FicheirosRAD row of this run carries the moment the run started.
    const QString momento = app::agora().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    std::optional<LoteServidor> lote;
    if (cmd.m_motor == db::Motor::PostgreSQL)
        lote.emplace(bd, cmd, nome, momento);
    const auto conclui = [&](FimTransferencia fim) {
        if ((lote && !lote->descarrega()) || !cmd.comando(QStringLiteral("COMMIT")))
            return falha_bd();
        if (m_progresso)
            m_progresso(m_contadores);
        return fim;
    };

    QHash<QString, bool> credores; // the creditor check of each identification met
    QElapsedTimer relogio;
    relogio.start();
    LeitorLinhas leitor(f, tamanho_linha_rad + 1);
    // The debtors' NIBs in the table, read once: a line then takes one statement, an insert or
    // an update. Nobody else writes while the transaction is open.
    QSet<QString> existentes;
    {
        QSqlQuery q(bd.dbC());
        q.setForwardOnly(true);
        if (!q.exec(sql_nibs)) {
            cmd.numero = db::numero_erro(cmd.m_motor, q.lastError());
            cmd.descricao = db::descricao_erro(cmd.m_motor, q.lastError());
            return falha_bd();
        }
        while (q.next())
            existentes.insert(chave_nib(q.value(0).toString()));
    }
    cmd.m_ficheiro.bindValue(0, nome);
    cmd.m_ficheiro.bindValue(1, momento);
    while (leitor.proxima()) {
        const qint64 n = ++m_contadores.linhas;
        if (leitor.comprimento() != tamanho_linha_rad) {
            ++m_contadores.nao_transferidos;
            app::mostra_mensagem(0,
                                 QStringLiteral("LINHA ") + QString::number(n) +
                                     QStringLiteral(" INCOMPLETA. NÃO VAI SER TRANSFERIDA!"),
                                 1);
        } else {
            const QStringList campos = corta_linha_rad(leitor.linha());
            const QString& id_cred = campos[campo_rad::id_cred];
            auto c = credores.constFind(id_cred);
            if (c == credores.constEnd()) {
                if (!cmd.executa(cmd.m_credor, sql_credor,
                                 {id_cred, m_empresa.designacao, m_empresa.numero()}))
                    return falha_bd();
                c = credores.insert(id_cred, cmd.m_credor.next());
                cmd.m_credor.finish();
            }
            if (!*c) {
                const FimTransferencia fim = conclui(FimTransferencia::CredorAlheio);
                if (fim != FimTransferencia::CredorAlheio)
                    return fim;
                app::mostra_mensagem(
                    0,
                    QStringLiteral("IDENTIFICAÇÃO DO CREDOR ") + id_cred + QStringLiteral(" NA LINHA ") +
                        QString::number(n) +
                        QStringLiteral(" NÃO PERTENCE À SUA EMPRESA. LOGO NÃO É POSSÍVEL FAZER "
                                       "A TRANSFERÊNCIA PARA A BASE DE DADOS."),
                    1);
                return fim;
            }
            const QString& nib = campos[campo_rad::nibdev];
            const QString chave = chave_nib(nib);
            if (lote) {
                const bool altera = existentes.contains(chave);
                if (lote->tem(chave) && !lote->descarrega())
                    return falha_bd();
                lote->junta(campos, chave, altera);
                existentes.insert(chave);
                ++(altera ? m_contadores.alterados : m_contadores.novos);
                if (lote->cheio() && !lote->descarrega())
                    return falha_bd();
            } else if (!cmd.corre(cmd.m_ficheiro, sql_ficheiro)) {
                return falha_bd();
            } else if (const QVariant codigo = cmd.codigo_ficheiro(); existentes.contains(chave)) {
                int j = 0;
                for (int i = 0; i < campos_linha_rad; ++i)
                    if (i != campo_rad::nibdev)
                        cmd.m_altera.bindValue(j++, valor_campo(campos, i, cmd.m_motor));
                cmd.m_altera.bindValue(j++, codigo);
                cmd.m_altera.bindValue(j, nib);
                if (!cmd.corre(cmd.m_altera, sql_altera))
                    return falha_bd();
                ++m_contadores.alterados;
            } else {
                for (int i = 0; i < campos_linha_rad; ++i)
                    cmd.m_insere.bindValue(i, valor_campo(campos, i, cmd.m_motor));
                cmd.m_insere.bindValue(campos_linha_rad, codigo);
                if (!cmd.corre(cmd.m_insere, sql_insere))
                    return falha_bd();
                existentes.insert(chave);
                ++m_contadores.novos;
            }
        }
        if (n % linhas_entre_relogio == 0 && m_progresso && relogio.elapsed() >= m_intervalo_ms) {
            m_progresso(m_contadores);
            relogio.restart();
        }
        if (m_cancelada)
            return conclui(FimTransferencia::Cancelada);
    }
    if (!leitor.erro().isEmpty()) {
        cmd.desfaz();
        m_contadores.novos = 0;
        m_contadores.alterados = 0;
        return falha_leitura(leitor.erro());
    }
    return conclui(FimTransferencia::Concluida);
}

} // namespace quorvel::sdd
