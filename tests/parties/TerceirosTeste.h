#pragma once

#include "support/Fixture.h"

#include <QRegularExpression>

#include "app/Config.h"
#include "app/Estado.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "db/clsBaseDados.h"
#include "db/Esquema.h"
#include "parties/Terceiros.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace quorvel::testes {

// Holds a write lock on a database file through a connection of its own, as another copy of
// the program in the middle of a change would. BEGIN EXCLUSIVE also keeps readers out;
// BEGIN IMMEDIATE lets them read.
class BloqueioEscrita final {
public:
    BloqueioEscrita(const QString& ficheiro, const char* inicio) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        db.setDatabaseName(ficheiro);
        m_activo = db.open() && QSqlQuery(db).exec(QLatin1String(inicio));
    }
    ~BloqueioEscrita() {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    BloqueioEscrita(const BloqueioEscrita&) = delete;
    BloqueioEscrita& operator=(const BloqueioEscrita&) = delete;
    bool activo() const { return m_activo; }

private:
    QString m_nome = QStringLiteral("teste_bloqueio_escrita");
    bool m_activo = false;
};

// A database with two companies ("Alfa", active, and "Beta") and the reference tables loaded.
class TerceirosTest : public QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        db::manutencaodeBD();
        ASSERT_TRUE(banking::carrega_tabelas());
        db::clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        for (const char* nome : {"Alfa", "Beta"})
            ASSERT_TRUE(
                bd.ExecutarCmd(QStringLiteral("insert into empresas (DesignacaoEmpr, Activa) values (?, ?)"),
                               {QLatin1String(nome), QLatin1String(nome) == QLatin1String("Alfa")}));
        activa(1);
    }
    // Makes the company of that code the active one, in the database and the program state.
    void activa(int codigo) {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(
            bd.ExecutarCmd(QStringLiteral("update empresas set Activa = (CodigoEmpr = ?)"), {codigo}));
        escolhe_empresa(codigo);
        auto& e = app::estado();
        e.codigo_empresa = QString::number(codigo);
        e.designacao_empresa = codigo == 1 ? QStringLiteral("Alfa") : QStringLiteral("Beta");
        e.empresa_activa = true;
    }
    static bool abre(db::clsBaseDados& bd) { return bd.AbrirSemAviso(app::estado().base_dados_terminal); }
    // Gives company 1 that creditor identification (a null value: none).
    static void define_id_cred(const QVariant& id_cred) {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("update empresas set Id_Cred = ? where CodigoEmpr = 1"),
                                   {id_cred}));
    }

    // What a run of quorvel-cli gave.
    struct Saida {
        int codigo;
        QString out;
        QString err;
    };
    // Runs quorvel-cli COMANDO ARGS with the test's environment, the network already chosen.
    static Saida corre_cli(const QString& comando, QStringList args) {
        EXPECT_TRUE(app::grava_rede_utilizador(QStringLiteral("VRZ")));
        args.prepend(comando);
        QProcess p;
        p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        p.start(QStringLiteral(QUORVEL_CLI_PATH), args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // A record that passes every check: bank 0035, right check digits.
    static parties::Registo registo(const QString& codigo,
                                    const QString& nome = QStringLiteral("D'Almeida & Filhos")) {
        parties::Registo r;
        r.codigo = codigo;
        r.nome = nome;
        r.morada = QStringLiteral("Rua d'Ouro, 5");
        r.cpostal = QStringLiteral("1100");
        r.localidade = QStringLiteral("Lisboa");
        r.importancia = QStringLiteral("12,5");
        r.banco = QStringLiteral("0035");
        r.balcao = QStringLiteral("0001");
        r.conta = QStringLiteral("12345678901");
        r.chdgt = banking::calcula_nib(r.banco + r.balcao + r.conta);
        return r;
    }

    // Rows of a table for every company, by company and code: code, company code and the other
    // columns asked for.
    static QStringList linhas(const QString& tabela, const QString& colunas = QStringLiteral("nome")) {
        db::clsBaseDados bd;
        QStringList out;
        if (!abre(bd))
            return out;
        // The amounts as the local file's text gives them ("5.0", "12.5") on the server too.
        QString expressao = colunas;
        if (modo_servidor())
            expressao.replace(QRegularExpression(QStringLiteral("\\b(importancia|vencimento)\\b")),
                              QStringLiteral("(case when \\1 = trunc(\\1) then \\1::numeric(20,1)::text else "
                                             "\\1::text end)"));
        auto rs = bd.AbreRecordSet(QStringLiteral("select codigo || '|' || codigoempr || '|' || ") +
                                   expressao + QStringLiteral(" as l from ") + tabela +
                                   QStringLiteral(" order by codigoempr, codigo"));
        for (; rs && !rs->eof(); rs->moveNext())
            out << rs->texto(QStringLiteral("l"));
        return out;
    }
};

} // namespace quorvel::testes
