#include "db/CopiaServidor.h"

#include "db/clsBaseDados.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace quorvel::db {

namespace {

// How much of the rows goes to the server in one call.
constexpr size_t bloco = 1 << 16;

using Resultado = std::unique_ptr<PGresult, decltype(&PQclear)>;

PGconn* ligacao_de(const QSqlDatabase& bd) {
    const QVariant h = bd.driver() ? bd.driver()->handle() : QVariant();
    // The driver names the type by its typedef or by the struct behind it.
    if (h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0))
        return *static_cast<PGconn* const*>(h.constData());
    return nullptr;
}

// The failure as QtSql would have reported it: the server's message and its SQLSTATE.
QSqlError erro_servidor(const PGresult* r) {
    const char* sqlstate = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return QSqlError(QString(), QString::fromUtf8(PQresultErrorMessage(r)).trimmed(),
                     QSqlError::StatementError, sqlstate ? QString::fromLatin1(sqlstate) : QString());
}

QSqlError erro_ligacao(const QString& mensagem, const char* sqlstate) {
    return QSqlError(QString(), mensagem.trimmed(), QSqlError::ConnectionError,
                     QString::fromLatin1(sqlstate));
}

} // namespace

CopiaServidor::CopiaServidor(clsBaseDados& bd, const QString& tabela, const QStringList& colunas,
                             bool continuo)
    : m_bd(bd), m_comando((QStringLiteral("COPY ") + tabela + QStringLiteral(" (") + colunas.join(u',') +
                           QStringLiteral(") FROM STDIN"))
                              .toUtf8()),
      m_continuo(continuo) {}

// A COPY left open by a run that stopped on another fault is ended, so that the connection takes
// statements again (its rollback among them).
CopiaServidor::~CopiaServidor() {
    if (m_aberta && m_ligacao) {
        PQputCopyEnd(m_ligacao, "interrompido");
        while (PGresult* r = PQgetResult(m_ligacao))
            PQclear(r);
    }
}

void CopiaServidor::separa() {
    if (!m_inicio_linha)
        m_dados.push_back('\t');
    m_inicio_linha = false;
}

// COPY's text form: a backslash, and the tab and line ends that separate values and rows, escaped.
void CopiaServidor::texto(std::string_view utf8) {
    separa();
    const char* p = utf8.data();
    const char* const fim = p + utf8.size();
    while (p < fim) {
        const char* q = p;
        while (q < fim && *q != '\\' && *q != '\t' && *q != '\n' && *q != '\r')
            ++q;
        m_dados.append(p, size_t(q - p));
        if (q == fim)
            return;
        m_dados.push_back('\\');
        m_dados.push_back(*q == '\t' ? 't' : *q == '\n' ? 'n' : *q == '\r' ? 'r' : '\\');
        p = q + 1;
    }
}

void CopiaServidor::inteiro(qint64 valor) {
    separa();
    char numero[24];
    const auto r = std::to_chars(numero, numero + sizeof numero, valor);
    m_dados.append(numero, r.ptr);
}

void CopiaServidor::nulo() {
    separa();
    m_dados.append("\\N");
}

void CopiaServidor::fim_linha() {
    m_dados.push_back('\n');
    m_inicio_linha = true;
    ++m_linhas;
    if (m_continuo && m_dados.size() >= bloco)
        despeja();
}

bool CopiaServidor::abre() {
    m_ligacao = ligacao_de(m_bd.dbC());
    if (!m_ligacao) {
        m_erro = erro_ligacao(QStringLiteral("a ligação ao servidor não está aberta"), "08003");
        return false;
    }
    // Every statement QtSql ran on the connection has given back all its results by now; one
    // still running would be a fault of the caller, told rather than mixed with the rows.
    if (PQtransactionStatus(m_ligacao) == PQTRANS_ACTIVE) {
        m_erro = QSqlError(QString(), QStringLiteral("a ligação ao servidor está ocupada com outro comando"),
                           QSqlError::StatementError, QStringLiteral("55000"));
        return false;
    }
    const Resultado r(PQexec(m_ligacao, m_comando.constData()), &PQclear);
    if (PQresultStatus(r.get()) != PGRES_COPY_IN) {
        m_erro = erro_servidor(r.get());
        return false;
    }
    m_aberta = true;
    return true;
}

void CopiaServidor::despeja() {
    // After a failure the rows are dropped: nothing of them is written, envia() tells why.
    if (!m_falhou && !m_aberta && !abre())
        m_falhou = true;
    for (size_t i = 0; !m_falhou && i < m_dados.size(); i += bloco)
        if (PQputCopyData(m_ligacao, m_dados.data() + i, int(std::min(bloco, m_dados.size() - i))) != 1)
            m_falhou = true;
    m_dados.clear(); // keeps its memory for the next rows
}

bool CopiaServidor::fecha() {
    // A failed send still ends the COPY, so that the connection takes statements again.
    const bool enviado = !m_falhou && PQputCopyEnd(m_ligacao, nullptr) == 1;
    if (!enviado)
        PQputCopyEnd(m_ligacao, "envio interrompido");
    const QString mensagem = QString::fromUtf8(PQerrorMessage(m_ligacao));
    m_aberta = false;
    bool ok = enviado;
    QSqlError erro;
    while (PGresult* r = PQgetResult(m_ligacao)) {
        const Resultado guarda(r, &PQclear);
        if (PQresultStatus(r) != PGRES_COMMAND_OK && !erro.isValid())
            erro = erro_servidor(r);
        ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
    }
    if (!ok)
        m_erro = erro.isValid() ? erro : erro_ligacao(mensagem, "08006");
    return ok;
}

bool CopiaServidor::envia() {
    if (m_linhas == 0 && !m_aberta && !m_falhou)
        return true;
    despeja();
    // Not open here: it could not be opened (m_erro says why).
    const bool ok = m_aberta && fecha();
    m_linhas = 0;
    m_inicio_linha = true;
    m_falhou = false;
    if (ok)
        return true;
    m_bd.notaFalhaComando(m_erro);
    m_erro = QSqlError();
    return false;
}

} // namespace quorvel::db
