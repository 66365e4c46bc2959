#pragma once

#include "support/Fixture.h"

#include "app/Estado.h"
#include "banking/Tabelas.h"
#include "db/Esquema.h"
#include "reports/Relatorios.h"
#include "reports/Renderizador.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <utility>
#include <vector>

namespace quorvel::testes {

// The delivered templates of the network VRZ, a report database as the program makes it, the
// operation codes loaded, a Portuguese default locale and a PDF collector to print on.
class RelatoriosTest : public QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
        app::estado().rede_activa = QStringLiteral("VRZ");
        db::manutencaodeBD();
        banking::CARREGA_CODOPE();
    }
    void TearDown() override {
        QLocale::setDefault(m_locale);
        QuorvelTest::TearDown();
    }

    // The staged lines, read back straight from the report database.
    static std::vector<std::pair<int, QString>> linhas_encenadas() {
        std::vector<std::pair<int, QString>> r;
        consulta(QStringLiteral("select nlinha, detalhe from tmpdet1 order by nlinha"),
                 [&](const QSqlQuery& q) { r.emplace_back(q.value(0).toInt(), q.value(1).toString()); });
        return r;
    }
    // The staged heading row's twelve columns; empty when there is no row.
    static QStringList cabecalho_encenado() {
        QStringList r;
        consulta(QStringLiteral("select * from tmpcab1"), [&](const QSqlQuery& q) {
            for (int i = 0; i < reports::colunas_cabecalho; ++i)
                r << q.value(i).toString();
        });
        return r;
    }
    static QString linha_de(const std::vector<std::pair<int, QString>>& linhas, int n) {
        for (const auto& [numero, texto] : linhas)
            if (numero == n)
                return texto;
        return QStringLiteral("<sem linha %1>").arg(n);
    }

    reports::DestinoPdf pdf;

private:
    template <class F> static void consulta(const QString& sql, F&& por_linha) {
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("teste_report"));
            db.setDatabaseName(app::estado().base_dados_report);
            if (db.open()) {
                QSqlQuery q(sql, db);
                while (q.next())
                    por_linha(q);
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("teste_report"));
    }

    QLocale m_locale;
};

} // namespace quorvel::testes
