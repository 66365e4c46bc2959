#pragma once

#include "support/Fixture.h"

#include "app/Estado.h"
#include "banking/Tabelas.h"
#include "db/clsBaseDados.h"
#include "db/Esquema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace quorvel::testes {

// A created database, the reference tables loaded, and helpers to put rows in and read them
// back on a connection of the test's own.
class BaseEmpresas : public QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        db::manutencaodeBD();
        ASSERT_TRUE(banking::carrega_tabelas());
    }

    // Runs a statement on a connection of the test.
    void executa(const QString& sql, const QVariantList& valores = {}) {
        db::clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        ASSERT_TRUE(bd.ExecutarCmd(sql, valores)) << sql.toStdString();
    }

    // Makes the database refuse, with the message "recusado", every row the statement of that
    // kind ("INSERT", "DELETE") touches on the table where the condition on NEW or OLD holds.
    void recusa(const QString& operacao, const QString& tabela, const QString& condicao = QStringLiteral("TRUE")) {
        if (!em_servidor()) {
            executa(QStringLiteral("CREATE TRIGGER recusa BEFORE ") + operacao + QStringLiteral(" ON ") + tabela +
                    QStringLiteral(" WHEN ") + condicao + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
            return;
        }
        executa(QStringLiteral("CREATE FUNCTION recusa() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$BEGIN RAISE EXCEPTION 'recusado'; END$$"));
        executa(QStringLiteral("CREATE TRIGGER recusa BEFORE ") + operacao + QStringLiteral(" ON ") + tabela +
                QStringLiteral(" FOR EACH ROW WHEN (") + condicao + QStringLiteral(") EXECUTE FUNCTION recusa()"));
    }

    // Inserts a company and returns its code.
    QString empresa(const QString& designacao, const QVariant& id_cred, bool activa) {
        db::clsBaseDados bd;
        EXPECT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        EXPECT_TRUE(bd.ExecutarCmd(
            QStringLiteral("insert into empresas (DesignacaoEmpr, Id_Cred, Activa) values (?, ?, ?)"),
            {designacao, id_cred, activa}));
        const auto rs = bd.AbreRecordSet(QStringLiteral("select max(CodigoEmpr) as c from empresas"));
        const QString codigo = rs ? rs->texto(QStringLiteral("c")) : QString();
        if (activa)
            escolhe_empresa(codigo.toLongLong());
        return codigo;
    }

    // One text per row of a query, its columns joined by "|".
    QStringList linhas(const QString& sql, const QVariantList& valores = {}) {
        db::clsBaseDados bd;
        EXPECT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        QStringList out;
        auto rs = bd.AbreRecordSet(sql, valores);
        EXPECT_TRUE(rs.has_value()) << sql.toStdString();
        if (!rs)
            return out;
        for (; !rs->eof(); rs->moveNext()) {
            QStringList campos;
            for (const QString& c : rs->colunas())
                campos << rs->texto(c);
            out << campos.join(u'|');
        }
        return out;
    }

    // Another copy of the program holding the database for writing: every change of ours
    // waits for it and is refused after the short wait the test gives. On a server, a
    // transaction that holds every table of the main database (readers still read).
    void bloqueia() {
        m_bloqueio = std::make_unique<db::clsBaseDados>();
        ASSERT_TRUE(m_bloqueio->AbrirSemAviso(app::estado().base_dados_terminal));
        if (m_bloqueio->motor() == db::Motor::SQLite) {
            ASSERT_TRUE(m_bloqueio->ExecutarCmd(QStringLiteral("BEGIN IMMEDIATE")));
            return;
        }
        QSqlDatabase db = m_bloqueio->dbC();
        ASSERT_TRUE(db.transaction());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "LOCK TABLE empresas, clientes, fornecedores, pessoal, RAD, FicheirosRAD, contas IN EXCLUSIVE MODE")))
            << q.lastError().text().toStdString();
    }
    void liberta() { m_bloqueio.reset(); }

    void TearDown() override {
        m_bloqueio.reset();
        QuorvelTest::TearDown();
    }

    std::unique_ptr<db::clsBaseDados> m_bloqueio;
};

// A connection for a routine under test, with the short wait.
inline std::unique_ptr<db::clsBaseDados> ligacao(int espera_ms = 200) {
    auto bd = std::make_unique<db::clsBaseDados>();
    bd->defineEspera(espera_ms);
    EXPECT_TRUE(bd->AbrirSemAviso(app::estado().base_dados_terminal));
    return bd;
}

inline const QString aviso_gravacao = QStringLiteral(
    "Não foi possível gravar as alterações na Base de Dados: a Base de Dados está a ser utilizada por "
    "outro programa.");

} // namespace quorvel::testes
