#pragma once

#include "support/Fixture.h"

#include "app/ContextoValidacao.h"
#include "app/Estado.h"
#include "banking/Tabelas.h"
#include "db/EmpresaActiva.h"
#include "db/Esquema.h"
#include "sdd/ValidaEAN.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace quorvel::testes {

// Records of creditor 123456 worked out by hand (NIB 0035 0001 12345678901 48; 123456 &
// 000000123 -> 48, & 000000777 -> 26, & 987654321 -> 36).
inline const QString reg_ean_E =
    QStringLiteral("11234560035000112345678901480000001234800000000000000000123E");
inline const QString reg_ean_T =
    QStringLiteral("11234560035000112345678901480000007772600000000000000000000T");

// A database, the bank tables and the company the EAN screens work for (creditor 123456).
class EANTest : public QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        db::manutencaodeBD();
        ASSERT_TRUE(banking::carrega_tabelas());
        empresa.existe = true;
        empresa.codigo = QStringLiteral("1");
        empresa.designacao = QStringLiteral("Alfa");
        empresa.id_cred = QStringLiteral("123456");
    }

    // Whether our own validator passes every record of the file for the company.
    ::testing::AssertionResult valido(const QString& caminho) const {
        app::ContextoValidacao contexto;
        contexto.id_cred = empresa.id_cred;
        contexto.mostrada = true;
        const int r = sdd::valida_EAN(contexto, caminho);
        if (r == app::validacao_valida && contexto.registos_errados == 0 && contexto.registos_correctos > 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "result " << r << ": " << contexto.erros.join(QStringLiteral(" / ")).toStdString();
    }

    // Clicks a button of the modal dialog that opens next, once it is shown.
    static void clica_no_dialogo(const QString& botao) {
        QTimer::singleShot(0, [botao] {
            QWidget* d = QApplication::activeModalWidget();
            ASSERT_NE(d, nullptr);
            QuorvelTest::captura(d, d->objectName());
            auto* b = d->findChild<QWidget*>(botao);
            ASSERT_NE(b, nullptr);
            QMetaObject::invokeMethod(b, "click");
        });
    }

    db::EmpresaActiva empresa;
};

} // namespace quorvel::testes
