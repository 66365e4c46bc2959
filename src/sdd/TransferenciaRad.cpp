#include "sdd/TransferenciaRad.h"

#include "app/Destino.h"
#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "db/clsBaseDados.h"
#include "db/ComandoDirecto.h"
#include "db/CopiaServidor.h"
#include "db/Gravacao.h"
#include "db/Motor.h"
#include "files/Caminhos.h"
#include "sdd/LeitorLinhas.h"
#include "sdd/LinhaRad.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// A line's 18 fields as UTF-8, the form they are bound in, cut from the line's bytes into one
// buffer the next line reuses.
class CamposUtf8 final {
public:
    void corta(QByteArrayView linha) {
        m_texto.clear();
        const auto& campos = campos_rad();
        for (int i = 0; i < campos_linha_rad; ++i) {
            const size_t inicio = m_texto.size();
            app::acrescenta_utf8_de_cp1252(m_texto,
                                           linha.sliced(campos[size_t(i)].inicio, campos[size_t(i)].tamanho));
            m_limites[size_t(i)] = {inicio, m_texto.size() - inicio};
        }
    }
    std::string_view campo(int i) const {
        return std::string_view(m_texto).substr(m_limites[size_t(i)].first, m_limites[size_t(i)].second);
    }
    QString texto(int i) const {
        const std::string_view c = campo(i);
        return QString::fromUtf8(c.data(), qsizetype(c.size()));
    }
    // The fields as the log shows them.
    QVariantList valores() const {
        QVariantList v;
        for (int i = 0; i < campos_linha_rad; ++i)
            v << texto(i);
        return v;
    }

private:
    std::string m_texto;
    std::array<std::pair<size_t, size_t>, campos_linha_rad> m_limites{};
};

// CODOPER's column holds whole numbers. SQLite keeps a field that is not one as it came; the
// server's column cannot, so it gets no value there instead of the whole transfer failing on it.
std::optional<qint64> codigo_operacao(const CamposUtf8& campos) {
    bool numero = false;
    const qint64 n = campos.texto(campo_rad::codoper).trimmed().toLongLong(&numero);
    return numero ? std::optional<qint64>(n) : std::nullopt;
}

// A NIB as the table's text comparison sees it (COLLATE NOCASE folds ASCII letters only), from
// its UTF-8 text.
void dobra_nib(std::string& chave) {
    for (char& c : chave)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
}

// The same from a line's Windows-1252 bytes.
void chave_nib_linha(QByteArrayView linha, std::string& chave) {
    const CampoRad& c = campos_rad()[campo_rad::nibdev];
    chave.clear();
    app::acrescenta_utf8_de_cp1252(chave, linha.sliced(c.inicio, c.tamanho));
    dobra_nib(chave);
}

// A set of short texts (the NIBs of a whole table) kept in one buffer and found by their hash,
// without an allocation for each.
class ConjuntoTextos final {
public:
    bool contem(std::string_view t) const { return m_casas[procura(t)] != 0; }
    void insere(std::string_view t) {
        if ((m_entradas.size() + 1) * 2 > m_casas.size())
            cresce();
        uint32_t& casa = m_casas[procura(t)];
        if (casa != 0)
            return;
        m_entradas.push_back({m_texto.size(), t.size()});
        m_texto.append(t);
        casa = uint32_t(m_entradas.size());
    }

private:
    std::string_view entrada(uint32_t casa) const {
        const auto& [inicio, tamanho] = m_entradas[casa - 1];
        return std::string_view(m_texto).substr(inicio, tamanho);
    }
    // The slot of the text, or the empty slot where it would go.
    size_t procura(std::string_view t) const {
        const size_t mascara = m_casas.size() - 1;
        for (size_t i = std::hash<std::string_view>{}(t)&mascara;; i = (i + 1) & mascara)
            if (m_casas[i] == 0 || entrada(m_casas[i]) == t)
                return i;
    }
    void cresce() {
        std::vector<uint32_t> antigas(m_casas.size() * 2, 0u);
        antigas.swap(m_casas);
        for (const uint32_t casa : antigas)
            if (casa != 0)
                m_casas[procura(entrada(casa))] = casa;
    }

    std::string m_texto;
    std::vector<std::pair<size_t, size_t>> m_entradas;
    std::vector<uint32_t> m_casas = std::vector<uint32_t>(64, 0u); // a power of two, never half full
};

const QString sql_nibs = QStringLiteral("Select nibdev from RAD");
// The FicheirosRAD rows of a local file's run, numbered from ? to ?, written in one statement.
const QString sql_ficheiros = QStringLiteral(
    "Insert into ficheirosRad (Codigo,nomefich,data) Select x, ?, ? From (With Recursive c(x) As "
    "(Select ? Union All Select x + 1 From c Where x < ?) Select x From c)");
const QString sql_altera = QStringLiteral(
    "Update RAD set hdt=?,tip_act=?, des_act=?, orig_act=?, id_cred=?, codban=?, num_aut=?, seq_act=?, "
    "codoper=?, mont_max=?, codmoeda=?, dt_lim=?, indestr=?, modenv=?, dhmsg=?, codresp=?, nridresp=?, "
    "codigofich=? Where nibdev=?");
const QString sql_insere = QStringLiteral(
    "Insert into RAD (hdt,tip_act,des_act,orig_act,id_cred, codban, num_aut,seq_act,codoper,mont_max, "
    "codmoeda, dt_lim, nibdev,indestr,modenv,dhmsg,codresp, nridresp,codigofich) "
    "Values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

// The statements of one run. The creditor check goes through QtSql; on a local file a line's
// statement is the engine's own, prepared once and re-bound per line, and the lines' FicheirosRAD
// rows, numbered in their order from where the table's counter stands (nobody else writes while
// the run's transaction is open), are written in one statement when the run ends (a server takes
// the lines by COPY: LoteServidor).
class Comandos final {
public:
    explicit Comandos(db::clsBaseDados& bd)
        : m_credor(bd.dbC()), m_motor(bd.motor()), m_bd(bd), m_bracket(bd.dbC()) {
        if (m_motor == db::Motor::SQLite) {
            m_altera.emplace(bd.dbC(), sql_altera);
            m_insere.emplace(bd.dbC(), sql_insere);
        }
    }

    bool prepara() {
        if (!prepara(m_credor, sql_credor))
            return false;
        if (m_motor != db::Motor::SQLite)
            return true;
        for (auto [c, sql] : {std::pair{&*m_altera, &sql_altera}, std::pair{&*m_insere, &sql_insere}})
            if (!c->preparado()) {
                falha_directa(*c, *sql, {});
                return false;
            }
        return true;
    }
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
    // Writes one line's RAD row on a local file (an update of the rows with its NIB when altera),
    // with the next FicheirosRAD number.
    bool grava_linha(const CamposUtf8& campos, bool altera) {
        if (!m_ultimo_ficheiro) {
            const auto primeiro =
                db::reserva_numeros(m_bd, QStringLiteral("ficheirosRad"), QStringLiteral("Codigo"), 1);
            if (!primeiro) {
                falha_lote(QStringLiteral("Reserva de números de ficheirosRad"), m_bd.numeroErroComando(),
                           m_bd.erroComando());
                return false;
            }
            m_ultimo_ficheiro = m_primeiro_ficheiro = *primeiro - 1;
        }
        const qint64 codigo = *m_ultimo_ficheiro + 1;
        db::ComandoDirecto& c = altera ? *m_altera : *m_insere;
        int j = 0;
        for (int i = 0; i < campos_linha_rad; ++i)
            if (!altera || i != campo_rad::nibdev)
                c.texto(j++, campos.campo(i));
        c.inteiro(j++, codigo);
        if (altera)
            c.texto(j, campos.campo(campo_rad::nibdev));
        if (c.corre()) {
            m_ultimo_ficheiro = codigo;
            return true;
        }
        QVariantList valores = campos.valores();
        if (altera)
            valores << valores.takeAt(campo_rad::nibdev);
        valores.insert(altera ? campos_linha_rad - 1 : campos_linha_rad, codigo);
        falha_directa(c, altera ? sql_altera : sql_insere, valores);
        return false;
    }
    // Writes the FicheirosRAD rows of the lines written on a local file, each with the file's
    // name and the run's moment.
    bool escreve_ficheiros(const QString& nome, const QString& momento) {
        if (!m_ultimo_ficheiro || *m_ultimo_ficheiro == m_primeiro_ficheiro)
            return true;
        const QVariantList valores{nome, momento, m_primeiro_ficheiro + 1, *m_ultimo_ficheiro};
        QSqlQuery q(m_bd.dbC());
        if (!prepara(q, sql_ficheiros) || !executa(q, sql_ficheiros, valores))
            return false;
        m_primeiro_ficheiro = *m_ultimo_ficheiro;
        return true;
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

    QSqlQuery m_credor;
    const db::Motor m_motor;
    int numero = 0;
    QString descricao;

private:
    void falha(const QString& sql, const QVariantList& valores, const QSqlError& e) {
        numero = db::numero_erro(m_motor, e);
        descricao = db::descricao_erro(m_motor, e);
        regista(db::texto_comando(sql, valores));
    }
    void falha_directa(const db::ComandoDirecto& c, const QString& sql, const QVariantList& valores) {
        numero = c.numero_erro();
        descricao = c.descricao_erro();
        regista(db::texto_comando(sql, valores));
    }
    void regista(const QString& comando) {
        app::regista_log(QStringLiteral("Erro na inserção de: <") + comando + u'>');
        app::regista_log(QStringLiteral("FUNÇÃO TransfereDados ( Erro nr.") + QString::number(numero) +
                         QStringLiteral(" - ") + descricao + u')');
    }

    std::optional<db::ComandoDirecto> m_altera, m_insere;
    db::clsBaseDados& m_bd;
    QSqlQuery m_bracket;
    // A local file's FicheirosRAD numbers: the last before the run's lines not written yet, the
    // last given (none before the first line).
    qint64 m_primeiro_ficheiro = 0;
    std::optional<qint64> m_ultimo_ficheiro;
};

// On a server every statement is a round trip, and rows go in fastest by COPY: the new rows
// stream to the server while the file is read. The FicheirosRAD rows (one per line, their numbers
// taken from the table's counter beforehand, in the order of the lines) and the updates of rows
// already in the table go when the stream stops: at the end, before another creditor's check, and
// when linhas_por_lote updates wait. A NIB met again while its update waits is updated once, with
// its last line, as the lines one after the other would leave it.
class LoteServidor final {
public:
    // linhas: how many lines the file holds to be transferred (numbers are taken for that many
    // at the first line; more later if the file has grown since).
    LoteServidor(db::clsBaseDados& bd, Comandos& cmd, const QString& nome, const QString& momento,
                 qint64 linhas)
        : m_bd(bd), m_cmd(cmd), m_nome_utf8(nome.toStdString()), m_momento_utf8(momento.toStdString()),
          m_novos(bd, QStringLiteral("RAD"), colunas(), true),
          m_ficheiros(bd, QStringLiteral("ficheirosRad"),
                      {QStringLiteral("codigo"), QStringLiteral("nomefich"), QStringLiteral("data")}),
          m_a_reservar(std::max<qint64>(linhas, 1)) {}

    static constexpr int linhas_por_lote = 5000;

    // Takes a line whose NIB is chave; false (the failure told to cmd) when the server refused
    // what had to be written first.
    bool junta(QByteArrayView linha, const std::string& chave, bool altera) {
        if (m_proximo == m_fim && (!descarrega() || !reserva()))
            return false;
        const qint64 codigo = m_proximo++;
        if (!altera) {
            m_campos.corta(linha);
            junta_nova(m_campos, codigo);
            return true;
        }
        const auto [a, nova] = m_alteradas.try_emplace(chave, m_codigos_alterados.size());
        if (nova) {
            m_linhas_alteradas.append(linha.data(), size_t(linha.size()));
            m_codigos_alterados.push_back(codigo);
        } else {
            m_linhas_alteradas.replace(a->second * size_t(tamanho_linha_rad), size_t(tamanho_linha_rad),
                                       linha.data(), size_t(linha.size()));
            m_codigos_alterados[a->second] = codigo;
        }
        return m_codigos_alterados.size() < size_t(linhas_por_lote) || descarrega();
    }

    // Writes what waits; false (the statement's failure told to cmd) when the server refused it.
    bool descarrega() {
        const qsizetype novos = m_novos.linhas();
        if (!m_novos.envia())
            return falha(QStringLiteral("Copy RAD (") + colunas().join(u',') + u')', novos);
        const qint64 ficheiros = m_proximo - m_primeiro_por_escrever;
        for (qint64 codigo = m_primeiro_por_escrever; codigo < m_proximo; ++codigo) {
            m_ficheiros.inteiro(codigo);
            m_ficheiros.texto(m_nome_utf8);
            m_ficheiros.texto(m_momento_utf8);
            m_ficheiros.fim_linha();
        }
        if (!m_ficheiros.envia())
            return falha(QStringLiteral("Copy ficheirosRad (codigo,nomefich,data)"), ficheiros);
        m_primeiro_por_escrever = m_proximo;
        if (m_codigos_alterados.empty())
            return true;
        // The NIBs through the NIBDEV index, not a join over the whole table for each batch.
        if (!m_por_indice && !db::junta_por_indice(m_bd))
            return falha(QStringLiteral("Junção por índice"), qint64(m_codigos_alterados.size()));
        m_por_indice = true;
        db::ColunasLote alterados(campos_linha_rad + 1);
        for (size_t l = 0; l < m_codigos_alterados.size(); ++l) {
            m_campos.corta(
                QByteArrayView(m_linhas_alteradas.data() + l * size_t(tamanho_linha_rad), tamanho_linha_rad));
            junta_alterada(alterados, m_campos, m_codigos_alterados[l]);
        }
        if (!db::corre_lote(m_bd, sql_altera_lote(), alterados))
            return falha(QStringLiteral("Update RAD (") + colunas().join(u',') + u')', alterados.linhas());
        m_alteradas.clear();
        m_linhas_alteradas.clear();
        m_codigos_alterados.clear();
        return true;
    }

private:
    // Numbers for the lines still to come: all the file's at first, then a batch at a time.
    bool reserva() {
        const auto primeiro =
            db::reserva_numeros(m_bd, QStringLiteral("ficheirosRad"), QStringLiteral("codigo"), m_a_reservar);
        if (!primeiro)
            return falha(QStringLiteral("Reserva de números de ficheirosRad"), m_a_reservar);
        m_proximo = m_primeiro_por_escrever = *primeiro;
        m_fim = *primeiro + m_a_reservar;
        m_a_reservar = linhas_por_lote;
        return true;
    }
    void junta_nova(const CamposUtf8& campos, qint64 codigo) {
        for (int i = 0; i < campos_linha_rad; ++i) {
            if (i != campo_rad::codoper)
                m_novos.texto(campos.campo(i));
            else if (const auto n = codigo_operacao(campos))
                m_novos.inteiro(*n);
            else
                m_novos.nulo();
        }
        m_novos.inteiro(codigo);
        m_novos.fim_linha();
    }
    static void junta_alterada(db::ColunasLote& l, const CamposUtf8& campos, qint64 codigo) {
        for (int i = 0; i < campos_linha_rad; ++i) {
            if (i != campo_rad::codoper)
                l.texto(i, campos.campo(i));
            else if (const auto n = codigo_operacao(campos))
                l.inteiro(i, *n);
            else
                l.nulo(i);
        }
        l.inteiro(campos_linha_rad, codigo);
    }
    // A batch the server refused: its statement named, not its values.
    bool falha(const QString& comando, qint64 linhas) {
        m_cmd.falha_lote(comando + QStringLiteral(" de ") + QString::number(linhas) +
                             QStringLiteral(" linhas"),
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
    std::string m_nome_utf8;
    std::string m_momento_utf8;
    db::CopiaServidor m_novos;     // the new rows, streaming
    db::CopiaServidor m_ficheiros; // the FicheirosRAD rows, sent when the stream stops
    CamposUtf8 m_campos;           // the line being written
    // FicheirosRAD numbers: taken [.., m_fim), the next to give, the first not written yet.
    qint64 m_a_reservar;
    qint64 m_proximo = 0;
    qint64 m_fim = 0;
    qint64 m_primeiro_por_escrever = 0;
    // The waiting updates: each NIB's last line (bytes, one after the other) and its number.
    std::unordered_map<std::string, size_t> m_alteradas;
    std::string m_linhas_alteradas;
    std::vector<qint64> m_codigos_alterados;
    bool m_por_indice = false;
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
    qint64 completas = 0;
    if (!procura_controlo(m_caminho, controlo, erro, &completas))
        return falha_leitura(erro);
    if (controlo)
        return falha_ficheiro(texto_ficheiro_binario(nome, *controlo) +
                              QStringLiteral(" Nada foi transferido."));
    QFile f(m_caminho);
    if (!f.open(QIODevice::ReadOnly))
        return falha_leitura(app::em_portugues(f.errorString()));

    Comandos cmd(bd);
    std::optional<LoteServidor> lote;
    const auto falha_bd = [&] {
        lote.reset(); // a COPY still open ends first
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
    if (cmd.m_motor == db::Motor::PostgreSQL)
        lote.emplace(bd, cmd, nome, momento, completas);
    const auto conclui = [&](FimTransferencia fim) {
        if ((lote ? !lote->descarrega() : !cmd.escreve_ficheiros(nome, momento)) ||
            !cmd.comando(QStringLiteral("COMMIT")))
            return falha_bd();
        if (m_progresso)
            m_progresso(m_contadores);
        return fim;
    };

    std::map<std::string, bool, std::less<>> credores; // the creditor check of each identification met
    QElapsedTimer relogio;
    relogio.start();
    LeitorLinhas leitor(f, tamanho_linha_rad + 1);
    // The debtors' NIBs in the table, read once: a line then takes one statement, an insert or
    // an update. Nobody else writes while the transaction is open.
    ConjuntoTextos existentes;
    std::string chave;
    {
        QSqlQuery q(bd.dbC());
        q.setForwardOnly(true);
        if (!q.exec(sql_nibs)) {
            cmd.numero = db::numero_erro(cmd.m_motor, q.lastError());
            cmd.descricao = db::descricao_erro(cmd.m_motor, q.lastError());
            return falha_bd();
        }
        while (q.next()) {
            chave = q.value(0).toString().toStdString();
            dobra_nib(chave);
            existentes.insere(chave);
        }
    }
    CamposUtf8 campos;
    const CampoRad& campo_credor = campos_rad()[campo_rad::id_cred];
    while (leitor.proxima()) {
        const qint64 n = ++m_contadores.linhas;
        if (leitor.comprimento() != tamanho_linha_rad) {
            ++m_contadores.nao_transferidos;
            app::mostra_mensagem(0,
                                 QStringLiteral("LINHA ") + QString::number(n) +
                                     QStringLiteral(" INCOMPLETA. NÃO VAI SER TRANSFERIDA!"),
                                 1);
        } else {
            const QByteArrayView linha = leitor.linha();
            const QByteArrayView credor = linha.sliced(campo_credor.inicio, campo_credor.tamanho);
            auto c = credores.find(std::string_view(credor.data(), size_t(credor.size())));
            if (c == credores.end()) {
                // The check is a statement: the rows streaming to a server go first.
                if (lote && !lote->descarrega())
                    return falha_bd();
                if (!cmd.executa(cmd.m_credor, sql_credor,
                                 {app::de_cp1252(credor), m_empresa.designacao, m_empresa.numero()}))
                    return falha_bd();
                c = credores.emplace(std::string(credor.data(), size_t(credor.size())), cmd.m_credor.next())
                        .first;
                cmd.m_credor.finish();
            }
            if (!c->second) {
                const FimTransferencia fim = conclui(FimTransferencia::CredorAlheio);
                if (fim != FimTransferencia::CredorAlheio)
                    return fim;
                app::mostra_mensagem(
                    0,
                    QStringLiteral("IDENTIFICAÇÃO DO CREDOR ") + app::de_cp1252(credor) +
                        QStringLiteral(" NA LINHA ") + QString::number(n) +
                        QStringLiteral(" NÃO PERTENCE À SUA EMPRESA. LOGO NÃO É POSSÍVEL FAZER "
                                       "A TRANSFERÊNCIA PARA A BASE DE DADOS."),
                    1);
                return fim;
            }
            chave_nib_linha(linha, chave);
            const bool altera = existentes.contem(chave);
            if (lote) {
                if (!lote->junta(linha, chave, altera))
                    return falha_bd();
            } else {
                campos.corta(linha);
                if (!cmd.grava_linha(campos, altera))
                    return falha_bd();
            }
            if (!altera)
                existentes.insere(chave);
            ++(altera ? m_contadores.alterados : m_contadores.novos);
        }
        if (n % linhas_entre_relogio == 0 && m_progresso && relogio.elapsed() >= m_intervalo_ms) {
            m_progresso(m_contadores);
            relogio.restart();
        }
        if (m_cancelada)
            return conclui(FimTransferencia::Cancelada);
    }
    if (!leitor.erro().isEmpty()) {
        lote.reset();
        cmd.desfaz();
        m_contadores.novos = 0;
        m_contadores.alterados = 0;
        return falha_leitura(leitor.erro());
    }
    return conclui(FimTransferencia::Concluida);
}

} // namespace quorvel::sdd
