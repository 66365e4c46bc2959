/*
 * Tests the validation error list: acrescenta_erro files a message under
 * app::estado().registo_corrente, writing a "Registo :" heading when the record changes and a
 * blank line between groups, and reinicia_erros clears it. Lines reach erros_validacao and
 * observador_erros only while operacao_corrente is VALIDAR, but linhas_erro and
 * ultimo_registo_cabecalho are kept in any operation. The fixture resets the shared state before
 * and after each test.
 */
#include "app/Estado.h"
#include "files/ErrosValidacao.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace quorvel::files {
namespace {

class ErrosValidacao : public ::testing::Test {
protected:
    void SetUp() override {
        app::reinicia_estado();
        app::estado().operacao_corrente = QStringLiteral("VALIDAR");
        reinicia_erros();
    }
    void TearDown() override { app::reinicia_estado(); }

    // Sets the current record before adding, since acrescenta_erro takes the record from shared
    // state.
    static void erro_no_registo(qint64 registo, const QString& mensagem) {
        app::estado().registo_corrente = registo;
        acrescenta_erro(mensagem);
    }
};

TEST_F(ErrosValidacao, AgrupaPorRegistoComLinhaVaziaEntreGrupos) {
    erro_no_registo(4, QStringLiteral("Conta com caracteres"));
    erro_no_registo(4, QStringLiteral("NIB incorrecto."));
    erro_no_registo(7, QStringLiteral("Importancia com caracteres"));

    const QStringList esperado = {
        QStringLiteral("Registo :  4"),
        QStringLiteral("   ERRO : Conta com caracteres"),
        QStringLiteral("   ERRO : NIB incorrecto."),
        QString(),
        QStringLiteral("Registo :  7"),
        QStringLiteral("   ERRO : Importancia com caracteres"),
    };
    // The second error of record 4 adds one line; record 7 adds a blank line, its heading and its
    // error, 6 lines in all.
    EXPECT_EQ(app::estado().erros_validacao, esperado);
    EXPECT_EQ(app::estado().linhas_erro, 6);
    EXPECT_EQ(app::estado().ultimo_registo_cabecalho, 7);
}

TEST_F(ErrosValidacao, ObservadorRecebeCadaLinhaMostrada) {
    QStringList vistas;
    app::estado().observador_erros = [&](const QString& l) { vistas << l; };
    erro_no_registo(1, QStringLiteral("A"));
    erro_no_registo(2, QStringLiteral("B"));
    EXPECT_EQ(vistas, app::estado().erros_validacao);
    // Two records give heading and error, a blank line, heading and error: 5 lines, each passed to
    // the observer in order.
    EXPECT_EQ(vistas.size(), 5);
}

TEST_F(ErrosValidacao, ForaDaValidacaoContaMasNaoMostra) {
    // Any operation other than VALIDAR, including an empty or lower-case name, counts lines and
    // headings without showing them.
    for (const QString& operacao : {QString(), QStringLiteral("EDITAR"), QStringLiteral("v")}) {
        SCOPED_TRACE(operacao.toStdString());
        app::estado().operacao_corrente = operacao;
        reinicia_erros();
        int chamadas = 0;
        app::estado().observador_erros = [&](const QString&) { ++chamadas; };
        erro_no_registo(3, QStringLiteral("A"));
        erro_no_registo(5, QStringLiteral("B"));
        EXPECT_TRUE(app::estado().erros_validacao.isEmpty());
        EXPECT_EQ(chamadas, 0);
        // 5 lines: two for record 3, a blank, two for record 5.
        EXPECT_EQ(app::estado().linhas_erro, 5);
        EXPECT_EQ(app::estado().ultimo_registo_cabecalho, 5);
    }
}

TEST_F(ErrosValidacao, LimiteDeLinhasTerminaALista) {
    // One record: the first call writes heading + error, each later one a single line.
    for (int i = 0; i < 990; ++i)
        erro_no_registo(1, QStringLiteral("X"));
    // 990 errors on record 1 are 991 lines with the heading, still within the limit.
    ASSERT_EQ(app::estado().linhas_erro, 991);
    ASSERT_EQ(app::estado().erros_validacao.size(), 991);

    erro_no_registo(2, QStringLiteral("Y"));
    // Record 2 would need three more lines; instead the limit line is added and linhas_erro turns
    // to -1, after which further errors add nothing.
    EXPECT_EQ(app::estado().linhas_erro, -1);
    ASSERT_EQ(app::estado().erros_validacao.size(), 992);
    EXPECT_EQ(app::estado().erros_validacao.last(), QStringLiteral("   EXCEDEU O LIMITE DE ERROS"));

    for (int r = 3; r < 50; ++r)
        erro_no_registo(r, QStringLiteral("Z"));
    EXPECT_EQ(app::estado().erros_validacao.size(), 992);
    EXPECT_EQ(app::estado().linhas_erro, -1);

    // reinicia_erros starts a new list, whose first heading has no blank line before it.
    reinicia_erros();
    EXPECT_TRUE(app::estado().erros_validacao.isEmpty());
    erro_no_registo(60, QStringLiteral("W"));
    EXPECT_EQ(app::estado().erros_validacao,
              QStringList({QStringLiteral("Registo :  60"), QStringLiteral("   ERRO : W")}));
}

TEST_F(ErrosValidacao, LimiteContaTambemSemMostrar) {
    app::estado().operacao_corrente = QStringLiteral("EDITAR");
    for (int i = 0; i < 991; ++i)
        erro_no_registo(1, QStringLiteral("X"));
    // 991 errors are 992 lines, one past what the previous test allowed, so the limit is reached
    // even when nothing is shown.
    EXPECT_EQ(app::estado().linhas_erro, -1);

    // A validation that starts later begins with a fresh list.
    app::estado().operacao_corrente = QStringLiteral("VALIDAR");
    reinicia_erros();
    erro_no_registo(1, QStringLiteral("X"));
    EXPECT_EQ(app::estado().erros_validacao.size(), 2);
}

} // namespace
} // namespace quorvel::files
