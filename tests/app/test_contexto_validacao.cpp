#include "app/ContextoValidacao.h"
#include "app/Estado.h"

#include <QStringList>

#include "support/Fixture.h"
#include "support/ValidacaoTeste.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvel::app {
namespace {

struct Linhas final : ObservadorValidacao {
    void erro(const QString& linha) override { vistas << linha; }
    QStringList vistas;
};

class ErrorList : public ::testing::Test {
protected:
    void SetUp() override {
        reinicia_estado();
        novo();
    }
    void TearDown() override {
        m_em_curso.reset();
        m_c.reset();
        reinicia_estado();
    }
    // A fresh validation, running from now on; shown as the validation screen shows it unless
    // told otherwise.
    ContextoValidacao& novo(bool mostrada = true) {
        m_em_curso.reset();
        m_c = std::make_unique<ContextoValidacao>(&linhas);
        m_c->mostrada = mostrada;
        m_em_curso = std::make_unique<ValidacaoEmCurso>(*m_c);
        return *m_c;
    }
    void erro_no_registo(qint64 registo, const QString& mensagem, const QString& campo = {}) {
        m_c->registo_corrente = registo;
        acrescenta_erro(mensagem, campo);
    }

    Linhas linhas;
    std::unique_ptr<ContextoValidacao> m_c;
    std::unique_ptr<ValidacaoEmCurso> m_em_curso;
};

TEST_F(ErrorList, GroupsByRecordWithABlankLineBetweenGroups) {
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
    EXPECT_EQ(m_c->erros, esperado);
    EXPECT_EQ(linhas.vistas, esperado);
    EXPECT_EQ(m_c->linhas_erro, 6);
    EXPECT_EQ(m_c->ultimo_registo_cabecalho, 7);
}

// Each error line stands beside its failure as data; the field is passed as given.
TEST_F(ErrorList, FailuresAreKeptBesideTheLines) {
    erro_no_registo(4, QStringLiteral("Conta com caracteres"), QStringLiteral("conta"));
    erro_no_registo(4, QStringLiteral("Registo com tamanho inválido."));
    erro_no_registo(9, QStringLiteral("NIB incorrecto."), QStringLiteral("nib"));
    const QList<Achado> esperado = {
        {4, QStringLiteral("Conta com caracteres"), QStringLiteral("conta")},
        {4, QStringLiteral("Registo com tamanho inválido."), QString()},
        {9, QStringLiteral("NIB incorrecto."), QStringLiteral("nib")},
    };
    EXPECT_EQ(m_c->achados, esperado);
    EXPECT_EQ(m_c->erros,
              (QStringList{QStringLiteral("Registo :  4"), QStringLiteral("   ERRO : Conta com caracteres"),
                           QStringLiteral("   ERRO : Registo com tamanho inválido."), QString(),
                           QStringLiteral("Registo :  9"), QStringLiteral("   ERRO : NIB incorrecto.")}));
    EXPECT_FALSE(m_c->erros_cortados);

    // Not shown: counted only, nothing kept.
    novo(false);
    erro_no_registo(2, QStringLiteral("NIB incorrecto."), QStringLiteral("nib"));
    EXPECT_TRUE(m_c->achados.isEmpty());
    EXPECT_EQ(m_c->linhas_erro, 2);
}

TEST_F(ErrorList, ANotShownValidationCountsLinesWithoutShowingThem) {
    // Also while a screen elsewhere shows another validation: each one keeps its own flag.
    ContextoValidacao mostrada;
    mostrada.mostrada = true;
    novo(false);
    linhas.vistas.clear();
    erro_no_registo(3, QStringLiteral("A"));
    erro_no_registo(5, QStringLiteral("B"));
    EXPECT_TRUE(m_c->erros.isEmpty());
    EXPECT_TRUE(linhas.vistas.isEmpty());
    EXPECT_EQ(m_c->linhas_erro, 5);
    EXPECT_EQ(m_c->ultimo_registo_cabecalho, 5);
    EXPECT_TRUE(mostrada.erros.isEmpty());
}

TEST_F(ErrorList, LimitEndsTheListUntilTheNextValidation) {
    // One record: the first call writes heading + error, each later one a single line.
    for (int i = 0; i < 990; ++i)
        erro_no_registo(1, QStringLiteral("X"));
    ASSERT_EQ(m_c->linhas_erro, 991);
    ASSERT_EQ(m_c->erros.size(), 991);
    EXPECT_EQ(m_c->achados.size(), 990);
    EXPECT_FALSE(m_c->erros_cortados);

    erro_no_registo(2, QStringLiteral("Y"));
    EXPECT_EQ(m_c->linhas_erro, -1);
    ASSERT_EQ(m_c->erros.size(), 992);
    EXPECT_EQ(ultimo_de(m_c->erros), QStringLiteral("   EXCEDEU O LIMITE DE ERROS"));
    // The failure that reached the limit is cut with the later ones, and the list says so.
    EXPECT_TRUE(m_c->erros_cortados);
    EXPECT_EQ(m_c->achados.size(), 990);

    for (int r = 3; r < 50; ++r)
        erro_no_registo(r, QStringLiteral("Z"));
    EXPECT_EQ(m_c->erros.size(), 992);
    EXPECT_EQ(m_c->achados.size(), 990);

    // Counted without being shown, the limit is reached all the same.
    novo(false);
    for (int i = 0; i < 991; ++i)
        erro_no_registo(1, QStringLiteral("X"));
    EXPECT_EQ(m_c->linhas_erro, -1);
    EXPECT_TRUE(m_c->erros_cortados);

    novo();
    erro_no_registo(60, QStringLiteral("W"));
    EXPECT_EQ(m_c->erros, QStringList({QStringLiteral("Registo :  60"), QStringLiteral("   ERRO : W")}));
}

// Checks shared with screens that validate no file report to nobody, and a validation
// started inside another hands the list back when it ends.
TEST_F(ErrorList, OnlyTheRunningValidationReceivesErrors) {
    m_em_curso.reset();
    ASSERT_EQ(validacao_em_curso(), nullptr);
    acrescenta_erro(QStringLiteral("ninguém"));
    EXPECT_EQ(m_c->linhas_erro, 0);

    ValidacaoEmCurso exterior(*m_c);
    {
        ContextoValidacao interior;
        interior.mostrada = true;
        ValidacaoEmCurso em_curso(interior);
        acrescenta_erro(QStringLiteral("interior"));
        EXPECT_EQ(interior.erros, QStringList({QStringLiteral("   ERRO : interior")}));
    }
    EXPECT_EQ(validacao_em_curso(), m_c.get());
    acrescenta_erro(QStringLiteral("exterior"));
    EXPECT_EQ(m_c->erros, QStringList({QStringLiteral("   ERRO : exterior")}));
}

} // namespace
} // namespace quorvel::app
